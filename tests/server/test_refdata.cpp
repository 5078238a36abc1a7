/*
 * Tests the conversion of the bank's pipe-separated area, bank and outlet text files into GBK XML,
 * the file-level updates and the reading back of the results. Sources are written as QStrings and
 * encoded to GBK. They are converted by ConvertRefData or by the Update/Run functions into a param
 * directory. The output is then compared with XML built by document(). Failure cases check the
 * fault reason and line, the message shown and that the old target stays as it was. Round-trip and
 * command-line cases load the converted files through LoadBankChoices, LoadOutlets and RunCli.
 */
#include "platform/gbk.h"
#include "records/branchchoices.h"
#include "server/refdata.h"
#include "support/clirunner.h"
#include "support/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Encodes to GBK, converts and decodes back, so expectations read as text; a refused conversion
// records a failure and yields an empty string.
QString converted(RefDataKind kind, const QString& source)
{
    const std::optional<QByteArray> target = ConvertRefData(kind, Gbk::encode(source));
    EXPECT_TRUE(target.has_value());
    return target ? Gbk::decode(*target) : QString();
}

// Builds the wrapper every conversion produces: the gb2312 declaration and the root element, each
// ending in CR LF, around the given body.
QString document(const QString& root, const QString& body)
{
    return u"<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<" + root + u">\r\n" + body + u"</" + root +
           u">\r\n";
}

// A parameter directory holding the three reference files converted from the given sources.
struct ConvertedParam
{
    TempDataDir data;
    // The directory the converted targets are written into.
    QString param() const { return data.file(QStringLiteral("param")); }

    // Names the source by its kind under src/ and creates param first, since an update into a
    // missing directory fails, as the nodir case shows.
    void convert(RefDataKind kind, const QString& source)
    {
        const QString name = QStringLiteral("src/") + RefDataSourceName(kind);
        data.write(name, Gbk::encode(source));
        QDir().mkpath(param());
        // ASSERT_TRUE only returns from this helper, so the calling test carries on after a failed
        // conversion.
        ASSERT_TRUE(UpdateRefDataFile(kind, data.file(name), param()));
    }
};

} // namespace

// A new AreaProv opens whenever the province differs from the previous line. So 北京, 上海, 北京 gives
// three groups, not two: source order is kept and nothing is sorted. The third field becomes
// AreaCode and the second becomes the CDATA text.
TEST(RefDataConversion, AreaFileGroupsConsecutiveProvincesOnly)
{
    const QString source = QStringLiteral("北京|北京市|1000|\r\n"
                                          "上海|上海市|2900|\r\n"
                                          "北京|怀柔|1001|\r\n"
                                          "北京|密云|1002|\r\n");
    EXPECT_EQ(converted(RefDataKind::Area, source),
              document(QStringLiteral("AreaCodesConf"),
                       QStringLiteral("<AreaProv AreaName=\"北京\">\r\n"
                                      "<Area AreaCode=\"1000\"><![CDATA[北京市]]></Area>\r\n"
                                      "</AreaProv>\r\n"
                                      "<AreaProv AreaName=\"上海\">\r\n"
                                      "<Area AreaCode=\"2900\"><![CDATA[上海市]]></Area>\r\n"
                                      "</AreaProv>\r\n"
                                      "<AreaProv AreaName=\"北京\">\r\n"
                                      "<Area AreaCode=\"1001\"><![CDATA[怀柔]]></Area>\r\n"
                                      "<Area AreaCode=\"1002\"><![CDATA[密云]]></Area>\r\n"
                                      "</AreaProv>\r\n")));
}

TEST(RefDataConversion, BankFileDropsTheCharacterBeforeEachLineBreak)
{
    // LF and CR LF lines, a last line without a break, and a line whose spare character is
    // Chinese: always the character before the break goes, never the CR.
    const QString source = QStringLiteral("中国工商银行|102|\n"
                                          "中国农业银行|103|\r\n"
                                          "中国银行|104行\r\n"
                                          "東亞銀行|502|");
    // Traced: "中国银行|104行" loses 行 and keeps code 104, and the unbroken last line still loses its
    // trailing "|".
    EXPECT_EQ(converted(RefDataKind::Bank, source),
              document(QStringLiteral("BankCodeConf"),
                       QStringLiteral("<Bank BankCode=\"102\"><![CDATA[中国工商银行]]></Bank>\r\n"
                                      "<Bank BankCode=\"103\"><![CDATA[中国农业银行]]></Bank>\r\n"
                                      "<Bank BankCode=\"104\"><![CDATA[中国银行]]></Bank>\r\n"
                                      "<Bank BankCode=\"502\"><![CDATA[東亞銀行]]></Bank>\r\n")));
}

