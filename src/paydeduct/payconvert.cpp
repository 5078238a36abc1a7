/*
 * Converts a customer's text file or spreadsheet into record lines by picking fields through the
 * template's columns. ReadPaySource and TextSource load a file whole into a TPaySource, and a
 * RowMapper, built once per conversion, keeps the template's separator, column positions and
 * amount column. The mapper turns one 1-based row at a time into a RowMapping: a verdict plus
 * field views into the source's text. ConvertSource walks the range, collects the joined records
 * and stops at the first refused row. ConvertRow and PreviewRows map single rows for display, and
 * ConvertTextBytes streams a text file through the same mapper without keeping its lines.
 */
#include "paydeduct/payconvert.h"

#include "paydeduct/recordline.h"
#include "platform/gbk.h"
#include "records/amounts.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

namespace {

using FieldViews = QVarLengthArray<QStringView, 16>;

QString ConvertFailed()
{
    return QStringLiteral("转换文件失败，请检查文件格式");
}

// Only pieces that a separator follows are fields: text after the last separator is ignored.
void SplitFollowed(QStringView line, QStringView separator, FieldViews& fields)
{
    // For "a|b|c" and "|" the fields are "a" and "b", and "a|b|" gives the same two. A line
    // without the separator gives none. The separator must not be empty, or indexOf finds it at 0
    // forever; FileSeparator guarantees that.
    for (qsizetype at = line.indexOf(separator); at >= 0; at = line.indexOf(separator)) {
        fields.append(line.left(at));
        line = line.mid(at + separator.size());
    }
}

QString FileSeparator(const TConvertRange& range)
{
    // A blank or empty separator falls back to "|", so splitting always has something to cut on.
    const QString trimmed = TrimBlanks(range.fileSeparator);
    return trimmed.isEmpty() ? QStringLiteral("|") : trimmed;
}

QString AmountRefused(int row)
{
    return QStringLiteral("第") + QString::number(row) + QStringLiteral("记录的金额列数据有误！");
}

QString BlankLineRefused(int row)
{
    return QStringLiteral("第%1行是空行，请检查文件格式").arg(row);
}

QString Where(int row, const TPayColumn& column)
{
    return QStringLiteral("第%1行“%2”列").arg(row).arg(column.ColName);
}

// The taken fields of one row and its verdict; the fields view the source's own text.
struct RowMapping
{
    RowVerdict verdict = RowVerdict::Kept;
    // On a stop this still holds the fields taken before the refused one, so a preview can show
    // how far the row got.
    FieldViews fields;
    QString reason;
};

// What a conversion reads of the template once, rather than for every cell.
class RowMapper
{
public:
    // Holds references to the source and template, so both must outlive the mapper. m_amountIndex
    // is the 0-based template column k of the amount, while m_positions holds each column's
    // 1-based field or cell position.
    RowMapper(const TPaySource& source, const TPayTemplate& payTemplate, const TConvertRange& range)
        : m_source(source), m_template(payTemplate), m_separator(payTemplate.separator()),
          m_fileSeparator(FileSeparator(range)), m_amountIndex(payTemplate.moneyColumn() - 1)
    {
        for (const TPayColumn& column : payTemplate.Columns)
            m_positions.append(column.position());
    }

    const QString& separator() const { return m_separator; }

    RowMapping map(int row) const
    {
        // Row is 1-based and is not checked for text sources: callers keep it within 1..rowCount,
        // as ConvertRow and ConvertSource do through LastRow.
        if (m_source.kind == PayFileKind::Text)
            return mapTextLine(m_source.lines[row - 1], row);
        return mapSheetRow(row);
    }

