#include "records/branchxml.h"

#include "platform/gbk.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr qsizetype kDeclarationBytes = 200;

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

constexpr qint64 kPieceBytes = 256 * 1024;

} // namespace

bool ForEachGbkPiece(QIODevice& device, const std::function<bool(QStringView piece)>& visit)
{
    QByteArray buffer;
    while (true) {
        const qsizetype kept = buffer.size();
        buffer.resize(kept + kPieceBytes);
        const qint64 read = device.read(buffer.data() + kept, kPieceBytes);
        if (read < 0)
            return false;
        buffer.resize(kept + read);
        if (read == 0)
            return buffer.isEmpty() || visit(Gbk::decode(buffer));
        const qsizetype lineEnd = buffer.lastIndexOf('\n');
        if (lineEnd < 0)
            continue;
        if (!visit(Gbk::decode(QByteArrayView(buffer).first(lineEnd + 1))))
            return false;
        buffer.remove(0, lineEnd + 1);
    }
}

bool TReferenceDocument::Load(const QString& path)
{
    m_document.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!isGbFamily(declaredEncoding(file.peek(kDeclarationBytes))))
        return Parse(file.readAll());
    // The large files are GBK: decoded piece by piece straight into the parser's buffer.
    QStringEncoder toUtf8(QStringConverter::Utf8);
    m_text.clear();
    m_text.reserve(file.size() * 3 / 2 + 3 * kPieceBytes);
    const bool read = ForEachGbkPiece(file, [&](QStringView piece) {
        const qsizetype start = m_text.size();
        m_text.resize(start + toUtf8.requiredSpace(piece.size()));
        m_text.truncate(toUtf8.appendToBuffer(m_text.data() + start, piece) - m_text.data());
        return true;
    });
    return read && parseText(pugi::encoding_utf8);
}

bool TReferenceDocument::Parse(QByteArrayView bytes)
{
    bool decoded = false;
    m_text = utf8Text(bytes, &decoded);
    return parseText(decoded ? pugi::encoding_utf8 : pugi::encoding_auto);
}

bool TReferenceDocument::parseText(pugi::xml_encoding encoding)
{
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
