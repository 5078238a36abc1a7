#include "platform/gbk.h"
#include "platform/textfile.h"

#include <gtest/gtest.h>

// The one text-file reader: which encoding it takes, how it splits lines, and where it refuses.

namespace {

using namespace Qt::StringLiterals;

TEST(TextFile, EncodingAndText)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        TextEncoding encoding;
        QStringList lines;
    };
    const QString chinese = u"澄岚贸易|金额"_s;
    const Case cases[] = {
        {"ASCII alone reads the same either way", "A|1.00", TextEncoding::Gbk, {u"A|1.00"_s}},
        {"empty", "", TextEncoding::Gbk, {}},
        {"GBK Chinese", Gbk::encode(chinese), TextEncoding::Gbk, {chinese}},
        {"UTF-8 Chinese", chinese.toUtf8(), TextEncoding::Utf8, {chinese}},
        {"marked UTF-8", "\xef\xbb\xbf" + chinese.toUtf8(), TextEncoding::Utf8, {chinese}},
        {"marked ASCII",
         "\xef\xbb\xbf"
         "A",
         TextEncoding::Utf8,
         {u"A"_s}},
        // 山水实业 in GBK is also valid UTF-8 (ɽˮʵҵ), as are 一一 and 同志: read as the Chinese.
        {"GBK that is valid UTF-8",
         Gbk::encode(u"山水实业|100.00"_s),
         TextEncoding::Gbk,
         {u"山水实业|100.00"_s}},
        {"GBK 一一 that is valid UTF-8", QByteArray::fromHex("d2bbd2bb"), TextEncoding::Gbk, {u"一一"_s}},
        {"GBK 同志", Gbk::encode(u"同志"_s), TextEncoding::Gbk, {u"同志"_s}},
        // 李红 in UTF-8 is also valid GBK (鏉庣孩).
        {"UTF-8 that is valid GBK", u"李红|6222"_s.toUtf8(), TextEncoding::Utf8, {u"李红|6222"_s}},
        {"line ends", "a\r\nb\nc\r\n", TextEncoding::Gbk, {u"a"_s, u"b"_s, u"c"_s}},
        {"a blank last line", "a\n\n", TextEncoding::Gbk, {u"a"_s, QString()}},
        {"a lone CR stays", "a\rb\r\n", TextEncoding::Gbk, {u"a\rb"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLines text = DecodeTextLines(c.bytes);
        EXPECT_TRUE(text.whole()) << text.problem().toStdString();
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.lines, c.lines);
    }
}

// Measured on the names and words of the clerks' files: each phrase alone on a line, in GBK and in
// UTF-8, must read back as itself. The UTF-8 readings of GBK bytes are Latin, IPA and Cyrillic
// letters; the GBK readings of UTF-8 bytes are rare hanzi, so the common ones decide.
TEST(TextFile, GuessReadsCommonPhrasesEitherWay)
{
    const QStringList phrases = {
        u"山水实业"_s, u"同志"_s,     u"李红"_s,     u"张三"_s,         u"王五"_s,     u"赵六"_s,
        u"工资"_s,     u"货款"_s,     u"备注"_s,     u"成功"_s,         u"失败"_s,     u"中国澄岚银行"_s,
        u"北京分行"_s, u"有限公司"_s, u"东方贸易"_s, u"账户已销户"_s,   u"代发工资"_s, u"转账"_s,
        u"人民币"_s,   u"一一"_s,     u"谢谢"_s,     u"上海澄岚物资"_s, u"收款人"_s,   u"预算管理"_s,
        u"经济分类"_s, u"陈"_s,       u"刘"_s,       u"杨"_s,           u"黄"_s,       u"周"_s,
        u"吴"_s,       u"徐"_s,       u"孙"_s,       u"马"_s,           u"朱"_s,       u"胡"_s,
        u"郭"_s,       u"何"_s,       u"高"_s,       u"林"_s,
    };
    int gbkRight = 0;
    int utf8Right = 0;
    for (const QString& phrase : phrases) {
        const QString line = u"6222020200112230446|"_s + phrase + u"|100.00"_s;
        gbkRight += DecodeTextLines(Gbk::encode(line)).lines == QStringList{line};
        utf8Right += DecodeTextLines(line.toUtf8()).lines == QStringList{line};
        EXPECT_EQ(DecodeTextLines(Gbk::encode(line)).lines, QStringList{line})
            << "GBK " << phrase.toStdString();
        EXPECT_EQ(DecodeTextLines(line.toUtf8()).lines, QStringList{line})
            << "UTF-8 " << phrase.toStdString();
    }
    std::printf("encoding guess: %d of %d GBK and %d of %d UTF-8 phrases read right\n", gbkRight,
                int(phrases.size()), utf8Right, int(phrases.size()));
}

