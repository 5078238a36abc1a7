#include "server/refdataxml.h"

namespace {

// Attribute values and element texts are escaped, so that names holding quotes, "<", "&" or
// "]]>" neither break the file nor read back changed. Raw white space in an attribute value
// would read back as blanks.
QStringView attributeReference(QChar c)
{
    switch (c.unicode()) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'"':
        return u"&quot;";
    case u'\t':
        return u"&#9;";
    case u'\n':
        return u"&#10;";
    case u'\r':
        return u"&#13;";
    }
    return {};
}

void appendAttribute(QString& out, QStringView value)
{
    qsizetype plain = 0; // the characters before i that need no reference
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView reference = attributeReference(value[i]);
        if (reference.isEmpty())
            continue;
        out += value.sliced(plain, i - plain);
        out += reference;
        plain = i + 1;
    }
    out += value.sliced(plain);
}

// A CDATA section cannot hold "]]>", and parsers turn a raw CR into LF: both are written
// between sections.
void appendText(QString& out, QStringView value)
{
    out += u"<![CDATA[";
    qsizetype plain = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const bool carriageReturn = value[i] == u'\r';
        if (!carriageReturn && !(value[i] == u'>' && i >= 2 && value[i - 1] == u']' && value[i - 2] == u']'))
            continue;
        out += value.sliced(plain, i - plain);
        out += carriageReturn ? u"]]>&#13;<![CDATA[" : u"]]><![CDATA[>";
        plain = i + 1;
    }
    out += value.sliced(plain);
    out += u"]]>";
}

} // namespace

void AppendElement(QString& out, QStringView name, QStringView attribute, QStringView attributeValue,
                   QStringView text)
{
    out += u'<';
    out += name;
    out += u' ';
    out += attribute;
    out += u"=\"";
    appendAttribute(out, attributeValue);
    out += u"\">";
    appendText(out, text);
    out += u"</";
    out += name;
    out += u">\r\n";
}

void AppendOpening(QString& out, QStringView name, QStringView attribute, QStringView attributeValue)
{
    out += u'<';
    out += name;
    out += u' ';
    out += attribute;
    out += u"=\"";
    appendAttribute(out, attributeValue);
    out += u"\">\r\n";
}

void AppendLine(QString& out, QStringView line)
{
    out += line;
    out += u"\r\n";
}
