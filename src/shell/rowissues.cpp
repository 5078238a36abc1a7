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

QStringList RowIssueCells(const RowIssue& issue)
{
    return {QString::number(issue.row), issue.blocking ? QStringLiteral("错误") : QStringLiteral("警告"),
            issue.field, issue.reason};
}

QString RowIssueLine(const RowIssue& issue)
{
    return QStringLiteral("第%1行 ").arg(issue.row) + (issue.blocking ? QString() : QStringLiteral("警告 ")) +
           issue.field + QStringLiteral(": ") + issue.reason;
}
