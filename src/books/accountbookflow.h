#pragma once

#include "books/bookimport.h"

#include <QList>
#include <QStringList>

// The dialogs and messages the three account book screens share around their files.

// The import's open dialog; empty when cancelled.
QString ChooseAccountFileToOpen();
// The save dialog of an export; withXml offers the XML account list beside the spreadsheet.
QString ChooseAccountFileToSave(bool withXml);

// Tells the clerk how an import went; true when the book was replaced.
bool ReportImport(ImportResult result, const QString& error, const QString& notFoundMessage);

// Lists the accounts an import left out, when there are any.
void ReportRefused(const RefusedAccounts& refused);

// Writes rows to a spreadsheet at path with the export's messages; an empty book is refused.
void ExportToSpreadsheet(const QString& path, const QList<QStringList>& rows);
