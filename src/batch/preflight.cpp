/*
 * Gathers every problem of a batch into one list of PreflightIssue. Five passes append to a shared
 * vector: blocking rule breaks, unknown payers, separator bytes, repeats within the batch, and
 * repeats against earlier logs. PreflightCheck then sorts the vector stably. The remaining
 * functions turn an issue into text, naming a repeated payment's row through a RowName, so the
 * screen and a command word it differently.
 */
#include "batch/preflight.h"

#include "batch/batchlog.h"
#include "batch/paymentcheck.h"
#include "platform/clock.h"
#include "records/separatorbytes.h"
#include "shell/datamain.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// This is the field shown for a repeated payee account and amount, whether the repeat is in the
// batch or in a log.
const QString kDuplicateField = QStringLiteral("收款账号、金额");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Each payment's own rules come first, then its party rules, and every one of them is blocking.
void addRuleIssues(std::vector<PreflightIssue>& issues, const PaymentList& batch)
{
    for (std::size_t i = 0; i < batch.size(); ++i) {
        std::vector<FieldProblem> problems = PaymentRuleProblems(batch[i]);
        std::vector<FieldProblem> party = PartyRuleProblems(batch[i]);
        problems.insert(problems.end(), std::make_move_iterator(party.begin()),
                        std::make_move_iterator(party.end()));
        for (FieldProblem& problem : problems)
            issues.push_back({int(i) + 1, std::move(problem.field), std::move(problem.reason), true});
    }
    // Past the limit, one issue is placed on the first row that cannot be sent. With a limit of
    // 800 and 805 payments, it lands on row 801 and names 801 as the first refused payment.
    if (batch.size() > std::size_t(BatchModel::Limit))
        issues.push_back({BatchModel::Limit + 1,
                          {},
                          QStringLiteral("每批最多%1笔，第%2笔起无法提交")
                              .arg(BatchModel::Limit)
                              .arg(BatchModel::Limit + 1),
                          true});
}

void addPayerWarnings(std::vector<PreflightIssue>& issues, const PaymentList& batch,
                      const PayerList& payerBook)
{
    QSet<QString> known;
    for (const TPayerInfo& payer : payerBook)
        known.insert(payer.PayAccNo);
    // An empty payer account is left to the rule pass, which already refuses it.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i].Payer.PayAccNo.isEmpty() && !known.contains(batch[i].Payer.PayAccNo))
            issues.push_back(
                {int(i) + 1, QStringLiteral("付款账号"), QStringLiteral("不在付款账户名册中"), false});
    }
}

// A bank whose reader splits bytes would take these fields apart; the client's own readers do
// not. A value is named once, at its first payment: a payer's name would otherwise fill the list.
void addHiddenSeparatorWarnings(std::vector<PreflightIssue>& issues, const PaymentList& batch)
{
    // Holds the index of the value's issue in the issues vector, plus how many payments carry the
    // value. The index stays valid because this function only appends to the vector and the sort
    // comes later, in PreflightCheck.
    struct Seen
    {
        std::size_t issue;
        int payments;
    };
    QHash<QString, Seen> seen; // by field name and value
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const TPayMoneyInfo& payment = batch[i];
        const auto payerFields = PayerLineFields(payment.Payer);
        const auto payeeFields = PayeeLineFields(payment.Payee);
        const LineField usage{u"用途", &payment.Usage};
        for (const std::span<const LineField> fields :
             {std::span<const LineField>(payerFields), std::span<const LineField>(payeeFields),
              std::span<const LineField>(&usage, 1)}) {
            for (const LineField& field : fields) {
                const QString name = QString::fromUtf16(field.name);
                // The key joins field name and value with a newline. A value already reported is
                // only counted; a value with no problem is not stored, so it is checked again at
                // each payment.
                if (const auto known = seen.find(name + u'\n' + *field.text); known != seen.end()) {
                    ++known->payments;
                } else if (QString reason = HiddenSeparatorProblem(*field.text); !reason.isEmpty()) {
                    seen.insert(name + u'\n' + *field.text, {issues.size(), 1});
                    issues.push_back({int(i) + 1, name, std::move(reason), false});
                }
            }
        }
    }
    // Totals are added only once every payment has been counted. A payer name refused in 5
    // payments gets "（本批共5笔）" on its single issue.
    for (const Seen& value : std::as_const(seen)) {
        if (value.payments > 1)
            issues[value.issue].reason += QStringLiteral("（本批共%1笔）").arg(value.payments);
    }
}

