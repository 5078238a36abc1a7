/*
 * Tests the record-line layer between grid rows and separator-joined text. RowsToRecords joins
 * cells into records and refuses any cell that would not split back the same way; RecordFields
 * splits a record again. RowTotals, ExportTextBytes and RecordsXmlBytes produce totals and output
 * files. TextSource, FullRange, PreviewRows, ConvertRow and ConvertSource turn an imported file
 * into records through a template. Refusals come back as a TCellProblem with a zero-based row and
 * column and a message that counts rows from 1. Amount checks run in a fixed order, so the first
 * rule that fails decides the message.
 */
#include "paydeduct/payconvert.h"
#include "paydeduct/recordline.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Titles that RowsToRecords puts into its messages; the 3 passed next to them in each call is the
// 1-based amount column.
const QStringList kTitles{u"姓名"_s, u"账号"_s, u"金额"_s};

// A three-column template with the amount in column 3, used for the conversion tests.
TPayTemplate threeColumns()
{
    TPayTemplate t;
    t.Money = u"3"_s;
    t.Columns = {{u"姓名"_s, u"1"_s}, {u"账号"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
    return t;
}

} // namespace

TEST(RecordLineTest, RecordLinesSplitIntoCellsAsSavedRecordsWriteThem)
{
    // An empty field between separators, or one at the start, reads back as a single blank. An
    // empty trailing field stays empty, so "a|" gives "a" and "".
    EXPECT_EQ(RecordFields(u"a||b", u"|"), (QStringList{u"a"_s, u" "_s, u"b"_s}));
    EXPECT_EQ(RecordFields(u"|a", u"|"), (QStringList{u" "_s, u"a"_s}));
    EXPECT_EQ(RecordFields(u"a|", u"|"), (QStringList{u"a"_s, u""_s}));
    EXPECT_EQ(RecordFields(u"東|誠", u"|"), (QStringList{u"東"_s, u"誠"_s}))
        << "GBK trail bytes are no separators";
    // A separator of several characters is matched only as a whole.
    EXPECT_EQ(RecordFields(u"a::b", u"::"), (QStringList{u"a"_s, u"b"_s}));
}

TEST(RecordLineTest, AmountChecksComeInTheirOrder)
{
    // The cases fix the order of the amount checks. Decimals are checked before the sign, so
    // "-1.234" gets the decimals message. " -5" is refused as negative, then zero is checked.
    // Anything else that is not a plain number, including empty text and the grouped "1,000", gets
    // the not-a-number message. Surrounding blanks, as in " 12.5 ", are accepted.
    const struct
    {
        const char16_t* amount;
        QString message;
    } cases[] = {
        {u"12.345", u"金额不能超过两位小数！"_s},
        {u"-1.234", u"金额不能超过两位小数！"_s},
        {u" -5", u"金额不能为负数！"_s},
        {u"0.00", u"金额不能为零！"_s},
        {u"", u"金额列是金额列,请输入正确的数值"_s},
        {u"12a", u"金额列是金额列,请输入正确的数值"_s},
        {u"1,000", u"金额列是金额列,请输入正确的数值"_s},
        {u" 12.5 ", u""_s},
        {u"3", u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountCellProblem(QStringView(c.amount), u"金额"_s), c.message)
            << QString::fromUtf16(c.amount).toStdString();
}

TEST(RecordLineTest, SaveJoinsCellsAndStopsAtTheFirstUnfitRowKeepingThoseBefore)
{
    TCellProblem problem;
    // An empty cell is written as one blank so the record still has three fields; RecordFields
    // reads it back as a blank.
    QStringList records = RowsToRecords({{u"张三"_s, u""_s, u"10"_s}, {u"李四"_s, u"6222"_s, u"2.5"_s}},
                                        kTitles, 3, u"|", &problem);
    EXPECT_EQ(records, (QStringList{u"张三| |10"_s, u"李四|6222|2.5"_s}));
    EXPECT_TRUE(problem.message.isEmpty());

    // The second row has the separator inside a name, so only the first record is returned. The
    // problem holds row index 1 and column 0, while the message counts rows from 1.
    records = RowsToRecords(
        {{u"张三"_s, u"1"_s, u"10"_s}, {u"李|四"_s, u"2"_s, u"20"_s}, {u"王五"_s, u"3"_s, u"0"_s}}, kTitles,
        3, u"|", &problem);
    EXPECT_EQ(records, QStringList{u"张三|1|10"_s});
    EXPECT_EQ(problem.message, u"第2行“姓名”列含有分隔符“|”，会把一项分成两项");
    EXPECT_EQ(problem.row, 1);
    EXPECT_EQ(problem.column, 0);

    // An amount of "0" gives the zero message, placed at the amount column, index 2.
    RowsToRecords({{u"张三"_s, u"1"_s, u"10"_s}, {u"王五"_s, u"3"_s, u"0"_s}}, kTitles, 3, u"|", &problem);
    EXPECT_EQ(problem.message, u"金额不能为零！");
    EXPECT_EQ(problem.row, 1);
    EXPECT_EQ(problem.column, 2);
    // A line break inside a cell is refused as well, because it would split the record line.
    RowsToRecords({{u"张三"_s, u"1\n2"_s, u"10"_s}}, kTitles, 3, u"|", &problem);
    EXPECT_EQ(problem.message, u"第1行“账号”列含有换行符，会把一条记录分成两条");
}

// A separator of several characters: a cell whose end would run into it is refused, as one that
// holds it is; whatever is kept reads back into the same cells.
TEST(RecordLineTest, CellEndingAsALongSeparatorBeginsIsRefused)
{
    struct Case
    {
        QString separator;
        QString cell;
        bool refused;
    };
    // A cell is refused when the join would match the separator before the cell's real end, not
    // merely when the cell ends with part of it. For "#|#", "a#" joins as "a##|#", whose first
    // match is at the true boundary, so it is kept. "a#|" joins as "a#|#|#", matched one character
    // early, so it is refused.
    const Case cases[] = {
        {u"::"_s, u"a:"_s, true},   {u"::"_s, u":a"_s, false},  {u"::"_s, u"a"_s, false},
        {u"||"_s, u"|"_s, true},    {u"###"_s, u"a#"_s, true},  {u"###"_s, u"a##"_s, true},
        {u"#|#"_s, u"a#|"_s, true}, {u"#|#"_s, u"a#"_s, false}, {u"#|#"_s, u"a|"_s, false},
        {u"|#"_s, u"a|"_s, false},  {u"ab"_s, u"xa"_s, false},  {u"|"_s, u"a|b"_s, true},
        {u"|"_s, u"a:"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.separator + u" / "_s + c.cell).toStdString());
        TCellProblem problem;
        const QStringList records =
            RowsToRecords({{c.cell, u"6222"_s, u"10"_s}}, kTitles, 3, c.separator, &problem);
        // A kept cell must split back into exactly the original cells. For a refused one, the else
        // branch checks that a plain join really would misread, so no cell is refused without
        // cause.
        EXPECT_EQ(problem.message.isEmpty(), !c.refused) << problem.message.toStdString();
        if (!c.refused) {
            ASSERT_EQ(records.size(), 1);
            EXPECT_EQ(RecordFields(records[0], c.separator), (QStringList{c.cell, u"6222"_s, u"10"_s}));
        } else {
            EXPECT_NE(RecordFields(QString(c.cell + c.separator + u"6222"_s), c.separator),
                      (QStringList{c.cell, u"6222"_s}))
                << "refused although it reads back whole";
        }
    }
    TCellProblem problem;
    // This case has its own message, naming the separator, distinct from the one for a cell that
    // contains the separator.
    RowsToRecords({{u"张三:"_s, u"1"_s, u"10"_s}}, kTitles, 3, u"::", &problem);
    EXPECT_EQ(problem.message, u"第1行“姓名”列的末尾与分隔符“::”相连，会把一项分成两项");
}

TEST(RecordLineTest, TotalsCountRecordsAndAddTheAmountsExactly)
{
    // Amounts are added exactly in decimal: 1234567.80 + 0.1 = 1234567.90, shown grouped. The rows
    // with "x" and " " add nothing but still count toward the 4 records.
    const TPayTotals totals =
        RowTotals(RecordsToRows({u"a|1|1234567.80"_s, u"b|2|0.1"_s, u"c|3|x"_s, u"d|4| "_s}, u"|"), 3);
    EXPECT_EQ(totals.sumText(), u"1,234,567.90");
    EXPECT_EQ(totals.count, 4);
    // A row whose cells are all empty is not counted, and neither is a row with only one empty
    // cell.
    EXPECT_EQ(RowTotals({{u""_s, u""_s, u""_s}}, 3).count, 0) << "the empty row of an empty list";
    EXPECT_EQ(RowTotals({{u"a"_s, u""_s, u"5"_s}, {u""_s}}, 3).count, 1) << "a row just added";
}

TEST(RecordLineTest, TextExportEndsEachLineWithTheEndSignAndTheLastWithoutBreak)
{
    // Blank-only records are dropped. With the end sign each kept line gets a trailing separator;
    // lines are joined with CRLF and the last has no break.
    const QStringList records{u"東方|10"_s, u"  "_s, u"李四|20"_s};
    EXPECT_EQ(ExportTextBytes(records, u"|", true), Gbk::encode(u"東方|10|\r\n李四|20|"_s));
    EXPECT_EQ(ExportTextBytes(records, u"|", false), Gbk::encode(u"東方|10\r\n李四|20"_s));
    TCellProblem problem;
    // A character that cannot be GBK-encoded fails the export, and the zero-based row of that
    // record is reported.
    EXPECT_FALSE(ExportTextBytes({u"a|1"_s, u"b😀|2"_s}, u"|", false, &problem));
    EXPECT_EQ(problem.row, 1);
}

TEST(RecordLineTest, XmlCopyNamesElementsAfterTheTitlesAndTheExportedFile)
{
    // Element names come from the titles with the blank and both parentheses turned into
    // underscores, so "金额 (元)" becomes "金额__元_".
    const QString xml = Gbk::decode(RecordsXmlBytes({u"张三|10"_s}, {u"姓名"_s, u"金额 (元)"_s}, u"|"));
    EXPECT_TRUE(xml.startsWith(u"<?xml version=\"1.0\" encoding=\"GB2312\""));
    EXPECT_TRUE(
        xml.contains(u"<Templates><Record><姓名>张三</姓名><金额__元_>10</金额__元_></Record></Templates>"));
    // The XML file takes the base name of the exported file whatever its extension or case.
    EXPECT_EQ(RecordsXmlName(u"D:/out/工资.XLSX"_s), u"工资.xml");
    EXPECT_EQ(RecordsXmlName(u"/tmp/工资.txt"_s), u"工资.xml");
}

TEST(ConvertTest, PreviewMarksWhatWouldStopOrDropAndTheRowsOutsideTheRange)
{
    // In the source, fields are the text before each separator. "李四|2|" therefore has two fields
    // and stops the conversion. The last line's "40", with no separator after it, is no field, so
    // that row stops too.
    const TPaySource source = TextSource(Gbk::encode(u"张三|1|10|\n李四|2|\n王五|3|3x|\n赵六|4|40"_s));
    TConvertRange range = FullRange(source, threeColumns());
    // Range bounds count rows from 1, so first = 2 marks the first row Skipped.
    range.first = 2;
    const QList<TRowOutcome> rows = PreviewRows(source, threeColumns(), range);
    ASSERT_EQ(rows.size(), 4) << "the last line has no final separator, yet is a row";
    EXPECT_EQ(rows[0].verdict, RowVerdict::Skipped);
    EXPECT_EQ(rows[1].verdict, RowVerdict::Stop);
    EXPECT_EQ(rows[1].fields, (QStringList{u"李四"_s, u"2"_s}));
    EXPECT_EQ(rows[2].reason, u"第3记录的金额列数据有误！");
    EXPECT_EQ(rows[3].verdict, RowVerdict::Stop) << "the amount after the last separator is no field";
    range.first = 1;
    range.last = 1;
    // Row 1 within the range 1..1 converts to the first line, without its trailing separator.
    EXPECT_EQ(ConvertRow(source, 1, threeColumns(), range).record, u"张三|1|10");
}

TEST(ConvertTest, CancelledConversionAddsNothing)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += u"张三|1|10|\n"_s;
    const TPaySource source = TextSource(Gbk::encode(text));
    int calls = 0;
    // The callback returns false to cancel, here on its second call; total is the row count, 5000.
    // A cancelled run returns no records at all, not the ones done so far.
    const TConvertResult result =
        ConvertSource(source, threeColumns(), FullRange(source, threeColumns()), [&](int done, int total) {
            EXPECT_EQ(total, 5000);
            return ++calls < 2 && done < total;
        });
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.records.isEmpty());
    // Without a callback every row converts.
    EXPECT_EQ(ConvertSource(source, threeColumns(), FullRange(source, threeColumns())).records.size(), 5000);
}

