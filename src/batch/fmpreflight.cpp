#include "batch/fmpreflight.h"

namespace {

std::vector<RowIssue> rowIssues(const std::vector<PreflightIssue>& issues)
{
    std::vector<RowIssue> rows;
    rows.reserve(issues.size());
    for (const PreflightIssue& issue : issues)
        rows.push_back({issue.row, issue.field, issue.reason, issue.blocking});
    return rows;
}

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
    if (issues.empty())
        return true;
    TFormPreflight dialog(issues, parent);
    return Run(dialog, selectRow);
}

TFormPreflight::TFormPreflight(const std::vector<PreflightIssue>& issues, QWidget* parent)
    : TFormRowIssues(preflightTexts(), rowIssues(issues), parent)
{
    setObjectName(QStringLiteral("FormPreflight"));
}
