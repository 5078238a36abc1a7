/*
 * Reads a result file returned for a batch: it tells a refused-download page from data, splits the
 * decoded text into rows and cells without copying, and totals the amounts overall, for successes
 * and for failures. TResultRows keeps the whole text and records, for each non-blank line, the
 * spans of its fields, with m_rowFirstField giving where each row's spans begin and end.
 * ReadPayResults builds the rows, then reads the amount at the template's money column and the
 * outcome in the column just past the template's columns. ResultTotalsLine formats the three
 * totals.
 */
#include "paydeduct/payresults.h"

#include "platform/gbk.h"
#include "records/amounts.h"
#include "server/htmltext.h"

QStringList ResultTitles(const TPayTemplate& payTemplate)
{
    // The result file carries two columns beyond the template's own, and these name them.
    return payTemplate.columnNames() << QStringLiteral("处理结果") << QStringLiteral("失败原因");
}

QStringList ResultFileLines(QByteArrayView bytes, QString& unreadable)
{
    TextLines text = DecodeTextLines(bytes);
    unreadable = text.problem();
    return std::move(text.lines);
}

std::optional<QString> RefusedDownloadText(QByteArrayView bytes)
{
    // The page's mark is looked for in the bytes first, so a result file is not decoded twice.
    static const QByteArray mark = Gbk::encode(u"提示信息");
    if (!bytes.contains(mark))
        return std::nullopt;
    // The raw bytes can hold the mark by chance, so the decoded text is checked again.
    const QString text = Gbk::decode(bytes);
    if (!text.contains(QStringLiteral("提示信息")))
        return std::nullopt;
    return HtmlVisibleText(text).trimmed();
}

TResultRows::TResultRows(QString text, QStringView separator) : m_text(std::move(text))
{
    const QStringView all(m_text);
    // One line more than the newline count, with one spare entry. For a single-character
    // separator, the field spans cannot exceed one per line plus one per separator.
    const qsizetype lines = all.count(u'\n') + 1;
    m_rowFirstField.reserve(lines + 1);
    if (separator.size() == 1)
        m_fields.reserve(lines + all.count(separator.front()));
    qsizetype begin = 0;
    int line = 0;
    while (begin < all.size()) {
        const qsizetype newline = all.indexOf(u'\n', begin);
        const qsizetype next = newline < 0 ? all.size() : newline + 1;
        const qsizetype end = newline < 0 ? all.size() : newline;
        ++line;
        // Blank lines get no row but still advance line, so m_rowLine maps each row to its 1-based
        // line in the text.
        if (!BlankTrimmed(all.mid(begin, end - begin)).isEmpty())
            addLine(begin, end, separator, line);
        begin = next;
    }
}

void TResultRows::addLine(qsizetype begin, qsizetype end, QStringView separator, int lineNumber)
{
    m_rowLine.append(lineNumber);
    const QStringView line = QStringView(m_text).mid(begin, end - begin);
    qsizetype from = 0;
    // Spans are offsets into m_text. For "a||b" and "|" they are "a", an empty span and "b". An
    // empty separator leaves the whole line as one field.
    for (qsizetype at; !separator.isEmpty() && (at = line.indexOf(separator, from)) >= 0;
         from = at + separator.size())
        m_fields.append({begin + from, begin + at});
    m_fields.append({begin + from, end});
    // Appending the row's end index makes row r's spans run from m_rowFirstField[r] up to
    // m_rowFirstField[r + 1].
    m_rowFirstField.append(m_fields.size());
}

QStringView TResultRows::cell(qsizetype row, qsizetype column) const
{
    const qsizetype first = m_rowFirstField[row];
    const qsizetype count = m_rowFirstField[row + 1] - first;
    // A column past the row's fields reads as empty. Row itself is not checked.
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

std::optional<Currency> ResultAmount(QStringView text)
{
    if (const std::optional<Currency> plain = AmountValue(text))
        return plain;
    // Grouped: 1 to 3 digits, then groups of ",ddd", then an optional fraction.
    const QStringView trimmed = BlankTrimmed(text);
    const qsizetype point = trimmed.indexOf(u'.');
    // The minus sign is set aside only for checking the groups. "-1,234.50" gives the groups "1"
    // and "234", then parses as "-1234.50", while "12,34" is refused.
    const QStringView whole =
        trimmed.left(point < 0 ? trimmed.size() : point).mid(trimmed.startsWith(u'-') ? 1 : 0);
    const QList<QStringView> groups = whole.split(u',');
    if (groups.size() < 2 || groups.front().isEmpty() || groups.front().size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3)
            return std::nullopt;
    }
    QString ungrouped = trimmed.toString();
    ungrouped.remove(u',');
    return AmountValue(ungrouped);
}

namespace {

void add(TPayTotals& totals, Currency amount)
{
    totals.sum += amount;
    ++totals.count;
}

} // namespace

TPayResults ReadPayResults(QByteArrayView bytes, const TPayTemplate& payTemplate, TextEncoding encoding)
{
    TPayResults results;
    TextLines text = DecodeTextLines(bytes, encoding);
    results.unreadable = text.problem();
    // The lines are joined again so TResultRows holds one text. An unreadable file still yields
    // rows for the lines before the bad one.
    results.rows = TResultRows(text.lines.join(u'\n'), payTemplate.separator());
    const qsizetype amountColumn = payTemplate.moneyColumn() - 1;
    const qsizetype resultColumn = payTemplate.Columns.size();
    for (qsizetype row = 0; row < results.rows.size(); ++row) {
        const QStringView amountText = BlankTrimmed(results.rows.cell(row, amountColumn));
        const std::optional<Currency> amount = ResultAmount(amountText);
        // An unreadable amount counts as zero, and only the first such line is named. An empty
        // amount also counts as zero without being named.
        if (!amount && !amountText.isEmpty() && results.badAmountLine == 0)
            results.badAmountLine = results.rows.lineOf(row);
        const Currency value = amount.value_or(Currency());
        add(results.totals, value);
        const QStringView outcome = BlankTrimmed(results.rows.cell(row, resultColumn));
        // An outcome that is neither success nor failure counts only in the overall totals.
        if (outcome.startsWith(u"成功"))
            add(results.successes, value);
        else if (IsFailedResult(outcome))
            add(results.failures, value);
    }
    return results;
}

bool IsFailedResult(QStringView result)
{
    // Matches 失败 anywhere in the text, not only at its start.
    return result.contains(u"失败");
}

QString PayTotalsLine(const TPayTotals& totals)
{
    return QStringLiteral("合计金额：￥%1    总记录：%2").arg(totals.sumText()).arg(totals.count);
}

QString ResultTotalsLine(const TPayResults& results)
{
    QString line = PayTotalsLine(results.totals) + QStringLiteral("    成功：%1笔 ￥%2    失败：%3笔 ￥%4")
                                                       .arg(results.successes.count)
                                                       .arg(results.successes.sumText())
                                                       .arg(results.failures.count)
                                                       .arg(results.failures.sumText());
    if (results.badAmountLine > 0)
        line += QStringLiteral("    第%1行的金额不是数字，未计入合计").arg(results.badAmountLine);
    return line;
}
