/*
 * Checks the amount field of pay record lines before sending. RecordAmountProblem adds a ban on
 * surrounding blanks to AmountCellProblem's rules; TPayRecordCheck reads the template's amount
 * column and title once and checks one record at a time; CheckPayRecords runs it over a list,
 * numbering rows from 1.
 */
#include "paydeduct/paychecks.h"

#include "paydeduct/recordline.h"
#include "records/amounts.h"

QString RecordAmountProblem(QStringView field, const QString& columnTitle)
{
    if (const QString problem = AmountCellProblem(field, columnTitle); !problem.isEmpty())
        return problem;
    // Checked after AmountCellProblem, so that message comes first; a field such as " 12.00" trims
    // shorter and is refused.
    if (BlankTrimmed(field).size() != field.size())
        return QStringLiteral("金额前后不能有空格！");
    return {};
}

// The template's money column counts from 1, so column 3 is field index 2; the title comes from
// columnNames().value, which is empty when out of range, and it relies on m_amountIndex being
// declared before m_amountTitle.
TPayRecordCheck::TPayRecordCheck(const TPayTemplate& payTemplate, QStringView separator)
    : m_separator(separator.toString()), m_amountIndex(payTemplate.moneyColumn() - 1),
      m_amountTitle(payTemplate.columnNames().value(m_amountIndex))
{}

std::optional<RowIssue> TPayRecordCheck::problem(QStringView record, int row) const
{
    if (BlankTrimmed(record).isEmpty())
        return std::nullopt;
    QString problem = RecordAmountProblem(RecordField(record, m_separator, m_amountIndex), m_amountTitle);
    if (problem.isEmpty())
        return std::nullopt;
    return RowIssue{row, m_amountTitle, std::move(problem)};
}

std::vector<RowIssue> CheckPayRecords(const QStringList& records, const TPayTemplate& payTemplate,
                                      QStringView separator)
{
    std::vector<RowIssue> issues;
    const TPayRecordCheck check(payTemplate, separator);
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Row numbers count from 1, so records[0] is reported as row 1.
        if (std::optional<RowIssue> issue = check.problem(records[i], int(i) + 1))
            issues.push_back(std::move(*issue));
    }
    return issues;
}
