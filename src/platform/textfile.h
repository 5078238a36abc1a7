#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

// The one reader of text files a clerk brings (account lists, payment files, pay-and-deduct
// files and results, saved flow and detail files): their encoding and their lines. The files
// the program writes stay GBK; files from elsewhere may be GBK or UTF-8.

enum class TextEncoding
{
    Guess, // a UTF-8 mark means UTF-8; otherwise the decoding that reads as Chinese text
    Gbk,
    Utf8,
};

// "gbk" or "utf-8" (any letter case, "utf8" too) as the command line names them.
std::optional<TextEncoding> TextEncodingNamed(QStringView name);

struct TextLines
{
    // Split at LF with a CR before it dropped; a final line break makes no empty last line. When a
    // line cannot be read, the lines before it.
    QStringList lines;
    TextEncoding encoding = TextEncoding::Gbk; // the one used: Gbk or Utf8
    // The 1-based line that neither GBK nor UTF-8 reads (a damaged character, a lone GBK lead
    // byte), or 0 when the whole file was read.
    int badLine = 0;

    bool whole() const { return badLine == 0; }
    // "第N行含有无法识别的字符（既不是GBK也不是UTF-8编码）"; empty when whole.
    QString problem() const;
};

// "含有无法识别的字符（既不是GBK也不是UTF-8编码）", and the same of line N: "第N行含有…".
QString UnreadableCharactersText();
QString UnreadableLineText(int line);

TextLines DecodeTextLines(QByteArrayView bytes, TextEncoding encoding = TextEncoding::Guess);

// The encoding a guess takes for the bytes, judged on their first non-ASCII stretch (up to 64 KB).
// The rest is checked as it is decoded: a later line that the chosen encoding cannot read is a
// damaged line (or a file of two encodings), refused rather than read the other way with the
// lines before it garbled. Pure ASCII reads as GBK.
TextEncoding GuessTextEncoding(QByteArrayView bytes);

// The lines of bytes held elsewhere, decoded one at a time: for an input too large to hold as text
// whole. DecodeTextLines reads through one.
class TextLineReader
{
public:
    explicit TextLineReader(QByteArrayView bytes, TextEncoding encoding = TextEncoding::Guess);

    TextEncoding encoding() const { return m_encoding; }
    // The lines in all (counting is one pass over the bytes).
    qsizetype lineCount() const;
    // The next line; false at the end, and at a line that cannot be read (badLine() then names it).
    bool next(QString& line);
    // The same as a view of the reader's own text, valid until the next call: for a reader that
    // keeps no line, a file of many lines then costs no string per line.
    bool next(QStringView& line);
    int badLine() const { return m_badLine; }

private:
    QByteArrayView m_bytes;
    TextEncoding m_encoding;
    qsizetype m_position = 0;
    int m_number = 0;
    int m_badLine = 0;
    QString m_scratch;
};

// The bytes of the file at path, mapped, not copied: a saved flow file can run to tens of MB.
class TextFileBytes
{
public:
    explicit TextFileBytes(const QString& path);
    ~TextFileBytes();
    TextFileBytes(const TextFileBytes&) = delete;
    TextFileBytes& operator=(const TextFileBytes&) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }
    QByteArrayView bytes() const { return m_bytes; }

private:
    QFile m_file;
    uchar* m_mapped = nullptr;
    QByteArray m_copy; // when the file cannot be mapped
    QByteArrayView m_bytes;
};

// Reads the file at path; nullopt with *error set to a text to show when it cannot be opened.
std::optional<TextLines> ReadTextFile(const QString& path, TextEncoding encoding = TextEncoding::Guess,
                                      QString* error = nullptr);
