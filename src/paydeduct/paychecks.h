#pragma once

#include "records/paytemplate.h"
#include "shell/rowissues.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rules every record meets before it goes to the bank, whether typed and saved, converted
// from a customer's file or imported as it was: the same checks for the upload and for the
// conversion's report.

// Why the amount field of a record line is unfit, or empty: the field goes to the bank as it is,
// so blanks around it are refused too, beside Save's checks.
QString RecordAmountProblem(QStringView field, const QString& columnTitle);

// The checks of one record at a time, for records that are not kept as a list.
class TPayRecordCheck
{
public:
    TPayRecordCheck(const TPayTemplate& payTemplate, QStringView separator);
    // The problem of the record at its 1-based place row; none for a blank record, which is not
    // sent.
    std::optional<RowIssue> problem(QStringView record, int row) const;

private:
    QString m_separator;
    int m_amountIndex;
    QString m_amountTitle;
};

// Every problem of the records, row = the record's 1-based place (its grid row). Blank records
// are passed over: they are not sent.
std::vector<RowIssue> CheckPayRecords(const QStringList& records, const TPayTemplate& payTemplate,
                                      QStringView separator);
