/*
 * Tests for cutting purpose texts to length and for the rules that add or change entries in
 * `UsageLines`, run against a `TDataMain` in a temporary directory.
 */
#include "books/purposebook.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PurposeText, CutToThirtyBytesNeverInsideACharacter)
{
    const QString fifteen = u"一二三四五六七八九十甲乙丙丁戊"_s;
    // Fifteen of these characters fill the 30 bytes, so a sixteenth is dropped.
    EXPECT_EQ(Purpose::Normalized(fifteen + u"己"_s), fifteen);
    EXPECT_EQ(Purpose::Normalized(u"  "_s + fifteen + u"  "_s), fifteen);
    // "a" takes one byte, and 14 characters bring the total to 29. A fifteenth would need 31
    // bytes, so it is cut whole.
    EXPECT_EQ(Purpose::Normalized(u"a"_s + fifteen), u"a"_s + fifteen.left(14));
    // Twenty-nine y's plus a space fill 30 bytes, so "x" is cut. The trailing space is then
    // trimmed, leaving 29 y's.
    EXPECT_EQ(Purpose::Normalized(u"%1 x"_s.arg(QString(29, u'y'))), QString(29, u'y'));
    EXPECT_TRUE(Purpose::Normalized(u" \t "_s).isEmpty());
}

class PurposeList : public ::testing::Test
{
protected:
    TempDataDir dir;
    TDataMain data{dir.path()};
    void SetUp() override
    {
        for (const QString& purpose : {u"工资"_s, u"货款"_s, u"Rent"_s})
            data.AddUsage(purpose);
    }
};

TEST_F(PurposeList, AddingAnExistingTextPointsAtItsRow)
{
    const qsizetype row = data.UsageLines.indexOf(u"货款"_s);
    const Purpose::AddOutcome outcome = Purpose::Add(data, u"货款"_s);
    EXPECT_EQ(outcome.existingRow, row);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(data.UsageLines.size(), 3);
}

TEST_F(PurposeList, AddingATextDifferingOnlyInCaseKeepsOneEntry)
{
    const Purpose::AddOutcome outcome = Purpose::Add(data, u"RENT"_s);
    // Matching ignores case, yet a text differing only in case reports no row (-1) and adds no
    // second entry.
    EXPECT_EQ(outcome.existingRow, -1);
    EXPECT_EQ(data.UsageLines.size(), 3);
    EXPECT_TRUE(data.UsageLines.contains(u"Rent"_s));
}

TEST_F(PurposeList, ModifyRefusesAnotherEntrysTextAndReplacesOtherwise)
{
    const qsizetype rent = data.UsageLines.indexOf(u"Rent"_s);
    // Modifying Rent to its own text is Unchanged. Another entry's text is a Duplicate, compared
    // without regard to case, as "rent" against Rent shows.
    EXPECT_EQ(Purpose::Modify(data, rent, u"Rent"_s), Purpose::EditOutcome::Unchanged);
    EXPECT_EQ(Purpose::Modify(data, rent, u"工资"_s), Purpose::EditOutcome::Duplicate);
    EXPECT_EQ(Purpose::Modify(data, data.UsageLines.indexOf(u"工资"_s), u"rent"_s),
              Purpose::EditOutcome::Duplicate);
    // A change only in case of the entry's own text counts as Replaced.
    EXPECT_EQ(Purpose::Modify(data, rent, u"RENT"_s), Purpose::EditOutcome::Replaced);
    EXPECT_EQ(Purpose::Modify(data, data.UsageLines.indexOf(u"RENT"_s), u"差旅费"_s),
              Purpose::EditOutcome::Replaced);
    EXPECT_EQ(data.UsageLines.size(), 3);
    EXPECT_TRUE(data.UsageLines.contains(u"差旅费"_s));
    EXPECT_FALSE(data.UsageLines.contains(u"RENT"_s));
}
