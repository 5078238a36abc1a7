#pragma once

#include "paydeduct/recordline.h"
#include "platform/textfile.h"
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

// The lines of a result file (GBK or UTF-8, read by the text-file reader; CR LF or LF); the empty
// text after a last line break is no line. When a line cannot be read, the lines before it, with
// unreadable naming it (else empty): a caller must not take them for the whole file.
QStringList ResultFileLines(QByteArrayView bytes, QString& unreadable);

// The bank's page in place of a file: its visible text when the bytes are such a page.
std::optional<QString> RefusedDownloadText(QByteArrayView bytes);

// The records of a result file cut into cells as RecordFields cuts a line. The file is decoded once
// and each cell is a view into that text: a file of 100,000 lines makes no string per cell. Blank
// lines are no records and make no row.
class TResultRows
{
public:
    TResultRows() = default;
    // Lines as ResultFileLines gives them, joined by LF; each is cut on the separator.
    TResultRows(QString text, QStringView separator);

    qsizetype size() const { return m_rowFirstField.size() - 1; }
    // The 1-based line of the file a row was read from.
    int lineOf(qsizetype row) const { return m_rowLine[row]; }
    // The cell of a 0-based row and column; empty beyond the row's cells.
    QStringView cell(qsizetype row, qsizetype column) const;
    QStringList operator[](qsizetype row) const;

private:
    struct Span
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    void addLine(qsizetype begin, qsizetype end, QStringView separator, int line);

    QString m_text;
    QList<int> m_rowLine;
    QList<Span> m_fields;                   // every row's cells, row after row
    QList<qsizetype> m_rowFirstField = {0}; // where each row's cells start in m_fields, then the end
};

// An amount as a result file may write it: a plain number, or one grouped by thousands
// ("1,000.00"). nullopt when it is neither.
std::optional<Currency> ResultAmount(QStringView text);

struct TPayResults
{
    TResultRows rows;
    TPayTotals totals;    // every record
    TPayTotals successes; // records whose result is 成功
    TPayTotals failures;  // records whose result says 失败
    // The first line whose amount is no number (and is left out of every sum), or 0.
    int badAmountLine = 0;
    // Why the file could not be read whole (the text-file reader's problem); rows then hold the
    // records before that line.
    QString unreadable;
};

// Whether a 处理结果 says the record failed. Only a stated failure counts: a record still in
// process or of an unknown state is never offered for a second payment, nor summed as failed.
bool IsFailedResult(QStringView result);

// A result file's records split on the template's separator, and the totals of its amount column:
// over all records, over the successes and over the failures (the column after the template's).
TPayResults ReadPayResults(QByteArrayView bytes, const TPayTemplate& payTemplate,
                           TextEncoding encoding = TextEncoding::Guess);

// "合计金额：￥1,234.50    总记录：3"
QString PayTotalsLine(const TPayTotals& totals);
// The result screen's line: the totals, then "成功：2笔 ￥1,000.00    失败：1笔 ￥234.50", and a note
// naming the first amount left out.
QString ResultTotalsLine(const TPayResults& results);
