#include "shell/zurevgridlogic.h"

#include <gtest/gtest.h>

TEST(ZurevGridLogic, MatchModes)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* search;
        TMatchMode mode;
        bool matches;
    };
    const Case cases[] = {
        {u"6221", u"62", TMatchMode::StartsWith, true},
        {u"1622", u"62", TMatchMode::StartsWith, false},
        {u"6221", u"62", TMatchMode::Contains, true},
        {u"1622", u"62", TMatchMode::Contains, true},
        {u"6221", u"62", TMatchMode::Exact, false},
        {u"1622", u"62", TMatchMode::Exact, false},
        {u"62", u"62", TMatchMode::Exact, true},
        {u"abc", u"AB", TMatchMode::StartsWith, false},
        {u"xABc", u"ab", TMatchMode::Contains, false},
        {u"中国澄岚银行", u"中国", TMatchMode::StartsWith, true},
        {u"中国澄岚银行", u"澄岚", TMatchMode::Contains, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchMatches(QString::fromUtf16(c.text), QString::fromUtf16(c.search), c.mode), c.matches)
            << qUtf8Printable(QString::fromUtf16(c.text)) << " / "
            << qUtf8Printable(QString::fromUtf16(c.search)) << " mode " << int(c.mode);
    }
}

// 東 is 96 7C and 東京 is 96 7C 8B 9E in GBK: a byte-wise search for "|" or for the bytes 7C 8B
// would match inside the characters; on characters it does not.
TEST(ZurevGridLogic, ContainsNeverMatchesInsideACharacter)
{
    EXPECT_FALSE(SearchMatches(QStringLiteral("東京"), QStringLiteral("|"), TMatchMode::Contains));
}

TEST(ZurevGridLogic, OverflowMarksCountGbkBytes)
{
    EXPECT_EQ(OverflowMarks(u"62220000"), QStringLiteral("########"));
    EXPECT_EQ(OverflowMarks(u"中国A"), QStringLiteral("#####"));
    EXPECT_EQ(OverflowMarks(u""), QString());
}

TEST(ZurevGridLogic, BandValidity)
{
    EXPECT_TRUE((TColumnHead{QString(), 1, 2}.IsValid()));
    EXPECT_FALSE((TColumnHead{QString(), 2, 2}.IsValid()));
    EXPECT_FALSE((TColumnHead{QString(), 3, 1}.IsValid()));
    EXPECT_FALSE((TColumnHead{QString(), -1, 2}.IsValid()));
    EXPECT_FALSE(TColumnHead{}.IsValid());
}

// Six columns of 100 pixels plus a grid line each; column 3 hidden (width -1, no room at all).
TEST(ZurevGridLogic, BandSpans)
{
    TBandView view;
    view.extents = {41, 101, 101, 0, 101, 101};
    view.lineWidth = 1;
    view.leftColX = 41;
    view.paintRight = 300;

    struct Case
    {
        int col1, col2, leftCol;
        std::optional<int> left;
        int width;
    };
    const Case cases[] = {
        {1, 2, 1, 41, 201},         // the first two scrollable columns
        {2, 4, 1, 142, 201},        // the hidden column between adds nothing
        {1, 2, 2, -60, 201},        // scrolled: starts left of the visible area and reaches out
        {1, 4, 5, std::nullopt, 0}, // ends left of the first visible column
        {4, 5, 1, 243, 201},        // starts inside, runs past the right edge
        {5, 6, 1, std::nullopt, 0}, // Col2 beyond the columns
        {2, 2, 1, std::nullopt, 0}, // one column only
        {5, 4, 1, std::nullopt, 0}, // reversed
    };
    for (const Case& c : cases) {
        view.leftCol = c.leftCol;
        const std::optional<TBandSpan> span = HeadBandSpan({QString(), c.col1, c.col2}, view);
        ASSERT_EQ(span.has_value(), c.left.has_value()) << c.col1 << ".." << c.col2;
        if (span) {
            EXPECT_EQ(span->Left, *c.left) << c.col1 << ".." << c.col2;
            EXPECT_EQ(span->Width, c.width) << c.col1 << ".." << c.col2;
        }
    }

    view.leftCol = 1;
    view.paintRight = 142; // column 2 starts exactly at the right edge
    EXPECT_FALSE(HeadBandSpan({QString(), 2, 4}, view));
    EXPECT_TRUE(HeadBandSpan({QString(), 1, 2}, view));
}
