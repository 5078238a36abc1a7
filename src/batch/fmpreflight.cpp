/*
 * Fits the shared problem list to the pre-submission check: three captions and the issues as rows
 * from PreflightRowIssues, run through TFormRowIssues.
 */
#include "batch/fmpreflight.h"

namespace {

TFormRowIssues::Texts preflightTexts()
{
    return {QStringLiteral("提交前检查"),
            QStringLiteral("以下付款不符合规则，请修改后再提交（双击一行可选中该笔付款）："),
            QStringLiteral("请确认以下提示，无误后继续（双击一行可选中该笔付款）：")};
}

} // namespace

bool TFormPreflight::Confirm(const std::vector<PreflightIssue>& issues, const SelectRow& selectRow,
                             QWidget* parent)
{
    // An empty issue list never opens the dialog.
    if (issues.empty())
        return true;
    TFormPreflight dialog(issues, parent);
    return Run(dialog, selectRow);
}

TFormPreflight::TFormPreflight(const std::vector<PreflightIssue>& issues, QWidget* parent)
    : TFormRowIssues(preflightTexts(), PreflightRowIssues(issues), parent)
{
    setObjectName(QStringLiteral("FormPreflight"));
}
