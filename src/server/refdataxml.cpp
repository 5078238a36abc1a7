#include "server/refdataxml.h"

#include <cstring>
#include <string_view>

namespace {

void append(std::string& out, QByteArrayView bytes)
{
    out.append(bytes.data(), std::size_t(bytes.size()));
}

// Attribute values and element texts are escaped, so that names holding quotes, "<", "&" or
// "]]>" neither break the file nor read back changed. Raw white space in an attribute value
// would read back as blanks. Every byte escaped here is below 0x40, so never the second byte
// of a GBK character.
QByteArrayView attributeReference(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\t':
        return "&#9;";
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    }
    return {};
}

void appendAttribute(std::string& out, QByteArrayView value)
{
    qsizetype plain = 0; // the bytes before i that need no reference
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (uchar(value[i]) >= 0x40)
            continue;
        const QByteArrayView reference = attributeReference(value[i]);
        if (reference.isEmpty())
            continue;
        append(out, value.sliced(plain, i - plain));
        append(out, reference);
        plain = i + 1;
    }
    append(out, value.sliced(plain));
}

// Whether a CDATA section needs splitting: the bytes "]]>" or a CR anywhere. The slow path
// below tells a "]" of its own from the second byte of a GBK character.
bool mayNeedSplitting(QByteArrayView value)
{
    const auto holds = [value](char c) { return std::memchr(value.data(), c, std::size_t(value.size())); };
    return holds('\r') || (holds('>') && value.indexOf("]]>") >= 0);
}

// A CDATA section cannot hold "]]>", and parsers turn a raw CR into LF: both are written
// between sections.
void appendText(std::string& out, QByteArrayView value)
{
    append(out, "<![CDATA[");
    if (!mayNeedSplitting(value)) {
        append(out, value);
        append(out, "]]>");
        return;
    }
    qsizetype plain = 0;
    int brackets = 0; // "]" characters just before i
    for (qsizetype i = 0; i < value.size(); i += GbkCharLength(uchar(value[i]))) {
        const char c = value[i];
        const bool carriageReturn = c == '\r';
        const bool sectionEnd = c == '>' && brackets >= 2;
        brackets = c == ']' ? brackets + 1 : 0;
        if (!carriageReturn && !sectionEnd)
            continue;
        append(out, value.sliced(plain, i - plain));
        out.append(carriageReturn ? "]]>&#13;<![CDATA[" : "]]><![CDATA[>");
        plain = i + 1;
    }
    append(out, value.sliced(plain));
    append(out, "]]>");
}

} // namespace

void AppendElement(std::string& out, std::string_view name, std::string_view attribute,
                   QByteArrayView attributeValue, QByteArrayView text)
{
    out.push_back('<');
    out.append(name);
    out.push_back(' ');
    out.append(attribute);
    append(out, "=\"");
    appendAttribute(out, attributeValue);
    append(out, "\">");
    appendText(out, text);
    append(out, "</");
    out.append(name);
    out.append(">\r\n");
}

void AppendOpening(std::string& out, std::string_view name, std::string_view attribute,
                   QByteArrayView attributeValue)
{
    out.push_back('<');
    out.append(name);
    out.push_back(' ');
    out.append(attribute);
    append(out, "=\"");
    appendAttribute(out, attributeValue);
    append(out, "\">\r\n");
}

void AppendLine(std::string& out, std::string_view line)
{
    out.append(line);
    append(out, "\r\n");
}
