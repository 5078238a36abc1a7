/*
 * Converts between record lines, cut into fields on the template's separator, and grid rows,
 * checking cells before they are joined. RecordFields and RecordField share forEachRecordField, so
 * both cut a line the same way. RowsToRecords checks each row's amount, then every titled cell's
 * text, and stops at the first problem. TRecordFileBytes and ExportTextBytes write records as GBK
 * lines joined by CR LF. The remaining functions export sheet rows and XML, sum amount columns and
 * search rows.
 */
#include "paydeduct/recordline.h"

#include "platform/gbk.h"
#include "records/amounts.h"
#include "records/separatorbytes.h"
#include "records/xmlstore.h"
#include "shell/zurevgridlogic.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>

namespace {

QString CellName(int row, const QString& title)
{
    return QStringLiteral("第%1行“%2”列").arg(row).arg(title);
}

QString CellAt(const QStringList& row, int column)
{
    // Out-of-range columns, negative ones included, read as empty, so short rows need no padding.
    return column >= 0 && column < row.size() ? row[column] : QString();
}

// An element name made from a column title: characters a name cannot hold become "_".
QByteArray ElementName(const QString& title)
{
    QString name;
    for (QChar c : title) {
        const bool allowed = c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
        name.append(allowed ? c : u'_');
    }
    // Example: "1号" becomes "_1号", "xmlId" becomes "_xmlId" and an empty title becomes "_"; "金额
    // (元)" becomes "金额__元_".
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_') ||
        name.startsWith(QStringLiteral("xml"), Qt::CaseInsensitive))
        name.prepend(u'_');
    return name.toUtf8();
}

// With a separator of several characters, a cell that ends as the separator begins runs into it:
// "a:" before "::" reads back as "a" and ":".
bool RunsIntoSeparator(QStringView cell, QStringView separator)
{
    // A single-character separator cannot run into a cell this way.
    if (separator.size() < 2)
        return false;
    const QString joint = cell.right(separator.size() - 1).toString() + separator;
    // Example with "::": cell "a:" makes ":::", where "::" first occurs at 0, before its last
    // place 1, so it runs in. Cell "a" makes "a::", found only at 1, so it does not.
    return joint.indexOf(separator) < joint.size() - separator.size();
}

// Digits, then a point followed by at least one digit or nothing.
bool IsPlainAmount(QStringView amount)
{
    const qsizetype point = amount.indexOf(u'.');
    const QStringView whole = point < 0 ? amount : amount.left(point);
    const QStringView fraction = point < 0 ? QStringView() : amount.mid(point + 1);
    const auto digits = [](QStringView part) {
        return !part.isEmpty() &&
               std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Example: "12" and "12.50" pass, while ".5", "12.", "-1", "1,000" and "1.2.3" fail; the last
    // fails because the part after the first point holds a point.
    return digits(whole) && (point < 0 || digits(fraction));
}

} // namespace

std::optional<Currency> AmountValue(QStringView text)
{
    return Currency::parse(text);
}

QString HiddenSeparatorRecordsWarning(const QStringList& records, const QStringList& titles,
                                      QStringView separator)
{
    // Rows are 1-based here, hence records[row - 1]; a column without a title is named by its
    // 1-based number.
    const auto fieldsOf = [&](int row) {
        std::vector<NamedText> fields;
        const QStringList cells = RecordFields(records[row - 1], separator);
        for (qsizetype c = 0; c < cells.size(); ++c)
            fields.push_back(
                {QStringLiteral("“%1”列").arg(titles.value(c, QString::number(c + 1))), cells[c]});
        return fields;
    };
    return FirstHiddenSeparatorWarning(
        int(records.size()), fieldsOf, [](int row) { return QStringLiteral("第%1行").arg(row); }, separator);
}

namespace {

// Hands each field of a record line to take, as RecordFields cuts it; stops when take returns false.
template <class Take> void forEachRecordField(QStringView line, QStringView separator, const Take& take)
{
    // With no separator the whole line is one field.
    if (separator.isEmpty()) {
        take(line);
        return;
    }
    // Each field up to the next separator is handed on, an empty one as a single blank; the text
    // after the last separator is the final field even when empty. Example with "|": "a||b|" gives
    // "a", " ", "b", "".
    for (qsizetype at = line.indexOf(separator); at >= 0; at = line.indexOf(separator)) {
        if (!take(at == 0 ? QStringView(u" ") : line.left(at)))
            return;
        line = line.mid(at + separator.size());
    }
    take(line);
}

} // namespace

