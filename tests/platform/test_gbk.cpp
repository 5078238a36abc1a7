/*
 * Checks the GBK helpers against fixed answers and against Qt's GBK codec. It covers byte counts,
 * cuts by byte position that never split a two-byte character, and round trips. It also covers
 * reporting the first character with no GBK form, and decoding or encoding into storage the caller
 * already owns. The long test takes its expected data from QStringEncoder and QStringDecoder, so
 * the helpers' table path is matched against ICU over every character from 0x80 up to the
 * surrogates and over every lead and trail byte pair. Each test builds its own encoders and shares
 * no state.
 */
#include "platform/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

TEST(Gbk, CountsBytesOfChineseAndAscii)
{
    EXPECT_EQ(Gbk::byteLength(u"abc"), 3);
    EXPECT_EQ(Gbk::byteLength(u"工资"), 4);
    // Mixed text adds per character: 1 + 2 + 1 = 4.
    EXPECT_EQ(Gbk::byteLength(u"A東B"), 4);
    EXPECT_EQ(Gbk::byteLength(u"€"), 1); // code page 936 keeps the euro sign in one byte
}

TEST(Gbk, CutsNeverHalveACharacter)
{
    // When the limit ends inside a character, that character is dropped. With 5 bytes of 工资发放,
    // byte 5 is the first half of 发, so only 工资 (4 bytes) remains. With 3 bytes of a工资, 1 + 2 fits
    // and gives a工.
    const struct
    {
        const char16_t* text;
        qsizetype maxBytes;
        const char16_t* expected;
    } cases[] = {
        {u"工资发放", 4, u"工资"}, {u"工资发放", 5, u"工资"}, {u"a工资", 2, u"a"},
        {u"a工资", 3, u"a工"},     {u"abc", 0, u""},          {u"abc", 10, u"abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gbk::leftBytes(c.text, c.maxBytes), QString::fromUtf16(c.expected)) << c.maxBytes;
}

TEST(Gbk, MidBytesKeepsWholeCharactersInsideTheRange)
{
    // The two numbers act as 1-based first and last byte, inclusive. In ab工资 the bytes are a=1,
    // b=2, 工=3–4 and 资=5–6, so 3..4 gives 工 and 1..1 gives a.
    EXPECT_EQ(Gbk::midBytes(u"ab工资", 3, 4), u"工");
    EXPECT_EQ(Gbk::midBytes(u"ab工资", 4, 6), u"资"); // byte 4 is the second half of 工
    EXPECT_EQ(Gbk::midBytes(u"ab工资", 1, 1), u"a");
    // A range that starts past the text's two bytes gives an empty string rather than failing.
    EXPECT_EQ(Gbk::midBytes(u"ab", 5, 9), u"");
}

TEST(Gbk, RoundTripsAndReportsCharactersWithoutGbkForm)
{
    const QString text = QStringLiteral("誠東|\\工资");
    EXPECT_EQ(Gbk::decode(Gbk::encode(text)), text);
    EXPECT_EQ(Gbk::encode(u"東"), QByteArray("\x96\x7c"));

    qsizetype bad = -1;
    EXPECT_TRUE(Gbk::canEncode(text, &bad));
    EXPECT_FALSE(Gbk::canEncode(QStringLiteral("工资😀"), &bad));
    // bad is the UTF-16 index of the first character with no GBK form: 工 is 0, 资 is 1 and the
    // emoji starts at 2.
    EXPECT_EQ(bad, 2);
}

// decode and encode take a table path for plain text; it must give exactly what ICU gives.
// Compared in short runs, so that one character left to ICU does not hide the others.
TEST(Gbk, ConvertsEveryTwoByteCodeAsIcuDoes)
{
    QStringEncoder icuEncoder("GBK");
    QString characters, unmapped;
    QByteArray codes;
    // The loop starts at 0x80, so plain ASCII is left out, and it stops before the surrogate
    // range, where a lone code unit is no character.
    for (char16_t c = 0x80; c < 0xD800; ++c) {
        const QByteArray code = icuEncoder.encode(QStringView(&c, 1));
        if (icuEncoder.hasError()) {
            icuEncoder = QStringEncoder("GBK"); // the error flag stays set otherwise
            unmapped.append(QChar(c));
            continue;
        }
        // Only two-byte codes are kept, so each kept character owns exactly two bytes of codes;
        // one-byte results are skipped.
        if (code.size() == 2) {
            characters.append(QChar(c));
            codes.append(code);
        }
    }
    // This guard keeps the comparison below from passing on an encoder that maps almost nothing.
    ASSERT_GT(characters.size(), 21000);
    constexpr qsizetype kRun = 64;
    for (qsizetype i = 0; i < characters.size(); i += kRun) {
        const QStringView run = QStringView(characters).mid(i, kRun);
        // Two bytes per character put run i at byte 2*i, so the run starting at 64 takes bytes 128
        // to 255.
        const QByteArrayView runCodes = QByteArrayView(codes).sliced(2 * i, 2 * run.size());
        ASSERT_EQ(Gbk::encode(run), QByteArray(QStringEncoder("GBK").encode(run))) << i;
        ASSERT_EQ(Gbk::decode(runCodes), QString(QStringDecoder("GBK").decode(runCodes))) << i;
    }
    // Every character ICU cannot encode must come out as a single question mark.
    for (const QChar c : unmapped)
        ASSERT_EQ(Gbk::encode(QStringView(&c, 1)), "?") << int(c.unicode());
    const QByteArray odd("a\x80\xff\x81");
    EXPECT_EQ(Gbk::decode(odd), QString(QStringDecoder("GBK").decode(odd)));
    // Every lead and trail pair on its own, unmapped ones included.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            ASSERT_EQ(Gbk::decode(QByteArrayView(pair, 2)),
                      QString(QStringDecoder("GBK").decode(QByteArrayView(pair, 2))))
                << lead << ' ' << trail;
        }
    }
}

TEST(Gbk, ConvertsIntoReusedStorage)
{
    // The target starts longer than any result, so the checks show that its old contents are
    // replaced, not partly overwritten.
    QString text = QStringLiteral("a much longer text than the next one");
    Gbk::decode(Gbk::encode(u"工资|東"), text);
    EXPECT_EQ(text, QStringLiteral("工资|東"));
    Gbk::decode(QByteArray("\x80x"), text); // left to ICU
    EXPECT_EQ(text, QStringLiteral("€x"));

    QByteArray bytes("a much longer array than the next one");
    Gbk::encode(u"工资", bytes);
    EXPECT_EQ(bytes, Gbk::encode(u"工资"));
    Gbk::encode(u"€", bytes);
    EXPECT_EQ(bytes, QByteArray("\x80"));
}
