#include "records/branchxml.h"

#include "platform/gbk.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString declaredEncoding(QByteArrayView bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.first(qMin(bytes.size(), 200))));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool isGbFamily(const QString& encoding)
{
    return encoding == u"gb2312" || encoding == u"gbk" || encoding == u"cp936" || encoding == u"x-gbk";
}

// The file's text as UTF-8, or the bytes themselves where the parser decodes them on its own.
QByteArray utf8Text(QByteArrayView bytes, bool* decoded)
{
    const QString encoding = declaredEncoding(bytes);
    *decoded = true;
    if (isGbFamily(encoding))
        return Gbk::decode(bytes).toUtf8();
    if (!encoding.isEmpty() && !encoding.startsWith(u"utf")) {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (decoder.isValid())
            return QString(decoder.decode(bytes)).toUtf8();
    }
    *decoded = false;
    return bytes.toByteArray();
}

} // namespace

bool TReferenceDocument::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_document.reset();
        return false;
    }
    return Parse(file.readAll());
}

bool TReferenceDocument::Parse(QByteArrayView bytes)
{
    bool decoded = false;
    m_text = utf8Text(bytes, &decoded);
    const pugi::xml_encoding encoding = decoded ? pugi::encoding_utf8 : pugi::encoding_auto;
    return bool(m_document.load_buffer_inplace(m_text.data(), std::size_t(m_text.size()), pugi::parse_default,
                                               encoding));
}

QString ReferenceText(pugi::xml_node element)
{
    QByteArray text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return QString::fromUtf8(text);
}

QString ReferenceAttribute(pugi::xml_node element, const char* name)
{
    return QString::fromUtf8(element.attribute(name).value());
}
