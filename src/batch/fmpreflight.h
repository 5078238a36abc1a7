#pragma once

#include "batch/preflight.h"

#include <QDialog>

#include <functional>

class QTableWidget;

// 提交前检查: every problem of the batch in one list. With a broken rule the batch cannot go
// (only 关闭); with warnings only the clerk passes them once (继续) or stops (取消). A double
// click on a problem closes the list and selects its payment in the batch.
class TFormPreflight : public QDialog
{
    Q_OBJECT
public:
    using SelectRow = std::function<void(int row)>;

    // True when the batch may go on: no issues, or warnings only and the clerk chose 继续.
    static bool Confirm(const std::vector<PreflightIssue>& issues, const SelectRow& selectRow,
                        QWidget* parent = nullptr);

    TFormPreflight(const std::vector<PreflightIssue>& issues, QWidget* parent = nullptr);
    // The payment row double-clicked, 0 when none.
    int ChosenRow() const { return m_chosenRow; }

private:
    void RowDoubleClicked(int tableRow);

    std::vector<PreflightIssue> m_issues;
    QTableWidget* grdIssues;
    int m_chosenRow = 0;
};
