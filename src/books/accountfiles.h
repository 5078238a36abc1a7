#pragma once

#include "platform/spreadsheet.h"
#include "shell/datamain.h"

#include <QList>
#include <QStringList>

// The account files the books import and export: the bank's XML account lists (the layout of the
// book files themselves) and spreadsheets of one account per row, without a header row.

// Import and export take a name containing ".xls" (".xlsx" too; letter case matters) for a
// spreadsheet and anything else for an XML account list.
bool IsSpreadsheetName(const QString& path);

// The accounts of a file as the import reads them; empty when the file holds none or cannot be read.
// A file refused as a whole (a line neither GBK nor UTF-8 reads, an account the spreadsheet has
// cut to 15 digits) also gives none, with *refusal (when given) saying why.
PayerList ReadPayerFile(const QString& path, QString* refusal = nullptr);
// layout is PayeeConfig or LocalPayeeConfig: it names the XML file's root and item elements.
// Spreadsheets go through the data service's payee import.
PayeeList ReadPayeeFile(const TDataMain& data, const QString& path, const TInfoConfig& layout,
                        QString* refusal = nullptr);

// The field names of the payer spreadsheet's six columns, in the import's order.
const QStringList& PayerColumnNames();

// Rows of a sheet as payers: cells trimmed, a row with an empty first cell skipped, reading
// stopped by an empty row that follows 50 skipped ones (as the payee import reads them).
PayerList PayersFromSheet(const SheetData& sheet);

// Export rows in the import's column order. Each cell holds the value itself: the spreadsheet
// layer writes text cells, so long account numbers stay text.
QList<QStringList> PayerSheetRows(const PayerList& payers);
QList<QStringList> PayeeSheetRows(const PayeeList& payees);

// The book as an XML account list at an arbitrary path.
bool WritePayeeXmlFile(const PayeeList& payees, const TInfoConfig& layout, const QString& path,
                       QString* error = nullptr);