QStringList RecordFields(QStringView line, QStringView separator)
{
    QStringList fields;
    forEachRecordField(line, separator, [&](QStringView field) {
        fields.append(field.toString());
        return true;
    });
    return fields;
}

QStringView RecordField(QStringView line, QStringView separator, qsizetype index)
{
    QStringView found;
    if (index < 0)
        return found;
    // Counts index down and stops at the wanted field, so no list of fields is built. An index
    // past the last field leaves the view empty.
    forEachRecordField(line, separator, [&](QStringView field) {
        if (index-- > 0)
            return true;
        found = field;
        return false;
    });
    return found;
}

QString CellTextProblem(QStringView cell, QStringView separator, const std::function<QString()>& where)
{
    // Only the first problem is reported, in order: the separator inside the cell, the cell's end
    // running into a multi-character separator, a line break, then a character GBK cannot hold.
    // where is called only once a problem is found.
    if (!separator.isEmpty() && cell.contains(separator))
        return where() + QStringLiteral("含有分隔符“%1”，会把一项分成两项").arg(separator);
    if (RunsIntoSeparator(cell, separator))
        return where() + QStringLiteral("的末尾与分隔符“%1”相连，会把一项分成两项").arg(separator);
    if (cell.contains(u'\n') || cell.contains(u'\r'))
        return where() + QStringLiteral("含有换行符，会把一条记录分成两条");
    qsizetype bad = 0;
    if (!Gbk::canEncode(cell, &bad)) {
        // A surrogate pair is shown whole, so the message names the character rather than half of
        // it.
        const qsizetype length = cell[bad].isHighSurrogate() && bad + 1 < cell.size() ? 2 : 1;
        return where() + QStringLiteral("含有无法保存的字符“%1”").arg(cell.mid(bad, length));
    }
    return {};
}

QString AmountCellProblem(QStringView cell, const QString& columnTitle)
{
    // The order decides the message. Example: "1.005" reports decimals, "-0" reports the sign,
    // "0.00" reports zero, and "1,000" reports the column.
    const QString amount = TrimBlanks(cell);
    const qsizetype point = amount.indexOf(u'.');
    if (point >= 0 && amount.size() - point - 1 > 2)
        return QStringLiteral("金额不能超过两位小数！");
    if (amount.startsWith(u'-'))
        return QStringLiteral("金额不能为负数！");
    const std::optional<Currency> value = AmountValue(amount);
    if (value && value->isZero())
        return QStringLiteral("金额不能为零！");
    // The bank reads digits with an optional point and decimals: no sign, no bare point.
    if (!value || !IsPlainAmount(amount))
        return columnTitle + QStringLiteral("列是金额列,请输入正确的数值");
    return {};
}

QStringList RowsToRecords(const QList<QStringList>& rows, const QStringList& titles, int moneyColumn,
                          QStringView separator, TCellProblem* problem)
{
    QStringList records;
    records.reserve(rows.size());
    // moneyColumn is 1-based while cells are 0-based.
    const int amountIndex = moneyColumn - 1;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        QString message = AmountCellProblem(CellAt(row, amountIndex), titles.value(amountIndex));
        int column = amountIndex;
        for (int c = 0; message.isEmpty() && c < titles.size(); ++c) {
            message = CellTextProblem(CellAt(row, c), separator, [&] { return CellName(r + 1, titles[c]); });
            column = c;
        }
        // The problem holds the 0-based row and column; the records made before that row are
        // returned, so a short result means a problem.
        if (!message.isEmpty()) {
            if (problem)
                *problem = {message, r, column};
            return records;
        }
        // The amount goes as checked, without the blanks typed around it.
        const auto cellOf = [&](int c) {
            return c == amountIndex ? TrimBlanks(CellAt(row, c)) : CellAt(row, c);
        };
        // Only columns that have titles are joined. The first cell goes as it is, even when blank,
        // while a blank later cell becomes a single space so its field is not empty.
        QString line = cellOf(0);
        for (int c = 1; c < titles.size(); ++c) {
            const QString cell = cellOf(c);
            line += separator;
            line += TrimBlanks(cell).isEmpty() ? QStringLiteral(" ") : cell;
        }
        records.append(line);
    }
    return records;
}

QList<QStringList> RecordsToRows(const QStringList& records, QStringView separator)
{
    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const QString& record : records)
        rows.append(RecordFields(record, separator));
    return rows;
}

