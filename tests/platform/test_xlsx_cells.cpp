/*
 * Writes a one-row workbook with libxlsxwriter into a temporary directory, holding cells the
 * application's own writer never makes, then reads sheet 1 back through ReadSheet and compares the
 * row as text. The expected list fixes the reader's rules: a formula gives the result saved with
 * it and a boolean gives TRUE. Numbers under a date or time format, custom or built-in by index,
 * become ISO-style dates and times, and other formatted numbers come back as the plain number.
 */
#include "platform/spreadsheet.h"
#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

// Cells our own writer never makes but a clerk's workbook has: formulas (read as the value saved
// with them), booleans, and numbers under date, time and other formats.
TEST(XlsxCells, FormulasBooleansAndFormattedNumbers)
{
    TempDataDir dir;
    const QByteArray path = QFile::encodeName(dir.file(QStringLiteral("cells.xlsx")));
    lxw_workbook* book = workbook_new(path.constData());
    ASSERT_TRUE(book);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const auto withFormat = [&](const char* code) {
        lxw_format* format = workbook_add_format(book);
        format_set_num_format(format, code);
        return format;
    };
    lxw_format* builtinDate = workbook_add_format(book);
    format_set_num_format_index(builtinDate, 14);

    worksheet_write_number(sheet, 0, 0, 100.5, nullptr);
    worksheet_write_formula_num(sheet, 0, 1, "=1+2", nullptr, 3);
    worksheet_write_formula_str(sheet, 0, 2, "=\"ab\"&\"c\"", nullptr, "abc");
    worksheet_write_boolean(sheet, 0, 3, 1, nullptr);
    worksheet_write_number(sheet, 0, 4, 45356, withFormat("yyyy\"年\"m\"月\"d\"日\""));
    worksheet_write_number(sheet, 0, 5, 45356.5, withFormat("yyyy-mm-dd hh:mm"));
    worksheet_write_number(sheet, 0, 6, 0.75, withFormat("h:mm AM/PM"));
    worksheet_write_number(sheet, 0, 7, 0.125, withFormat("0.00%"));
    worksheet_write_number(sheet, 0, 8, 45356, builtinDate);
    worksheet_write_number(sheet, 0, 9, 1234.5, withFormat("#,##0.00_);[Red](#,##0.00)"));
    worksheet_write_number(sheet, 0, 10, 45356.25, withFormat("[$-804]mm/dd hh:mm:ss"));
    // The workbook is on disk only once workbook_close succeeds, so reading must wait for it.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    QString error;
    const std::optional<SheetData> read = ReadSheet(dir.file(QStringLiteral("cells.xlsx")), 1, &error);
    ASSERT_TRUE(read) << error.toStdString();
    const QStringList expected = {
        QStringLiteral("100.5"),
        QStringLiteral("3"),
        QStringLiteral("abc"),
        QStringLiteral("TRUE"),
        QStringLiteral("2024-03-05"),
        QStringLiteral("2024-03-05 12:00:00"),
        QStringLiteral("18:00:00"),
        QStringLiteral("0.125"),
        QStringLiteral("2024-03-05"),
        QStringLiteral("1234.5"),
        QStringLiteral("2024-03-05 06:00:00"),
    };
    // Worked values: 45356.5 keeps its date and gains 12:00:00 from the .5, 0.75 becomes 18:00:00,
    // and 0.125 under a percent format stays 0.125.
    EXPECT_EQ(read->rows, QList<QStringList>{expected});
}
