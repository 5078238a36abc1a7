/*
 * Pins down the amount and text helpers through worked examples. It covers writing amounts in
 * Chinese capital numerals, whole and one four-digit group at a time, and cutting or padding to
 * two decimals. It also covers finding digits below the cent, grouping thousands, and splitting or
 * cutting text on whole characters rather than GBK bytes. Each table pairs an input with its exact
 * result, so a broken rule shows up as the failing input.
 */
#include "platform/gbk.h"
#include "records/amounts.h"
#include "records/currency.h"

#include <gtest/gtest.h>

namespace {

// Gives UTF-8 so a failing case can print its Chinese input.
std::string utf8(QStringView text)
{
    return text.toString().toStdString();
}

} // namespace

TEST(AmountToCapitals, WritesTheWorkedResults)
{
    // The zero cases show how gaps are read. 1002 reads 壹仟零贰, with one 零 for the skipped hundreds
    // and tens. 100010000 puts 零 before 壹万, while 100001000 has none before 壹仟 because its whole 万
    // group is zero.
    const struct
    {
        const char16_t* amount;
        const char16_t* capitals;
    } cases[] = {
        {u"0", u"零元整"},
        {u"0.00", u"零元整"},
        {u"10", u"壹拾元整"},
        {u"12.30", u"壹拾贰元叁角"},
        {u"-12.30", u"负壹拾贰元叁角"},
        {u"10.05", u"壹拾元伍分"},
        {u"0.5", u"零元伍角"},
        {u".5", u"零元伍角"},
        {u"1002", u"壹仟零贰元整"},
        {u"1020", u"壹仟零贰拾元整"},
        {u"100500", u"壹拾万零伍佰元整"},
        {u"1234567.89", u"壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {u"100010000", u"壹亿零壹万元整"},
        {u"100001000", u"壹亿壹仟元整"},
        {u"12.345", u"壹拾贰元叁角肆分"},
        {u"12.349", u"壹拾贰元叁角肆分"}, // cut, not rounded
        {u"100000000", u"壹亿元整"},
        {u"120000000", u"壹亿贰仟万元整"},
        {u"10000", u"壹万元整"},
        {u"999999999999.99", u"玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {u"007", u"柒元整"},
        {u"00.10", u"零元壹角"},
        {u"5.", u"伍元整"},
        {u"-0.01", u"负零元壹分"},
    };
    // ASSERT stops at the first amount that fails, since dereferencing an empty optional would be
    // undefined.
    for (const auto& c : cases) {
        QString error;
        const std::optional<QString> capitals = AmountToCapitals(c.amount, &error);
        ASSERT_TRUE(capitals.has_value()) << utf8(c.amount) << ": " << utf8(error);
        EXPECT_EQ(*capitals, QStringView(c.capitals)) << utf8(c.amount);
    }
}

TEST(AmountToCapitals, ReportsAmountsItCannotWrite)
{
    // Grouping commas, letters, misplaced or doubled signs, two points, a leading space, exponents
    // and 13 integer digits are all refused. The error text must quote the input.
    for (const char16_t* amount : {u"1,234.00", u"12a", u"1-2", u"--5", u"1.2.3", u"12.3x", u" 12", u"1e5",
                                   u"1234567890123", u"-1000000000000.00"}) {
        QString error;
        EXPECT_FALSE(AmountToCapitals(amount, &error).has_value()) << utf8(amount);
        EXPECT_TRUE(error.contains(QStringView(amount))) << utf8(error);
    }
    EXPECT_FALSE(AmountToCapitals(u"x").has_value()); // no error text wanted: must not crash
}

TEST(GroupToCapitals, WritesOneGroupWithItsUnit)
{
    // The unit index picks the suffix: 0 gives 元, 1 gives 万, 2 gives 亿, and 5 gives none. An
    // all-zero group at index 1 writes nothing, and leading zeros write a single 零.
    EXPECT_EQ(GroupToCapitals(u"0", 0), u"零元");
    EXPECT_EQ(GroupToCapitals(u"0001", 1), u"零壹万");
    EXPECT_EQ(GroupToCapitals(u"0000", 1), u"");
    EXPECT_EQ(GroupToCapitals(u"1001", 2), u"壹仟零壹亿");
    EXPECT_EQ(GroupToCapitals(u"3", 5), u"叁");
    // A group longer than four digits, an empty group, or one with a non-digit gives no value.
    EXPECT_FALSE(GroupToCapitals(u"12345", 0).has_value());
    EXPECT_FALSE(GroupToCapitals(u"", 0).has_value());
    EXPECT_FALSE(GroupToCapitals(u"1a", 0).has_value());
}

TEST(FixTwoDecimals, CutsOrPadsToTwoDecimals)
{
    const struct
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", u""},         {u"12", u"12.00"},     {u"12.5", u"12.50"},   {u".5", u"0.50"},
        {u"12.", u"12.00"}, {u"12.345", u"12.34"}, {u"-3.456", u"-3.45"}, {u"-.5", u"-0.50"},
        {u"0", u"0.00"},    {u".", u"0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixTwoDecimals(c.in), QStringView(c.out)) << utf8(c.in);
}

TEST(TwoDecimals, AmountsBelowTheCentAreFound)
{
    // Trailing zeros past the cent, as in 1.500, do not count, and surrounding spaces are allowed.
    for (const char16_t* text : {u"0.001", u"1.005", u"1.00001", u" 2.125 ", u"-0.009"})
        EXPECT_TRUE(HasMoreThanTwoDecimals(text)) << utf8(text);
    for (const char16_t* text : {u"1", u"1.5", u"1.50", u"1.500", u"1.2300", u"100.", u".05", u""})
        EXPECT_FALSE(HasMoreThanTwoDecimals(text)) << utf8(text);
    EXPECT_TRUE(GoesBelowCent(Currency::fromUnits(10)));
    EXPECT_TRUE(GoesBelowCent(Currency::fromUnits(12345)));
    EXPECT_FALSE(GoesBelowCent(Currency::fromUnits(12300)));
    // A default Currency does not go below the cent.
    EXPECT_FALSE(GoesBelowCent(Currency()));
}

TEST(FormatAmount, GroupsThousandsWithTwoDecimals)
{
    // Unlike the capitals, formatting rounds: 0.005 shows as 0.01. The flag changes nothing for
    // non-zero amounts, but shows a default Currency as empty when true and 0.00 when false.
    EXPECT_EQ(FormatAmount(*Currency::parse(u"1234567.8"), false), u"1,234,567.80");
    EXPECT_EQ(FormatAmount(*Currency::parse(u"1234567.8"), true), u"1,234,567.80");
    EXPECT_EQ(FormatAmount(*Currency::parse(u"-1000"), true), u"-1,000.00");
    EXPECT_EQ(FormatAmount(*Currency::parse(u"0.005"), true), u"0.01");
    EXPECT_EQ(FormatAmount(Currency(), true), u"");
    EXPECT_EQ(FormatAmount(Currency(), false), u"0.00");
}

TEST(SplitHelpers, SplitDecodedTextOnCharacters)
{
    // 東 and 誠 end in the bytes "|" and "\" in GBK: splitting bytes would cut them.
    ASSERT_EQ(Gbk::encode(u"東").back(), '|');
    ASSERT_EQ(Gbk::encode(u"誠").back(), '\\');

    // SplitToList keeps a trailing empty part and gives one empty part for empty input.
    // SplitToArray drops the text after the last separator, and gives nothing when no separator is
    // found or the separator is empty.
    EXPECT_EQ(SplitToList(u"東方|誠信|", u'|'), (QStringList{u"東方"_qs, u"誠信"_qs, QString()}));
    EXPECT_EQ(SplitToList(u"", u'|'), QStringList{QString()});
    EXPECT_EQ(SplitToList(u"廣東", u'|'), QStringList{u"廣東"_qs});

    EXPECT_EQ(SplitToArray(u"東方,,誠信,,尾巴", u",,"), (QStringList{u"東方"_qs, u"誠信"_qs}));
    EXPECT_EQ(SplitToArray(u"a|b|", u"|"), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(SplitToArray(u"沒有分隔", u"|"), QStringList());
    EXPECT_EQ(SplitToArray(u"a|b", u""), QStringList());

    // Parts are counted from the end starting at 0. Any index out of range, a negative one
    // included, gives empty.
    EXPECT_EQ(PartFromEnd(u"甲|乙|丙", u'|', 0), u"丙");
    EXPECT_EQ(PartFromEnd(u"甲|乙|丙", u'|', 2), u"甲");
    EXPECT_EQ(PartFromEnd(u"甲|乙|丙", u'|', 3), u"");
    EXPECT_EQ(PartFromEnd(u"甲|乙|丙", u'|', -1), u"");

    // Both backslash and slash end a directory. A path ending in a separator gives empty.
    EXPECT_EQ(LastPathPart(u"C:\\批量\\誠信東方.txt"), u"誠信東方.txt");
    EXPECT_EQ(LastPathPart(u"/home/出納/誠信東方.txt"), u"誠信東方.txt");
    EXPECT_EQ(LastPathPart(u"誠信.txt"), u"誠信.txt");
    EXPECT_EQ(LastPathPart(u"/data/"), u"");

    // The first match wins, and comparison is case-sensitive.
    EXPECT_EQ(IndexOfText(u"工资"_qs, {u"差旅"_qs, u"工资"_qs, u"工资"_qs}), 1);
    EXPECT_EQ(IndexOfText(u"Abc"_qs, {u"abc"_qs}), -1);
}

TEST(CopyBytes, CutsGbkBytesAtWholeCharacters)
{
    // Positions start at 1 and count GBK bytes, two for each Chinese character here. A range that
    // would start or end inside a character drops that character: bytes 2 to 7 give only 岚银. The
    // last case keeps | after 東, though 東 itself ends in that byte.
    EXPECT_EQ(CopyBytes(u"澄岚银行ab", 1, 4), u"澄岚");
    EXPECT_EQ(CopyBytes(u"澄岚银行ab", 1, 3), u"澄");   // never half of 岚
    EXPECT_EQ(CopyBytes(u"澄岚银行ab", 2, 6), u"岚银"); // nor half of 澄
    EXPECT_EQ(CopyBytes(u"澄岚银行ab", 9, 100), u"ab");
    EXPECT_EQ(CopyBytes(u"澄岚银行ab", 11, 12), u"");
    EXPECT_EQ(CopyBytes(u"", 1, 5), u"");
    EXPECT_EQ(CopyBytes(u"東|誠", 1, 3), u"東|");
}
