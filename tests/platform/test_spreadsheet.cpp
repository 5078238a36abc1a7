/*
 * Covers WriteWorkbook and ReadSheet for both .xls and .xlsx. Written rows must read back cell for
 * cell, and rewriting must replace the file. The legacy format must refuse rows, columns and cell
 * lengths it cannot hold before creating anything. LibreOffice-made files must read as a clerk
 * sees them, the reader must be chosen by content, and bad input must fail with one-line messages.
 * NumberCellText and DateCellText must give the texts both readers use. Each test works in its own
 * TempDataDir. ReadSheet takes a 1-based sheet number, and cell() takes a 1-based row and column.
 */
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_formats.h"
#include "spreadsheet_samples.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

const QString kFormats[] = {QStringLiteral("xls"), QStringLiteral("xlsx")};

QString fixture(const QString& name)
{
    // The path is joined at compile time from the source-directory macro, so fixtures are read
    // from the source tree and not the build tree.
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/platform/data/") + name;
}

} // namespace

TEST(Spreadsheet, WrittenWorkbooksReadBackCellForCell)
{
    TempDataDir dir;
    const QList<QStringList> rows = SampleRows();
    for (const QString& format : kFormats) {
        SCOPED_TRACE(format.toStdString());
        const QString path = dir.file(QStringLiteral("book.") + format);
        QString error;
        ASSERT_TRUE(WriteWorkbook(path, rows, &error)) << error.toStdString();
        const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        // The empty row counts too: 5 fixed rows plus 3000 generated rows give 3005.
        EXPECT_EQ(sheet->rowCount, rows.size());
        // columnCount is the widest row (the 4-cell header), and every shorter row comes back
        // padded to it.
        EXPECT_EQ(sheet->columnCount, 4);
        EXPECT_EQ(sheet->rows, PaddedRows(rows, 4));
        EXPECT_EQ(sheet->cell(2, 1), QStringLiteral("62220212345678901234"));
        EXPECT_EQ(sheet->cell(3, 2), QString());
        // A row past the end yields empty text instead of failing.
        EXPECT_EQ(sheet->cell(rows.size() + 1, 1), QString());
    }
}

