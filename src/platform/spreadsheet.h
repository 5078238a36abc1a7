#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The spreadsheet layer every import and export uses. Reading picks the format by the file's
// first bytes (.xls BIFF or .xlsx zip), writing by the name's extension (.xls = Excel 97-2003,
// anything else = Office Open XML). Cells are texts; a number cell reads in its shortest form
// (100.5, 200), a date cell as 2024-03-05, 2024-03-05 08:05:00 or 08:05:00 after its format,
// TRUE/FALSE as such, a formula as the value saved with it. Written cells are text cells holding
// the value itself.
//
// A number cell reads as the sheet shows it in General format: the shortest text of its first 15
// significant digits (0.3, 110, 5600.5), as a spreadsheet program keeps no more.
struct SheetData
{
    int rowCount = 0;        // used rows
    int columnCount = 0;     // used columns
    QList<QStringList> rows; // rows[r][c], 0-based; a row may be shorter than columnCount
    // Row after row, columnCount a row: whether the cell holds a number (dates do not count).
    std::vector<bool> numberCells;

    // 1-based, as the imports count; empty outside the used range.
    QString cell(int row, int column) const;
    bool isNumber(int row, int column) const;
};

// Why a number cell cannot fill a field that is not an amount (an account, an inter-bank number, an
// ID, a voucher number, a name): the spreadsheet program has already cut a number of more than 15
// digits to 15 (two accounts may now read alike), and a fraction is no such field's text.
enum class NumberCellFault
{
    None,
    TooManyDigits,
    Fraction,
};
NumberCellFault TextFieldFault(const SheetData& sheet, int row, int column);
// The reason after the field's name: "是数字格式，超过15位的数字已被表格截断，请把该列设为文本后重新输入".
QString NumberCellReason(NumberCellFault fault);
// "第3行“账号”是数字格式，…": the whole message; empty when the cell can fill the field.
QString TextFieldProblem(const SheetData& sheet, int row, int column, const QString& fieldName);
// The first such problem in the rows from firstRow on, column c feeding the field fieldNames[c - 1];
// an empty name marks an amount column, which any number may fill.
QString FirstTextFieldProblem(const SheetData& sheet, const QStringList& fieldNames, int firstRow = 1);

// Whether the batch and fiscal imports read path as a spreadsheet: its name holds ".xls" in any
// letter case (".xls", ".xlsx"); anything else is read as text lines.
bool IsSpreadsheetImport(const QString& path);

// Worksheet sheetNumber (1-based) of the workbook at path. nullopt with *error set to a one-line
// text when the file is missing, is no spreadsheet, or has no such sheet.
std::optional<SheetData> ReadSheet(const QString& path, int sheetNumber = 1, QString* error = nullptr);

// Writes one worksheet whose cells are the given texts, as text cells, through a temporary file
// renamed over the target.
bool WriteWorkbook(const QString& path, const QList<QStringList>& rows, QString* error = nullptr);
// The same for a sheet too large to hold: rowAt(r) gives row r of rowCount, asked once each in
// order; an .xlsx is written row by row without keeping them.
bool WriteWorkbook(const QString& path, qsizetype rowCount,
                   const std::function<QStringList(qsizetype)>& rowAt, QString* error = nullptr);
