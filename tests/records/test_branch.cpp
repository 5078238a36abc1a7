/*
 * Covers reading the bank's GBK-encoded XML parameter files: the branch list with its outlets, the
 * bank and province choices for a screen, and the outlets matching a bank and an area id. Each
 * test writes files into a temporary data directory and loads them, checking file order, lookups
 * by code, and what is left after a missing, damaged or differently rooted file. The last tests
 * check that a declared encoding is honoured. They also check that splitting a large file into
 * bank elements follows real markup only, not look-alike bytes inside GBK characters, comments,
 * CDATA, attributes or processing instructions.
 */
#include "platform/gbk.h"
#include "records/branch.h"
#include "records/branchchoices.h"
#include "records/branchxml.h"
#include "support/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Adds the gb2312 declaration and encodes the whole document as GBK, so characters outside GB2312
// such as 東 still become bytes a GBK reader can decode.
QByteArray gbkXml(const QString& body)
{
    return Gbk::encode(QString(u"<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" + body));
}

// The branch code has spaces around it that must be trimmed. The Note element must be ignored
// among outlets. The second branch sits under another element name, showing that branches are
// taken by position under the root, not by name.
const QString kBranchXml =
    QStringLiteral("<AreaCodeConf>"
                   "<Branch><BranchCode> 0100 </BranchCode><BranchName>北京分行</BranchName>"
                   "<Counter><CounterNo>0101</CounterNo><CounterName>東城支行</"
                   "CounterName><UBankNo>313100000011</UBankNo></Counter>"
                   "<Counter><CounterNo>0102</CounterNo><CounterName>西城支行</"
                   "CounterName><UBankNo>313100000028</UBankNo></Counter>"
                   "<Note>ignored</Note></Branch>"
                   "<AnyName><BranchCode>0200</BranchCode><BranchName>上海分行</BranchName></AnyName>"
                   "</AreaCodeConf>");

// Collects the outlet numbers in order, so a whole list can be compared in one assertion.
QStringList outletNumbers(const std::vector<TOutletChoice>& outlets)
{
    QStringList numbers;
    for (const TOutletChoice& outlet : outlets)
        numbers.append(outlet.UBankNo);
    return numbers;
}

} // namespace

TEST(BranchList, ReadsBranchesAndOutletsInFileOrder)
{
    TempDataDir data;
    data.write(QStringLiteral("branch.xml"), gbkXml(kBranchXml));
    TBranchList list;
    list.LoadFromFile(data.file(QStringLiteral("branch.xml")));
    ASSERT_EQ(list.Count(), 2);
    const TBranch& beijing = list.Items(0);
    EXPECT_EQ(beijing.BranchCode, QStringLiteral("0100"));
    EXPECT_EQ(beijing.BranchName, QStringLiteral("北京分行"));
    ASSERT_EQ(beijing.Count(), 2);
    EXPECT_EQ(beijing.Items(0).CounterName, QStringLiteral("東城支行")); // outside GB2312, inside GBK
    EXPECT_EQ(beijing.Items(1).UBankNo, QStringLiteral("313100000028"));
    // The second branch has no outlets and counts zero.
    EXPECT_EQ(list.Items(1).Count(), 0);

    // Lookups give the position of the match, or -1 when nothing matches.
    EXPECT_EQ(list.IndexOfCode(QStringLiteral("0200")), 1);
    EXPECT_EQ(list.IndexOfCode(QStringLiteral("0300")), -1);
    EXPECT_EQ(beijing.IndexOfCounterNo(QStringLiteral("0102")), 1);
    EXPECT_EQ(beijing.IndexOfCounterNo(QStringLiteral("0103")), -1);
}

TEST(BranchList, AnotherRootOrABadFileGivesNoBranches)
{
    TempDataDir data;
    // A wrong root name, a file cut after 60 characters, and a file that does not exist.
    data.write(
        QStringLiteral("other.xml"),
        gbkXml(QString(kBranchXml).replace(QStringLiteral("AreaCodeConf"), QStringLiteral("AreaCodesConf"))));
    data.write(QStringLiteral("damaged.xml"), gbkXml(kBranchXml.left(60)));
    for (const char* name : {"other.xml", "damaged.xml", "missing.xml"}) {
        TBranchList list;
        data.write(QStringLiteral("branch.xml"), gbkXml(kBranchXml));
        // The good file is loaded first, so a count of zero afterwards shows that a failing load
        // empties the list rather than keeping the earlier branches.
        list.LoadFromFile(data.file(QStringLiteral("branch.xml")));
        list.LoadFromFile(data.file(QString::fromLatin1(name)));
        EXPECT_EQ(list.Count(), 0) << name;
    }
}