TEST(Spreadsheet, WritingReplacesTheFileAndReportsFailures)
{
    TempDataDir dir;
    for (const QString& format : kFormats) {
        SCOPED_TRACE(format.toStdString());
        const QString path = dir.file(QStringLiteral("book.") + format);
        ASSERT_TRUE(WriteWorkbook(path, {{QStringLiteral("first"), QStringLiteral("version")}}));
        ASSERT_TRUE(WriteWorkbook(path, {{QStringLiteral("second")}}));
        const std::optional<SheetData> sheet = ReadSheet(path);
        ASSERT_TRUE(sheet);
        // The second write has one cell, so any trace of the first file's second column would show
        // here.
        EXPECT_EQ(sheet->rows, QList<QStringList>{{QStringLiteral("second")}});

        // An empty row list still makes a readable workbook, one with zero rows and zero columns.
        ASSERT_TRUE(WriteWorkbook(path, {}));
        const std::optional<SheetData> empty = ReadSheet(path);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->rowCount, 0);
        EXPECT_EQ(empty->columnCount, 0);

        QString error;
        EXPECT_FALSE(WriteWorkbook(dir.file(QStringLiteral("missing/book.") + format),
                                   {{QStringLiteral("x")}}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Spreadsheet, LegacyFormatRefusesWhatItCannotHold)
{
    TempDataDir dir;
    const QString path = dir.file(QStringLiteral("big.xls"));
    struct Case
    {
        const char* name;
        QList<QStringList> rows;
    };
    // 65,537 rows with only the last one filled make the used height one past what .xls takes;
    // 65,536 rows pass further down.
    QList<QStringList> tooManyRows(65537);
    tooManyRows.last() = {QStringLiteral("x")};
    // Each case is exactly one past a limit of the legacy format.
    const Case refused[] = {
        {"65,537 rows", tooManyRows},
        {"257 columns", {QStringList(257, QStringLiteral("x"))}},
        {"32,768 characters", {{QString(32768, QChar(u'长'))}}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WriteWorkbook(path, c.rows, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(u'\n'));
        // The refusal comes before any writing, so not even an empty file appears.
        EXPECT_FALSE(QFile::exists(path));
    }

    // A cell at the limit, spread over five string-table records after other strings.
    QList<QStringList> atLimit;
    for (int i = 0; i < 10; ++i)
        atLimit.append({QString(100, QChar(u'x')) + QString::number(i)});
    // 32,767 characters is the largest cell length accepted, one less than the refused case above.
    atLimit.append({QString(32767, QChar(u'长'))});
    ASSERT_TRUE(WriteWorkbook(path, atLimit));
    // The exact match shows that the long text's pieces, spread across records, rejoin without a
    // lost or doubled character.
    EXPECT_EQ(ReadSheet(path)->rows, atLimit);

    // Every row filled: the file outgrows the 109 FAT sectors the container header can list, so
    // the writer needs DIFAT sectors too.
    QList<QStringList> fullHeight(65536);
    // 65,536 × 8 = 524,288 distinct strings, so both the string table and the file grow large.
    for (int r = 0; r < fullHeight.size(); ++r) {
        for (int c = 0; c < 8; ++c)
            fullHeight[r].append(QStringLiteral("%1-%2").arg(r).arg(c));
    }
    ASSERT_TRUE(WriteWorkbook(path, fullHeight));
    // Each 512-byte FAT sector lists 128 sectors of 512 bytes, so 109 of them cover 109 × 128 ×
    // 512 = 7,143,424 bytes. A bigger file therefore needs DIFAT sectors.
    EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const std::optional<SheetData> sheet = ReadSheet(path);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount, 65536);
    EXPECT_EQ(sheet->rows, fullHeight);

    const QString wide = dir.file(QStringLiteral("wide.xlsx"));
    // The open format has no 256-column ceiling, so the 257 columns that .xls refuses are kept
    // here.
    ASSERT_TRUE(WriteWorkbook(wide, {QStringList(257, QStringLiteral("x"))}));
    EXPECT_EQ(ReadSheet(wide)->columnCount, 257);
}

// Files LibreOffice made from libreoffice.csv (numbers as number cells, a date, a date and time,
// a time, account numbers as text); both formats must give the texts a clerk sees.
TEST(Spreadsheet, ReadsWorkbooksMadeByLibreOffice)
{
    // Number cells come back in their shortest form (100.5, 200), dates and times as ISO text, and
    // the boolean as TRUE.
    const QList<QStringList> expected = {
        {QStringLiteral("收款账号"), QStringLiteral("收款户名"), QStringLiteral("金额"),
         QStringLiteral("日期"), QStringLiteral("备注")},
        {QStringLiteral("62220212345678901234"), QStringLiteral("张三"), QStringLiteral("100.5"),
         QStringLiteral("2024-03-05"), QStringLiteral("工资")},
        {QStringLiteral("001234"), QStringLiteral("李四"), QStringLiteral("200"),
         QStringLiteral("2024-12-31 08:05:00"), QString()},
        {QString(), QString(), QStringLiteral("-0.25"), QString(), QStringLiteral("含,逗号")},
        {QStringLiteral("6222"), QStringLiteral("王五"), QStringLiteral("1234567.89"),
         QStringLiteral("12:30:15"), QStringLiteral("TRUE")},
    };
    for (const QString& format : kFormats) {
        SCOPED_TRACE(format.toStdString());
        QString error;
        const std::optional<SheetData> sheet =
            ReadSheet(fixture(QStringLiteral("libreoffice.") + format), 1, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        EXPECT_EQ(sheet->rowCount, 5);
        EXPECT_EQ(sheet->columnCount, 5);
        EXPECT_EQ(sheet->rows, expected);
    }
}

TEST(Spreadsheet, ChoosesTheReaderByContentNotByName)
{
    TempDataDir dir;
    ASSERT_TRUE(WriteWorkbook(dir.file(QStringLiteral("real.xlsx")), {{QStringLiteral("内容")}}));
    // The file keeps its .xlsx bytes under an .xls name, so only a reader chosen by content gets
    // the cell.
    ASSERT_TRUE(QFile::rename(dir.file(QStringLiteral("real.xlsx")), dir.file(QStringLiteral("named.xls"))));
    const std::optional<SheetData> sheet = ReadSheet(dir.file(QStringLiteral("named.xls")));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cell(1, 1), QStringLiteral("内容"));
}

TEST(Spreadsheet, BadFilesGiveOneLineErrors)
{
    TempDataDir dir;
    dir.write(QStringLiteral("text.xls"), "收款账号,户名\n");
    dir.write(QStringLiteral("empty.xlsx"), "");
    // Both fake files start with the right signature bytes and then hold filler, so they pass a
    // first look at the content and must fail further in.
    dir.write(QStringLiteral("fakezip.xlsx"), QByteArray("PK\x03\x04", 4) + QByteArray(300, 'z'));
    dir.write(QStringLiteral("fakeole.xls"),
              QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(1000, '\x01'));
    QByteArray zipOfOtherThings;
    {
        // A real zip that is no workbook: an .xlsx written by us with its workbook part renamed.
        ASSERT_TRUE(WriteWorkbook(dir.file(QStringLiteral("ok.xlsx")), {{QStringLiteral("x")}}));
        // The new part name is as long as the old one, so the archive's offsets stay valid and
        // only the workbook part goes missing.
        zipOfOtherThings = dir.read(QStringLiteral("ok.xlsx")).replace("xl/workbook.xml", "xl/workbook.xmz");
        dir.write(QStringLiteral("otherzip.xlsx"), zipOfOtherThings);
    }
    {
        // One stray value in the last cell Excel has: a used range of 17 billion cells.
        QList<QStringList> stray(1048576);
        stray.last() = QStringList(16384);
        stray.last().last() = QStringLiteral("x");
        ASSERT_TRUE(WriteWorkbook(dir.file(QStringLiteral("stray.xlsx")), stray));
    }
    struct Case
    {
        const char* file;
        int sheet;
    };
    // ok.xlsx has a single sheet, so sheet 2 is absent and sheet 0 is out of range for 1-based
    // numbers.
    const Case cases[] = {
        {"missing.xls", 1}, {"text.xls", 1},      {"empty.xlsx", 1}, {"fakezip.xlsx", 1},
        {"fakeole.xls", 1}, {"otherzip.xlsx", 1}, {"ok.xlsx", 2},    {"ok.xlsx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        EXPECT_FALSE(ReadSheet(dir.file(QString::fromUtf8(c.file)), c.sheet, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(u'\n'));
    }
    QString error;
    EXPECT_FALSE(ReadSheet(fixture(QStringLiteral("libreoffice.xls")), 2, &error));
    // The message names the requested sheet in the clerk's own words.
    EXPECT_TRUE(error.contains(QStringLiteral("第 2 个工作表"))) << error.toStdString();
}

// The texts both readers give number and date cells; the fixtures above show them in context.
TEST(Spreadsheet, NumberAndDateCellTexts)
{
    // Texts carry no exponent and no sign on zero: -0.0 gives 0, 1e20 is spelled out in 21 digits
    // and 1e-7 in plain decimals.
    const std::pair<double, const char*> numbers[] = {
        {100.5, "100.5"},
        {200, "200"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1234567.89, "1234567.89"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {-42.25, "-42.25"},
    };
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(NumberCellText(value), QString::fromUtf8(text)) << value;

    struct DateCase
    {
        double serial;
        int originYear;
        DateCellKind kind;
        const char* text;
    };
    // The serial counts days from the origin and its fraction is the time of day. 45356 days after
    // 1899-12-30 is 2024-03-05, and 0.521006944444444 × 86400 ≈ 45015 s, which is 12:30:15.
    // 45356.9999999999 rounds up to the next midnight rather than to 23:59:59.
    const DateCase dates[] = {
        {45356, 1899, DateCellKind::Date, "2024-03-05"},
        {45657.3368055556, 1899, DateCellKind::DateTime, "2024-12-31 08:05:00"},
        {0.521006944444444, 1899, DateCellKind::Time, "12:30:15"},
        {45356.9999999999, 1899, DateCellKind::DateTime, "2024-03-06 00:00:00"},
        {0, 1904, DateCellKind::Date, "1904-01-01"},
    };
    for (const DateCase& c : dates) {
        // The origin is passed as year, month and day: 1899-12-30 for the 1900 system and
        // 1904-01-01 for the 1904 system.
        const int month = c.originYear == 1904 ? 1 : 12;
        const int day = c.originYear == 1904 ? 1 : 30;
        EXPECT_EQ(DateCellText(c.serial, c.originYear, month, day, c.kind), QString::fromUtf8(c.text))
            << c.serial;
    }
}
