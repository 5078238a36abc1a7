/*
 * Tests the pay template round trip. SavePayTemplate writes GBK bytes with a GB2312 declaration,
 * and two readers rebuild a TPayTemplate from them. ParsePayTemplate, the editor reader, accepts
 * an empty template. ParsePayTemplateForUse and LoadPayTemplateForUse also refuse values that do
 * not fit, using one of two fixed messages. A separate pointer file names the current template and
 * yields a path only while that file exists.
 */
#include "platform/gbk.h"
#include "records/paytemplate.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The fixed template that every read-back is compared against. Its column names hold a blank, the
// XML-special characters <, > and &, and an emoji, and all of them must come back unchanged after
// save and parse.
TPayTemplate sampleTemplate()
{
    TPayTemplate t;
    t.ListSeparator = u" ; "_s; // blanks are kept as typed
    t.Money = u"2"_s;
    t.UbankNo = u"3"_s;
    t.WorkAround = u"2"_s;
    t.IfAddEndSign = u"1"_s;
    t.Columns = {{u"東方誠 户名"_s, u"1"_s}, {u"金额<元>&"_s, u"2"_s}, {u"联行号😀"_s, u"3"_s}};
    return t;
}

// Prefixes the same GB2312 declaration that SavePayTemplate writes and GBK-encodes the whole text,
// so the readers get bytes in the form a saved file has.
QByteArray templateXml(const QString& body)
{
    return Gbk::encode(QString(u"<?xml version=\"1.0\" encoding=\"GB2312\"?>"_s + body));
}

} // namespace

TEST(PayTemplateTest, SavedTemplateReadsBackExactlyInGbkWithTheDeclaration)
{
    TempDataDir dir;
    const QString path = dir.file(u"dfdk/工资.xml"_s);
    // The dfdk folder is created here before saving, so the test does not depend on
    // SavePayTemplate creating missing folders.
    QDir().mkpath(dir.file(u"dfdk"_s));
    ASSERT_TRUE(SavePayTemplate(sampleTemplate(), path));
    const QByteArray bytes = dir.read(u"dfdk/工资.xml"_s);
    // The raw bytes are checked in their GBK form. The separator keeps its surrounding blanks,
    // elements follow in the order ListSeparator then Money, and each column is a cluse element
    // holding ColName then ColPosition.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\""));
    EXPECT_TRUE(
        bytes.contains(Gbk::encode(u"<Templates><ListSeparator> ; </ListSeparator><Money>2</Money>"_s)));
    EXPECT_TRUE(
        bytes.contains(Gbk::encode(u"<cluse><ColName>東方誠 户名</ColName><ColPosition>1</ColPosition>"_s)));

    const std::optional<TPayTemplate> editorRead = ParsePayTemplate(bytes);
    ASSERT_TRUE(editorRead);
    EXPECT_EQ(*editorRead, sampleTemplate());
    // The screen loader reads from the path. Its accessors derive values: separator() trims " ; "
    // to ";", ubankColumn() turns the 1-based UbankNo "3" into index 2, and addsEndSign() is true
    // for IfAddEndSign "1".
    const std::optional<TPayTemplate> screenRead = LoadPayTemplateForUse(path);
    ASSERT_TRUE(screenRead);
    EXPECT_EQ(*screenRead, sampleTemplate());
    EXPECT_EQ(screenRead->separator(), u";");
    EXPECT_EQ(screenRead->ubankColumn(), 2);
    EXPECT_TRUE(screenRead->addsEndSign());
}

TEST(PayTemplateTest, ReadersTakeKnownElementsInAnyOrderAndStoredPositions)
{
    // Element order inside Templates does not matter and the unknown Other element is skipped.
    // Element names are case-sensitive, so the lowercase money with 9 leaves Money at 1. Columns
    // keep document order with their stored positions and are not sorted by position.
    const std::optional<TPayTemplate> t = ParsePayTemplateForUse(templateXml(
        u"<Templates><cluse><ColPosition>2</ColPosition><ColName>乙</ColName></cluse>"
        u"<Other>x</Other><Money>1</Money><WorkAround>1</WorkAround><ListSeparator>|</ListSeparator>"
        u"<cluse><ColName>甲</ColName><ColPosition>1</ColPosition></cluse><money>9</money></Templates>"_s));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->columnNames(), (QStringList{u"乙"_s, u"甲"_s}));
    EXPECT_EQ(t->columnPositions(), (QList<int>{2, 1}));
    EXPECT_EQ(t->Money, u"1");
    // With no UbankNo element the field stays empty and ubankColumn() gives -1.
    EXPECT_EQ(t->UbankNo, u"");
    EXPECT_EQ(t->ubankColumn(), -1);
}