// Groups are consecutive runs by bank, then by area. The 103 line closes bank 102, and the final
// 102 line opens a new BankCode group rather than rejoining the first. Names lose "&nbsp;". Pieces
// beyond the fourth field join the code, so "1022900|00027" keeps its inner "|".
TEST(RefDataConversion, OutletFileGroupsByBankThenAreaAndJoinsNbsp)
{
    const QString source = QStringLiteral("102|1000|工商银行北京&nbsp;西单支行|102100000011|\r\n"
                                          "102|1000|工商银行北京东城支行|102100000028|\r\n"
                                          "102|2900|工商银行上海分行|102290000019|\r\n"
                                          "103|2900|农业银行上海分行|103290000010|\r\n"
                                          "102|2900|工商银行上海&nbsp;浦东&nbsp;支行|1022900|00027|\r\n");
    EXPECT_EQ(converted(RefDataKind::Outlet, source),
              document(QStringLiteral("UBankCodesConf"),
                       QStringLiteral(
                           "<BankCode BankId=\"102\">\r\n"
                           "<AreaCode AreaId=\"1000\">\r\n"
                           "<UBank UBankCode=\"102100000011\"><![CDATA[工商银行北京西单支行]]></UBank>\r\n"
                           "<UBank UBankCode=\"102100000028\"><![CDATA[工商银行北京东城支行]]></UBank>\r\n"
                           "</AreaCode>\r\n"
                           "<AreaCode AreaId=\"2900\">\r\n"
                           "<UBank UBankCode=\"102290000019\"><![CDATA[工商银行上海分行]]></UBank>\r\n"
                           "</AreaCode>\r\n"
                           "</BankCode>\r\n"
                           "<BankCode BankId=\"103\">\r\n"
                           "<AreaCode AreaId=\"2900\">\r\n"
                           "<UBank UBankCode=\"103290000010\"><![CDATA[农业银行上海分行]]></UBank>\r\n"
                           "</AreaCode>\r\n"
                           "</BankCode>\r\n"
                           "<BankCode BankId=\"102\">\r\n"
                           "<AreaCode AreaId=\"2900\">\r\n"
                           "<UBank UBankCode=\"1022900|00027\"><![CDATA[工商银行上海浦东支行]]></UBank>\r\n"
                           "</AreaCode>\r\n"
                           "</BankCode>\r\n")));
}

