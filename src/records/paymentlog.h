#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <span>
#include <vector>

namespace pugi {
class xml_node;
}

// The guard against paying twice. Every file of payments written out and every submission to
// the bank leaves a log: which batch wrote it, when (as the log says: a copied file keeps its
// time), what kind of attempt it was and how it ended, and the payments that may have gone.
// A new batch is compared with the logs of the last days.

// What makes two payments the same: the receiving account and the amount.
struct PaymentKey
{
    QString accNo;
    qint64 units = 0; // the amount in ten-thousandths

    friend bool operator==(const PaymentKey&, const PaymentKey&) = default;
};
size_t qHash(const PaymentKey& key, size_t seed = 0);

// How far back the logs count: today and the days before it.
constexpr int DuplicateWindowDays = 7;
// The first day whose logs still count on today.
inline QDate FirstCountingDay(QDate today)
{
    return today.addDays(1 - DuplicateWindowDays);
}

enum class LogKind
{
    Export,     // a file written for the bank: its own batch is no earlier payment
    Submission, // sent to the bank: counts whichever batch sent it
};

enum class LogOutcome
{
    Unknown,  // sent and no answer read, or not yet answered: the bank may have it
    Accepted, // the bank took every payment
    Partly,   // the bank refused some payments, which the log marks
    Refused,  // the bank refused the whole submission: nothing was paid
};

// A submission's outcome as the clerk reads it: "结果未知", "成功", "部分被拒", "失败".
QString OutcomeText(LogOutcome outcome);

// One log as read back.
struct PaymentLog
{
    QString name;    // its file name
    QString batchId; // the batch that wrote it; empty in logs of older versions
    LogKind kind = LogKind::Export;
    LogOutcome outcome = LogOutcome::Unknown;
    QDateTime time;               // when it was written
    std::vector<PaymentKey> keys; // the payments that may have been paid, refused ones left out
    QByteArray linesDigest;       // of the whole batch's lines, refused ones included
};

// The mark of a log on its document element, and back: all of the log but its name and keys,
// which the payments under the element give. A log without a time (written by an older
// version) takes fallbackTime, the best there is.
void WriteLogMark(pugi::xml_node element, const PaymentLog& log);
PaymentLog ReadLogMark(pugi::xml_node element, const QDateTime& fallbackTime);

// Whether the log counts against the batch batchId today: written within the window, not an
// export of this very batch, not a submission the bank refused whole.
bool CountsAgainst(const PaymentLog& log, const QString& batchId, QDate today);

// A payment of the batch that a counting log holds: the latest such log.
struct EarlierPayment
{
    int row = 0; // 1-based position in the batch
    const PaymentLog* log = nullptr;
};
std::vector<EarlierPayment> FindEarlierPayments(std::span<const PaymentKey> keys,
                                                std::span<const PaymentLog> logs, const QString& batchId,
                                                QDate today);

// The latest counting submission of exactly these lines; null when there is none.
const PaymentLog* SameLinesSentBefore(const QByteArray& linesDigest, std::span<const PaymentLog> logs,
                                      const QString& batchId, QDate today);

// The digest that compares a batch's lines.
QByteArray LinesDigest(std::span<const QString> lines);

// A new batch's own mark: unique, for its logs to name it by.
QString NewBatchId();
