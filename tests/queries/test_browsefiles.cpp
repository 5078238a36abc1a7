/*
 * Tests the browse-file readers for flow (Deal) and detail files, which build either a TRecordSet
 * or a listing streamed in text blocks to a callback. The golden folders check that both paths
 * agree on records, refusals and the encoding they guessed. Randomized flow lines are checked
 * against a plain model of splitting and trimming, through both decoded lines and GBK bytes. Other
 * tests pin the field layouts, that a refusal keeps the records before the bad line, exact decimal
 * totals, and the accepted detail direction codes.
 */
#include "platform/gbk.h"
#include "queries/browsefiles.h"
#include "records/amounts.h"
#include "shell/recordset.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

QString browseData()
{
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/queries/data/browse/");
}

QByteArray readFile(const QString& path)
{
    // An unopenable file gives an empty array, so a missing expected.txt compares as empty text.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What chenglan-cli browse prints of the file, and the load it reports.
std::pair<QString, TBrowseLoad> listing(TBrowseKind kind, const QString& path)
{
    QString out;
    const TBrowseLoad load =
        ListBrowseFile(kind, path, TextEncoding::Guess, [&](QStringView block) { out += block; });
    return {out, load};
}

// The records of the set as the listing writes them, one line each.
QString recordLines(const TRecordSet& set)
{
    QString lines;
    for (int record = 0; record < set.RecordCount(); ++record) {
        for (int field = 0; field < set.FieldCount(); ++field)
            lines += (field ? u"|"_s : QString()) + set.RecordText(record, field);
        lines += u'\n';
    }
    return lines;
}

// Each folder holds input.flow or input.detail, and expected.txt (the listing chenglan-cli
// prints) or refused.txt (the message and line the clerk is shown). The file loaded into a set
// and the file listed as it is read must agree.
TEST(BrowseFiles, GoldenCases)
{
    const QStringList cases = QDir(browseData()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Requiring at least ten folders stops a wrong or empty data path from making the loop pass
    // without checking anything.
    ASSERT_GE(cases.size(), 10);
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QDir folder(browseData() + name);
        const bool flow = folder.exists(QStringLiteral("input.flow"));
        const TBrowseKind kind = flow ? TBrowseKind::Deal : TBrowseKind::Detail;
        const QString input =
            folder.filePath(flow ? QStringLiteral("input.flow") : QStringLiteral("input.detail"));

        TRecordSet set;
        const TBrowseLoad load = LoadBrowseFile(kind, input, set);
        const auto [listed, listLoad] = listing(kind, input);
        if (folder.exists(QStringLiteral("refused.txt"))) {
            const QString refusal =
                QString::fromUtf8(readFile(folder.filePath(QStringLiteral("refused.txt"))));
            EXPECT_FALSE(load.Ok);
            EXPECT_EQ(load.ShownText() + u'\n', refusal);
            EXPECT_LT(set.RecordCount(), std::max(load.Line, 1)) << "only the records before the bad line";
            EXPECT_EQ(load.Lines.size(), std::max(load.Line - 1, 0));
            EXPECT_FALSE(listLoad.Ok);
            EXPECT_EQ(listLoad.ShownText() + u'\n', refusal);
            EXPECT_TRUE(listed.isEmpty()) << "nothing is listed from a refused file";
            continue;
        }
        ASSERT_TRUE(load.Ok) << load.ShownText().toStdString();
        ASSERT_TRUE(listLoad.Ok) << listLoad.ShownText().toStdString();
        const QString expected = QString::fromUtf8(readFile(folder.filePath(QStringLiteral("expected.txt"))));
        EXPECT_EQ(listed, expected);
        EXPECT_TRUE(expected.startsWith(recordLines(set)));
        // One line per record, plus the final totals line.
        EXPECT_EQ(expected.count(u'\n'), set.RecordCount() + 1) << "the records, then the totals line";
        EXPECT_EQ(listLoad.Encoding, load.Encoding);
        // The lines kept by the load must equal a plain decode of the raw file bytes.
        EXPECT_EQ(load.Lines, DecodeTextLines(readFile(input)).lines);
    }
}

TEST(BrowseFiles, RecordSetsHaveTheFieldsInOrder)
{
    TRecordSet deal;
    TRecordSet detail;
    // Even with no lines, parsing gives each set its named fields: 22 for a deal file with the
    // amount at index 4, and 17 for a detail file.
    ParseDealFileLines({}, deal);
    ParseDetailFileLines({}, detail);
    EXPECT_EQ(deal.FieldCount(), 22);
    EXPECT_EQ(deal.FieldNames().first(), QStringLiteral("交易流水号"));
    EXPECT_EQ(deal.FieldNames()[4], QStringLiteral("金额"));
    EXPECT_EQ(deal.FieldNames().last(), QStringLiteral("批次号"));
    EXPECT_EQ(detail.FieldNames(),
              QStringList({QStringLiteral("日期"), QStringLiteral("凭证号"), QStringLiteral("用途"),
                           QStringLiteral("借贷标志"), QStringLiteral("借(贷)方发生额"),
                           QStringLiteral("余额"), QStringLiteral("对方帐号"), QStringLiteral("对方账户名称"),
                           QStringLiteral("对方开户行名称"), QStringLiteral("本方帐号"),
                           QStringLiteral("本方帐户名称"), QStringLiteral("本方帐户开户行名称"),
                           QStringLiteral("本方帐户状态"), QStringLiteral("摘要"), QStringLiteral("币种"),
                           QStringLiteral("备注1"), QStringLiteral("备注2")}));
}

QString dealLine(const QString& amount)
{
    QStringList fields(22, QStringLiteral("x"));
    fields[4] = amount;
    return fields.join(u'|');
}

QString detailLine(const QString& direction, const QString& amount)
{
    // Detail lines are 18 comma-separated quoted fields, with the direction at index 4 and the
    // amount at 5. For example, ("1","5") puts "1" and "5" in those places and "v" elsewhere.
    QStringList fields(18, QStringLiteral("\"v\""));
    fields[4] = u'"' + direction + u'"';
    fields[5] = u'"' + amount + u'"';
    return fields.join(u',');
}

// Random flow lines against the plain reading of the rule: split at "|", blanks trimmed, the
// amount with two decimals; through the lines and through the file's GBK bytes.
TEST(BrowseFiles, FlowRecordsHoldTheTrimmedFieldsOfTheirLines)
{
    // A fixed seed gives the same 300 lines on every run. pick(below) returns a value in
    // 0..below-1.
    std::mt19937 random(20261213);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const QStringList pieces = {u"東"_s, u"方"_s, u"A"_s, u"1"_s, u" "_s, u"银行"_s, u"-"_s, u""_s};
    const QStringList amounts = {u"1"_s, u"12.3"_s, u"12.34"_s, u".5"_s, u" 8.00 "_s, u"-7.125"_s, u""_s};
    QStringList lines;
    QList<QStringList> expected;
    for (int n = 0; n < 300; ++n) {
        // About one line in ten is empty or two spaces. It is skipped, so no expected record is
        // added for it.
        if (pick(10) == 0) {
            lines.append(pick(2) ? QString() : u"  "_s);
            continue;
        }
        QStringList fields;
        // pick(3) is drawn anew on each pass, so a line has 22 to 24 fields. Only the first 22 are
        // expected in the record.
        for (int field = 0; field < 22 + pick(3); ++field) {
            QString value;
            for (int k = pick(5); k > 0; --k)
                value += pieces[pick(int(pieces.size()))];
            fields.append(field == 4 ? amounts[pick(int(amounts.size()))] : value);
        }
        lines.append(fields.join(u'|'));
        QStringList stored;
        for (int field = 0; field < 22; ++field)
            stored.append(field == 4 ? FixTwoDecimals(fields[field].trimmed()) : fields[field].trimmed());
        expected.append(stored);
    }
    const auto expectRecords = [&](const TRecordSet& set) {
        ASSERT_EQ(set.RecordCount(), expected.size());
        for (int record = 0; record < set.RecordCount(); ++record) {
            for (int field = 0; field < 22; ++field)
                ASSERT_EQ(set.RecordText(record, field), expected[record][field])
                    << "record " << record << " field " << field;
        }
    };
    TRecordSet set;
    ASSERT_TRUE(ParseDealFileLines(lines, set).Ok);
    expectRecords(set);
    // Parsing into the same set again must replace its records, since the count is checked against
    // expected alone.
    ASSERT_TRUE(ParseBrowseBytes(TBrowseKind::Deal, Gbk::encode(lines.join(u"\r\n"_s)), set).Ok);
    expectRecords(set);

    // Listed as it is read, a block of lines at a time: the same values, then the totals line.
    QStringList copies;
    QString wanted;
    // Forty copies of the lines make the listing large enough to arrive in more than one block.
    for (int copy = 0; copy < 40; ++copy) {
        copies += lines;
        for (const QStringList& record : expected)
            wanted += record.join(u'|') + u'\n';
    }
    QString listed;
    int blocks = 0;
    ASSERT_TRUE(ListBrowseBytes(TBrowseKind::Deal, Gbk::encode(copies.join(u"\r\n"_s)), TextEncoding::Guess,
                                [&](QStringView block) {
                                    listed += block;
                                    ++blocks;
                                })
                    .Ok);
    EXPECT_GT(blocks, 1);
    ASSERT_TRUE(listed.startsWith(wanted));
    // The copied records' lines plus one totals line, and the listing ends with a line break.
    EXPECT_EQ(listed.count(u'\n'), wanted.count(u'\n') + 1);
    EXPECT_TRUE(listed.endsWith(u'\n'));
}

// The grid shows what was loaded before the bad line, and the screen says where reading stopped.
TEST(BrowseFiles, RefusedFileKeepsTheRecordsBeforeTheBadLine)
{
    TRecordSet set;
    ASSERT_TRUE(ParseDealFileLines({dealLine(u"1"_s), dealLine(u"2"_s)}, set).Ok);
    ASSERT_EQ(set.RecordCount(), 2);
    const TBrowseLoad load =
        ParseBrowseBytes(TBrowseKind::Deal, (dealLine(u"3"_s) + u"\nshort|line\n"_s).toUtf8(), set);
    EXPECT_FALSE(load.Ok);
    EXPECT_EQ(load.Line, 2);
    EXPECT_EQ(set.RecordCount(), 1);
    EXPECT_EQ(load.Lines, QStringList{dealLine(u"3"_s)});
    EXPECT_EQ(load.ReadUpToText(), u"文件只读到第2行之前"_s);

    // A lone GBK lead byte is a damaged line, not a blank one to skip.
    const QByteArray damaged =
        Gbk::encode(QString(dealLine(u"4"_s) + u"\r\n"_s)) + "\xB0\r\n" + Gbk::encode(dealLine(u"5"_s));
    const TBrowseLoad stopped = ParseBrowseBytes(TBrowseKind::Deal, damaged, set);
    EXPECT_FALSE(stopped.Ok);
    EXPECT_EQ(stopped.ShownText(), u"导入的文件数据格式有误！\n第2行"_s);
    EXPECT_EQ(set.RecordCount(), 1);

    // A deal file and a detail file that cannot be read give different messages, and no line
    // number is added since Line stays 0.
    TBrowseLoad missing = LoadDealFile(QStringLiteral("/no/such/file.txt"), set);
    EXPECT_EQ(missing.ShownText(), QStringLiteral("导入的文件数据格式有误！"));
    missing = LoadDetailFile(QStringLiteral("/no/such/file.txt"), set);
    EXPECT_EQ(missing.ShownText(), QStringLiteral("导入文件出错，请检查数据格式是否正确"));
    EXPECT_EQ(missing.Line, 0);
}

TEST(BrowseFiles, TotalsAreExact)
{
    struct Case
    {
        const char* what;
        QStringList amounts;
        bool valid;
        QString total;
    };
    // Parsing accepts any amount text. Validity is judged only when totals are made, and the
    // record count is reported either way. Three times 900000000000000 is 2.7e15, which is past
    // the largest valid total.
    const Case cases[] = {
        {"ten times 0.10 is 1.00, not 0.9999…", QStringList(10, QStringLiteral("0.1")), true,
         QStringLiteral("￥1.00")},
        {"large amounts keep their cents",
         {u"99999999999.99"_s, u"0.01"_s},
         true,
         QStringLiteral("￥100,000,000,000.00")},
        {"negative amounts", {u"-5"_s, u"2.5"_s}, true, QStringLiteral("￥-2.50")},
        {"no records", {}, true, QStringLiteral("￥0.00")},
        {"an empty amount is no number", {u"1"_s, QString()}, false, {}},
        {"grouped text is no number", {u"1,000.00"_s}, false, {}},
        {"a sum beyond any amount", QStringList(3, QStringLiteral("900000000000000")), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        for (const QString& amount : c.amounts)
            lines.append(dealLine(amount));
        TRecordSet set;
        ASSERT_TRUE(ParseDealFileLines(lines, set).Ok);
        const TBrowseTotals totals = DealFileTotals(set);
        EXPECT_EQ(totals.AmountsValid, c.valid);
        if (c.valid) {
            EXPECT_EQ(totals.TotalText(), c.total);
        }
        EXPECT_EQ(totals.CountText(), QString::number(c.amounts.size()));
    }
}

TEST(BrowseFiles, DetailTotalsBySide)
{
    TRecordSet set;
    // The first line is a header and is skipped, so five lines give four records. Codes 0 and 借方
    // add 10 + 20 = 30.00 to debit, and codes 1 and 贷方 add 5 + 0.05 = 5.05 to credit.
    ASSERT_TRUE(ParseDetailFileLines({QStringLiteral("header"), detailLine(u"0"_s, u"10"_s),
                                      detailLine(u"借方"_s, u"20"_s), detailLine(u"1"_s, u"5"_s),
                                      detailLine(u"贷方"_s, u"0.05"_s)},
                                     set)
                    .Ok);
    const TBrowseTotals totals = DetailFileTotals(set);
    EXPECT_EQ(totals.DebitText(), QStringLiteral("￥30.00"));
    EXPECT_EQ(totals.CreditText(), QStringLiteral("￥5.05"));
    EXPECT_EQ(totals.CountText(), QStringLiteral("4"));
}

TEST(BrowseFiles, DetailDirectionCodes)
{
    struct Case
    {
        QString code;
        QString stored; // empty: the file is refused
    };
    // Codes are trimmed before they are checked, and 0 and 1 are stored as their text names. Other
    // codes, including the single character 借, an empty field and DEBIT, refuse the whole file.
    const Case cases[] = {
        {u"0"_s, u"借方"_s},    {u"1"_s, u"贷方"_s},   {u"借方"_s, u"借方"_s},
        {u"贷方"_s, u"贷方"_s}, {u" 1 "_s, u"贷方"_s}, {u"2"_s, {}},
        {QString(), {}},        {u"借"_s, {}},         {u"DEBIT"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        TRecordSet set;
        const TBrowseLoad load =
            ParseDetailFileLines({QStringLiteral("header"), detailLine(c.code, u"1"_s)}, set);
        EXPECT_EQ(load.Ok, !c.stored.isEmpty());
        if (load.Ok)
            EXPECT_EQ(set.RecordText(0, set.FieldIndex(QStringLiteral("借贷标志"))), c.stored);
        else
            EXPECT_EQ(load.Message, QStringLiteral("导入文件出错，该文件中不包含历史明细数据！"));
    }
}

} // namespace
