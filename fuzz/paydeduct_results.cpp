#include "fuzzsupport.h"
#include "paydeduct/payresults.h"
#include "paydeduct/recordline.h"
#include "records/amounts.h"

#include <cstdlib>

// A downloaded result file, read as the browsing screen reads it. The one-pass reader must cut
// every file into the same cells as splitting it into records (lines that are not blank) and each
// record into cells, and count every record once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    (void)RefusedDownloadText(bytes);
    TPayTemplate payTemplate;
    payTemplate.Money = QStringLiteral("3");
    for (const char* separator : {"|", "::"}) {
        payTemplate.ListSeparator = QString::fromLatin1(separator);
        const TPayResults results = ReadPayResults(bytes, payTemplate);
        QString unreadable;
        QStringList lines = ResultFileLines(bytes, unreadable);
        lines.removeIf([](const QString& line) { return BlankTrimmed(line).isEmpty(); });
        const QList<QStringList> rows = RecordsToRows(lines, payTemplate.separator());
        if (results.rows.size() != rows.size() || results.totals.count != rows.size() ||
            results.successes.count + results.failures.count > results.totals.count)
            std::abort();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (results.rows[r] != rows[r])
                std::abort();
        }
    }
    return 0;
}
