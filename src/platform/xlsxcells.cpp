/*
 * Turns the XML parts of an xlsx workbook into the texts its cells show. SharedStrings and
 * CellFormatDates read the shared string table and the style part with Qt's stream reader, giving
 * the string list and, per cell style index, a date kind; these feed the Book that SheetCellTexts
 * consults. SheetCellTexts walks the worksheet with the byte-level SheetScanner, takes each <c>'s
 * position, type and style from its attributes, lets readCellContent gather its value or inline
 * text, and lets cellText turn that into display text. Cells with empty text are dropped, and any
 * failure except in the style part returns nullopt with *reason set.
 */
#include "platform/xlsxcells.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Xlsx {

namespace {

// The largest sheet a workbook can hold; both limits are 1-based bounds checked after parsing, so
// row and column indexes end up in 0..kMaxRows-1 and 0..kMaxColumns-1.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Builds the message from the part's name and the reader's current line number and error string,
// so it must be called while the reader still holds the error.
QString xmlFailure(const QXmlStreamReader& xml, const QString& part)
{
    return QStringLiteral("%1 已损坏（第 %2 行：%3）").arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

// The text of a string item (<si> or <is>): its <t> elements, plain or inside rich-text runs;
// phonetic guides (<rPh>) are not part of it.
QString itemText(QXmlStreamReader& xml)
{
    QString text;
    // Depth starts at 1 because the caller has just read the item's start element; the loop ends
    // at its matching end element. readElementText and skipCurrentElement consume through their
    // own end elements, so only other elements such as rich-text runs change the depth.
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

// A fixed ASCII test, independent of locale, used for column letters.
bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "B7" as 0-based row and column; false for anything else.
bool parseReference(QByteArrayView ref, int* row, int* column)
{
    qsizetype i = 0;
    int c = 0;
    // Letters are folded to upper case by clearing bit 0x20 and read as base 26 with A as 1: "AA"
    // gives 1*26+1 = 27. Checking c against kMaxColumns before each step stops the loop long
    // before int overflow; leftover letters then fail the end check.
    for (; i < ref.size() && isAsciiLetter(ref[i]) && c <= kMaxColumns; ++i)
        c = c * 26 + ((ref[i] & ~0x20) - 'A' + 1);
    int r = 0;
    // Marks where the letters ended, so i == digits below means no digits followed them.
    const qsizetype digits = i;
    // As with columns, r is checked before each step, so it stays below about ten million and
    // cannot overflow.
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= kMaxRows; ++i)
        r = r * 10 + (ref[i] - '0');
    // Rejects trailing bytes, a missing part and out-of-range values; "B7" passes with c = 2 and r
    // = 7 and becomes row 6, column 1.
    if (i != ref.size() || i == digits || c < 1 || c > kMaxColumns || r < 1 || r > kMaxRows)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

// One <c> as read from the sheet, before it is turned into text.
struct RawCell
{
    // A view into the sheet's bytes or into the caller's storage, valid only until the next cell
    // is read.
    QByteArrayView type;
    // The cell's style index, 0 when the attribute is absent or not a number; it indexes
    // Book::xfDates.
    int xf = 0;
    QString value;
    // Set, possibly to an empty string, once an <is> element is seen, so an inline string with no
    // text differs from one without <is>.
    std::optional<QString> inlineText;
};

// Returns an empty string when the value is not ISO 8601; a time of exactly midnight is shown as
// the date alone.
QString isoDateText(const QString& value)
{
    const QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
    if (!moment.isValid())
        return QString();
    return moment.time() == QTime(0, 0) ? moment.date().toString(u"yyyy-MM-dd")
                                        : moment.toString(u"yyyy-MM-dd HH:mm:ss");
}

// The text a cell shows, or nullopt with *reason naming the cell when its value cannot be read.
// *number tells a number cell.
std::optional<QString> cellText(const RawCell& cell, const Book& book, int row, int column, QString* reason,
                                bool* isNumber)
{
    // Each accepted type returns early; anything that falls through reaches the failure message at
    // the end.
    const QByteArrayView t = cell.type;
    if (t == "s") {
        bool ok = false;
        // The value is a 0-based index into the shared string table, in the order of its <si>
        // items.
        const uint index = cell.value.toUInt(&ok);
        if (ok && index < uint(book.strings.size()))
            return book.strings[qsizetype(index)];
        *reason = QStringLiteral("单元格 %1 引用的共享字符串不存在").arg(CellName(row, column));
        return std::nullopt;
    }
    // Without an <is> element the raw value text stands in.
    if (t == "inlineStr")
        return cell.inlineText.value_or(cell.value);
    if (t == "str" || t == "e")
        return cell.value;
    // Only 0 and 1 are booleans; any other value falls through and is reported as unreadable.
    if (t == "b" && (cell.value == u"0" || cell.value == u"1"))
        return cell.value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (t == "d") {
        const QString text = isoDateText(cell.value);
        // An empty value shows as empty; an unparseable non-empty one falls through to the failure
        // message.
        if (!text.isEmpty() || cell.value.isEmpty())
            return text;
    }
    // A missing type means a number; an empty value gives empty text, and the caller then drops
    // the cell.
    if (t.isEmpty() || t == "n") {
        if (cell.value.isEmpty())
            return QString();
        bool ok = false;
        const double number = cell.value.toDouble(&ok);
        if (ok) {
            // A style index outside the table counts as no date format, so the cell reads as a
            // plain number.
            const std::optional<DateCellKind> kind =
                cell.xf >= 0 && std::size_t(cell.xf) < book.xfDates.size()
                    ? book.xfDates[std::size_t(cell.xf)]
                    : std::nullopt;
            *isNumber = !kind;
            if (!kind)
                return NumberCellText(number);
            // The serial number is passed with the base day of the workbook's date system, chosen
            // by its 1904 flag.
            return book.date1904 ? DateCellText(number, 1904, 1, 1, *kind)
                                 : DateCellText(number, 1899, 12, 30, *kind);
        }
    }
    const QString name = CellName(row, column);
    // Known types reach this point only with a value they cannot read, so the message quotes the
    // value; otherwise it quotes the type. Both are cut to 40 characters.
    if (t.isEmpty() || t == "n" || t == "b" || t == "d")
        *reason = QStringLiteral("单元格 %1 的值“%2”无法识别").arg(name, cell.value.left(40));
    else
        *reason = QStringLiteral("单元格 %1 的类型“%2”无法识别").arg(name, QString::fromUtf8(t).left(40));
    return std::nullopt;
}

} // namespace

// Each <si> adds exactly one entry, including empty ones, so positions match the indexes used by
// "s" cells.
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

// Returns one entry per <xf> inside <cellXfs>, in order, so a cell's s attribute indexes it
// directly; <xf> elements elsewhere, such as in cellStyleXfs, are skipped by the inCellXfs flag.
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
        // Custom number formats keyed by id; a non-numeric id reads as 0.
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
        // A custom code with the same id takes precedence over the built-in table.
        dates.push_back(code == codes.constEnd() ? DateKindOfBuiltin(format)
                                                 : DateKindOfCode(code->toStdString()));
    }
    return dates;
}

