/*
 * Keeps an XML log of fiscal payment exports and turns it into duplicate warnings.
 * ReadCertPayExports loads each Export element with its date, file name and payee-account/amount
 * keys. RecordCertPayExport rewrites the log with the earlier entries that still count on the new
 * export's date, followed by the new entry. RecentExportWarnings builds keys for the current
 * payments, converts the logged exports into payment logs and hands both to FindEarlierPayments,
 * so the same duplicate rule as for the other payment files decides. Amounts are stored as whole
 * Currency units.
 */
#include "fiscal/certpayexports.h"

#include "records/currency.h"
#include "records/xmlstore.h"

#include <cstring>

namespace {

const char kLogName[] = "CertPayExports";
const char kExportName[] = "Export";
const char kPayName[] = "Pay";

// The exports as payment logs, so that the rule of every other payment file judges them. The
// list's own export, when the list is marked exported, is no earlier payment and is left out.
std::vector<PaymentLog> asPaymentLogs(const std::vector<CertPayExport>& exports,
                                      const std::vector<PaymentKey>& ownKeys, bool listExported)
{
    std::vector<PaymentLog> logs;
    logs.reserve(exports.size());
    for (const CertPayExport& entry : exports) {
        // Entries whose date failed to parse are dropped. The own-export test compares the whole
        // key vectors, so only the same accounts and units in the same order count; a reordered or
        // edited list is checked against its earlier export.
        if (!entry.date.isValid() || (listExported && entry.keys == ownKeys))
            continue;
        PaymentLog& log = logs.emplace_back();
        log.name = entry.fileName;
        log.kind = LogKind::Export;
        log.time = entry.date.startOfDay();
        log.keys = entry.keys;
    }
    return logs;
}

void appendExport(pugi::xml_node log, const CertPayExport& entry)
{
    pugi::xml_node node = log.append_child(kExportName);
    node.append_attribute("Date").set_value(
        entry.date.toString(QStringLiteral("yyyyMMdd")).toUtf8().constData());
    node.append_attribute("File").set_value(entry.fileName.toUtf8().constData());
    for (const PaymentKey& key : entry.keys) {
        pugi::xml_node pay = node.append_child(kPayName);
        pay.append_attribute("RcvAccNo").set_value(key.accNo.toUtf8().constData());
        // The units are written as an integer attribute and read back with as_llong.
        pay.append_attribute("Units").set_value(static_cast<long long>(key.units));
    }
}

} // namespace

std::vector<PaymentKey> CertPayKeys(const CertPayments& payments)
{
    std::vector<PaymentKey> keys;
    keys.reserve(payments.size());
    for (const TUserInput& payment : payments)
        keys.push_back({payment.RcvAccNo, Currency::parse(payment.Amount).value_or(Currency()).units()});
    return keys;
}

std::vector<CertPayExport> ReadCertPayExports(const QString& logPath)
{
    std::vector<CertPayExport> exports;
    pugi::xml_document document;
    // A missing file, a parse failure or a root element with another name all give an empty list
    // rather than an error.
    if (!LoadGbXml(document, logPath) || std::strcmp(document.document_element().name(), kLogName) != 0)
        return exports;
    for (pugi::xml_node node : document.document_element().children(kExportName)) {
        CertPayExport& entry = exports.emplace_back();
        entry.date =
            QDate::fromString(QString::fromUtf8(node.attribute("Date").value()), QStringLiteral("yyyyMMdd"));
        entry.fileName = QString::fromUtf8(node.attribute("File").value());
        for (pugi::xml_node pay : node.children(kPayName))
            entry.keys.push_back(
                {QString::fromUtf8(pay.attribute("RcvAccNo").value()), pay.attribute("Units").as_llong()});
    }
    return exports;
}

bool RecordCertPayExport(const QString& logPath, const CertPayExport& written, QString* error)
{
    pugi::xml_document document;
    pugi::xml_node log = document.append_child(kLogName);
    // The log is rebuilt rather than edited, so entries before FirstCountingDay of the new
    // export's date are dropped, and so are entries with invalid dates.
    for (const CertPayExport& earlier : ReadCertPayExports(logPath)) {
        if (earlier.date.isValid() && earlier.date >= FirstCountingDay(written.date))
            appendExport(log, earlier);
    }
    appendExport(log, written);
    return SaveGbXml(document, logPath, error);
}

std::vector<RowIssue> RecentExportWarnings(const CertPayments& payments, bool listExported,
                                           const std::vector<CertPayExport>& exports, QDate today)
{
    const std::vector<PaymentKey> keys = CertPayKeys(payments);
    const std::vector<PaymentLog> logs = asPaymentLogs(exports, keys, listExported);
    std::vector<RowIssue> warnings;
    // Each match gives one warning that names the field pair, the DuplicateWindowDays window and
    // the earlier file with its date as yyyy-MM-dd.
    for (const EarlierPayment& earlier : FindEarlierPayments(keys, logs, QString(), today))
        warnings.push_back({earlier.row, QStringLiteral("收款账号、金额"),
                            QStringLiteral("与%1天内导出的文件“%2”（%3）中的一笔相同")
                                .arg(DuplicateWindowDays)
                                .arg(earlier.log->name, earlier.log->time.date().toString(u"yyyy-MM-dd")),
                            false});
    return warnings;
}
