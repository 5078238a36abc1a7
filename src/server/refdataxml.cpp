#include "server/refdataxml.h"

namespace {

// Attribute values and element texts are escaped, so that names holding quotes, "<", "&" or
// "]]>" neither break the file nor read back changed. Raw white space in an attribute value
// would read back as blanks.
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

// None of these characters is ever a GBK trail byte, so a plain byte scan finds them.
void appendAttribute(QByteArray& out, QByteArrayView value)
{
    qsizetype plain = 0; // the bytes before i that need no reference
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QByteArrayView reference = attributeReference(value[i]);
        if (reference.isEmpty())
            continue;
        out.append(value.sliced(plain, i - plain));
        out.append(reference);
        plain = i + 1;
    }
    out.append(value.sliced(plain));
}

// A CDATA section cannot hold "]]>", and parsers turn a raw CR into LF: both are written
// between sections. "]" is a possible trail byte (昡 is 95 5D), so characters are counted.
void appendText(QByteArray& out, QByteArrayView value)
{
    out += "<![CDATA[";
    qsizetype plain = 0;
    int closingBrackets = 0; // "]" characters just before i
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype length = GbkCharLength(value.sliced(i));
        const char c = length == 1 ? value[i] : '\0';
        if (c == '\r' || (c == '>' && closingBrackets >= 2)) {
            out.append(value.sliced(plain, i - plain));
            out.append(c == '\r' ? QByteArrayView("]]>&#13;<![CDATA[") : QByteArrayView("]]><![CDATA[>"));
            plain = i + 1;
        }
        closingBrackets = c == ']' ? closingBrackets + 1 : 0;
        i += length;
    }
    out.append(value.sliced(plain));
    out += "]]>";
}

} // namespace

qsizetype GbkCharLength(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x81 || lead > 0xFE || bytes.size() < 2)
        return 1;
    const auto trail = static_cast<unsigned char>(bytes[1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

void AppendElement(QByteArray& out, QByteArrayView name, QByteArrayView attribute,
                   QByteArrayView attributeValue, QByteArrayView text)
{
    out += '<';
    out.append(name);
    out += ' ';
    out.append(attribute);
    out += "=\"";
    appendAttribute(out, attributeValue);
    out += "\">";
    appendText(out, text);
    out += "</";
    out.append(name);
    out += ">\r\n";
}

void AppendOpening(QByteArray& out, QByteArrayView name, QByteArrayView attribute,
                   QByteArrayView attributeValue)
{
    out += '<';
    out.append(name);
    out += ' ';
    out.append(attribute);
    out += "=\"";
    appendAttribute(out, attributeValue);
    out += "\">\r\n";
}

void AppendLine(QByteArray& out, QByteArrayView line)
{
    out.append(line);
    out += "\r\n";
}