TEST(TextFile, UnreadableLinesAreNamed)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        TextEncoding encoding;
        int badLine;
        QStringList before;
    };
    const Case cases[] = {
        {"a lone GBK lead byte ends a line",
         Gbk::encode(u"张三|1\r\n"_s) + "\xB0\r\nb",
         TextEncoding::Guess,
         2,
         {u"张三|1"_s}},
        {"a lone lead byte at the end",
         Gbk::encode(u"张三\n李四"_s) + "\xB0",
         TextEncoding::Guess,
         2,
         {u"张三"_s}},
        {"neither reading", "ok\n\xff\xff\xff\n", TextEncoding::Guess, 2, {u"ok"_s}},
        {"marked UTF-8 with a GBK line",
         "\xef\xbb\xbf"
         "a\n" +
             Gbk::encode(u"张三"_s),
         TextEncoding::Guess,
         2,
         {u"a"_s}},
        {"UTF-8 forced on GBK", "a\n" + Gbk::encode(u"张三"_s), TextEncoding::Utf8, 2, {u"a"_s}},
        {"overlong UTF-8 forced", QByteArray::fromHex("c0af41"), TextEncoding::Utf8, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLines text = DecodeTextLines(c.bytes, c.encoding);
        EXPECT_EQ(text.badLine, c.badLine);
        EXPECT_EQ(text.lines, c.before);
        EXPECT_EQ(text.problem(), UnreadableLineText(c.badLine));
    }
    EXPECT_EQ(UnreadableLineText(3), u"第3行含有无法识别的字符（既不是GBK也不是UTF-8编码）"_s);
}

// The guess sees the file's first 64 KB of Chinese; a later line the other encoding wrote is refused,
// not read with the lines before it garbled.
TEST(TextFile, ALaterLineInTheOtherEncodingIsRefused)
{
    const QByteArray utf8 = u"李红\n"_s.toUtf8() + QByteArray(70 * 1024, 'a') + "\n" + u"张三丰"_s.toUtf8();
    const TextLines whole = DecodeTextLines(utf8);
    ASSERT_TRUE(whole.whole()) << whole.problem().toStdString();
    EXPECT_EQ(whole.encoding, TextEncoding::Utf8);
    EXPECT_EQ(whole.lines.last(), u"张三丰"_s);

    const QByteArray mixed =
        u"李红\n"_s.toUtf8() + QByteArray(70 * 1024, 'a') + "\n" + Gbk::encode(u"张三丰"_s);
    const TextLines refused = DecodeTextLines(mixed);
    EXPECT_EQ(refused.badLine, 3);
    EXPECT_EQ(refused.lines.first(), u"李红"_s);
}

TEST(TextFile, ForcedEncodingsAndNames)
{
    EXPECT_EQ(TextEncodingNamed(u"GBK"), TextEncoding::Gbk);
    EXPECT_EQ(TextEncodingNamed(u"utf-8"), TextEncoding::Utf8);
    EXPECT_EQ(TextEncodingNamed(u"UTF8"), TextEncoding::Utf8);
    EXPECT_FALSE(TextEncodingNamed(u"latin1"));
    // 山水实业 forced to UTF-8 reads as the letters its bytes also are.
    EXPECT_EQ(DecodeTextLines(Gbk::encode(u"山水实业"_s), TextEncoding::Utf8).lines, QStringList{u"ɽˮʵҵ"_s});
}

TEST(TextFile, LineReaderCountsAndStreams)
{
    const QByteArray bytes = "\xef\xbb\xbf" + u"一\r\n二\n三"_s.toUtf8();
    TextLineReader reader(bytes);
    EXPECT_EQ(reader.lineCount(), 3);
    EXPECT_EQ(reader.encoding(), TextEncoding::Utf8);
    QStringList lines;
    QString line;
    while (reader.next(line))
        lines.append(line);
    EXPECT_EQ(lines, (QStringList{u"一"_s, u"二"_s, u"三"_s}));
    EXPECT_EQ(reader.badLine(), 0);
    EXPECT_EQ(TextLineReader("a\n").lineCount(), 1);
    EXPECT_EQ(TextLineReader("").lineCount(), 0);
}

} // namespace
