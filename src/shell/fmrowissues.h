#pragma once

#include "shell/rowissues.h"

#include <QDialog>

#include <functional>

class QTableWidget;

// Every problem of a list in one table. With a broken rule the list cannot go (only 关闭); with
// warnings only the clerk passes them once (继续) or stops (取消). A double click on a problem
// closes the table and selects its row in the list.
class TFormRowIssues : public QDialog
{
    Q_OBJECT
public:
    using SelectRow = std::function<void(int row)>;

    struct Texts
    {
        QString title;       // the window's caption
        QString blockedHint; // above the table when a rule is broken
        QString warningHint; // above the table when there are warnings only
    };

    // True when the list may go on: no issues, or warnings only and the clerk chose 继续.
    static bool Confirm(const Texts& texts, const std::vector<RowIssue>& issues, const SelectRow& selectRow,
                        QWidget* parent = nullptr);

    TFormRowIssues(const Texts& texts, const std::vector<RowIssue>& issues, QWidget* parent = nullptr);
    // The list row double-clicked, 0 when none.
    int ChosenRow() const { return m_chosenRow; }

protected:
    // Shows the dialog; after it, selects the row double-clicked. True when the list may go on.
    static bool Run(TFormRowIssues& dialog, const SelectRow& selectRow);

private:
    void RowDoubleClicked(int tableRow);

    std::vector<RowIssue> m_issues;
    QTableWidget* grdIssues;
    int m_chosenRow = 0;
};