namespace {

// A small pull scanner for the worksheet part, which is most of a workbook's bytes: Qt's stream
// reader spends three quarters of the reading time there. It knows elements, attributes, text,
// CDATA, comments and processing instructions; a document type (and so any entity of its own)
// is refused. Every step stays inside the bytes.
class SheetScanner
{
public:
    enum Kind
    {
        Start,
        End,
        Text,
        Finished,
        Broken
    };

    explicit SheetScanner(QByteArrayView xml) : m_xml(xml) {}

    // A self-closing tag yields Start and then, on the following call, an End that keeps the same
    // name and attributes.
    Kind next()
    {
        if (m_pendingEnd) {
            m_pendingEnd = false;
            return End;
        }
        if (m_pos >= m_xml.size())
            return Finished;
        // Character data runs up to the next '<' or to the end of the bytes.
        if (m_xml[m_pos] != '<') {
            const qsizetype end = indexOf('<', m_pos);
            m_text = m_xml.sliced(m_pos, (end < 0 ? m_xml.size() : end) - m_pos);
            m_cdata = false;
            m_pos = end < 0 ? m_xml.size() : end;
            return Text;
        }
        if (m_pos + 1 < m_xml.size() && (m_xml[m_pos + 1] == '?' || m_xml[m_pos + 1] == '!')) {
            const QByteArrayView rest = m_xml.sliced(m_pos);
            if (rest.startsWith("<?"))
                return skipPast("?>") ? next() : Broken;
            if (rest.startsWith("<!--"))
                return skipPast("-->") ? next() : Broken;
            if (rest.startsWith("<![CDATA[")) {
                const qsizetype end = indexOf("]]>", m_pos + 9);
                if (end < 0)
                    return Broken;
                m_text = m_xml.sliced(m_pos + 9, end - m_pos - 9);
                m_cdata = true;
                m_pos = end + 3;
                return Text;
            }
            // Any other "<!" construct is refused rather than read.
            return Broken; // a document type
        }
        // tagEnd skips a '>' inside a quoted attribute value, so such a value does not cut the tag
        // short.
        const qsizetype close = tagEnd(m_pos + 1);
        if (close < 0)
            return Broken;
        QByteArrayView tag = m_xml.sliced(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        const bool isEnd = tag.startsWith('/');
        if (isEnd)
            tag = tag.sliced(1);
        m_pendingEnd = !isEnd && tag.endsWith('/');
        if (m_pendingEnd)
            tag.chop(1);
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd]))
            ++nameEnd;
        // A namespace prefix is dropped, so "x:c" and "c" both match named("c").
        m_name = localName(tag.first(nameEnd));
        m_attributes = tag.sliced(nameEnd);
        return isEnd ? End : Start;
    }

    QByteArrayView name() const { return m_name; }
    bool named(std::string_view wanted) const { return view(m_name) == wanted; }

    // The value of the attribute with that local name, still escaped; empty when absent.
    QByteArrayView attribute(std::string_view wanted) const
    {
        qsizetype i = 0;
        while (i < m_attributes.size()) {
            while (i < m_attributes.size() && isSpace(m_attributes[i]))
                ++i;
            const qsizetype nameStart = i;
            while (i < m_attributes.size() && m_attributes[i] != '=' && !isSpace(m_attributes[i]))
                ++i;
            const QByteArrayView attributeName = m_attributes.sliced(nameStart, i - nameStart);
            while (i < m_attributes.size() && (isSpace(m_attributes[i]) || m_attributes[i] == '='))
                ++i;
            if (i >= m_attributes.size() || (m_attributes[i] != '"' && m_attributes[i] != '\''))
                return {};
            const char quote = m_attributes[i];
            const qsizetype valueStart = ++i;
            while (i < m_attributes.size() && m_attributes[i] != quote)
                ++i;
            if (view(localName(attributeName)) == wanted)
                return m_attributes.sliced(valueStart, std::min(i, m_attributes.size()) - valueStart);
            ++i;
        }
        return {};
    }

    // The current text with its character references resolved.
    void appendText(QString& out) const
    {
        if (m_cdata)
            out.append(QString::fromUtf8(m_text));
        else
            AppendUnescaped(out, m_text);
    }

    // Appends text with the five predefined entities and decimal or "#x" hex character references
    // resolved; "a&amp;b" gives "a&b" and "&#x41;" gives "A".
    static void AppendUnescaped(QString& out, QByteArrayView text)
    {
        // Assignment takes the fast path only when nothing has been appended yet, so a text
        // arriving in several pieces uses the general loop.
        if (out.isEmpty() && !text.contains('&')) { // most texts: no second copy
            out = QString::fromUtf8(text);
            return;
        }
        qsizetype done = 0;
        for (qsizetype amp = text.indexOf('&'); amp >= 0; amp = text.indexOf('&', done)) {
            out.append(QString::fromUtf8(text.sliced(done, amp - done)));
            const qsizetype semicolon = text.indexOf(';', amp);
            // A reference longer than 12 bytes or without a semicolon is not treated as a
            // reference at all.
            const QByteArrayView entity = semicolon < 0 || semicolon - amp > 12
                                              ? QByteArrayView()
                                              : text.sliced(amp + 1, semicolon - amp - 1);
            char32_t code = 0;
            if (entity == "lt")
                code = '<';
            else if (entity == "gt")
                code = '>';
            else if (entity == "amp")
                code = '&';
            else if (entity == "quot")
                code = '"';
            else if (entity == "apos")
                code = '\'';
            else if (entity.size() > 1 && entity[0] == '#') {
                bool ok = false;
                const bool hex = entity[1] == 'x';
                code = char32_t(entity.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10));
                // A number that fails to parse, is zero, lies past U+10FFFF or is a surrogate
                // becomes U+FFFD rather than being dropped.
                if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    code = 0xFFFD;
            }
            // An unknown name leaves code 0, so "&foo;" is kept literally and scanning resumes
            // just after the ampersand.
            if (code == 0) { // not a reference: the ampersand stays as written
                out.append(u'&');
                done = amp + 1;
            } else {
                // fromUcs4 gives one or two UTF-16 units, so characters outside the basic plane
                // survive.
                out.append(QStringView(QChar::fromUcs4(code)));
                done = semicolon + 1;
            }
        }
        out.append(QString::fromUtf8(text.sliced(done)));
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static std::string_view view(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }
    static QByteArrayView localName(QByteArrayView name)
    {
        const std::size_t colon = view(name).rfind(':');
        return colon == std::string_view::npos ? name : name.sliced(qsizetype(colon) + 1);
    }
    qsizetype indexOf(const char* needle, qsizetype from) const
    {
        return m_xml.indexOf(QByteArrayView(needle), from);
    }
    qsizetype indexOf(char needle, qsizetype from) const
    {
        // memchr searches only the bytes from the offset to the end; callers pass offsets no
        // greater than the size.
        const void* found = std::memchr(m_xml.data() + from, needle, std::size_t(m_xml.size() - from));
        return found ? static_cast<const char*>(found) - m_xml.data() : -1;
    }
    bool skipPast(const char* terminator)
    {
        // The search starts after the "<?" or "<!" opener, so those characters cannot count
        // towards the terminator.
        const qsizetype end = indexOf(terminator, m_pos + 2);
        if (end < 0)
            return false;
        m_pos = end + qsizetype(std::strlen(terminator));
        return true;
    }
    // The ">" that closes the tag starting at from, outside quoted attribute values.
    qsizetype tagEnd(qsizetype from) const
    {
        char quote = 0;
        for (qsizetype i = from; i < m_xml.size(); ++i) {
            const char c = m_xml[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            }
        }
        return -1;
    }

    // The whole worksheet; the scanner never owns or copies it.
    QByteArrayView m_xml;
    qsizetype m_pos = 0;
    QByteArrayView m_name;
    QByteArrayView m_attributes;
    QByteArrayView m_text;
    bool m_cdata = false;
    // Set by a self-closing tag; the next call to next() returns its End without reading.
    bool m_pendingEnd = false;
};

