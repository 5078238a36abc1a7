#include "fuzzsupport.h"
#include "paydeduct/payresults.h"

#include <array>

// A downloaded result file read through a template: the first three bytes pick the template's
// separator, amount column and number of columns, the rest is the file as the bank sent it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const std::array<QString, 5> separators{QStringLiteral("|"), QStringLiteral(","),
                                                   QStringLiteral("\\"), QStringLiteral("丨"), QString()};
    TPayTemplate payTemplate;
    payTemplate.ListSeparator = separators[data[0] % separators.size()];
    payTemplate.IfAddEndSign = data[0] & 0x80 ? QStringLiteral("1") : QStringLiteral("0");
    payTemplate.Money = QString::number(data[1] % 12 - 1); // -1 and 0 are no column
    for (int column = 1; column <= data[2] % 10; ++column)
        payTemplate.Columns.append({QStringLiteral("列%1").arg(column), QString::number(column)});
    const QByteArrayView file(data + 3, qsizetype(size - 3));
    (void)RefusedDownloadText(file);
    QString unreadable;
    (void)ResultFileLines(file, unreadable);
    const TPayResults results = ReadPayResults(file, payTemplate);
    (void)PayTotalsLine(results.totals);
    (void)ResultTitles(payTemplate);
    return 0;
}