QString TPayTotals::sumText() const
{
    return sum.toFixed2(true);
}

TPayTotals RowTotals(const QList<QStringList>& rows, int moneyColumn)
{
    TPayTotals totals;
    for (const QStringList& row : rows) {
        // A row whose amount does not parse adds nothing to the sum but still counts.
        if (const std::optional<Currency> value = AmountValue(TrimBlanks(CellAt(row, moneyColumn - 1))))
            totals.sum += *value;
    }
    totals.count = int(rows.size());
    // A last row whose first cell is empty is left out of the count; an empty row anywhere else
    // still counts.
    if (!rows.isEmpty() && CellAt(rows.constLast(), 0).isEmpty())
        --totals.count;
    return totals;
}

TRecordFileBytes::TRecordFileBytes(QStringView separator, bool endSign)
    : m_endSign(endSign ? Gbk::encode(separator) : QByteArray())
{}

bool TRecordFileBytes::add(QStringView record, TCellProblem* problem)
{
    // The index advances for every record, blank ones too, so a message names the record's place
    // in the input.
    const int index = m_records++;
    if (BlankTrimmed(record).isEmpty())
        return true;
    if (!Gbk::encodeStrict(record, m_encoded)) {
        qsizetype bad = 0;
        Gbk::canEncode(record, &bad);
        if (problem)
            *problem = {QStringLiteral("第%1条记录含有无法保存的字符“%2”").arg(index + 1).arg(record[bad]),
                        index, -1};
        return false;
    }
    // Records are joined by CR LF with none after the last, and blank records write nothing at
    // all.
    if (m_anyWritten)
        m_bytes += "\r\n";
    m_anyWritten = true;
    m_bytes += m_encoded;
    m_bytes += m_endSign;
    return true;
}

bool TRecordFileBytes::writeTo(QIODevice& device)
{
    // The buffer is emptied whether or not the write succeeded, so a caller writing in blocks
    // calls add and then writeTo for each block.
    const bool written = device.write(m_bytes) == m_bytes.size();
    m_bytes.resize(0); // its room is kept for the next block
    return written;
}

std::optional<QByteArray> ExportTextBytes(const QStringList& records, QStringView separator, bool endSign,
                                          TCellProblem* problem)
{
    // An estimate of each record's characters plus separator and CR LF; the extra quarter gives
    // more room.
    qsizetype size = 0;
    for (const QString& record : records)
        size += record.size() + separator.size() + 2;
    TRecordFileBytes file(separator, endSign);
    file.reserve(size + size / 4);
    for (const QString& record : records) {
        // Any record that cannot be encoded makes the whole result nullopt, with problem naming
        // it.
        if (!file.add(record, problem))
            return std::nullopt;
    }
    return file.bytes();
}

QList<QStringList> ExportSheetRows(const QStringList& records, const QStringList& titles,
                                   QStringView separator)
{
    // The first row is the titles, then one row per record as RecordFields cuts it.
    QList<QStringList> rows{titles};
    rows.append(RecordsToRows(records, separator));
    return rows;
}

QByteArray RecordsXmlBytes(const QStringList& records, const QStringList& titles, QStringView separator)
{
    QList<QByteArray> names;
    for (const QString& title : titles)
        names.append(ElementName(title));
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Templates");
    // Each record becomes a Record element with one child per title. Fields beyond the titles are
    // dropped and missing ones are written empty.
    for (const QString& record : records) {
        pugi::xml_node element = root.append_child("Record");
        const QStringList fields = RecordFields(record, separator);
        for (int c = 0; c < names.size(); ++c)
            element.append_child(names[c].constData()).text().set(CellAt(fields, c).toUtf8().constData());
    }
    return GbXmlBytes(document);
}

QString RecordsXmlName(const QString& exportedPath)
{
    // Only a name is returned, with no folder: "C:/out/pay.v1.txt" gives "pay.v1.xml".
    return QFileInfo(exportedPath).completeBaseName() + QStringLiteral(".xml");
}

int FindRow(const QList<QStringList>& rows, const TZurevGridSearchData& search, int from)
{
    // A negative from starts at 0. Empty cells are skipped, so an empty cell never matches; the
    // result is the first matching row or -1.
    for (int r = std::max(from, 0); r < rows.size(); ++r) {
        const QString cell = CellAt(rows[r], search.SearchCol);
        if (!cell.isEmpty() && SearchMatches(cell, search.SearchText, search.MatchMode))
            return r;
    }
    return -1;
}
