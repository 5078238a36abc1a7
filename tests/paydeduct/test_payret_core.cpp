/*
 * Checks the result screen's pure helpers on inline input, with no widgets: reading accounts and
 * projects from a reply, choosing what to tell the clerk when a download brought no file,
 * splitting result lines into cells and deriving a workbook path. Each test compares returned
 * values directly, and the table-driven tests run every case and tag any failure with its input.
 */
#include "paydeduct/payretconvert.h"
#include "paydeduct/payretquery.h"
#include "server/request.h"

#include <QDir>

#include <gtest/gtest.h>

// The readers and helpers of the result download screen, on small replies and files.

using namespace Qt::StringLiterals;

namespace {

// Parses the XML into a document the caller owns and returns its ROOT child, which stays valid
// only while that document lives. A parse failure is reported but does not stop the test.
pugi::xml_node rootOf(pugi::xml_document& document, const char* xml)
{
    EXPECT_TRUE(document.load_string(xml));
    return document.child("ROOT");
}

TEST(PayRetLists, AccountsAndProjectsKeepTheReplyOrderWithTheirCaptions)
{
    pugi::xml_document document;
    // Account numbers are trimmed, and ACCTYPE 0 and 2 get different captions. Each caption joins
    // its fields with two spaces.
    const TPayRetLists lists = ReadPayRetLists(rootOf(document, R"(<ROOT>
        <ACCLIST>
          <ACC><ACCNO> 6222 </ACCNO><ACCTYPE>0</ACCTYPE><CURTYPE>人民币</CURTYPE><OPENDEPT>南京分行</OPENDEPT><ACCNAME>甲公司</ACCNAME></ACC>
          <ACC><ACCNO>6333</ACCNO><ACCTYPE>2</ACCTYPE><CURTYPE>美元</CURTYPE><OPENDEPT>苏州分行</OPENDEPT><ACCNAME>乙公司</ACCNAME></ACC>
        </ACCLIST>
        <EPAYLIST><EPAY><BILLCODE>DK0002</BILLCODE><BILLDESC> 水电费代扣 </BILLDESC></EPAY></EPAYLIST>
        </ROOT>)"));
    ASSERT_EQ(lists.accounts.size(), 2);
    EXPECT_EQ(lists.accounts[0].Caption, u"甲公司  6222  人民币  南京分行  签约");
    EXPECT_EQ(lists.accounts[0].AccNo, u"6222");
    EXPECT_EQ(lists.accounts[1].Caption, u"乙公司  6333  美元  苏州分行  授权");
    ASSERT_EQ(lists.projects.size(), 1);
    // A project caption puts the trimmed description before the bill code.
    EXPECT_EQ(lists.projects[0].Caption, u"水电费代扣  DK0002");
    EXPECT_EQ(lists.projects[0].BILLCODE, u"DK0002");
}

TEST(PayRetLists, EmptyListsAndAMissingElement)
{
    pugi::xml_document empty;
    const TPayRetLists none = ReadPayRetLists(rootOf(empty, "<ROOT><ACCLIST/></ROOT>"));
    EXPECT_TRUE(none.accounts.isEmpty());
    EXPECT_TRUE(none.projects.isEmpty());
    pugi::xml_document broken;
    const pugi::xml_node root =
        rootOf(broken, "<ROOT><ACCLIST><ACC><ACCNO>1</ACCNO><ACCTYPE>0</ACCTYPE></ACC></ACCLIST></ROOT>");
    // An account that lacks its other fields throws rather than being skipped.
    EXPECT_THROW(ReadPayRetLists(root), EResponseError);
}

TEST(PayRetDownloadFailure, TellsTheClerkWhatCameInPlaceOfTheFile)
{
    struct Case
    {
        const char16_t* reply;
        bool fileSeen;
        const char16_t* expected; // nullptr: nothing to say
    };
    // Only a missing file leads to a message: with fileSeen true, every reply is ignored.
    // Otherwise, an empty reply or well-formed XML without ERROR gives the network message, the
    // page text 该页无法显示 gives the server message, other plain text is passed on, and an ERROR
    // element gives its listed text.
    const Case cases[] = {
        {u"", true, nullptr},
        {u"提示信息 您要下载的文件不存在或已过期。", true, nullptr}, // a file came: no box
        {u"提示信息 您要下载的文件不存在或已过期。", false, u"提示信息 您要下载的文件不存在或已过期。"},
        {u"", false, u"网络通讯故障，请稍后再试！"},
        {u"该页无法显示", false, u"服务器暂时不能访问"},
        {u"<ROOT><ERROR><ERRORCODE>0130Z1</ERRORCODE><ERRORLIST><E>系统维护中</E></ERRORLIST></ERROR></ROOT>",
         false, u"系统维护中"},
        {u"<ROOT><OK/></ROOT>", false, u"网络通讯故障，请稍后再试！"},
    };
    for (const Case& c : cases) {
        const auto failure = PayRetDownloadFailure(QString::fromUtf16(c.reply), c.fileSeen);
        if (!c.expected) {
            EXPECT_FALSE(failure) << QString::fromUtf16(c.reply).toStdString();
            continue;
        }
        ASSERT_TRUE(failure) << QString::fromUtf16(c.reply).toStdString();
        // contains lets the message be wrapped in more text.
        EXPECT_TRUE(failure->contains(QString::fromUtf16(c.expected))) << failure->toStdString();
    }
}

TEST(PayRetConvert, LinesSplitLikeRecordLines)
{
    // Empty fields become a single space, except the empty field after a trailing separator, which
    // stays empty. The separator may be longer than one character.
    const QList<QStringList> rows =
        ResultTextRows({u"a|b|c"_s, u"|e|f"_s, u"g||i|"_s, u"张三|李四"_s}, u"|"_s);
    EXPECT_EQ(rows, (QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s},
                                        {u" "_s, u"e"_s, u"f"_s},
                                        {u"g"_s, u" "_s, u"i"_s, u""_s},
                                        {u"张三"_s, u"李四"_s}}));
    EXPECT_EQ(ResultTextRows({u"1::2"_s}, u"::"_s), (QList<QStringList>{{u"1"_s, u"2"_s}}));
}

TEST(PayRetConvert, WorkbookNameTakesTheFilesOwnExtensionOnly)
{
    struct Case
    {
        const char* path;
        const char* expected; // nullptr: refused
    };
    // Only the last extension of the last path component is replaced, so a dot in a folder name
    // does not count. A name that is only .txt still has it replaced, and a file already ending in
    // .xls is refused.
    const Case cases[] = {
        {"/tmp/r/result.txt", "/tmp/r/result.xls"},
        {"/tmp/r/result.a.b", "/tmp/r/result.a.xls"},
        {"/tmp/r.d/result", nullptr},   // the dot of a folder is no extension
        {"/tmp/r/result.xls", nullptr}, // would overwrite the text it reads
        {"/tmp/r/.txt", "/tmp/r/.xls"},
    };
    for (const Case& c : cases) {
        const auto converted = ConvertedWorkbookPath(QString::fromLatin1(c.path));
        if (!c.expected)
            EXPECT_FALSE(converted) << c.path;
        else
            EXPECT_EQ(converted.value_or(QString()), QString::fromLatin1(c.expected)) << c.path;
    }
}

} // namespace
