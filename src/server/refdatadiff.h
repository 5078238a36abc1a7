#pragma once

#include "records/refdataset.h"
#include "server/refdata.h"

#include <QStringList>

#include <array>
#include <vector>

// What replacing the reference set changes, file by file, as the bank-code lists would see it:
// both sets are read as the lists read them. A record is a city by its area code, a bank by its
// bank code, an outlet by its inter-bank number; a record whose code stays but whose other fields
// differ is changed.
struct TRefDataDiff
{
    RefDataKind kind = RefDataKind::Area;
    qsizetype before = 0; // records
    qsizetype after = 0;
    qsizetype added = 0;
    qsizetype removed = 0;
    qsizetype changed = 0;
    // The first few of each, in code order, as lines to show.
    QStringList firstAdded, firstRemoved, firstChanged;

    // Outlets only: the banks whose number of outlets changes, in bank order.
    struct TBankOutlets
    {
        QString bankId;
        QString bankName; // from the new bank file, else the old one
        qsizetype before = 0;
        qsizetype after = 0;
    };
    qsizetype banksChanged = 0;
    std::vector<TBankOutlets> firstBanksChanged;

    bool unchanged() const { return added == 0 && removed == 0 && changed == 0; }
};

using TRefDataChanges = std::array<TRefDataDiff, 3>; // in the order of the set

// How many lines of each kind a diff keeps to show.
inline constexpr int kRefDataShownLines = 5;

TRefDataChanges DiffRefDataSets(const TRefDataSet& before, const TRefDataSet& after);

// The changes as the preview shows them and the command line prints them.
QStringList RefDataChangeLines(const TRefDataChanges& changes);
