#pragma once

#include "batch/batchmodel.h"
#include "records/paymentlog.h"
#include "shell/rowissues.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataMain;

// The check of the whole batch before it is submitted: every rule at once, so that the clerk
// sees all problems in one list rather than one box per try.

// One problem found.
struct PreflightIssue
{
    int row = 0; // the payment's 1-based position; 0 for the batch as a whole
    QString field;
    QString reason;
    bool blocking = true; // a broken rule; otherwise a warning the clerk may pass
    int sameAsRow = 0;    // the same payment earlier in the batch, named by the texts

    friend bool operator==(const PreflightIssue&, const PreflightIssue&) = default;
};

// What the batch is compared with: the logs of the last days, and which batch it is.
struct BatchHistory
{
    std::vector<PaymentLog> logs;
    QString batchId; // its own exports are passed over
    QDate today;
};
// The data service's batch logs on Today().
BatchHistory RecentHistory(const TDataMain& data, const QString& batchId);

// Rule breaks (blocking): the payment rules of every payment, the payment dialog's rules of who
// may pay whom, and the 800 limit. Warnings: a payer account missing from the payer book, the
// same payee account and amount twice in the batch or in a log that counts (see CountsAgainst),
// the same lines as a submission that counts, and characters whose GBK bytes hold the separator.
// Ordered by row, the batch as a whole first, rule breaks before warnings.
std::vector<PreflightIssue> PreflightCheck(const PaymentList& batch, const PayerList& payerBook,
                                           const BatchHistory& history);
// The batch screen's: against the data service's payer book and batch logs.
std::vector<PreflightIssue> PreflightCheck(const BatchModel& model, const TDataMain& data);

std::vector<PreflightIssue> BlockingIssues(const std::vector<PreflightIssue>& issues);

// How the texts name a payment: the screen by its position ("第4笔"), a command by the line of
// its file ("第9行").
using RowName = std::function<QString(int row)>;
QString BatchPositionName(int row);

QString PreflightReason(const PreflightIssue& issue, const RowName& name = BatchPositionName);
// The issues as the shared problem list shows them, the screen's texts in their reasons.
std::vector<RowIssue> PreflightRowIssues(const std::vector<PreflightIssue>& issues);
// One issue as a line of text: "3: 用途含有分隔符“|”", "5: 警告: 付款账号不在付款账户名册中";
// the batch as a whole without a number.
QString PreflightLine(int number, const PreflightIssue& issue, const RowName& name = BatchPositionName);
