#include "platform/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <vector>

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

// ICU's converter is slow on large files (the bank's reference data runs to tens of MB). These
// tables hold ICU's own mapping of the two-byte codes, so plain text is converted without it;
// anything else (a single byte above 0x7F, an unmapped code, a character with no code or with
// more than one) is left to ICU, so the results never differ.
class Tables
{
public:
    // One call to ICU per lead byte, each code followed by a newline: ICU always takes a newline
    // as itself, so the decoded row splits back into one piece per code. A piece is a mapping
    // only when it is one character that ICU did not substitute; no two-byte code stands for a
    // character below 0x80. A row that does not split cleanly is asked code by code.
    Tables()
    {
        QStringDecoder rowDecoder(kCodec, QStringDecoder::Flag::Stateless);
        for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
            if (!readRow(rowDecoder, lead))
                readRowByCode(lead);
        }
    }

    // False when the text needs ICU; into is then left in an unspecified state.
    bool decode(QByteArrayView bytes, QString& into) const
    {
        into.resize(bytes.size());
        char16_t* out = reinterpret_cast<char16_t*>(into.data());
        const auto* in = reinterpret_cast<const uchar*>(bytes.data());
        const auto* end = in + bytes.size();
        while (in < end) {
            // Most files are half ASCII (numbers, dates, codes): eight such bytes are taken at once.
            if (end - in >= 8 && isAscii8(in)) {
                for (int i = 0; i < 8; ++i)
                    out[i] = in[i];
                in += 8;
                out += 8;
                continue;
            }
            if (*in < 0x80) {
                *out++ = *in++;
                continue;
            }
            if (end - in < 2 || in[0] < kFirstLead || in[0] > kLastLead || in[1] < kFirstTrail ||
                in[1] > kLastTrail)
                return false;
            const char16_t unicode = m_toUnicode[index(in[0], in[1])];
            if (!unicode)
                return false;
            *out++ = unicode;
            in += 2;
        }
        into.truncate(out - reinterpret_cast<char16_t*>(into.data()));
        return true;
    }

    bool encode(QStringView text, QByteArray& into) const
    {
        into.resize(text.size() * 2);
        char* out = into.data();
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                *out++ = char(c.unicode());
                continue;
            }
            const quint16 code = m_fromUnicode[c.unicode()];
            if (!code || code == kAmbiguous)
                return false;
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        }
        into.truncate(out - into.data());
        return true;
    }

    quint16 codeOf(QChar c) const
    {
        const quint16 code = m_fromUnicode[c.unicode()];
        return code == kAmbiguous ? 0 : code;
    }

    // True when the character surely has a GBK code; false means "ask ICU".
    bool knownEncodable(QChar c) const
    {
        if (c.unicode() < 0x80)
            return true;
        const quint16 code = m_fromUnicode[c.unicode()];
        return code && code != kAmbiguous;
    }

private:
    // Built once at start, before the main window shows: the row is written and walked in place,
    // as appending byte by byte and splitting into a list cost more than ICU itself.
    bool readRow(QStringDecoder& decoder, int lead)
    {
        QByteArray row(3 * kTrails, '\n');
        char* code = row.data();
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail, code += 3) {
            code[0] = char(lead);
            code[1] = char(trail);
        }
        const QString decoded = decoder.decode(row);
        if (decoded.count(u'\n') != kTrails || !decoded.endsWith(u'\n'))
            return false;
        const QChar* piece = decoded.constData();
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const QChar* end = piece;
            while (*end != u'\n')
                ++end;
            addMapping(lead, trail, QStringView(piece, end));
            piece = end + 1;
        }
        return true;
    }

    void readRowByCode(int lead)
    {
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            QStringDecoder decoder(kCodec);
            const char pair[2] = {char(lead), char(trail)};
            const QString decoded = decoder.decode(QByteArrayView(pair, 2));
            if (!decoder.hasError())
                addMapping(lead, trail, decoded);
        }
    }

    void addMapping(int lead, int trail, QStringView decoded)
    {
        if (decoded.size() != 1 || decoded[0].unicode() < 0x80 || decoded[0] == QChar::ReplacementCharacter)
            return;
        const char16_t unicode = decoded[0].unicode();
        m_toUnicode[index(lead, trail)] = unicode;
        quint16& code = m_fromUnicode[unicode];
        code = code ? kAmbiguous : quint16(lead << 8 | trail);
    }

    static bool isAscii8(const uchar* bytes)
    {
        quint64 word;
        std::memcpy(&word, bytes, sizeof word);
        return (word & 0x8080808080808080ULL) == 0;
    }

    static constexpr int kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
    static constexpr int kTrails = kLastTrail - kFirstTrail + 1;
    static constexpr quint16 kAmbiguous = 0xFFFF;
    static std::size_t index(int lead, int trail)
    {
        return std::size_t((lead - kFirstLead) * kTrails + trail - kFirstTrail);
    }

    std::vector<char16_t> m_toUnicode = std::vector<char16_t>(index(kLastLead, kLastTrail) + 1);
    std::vector<quint16> m_fromUnicode = std::vector<quint16>(0x10000);
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    encode(text, bytes);
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QString text;
    decode(bytes, text);
    return text;
}

void encode(QStringView text, QByteArray& into)
{
    if (tables().encode(text, into))
        return;
    QStringEncoder encoder(kCodec);
    into = encoder.encode(text);
}

void decode(QByteArrayView bytes, QString& into)
{
    if (tables().decode(bytes, into))
        return;
    QStringDecoder decoder(kCodec, QStringDecoder::Flag::Stateless);
    into = decoder.decode(bytes);
}

bool encodeStrict(QStringView text, QByteArray& into)
{
    if (tables().encode(text, into))
        return true;
    if (!canEncode(text))
        return false;
    QStringEncoder encoder(kCodec);
    into = encoder.encode(text);
    return true;
}

bool decodeStrict(QByteArrayView bytes, QString& into)
{
    if (tables().decode(bytes, into))
        return true;
    // ICU reads FF, which no GBK character holds, as a private-use character.
    if (bytes.contains('\xFF'))
        return false;
    // Stateless, so that a lead byte at the end is an error rather than kept for more input.
    QStringDecoder decoder(kCodec, QStringDecoder::Flag::Stateless);
    into = decoder.decode(bytes);
    return !decoder.hasError();
}

quint16 codeOf(QChar c)
{
    return tables().codeOf(c);
}

bool canEncode(QStringView text, qsizetype* badIndex)
{
    const Tables& known = tables();
    for (qsizetype i = 0; i < text.size();) {
        // Most characters are in the table: only the others are worth a closer look.
        if (!text[i].isSurrogate() && known.knownEncodable(text[i])) {
            ++i;
            continue;
        }
        const qsizetype n = codePointLength(text, i);
        QStringEncoder encoder(kCodec);
        (void)QByteArray(encoder.encode(text.mid(i, n)));
        if (encoder.hasError()) {
            if (badIndex)
                *badIndex = i;
            return false;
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
