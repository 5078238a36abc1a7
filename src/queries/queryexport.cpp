/*
 * Exports every page of a stored query to one spreadsheet. Pages are fetched in order from 1, and
 * each is checked to be the page asked for. Their rows are gathered as text under the column
 * titles. The workbook is written only after the last page arrives, and only if progress never
 * asked to stop.
 */
#include "queries/queryexport.h"

#include "platform/spreadsheet.h"

namespace {

// The titles are the columns' field names and form the first row, which ExportAllPages leaves out
// of its row count.
QStringList titlesOf(const QList<TGridColumn>& columns)
{
    QStringList titles;
    for (const TGridColumn& column : columns)
        titles.append(column.Field);
    return titles;
}

void appendPage(const TRecordSet& dataSet, const QList<TGridColumn>& columns, QList<QStringList>& rows)
{
    // The field indexes are looked up once for each page, not once for each row.
    QList<int> fields;
    for (const TGridColumn& column : columns)
        fields.append(dataSet.FieldIndex(column.Field));
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        QStringList cells;
        for (int field : fields)
            cells.append(dataSet.Text(row, field));
        rows.append(cells);
    }
}

} // namespace

std::optional<QString> FetchCheckedPage(const TPageFetch& fetch, int page, TRecordSet& dataSet)
{
    if (std::optional<QString> error = fetch(page, dataSet))
        return error;
    // A page answered as another, for example page 2 answered as page 1, fails even though fetch
    // already read its rows into dataSet.
    if (dataSet.Paging.Page != page)
        return QStringLiteral("银行应答的页码（第%1页）与所请求的第%2页不符，没有取得全部数据。")
            .arg(dataSet.Paging.Page)
            .arg(page);
    return std::nullopt;
}

TExportResult ExportAllPages(TRecordSet& dataSet, const QList<TGridColumn>& columns, const QString& path,
                             const TPageFetch& fetch, const TPageProgress& progress)
{
    TExportResult result;
    QList<QStringList> rows{titlesOf(columns)};
    // Starts at 1 and is raised to the bank's page count after each page. A one-page result ends
    // after the first fetch, while PAGES 3 on page 1 leads on to pages 2 and 3.
    int pages = 1;
    for (int page = 1; page <= pages; ++page) {
        if (const std::optional<QString> error = FetchCheckedPage(fetch, page, dataSet)) {
            result.message = *error;
            return result;
        }
        appendPage(dataSet, columns, rows);
        pages = dataSet.Paging.Pages;
        // The max keeps the total shown at no less than the page just done when the bank reports
        // fewer pages.
        if (!progress(page, std::max(pages, page))) {
            result.outcome = TExportResult::Outcome::Cancelled;
            return result;
        }
    }
    // A failed write leaves the outcome Failed, with WriteWorkbook's message in result.message.
    if (!WriteWorkbook(path, rows, &result.message))
        return result;
    result.outcome = TExportResult::Outcome::Written;
    result.rows = int(rows.size()) - 1;
    return result;
}