QString attributeText(QByteArrayView raw)
{
    QString text;
    SheetScanner::AppendUnescaped(text, raw);
    return text;
}

// An attribute's value with its references resolved, as UTF-8; the raw bytes themselves when
// they hold no reference, as the values of row, cell and type attributes do.
QByteArrayView attributeBytes(QByteArrayView raw, QByteArray& storage)
{
    if (!raw.contains('&'))
        return raw;
    storage = attributeText(raw).toUtf8();
    return storage;
}

// The children of a <c> up to its end: the value, or an inline string's text without its
// phonetic guide.
bool readCellContent(SheetScanner& scanner, RawCell& cell)
{
    enum class Into
    {
        Nothing,
        Value,
        InlineText
    };
    Into into = Into::Nothing;
    // Counts elements opened inside the <c>, so only a <v> directly under it is taken as the
    // value, not one nested deeper.
    int depth = 0;
    // The depth at which a phonetic guide opened, 0 outside one; <t> elements inside it are
    // ignored until its end is seen.
    int phoneticDepth = 0;
    bool inInline = false;
    for (;;) {
        switch (scanner.next()) {
        case SheetScanner::Start:
            ++depth;
            if (scanner.named("rPh") && !phoneticDepth)
                phoneticDepth = depth;
            else if (scanner.named("is") && !inInline) {
                inInline = true;
                cell.inlineText = QString();
            } else if (scanner.named("v") && depth == 1)
                into = Into::Value;
            else if (scanner.named("t") && inInline && !phoneticDepth)
                into = Into::InlineText;
            break;
        case SheetScanner::End:
            if (depth == 0)
                return true; // the </c>
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            --depth;
            // Any end tag stops collection, so text after a nested element, such as a run's
            // properties, is not appended.
            into = Into::Nothing;
            break;
        case SheetScanner::Text:
            // Text is appended, not assigned, because the scanner may hand one value over in
            // several pieces around comments or CDATA.
            if (into == Into::Value)
                scanner.appendText(cell.value);
            else if (into == Into::InlineText)
                scanner.appendText(*cell.inlineText);
            break;
        case SheetScanner::Finished:
        case SheetScanner::Broken:
            return false;
        }
    }
}

} // namespace

