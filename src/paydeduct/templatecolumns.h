#pragma once

#include "records/paytemplate.h"

#include <QList>
#include <QString>

// The column list of the template editor. The editor numbers positions 1, 2, 3 … in list order
// after every insert and delete; a template opened from a file keeps its stored positions until then.

void RenumberColumns(QList<TPayColumn>& columns);

// Why the list cannot stand as a template: a column without name or position, or a position met
// before. Empty when it can; *row is the 0-based offending column.
QString ColumnListProblem(const QList<TPayColumn>& columns, int* row = nullptr);

// The checks of saving a template; empty when it may be saved.
QString TemplateSaveProblem(const TPayTemplate& payTemplate);

// Whether a record column holds account numbers, by its name (账号, 帐号, 卡号). Such columns
// show AccountDigits digits whole by default.
bool IsAccountColumn(const QString& name);
constexpr int AccountDigits = 19;
