#pragma once

#include "records/fiscal.h"

#include <QString>
#include <QStringList>

#include <vector>

using CertPayments = std::vector<TUserInput>;

// The fiscal payment list of the fiscal payment screen: up to 200 payments in entry order; a
// payment's 1-based position is its sequence number in the files.
class CertPayList
{
public:
    static constexpr int Limit = 200;

    CertPayments Payments;
    // Set when the list was written to a file, cleared by any change; kept with the list.
    bool Exported = false;

    int count() const { return int(Payments.size()); }
    bool isEmpty() const { return Payments.empty(); }
    bool isFull() const { return count() >= Limit; }

    // The work file that keeps the list between runs: every field as entered, so that a
    // payment comes back exactly as it was left, and the exported mark.
    bool save(const QString& path, QString* error = nullptr) const;
    // Empties the list and reads path; a missing or damaged file leaves it empty (the file is
    // saved atomically, so a crash never leaves it half-written).
    void load(const QString& path);
};

// The exact sum of the amount texts, in its shortest form (1234.5, 100, 0.0001).
QString ExactTotalText(const CertPayments& payments);

// The status bar's panels: "共 n 笔" and "总金额 X 元".
QString CertPayCountText(const CertPayList& list);
QString CertPayTotalText(const CertPayList& list);

// The list grid: 序号 and the 19 shown fields.
QStringList CertPayColumnTitles();
// position is 1-based.
QString CertPayCellText(const TUserInput& payment, int position, int column);
