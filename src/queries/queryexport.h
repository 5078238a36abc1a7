#pragma once

#include "queries/dealquery.h"

#include <QString>

#include <functional>
#include <optional>

// 导出全部: every page of the stored query fetched again, one after the other, and all rows written
// as one spreadsheet. Nothing is written unless every page came.

// Fetches page (1-based) into dataSet, whose paging then tells how many pages there are; the
// message of a failed request or reading, nullopt when the page came whole.
using TPageFetch = std::function<std::optional<QString>(int page, TRecordSet& dataSet)>;
// One page through fetch, refused when the bank answered another page than the one asked for
// (which would repeat or lose rows); the message when it failed, nullopt when it came whole.
std::optional<QString> FetchCheckedPage(const TPageFetch& fetch, int page, TRecordSet& dataSet);
// Told after each page; false stops the export.
using TPageProgress = std::function<bool(int pagesDone, int pages)>;

struct TExportResult
{
    enum class Outcome
    {
        Written,
        Cancelled,
        Failed
    };
    Outcome outcome = Outcome::Failed;
    QString message; // why it failed
    int rows = 0;    // rows written
};

// The rows of every page under the columns' titles, written to path (.xls or .xlsx by name).
// dataSet gives the fields and is used for the pages as they come.
TExportResult ExportAllPages(TRecordSet& dataSet, const QList<TGridColumn>& columns, const QString& path,
                             const TPageFetch& fetch, const TPageProgress& progress);
