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
    for (const QChar c : value) {
        const QStringView reference = attributeReference(c);
        if (reference.isEmpty())
            out += c;
        else
            out += reference;
    }
}

// A CDATA section cannot hold "]]>", and parsers turn a raw CR into LF: both are written
// between sections.
void appendText(QString& out, QStringView value)
{
    out += u"<![CDATA[";
    if (!value.contains(u'\r') && !value.contains(u"]]>")) {
        out += value;
        out += u"]]>";
        return;
    }
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r')
            out += u"]]>&#13;<![CDATA[";
        else if (value[i] == u'>' && i >= 2 && value[i - 1] == u']' && value[i - 2] == u']')
            out += u"]]><![CDATA[>";
        else
            out += value[i];
    }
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