    // Public so that ConvertTextBytes can hand it lines that its own source does not hold.
    RowMapping mapTextLine(QStringView line, int row) const
    {
        RowMapping mapping;
        FieldViews lineFields;
        // Trimming first keeps outer blanks out of the first and last fields, and lets a blank
        // line stop the whole conversion.
        line = BlankTrimmed(line);
        if (line.isEmpty())
            return {RowVerdict::Stop, {}, BlankLineRefused(row)};
        SplitFollowed(line, m_fileSeparator, lineFields);
        if (lineFields.isEmpty())
            return {RowVerdict::Stop,
                    {},
                    QStringLiteral("第%1行没有分隔符“%2”，请检查文件格式").arg(row).arg(m_fileSeparator)};
        const bool checkText = lineNeedsCellChecks(line);
        for (int k = 0; k < m_positions.size(); ++k) {
            const int position = m_positions[k];
            // With fields "a","b","c" from "a|b|c|", a column at position 4 stops the row with
            // "第N行只有3项，…要取第4项". Position 0 or below also stops here.
            if (position < 1 || position > lineFields.size()) {
                mapping.verdict = RowVerdict::Stop;
                mapping.reason = QStringLiteral("第%1行只有%2项，“%3”列要取第%4项")
                                     .arg(row)
                                     .arg(lineFields.size())
                                     .arg(m_template.Columns[k].ColName)
                                     .arg(position);
                return mapping;
            }
            if (!take(mapping, lineFields[position - 1], row, k, checkText, false))
                return mapping;
        }
        return mapping;
    }

private:
    // Checks one taken field; false with the mapping stopped when it is refused. A field of a line
    // that holds nothing unfit as a whole needs no check of its text.
    bool take(RowMapping& mapping, QStringView field, int row, int k, bool checkText,
              bool emptyAmountAllowed) const
    {
        // Sheets pass emptyAmountAllowed so an empty amount cell can reach the empty-cell handling
        // as Dropped or Skipped. Text lines require a readable amount.
        if (k == m_amountIndex && !(emptyAmountAllowed && field.isEmpty()) && !AmountValue(field)) {
            mapping = {RowVerdict::Stop, mapping.fields, AmountRefused(row)};
            return false;
        }
        if (checkText) {
            // The row and column name are handed over as a function rather than a prebuilt string.
            const QString problem =
                CellTextProblem(field, m_separator, [&] { return Where(row, m_template.Columns[k]); });
            if (!problem.isEmpty()) {
                mapping = {RowVerdict::Stop, mapping.fields, problem};
                return false;
            }
        }
        mapping.fields.append(field);
        return true;
    }

    // Every field is a piece of the line cut on the file's separator: when the line as a whole
    // has no line break, no template separator and no character GBK lacks, neither has a field
    // (unless the file's separator could cut a character in two). A field's end can run into a
    // template separator of several characters, so those are checked field by field.
    bool lineNeedsCellChecks(QStringView line) const
    {
        const auto surrogate = [](QChar c) { return c.isSurrogate(); };
        // When any of these holds, every field of the line gets CellTextProblem. Otherwise fields
        // are appended unchecked. When the two separators are equal, every occurrence was cut away
        // by the split, which is why only a differing one is searched for.
        return m_separator.size() > 1 ||
               std::any_of(m_fileSeparator.begin(), m_fileSeparator.end(), surrogate) ||
               line.contains(u'\r') || line.contains(u'\n') ||
               (m_separator != m_fileSeparator && line.contains(m_separator)) || !Gbk::canEncode(line);
    }

