#pragma once

#include "batch/batchlog.h"
#include "batch/batchmodel.h"
#include "books/paymentfiles.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TDataMain;

// The batch text file: one record line per payment, each ended by CR LF, in GBK. The same
// lines make the file part of the online submission.
QByteArray BatchTextBytes(const PaymentList& batch);

// Writes the export file and its batch log copy, marked with the batch and the time.
bool ExportBatchText(const BatchModel& model, const QString& path, const TDataMain& data,
                     QString* error = nullptr);

// Reads a record line into payment; the reason it is refused, or nullopt when it is taken. A
// refusal of the line as a whole (too few items, no amount) names no field.
std::optional<FieldProblem> ReadRecordLine(const QString& line, TPayMoneyInfo& payment);
// Only the line's shape: its number of items and its amount. The fields are left to the rules
// of a batch (PaymentRuleProblems).
std::optional<FieldProblem> ReadRecordLineShape(const QString& line, TPayMoneyInfo& payment);
// The same as a text; empty when the line is taken.
QString RecordLineProblem(const QString& line);

// What an import asks while it runs. The screen asks the clerk; the command line never asks.
struct ImportQuestions
{
    // A line or row could not be taken, for that reason; true goes on with the next one.
    std::function<bool(int number, const FieldProblem& problem)> continueAfterBadItem;
    // The batch is full and more was to come.
    std::function<void()> limitReached;
};

// The batch screen's questions, through the dialog service, with the screen caption.
ImportQuestions ClerkImportQuestions(const QString& caption);

struct ImportResult
{
    int added = 0;
    std::vector<int> refused; // numbers of the lines or rows not taken
    bool stoppedAtLimit = false;
};

// Reads one line or row into the payment; the reason it is refused, or nullopt.
using ItemReader = std::function<std::optional<FieldProblem>(TPayMoneyInfo&)>;

// One item of an import: stops at a full batch, reads the payment with read, asks after a
// refused item, appends a good one refreshed from the books. False ends the import.
bool TakeImportedItem(BatchModel& model, TDataMain& data, const ImportQuestions& questions, int number,
                      const ItemReader& read, ImportResult& result);

// Appends the payments of the lines to the batch, each refreshed from the books.
ImportResult ImportTextLines(BatchModel& model, const std::vector<NumberedLine>& lines, TDataMain& data,
                             const ImportQuestions& questions);
