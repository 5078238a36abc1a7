#pragma once

#include "batch/batchmodel.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class TDataMain;

// The check of the whole batch before it is submitted: every rule at once, so that the clerk
// sees all problems in one list rather than one box per try.

// One problem found. row is the payment's 1-based position in the batch.
struct PreflightIssue
{
    int row = 0;
    QString field;
    QString reason;
    bool blocking = true; // a broken rule; otherwise a warning the clerk may pass

    friend bool operator==(const PreflightIssue&, const PreflightIssue&) = default;
};

// What makes two payments the same for the duplicate check.
struct PaymentKey
{
    QString rcvAccNo;
    qint64 units = 0;

    friend bool operator==(const PaymentKey&, const PaymentKey&) = default;
};
size_t qHash(const PaymentKey& key, size_t seed = 0);

// One batch log of the last days: its file name and its payments' keys, in batch order.
struct RecentBatchLog
{
    QString name;
    std::vector<PaymentKey> keys;
};

// How far back the batch logs count for duplicates.
constexpr int DuplicateWindowDays = 7;

// The batch logs in logDir last written on or after since.
std::vector<RecentBatchLog> ReadRecentBatchLogs(const QString& logDir, QDate since);

// Rule breaks (blocking): the payment rules of every payment and the 800 limit. Warnings: a payer
// account missing from the payer book, the same payee account and amount twice in the batch or
// in a recent batch log. A log that holds exactly this batch is its own export and is passed over.
// Ordered by row, rule breaks before warnings.
std::vector<PreflightIssue> PreflightCheck(const PaymentList& batch, const PayerList& payerBook,
                                           const std::vector<RecentBatchLog>& logs);
// The same against the data service's payer book and the batch logs of the last days by Today().
std::vector<PreflightIssue> PreflightCheck(const PaymentList& batch, const TDataMain& data);

bool HasBlockingIssue(const std::vector<PreflightIssue>& issues);
std::vector<PreflightIssue> BlockingIssues(const std::vector<PreflightIssue>& issues);

// The list's columns: 行, 类别, 字段, 问题; and the cells of one issue.
QStringList PreflightColumnTitles();
QStringList PreflightCells(const PreflightIssue& issue);
// One issue as a line of text: "3: 用途含有分隔符“|”", "5: 警告: 付款账号不在付款账户名册中".
QString PreflightLine(int number, const PreflightIssue& issue);
