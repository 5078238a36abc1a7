#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Turning a downloaded result text into a spreadsheet: lines split like record lines.

// The question asked when the first line lacks the separator.
QString SeparatorMissingQuestion(const QString& separator);

// One row per line, the fields of the line split on separator as record lines are.
QList<QStringList> ResultTextRows(const QStringList& lines, const QString& separator);

// The workbook written for the text file at path: the same folder and name with ".xls" in place
// of the file's own extension. nullopt when the file name has no extension, or when the result
// would be the chosen file itself.
std::optional<QString> ConvertedWorkbookPath(const QString& path);
