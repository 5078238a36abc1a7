#pragma once

#include "records/paytemplate.h"
#include "shell/rowissues.h"

#include <QString>
#include <QStringList>

#include <vector>

// The rules every record meets before it goes to the bank, whether typed and saved, converted
// from a customer's file or imported as it was: the same checks for the upload and for the
// conversion's report.

// Why the amount field of a record line is unfit, or empty: the field goes to the bank as it is,
// so blanks around it are refused too, beside Save's checks.
QString RecordAmountProblem(QStringView field, const QString& columnTitle);

// Every problem of the records, row = the record's 1-based place (its grid row). Blank records
// are passed over: they are not sent.
std::vector<RowIssue> CheckPayRecords(const QStringList& records, const TPayTemplate& payTemplate,
                                      QStringView separator);
