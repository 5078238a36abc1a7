#include "platform/xlsxcells.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

namespace Xlsx {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

QString xmlFailure(const QXmlStreamReader& xml, const QString& part)
{
    return QStringLiteral("%1 已损坏（第 %2 行：%3）").arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

// The text of a string item (<si> or <is>): its <t> elements, plain or inside rich-text runs;
// phonetic guides (<rPh>) are not part of it.
QString itemText(QXmlStreamReader& xml)
{
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"t")
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return text;
}

// "B7" as 0-based row and column; false for anything else.
bool parseReference(QStringView ref, int* row, int* column)
{
    qsizetype i = 0;
    int c = 0;
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128 && c <= kMaxColumns; ++i)
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    int r = 0;
    const qsizetype digits = i;
    for (; i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128 && r <= kMaxRows; ++i)
        r = r * 10 + (ref[i].unicode() - u'0');
    if (i != ref.size() || i == digits || c < 1 || c > kMaxColumns || r < 1 || r > kMaxRows)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

struct RawCell
{
    QString type;
    int xf = 0;
    QString value;
    std::optional<QString> inlineText;
};

RawCell readCell(QXmlStreamReader& xml)
{
    RawCell cell;
    const QXmlStreamAttributes attributes = xml.attributes();
    cell.type = attributes.value(QLatin1String("t")).toString();
    cell.xf = attributes.value(QLatin1String("s")).toInt();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            cell.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"is")
            cell.inlineText = itemText(xml);
        else
            xml.skipCurrentElement();
    }
    return cell;
}

QString isoDateText(const QString& value)
{
    const QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
    if (!moment.isValid())
        return QString();
    return moment.time() == QTime(0, 0) ? moment.date().toString(u"yyyy-MM-dd")
                                        : moment.toString(u"yyyy-MM-dd HH:mm:ss");
}

// The text a cell shows, or nullopt with *reason naming the cell when its value cannot be read.
std::optional<QString> cellText(const RawCell& cell, const Book& book, const QString& name, QString* reason)
{
    const QString& t = cell.type;
    if (t == u"s") {
        bool ok = false;
        const uint index = cell.value.toUInt(&ok);
        if (ok && index < uint(book.strings.size()))
            return book.strings[qsizetype(index)];
        *reason = QStringLiteral("单元格 %1 引用的共享字符串不存在").arg(name);
        return std::nullopt;
    }
    if (t == u"inlineStr")
        return cell.inlineText.value_or(cell.value);
    if (t == u"str" || t == u"e")
        return cell.value;
    if (t == u"b" && (cell.value == u"0" || cell.value == u"1"))
        return cell.value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (t == u"d") {
        const QString text = isoDateText(cell.value);
        if (!text.isEmpty() || cell.value.isEmpty())
            return text;
    }
    if (t.isEmpty() || t == u"n") {
        if (cell.value.isEmpty())
            return QString();
        bool ok = false;
        const double number = cell.value.toDouble(&ok);
        if (ok) {
            const std::optional<DateCellKind> kind =
                cell.xf >= 0 && std::size_t(cell.xf) < book.xfDates.size()
                    ? book.xfDates[std::size_t(cell.xf)]
                    : std::nullopt;
            if (!kind)
                return NumberCellText(number);
            return book.date1904 ? DateCellText(number, 1904, 1, 1, *kind)
                                 : DateCellText(number, 1899, 12, 30, *kind);
        }
    }
    if (t.isEmpty() || t == u"n" || t == u"b" || t == u"d")
        *reason = QStringLiteral("单元格 %1 的值“%2”无法识别").arg(name, cell.value.left(40));
    else
        *reason = QStringLiteral("单元格 %1 的类型“%2”无法识别").arg(name, t.left(40));
    return std::nullopt;
}

} // namespace

std::optional<QList<QString>> SharedStrings(const QByteArray& xml, QString* reason)
{
    QXmlStreamReader reader(xml);
    QList<QString> strings;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"si")
            strings.append(itemText(reader));
    }
    if (reader.hasError()) {
        *reason = xmlFailure(reader, QStringLiteral("共享字符串表"));
        return std::nullopt;
    }
    return strings;
}

std::vector<std::optional<DateCellKind>> CellFormatDates(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    QHash<int, QString> codes;
    std::vector<int> xfFormats;
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == u"cellXfs")
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"numFmt")
            codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                         attributes.value(QLatin1String("formatCode")).toString());
        else if (reader.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && reader.name() == u"xf")
            xfFormats.push_back(attributes.value(QLatin1String("numFmtId")).toInt());
    }
    // A damaged style part costs the dates, not the cells: numbers then read as numbers.
    std::vector<std::optional<DateCellKind>> dates;
    for (int format : xfFormats) {
        const auto code = codes.constFind(format);
        dates.push_back(code == codes.constEnd() ? DateKindOfBuiltin(format)
                                                 : DateKindOfCode(code->toStdString()));
    }
    return dates;
}

std::optional<SheetCells> SheetCellTexts(const QByteArray& xml, const Book& book, QString* reason)
{
    QXmlStreamReader reader(xml);
    SheetCells cells;
    int row = -1;
    int column = -1;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"row") {
            const QStringView number = reader.attributes().value(QLatin1String("r"));
            bool ok = number.isEmpty();
            const int r = ok ? row + 2 : number.toInt(&ok);
            if (!ok || r < 1 || r > kMaxRows) {
                *reason = QStringLiteral("工作表的行号“%1”无效").arg(number.left(40));
                return std::nullopt;
            }
            row = r - 1;
            column = -1;
        } else if (reader.name() == u"c") {
            const QStringView ref = reader.attributes().value(QLatin1String("r"));
            if (ref.isEmpty()) {
                ++column;
            } else if (!parseReference(ref, &row, &column)) {
                *reason = QStringLiteral("单元格位置“%1”无效").arg(ref.left(40));
                return std::nullopt;
            }
            if (row < 0 || column >= kMaxColumns) {
                *reason = QStringLiteral("工作表的单元格位置无效");
                return std::nullopt;
            }
            const int cellRow = row;
            const int cellColumn = column;
            const RawCell cell = readCell(reader);
            if (reader.hasError())
                break;
            std::optional<QString> text = cellText(cell, book, CellName(cellRow, cellColumn), reason);
            if (!text)
                return std::nullopt;
            if (!text->isEmpty())
                cells.push_back({cellRow, cellColumn, std::move(*text)});
        }
    }
    if (reader.hasError()) {
        *reason = xmlFailure(reader, QStringLiteral("工作表"));
        return std::nullopt;
    }
    return cells;
}

} // namespace Xlsx
