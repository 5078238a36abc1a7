#pragma once

#include "paydeduct/recordline.h"
#include "records/paytemplate.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A downloaded result file read through the template its batch was made with: each record as
// submitted, then the bank's processing result and failure reason.

// The template's column titles followed by "处理结果" and "失败原因".
QStringList ResultTitles(const TPayTemplate& payTemplate);

// The lines of a result file (GBK; CR LF or LF); the empty text after a last line break is no line.
QStringList ResultFileLines(QByteArrayView bytes);

// The bank's page in place of a file: its visible text when the bytes are such a page.
std::optional<QString> RefusedDownloadText(QByteArrayView bytes);

// The rows of a result file cut into cells as RecordFields cuts a line. The file is decoded once
// and each cell is a view into that text: a file of 100,000 lines makes no string per cell.
class TResultRows
{
public:
    TResultRows() = default;
    // Lines as ResultFileLines gives them, each cut on the separator.
    TResultRows(QString text, QStringView separator);

    qsizetype size() const { return m_rowFirstField.size() - 1; }
    // The cell of a 0-based row and column; empty beyond the row's cells.
    QStringView cell(qsizetype row, qsizetype column) const;
    QStringList operator[](qsizetype row) const;

private:
    struct Span
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    void addLine(qsizetype begin, qsizetype end, QStringView separator);

    QString m_text;
    QList<Span> m_fields;                   // every row's cells, row after row
    QList<qsizetype> m_rowFirstField = {0}; // where each row's cells start in m_fields, then the end
};

struct TPayResults
{
    TResultRows rows;
    TPayTotals totals;
};

// A result file's rows split on the template's separator, and the total of its amount column.
TPayResults ReadPayResults(QByteArrayView bytes, const TPayTemplate& payTemplate);

// "合计金额：￥1,234.50    总记录：3"
QString PayTotalsLine(const TPayTotals& totals);
