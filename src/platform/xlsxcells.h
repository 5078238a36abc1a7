#pragma once

#include "platform/spreadsheet_formats.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The parts of an .xlsx workbook that cell texts need, each read from its XML as it streams by:
// nothing is sized from a count the file states.
namespace Xlsx {

struct Book
{
    QList<QString> strings;                           // the shared strings, one per <si>, empty ones included
    std::vector<std::optional<DateCellKind>> xfDates; // per cell format: does a number show a date
    bool date1904 = false;
};

std::optional<QList<QString>> SharedStrings(const QByteArray& xml, QString* reason);
std::vector<std::optional<DateCellKind>> CellFormatDates(const QByteArray& xml);
std::optional<SheetCells> SheetCellTexts(const QByteArray& xml, const Book& book, QString* reason);

} // namespace Xlsx
