#include "paydeduct/payconvert.h"
#include "paydeduct/payresults.h"
#include "paydeduct/recordline.h"
#include "platform/gbk.h"
#include "records/amounts.h"

#include <gtest/gtest.h>

#include <random>

// The result reader cuts the decoded file in one pass into views, and a customer's text file is cut
// into lines before it is decoded. Each must read every file exactly as decoding it whole and
// splitting it into lines and cells does, on tricky inputs and on random ones.

namespace {

using namespace Qt::StringLiterals;

TPayTemplate templateWith(const QString& separator, const QString& money)
{
    TPayTemplate t;
    t.ListSeparator = separator;
    t.Money = money;
    t.Columns = {{u"账号"_s, u"1"_s}, {u"户名"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
    return t;
}

void expectSameReading(const QByteArray& bytes, const TPayTemplate& payTemplate)
{
    SCOPED_TRACE(bytes.toHex(' ').toStdString() + " sep " + payTemplate.separator().toStdString() +
                 " money " + payTemplate.Money.toStdString());
    // The plain reading: the records (lines that are not blank), then the cells of each, then the
    // totals over the cells.
    QString unreadable;
    QStringList lines = ResultFileLines(bytes, unreadable);
    lines.removeIf([](const QString& line) { return BlankTrimmed(line).isEmpty(); });
    const QList<QStringList> rows = RecordsToRows(lines, payTemplate.separator());
    TPayTotals totals;
    for (const QStringList& row : rows) {
        totals.sum += ResultAmount(row.value(payTemplate.moneyColumn() - 1)).value_or(Currency());
        ++totals.count;
    }
    const TPayResults fast = ReadPayResults(bytes, payTemplate);
    ASSERT_EQ(fast.rows.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(fast.rows[r], rows[r]) << "row " << r;
        EXPECT_EQ(fast.rows.cell(r, rows[r].size()), QStringView()) << "past the last cell of row " << r;
        EXPECT_EQ(fast.rows.cell(r, -1), QStringView());
    }
    EXPECT_EQ(fast.totals.sum, totals.sum);
    EXPECT_EQ(fast.totals.count, totals.count);
}

// "亅" is 0x81 0x7C in GBK: its trail byte is "|".
TEST(ResultRows, ReadsTrickyFilesAsLinesAndCellsDo)
{
    const QByteArray gbkPipe = Gbk::encode(u"亅倈|億|1.50|成功|\r\n"_s);
    ASSERT_TRUE(gbkPipe.startsWith("\x81\x7c"));
    const QByteArray cases[] = {
        "",
        "\n",
        "\r\n",
        "\r",
        "\n\r",
        "\n\n",
        "a|b|1.25|ok|\r\n",
        "a|b|1.25|ok|",                          // no final line break
        "a|b|1.25\r\nc|d|2\r\n",                 // short lines
        "a|b|1.25|ok|x|y|z\n",                   // more cells than titles
        "||3|||\n",                              // empty cells between separators
        "|\n|\n",                                // a last row empty in its first cell
        "a|b| 7.5 |\r\r\n",                      // a CR left inside the line
        "a|b|1,200.00|\nc|d|-3|\nd|e|+2.005|\n", // grouped, negative and rounded amounts
        "a|b|99999999999999999999|\n",           // out of range
        "a\rb|c|1|\n",
        gbkPipe,
        gbkPipe + gbkPipe + "\x81",    // a lone lead byte at the end
        "a|\x80|2|\n\xff|b|3|\n",      // bytes GBK has no character for
        "a|\x81\x7f|1|\nb|\xfe\x40|2", // a pair outside the table
    };
    for (const QByteArray& bytes : cases) {
        expectSameReading(bytes, templateWith(u"|"_s, u"3"_s));
        expectSameReading(bytes, templateWith(u"::"_s, u"1"_s));
        expectSameReading(bytes, templateWith(u" | "_s, u"0"_s)); // blanks around the separator fall away
        expectSameReading(bytes, templateWith(u"|"_s, u"9"_s));
    }
    expectSameReading("a::b::2.5::\r\nc::::1:::\n", templateWith(u"::"_s, u"3"_s));
}

TEST(ResultRows, ReadsRandomFilesAsLinesAndCellsDo)
{
    // Bytes that matter to the cutting: separators, line ends, digits, points, lead and trail bytes.
    const char alphabet[] = {'|', '|',    ':',    '\r',   '\n',   '\n',   '1',    '5',    '.',    ' ', 'a',
                             '-', '\x81', '\x7c', '\xb0', '\xa1', '\xd5', '\xc5', '\x80', '\xff', '\t'};
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> length(0, 60);
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 1);
    const TPayTemplate templates[] = {templateWith(u"|"_s, u"3"_s), templateWith(u"::"_s, u"2"_s)};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        for (int n = length(random); n > 0; --n)
            bytes.append(alphabet[pick(random)]);
        for (const TPayTemplate& t : templates) {
            expectSameReading(bytes, t);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

TEST(ResultRows, ARefusalIsFoundOnlyWhereThePageSaysSo)
{
    // The page's mark cut by a line break, or only a part of it, is no refusal.
    const QByteArray mark = Gbk::encode(u"提示信息"_s);
    EXPECT_TRUE(RefusedDownloadText(QByteArray("<p>" + mark + "</p>")));
    EXPECT_FALSE(RefusedDownloadText(QByteArray(mark.left(4) + "\n" + mark.mid(4))));
    EXPECT_FALSE(RefusedDownloadText(QByteArray("a|b|1|" + mark.left(3) + "|\r\n")));
}

} // namespace
