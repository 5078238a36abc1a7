/*
 * Checks the parameter-download requests and the reader for the template list. The first test
 * pairs each golden file name with the path it expects and a lambda that builds the request. It
 * then compares the built body byte for byte against that file and checks the path. The second
 * test checks that every download kind carries the 660702 code. The third parses XML replies with
 * ReplyDocument and feeds them to ReadTemplateChoices, then compares the names and file names
 * gathered, including those kept before it throws.
 */
#include "server/paramdownload.h"
#include "server/serverconfig.h"
#include "support/goldenbody.h"

#include <gtest/gtest.h>

#include <functional>

// The parameter download's request bodies against bodies/<case>.txt, and the template list reader.

using namespace Qt::StringLiterals;

namespace {

// CHENGLAN_SOURCE_DIR must expand to a string literal, because it is joined to the path by literal
// concatenation; this lets the golden files be found whatever the working directory is.
const QString kBodiesDir = QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/server/bodies/");

const TModeItem kWages{u"DF0001"_s, u"员工工资代发模板"_s, u"DF0001_gz"_s};
// A code and a file name that would add or change fields if they went out as they are.
const TModeItem kSeparators{u"DF&0001=1"_s, u"奖金"_s, u"工资+奖金"_s};

} // namespace

TEST(ParamDownloadBodies, EachBodyAndPathAsTheBankExpects)
{
    // One session, captured by reference in every lambda, so the bodies differ only in file kind
    // and template.
    const TUSER s = GoldenSession();
    const struct
    {
        const char* file;
        QString path;
        // std::function gives the lambdas, each of its own closure type, one element type for the
        // array.
        std::function<ParamRequest()> build;
    } cases[] = {
        {"660701.txt", MainPlatV5Path(),
         [&] {
             // Only the body comes from code under test here; the path is supplied by the case
             // itself.
             return ParamRequest{MainPlatV5Path(), TemplateListBody(s)};
         }},
        {"660702-payer.txt", MainPlatV5Path(),
         [&] { return ParamDownloadRequest(ParamFile::Payer, nullptr, s); }},
        {"660702-payee.txt", MainPlatV5Path(),
         [&] { return ParamDownloadRequest(ParamFile::Payee, nullptr, s); }},
        {"660702-bankcodes.txt", u"/NQRB/NECV5FileDownload"_s,
         [&] { return ParamDownloadRequest(ParamFile::BankCodes, nullptr, s); }},
        {"660702-template.txt", MainPlatV5Path(),
         [&] { return ParamDownloadRequest(ParamFile::Template, &kWages, s); }},
        {"660702-template-separators.txt", MainPlatV5Path(),
         [&] { return ParamDownloadRequest(ParamFile::Template, &kSeparators, s); }},
    };
    for (const auto& c : cases) {
        const ParamRequest request = c.build();
        ExpectGoldenBody(kBodiesDir + QLatin1StringView(c.file), request.body.bytes());
        // The file name is streamed into the failure so that a path mismatch names its case.
        EXPECT_EQ(request.path, c.path) << c.file;
    }
}

TEST(ParamDownloadBodies, EveryDownloadTakesTheShortFileLimit)
{
    // The transport waits only briefly for a body holding the download code.
    const TUSER s = GoldenSession();
    // kWages is passed for every kind; the check is a substring search, so it holds wherever the
    // field sits in the encoded body.
    for (ParamFile file : {ParamFile::Payer, ParamFile::Payee, ParamFile::BankCodes, ParamFile::Template})
        EXPECT_TRUE(ParamDownloadRequest(file, &kWages, s).body.bytes().contains("TXCODE=660702"));
}

TEST(TemplateChoices, ReadInReplyOrderAndKeptUpToABrokenEntry)
{
    const struct
    {
        const char* name;
        const char* reply;
        QStringList names; // MODENAME of each choice read
        QStringList files; // TEMPNAME of each
        // Whether ReadTemplateChoices is expected to throw EResponseError for this reply.
        bool raises;
    } cases[] = {
        {"several",
         "<ROOT><MODELIST><MODE><MODENO>DF2</MODENO><MODENAME>乙</MODENAME><TEMPNAME>b</TEMPNAME></MODE>"
         "<!-- skipped --><MODE><TEMPNAME>a</TEMPNAME><MODENAME>甲</MODENAME><MODENO>DF1</MODENO></MODE>"
         "</MODELIST></ROOT>",
         {u"乙"_s, u"甲"_s},
         {u"b"_s, u"a"_s},
         false},
        {"empty list", "<ROOT><MODELIST/></ROOT>", {}, {}, false},
        {"no list", "<ROOT/>", {}, {}, false},
        {"nested text",
         "<ROOT><MODELIST><X><MODENO>K1</MODENO><MODENAME>代<B>扣</B></MODENAME><TEMPNAME/></X></MODELIST></"
         "ROOT>",
         {u"代扣"_s},
         {u""_s},
         false},
        {"second entry lacks its file name",
         "<ROOT><MODELIST><MODE><MODENO>DF1</MODENO><MODENAME>甲</MODENAME><TEMPNAME>a</TEMPNAME></MODE>"
         "<MODE><MODENO>DF2</MODENO><MODENAME>乙</MODENAME></MODE>"
         "<MODE><MODENO>DF3</MODENO><MODENAME>丙</MODENAME><TEMPNAME>c</TEMPNAME></MODE></MODELIST></ROOT>",
         {u"甲"_s},
         {u"a"_s},
         true},
    };
    for (const auto& c : cases) {
        const ReplyDocument reply(QString::fromUtf8(c.reply));
        QList<TModeItem> choices;
        bool raised = false;
        try {
            // choices is filled in place, so entries read before a throw stay; in the last case
            // DF1 is kept and DF3 is never reached.
            ReadTemplateChoices(reply.Root(), choices);
        } catch (const EResponseError& error) {
            raised = true;
            EXPECT_EQ(error.Message(), u"服务器返回的数据缺少TEMPNAME。"_s) << c.name;
        }
        EXPECT_EQ(raised, c.raises) << c.name;
        QStringList names;
        QStringList files;
        // Only MODENAME and TEMPNAME are compared, so the MODENO of each entry is not checked
        // here.
        for (const TModeItem& item : choices) {
            names.append(item.MODENAME);
            files.append(item.TEMPNAME);
        }
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(files, c.files) << c.name;
    }
}