TEST(PayTemplateTest, WhatIsNoTemplateGivesTheMessagesAndNothingElse)
{
    // Every refusal carries one of two messages. notXml covers text that is not XML or lacks a
    // required element; badFormat covers well-formed input whose values do not fit, such as a
    // non-numeric position or Money 3 with only one column.
    const QString notXml = PayTemplateText::notXml();
    const QString badFormat = PayTemplateText::badFormat();
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"not XML", "Templates ListSeparator Money WorkAround cluse ColName ColPosition <", notXml},
        {"an element name missing", templateXml(u"<Templates><Money>1</Money></Templates>"_s), notXml},
        {"a position that is no number",
         templateXml(u"<Templates><ListSeparator>|</ListSeparator><Money>1</Money><WorkAround>1</WorkAround>"
                     u"<cluse><ColName>a</ColName><ColPosition>x</ColPosition></cluse></Templates>"_s),
         badFormat},
        {"the amount column beyond the columns",
         templateXml(u"<Templates><ListSeparator>|</ListSeparator><Money>3</Money><WorkAround>1</WorkAround>"
                     u"<cluse><ColName>a</ColName><ColPosition>1</ColPosition></cluse></Templates>"_s),
         badFormat},
    };
    for (const auto& c : cases) {
        QString message;
        EXPECT_FALSE(ParsePayTemplateForUse(c.bytes, &message)) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
    QString message;
    // The editor reader also answers notXml for an unclosed root element.
    EXPECT_FALSE(ParsePayTemplate("<Templates>", &message));
    EXPECT_EQ(message, notXml);
}

TEST(PayTemplateTest, TextBeforeTheDeclarationIsIgnoredAndAnEmptyTemplateIsOneForTheEditor)
{
    const QByteArray body =
        templateXml(u"<Templates><ListSeparator>|</ListSeparator><Money>1</Money><WorkAround>1</WorkAround>"
                    u"<cluse><ColName>a</ColName><ColPosition>1</ColPosition></cluse></Templates>"_s);
    // Bytes before the declaration, here a UTF-8 BOM followed by junk, are skipped by the use
    // reader.
    EXPECT_TRUE(ParsePayTemplateForUse(QByteArray(QByteArray("\xEF\xBB\xBFjunk") + body)));

    // The editor reader accepts an empty Templates element: it has no columns, and separator()
    // falls back to "|".
    const std::optional<TPayTemplate> empty = ParsePayTemplate(templateXml(u"<Templates/>"_s));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Columns.isEmpty());
    EXPECT_EQ(empty->separator(), u"|");
}

TEST(PayTemplateTest, PointerFileHoldsOnePathAndNamesOnlyExistingFiles)
{
    TempDataDir dir;
    const QString pointer = dir.file(u"templet.xml"_s);
    const QString target = dir.file(u"代发.xml"_s);
    // The pointer file holds only the target path, GBK-encoded and followed by CRLF.
    ASSERT_TRUE(SaveTemplatePointer(pointer, target));
    EXPECT_EQ(dir.read(u"templet.xml"_s), Gbk::encode(target) + "\r\n");
    // ReadTemplatePointer gives an empty string both while the named template is absent and when
    // the pointer file itself does not exist.
    EXPECT_EQ(ReadTemplatePointer(pointer), u"") << "the template itself is missing";
    dir.write(u"代发.xml"_s, "x");
    EXPECT_EQ(ReadTemplatePointer(pointer), target);
    EXPECT_EQ(ReadTemplatePointer(dir.file(u"none.xml"_s)), u"");
}
