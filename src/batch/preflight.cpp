#include "batch/preflight.h"

#include "batch/paymentcheck.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shell/datamain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>

namespace {

const QString kDuplicateField = QStringLiteral("收款账号、金额");

PaymentKey keyOf(const TPayMoneyInfo& payment)
{
    return {payment.Payee.RcvAccNo, payment.Money.units()};
}

// Only the payee account and the amount of each payment are wanted. The GBK bytes are parsed as
// they are (no GBK byte equals "<", "&", ">" or a quote), and only the account is decoded.
std::vector<PaymentKey> logKeys(const QByteArray& bytes)
{
    std::vector<PaymentKey> keys;
    pugi::xml_document document;
    document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_minimal, pugi::encoding_utf8);
    for (pugi::xml_node item : document.document_element().children("PayInfo")) {
        const char* accNo = item.child("PayeeList").child_value("RcvAccNo");
        const std::optional<Currency> money = Currency::parse(QString::fromLatin1(item.child_value("Money")));
        keys.push_back({Gbk::decode(QByteArrayView(accNo)), money.value_or(Currency()).units()});
    }
    return keys;
}

void addRuleIssues(std::vector<PreflightIssue>& issues, const PaymentList& batch)
{
    for (std::size_t i = 0; i < batch.size(); ++i) {
        for (FieldProblem& problem : PaymentRuleProblems(batch[i]))
            issues.push_back({int(i) + 1, std::move(problem.field), std::move(problem.reason), true});
    }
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
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i].Payer.PayAccNo.isEmpty() && !known.contains(batch[i].Payer.PayAccNo))
            issues.push_back(
                {int(i) + 1, QStringLiteral("付款账号"), QStringLiteral("不在付款账户名册中"), false});
    }
}

bool isOwnExport(const RecentBatchLog& log, const std::vector<PaymentKey>& keys)
{
    return log.keys == keys;
}

void addDuplicateWarnings(std::vector<PreflightIssue>& issues, const PaymentList& batch,
                          const std::vector<RecentBatchLog>& logs)
{
    std::vector<PaymentKey> keys;
    keys.reserve(batch.size());
    for (const TPayMoneyInfo& payment : batch)
        keys.push_back(keyOf(payment));

    QHash<PaymentKey, const QString*> logged;
    for (const RecentBatchLog& log : logs) {
        if (isOwnExport(log, keys))
            continue;
        for (const PaymentKey& key : log.keys) {
            if (!logged.contains(key))
                logged.insert(key, &log.name);
        }
    }

    QHash<PaymentKey, int> firstRow;
    firstRow.reserve(qsizetype(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int row = int(i) + 1;
        if (const auto earlier = firstRow.constFind(keys[i]); earlier != firstRow.cend())
            issues.push_back({row, kDuplicateField, QStringLiteral("与第%1笔相同").arg(*earlier), false});
        else
            firstRow.insert(keys[i], row);
        if (const auto log = logged.constFind(keys[i]); log != logged.cend())
            issues.push_back(
                {row, kDuplicateField,
                 QStringLiteral("与%1天内的批次记录“%2”中的一笔相同").arg(DuplicateWindowDays).arg(**log),
                 false});
    }
}

} // namespace

size_t qHash(const PaymentKey& key, size_t seed)
{
    return qHashMulti(seed, key.rcvAccNo, key.units);
}

std::vector<RecentBatchLog> ReadRecentBatchLogs(const QString& logDir, QDate since)
{
    std::vector<RecentBatchLog> logs;
    const QFileInfoList files =
        QDir(logDir).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        if (info.lastModified().date() < since)
            continue;
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            logs.push_back({info.fileName(), logKeys(file.readAll())});
    }
    return logs;
}

std::vector<PreflightIssue> PreflightCheck(const PaymentList& batch, const PayerList& payerBook,
                                           const std::vector<RecentBatchLog>& logs)
{
    std::vector<PreflightIssue> issues;
    addRuleIssues(issues, batch);
    addPayerWarnings(issues, batch, payerBook);
    addDuplicateWarnings(issues, batch, logs);
    std::stable_sort(issues.begin(), issues.end(), [](const PreflightIssue& a, const PreflightIssue& b) {
        return a.row != b.row ? a.row < b.row : a.blocking > b.blocking;
    });
    return issues;
}

std::vector<PreflightIssue> PreflightCheck(const PaymentList& batch, const TDataMain& data)
{
    // Today and the six days before it.
    const QDate since = Today().addDays(1 - DuplicateWindowDays);
    return PreflightCheck(batch, data.PayerBook, ReadRecentBatchLogs(data.BatchLogFile({}), since));
}

bool HasBlockingIssue(const std::vector<PreflightIssue>& issues)
{
    return std::any_of(issues.begin(), issues.end(),
                       [](const PreflightIssue& issue) { return issue.blocking; });
}

std::vector<PreflightIssue> BlockingIssues(const std::vector<PreflightIssue>& issues)
{
    std::vector<PreflightIssue> blocking;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(blocking),
                 [](const PreflightIssue& issue) { return issue.blocking; });
    return blocking;
}

QStringList PreflightColumnTitles()
{
    return {QStringLiteral("行"), QStringLiteral("类别"), QStringLiteral("字段"), QStringLiteral("问题")};
}

QStringList PreflightCells(const PreflightIssue& issue)
{
    return {QString::number(issue.row), issue.blocking ? QStringLiteral("错误") : QStringLiteral("警告"),
            issue.field, issue.reason};
}

QString PreflightLine(int number, const PreflightIssue& issue)
{
    return QString::number(number) + QStringLiteral(": ") +
           (issue.blocking ? QString() : QStringLiteral("警告: ")) + issue.field + issue.reason;
}
