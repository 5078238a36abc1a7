#pragma once

#include "platform/spreadsheet.h"

#include <QByteArray>

#include <optional>

// The readers and writers behind ReadSheet and WriteWorkbook, one per file format. Readers take a
// path whose first bytes already showed the format; writers get rows already checked against the
// format's limits and return the file's bytes.
std::optional<SheetData> ReadXlsSheet(const QString& path, int sheetNumber, QString* error);
std::optional<SheetData> ReadXlsxSheet(const QString& path, int sheetNumber, QString* error);

QByteArray BuildXlsWorkbook(const QList<QStringList>& rows);
std::optional<QByteArray> BuildXlsxWorkbook(const QList<QStringList>& rows, QString* error);

// Shared by both readers so that .xls and .xlsx give the same texts.
QString NumberCellText(double value);
// A date or time cell, from its serial day number counted from origin: "2024-03-05",
// "2024-03-05 08:05:00" or "08:05:00".
enum class DateCellKind
{
    Date,
    DateTime,
    Time
};
QString DateCellText(double serial, int originYear, int originMonth, int originDay, DateCellKind kind);
