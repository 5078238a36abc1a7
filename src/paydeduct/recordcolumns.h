#pragma once

#include <QStringList>

class TZurevGrid;

// Gives the record and result grids one column per title, left aligned, each wide enough for its
// title and an account column for a whole account number; no title gives one blank column.
void ShowRecordColumns(TZurevGrid& grid, const QStringList& titles);