std::optional<SheetCells> SheetCellTexts(const QByteArray& xml, const Book& book, QString* reason)
{
    SheetScanner scanner(xml);
    SheetCells cells;
    // A cell takes some 60 bytes of XML in most writers' sheets: room for them at once, not
    // grown by copying; what is reserved and not used is never touched.
    cells.reserve(std::size_t(std::min<qsizetype>(xml.size() / 64, 1 << 20)));
    QByteArray numberStorage, refStorage, typeStorage, styleStorage; // for values holding references
    int row = -1;
    int column = -1;
    // Shared by both broken-markup exits.
    const auto broken = [reason] {
        *reason = QStringLiteral("工作表已损坏");
        return std::nullopt;
    };
    for (;;) {
        const SheetScanner::Kind kind = scanner.next();
        if (kind == SheetScanner::Finished)
            return cells;
        if (kind == SheetScanner::Broken)
            return broken();
        if (kind != SheetScanner::Start)
            continue;
        if (scanner.named("row")) {
            const QByteArrayView number = attributeBytes(scanner.attribute("r"), numberStorage);
            // A row without a number follows the previous one: row + 2 is the 1-based number of
            // the next 0-based row, so the first unnumbered row becomes row 0.
            bool ok = number.isEmpty();
            const int r = ok ? row + 2 : number.toInt(&ok);
            if (!ok || r < 1 || r > kMaxRows) {
                *reason = QStringLiteral("工作表的行号“%1”无效").arg(QString::fromUtf8(number).left(40));
                return std::nullopt;
            }
            row = r - 1;
            // Reset so a following cell with no reference lands in column 0.
            column = -1;
        } else if (scanner.named("c")) {
            const QByteArrayView ref = attributeBytes(scanner.attribute("r"), refStorage);
            if (ref.isEmpty()) {
                // A cell without a reference takes the next column of the current row.
                ++column;
            } else if (!parseReference(ref, &row, &column)) {
                *reason = QStringLiteral("单元格位置“%1”无效").arg(QString::fromUtf8(ref).left(40));
                return std::nullopt;
            }
            // Catches a cell seen before any row, and a run of unnumbered cells pushed past the
            // last column.
            if (row < 0 || column >= kMaxColumns) {
                *reason = QStringLiteral("工作表的单元格位置无效");
                return std::nullopt;
            }
            RawCell cell;
            // The views in cell refer to this iteration's storage, which is not reused before
            // cellText has finished with it.
            cell.type = attributeBytes(scanner.attribute("t"), typeStorage);
            cell.xf = attributeBytes(scanner.attribute("s"), styleStorage).toInt();
            if (!readCellContent(scanner, cell))
                return broken();
            bool number = false;
            std::optional<QString> text = cellText(cell, book, row, column, reason, &number);
            if (!text)
                return std::nullopt;
            // Empty texts are dropped, so the result holds only cells that show something, in
            // document order.
            if (!text->isEmpty())
                cells.push_back({row, column, std::move(*text), number});
        }
    }
}

} // namespace Xlsx
