#pragma once

#include "batch/batchmodel.h"
#include "records/paymentlog.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The batch logs in the BatchLog directory: beside every text export a copy of its batch named
// after the file, and one log per submission. Both keep the work file's layout, with the log's
// mark (batch, kind, time, outcome) on the document element; a payment the bank refused carries
// Refused="1".

// The export's log: the export file's name without its directory and its last four characters
// (the ".txt"), + ".xml".
QString BatchLogName(const QString& exportPath);
// A submission's log, by the time it was sent: "提交20261213-100000-123.xml".
QString SubmissionLogName(const QDateTime& time);

// The keys and the lines digest of a batch, as its logs keep them.
std::vector<PaymentKey> BatchKeys(const PaymentList& batch);
QByteArray BatchLinesDigest(const PaymentList& batch);

// Writes the log of the batch at path. refused holds the 1-based positions the bank refused.
bool WriteBatchLog(const QString& path, const BatchModel& model, LogKind kind, LogOutcome outcome,
                   const QDateTime& time, const std::vector<int>& refused = {}, QString* error = nullptr);

// The logs in logDir that may still count on today (by their own time; a file last written
// before the window began cannot hold a later one).
std::vector<PaymentLog> ReadBatchLogs(const QString& logDir, QDate today);

// The log of one submission: written as unknown before anything is sent, so that a lost reply
// or a program that ends meanwhile leaves it so, and again with the outcome once the bank has
// answered.
class SubmissionLog
{
public:
    // path is in the BatchLog directory, named by SubmissionLogName(time).
    SubmissionLog(const BatchModel& model, QString path, QDateTime time);

    bool Begin(QString* error = nullptr);
    bool Finish(LogOutcome outcome, const std::vector<int>& refused = {}, QString* error = nullptr);

private:
    const BatchModel& m_model;
    QString m_path;
    QDateTime m_time;
};
