/*
 * Checks that Currency::parse turns decimal text into an exact count of ten-thousandths or refuses
 * it, and that toGeneral and toFixed2 write that count back as text.
 */
#include "records/currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesPlainDecimalsExactly)
{
    // Each expected value counts ten-thousandths, so 1234.5 gives 12345000; a fifth decimal rounds
    // half up, 0.00005 to 1 and 0.00004 to 0, and nullopt marks text that parse must refuse.
    const struct
    {
        const char16_t* text;
        std::optional<qint64> units;
    } cases[] = {
        {u"1234.5", 12345000},  {u" 0.05 ", 500},          {u".5", 5000},
        {u"5.", 50000},         {u"-12.30", -123000},      {u"+7", 70000},
        {u"0.00005", 1},        {u"0.00004", 0},           {u"1,000", std::nullopt},
        {u"abc", std::nullopt}, {u"", std::nullopt},       {u".", std::nullopt},
        {u"1e5", std::nullopt}, {u"12.3.4", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Currency::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.units.has_value()) << QString::fromUtf16(c.text).toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

TEST(Currency, WritesGeneralAndFixedForms)
{
    EXPECT_EQ(Currency::parse(u"1234.50")->toGeneral(), u"1234.5");
    EXPECT_EQ(Currency::parse(u"100")->toGeneral(), u"100");
    EXPECT_EQ(Currency::parse(u"0.05")->toGeneral(), u"0.05");
    EXPECT_EQ(Currency().toGeneral(), u"0");
    EXPECT_EQ(Currency::parse(u"-0.5")->toGeneral(), u"-0.5");
    EXPECT_EQ(Currency::parse(u"1234567.8")->toFixed2(true), u"1,234,567.80");
    // Rounding to cents goes half up, and -0.004 becomes zero cents written without a minus sign.
    EXPECT_EQ(Currency::parse(u"0.005")->toFixed2(), u"0.01");
    EXPECT_EQ(Currency::parse(u"-0.004")->toFixed2(), u"0.00");
    EXPECT_EQ(Currency::parse(u"999")->toFixed2(true), u"999.00");
}
