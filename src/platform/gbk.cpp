#include "platform/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {
namespace {

constexpr const char* kCodec = "GBK";

// Bytes of one code point (one or two UTF-16 units) in GBK; an unencodable one becomes "?".
qsizetype codePointBytes(QStringView codePoint)
{
    if (codePoint.size() == 1 && codePoint.front().unicode() < 0x80)
        return 1;
    thread_local QStringEncoder encoder(kCodec);
    return QByteArray(encoder.encode(codePoint)).size();
}

qsizetype codePointLength(QStringView text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

} // namespace

QByteArray encode(QStringView text)
{
    QStringEncoder encoder(kCodec);
    return QByteArray(encoder.encode(text));
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodec);
    return QString(decoder.decode(bytes));
}

bool canEncode(QStringView text, qsizetype* badIndex)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = codePointLength(text, i);
        if (text[i].unicode() >= 0x80) {
            QStringEncoder encoder(kCodec);
            (void)QByteArray(encoder.encode(text.mid(i, n)));
            if (encoder.hasError()) {
                if (badIndex)
                    *badIndex = i;
                return false;
            }
        }
        i += n;
    }
    return true;
}

qsizetype byteLength(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = codePointLength(text, i);
        bytes += codePointBytes(text.mid(i, n));
        i += n;
    }
    return bytes;
}

QString leftBytes(QStringView text, qsizetype maxBytes)
{
    return midBytes(text, 1, maxBytes);
}

QString midBytes(QStringView text, qsizetype first, qsizetype last)
{
    QString result;
    qsizetype position = 1; // byte position of the current character's first byte
    for (qsizetype i = 0; i < text.size() && position <= last;) {
        const qsizetype n = codePointLength(text, i);
        const qsizetype width = codePointBytes(text.mid(i, n));
        if (position >= first && position + width - 1 <= last)
            result += text.mid(i, n);
        position += width;
        i += n;
    }
    return result;
}

} // namespace Gbk
