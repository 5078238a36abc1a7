/*
 * Finds characters whose GBK bytes contain an ASCII separator byte after their first byte, and
 * turns the first find into a warning naming the character and its bytes.
 * FirstHiddenSeparatorWarning checks rows in order, each field, and each character of the
 * separator, stopping at the first problem. ConfirmHiddenSeparator lets the clerk continue anyway.
 */
#include "records/separatorbytes.h"

#include "platform/dialogs.h"
#include "platform/gbk.h"

namespace {

// The first character of text whose GBK form holds byte after its first byte, or -1.
qsizetype indexOfHiddenByte(QStringView text, char byte)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is encoded as one character; a high surrogate in the last position is
        // taken alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // An ASCII character encodes to its own single byte, so only other characters can hide the
        // separator in a later byte.
        if (length == 2 || text[i].unicode() >= 0x80) {
            Gbk::encode(text.mid(i, length), bytes);
            if (bytes.indexOf(byte, 1) > 0)
                return i;
        }
        i += length;
    }
    return -1;
}

} // namespace

QString HiddenSeparatorProblem(QStringView text, QChar separator)
{
    // A non-ASCII separator is never a single GBK byte, so it cannot hide inside another
    // character.
    if (separator.unicode() >= 0x80)
        return {};
    const qsizetype at = indexOfHiddenByte(text, char(separator.unicode()));
    if (at < 0)
        return {};
    const QStringView character = text.mid(at, text[at].isHighSurrogate() ? 2 : 1);
    const QByteArray bytes = Gbk::encode(character);
    return QStringLiteral("含有“%1”，其GBK编码%2中有分隔符“%3”的字节，按字节拆分的程序会读错其后的字段")
        .arg(character, QString::fromLatin1(bytes.toHex(' ').toUpper()), QString(separator));
}

QString FirstHiddenSeparatorWarning(int rowCount,
                                    const std::function<std::vector<NamedText>(int row)>& fieldsOf,
                                    const std::function<QString(int row)>& rowName, QStringView separator)
{
    for (int row = 1; row <= rowCount; ++row) {
        for (const NamedText& field : fieldsOf(row)) {
            for (QChar character : separator) {
                if (QString problem = HiddenSeparatorProblem(field.text, character); !problem.isEmpty())
                    return rowName(row) + QStringLiteral("的") + field.name + problem;
            }
        }
    }
    return {};
}

bool ConfirmHiddenSeparator(const QString& warning)
{
    return warning.isEmpty() || AskYesNo(warning + QStringLiteral("。是否仍要继续？"));
}