    RowMapping mapSheetRow(int row) const
    {
        static const QStringList kNoCells;
        const SheetData& sheet = m_source.sheet;
        // A sheet's rowCount can reach past the rows it stores. Such rows read as having no cells,
        // so every column is empty.
        const QStringList& cells = row - 1 < sheet.rows.size() ? sheet.rows[row - 1] : kNoCells;
        RowMapping mapping;
        int firstEmpty = -1;
        for (int k = 0; k < m_positions.size(); ++k) {
            const int position = m_positions[k];
            // A position outside the row gives an empty cell rather than a stop, unlike text
            // lines.
            const QStringView cell = position >= 1 && position - 1 < cells.size()
                                         ? BlankTrimmed(cells[position - 1])
                                         : QStringView();
            // The amount column is left to take's AmountValue check instead.
            if (k != m_amountIndex) {
                const QString problem = TextFieldProblem(sheet, row, position, m_template.Columns[k].ColName);
                if (!problem.isEmpty())
                    return {RowVerdict::Stop, mapping.fields, problem};
            }
            if (!take(mapping, cell, row, k, true, true))
                return mapping;
            if (cell.isEmpty() && firstEmpty < 0)
                firstEmpty = k;
        }
        // With cells "张三", "" and "100", firstEmpty is 1, and the row is Dropped with reason
        // "第R行“<column 1>”列为空". A row whose every taken cell is empty is Skipped instead. All
        // columns are taken before this, so a refused cell after an empty one still stops.
        if (firstEmpty >= 0) {
            const bool blankRow = std::all_of(mapping.fields.begin(), mapping.fields.end(),
                                              [](QStringView field) { return field.isEmpty(); });
            mapping.verdict = blankRow ? RowVerdict::Skipped : RowVerdict::Dropped;
            mapping.reason = Where(row, m_template.Columns[firstEmpty]) + QStringLiteral("为空");
        }
        return mapping;
    }

    const TPaySource& m_source;
    const TPayTemplate& m_template;
    const QString m_separator;
    const QString m_fileSeparator;
    const int m_amountIndex;
    QVarLengthArray<int, 16> m_positions;
};

QString JoinFields(const FieldViews& fields, QStringView separator)
{
    // Reserves one separator more than needed. For ["a","b"] and "," the record is "a,b", with no
    // separator at the ends, and no fields give an empty record.
    qsizetype size = 0;
    for (QStringView field : fields)
        size += field.size() + separator.size();
    QString record;
    record.reserve(size);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += separator;
        record += fields[i];
    }
    return record;
}

int LastRow(const TPaySource& source, const TConvertRange& range)
{
    // The default range.last of 0 gives 0, so nothing is converted until a range is set.
    return std::min(range.last, source.rowCount());
}

} // namespace

PayFileKind PayFileKindOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"txt")
        return PayFileKind::Text;
    if (suffix == u"xls" || suffix == u"xlsx")
        return PayFileKind::Sheet;
    return PayFileKind::Unknown;
}

int TPaySource::rowCount() const
{
    // For text this is the line count after the trailing blank lines were removed.
    return kind == PayFileKind::Text ? int(lines.size()) : sheet.rowCount;
}

TPaySource TextSource(QByteArrayView bytes, TextEncoding encoding)
{
    TPaySource source;
    source.kind = PayFileKind::Text;
    TextLines text = DecodeTextLines(bytes, encoding);
    source.unreadable = text.problem();
    source.lines = std::move(text.lines);
    // Only trailing blank lines go. A blank line between records stays, so a conversion can stop
    // on it.
    while (!source.lines.isEmpty() && BlankTrimmed(source.lines.constLast()).isEmpty())
        source.lines.removeLast();
    return source;
}

std::optional<QStringList> RecordFileLines(QByteArrayView bytes, QString* error, TextEncoding encoding)
{
    TPaySource source = TextSource(bytes, encoding);
    if (!source.unreadable.isEmpty()) {
        *error = source.unreadable;
        return std::nullopt;
    }
    // Trailing blanks are already gone, so any blank line left is interior. For "a", "", "b" the
    // error is "第2行是空行…".
    for (qsizetype i = 0; i < source.lines.size(); ++i) {
        if (BlankTrimmed(source.lines[i]).isEmpty()) {
            *error = BlankLineRefused(int(i) + 1);
            return std::nullopt;
        }
    }
    return std::move(source.lines);
}

namespace {

QString openError(const QString& path, const TextFileBytes& file)
{
    return path + QStringLiteral(": ") + file.errorString();
}

} // namespace

