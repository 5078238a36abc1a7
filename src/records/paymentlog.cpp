/*
 * Records each payment submission or export as attributes on an XML element, and uses those
 * records to warn about payments that may already have been made. WriteLogMark and ReadLogMark
 * carry the batch id, kind, outcome, time and a SHA-256 digest of the batch lines.
 * FindEarlierPayments looks up single payment keys, and SameLinesSentBefore looks up a whole batch
 * by its digest. Both consider only logs that CountsAgainst accepts, and both keep the latest
 * match as ranked by isLater.
 */
#include "records/paymentlog.h"

#include <QCryptographicHash>
#include <QHash>
#include <QUuid>

#include <pugixml.hpp>

namespace {

const char kBatchId[] = "BatchId";
const char kKind[] = "Kind";
const char kOutcome[] = "Outcome";
const char kTime[] = "Time";
const char kLines[] = "Lines";
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

const char* kindName(LogKind kind)
{
    // Any kind other than Submission is named "export".
    return kind == LogKind::Submission ? "submission" : "export";
}

const char* outcomeName(LogOutcome outcome)
{
    switch (outcome) {
    case LogOutcome::Accepted:
        return "accepted";
    case LogOutcome::Partly:
        return "partly";
    case LogOutcome::Refused:
        return "refused";
    case LogOutcome::Unknown:
        break;
    }
    return "unknown";
}

LogOutcome outcomeNamed(const char* name)
{
    // An empty attribute, which is what an export has, also ends as Unknown.
    for (LogOutcome outcome : {LogOutcome::Accepted, LogOutcome::Partly, LogOutcome::Refused}) {
        if (qstrcmp(name, outcomeName(outcome)) == 0)
            return outcome;
    }
    // Whatever cannot be read may have been paid.
    return LogOutcome::Unknown;
}

// Of two logs of the same second, a submission is named before an export: it is the one that
// may have paid.
bool isLater(const PaymentLog* log, const PaymentLog* than)
{
    // When no log is known yet, this one wins; otherwise the later time wins.
    if (!than || log->time != than->time)
        return !than || log->time > than->time;
    // At equal times a submission replaces an export. Between two logs of the same kind, the one
    // kept first stays.
    return log->kind == LogKind::Submission && than->kind == LogKind::Export;
}

} // namespace

size_t qHash(const PaymentKey& key, size_t seed)
{
    return qHashMulti(seed, key.accNo, key.units);
}

QString OutcomeText(LogOutcome outcome)
{
    switch (outcome) {
    case LogOutcome::Accepted:
        return QStringLiteral("成功");
    case LogOutcome::Partly:
        return QStringLiteral("部分被拒");
    case LogOutcome::Refused:
        return QStringLiteral("失败");
    case LogOutcome::Unknown:
        break;
    }
    return QStringLiteral("结果未知");
}

void WriteLogMark(pugi::xml_node element, const PaymentLog& log)
{
    element.append_attribute(kBatchId).set_value(log.batchId.toUtf8().constData());
    element.append_attribute(kKind).set_value(kindName(log.kind));
    // Exports carry no outcome attribute.
    if (log.kind == LogKind::Submission)
        element.append_attribute(kOutcome).set_value(outcomeName(log.outcome));
    // The time is kept only to the second, which is why isLater needs a rule for equal times.
    element.append_attribute(kTime).set_value(log.time.toString(kTimeFormat).toUtf8().constData());
    element.append_attribute(kLines).set_value(log.linesDigest.toHex().constData());
}

PaymentLog ReadLogMark(pugi::xml_node element, const QDateTime& fallbackTime)
{
    PaymentLog log;
    log.batchId = QString::fromUtf8(element.attribute(kBatchId).value());
    log.kind = qstrcmp(element.attribute(kKind).value(), kindName(LogKind::Submission)) == 0
                   ? LogKind::Submission
                   : LogKind::Export;
    log.outcome = outcomeNamed(element.attribute(kOutcome).value());
    log.time = QDateTime::fromString(QString::fromUtf8(element.attribute(kTime).value()), kTimeFormat);
    // A missing or malformed time is replaced by fallbackTime, so the log still has a date for
    // CountsAgainst.
    if (!log.time.isValid())
        log.time = fallbackTime;
    log.linesDigest = QByteArray::fromHex(element.attribute(kLines).value());
    return log;
}

bool CountsAgainst(const PaymentLog& log, const QString& batchId, QDate today)
{
    if (log.time.date() < FirstCountingDay(today))
        return false;
    // An export of the current batch does not count against it, while an export with no batch id
    // always counts.
    if (log.kind == LogKind::Export)
        return log.batchId.isEmpty() || log.batchId != batchId;
    // Unknown and Partly count as well as Accepted, since either may have paid.
    return log.outcome != LogOutcome::Refused;
}

std::vector<EarlierPayment> FindEarlierPayments(std::span<const PaymentKey> keys,
                                                std::span<const PaymentLog> logs, const QString& batchId,
                                                QDate today)
{
    QHash<PaymentKey, const PaymentLog*> latest;
    for (const PaymentLog& log : logs) {
        if (!CountsAgainst(log, batchId, today))
            continue;
        for (const PaymentKey& key : log.keys) {
            // operator[] inserts a null pointer for a new key, and isLater always replaces a null
            // pointer.
            const PaymentLog*& known = latest[key];
            if (isLater(&log, known))
                known = &log;
        }
    }
    std::vector<EarlierPayment> found;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (const PaymentLog* log = latest.value(keys[i]))
            found.push_back({int(i) + 1, log});
    }
    return found;
}

const PaymentLog* SameLinesSentBefore(const QByteArray& linesDigest, std::span<const PaymentLog> logs,
                                      const QString& batchId, QDate today)
{
    const PaymentLog* latest = nullptr;
    for (const PaymentLog& log : logs) {
        if (log.kind == LogKind::Submission && log.linesDigest == linesDigest &&
            CountsAgainst(log, batchId, today) && isLater(&log, latest))
            latest = &log;
    }
    return latest;
}

QByteArray LinesDigest(std::span<const QString> lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& line : lines) {
        hash.addData(line.toUtf8());
        // Each line ends with a newline, so ["a","b"] and ["ab"] hash differently.
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result();
}

QString NewBatchId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