TEST(ConvertTest, FileKindGoesByExtensionInAnyCase)
{
    // The kind depends only on the extension, in any case. ".csv" is Unknown, and ReadPaySource
    // refuses it with a non-empty error.
    EXPECT_EQ(PayFileKindOf(u"a.TXT"_s), PayFileKind::Text);
    EXPECT_EQ(PayFileKindOf(u"a.Xls"_s), PayFileKind::Sheet);
    EXPECT_EQ(PayFileKindOf(u"a.XLSX"_s), PayFileKind::Sheet);
    EXPECT_EQ(PayFileKindOf(u"a.csv"_s), PayFileKind::Unknown);
    QString error;
    EXPECT_FALSE(ReadPaySource(u"a.csv"_s, threeColumns(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Blank lines at the end of a record file are no records; one between records is refused by line.
TEST(ConvertTest, RecordFileTrailingBlankLinesAreNoRecords)
{
    QString error;
    // Trailing blank or blank-only lines are dropped. An empty line before a later record fails
    // with a message giving its 1-based line, 2 here. TextSource likewise counts just one row.
    EXPECT_EQ(RecordFileLines(Gbk::encode(u"张三|1|10\r\n李四|2|20\r\n\r\n \r\n"_s), &error),
              (QStringList{u"张三|1|10"_s, u"李四|2|20"_s}));
    EXPECT_FALSE(RecordFileLines(Gbk::encode(u"张三|1|10\r\n\r\n李四|2|20\r\n"_s), &error));
    EXPECT_EQ(error, u"第2行是空行，请检查文件格式"_s);
    const TPaySource source = TextSource(Gbk::encode(u"张三|1|10|\r\n\r\n\r\n"_s));
    EXPECT_EQ(source.rowCount(), 1);
}
