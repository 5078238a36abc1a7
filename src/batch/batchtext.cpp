/*
 * Writes the batch as a text file of record lines and reads record lines back into payments.
 * ExportBatchText saves the file first and only then writes its batch log. ReadRecordLineShape
 * checks the line's item count and amount and fills the payment; ReadRecordLine adds the batch
 * rules, and RecordLineProblem gives the result as text. TakeImportedItem is the one step each
 * text line or sheet row goes through. ImportTextLines runs it over the lines, asking through the
 * ImportQuestions that ClerkImportQuestions builds for the screen.
 */
#include "batch/batchtext.h"

#include "batch/paymentcheck.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "records/amounts.h"
#include "shell/datamain.h"

QByteArray BatchTextBytes(const PaymentList& batch)
{
    return PaymentLinesBytes(batch);
}

bool ExportBatchText(const BatchModel& model, const QString& path, const TDataMain& data, QString* error)
{
    // A failed save returns before the log is written, so no log names a file that was not saved.
    if (!SaveFileAtomically(path, BatchTextBytes(model.Batch), error))
        return false;
    return WriteBatchLog(data.BatchLogFile(BatchLogName(path)), model, LogKind::Export, LogOutcome::Unknown,
                         Now(), {}, error);
}

std::optional<FieldProblem> ReadRecordLineShape(const QString& line, TPayMoneyInfo& payment)
{
    // Items are separators plus one: a line with 13 "|" has 14 items, the fewest taken.
    const qsizetype items = line.count(u'|') + 1;
    if (items < 14)
        return FieldProblem{{}, QStringLiteral("字段不足14项")};
    if (items > MaxLineItems)
        return FieldProblem{{}, QStringLiteral("字段多于17项，某个字段含有分隔符“|”")};
    // The amount as written: a fraction beyond the cent may have been rounded away when read.
    if (auto problem = RecordAmountProblem(line.section(u'|', 11, 11)))
        return problem;
    payment.FromLine(line); // its items and its amount are checked above
    return std::nullopt;
}

std::optional<FieldProblem> ReadRecordLine(const QString& line, TPayMoneyInfo& payment)
{
    if (auto problem = ReadRecordLineShape(line, payment))
        return problem;
    // The batch rules run only on a payment whose shape was taken.
    return FirstPaymentProblem(payment);
}

QString RecordLineProblem(const QString& line)
{
    // The payment read is thrown away; only the verdict is wanted.
    TPayMoneyInfo probe;
    const std::optional<FieldProblem> problem = ReadRecordLine(line, probe);
    return problem ? problem->text() : QString();
}

ImportQuestions ClerkImportQuestions(const QString& caption)
{
    ImportQuestions questions;
    questions.continueAfterBadItem = [caption](int number, const FieldProblem& problem) {
        // A refused field is named, so that the clerk knows what to mend in the file.
        const QString detail = problem.field.isEmpty() ? QString() : QStringLiteral("：") + problem.text();
        const QString text = QStringLiteral("导入第") + QString::number(number) + QStringLiteral("行失败") +
                             detail + QStringLiteral(",继续吗?");
        // Ok goes on with the next item, Cancel ends the import.
        return Dialogs().message({caption, text, DialogIcon::Question, DialogButtons::OkCancel}) ==
               DialogAnswer::Ok;
    };
    questions.limitReached = [caption] {
        Dialogs().message({caption, QStringLiteral("800条以后的付款记录将无法导入!"), DialogIcon::Information,
                           DialogButtons::Ok});
    };
    return questions;
}

bool TakeImportedItem(BatchModel& model, TDataMain& data, const ImportQuestions& questions, int number,
                      const ItemReader& read, ImportResult& result)
{
    // Checked before reading, so the first item past the limit is neither read nor listed as
    // refused.
    if (model.isFull()) {
        result.stoppedAtLimit = true;
        questions.limitReached();
        return false;
    }
    TPayMoneyInfo payment;
    if (const std::optional<FieldProblem> problem = read(payment)) {
        // Listed before the question, so it stays listed even when the clerk stops the import.
        result.refused.push_back(number);
        return questions.continueAfterBadItem(number, *problem);
    }
    data.RefreshFromBooks(payment);
    model.Batch.push_back(std::move(payment));
    ++result.added;
    return true;
}

ImportResult ImportTextLines(BatchModel& model, const std::vector<NumberedLine>& lines, TDataMain& data,
                             const ImportQuestions& questions)
{
    ImportResult result;
    for (const NumberedLine& line : lines) {
        const auto read = [&](TPayMoneyInfo& payment) { return ReadRecordLine(line.text, payment); };
        if (!TakeImportedItem(model, data, questions, line.number, read, result))
            break;
    }
    return result;
}