TEST(BankChoices, ListsBanksAndProvincesBehindEmptyEntriesOnce)
{
    TempDataDir data;
    // The second bank uses another element name and plain text instead of CDATA, and both must be
    // read.
    data.write(QStringLiteral("param/OtherBank.xml"),
               gbkXml(QStringLiteral("<BankCodeConf><Bank BankCode=\"102\"><![CDATA[中国工商银行]]></Bank>"
                                     "<X BankCode=\"502\">東亞銀行</X></BankCodeConf>")));
    data.write(QStringLiteral("param/AreaPeov.xml"),
               gbkXml(QStringLiteral("<AreaCodesConf><AreaProv AreaName=\"北京\">"
                                     "<Area AreaCode=\"1000\"><![CDATA[北京市]]></Area></AreaProv>"
                                     "<AreaProv AreaName=\"河北\"><Area AreaCode=\"1210\">石家庄</Area>"
                                     "<Area AreaCode=\"1240\">唐山</Area></AreaProv></AreaCodesConf>")));
    const QString param = data.file(QStringLiteral("param"));
    TBankChoices choices;
    LoadBankChoices(choices, param);
    // An empty entry comes before the banks from the file. Provinces likewise start with an empty
    // entry, and each province's cities do too.
    ASSERT_EQ(choices.Banks.size(), 3u);
    EXPECT_TRUE(choices.Banks[0].Name.isEmpty() && choices.Banks[0].Code.isEmpty());
    EXPECT_EQ(choices.Banks[2].Name, QStringLiteral("東亞銀行"));
    EXPECT_EQ(choices.Banks[2].Code, QStringLiteral("502"));
    ASSERT_EQ(choices.Provinces.size(), 3u);
    EXPECT_TRUE(choices.Provinces[0].Name.isEmpty());
    EXPECT_EQ(choices.Provinces[0].Cities.size(), 1u);
    const TProvinceChoice& hebei = choices.Provinces[2];
    EXPECT_EQ(hebei.Name, QStringLiteral("河北"));
    ASSERT_EQ(hebei.Cities.size(), 3u);
    EXPECT_TRUE(hebei.Cities[0].Name.isEmpty());
    EXPECT_EQ(hebei.Cities[2].Name, QStringLiteral("唐山"));
    EXPECT_EQ(hebei.Cities[2].AreaCode, QStringLiteral("1240"));
    // Beijing has one city besides the empty entry, so index 1 is preselected. Hebei has two, so
    // none is.
    EXPECT_EQ(PreselectedCity(choices.Provinces[1]), 1);
    EXPECT_EQ(PreselectedCity(hebei), -1);

    QFile::remove(data.file(QStringLiteral("param/OtherBank.xml")));
    // Loading again into filled choices reads nothing, shown by the bank count surviving the
    // removal of the bank file.
    LoadBankChoices(choices, param);
    EXPECT_EQ(choices.Banks.size(), 3u) << "filled once per screen";
}

TEST(BankChoices, AMissingOrDamagedFileStopsTheFilling)
{
    TempDataDir data;
    const QString param = data.file(QStringLiteral("param"));
    // No bank file yet, and the area file breaks off inside the second province.
    data.write(QStringLiteral("param/AreaPeov.xml"),
               gbkXml(QStringLiteral(
                   "<AreaCodesConf><AreaProv AreaName=\"北京\"><Area AreaCode=\"1000\">北京市</Area>"
                   "</AreaProv><AreaProv AreaName=\"天津\"><Area AreaCode=\"1100\">天津")));
    TBankChoices withoutBanks;
    LoadBankChoices(withoutBanks, param);
    // With the bank file missing, provinces also stop at their empty entry, so banks are read
    // before areas and the missing file stops both.
    EXPECT_EQ(withoutBanks.Banks.size(), 1u);
    EXPECT_EQ(withoutBanks.Provinces.size(), 1u);

    data.write(
        QStringLiteral("param/OtherBank.xml"),
        gbkXml(QStringLiteral("<BankCodeConf><Bank BankCode=\"102\">中国工商银行</Bank></BankCodeConf>")));
    TBankChoices damagedAreas;
    LoadBankChoices(damagedAreas, param);
    // With banks present, the damaged area file still yields the empty province and 北京. Its city
    // sits at index 1 because each city list begins with the empty entry.
    EXPECT_EQ(damagedAreas.Banks.size(), 2u);
    ASSERT_GE(damagedAreas.Provinces.size(), 2u) << "what was read before the fault stays";
    EXPECT_EQ(damagedAreas.Provinces[1].Cities[1].Name, QStringLiteral("北京市"));
}

