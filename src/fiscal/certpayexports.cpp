#include "fiscal/certpayexports.h"

#include "records/currency.h"
#include "records/xmlstore.h"

#include <QHash>

#include <cstring>

namespace {

const char kLogName[] = "CertPayExports";
const char kExportName[] = "Export";
const char kPayName[] = "Pay";

QDate firstCountingDay(QDate today)
{
    return today.addDays(1 - CertPayDuplicateDays);
}

void appendExport(pugi::xml_node log, const CertPayExport& entry)
{
    pugi::xml_node node = log.append_child(kExportName);
    node.append_attribute("Date").set_value(
        entry.date.toString(QStringLiteral("yyyyMMdd")).toUtf8().constData());
    node.append_attribute("File").set_value(entry.fileName.toUtf8().constData());
    for (const CertPayKey& key : entry.keys) {
        pugi::xml_node pay = node.append_child(kPayName);
        pay.append_attribute("RcvAccNo").set_value(key.rcvAccNo.toUtf8().constData());
        pay.append_attribute("Units").set_value(static_cast<long long>(key.units));
    }
}

} // namespace

std::vector<CertPayKey> CertPayKeys(const CertPayments& payments)
{
    std::vector<CertPayKey> keys;
    keys.reserve(payments.size());
    for (const TUserInput& payment : payments)
        keys.push_back({payment.RcvAccNo, Currency::parse(payment.Amount).value_or(Currency()).units()});
    return keys;
}

std::vector<CertPayExport> ReadCertPayExports(const QString& logPath)
{
    std::vector<CertPayExport> exports;
    pugi::xml_document document;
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
    for (const CertPayExport& earlier : ReadCertPayExports(logPath)) {
        if (earlier.date.isValid() && earlier.date >= firstCountingDay(written.date))
            appendExport(log, earlier);
    }
    appendExport(log, written);
    return SaveGbXml(document, logPath, error);
}

std::vector<RowIssue> RecentExportWarnings(const CertPayments& payments, bool listExported,
                                           const std::vector<CertPayExport>& exports, QDate today)
{
    const std::vector<CertPayKey> keys = CertPayKeys(payments);
    QHash<QString, const CertPayExport*> exported; // by account and amount
    const auto keyText = [](const CertPayKey& key) -> QString {
        return key.rcvAccNo + u'\n' + QString::number(key.units);
    };
    for (const CertPayExport& entry : exports) {
        if (!entry.date.isValid() || entry.date < firstCountingDay(today) || entry.date > today)
            continue;
        if (listExported && entry.keys == keys)
            continue;
        for (const CertPayKey& key : entry.keys)
            exported.insert(keyText(key), &entry);
    }
    std::vector<RowIssue> warnings;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (const auto found = exported.constFind(keyText(keys[i])); found != exported.cend())
            warnings.push_back(
                {int(i) + 1, QStringLiteral("收款账号、金额"),
                 QStringLiteral("与%1天内导出的文件“%2”（%3）中的一笔相同")
                     .arg(CertPayDuplicateDays)
                     .arg((*found)->fileName, (*found)->date.toString(QStringLiteral("yyyy-MM-dd"))),
                 false});
    }
    return warnings;
}
