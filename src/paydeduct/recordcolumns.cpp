/*
 * Rebuilds a grid's columns from titles. Each column starts 120 wide, is fitted to its title and,
 * for an account column, to AccountDigits digits; an empty list still leaves one blank column.
 */
#include "paydeduct/recordcolumns.h"

#include "paydeduct/templatecolumns.h"
#include "shell/zurevgrid.h"

namespace {

constexpr int kColumnWidth = 120;

} // namespace

void ShowRecordColumns(TZurevGrid& grid, const QStringList& titles)
{
    TZurevColumns& columns = grid.Columns();
    columns.Clear();
    for (const QString& title : titles) {
        TZurevColumn& column = columns.Add(title, kColumnWidth, Qt::AlignLeft);
        column.FitText(title);
        if (IsAccountColumn(title))
            column.FitDigits(AccountDigits);
    }
    if (titles.isEmpty())
        columns.Add(QString(), kColumnWidth, Qt::AlignLeft);
}
