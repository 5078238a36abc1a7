#pragma once

#include "fiscal/certpaylist.h"
#include "records/paymentlog.h"
#include "shell/rowissues.h"

#include <QDate>
#include <QString>

#include <vector>

// The log of the fiscal payment files written lately, kept so that a payment is not exported
// twice by mistake: the list survives restarts, so yesterday's payments come back with it. Two
// payments are the same as for every other payment file: the payee account and the amount, within
// the same days (records/paymentlog.h).

struct CertPayExport
{
    QDate date;
    QString fileName; // without directory
    std::vector<PaymentKey> keys;
};

std::vector<PaymentKey> CertPayKeys(const CertPayments& payments);

// The log's exports; none when it is missing or damaged.
std::vector<CertPayExport> ReadCertPayExports(const QString& logPath);
// Adds an export to the log and drops those that no longer count on its date.
bool RecordCertPayExport(const QString& logPath, const CertPayExport& written, QString* error = nullptr);

// A warning for every payment whose payee account and amount are in an export of the last days
// by today. When the list is marked exported, an export of exactly this list is its own and is
// passed over (the same list written again, as text and as a spreadsheet).
std::vector<RowIssue> RecentExportWarnings(const CertPayments& payments, bool listExported,
                                           const std::vector<CertPayExport>& exports, QDate today);
