#pragma once

#include <QByteArray>
#include <QString>

// GBK (code page 936) is the text of every file, request body and reply the bank side sees.
// Inside the program text is QString; these helpers are the only place where bytes are counted.
namespace Gbk {

// Characters GBK cannot hold become "?"; check with canEncode() where that matters.
QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);
// The same into an existing array or string, whose storage is reused: for large files
// converted a piece at a time.
void encode(QStringView text, QByteArray& into);
void decode(QByteArrayView bytes, QString& into);
// The same, but false when a character has no GBK form: the check and the encoding in one pass.
// into is then left in an unspecified state.
bool encodeStrict(QStringView text, QByteArray& into);
// The same, but false when a byte sequence is no GBK character (a lone lead byte, a code with no
// character): into is then left in an unspecified state.
bool decodeStrict(QByteArrayView bytes, QString& into);

// The two-byte GBK code of a character (0xB0A1 for 啊), or 0 for ASCII and for characters without
// one code.
quint16 codeOf(QChar c);

// True when every character has a GBK form. Otherwise *badIndex (when given) is the index of
// the first character that has none.
bool canEncode(QStringView text, qsizetype* badIndex = nullptr);

qsizetype byteLength(QStringView text);

// The longest prefix of text that fits in maxBytes GBK bytes, never half a character.
QString leftBytes(QStringView text, qsizetype maxBytes);

// Bytes first..last (1-based, inclusive) of text's GBK form, as whole characters only:
// a character whose bytes are not all inside the range is left out.
QString midBytes(QStringView text, qsizetype first, qsizetype last);

} // namespace Gbk