std::optional<QStringList> ReadRecordFile(const QString& path, QString* error, TextEncoding encoding)
{
    const TextFileBytes file(path);
    if (!file.isOpen()) {
        *error = openError(path, file);
        return std::nullopt;
    }
    return RecordFileLines(file.bytes(), error, encoding);
}

std::optional<TPaySource> ReadPaySource(const QString& path, const TPayTemplate& payTemplate, QString* error,
                                        TextEncoding encoding)
{
    const PayFileKind kind = PayFileKindOf(path);
    if (kind == PayFileKind::Text) {
        const TextFileBytes file(path);
        if (!file.isOpen()) {
            if (error)
                *error = openError(path, file);
            return std::nullopt;
        }
        TPaySource source = TextSource(file.bytes(), encoding);
        // A partly readable file is refused whole, even though source holds the lines before the
        // bad one.
        if (!source.unreadable.isEmpty()) {
            if (error)
                *error = source.unreadable;
            return std::nullopt;
        }
        return source;
    }
    if (kind == PayFileKind::Sheet) {
        std::optional<SheetData> sheet = ReadSheet(path, payTemplate.worksheet());
        if (!sheet) {
            // Any sheet read failure, including a missing worksheet, gives the same generic
            // message.
            if (error)
                *error = ConvertFailed();
            return std::nullopt;
        }
        TPaySource source;
        source.kind = kind;
        source.sheet = std::move(*sheet);
        return source;
    }
    if (error)
        *error = QStringLiteral("只能转换文本文件（.txt）和EXCEL文件（.xls、.xlsx）");
    return std::nullopt;
}

TConvertRange FullRange(const TPaySource& source, const TPayTemplate& payTemplate)
{
    // The text file's separator starts as the template's own.
    return {1, source.rowCount(), payTemplate.separator()};
}

TRowOutcome ConvertRow(const TPaySource& source, int row, const TPayTemplate& payTemplate,
                       const TConvertRange& range)
{
    TRowOutcome outcome;
    outcome.row = row;
    // Rows outside the range come back with the default Skipped verdict and no fields.
    if (row < range.first || row > LastRow(source, range))
        return outcome;
    // A new mapper per call, so PreviewRows rebuilds one for each row.
    const RowMapper mapper(source, payTemplate, range);
    const RowMapping mapping = mapper.map(row);
    outcome.verdict = mapping.verdict;
    outcome.reason = mapping.reason;
    // Copied because the mapping's views point into the source's text.
    for (QStringView field : mapping.fields)
        outcome.fields.append(field.toString());
    if (mapping.verdict == RowVerdict::Kept)
        outcome.record = JoinFields(mapping.fields, mapper.separator());
    return outcome;
}

TConvertResult ConvertSource(const TPaySource& source, const TPayTemplate& payTemplate,
                             const TConvertRange& range, const ConvertProgress& progress)
{
    constexpr int kProgressStep = 2048;
    TConvertResult result;
    const RowMapper mapper(source, payTemplate, range);
    // first is clamped to 1, and last to the source's rows. An empty range reserves 0 and reports
    // only the final progress call.
    const int first = std::max(range.first, 1);
    const int last = LastRow(source, range);
    result.records.reserve(std::max(last - first + 1, 0));
    for (int row = first; row <= last; ++row) {
        // Progress is asked at done 0, 2048, 4096… of the range. For rows 1–5000 the calls are 0,
        // 2048 and 4096 out of 5000, then 5000/5000 at the end. Returning false clears everything
        // gathered so far.
        if (progress && (row - first) % kProgressStep == 0 && !progress(row - first, last - first + 1)) {
            result = {};
            result.cancelled = true;
            return result;
        }
        const RowMapping mapping = mapper.map(row);
        switch (mapping.verdict) {
        case RowVerdict::Kept:
            result.records.append(JoinFields(mapping.fields, mapper.separator()));
            break;
        case RowVerdict::Dropped:
            result.droppedRows.append(row);
            break;
        case RowVerdict::Stop:
            // Earlier records and dropped rows are discarded, so a stopped result holds only the
            // message and row.
            result = {};
            result.stopMessage = mapping.reason;
            result.stopRow = row;
            return result;
        case RowVerdict::Skipped:
            break;
        }
    }
    if (progress)
        progress(last - first + 1, last - first + 1);
    return result;
}

