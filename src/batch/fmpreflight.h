#pragma once

#include "batch/preflight.h"
#include "shell/fmrowissues.h"

// 提交前检查: every problem of the batch in the shared problem list. With a broken rule the batch
// cannot go (only 关闭); with warnings only the clerk passes them once (继续) or stops (取消). A
// double click on a problem closes the list and selects its payment in the batch.
class TFormPreflight : public TFormRowIssues
{
    Q_OBJECT
public:
    // True when the batch may go on: no issues, or warnings only and the clerk chose 继续.
    static bool Confirm(const std::vector<PreflightIssue>& issues, const SelectRow& selectRow,
                        QWidget* parent = nullptr);

    explicit TFormPreflight(const std::vector<PreflightIssue>& issues, QWidget* parent = nullptr);
};