TEST(Outlets, ListsEveryMatchingGroupInFileOrderAndRereadsAChangedFile)
{
    TempDataDir data;
    const QString param = data.file(QStringLiteral("param"));
    const QString file = QStringLiteral("param/UBank.xml");
    // Element names do not matter, only nesting and attributes.
    data.write(file, gbkXml(QStringLiteral(
                         "<R>"
                         "<B BankId=\"102\"><A AreaId=\"1000\"><U UBankCode=\"1\">一</U>"
                         "<U UBankCode=\"2\">二</U></A><A AreaId=\"2900\"><U UBankCode=\"3\">三</U></A></B>"
                         "<B BankId=\"103\"><A AreaId=\"1000\"><U UBankCode=\"4\">四</U></A></B>"
                         "<B BankId=\"102\"><A AreaId=\"1000\"><U UBankCode=\"5\">五</U></A></B>"
                         "</R>")));
    // Bank 102 appears in two separate elements and both contribute, in file order. Its area 2900
    // is left out.
    const std::vector<TOutletChoice> outlets =
        LoadOutlets(QStringLiteral("102"), QStringLiteral("1000"), param);
    EXPECT_EQ(outletNumbers(outlets),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")}));
    EXPECT_EQ(outlets[2].Name, QStringLiteral("五"));
    EXPECT_TRUE(LoadOutlets(QStringLiteral("103"), QStringLiteral("2900"), param).empty());
    // Ids match whole: parts of them such as 1 and 02 match nothing.
    EXPECT_TRUE(LoadOutlets(QStringLiteral("1"), QStringLiteral("02"), param).empty());

    // A rewritten file changes the next result, so outlets are read afresh each call. A removed
    // file gives none.
    data.write(file, gbkXml(QStringLiteral(
                         "<R><B BankId=\"102\"><A AreaId=\"1000\"><U UBankCode=\"9\">九</U></A></B></R>")));
    EXPECT_EQ(outletNumbers(LoadOutlets(QStringLiteral("102"), QStringLiteral("1000"), param)),
              QStringList{QStringLiteral("9")});
    QFile::remove(data.file(file));
    EXPECT_TRUE(LoadOutlets(QStringLiteral("102"), QStringLiteral("1000"), param).empty());
}

TEST(Outlets, FilesAreReadInTheirDeclaredEncoding)
{
    TempDataDir data;
    const QString param = data.file(QStringLiteral("param"));
    // Declared and written as UTF-8, so reading it as GBK would garble both names.
    data.write(
        QStringLiteral("param/UBank.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><B BankId=\"102\"><A AreaId=\"1000\">"
                       "<U UBankCode=\"7\">中国工商银行北京分行</U><U UBankCode=\"8\">€</U></A></B></R>")
            .toUtf8());
    const std::vector<TOutletChoice> outlets =
        LoadOutlets(QStringLiteral("102"), QStringLiteral("1000"), param);
    ASSERT_EQ(outlets.size(), 2u);
    EXPECT_EQ(outlets[0].Name, QStringLiteral("中国工商银行北京分行"));
    // A sole outlet is taken; of two or more none is, so that OK without looking chooses nothing.
    EXPECT_EQ(PreselectedOutlet(outlets), -1);
    EXPECT_EQ(PreselectedOutlet({outlets[0]}), 0);
    EXPECT_EQ(PreselectedOutlet({outlets[0], outlets[1], outlets[0]}), -1);
    EXPECT_EQ(PreselectedOutlet({}), -1);
}

TEST(Outlets, LargeFileSplitsIntoBanksOnlyAtRealMarkup)
{
    // 昡 is 95 5D in GBK: its second byte is "]", and with "]>" after it looks like a CDATA end.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<!DOCTYPE R [<!ELEMENT R ANY>]>\r\n<R>"
        "<!-- <B BankId=\"0\"> -->"
        "<B BankId=\"102\" Note=\"a>b\"><A AreaId=\"1000\"><U UBankCode=\"1\"><![CDATA[昡]>x</B><B>]]></U>"
        "<?pi <B>?><U UBankCode=\"2\"/></A></B>"
        "<B BankId=\"103\"/>"
        "<B BankId=\"102\"><A AreaId=\"1000\"><U UBankCode=\"3\">A&amp;B</U></A></B>"
        "</R>");
    // The markup holds a doctype with an internal subset, a comment with a bank start tag, an
    // attribute value holding > and CDATA holding end tags. It also has a processing instruction
    // with a tag, a self-closing bank and an entity. Only the three real B elements may become
    // spans.
    const QByteArray bytes = Gbk::encode(xml);
    // Spans are byte offsets into bytes with an exclusive end, as the slice of the self-closing
    // element shows.
    const std::vector<TByteSpan> spans = ChildElementSpans(bytes, true);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_TRUE(bytes.sliced(spans[1].start, spans[1].end - spans[1].start) == "<B BankId=\"103\"/>");

    TempDataDir data;
    data.write(QStringLiteral("param/UBank.xml"), bytes);
    const std::vector<TOutletChoice> outlets =
        LoadOutlets(QStringLiteral("102"), QStringLiteral("1000"), data.file(QStringLiteral("param")));
    EXPECT_EQ(outletNumbers(outlets),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    ASSERT_EQ(outlets.size(), 3u);
    // CDATA content comes back literally, markup-like text included, while &amp; is decoded to &.
    EXPECT_EQ(outlets[0].Name, QStringLiteral("昡]>x</B><B>"));
    EXPECT_EQ(outlets[2].Name, QStringLiteral("A&B"));
}