void addDuplicatesInBatch(std::vector<PreflightIssue>& issues, const std::vector<PaymentKey>& keys)
{
    QHash<PaymentKey, int> firstRow;
    firstRow.reserve(qsizetype(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int row = int(i) + 1;
        // Each repeat points at the first row with that key. For keys equal at rows 2, 5 and 7,
        // rows 5 and 7 both get sameAsRow 2, and PreflightReason renders "与第2笔相同".
        if (const auto earlier = firstRow.constFind(keys[i]); earlier != firstRow.cend())
            issues.push_back({row, kDuplicateField, {}, false, *earlier});
        else
            firstRow.insert(keys[i], row);
    }
}

QString earlierPaymentText(const PaymentLog& log)
{
    const QString time = log.time.toString(kTimeFormat);
    if (log.kind == LogKind::Export)
        return QStringLiteral("与%1导出的批次记录“%2”中的一笔相同").arg(time, log.name);
    return QStringLiteral("与%1提交（%2）的一笔相同").arg(time, OutcomeText(log.outcome));
}

QString sameBatchText(const PaymentLog& log)
{
    const QString text = QStringLiteral("本批与%1提交的一批完全相同").arg(log.time.toString(kTimeFormat));
    // An unknown outcome leaves it open whether the bank received the earlier batch, so the clerk
    // is sent to check the online query first.
    if (log.outcome == LogOutcome::Unknown)
        return text + QStringLiteral("，那次提交结果未知，银行可能已经收到：请先在“交易流水联机查询”中查看，"
                                     "确认未入账后再提交");
    return text + QStringLiteral("（%1），再次提交将重复付款").arg(OutcomeText(log.outcome));
}

void addDuplicatesInLogs(std::vector<PreflightIssue>& issues, const PaymentList& batch,
                         const std::vector<PaymentKey>& keys, const BatchHistory& history)
{
    // A whole-batch match becomes a row-0 issue, which the sort places ahead of every payment's
    // issues.
    const PaymentLog* sameBatch =
        SameLinesSentBefore(BatchLinesDigest(batch), history.logs, history.batchId, history.today);
    if (sameBatch)
        issues.push_back({0, {}, sameBatchText(*sameBatch), false});
    for (const EarlierPayment& earlier :
         FindEarlierPayments(keys, history.logs, history.batchId, history.today)) {
        // Said once for the whole batch.
        if (earlier.log != sameBatch)
            issues.push_back({earlier.row, kDuplicateField, earlierPaymentText(*earlier.log), false});
    }
}

} // namespace

BatchHistory RecentHistory(const TDataMain& data, const QString& batchId)
{
    const QDate today = Today();
    return {ReadBatchLogs(data.BatchLogFile({}), today), batchId, today};
}

std::vector<PreflightIssue> PreflightCheck(const PaymentList& batch, const PayerList& payerBook,
                                           const BatchHistory& history)
{
    std::vector<PreflightIssue> issues;
    // The passes share the issues vector, and the separator pass keeps indexes into it. Nothing
    // may reorder the vector before the sort at the end.
    addRuleIssues(issues, batch);
    addPayerWarnings(issues, batch, payerBook);
    addHiddenSeparatorWarnings(issues, batch);
    const std::vector<PaymentKey> keys = BatchKeys(batch);
    addDuplicatesInBatch(issues, keys);
    addDuplicatesInLogs(issues, batch, keys, history);
    // Orders by row ascending and, within a row, blocking before warnings. The stable sort keeps
    // the order of the passes otherwise.
    std::stable_sort(issues.begin(), issues.end(), [](const PreflightIssue& a, const PreflightIssue& b) {
        return a.row != b.row ? a.row < b.row : a.blocking > b.blocking;
    });
    return issues;
}

std::vector<PreflightIssue> PreflightCheck(const BatchModel& model, const TDataMain& data)
{
    return PreflightCheck(model.Batch, data.PayerBook, RecentHistory(data, model.BatchId));
}

// The filtered list keeps the sorted order of the input.
std::vector<PreflightIssue> BlockingIssues(const std::vector<PreflightIssue>& issues)
{
    std::vector<PreflightIssue> blocking;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(blocking),
                 [](const PreflightIssue& issue) { return issue.blocking; });
    return blocking;
}

QString BatchPositionName(int row)
{
    return QStringLiteral("第%1笔").arg(row);
}

QString PreflightReason(const PreflightIssue& issue, const RowName& name)
{
    // A repeat within the batch carries no reason of its own, so its text is built from the row it
    // repeats.
    if (issue.sameAsRow > 0)
        return QStringLiteral("与") + name(issue.sameAsRow) + QStringLiteral("相同");
    return issue.reason;
}

std::vector<RowIssue> PreflightRowIssues(const std::vector<PreflightIssue>& issues)
{
    std::vector<RowIssue> rows;
    rows.reserve(issues.size());
    for (const PreflightIssue& issue : issues)
        rows.push_back({issue.row, issue.field, PreflightReason(issue), issue.blocking});
    return rows;
}

QString PreflightLine(int number, const PreflightIssue& issue, const RowName& name)
{
    // The number shown is the caller's, not issue.row. A row-0 issue gets no number, and the field
    // is joined to the reason directly, as in "收款账号、金额与第2笔相同".
    return (issue.row > 0 ? QString::number(number) + QStringLiteral(": ") : QString()) +
           (issue.blocking ? QString() : QStringLiteral("警告: ")) + issue.field +
           PreflightReason(issue, name);
}
