#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A problem of one row of a list found before the list leaves the program (an upload, an
// export): the clerk sees every problem at once, in one list, rather than one box per try.
struct RowIssue
{
    int row = 0; // 1-based row of the list the clerk sees; 0 for the list as a whole
    QString field;
    QString reason;
    bool blocking = true; // a broken rule; otherwise a warning the clerk may pass

    friend bool operator==(const RowIssue&, const RowIssue&) = default;
};

bool AnyBlocking(const std::vector<RowIssue>& issues);

// The list's columns: 行, 类别, 字段, 问题; and the cells of one issue.
QStringList RowIssueColumnTitles();
QStringList RowIssueCells(const RowIssue& issue);
// One issue as a line of text: "第3行 金额: 金额不能为负数！", "第5行 警告 收款账号、金额: …"; the list as
// a whole is named 整批.
QString RowIssueLine(const RowIssue& issue);
