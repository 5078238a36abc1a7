/*
 * Renumbers and checks the template editor's column list, and tests column names. Positions are
 * strings, so the checks compare them as text.
 */
#include "paydeduct/templatecolumns.h"

#include "records/amounts.h"

#include <QSet>

void RenumberColumns(QList<TPayColumn>& columns)
{
    for (int k = 0; k < columns.size(); ++k)
        columns[k].ColPosition = QString::number(k + 1);
}

QString ColumnListProblem(const QList<TPayColumn>& columns, int* row)
{
    QSet<QString> seen;
    for (int k = 0; k < columns.size(); ++k) {
        const TPayColumn& column = columns[k];
        QString problem;
        // A missing field is reported before a duplicate. Only columns that pass are recorded, so
        // the first repeat is the one flagged.
        if (column.ColName.isEmpty() || column.ColPosition.isEmpty())
            problem = QStringLiteral("请输入完整数据!");
        else if (seen.contains(column.ColPosition))
            problem = QStringLiteral("列位置不能重复,请重新输入!");
        if (!problem.isEmpty()) {
            if (row)
                *row = k;
            return problem;
        }
        seen.insert(column.ColPosition);
    }
    return {};
}

QString TemplateSaveProblem(const TPayTemplate& payTemplate)
{
    // Money holds a 1-based column number: with 3 columns, " 4" trims to 4 and fails.
    if (TrimBlanks(payTemplate.Money).toInt() > payTemplate.Columns.size())
        return QStringLiteral("请重新指定金额列");
    return {};
}

bool IsAccountColumn(const QString& name)
{
    for (const char16_t* word : {u"账号", u"帐号", u"卡号"}) {
        if (name.contains(QString::fromUtf16(word)))
            return true;
    }
    return false;
}
