/*
 * Turns reference XML files into pugixml trees held over UTF-8 text. ReferenceUtf8 picks the
 * decoding from the encoding named in the declaration, then from a byte-order mark, and
 * TReferenceDocument parses the result in place, so its buffer must outlive the nodes.
 * ChildElementSpans scans raw bytes without building a tree. It uses markupEnd and cdataEnd to
 * skip markup, stepping over GBK two-byte characters so their trail bytes are never read as
 * markup.
 */
#include "records/branchxml.h"

#include "platform/gbk.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace {

// Only this many leading bytes are searched for the declaration.
constexpr qsizetype kDeclarationBytes = 200;

QString declaredEncoding(QByteArrayView bytes)
{
    // Static, so the pattern is compiled once. It matches only a declaration at the start, after
    // blanks, and captures the encoding name, which is lowercased for the comparisons.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.first(qMin(bytes.size(), kDeclarationBytes))));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool isGbFamily(const QString& encoding)
{
    return encoding == u"gb2312" || encoding == u"gbk" || encoding == u"cp936" || encoding == u"x-gbk";
}

// Markup is ASCII; in GBK text the second byte of a character may equal "]" or "[", so the
// scanners below step over characters whole.
qsizetype characterLength(QByteArrayView xml, qsizetype i, bool gbk)
{
    // A byte of 0x81 or above opens a two-byte GBK character; UTF-8 text is stepped byte by byte,
    // since no byte of a UTF-8 multibyte character is ASCII.
    return gbk && uchar(xml[i]) >= 0x81 ? 2 : 1;
}

// Past the "]]>" that ends the CDATA section whose text starts at i, or -1.
qsizetype cdataEnd(QByteArrayView xml, qsizetype i, bool gbk)
{
    // Stops three bytes short of the end, so an unterminated section gives -1.
    for (; i + 2 < xml.size(); i += characterLength(xml, i, gbk)) {
        if (xml[i] == ']' && xml[i + 1] == ']' && xml[i + 2] == '>')
            return i + 3;
    }
    return -1;
}

// Past the end of the markup starting at i (a tag, comment, instruction or declaration), or -1.
qsizetype markupEnd(QByteArrayView xml, qsizetype i, bool gbk)
{
    const QByteArrayView markup = xml.sliced(i);
    const auto after = [&](const char* end) {
        // A plain byte search suffices here, because GBK trail bytes are 0x40 or above and '-',
        // '>' and '?' lie below that.
        const qsizetype at = xml.indexOf(end, i);
        return at < 0 ? -1 : at + qsizetype(std::strlen(end));
    };
    if (markup.startsWith("<![CDATA["))
        return cdataEnd(xml, i + 9, gbk);
    if (markup.startsWith("<!--"))
        return after("-->");
    if (markup.startsWith("<?"))
        return after("?>");
    const bool declaration = markup.startsWith("<!");
    char quote = 0;
    int brackets = 0; // a document type's internal subset
    for (++i; i < xml.size(); i += characterLength(xml, i, gbk)) {
        const char c = xml[i];
        if (quote) {
            // Inside quotes only the matching quote ends them, so a '>' in an attribute value does
            // not end the tag.
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (declaration && (c == '[' || c == ']')) {
            brackets += c == '[' ? 1 : -1;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return -1;
}

} // namespace
bool TReferenceDocument::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Reset, so Root is null after a failed open instead of still showing an earlier document.
        m_document.reset();
        return false;
    }
    return Parse(file.readAll());
}

bool TReferenceDocument::Parse(QByteArrayView bytes)
{
    // Kept as a member because load_buffer_inplace parses this very buffer and the nodes point
    // into it.
    m_text = ReferenceUtf8(bytes);
    return parseText();
}

bool TReferenceDocument::ParseUtf8(QByteArray text)
{
    m_text = std::move(text);
    return parseText();
}

bool TReferenceDocument::parseText()
{
    return bool(m_document.load_buffer_inplace(m_text.data(), std::size_t(m_text.size()), pugi::parse_default,
                                               pugi::encoding_utf8));
}

bool DeclaresGbk(QByteArrayView bytes)
{
    return isGbFamily(declaredEncoding(bytes));
}

QByteArray ReferenceUtf8(QByteArrayView bytes)
{
    const QString encoding = declaredEncoding(bytes);
    if (isGbFamily(encoding))
        return Gbk::decode(bytes).toUtf8();
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    // A UTF-8 mark falls through to the plain copy at the end.
    if (marked && *marked != QStringConverter::Utf8)
        return QString(QStringDecoder(*marked).decode(bytes)).toUtf8();
    // A declared non-UTF name without a mark gets a Qt decoder by that name; an unknown name
    // leaves the bytes unchanged.
    if (!marked && !encoding.isEmpty() && !encoding.startsWith(u"utf")) {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (decoder.isValid())
            return QString(decoder.decode(bytes)).toUtf8();
    }
    return bytes.toByteArray();
}

std::vector<TByteSpan> ChildElementSpans(QByteArrayView xml, bool gbk)
{
    std::vector<TByteSpan> spans;
    int depth = 0;
    qsizetype childStart = 0;
    // Each step jumps to the next '<' after the previous markup, so text between tags is never
    // scanned; GBK trail bytes cannot equal '<'.
    for (qsizetype i = xml.indexOf('<'); i >= 0; i = xml.indexOf('<', i)) {
        const qsizetype end = markupEnd(xml, i, gbk);
        // Unterminated markup ends the scan, keeping the spans found so far.
        if (end < 0)
            break;
        // Comments, CDATA, declarations and instructions are skipped without changing depth.
        const bool isTag = i + 1 < xml.size() && xml[i + 1] != '!' && xml[i + 1] != '?';
        if (isTag && xml[i + 1] == '/') {
            // depth counts open elements, 1 meaning inside the document element, and a closing tag
            // that returns it to 1 ends a child. Example: <r><a/><b>x</b></r> gives the spans of
            // <a/> and <b>x</b>, then </r> brings depth to 0 and stops.
            if (--depth == 1)
                spans.push_back({childStart, end});
            if (depth <= 0)
                break;
        } else if (isTag) {
            if (depth == 1)
                childStart = i;
            // end - 2 is the byte before the closing '>', so a '/' there marks an empty-element
            // tag.
            if (xml[end - 2] != '/')
                ++depth;
            else if (depth == 1)
                spans.push_back({childStart, end});
            else if (depth == 0)
                break;
        }
        i = end;
    }
    return spans;
}

QString ReferenceText(pugi::xml_node element)
{
    QByteArray text;
    for (pugi::xml_node child : element.children()) {
        // Only direct text and CDATA children count; text inside nested elements is left out.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return QString::fromUtf8(text);
}

QString ReferenceAttribute(pugi::xml_node element, const char* name)
{
    // A missing attribute gives an empty string.
    return QString::fromUtf8(element.attribute(name).value());
}
