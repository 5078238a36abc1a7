/*
 * Checks the query screens' shared input rules as plain functions. Currency codes are read as
 * numbers and named from a table. A date field is checked only once it is eight characters long. A
 * three-month span is judged by month and day numbers. An amount range is checked for format
 * before order. Sort markers are stripped from column titles. Each check returns an optional
 * problem that carries a message and the name of the edit to focus; an empty optional means the
 * input is accepted.
 */
#include "shell/queryconventions.h"

#include <gtest/gtest.h>

namespace {

// Converts the text to std::string so gtest can print the failing input in its report.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Turns an accepted input, which has no problem, into an empty message, so the tables below can
// use an empty string to mean accepted.
QString messageOf(const std::optional<QueryInputProblem>& problem)
{
    return problem ? problem->message : QString();
}

TEST(CurrencyName, NamesTheCodesOfTheTable)
{
    EXPECT_EQ(CurrencyName(u"33"), QStringLiteral("欧元"));
    EXPECT_EQ(CurrencyName(u"1"), QStringLiteral("人民币"));
    EXPECT_EQ(CurrencyName(u"01"), QStringLiteral("人民币")) << "the code is read as a number";
    EXPECT_EQ(CurrencyName(u"0"), QStringLiteral("多币种"));
    EXPECT_EQ(CurrencyName(u"90"), QStringLiteral("葡萄牙埃斯库多"));
    // A code that is a whole number but not in the table, such as 2 or -1, gives an empty name
    // without failing; only text that is not a whole number fails, as the loop below expects.
    EXPECT_EQ(CurrencyName(u"2"), QString());
    EXPECT_EQ(CurrencyName(u"-1"), QString());

    for (const char16_t* bad : {u"", u"CNY", u"1.0", u"3 3"}) {
        QString error;
        // When an error pointer is given, a code that is not a number makes the result test false
        // and leaves a message in error.
        EXPECT_FALSE(CurrencyName(bad, &error)) << utf8(QString::fromUtf16(bad));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(istmpDate, ChecksOnlyAFinishedDate)
{
    // A date is judged only when it has eight characters once spaces are ignored. A
    // seven-character text, a blank text or a five-digit text padded to eight with spaces all
    // pass. An eight-character text is checked first as an integer and then as a real calendar
    // day, so 20250229 fails and the leap day 20240229 passes. The edit name picks the begin or
    // end wording and is matched without regard to case.
    const struct
    {
        const char16_t* edit;
        const char16_t* text;
        const char16_t* message; // empty: accepted
    } cases[] = {
        {u"edtBeginDate", u"2026121", u""},
        {u"edtBeginDate", u"", u""},
        {u"edtBeginDate", u"   20261", u""},
        {u"edtBeginDate", u"20261213", u""},
        {u"edtBeginDate", u"2026121a", u"起始日期输入项应为整数！"},
        {u"edtEndDate", u"2026121a", u"截止日期输入项应为整数！"},
        {u"EDTENDDATE", u"2026121a", u"截止日期输入项应为整数！"},
        {u"edtBeginDate", u"20260230", u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！"},
        {u"edtEndDate", u"20250229", u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"},
        {u"edtEndDate", u"20240229", u""},
        {u"edtBeginDate", u"20261301", u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！"},
    };
    for (const auto& c : cases) {
        const QString edit = QString::fromUtf16(c.edit);
        const std::optional<QueryInputProblem> problem = istmpDate(edit, QString::fromUtf16(c.text));
        EXPECT_EQ(messageOf(problem), QString::fromUtf16(c.message)) << utf8(QString::fromUtf16(c.text));
        if (problem) {
            // Every problem names the edit it came from, so the screen can put the cursor back
            // there.
            EXPECT_EQ(problem->focus, edit);
        }
    }
}

TEST(CheckQueryDate, RejectsAShortDateWithTheScreensMessage)
{
    const QString shortMessage = QStringLiteral("起止日期输入格式不合法！正确输入应为YYYYMMDD格式！");
    // Unlike istmpDate, this check refuses a date that is short after trimming, and it uses the
    // message the caller passes; a blank text is still accepted.
    EXPECT_EQ(messageOf(CheckQueryDate(BeginDateEdit(), QStringLiteral("2026121"), shortMessage)),
              shortMessage);
    EXPECT_EQ(messageOf(CheckQueryDate(BeginDateEdit(), QStringLiteral(" 2026121 "), shortMessage)),
              shortMessage);
    EXPECT_FALSE(CheckQueryDate(BeginDateEdit(), QStringLiteral("  "), shortMessage));
    EXPECT_FALSE(CheckQueryDate(BeginDateEdit(), QStringLiteral("20261231"), shortMessage));
    // An eight-character date goes on to the full-date checks, and their end-date message is shown
    // in place of the caller's message.
    EXPECT_EQ(messageOf(CheckQueryDate(EndDateEdit(), QStringLiteral("20261232"), shortMessage)),
              QStringLiteral("截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"));
}

TEST(WithinThreeMonths, CountsMonthAndDayNumbers)
{
    // The span is judged by month and day numbers, not by counting days. From 20260115, 20260415
    // is within and 20260416 is not. From 20260131, 20260430 passes because day 30 is not past day
    // 31. A begin date later than the end date counts as within. A short or non-numeric date is
    // reported as not within.
    const struct
    {
        const char16_t* begin;
        const char16_t* end;
        bool within;
    } cases[] = {
        {u"20260115", u"20260415", true}, {u"20260115", u"20260416", false},
        {u"20261115", u"20270215", true}, {u"20261115", u"20270216", false},
        {u"20260101", u"20260401", true}, {u"20260101", u"20260402", false},
        {u"20261201", u"20270301", true}, {u"20260101", u"20280101", false},
        {u"20270101", u"20260101", true}, {u"20260131", u"20260430", true},
        {u"2026011", u"20260115", false}, {u"2026011a", u"20260115", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinThreeMonths(c.begin, c.end), c.within)
            << utf8(QString::fromUtf16(c.begin)) << " " << utf8(QString::fromUtf16(c.end));
}

TEST(CheckAmountRange, ChecksFormatThenOrder)
{
    const QString badFormat = QStringLiteral("交易金额格式不合法！标准格式为100表示100.00。");
    const QString reversed = QStringLiteral("交易金额下限大于金额上限，请重新输入！");
    // Each row gives the expected message and the edit to focus. The lower bound is checked first,
    // so when both bounds are bad the focus goes to edtStartMoney. A reversed range also focuses
    // the lower bound. A thousands separator makes the upper bound malformed.
    const struct
    {
        const char16_t* lower;
        const char16_t* upper;
        const QString& message;
        const char16_t* focus;
    } cases[] = {
        {u"100", u"99.99", reversed, u"edtStartMoney"},
        {u"abc", u"", badFormat, u"edtStartMoney"},
        {u"", u"1,000", badFormat, u"edtEndMoney"},
        {u"abc", u"x", badFormat, u"edtStartMoney"},
    };
    for (const auto& c : cases) {
        const std::optional<QueryInputProblem> problem =
            CheckAmountRange(QString::fromUtf16(c.lower), QString::fromUtf16(c.upper));
        ASSERT_TRUE(problem) << utf8(QString::fromUtf16(c.lower));
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->focus, QString::fromUtf16(c.focus));
    }
    // Amounts are compared by value, so 100 and 100.00 count as equal. A blank or null bound is
    // not checked, so a single bound on its own is accepted.
    EXPECT_FALSE(CheckAmountRange(QStringLiteral("100"), QStringLiteral("100.00"))) << "equal amounts pass";
    EXPECT_FALSE(CheckAmountRange(QStringLiteral(" "), QStringLiteral("")));
    EXPECT_FALSE(CheckAmountRange(QStringLiteral("0.5"), QString()));
    EXPECT_FALSE(CheckAmountRange(QString(), QStringLiteral("12")));
}

TEST(SortMarkers, AreStrippedFromTheFrontOnly)
{
    EXPECT_EQ(StripSortMarker(QStringLiteral("▲金额")), QStringLiteral("金额"));
    EXPECT_EQ(StripSortMarker(QStringLiteral("▼金额")), QStringLiteral("金额"));
    // Only a leading ▲ or ▼ is removed; a marker elsewhere in the title stays, and an empty title
    // stays empty.
    EXPECT_EQ(StripSortMarker(QStringLiteral("金额▲")), QStringLiteral("金额▲"));
    EXPECT_EQ(StripSortMarker(QString()), QString());
}

} // namespace