TEST(RefDataConversion, EmptySourceGivesOnlyTheDocumentElement)
{
    const struct
    {
        RefDataKind kind;
        const char* root;
    } cases[] = {{RefDataKind::Area, "AreaCodesConf"},
                 {RefDataKind::Bank, "BankCodeConf"},
                 {RefDataKind::Outlet, "UBankCodesConf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // Empty input and input of only blank lines (CR LF, then LF) both give the bare root:
        // blank lines open no group.
        EXPECT_EQ(converted(c.kind, QString()), document(QString::fromLatin1(c.root), QString()));
        EXPECT_EQ(converted(c.kind, QStringLiteral("\r\n\n")),
                  document(QString::fromLatin1(c.root), QString()));
    }
}

// Area lines take exactly three fields and bank lines two, unlike outlet lines, whose extra pieces
// join the code.
TEST(RefDataConversion, ExtraFieldsInAreaOrBankLinesAreRefused)
{
    // With the spare "|" dropped, the code would be "1000|9", and a "|" left in the last field
    // refuses the line.
    EXPECT_FALSE(ConvertRefData(RefDataKind::Area, Gbk::encode(u"北京|北京市|1000|9|\r\n")));
    EXPECT_FALSE(ConvertRefData(RefDataKind::Bank, Gbk::encode(u"中国银行|104|1|\r\n")));
    // A GBK trail byte equal to "|" is no separator: 東 is 96 7C.
    EXPECT_TRUE(ConvertRefData(RefDataKind::Bank, Gbk::encode(u"東亞銀行|502|\r\n")));
}

TEST(RefDataUpdate, RefusedOrFailedConversionLeavesTheTargetUntouched)
{
    TempDataDir data;
    const QByteArray old = "old area file";
    data.write(QStringLiteral("param/AreaPeov.xml"), old);
    data.write(QStringLiteral("AREACODE.TXT"), Gbk::encode(u"北京|北京市|1000|\r\n北京|怀柔|1001|2|\r\n"));
    const QString param = data.file(QStringLiteral("param"));

    // The second source line has a fourth field, so the conversion is refused.
    EXPECT_FALSE(UpdateAreaFile(data.file(QStringLiteral("AREACODE.TXT")), param));
    // A source that does not exist fails too.
    EXPECT_FALSE(UpdateAreaFile(data.file(QStringLiteral("missing/AREACODE.TXT")), param));
    EXPECT_EQ(data.read(QStringLiteral("param/AreaPeov.xml")), old);
    // Only the old AreaPeov.xml may remain: a failed update leaves no extra file beside it.
    EXPECT_FALSE(QDir(param).entryList(QDir::Files).size() > 1) << "no temporary file left behind";

    data.write(QStringLiteral("OTHERBANKCODE.TXT"), Gbk::encode(u"中国银行|104|\r\n"));
    // A target directory that does not exist makes the update fail rather than being created.
    EXPECT_FALSE(
        UpdateBankFile(data.file(QStringLiteral("OTHERBANKCODE.TXT")), data.file(QStringLiteral("nodir"))));
    // The same source succeeds into param, so the earlier failure came from the directory alone.
    EXPECT_TRUE(UpdateBankFile(data.file(QStringLiteral("OTHERBANKCODE.TXT")), param));
}

// The path must end with the kind's source name, in any letter case and after any directory. A
// suffix after the name, or another kind's name, does not fit: OTHERBANKCODE.TXT is not an outlet
// source.
TEST(RefDataUpdate, SourceNameMustEndWithTheChoicesFile)
{
    const struct
    {
        RefDataKind kind;
        const char* path;
        bool fits;
    } cases[] = {
        {RefDataKind::Area, "/tmp/zhlhh/AREACODE.TXT", true},
        {RefDataKind::Area, "areacode.txt", true},
        {RefDataKind::Area, "AREACODE.TXT.bak", false},
        {RefDataKind::Bank, "OtherBankCode.txt", true},
        {RefDataKind::Outlet, "UBANKCODE.TXT", true},
        {RefDataKind::Outlet, "OTHERBANKCODE.TXT", false},
        {RefDataKind::Bank, "UBANKCODE.TXT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefDataSourceNameFits(c.kind, QString::fromUtf8(c.path)), c.fits) << c.path;
}

TEST(RefDataUpdate, RunReportsTheMessageToShow)
{
    TempDataDir data;
    data.write(QStringLiteral("x/OTHERBANKCODE.TXT"), Gbk::encode(u"中国银行|104|\r\n"));
    QDir().mkpath(data.file(QStringLiteral("param")));
    const QString source = data.file(QStringLiteral("x/OTHERBANKCODE.TXT"));
    const QString param = data.file(QStringLiteral("param"));

    bool done = true;
    // A bank file offered as outlet data fails the name check, gives the format message and writes
    // no UBank.xml.
    EXPECT_EQ(RunRefDataUpdate(RefDataKind::Outlet, source, param, &done),
              QStringLiteral("文件格式有误，请重新下载更新文件！"));
    EXPECT_TRUE(done) << "the name check runs no conversion";
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("param/UBank.xml"))));

    // The same file offered as bank data converts and writes OtherBank.xml.
    EXPECT_EQ(RunRefDataUpdate(RefDataKind::Bank, source, param, &done), QStringLiteral("文件已更新完成！"));
    EXPECT_TRUE(done);
    EXPECT_TRUE(QFile::exists(data.file(QStringLiteral("param/OtherBank.xml"))));
}

