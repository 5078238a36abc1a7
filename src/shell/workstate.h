#pragma once

#include <QStringList>

// What the file-making, upload and result screens work on together. The upload sends the file
// that the file-making screen holds, and the result screen reads results through the same
// template, so the state lives here rather than in any one screen.
struct TPayDeductWork
{
    QStringList PayRecords; // the pay-and-deduct file in work, one record line each
};

// The working line lists shared by the file screens, owned by the data service.
struct TWorkState
{
    // Set by the file-browsing screens before they refresh their totals line:
    // 0 account-detail file, 1 transaction-flow file, 2 pay-and-deduct result file.
    int TotalsContext = 0;
    QStringList DetailFileLines; // the account-detail file being browsed
    QStringList DealFileLines;   // the transaction-flow file being browsed
    TPayDeductWork PayDeduct;
};
