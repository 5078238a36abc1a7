/*
 * Turns row issues into the cells of the issue list and into one-line texts, and tells whether any
 * issue blocks.
 */
#include "shell/rowissues.h"

#include <algorithm>

bool AnyBlocking(const std::vector<RowIssue>& issues)
{
    return std::any_of(issues.begin(), issues.end(), [](const RowIssue& issue) { return issue.blocking; });
}

QStringList RowIssueColumnTitles()
{
    return {QStringLiteral("行"), QStringLiteral("类别"), QStringLiteral("字段"), QStringLiteral("问题")};
}

namespace {

QString rowName(int row)
{
    // Any row of 0 or below names the whole list, 整批.
    return row > 0 ? QString::number(row) : QStringLiteral("整批");
}

} // namespace

QStringList RowIssueCells(const RowIssue& issue)
{
    return {rowName(issue.row), issue.blocking ? QStringLiteral("错误") : QStringLiteral("警告"), issue.field,
            issue.reason};
}

QString RowIssueLine(const RowIssue& issue)
{
    const QString where = issue.row > 0 ? QStringLiteral("第%1行 ").arg(issue.row) : rowName(0) + u' ';
    // Blocking issues carry no marker and warnings get 警告, so row 5 as a warning reads 第5行 警告
    // field: reason.
    return where + (issue.blocking ? QString() : QStringLiteral("警告 ")) + issue.field +
           QStringLiteral(": ") + issue.reason;
}
