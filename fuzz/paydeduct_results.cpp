#include "fuzzsupport.h"
#include "paydeduct/payresults.h"
#include "paydeduct/recordline.h"

#include <cstdlib>

// A downloaded result file, read as the browsing screen reads it. The one-pass reader must cut
// every file into the same cells and totals as splitting it into lines and each line into cells.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    (void)RefusedDownloadText(bytes);
    TPayTemplate payTemplate;
    payTemplate.Money = QStringLiteral("3");
    for (const char* separator : {"|", "::"}) {
        payTemplate.ListSeparator = QString::fromLatin1(separator);
        const TPayResults results = ReadPayResults(bytes, payTemplate);
        const QList<QStringList> rows = RecordsToRows(ResultFileLines(bytes), payTemplate.separator());
        const TPayTotals totals = RowTotals(rows, payTemplate.moneyColumn());
        if (results.rows.size() != rows.size() || results.totals.sum != totals.sum ||
            results.totals.count != totals.count)
            std::abort();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (results.rows[r] != rows[r])
                std::abort();
        }
    }
    return 0;
}
