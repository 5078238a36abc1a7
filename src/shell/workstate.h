#pragma once

#include "records/paytemplate.h"

#include <QList>
#include <QStringList>

// What the file-making, upload and result screens work on together. The upload sends the file
// that the file-making screen holds, and the result screen reads results through the same
// template, so the state lives here rather than in any one screen.
struct TPayDeductWork
{
    QStringList PayRecords;  // the pay-and-deduct file in work, one record line each
    TPayTemplate Template;   // the template in use; no columns until one is opened
    QList<int> ColPositions; // entry k: 1-based column of the customer file feeding record field k
    QString Separator = QStringLiteral("|"); // between the fields of PayRecords
    bool Exported = true; // cleared when records are saved, set when they leave as a file or upload
    // The last template the editor saved, and how many it saved in this run: the result screen
    // takes each new one when it is next shown.
    TPayTemplate SavedTemplate;
    int SavedTemplates = 0;

    // A template counts as open once it has a first column with a title.
    bool HasTemplate() const { return !Template.Columns.isEmpty() && !Template.Columns[0].ColName.isEmpty(); }
    // Takes a template's columns, separator and numbers; the records stay as they are.
    void UseTemplate(const TPayTemplate& payTemplate)
    {
        Template = payTemplate;
        ColPositions = payTemplate.columnPositions();
        Separator = payTemplate.separator();
    }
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
