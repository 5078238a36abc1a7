#pragma once

#include "fiscal/certpaylist.h"
#include "shell/rowissues.h"

#include <QDate>
#include <QString>

#include <vector>

// The log of the fiscal payment files written lately, kept so that a payment is not exported
// twice by mistake: the list survives restarts, so yesterday's payments come back with it.

// What makes two fiscal payments the same: the payee account and the amount.
struct CertPayKey
{
    QString rcvAccNo;
    qint64 units = 0; // ten-thousandths of a yuan

    friend bool operator==(const CertPayKey&, const CertPayKey&) = default;
};

struct CertPayExport
{
    QDate date;
    QString fileName; // without directory
    std::vector<CertPayKey> keys;
};

// How far back exports count: today and the six days before.
constexpr int CertPayDuplicateDays = 7;

std::vector<CertPayKey> CertPayKeys(const CertPayments& payments);

// The log's exports; none when it is missing or damaged.
std::vector<CertPayExport> ReadCertPayExports(const QString& logPath);
// Adds an export to the log and drops those that no longer count on its date.
bool RecordCertPayExport(const QString& logPath, const CertPayExport& written, QString* error = nullptr);

// A warning for every payment whose payee account and amount are in an export of the last days
// by today. When the list is marked exported, an export of exactly this list is its own and is
// passed over (the same list written again, as text and as a spreadsheet).
std::vector<RowIssue> RecentExportWarnings(const CertPayments& payments, bool listExported,
                                           const std::vector<CertPayExport>& exports, QDate today);
