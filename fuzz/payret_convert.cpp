#include "fuzzsupport.h"
#include "paydeduct/payresults.h"
#include "paydeduct/payretconvert.h"

// A downloaded result file made a workbook: the first byte gives the separator's length (0 to 3),
// the next that many bytes the separator, the rest the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t length = std::min<size_t>(data[0] % 4, size - 1);
    const QString separator = QString::fromLatin1(FuzzBytes(data + 1, length));
    QString unreadable;
    const QStringList lines = ResultFileLines(FuzzBytes(data + 1 + length, size - 1 - length), unreadable);
    (void)SeparatorMissingQuestion(separator);
    (void)ResultTextRows(lines, separator.isEmpty() ? QStringLiteral("|") : separator);
    return 0;
}
