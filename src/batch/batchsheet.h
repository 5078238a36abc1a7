#pragma once

#include "batch/batchtext.h"

#include "platform/spreadsheet.h"

#include <QList>
#include <QStringList>

// The batch as a spreadsheet. Trade type 1 uses the short layout with a header row (12 columns);
// every other trade type the long layout without header: the record line one column to the right.
QList<QStringList> BatchSheetRows(const PaymentList& batch, int tradeType);

// Appends the payments of a sheet: exactly 12 used columns is the short layout (row 1 is its
// header), anything else the long layout. Each payment is refreshed from the books.
ImportResult ImportSheetRows(BatchModel& model, const SheetData& sheet, TDataMain& data,
                             const ImportQuestions& questions);
