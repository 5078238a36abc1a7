#include "paydeduct/paychecks.h"

#include "paydeduct/recordline.h"
#include "records/amounts.h"

QString RecordAmountProblem(QStringView field, const QString& columnTitle)
{
    if (const QString problem = AmountCellProblem(field, columnTitle); !problem.isEmpty())
        return problem;
    if (TrimBlanks(field).size() != field.size())
        return QStringLiteral("金额前后不能有空格！");
    return {};
}

std::vector<RowIssue> CheckPayRecords(const QStringList& records, const TPayTemplate& payTemplate,
                                      QStringView separator)
{
    std::vector<RowIssue> issues;
    const int amountIndex = payTemplate.moneyColumn() - 1;
    const QString title = payTemplate.columnNames().value(amountIndex);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (TrimBlanks(records[i]).isEmpty())
            continue;
        const QStringList fields = RecordFields(records[i], separator);
        if (QString problem = RecordAmountProblem(fields.value(amountIndex), title); !problem.isEmpty())
            issues.push_back({int(i) + 1, title, std::move(problem)});
    }
    return issues;
}
