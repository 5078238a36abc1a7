/*
 * Rebuilds the failed rows of a result as lines of the customer file. The result flag is read from
 * the column just after the template's fields, each field is placed at its template position, and
 * the lines are joined with CR LF and encoded as GBK.
 */
#include "paydeduct/failedrecords.h"

#include "platform/gbk.h"
#include "records/amounts.h"

#include <algorithm>

QStringList FailedRecordLines(const TResultRows& rows, const TPayTemplate& payTemplate)
{
    const QList<int> positions = payTemplate.columnPositions();
    const int resultColumn = int(positions.size());
    // The line has as many columns as the highest position; fields at positions below 1 are left
    // out. Example: positions {2, 0, 3} with fields a, b, c and "|" give "|a|c|": column 1 is
    // empty and b is dropped.
    const int fileColumns = positions.isEmpty() ? 0 : *std::max_element(positions.begin(), positions.end());
    const QString separator = payTemplate.separator();
    QStringList lines;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!IsFailedResult(rows.cell(row, resultColumn)))
            continue;
        // Columns that no field fills stay empty but still get their separator.
        QStringList cells(fileColumns);
        for (int k = 0; k < positions.size(); ++k) {
            if (positions[k] >= 1)
                cells[positions[k] - 1] = rows.cell(row, k).toString();
        }
        QString line;
        for (const QString& cell : cells)
            line += cell + separator;
        lines.append(line);
    }
    return lines;
}

QByteArray FailedRecordsBytes(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // The final line also ends with CR LF; an empty list gives an empty file.
    return Gbk::encode(text);
}
