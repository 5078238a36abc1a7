#pragma once

#include "platform/spreadsheet.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The readers and writers behind ReadSheet and WriteWorkbook, one per file format. Readers take
// the file's bytes and return its non-empty cells in any order; a failure is a reason without the
// file's name, which ReadSheet adds. Writers get rows already checked against the format's limits.
struct SheetCell
{
    int row = 0; // 0-based
    int column = 0;
    QString text;
    bool number = false; // a number cell (not a date): text is NumberCellText of its value
};
using SheetCells = std::vector<SheetCell>;

std::optional<SheetCells> ReadXlsCells(const QByteArray& file, int sheetNumber, QString* reason);
std::optional<SheetCells> ReadXlsxCells(const QByteArray& file, int sheetNumber, QString* reason);

// The padded rows of the used range (A1 to the last row and column holding a value), or nullopt
// when that range is larger than a sheet a clerk keeps.
std::optional<SheetData> SheetFromCells(SheetCells cells, QString* reason);

QByteArray BuildXlsWorkbook(const QList<QStringList>& rows);
// rowAt(r) gives row r of rowCount; rows are asked for once each, in order, and not kept.
bool WriteXlsxWorkbook(const QString& path, qsizetype rowCount,
                       const std::function<QStringList(qsizetype)>& rowAt, QString* error);

// Shared by both readers so that .xls and .xlsx give the same texts.
QString NumberCellText(double value);
// "B7": how the clerk finds a cell named in an error.
QString CellName(int row, int column);
// A date or time cell, from its serial day number counted from origin: "2024-03-05",
// "2024-03-05 08:05:00" or "08:05:00".
enum class DateCellKind
{
    Date,
    DateTime,
    Time
};
QString DateCellText(double serial, int originYear, int originMonth, int originDay, DateCellKind kind);
// Whether a number format code or one of Excel's built-in formats (by number) shows a date.
std::optional<DateCellKind> DateKindOfCode(std::string_view code);
std::optional<DateCellKind> DateKindOfBuiltin(int id);