TTextConversion ConvertTextBytes(QByteArrayView bytes, const TPayTemplate& payTemplate,
                                 const TConvertRange& range, TextEncoding encoding,
                                 const std::function<void(QStringView record)>& take)
{
    // The mapper is handed each line as it is read: its source holds none.
    TPaySource linesAsRead;
    linesAsRead.kind = PayFileKind::Text;
    const RowMapper mapper(linesAsRead, payTemplate, range);
    TTextConversion result;
    const auto convert = [&](int row, QStringView line) {
        // Once a row has stopped, later rows are ignored, but reading goes on so rowCount still
        // covers the whole file. Records already given to take are not recalled.
        if (!result.stopMessage.isEmpty() || row < range.first || row > range.last)
            return;
        const RowMapping mapping = mapper.mapTextLine(line, row);
        if (mapping.verdict == RowVerdict::Stop) {
            result.stopMessage = mapping.reason;
            result.stopRow = row;
            return;
        }
        take(JoinFields(mapping.fields, mapper.separator()));
    };
    TextLineReader lines(bytes, encoding);
    QStringView line;
    int row = 0;
    int blankFrom = 0; // the first of the blank lines just read: the file's end, unless a line follows
    while (lines.next(line)) {
        ++row;
        if (BlankTrimmed(line).isEmpty()) {
            blankFrom = blankFrom ? blankFrom : row;
            continue;
        }
        // Blank lines are held back until a non-blank line shows they are not the file's end. They
        // are then converted as empty lines, which stop the conversion when in range. For "a", "",
        // "", "b", "": row 1 is converted, rows 2 and 3 are converted at row 4 (stopping at 2),
        // and rowCount is 4.
        for (int blank = blankFrom; blank && blank < row; ++blank)
            convert(blank, {});
        blankFrom = 0;
        convert(row, line);
    }
    result.rowCount = blankFrom ? blankFrom - 1 : row;
    // The lines before the unreadable one have already been converted and given to take.
    if (lines.badLine())
        result.unreadable = UnreadableLineText(lines.badLine());
    return result;
}

TTextConversion ConvertTextFile(const QString& path, const TPayTemplate& payTemplate,
                                const TConvertRange& range, TextEncoding encoding,
                                const std::function<void(QStringView record)>& take)
{
    const TextFileBytes file(path);
    if (!file.isOpen()) {
        TTextConversion unopened;
        // Take is never called when the file cannot be opened.
        unopened.unreadable = openError(path, file);
        return unopened;
    }
    return ConvertTextBytes(file.bytes(), payTemplate, range, encoding, take);
}

QList<TRowOutcome> PreviewRows(const TPaySource& source, const TPayTemplate& payTemplate,
                               const TConvertRange& range, int count)
{
    QList<TRowOutcome> rows;
    // Always starts at row 1 whatever range.first is. Rows before it come back Skipped.
    for (int row = 1; row <= std::min(count, source.rowCount()); ++row)
        rows.append(ConvertRow(source, row, payTemplate, range));
    return rows;
}

QString DroppedRowsMessage(const QList<int>& rows)
{
    if (rows.isEmpty())
        return {};
    QStringList numbers;
    for (int row : rows)
        numbers.append(QString::number(row));
    // Rows 3 and 7 give "以下2行有空白单元格，未转换：第3、7行".
    return QStringLiteral("以下%1行有空白单元格，未转换：第%2行").arg(rows.size()).arg(numbers.join(u'、'));
}
