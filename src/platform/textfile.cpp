#include "platform/textfile.h"

#include "platform/gbk.h"

#include <QStringDecoder>

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// Enough Chinese text to judge by, small enough that judging costs nothing beside reading.
constexpr qsizetype kGuessWindow = 64 * 1024;

// Decodes one line into scratch; false when the line holds a byte sequence the encoding has no
// character for. Every line goes through one scratch text, so that each kept line holds just its
// characters: the decoders size for one character per byte.
bool decodeLine(QByteArrayView line, TextEncoding encoding, QString& scratch)
{
    if (encoding == TextEncoding::Gbk)
        return Gbk::decodeStrict(line, scratch);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    scratch.resize(line.size());
    const QChar* end = decoder.appendToBuffer(scratch.data(), line);
    scratch.truncate(end - scratch.constData());
    return !decoder.hasError();
}

// How likely a character is in Chinese business text, by where GB2312 puts it: its first level
// (the 3,755 common hanzi) counts most, its second level and its symbols (punctuation, full-width
// forms) less, anything else (the Latin, IPA and Cyrillic letters that GBK bytes make when read
// as UTF-8, the rare hanzi that UTF-8 bytes make when read as GBK) nothing.
int chineseWeight(QChar c)
{
    const quint16 code = Gbk::codeOf(c);
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (trail < 0xA1 || trail > 0xFE)
        return 0;
    if (lead >= 0xB0 && lead <= 0xD7)
        return 3;
    if ((lead >= 0xD8 && lead <= 0xF7) || (lead >= 0xA1 && lead <= 0xA9))
        return 1;
    return 0;
}

// The mean weight of the non-ASCII characters of the bytes read one way; -1 when they do not read.
double chineseScore(QByteArrayView bytes, TextEncoding encoding)
{
    QString text;
    if (!decodeLine(bytes, encoding, text))
        return -1;
    qsizetype characters = 0;
    qsizetype weight = 0;
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        ++characters;
        weight += chineseWeight(c);
    }
    return characters ? double(weight) / double(characters) : 0;
}

// From the start of the line holding the first non-ASCII byte, at most kGuessWindow bytes, ended
// after an ASCII byte so that no character is cut. Empty for pure ASCII.
QByteArrayView guessWindow(QByteArrayView bytes)
{
    qsizetype first = 0;
    while (first < bytes.size() && uchar(bytes[first]) < 0x80)
        ++first;
    if (first == bytes.size())
        return {};
    const qsizetype lineStart = bytes.first(first).lastIndexOf('\n') + 1;
    QByteArrayView window = bytes.sliced(lineStart, std::min(kGuessWindow, bytes.size() - lineStart));
    if (lineStart + window.size() < bytes.size()) {
        qsizetype end = window.size();
        while (end > 0 && uchar(window[end - 1]) >= 0x80)
            --end;
        window = window.first(end);
    }
    return window;
}

} // namespace

TextLineReader::TextLineReader(QByteArrayView bytes, TextEncoding encoding)
    : m_bytes(bytes.startsWith(kUtf8Mark) && encoding != TextEncoding::Gbk ? bytes.sliced(3) : bytes),
      m_encoding(encoding == TextEncoding::Guess ? GuessTextEncoding(bytes) : encoding)
{}

qsizetype TextLineReader::lineCount() const
{
    const qsizetype breaks = m_bytes.count('\n');
    return breaks + (m_bytes.isEmpty() || m_bytes.endsWith('\n') ? 0 : 1);
}

bool TextLineReader::next(QString& line)
{
    QStringView view;
    if (!next(view))
        return false;
    line = view.toString();
    return true;
}

bool TextLineReader::next(QStringView& line)
{
    if (m_badLine || m_position >= m_bytes.size())
        return false;
    qsizetype end = m_bytes.indexOf('\n', m_position);
    const qsizetype following = end < 0 ? m_bytes.size() : end + 1;
    if (end < 0)
        end = m_bytes.size();
    // A line break byte is never part of a GBK or UTF-8 character, so the bytes split first.
    const qsizetype length = end - m_position - (end > m_position && m_bytes[end - 1] == '\r' ? 1 : 0);
    ++m_number;
    if (!decodeLine(m_bytes.sliced(m_position, length), m_encoding, m_scratch)) {
        m_badLine = m_number;
        return false;
    }
    line = m_scratch;
    m_position = following;
    return true;
}

std::optional<TextEncoding> TextEncodingNamed(QStringView name)
{
    if (name.compare(u"gbk", Qt::CaseInsensitive) == 0)
        return TextEncoding::Gbk;
    if (name.compare(u"utf-8", Qt::CaseInsensitive) == 0 || name.compare(u"utf8", Qt::CaseInsensitive) == 0)
        return TextEncoding::Utf8;
    return std::nullopt;
}

QString UnreadableCharactersText()
{
    return QStringLiteral("含有无法识别的字符（既不是GBK也不是UTF-8编码）");
}

QString UnreadableLineText(int line)
{
    return QStringLiteral("第%1行").arg(line) + UnreadableCharactersText();
}

QString TextLines::problem() const
{
    return whole() ? QString() : UnreadableLineText(badLine);
}

TextEncoding GuessTextEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return TextEncoding::Utf8;
    const QByteArrayView window = guessWindow(bytes);
    if (window.isEmpty())
        return TextEncoding::Gbk;
    // GBK, the system's own, wins a tie.
    return chineseScore(window, TextEncoding::Utf8) > chineseScore(window, TextEncoding::Gbk)
               ? TextEncoding::Utf8
               : TextEncoding::Gbk;
}

TextLines DecodeTextLines(QByteArrayView bytes, TextEncoding encoding)
{
    TextLines result;
    TextLineReader reader(bytes, encoding);
    result.encoding = reader.encoding();
    QString line;
    while (reader.next(line))
        result.lines.append(line);
    result.badLine = reader.badLine();
    return result;
}

TextFileBytes::TextFileBytes(const QString& path) : m_file(path)
{
    const qint64 size = m_file.open(QIODevice::ReadOnly) ? m_file.size() : 0;
    if (size <= 0)
        return;
    m_mapped = m_file.map(0, size);
    if (m_mapped)
        m_bytes = QByteArrayView(reinterpret_cast<const char*>(m_mapped), size);
    else
        m_bytes = m_copy = m_file.readAll();
}

TextFileBytes::~TextFileBytes()
{
    if (m_mapped)
        m_file.unmap(m_mapped);
}

std::optional<TextLines> ReadTextFile(const QString& path, TextEncoding encoding, QString* error)
{
    const TextFileBytes file(path);
    if (!file.isOpen()) {
        if (error)
            *error = path + QStringLiteral("：") + file.errorString();
        return std::nullopt;
    }
    return DecodeTextLines(file.bytes(), encoding);
}