// Names carrying markup characters, CDATA terminators, tab, CR and edge spaces must come back
// unchanged. Each code is the name plus its index, so codes stay distinct and carry the same
// awkward text.
TEST(RefDataRoundTrip, AwkwardNamesReadBackUnchanged)
{
    const QStringList names = {
        QStringLiteral("A]]>B"),      QStringLiteral("]]>"),          QStringLiteral("x]]"),
        QStringLiteral("\"引号\"省"), QStringLiteral("a<b>&c;&amp;"), QStringLiteral("制表\t符"),
        QStringLiteral("回车\r在中"), QStringLiteral("  前后空格 "),  QStringLiteral("單'引"),
        QStringLiteral("]]]]>>]]>"),
        QStringLiteral("昡]>"), // 昡 is 95 5D: its trail byte is "]", and no "]]>" is there
    };
    ConvertedParam data;
    QString banks, areas, outlets;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString code = names[i] + QString::number(i);
        banks += names[i] + u'|' + code + u"|\r\n";
        areas += names[i] + u'|' + names[i] + u'|' + code + u"|\r\n";
        // Each outlet uses its code as both bank and area, so LoadOutlets(code, code) matches that
        // one line alone.
        outlets += code + u'|' + code + u'|' + names[i] + u'|' + code + u"|\r\n";
    }
    data.convert(RefDataKind::Bank, banks);
    data.convert(RefDataKind::Area, areas);
    data.convert(RefDataKind::Outlet, outlets);

    TBankChoices choices;
    LoadBankChoices(choices, data.param());
    // Both lists hold one entry more than the names, and the checks start at index 1, past a
    // leading entry this test does not examine.
    ASSERT_EQ(choices.Banks.size(), std::size_t(names.size() + 1));
    ASSERT_EQ(choices.Provinces.size(), std::size_t(names.size() + 1));
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QString code = names[i] + QString::number(i);
        const TBankChoice& bank = choices.Banks[std::size_t(i + 1)];
        EXPECT_EQ(bank.Name, names[i]);
        EXPECT_EQ(bank.Code, code);
        const TProvinceChoice& province = choices.Provinces[std::size_t(i + 1)];
        EXPECT_EQ(province.Name, names[i]);
        // Each distinct name forms its own province with one area, which sits at index 1.
        ASSERT_EQ(province.Cities.size(), 2u);
        EXPECT_EQ(province.Cities[1].Name, names[i]);
        EXPECT_EQ(province.Cities[1].AreaCode, code);
        const std::vector<TOutletChoice> found = LoadOutlets(code, code, data.param());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Name, names[i]);
        EXPECT_EQ(found[0].UBankNo, code);
    }
}

TEST(RefDataCommandLine, ConvertsAndListsOutlets)
{
    TempDataDir data;
    data.write(QStringLiteral("in/ubankcode.txt"),
               Gbk::encode(u"102|1000|工商银行北京西单支行|102100000011|\r\n"
                           u"102|2900|工商银行上海分行|102290000019|\r\n"
                           u"102|1000|工商银行北京东城支行|102100000028|\r\n"));
    // An area source with an extra field, which conversion refuses.
    data.write(QStringLiteral("in/AREACODE.TXT"), Gbk::encode(u"北京|北京市|1000|9|\r\n"));
    const auto run = [&](const QStringList& arguments, QString* out, QString* err) {
        // --data-dir is appended to every call, so the command line reads and writes the temporary
        // directory.
        const CliRun done = RunCli(arguments + QStringList{QStringLiteral("--data-dir"), data.path()});
        *out = done.out;
        *err = done.err;
        return done.exitCode;
    };
    QString out, err;
    EXPECT_EQ(run({QStringLiteral("refdata"), QStringLiteral("outlet"),
                   data.file(QStringLiteral("in/ubankcode.txt"))},
                  &out, &err),
              0);
    EXPECT_EQ(out, QStringLiteral("文件已更新完成！\n"));

    EXPECT_EQ(run({QStringLiteral("outlets"), QStringLiteral("--bank"), QStringLiteral("102"),
                   QStringLiteral("--area"), QStringLiteral("1000")},
                  &out, &err),
              0);
    // Only bank 102's outlets in area 1000 are listed, in source order, each as code and name
    // split by a tab; the area-2900 line between them is skipped.
    EXPECT_EQ(out,
              QStringLiteral("102100000011\t工商银行北京西单支行\n102100000028\t工商银行北京东城支行\n"));

    // A refused area source and an outlet file offered as area data both exit with 2. Each prints
    // the message on standard error and nothing on standard output, and neither creates
    // AreaPeov.xml.
    for (const QString& source : {QStringLiteral("in/AREACODE.TXT"), QStringLiteral("in/ubankcode.txt")}) {
        EXPECT_EQ(run({QStringLiteral("refdata"), QStringLiteral("area"), data.file(source)}, &out, &err), 2);
        EXPECT_EQ(err, QStringLiteral("文件格式有误，请重新下载更新文件！\n"));
        EXPECT_TRUE(out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("param/AreaPeov.xml"))));
}

