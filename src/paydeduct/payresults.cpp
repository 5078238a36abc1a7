#include "paydeduct/payresults.h"

#include "platform/gbk.h"
#include "records/amounts.h"
#include "server/htmltext.h"

QStringList ResultTitles(const TPayTemplate& payTemplate)
{
    return payTemplate.columnNames() << QStringLiteral("处理结果") << QStringLiteral("失败原因");
}

QStringList ResultFileLines(QByteArrayView bytes)
{
    QStringList lines = Gbk::decode(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> RefusedDownloadText(QByteArrayView bytes)
{
    // The page's mark is looked for in the bytes first, so a result file is not decoded twice.
    static const QByteArray mark = Gbk::encode(u"提示信息");
    if (!bytes.contains(mark))
        return std::nullopt;
    const QString text = Gbk::decode(bytes);
    if (!text.contains(QStringLiteral("提示信息")))
        return std::nullopt;
    return HtmlVisibleText(text).trimmed();
}

TResultRows::TResultRows(QString text, QStringView separator) : m_text(std::move(text))
{
    const QStringView all(m_text);
    const qsizetype lines = all.count(u'\n') + 1;
    m_rowFirstField.reserve(lines + 1);
    if (separator.size() == 1)
        m_fields.reserve(lines + all.count(separator.front()));
    qsizetype begin = 0;
    while (begin < all.size()) {
        const qsizetype newline = all.indexOf(u'\n', begin);
        const qsizetype next = newline < 0 ? all.size() : newline + 1;
        qsizetype end = newline < 0 ? all.size() : newline;
        if (end > begin && all[end - 1] == u'\r')
            --end;
        // Text after the last line break is a line unless nothing but a CR is left of it.
        if (newline >= 0 || end > begin)
            addLine(begin, end, separator);
        begin = next;
    }
}

void TResultRows::addLine(qsizetype begin, qsizetype end, QStringView separator)
{
    const QStringView line = QStringView(m_text).mid(begin, end - begin);
    qsizetype from = 0;
    for (qsizetype at; !separator.isEmpty() && (at = line.indexOf(separator, from)) >= 0;
         from = at + separator.size())
        m_fields.append({begin + from, begin + at});
    m_fields.append({begin + from, end});
    m_rowFirstField.append(m_fields.size());
}

QStringView TResultRows::cell(qsizetype row, qsizetype column) const
{
    const qsizetype first = m_rowFirstField[row];
    const qsizetype count = m_rowFirstField[row + 1] - first;
    if (column < 0 || column >= count)
        return {};
    const Span span = m_fields[first + column];
    // An empty cell that a separator ends reads as one blank, as a saved record writes it.
    if (span.begin == span.end && column + 1 < count)
        return u" ";
    return QStringView(m_text).mid(span.begin, span.end - span.begin);
}

QStringList TResultRows::operator[](qsizetype row) const
{
    QStringList cells;
    for (qsizetype column = 0; column < m_rowFirstField[row + 1] - m_rowFirstField[row]; ++column)
        cells.append(cell(row, column).toString());
    return cells;
}

TPayResults ReadPayResults(QByteArrayView bytes, const TPayTemplate& payTemplate)
{
    TPayResults results;
    results.rows = TResultRows(Gbk::decode(bytes), payTemplate.separator());
    const qsizetype amountColumn = payTemplate.moneyColumn() - 1;
    TPayTotals& totals = results.totals;
    for (qsizetype row = 0; row < results.rows.size(); ++row) {
        if (const std::optional<Currency> value =
                AmountValue(BlankTrimmed(results.rows.cell(row, amountColumn))))
            totals.sum += *value;
    }
    totals.count = int(results.rows.size());
    if (totals.count > 0 && results.rows.cell(totals.count - 1, 0).isEmpty())
        --totals.count;
    return results;
}

QString PayTotalsLine(const TPayTotals& totals)
{
    return QStringLiteral("合计金额：￥%1    总记录：%2").arg(totals.sumText()).arg(totals.count);
}
