/*
 * Writes and reads the batch logs. WriteBatchLog saves a batch in the work-file layout with its
 * mark and Refused flags. ReadBatchLogs loads the recent logs back as PaymentLog keys of payee
 * account and amount. SubmissionLog writes the same file twice through WriteBatchLog: once as
 * unknown, then with the outcome. The second write replaces the first.
 */
#include "batch/batchlog.h"

#include "platform/gbk.h"
#include "records/xmlstore.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <pugixml.hpp>

namespace {

const char kRefused[] = "Refused";

// Only the payee account and the amount of each payment are wanted. The GBK bytes are parsed as
// they are (no GBK byte equals "<", "&", ">" or a quote), and only the account is decoded.
PaymentLog readLog(const QByteArray& bytes, const QFileInfo& file)
{
    pugi::xml_document document;
    // Forcing UTF-8 keeps pugixml from converting the GBK bytes. Text is handed back as raw bytes
    // for Gbk::decode.
    document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_minimal, pugi::encoding_utf8);
    const pugi::xml_node list = document.document_element();
    PaymentLog log = ReadLogMark(list, file.lastModified());
    log.name = file.fileName();
    for (pugi::xml_node item : list.children("PayInfo")) {
        // Refused payments never reached the payee, so they add no key.
        if (item.attribute(kRefused).as_bool())
            continue;
        const char* accNo = item.child("PayeeList").child_value("RcvAccNo");
        const std::optional<Currency> money = Currency::parse(QString::fromLatin1(item.child_value("Money")));
        // An amount that fails to parse counts as a default Currency rather than dropping the
        // payment.
        log.keys.push_back({Gbk::decode(QByteArrayView(accNo)), money.value_or(Currency()).units()});
    }
    return log;
}

} // namespace

QString BatchLogName(const QString& exportPath)
{
    const QString name = QFileInfo(exportPath).fileName();
    // "pay.txt" becomes "pay.xml". A name shorter than four characters is cut to nothing, so "ab"
    // becomes ".xml".
    return name.left(qMax<qsizetype>(0, name.size() - 4)) + QStringLiteral(".xml");
}

QString SubmissionLogName(const QDateTime& time)
{
    return QStringLiteral("提交") + time.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
           QStringLiteral(".xml");
}

std::vector<PaymentKey> BatchKeys(const PaymentList& batch)
{
    std::vector<PaymentKey> keys;
    keys.reserve(batch.size());
    for (const TPayMoneyInfo& payment : batch)
        keys.push_back({payment.Payee.RcvAccNo, payment.Money.units()});
    return keys;
}

QByteArray BatchLinesDigest(const PaymentList& batch)
{
    std::vector<QString> lines;
    lines.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i)
        lines.push_back(batch[i].ToLine(int(i) + 1));
    return LinesDigest(lines);
}

bool WriteBatchLog(const QString& path, const BatchModel& model, LogKind kind, LogOutcome outcome,
                   const QDateTime& time, const std::vector<int>& refused, QString* error)
{
    pugi::xml_document document;
    const pugi::xml_node list = AppendPayInfoList(document, model.Batch);
    PaymentLog mark;
    mark.batchId = model.BatchId;
    mark.kind = kind;
    mark.outcome = outcome;
    mark.time = time;
    mark.linesDigest = BatchLinesDigest(model.Batch);
    WriteLogMark(list, mark);
    int position = 0;
    for (pugi::xml_node item : list.children("PayInfo")) {
        // The pre-increment numbers the first PayInfo 1, to match the 1-based refused positions.
        if (std::find(refused.begin(), refused.end(), ++position) != refused.end())
            item.append_attribute(kRefused).set_value("1");
    }
    return SaveGbXml(document, path, error);
}

std::vector<PaymentLog> ReadBatchLogs(const QString& logDir, QDate today)
{
    // Files whose last write falls before the first counting day are skipped without being read.
    const QDate since = FirstCountingDay(today);
    std::vector<PaymentLog> logs;
    const QFileInfoList files =
        QDir(logDir).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        if (info.lastModified().date() < since)
            continue;
        QFile file(info.filePath());
        // A file that cannot be opened is skipped silently.
        if (file.open(QIODevice::ReadOnly))
            logs.push_back(readLog(file.readAll(), info));
    }
    return logs;
}

// Only a reference to the model is kept, so the model must outlive this log. Finish logs the batch
// as it stands when called.
SubmissionLog::SubmissionLog(const BatchModel& model, QString path, QDateTime time)
    : m_model(model), m_path(std::move(path)), m_time(std::move(time))
{}

bool SubmissionLog::Begin(QString* error)
{
    // Writes the log as unknown with nothing refused. Finish later overwrites the same path.
    return Finish(LogOutcome::Unknown, {}, error);
}

bool SubmissionLog::Finish(LogOutcome outcome, const std::vector<int>& refused, QString* error)
{
    return WriteBatchLog(m_path, m_model, LogKind::Submission, outcome, m_time, refused, error);
}