// A control byte would land raw in the XML, where reading stops and every entry after it is lost;
// a byte that neither GBK nor UTF-8 reads would become "?" in a bank's name with success. Either
// line is refused by number and the old target stays.
TEST(RefDataUpdate, AControlOrUnreadableByteRefusesItsLineByNumber)
{
    const QString control = QStringLiteral("第 3 行含有控制字符，文件格式有误，请重新下载更新文件！");
    const QString unreadable = QStringLiteral(
        "第 3 行含有无法识别的字符（既不是GBK也不是UTF-8编码），文件格式有误，请重新下载更新文件！");
    struct Case
    {
        RefDataKind kind;
        QByteArray source;
        TRefDataFault::Reason reason;
        QString message;
    };
    const Case cases[] = {
        {RefDataKind::Area, Gbk::encode(u"北京|北京市|1000|\r\n\r\n天津|天津\x01市|1100|\r\n"),
         TRefDataFault::Reason::ControlCharacter, control},
        {RefDataKind::Bank,
         Gbk::encode(u"中国银行|104|\r\n工商银行|102|\r\n交通") + QByteArray(1, '\0') + "|301|\r\n",
         TRefDataFault::Reason::ControlCharacter, control},
        {RefDataKind::Outlet,
         Gbk::encode(u"102|1000|甲|102100000011|\r\n102|1000|乙|1021|\r\n102|1000|丙\x1b|1022|\r\n"),
         TRefDataFault::Reason::ControlCharacter, control},
        {RefDataKind::Bank, Gbk::encode(u"中国银行|104|\r\n工商银行|102|\r\n交通银行|301|") + "\x81\r\n",
         TRefDataFault::Reason::Unreadable, unreadable},
        {RefDataKind::Outlet,
         Gbk::encode(u"102|1000|甲|102100000011|\r\n\r\n102|1000|丙") + "\xff|1022|\r\n" +
             Gbk::encode(u"102|1000|丁|1023|\r\n"),
         TRefDataFault::Reason::Unreadable, unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TempDataDir data;
        data.write(QStringLiteral("x/") + RefDataSourceName(c.kind), c.source);
        data.write(QStringLiteral("param/") + RefDataTargetName(c.kind), "old");
        TRefDataFault fault;
        // The reason and the one-based line come back through the fault argument.
        EXPECT_FALSE(ConvertRefData(c.kind, c.source, &fault));
        EXPECT_EQ(fault.reason, c.reason);
        EXPECT_EQ(fault.line, 3);
        bool done = true;
        EXPECT_EQ(RunRefDataUpdate(c.kind, data.file(QStringLiteral("x/") + RefDataSourceName(c.kind)),
                                   data.file(QStringLiteral("param")), &done),
                  c.message);
        // A refused conversion clears done, unlike the failed name check earlier.
        EXPECT_FALSE(done);
        // The old target keeps its exact bytes.
        EXPECT_EQ(data.read(QStringLiteral("param/") + RefDataTargetName(c.kind)), "old");
    }
    // A tab passes the control-character check.
    EXPECT_TRUE(ConvertRefData(RefDataKind::Bank, Gbk::encode(u"中国\t银行|104|\r\n"))) << "a tab is text";
}

// A reference file saved again by an editor as UTF-8, with or without its mark, converts to the
// same GBK target as the bank's own file: read as GBK, its names would be garbled with success.
TEST(RefDataUpdate, AUtf8SourceConvertsAsTheGbkOne)
{
    const QString outlets = QStringLiteral("402|1000|山水实业同志路支行|402100000011|\r\n"
                                           "402|1000|东亚银行上海分行|402100000028|\r\n");
    const std::optional<QByteArray> fromGbk = ConvertRefData(RefDataKind::Outlet, Gbk::encode(outlets));
    ASSERT_TRUE(fromGbk.has_value());
    // Both an empty prefix and the UTF-8 byte order mark must give output identical to the GBK
    // conversion.
    for (const QByteArray& mark : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(mark.isEmpty() ? "no mark" : "with mark");
        EXPECT_EQ(ConvertRefData(RefDataKind::Outlet, mark + outlets.toUtf8()), fromGbk);
    }
}
