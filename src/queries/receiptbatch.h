#pragma once

#include "queries/queryexport.h"
#include "queries/queryreplies.h"
#include "queries/receiptreport.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

// Receipts fetched, counted and printed as the online query screens do it: one receipt from the
// receipt panel, or many (selected rows, every page of a query) into one print job. Each receipt
// goes the same way: its receipt request where the row has none of its own, its print-count
// request, the report with its reprint line, and after the job printed its own after-print step.

// What names a flow row's receipt to the bank.
TDealRowKey DealRowKeyOf(const TRecordSet& rows, int row);
// The panel of a flow row from the bank (NN410P, 671906). Throws EResponseError.
TDealPanelRead FetchDealPanel(QueryFamily family, const TDealRowKey& key);

// The report of a receipt panel, after asking the bank for its print count (the reprint line of the
// older family). The message when the count reply could not be read; throws EResponseError.
std::variant<std::unique_ptr<TTransferReceiptReport>, QString>
CountedTransferReceipt(QueryFamily family, const QMap<QString, QString>& panel, const QString& wfBizId);
// The same for an account-detail panel (610732); printing adds the amount and date to the request.
std::variant<std::unique_ptr<TDetailReceiptReport>, QString>
CountedDetailReceipt(const QMap<QString, QString>& panel, bool printing);

// One row's receipt, counted and ready to print; or why it could not be had; or neither, when the
// row has no receipt (not a success, the blank row) or the clerk stopped before its count.
struct TRowReceipt
{
    std::unique_ptr<TReceiptReport> report;
    QString failure;
    QString item;         // what names the row to the clerk: "凭证号B602"
    bool stopped = false; // the clerk cancelled between the row's requests
};
// Asked between the requests of one row: false when the clerk cancelled.
using TGoOn = std::function<bool()>;
using TReceiptStep = std::function<TRowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn)>;
// The steps of the two screens; a reply error becomes the row's failure. A flow's receipt is
// fetched before its count is asked, and a cancel between the two asks no count.
TRowReceipt DealRowReceipt(QueryFamily family, const TRecordSet& rows, int row, const TGoOn& goOn);
TRowReceipt DetailRowReceipt(const TRecordSet& rows, int row, const TGoOn& goOn);

struct TReceiptFailure
{
    QString item;
    QString message;
};

// Told before each row asks the bank, and between a row's requests; false stops the walk there. rowsExpected
// grows as pages come.
struct TReceiptWalkProgress
{
    int rowsDone = 0;
    int rowsExpected = 0;
    int receipts = 0;
};
using TReceiptProgress = std::function<bool(const TReceiptWalkProgress&)>;

struct TReceiptWalk
{
    std::vector<std::unique_ptr<TReceiptReport>> receipts; // in the order of the rows
    QList<TReceiptFailure> failures;
    bool cancelled = false;
};

// The receipts of the given rows of rows.
TReceiptWalk WalkReceiptRows(const TRecordSet& rows, const QList<int>& which, const TReceiptStep& step,
                             const TReceiptProgress& progress);
// The receipts of every page that fetch gives, page 1 first, each page into pages. A page that
// cannot be had ends the walk with its failure; the receipts before it stay.
TReceiptWalk WalkReceiptPages(TRecordSet& pages, const TPageFetch& fetch, const TReceiptStep& step,
                              const TReceiptProgress& progress);

// What became of the walk's receipts at the printer.
struct TReceiptPrintRun
{
    bool printed = false; // false: the printer dialog was cancelled, nothing was printed or counted
    int receipts = 0;
    int counted = 0; // receipts whose after-print step (reprint notice) went through
    QList<TReceiptFailure> noticeFailures;
};
// All receipts as one print job (one document, one printer dialog); after it printed, each
// receipt's own after-print step. Nothing to print: nothing asked.
TReceiptPrintRun PrintReceipts(const std::vector<std::unique_ptr<TReceiptReport>>& receipts);

// The clerk's closing message, with every failure on a line of its own.
QString ReceiptRunSummary(const TReceiptWalk& walk, const TReceiptPrintRun& run);
