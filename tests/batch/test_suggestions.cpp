/*
 * Checks which account suggestions the batch entry boxes offer, and which book record a chosen
 * account resolves to, against the books that BatchFixture loads into data. The offered helper
 * runs SuggestionsFor for one box and flattens each suggestion into "text=account", so a whole
 * list compares in one expectation. Payer boxes draw on the payer book, and a non-empty filter can
 * narrow it. Payee boxes draw on the payee and local books, or on the payers when the payer is
 * authorised. ChosenPayer and ChosenPayee then map a picked account back to a record.
 */
#include "batchfixture.h"

#include "batch/suggestions.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class SuggestionsTest : public BatchFixture
{
protected:
    // Joins each suggestion's shown text and account with "=" in SuggestionsFor's order, so one
    // expectation checks both what the clerk sees and which account it stands for.
    QStringList offered(EntryBox box, const QString& typed, const QString& filter = {},
                        bool authorised = false)
    {
        QStringList texts;
        for (const Suggestion& s : SuggestionsFor(box, typed, filter, authorised, *data))
            texts.append(s.text + u'=' + s.accNo);
        return texts;
    }
};

} // namespace

TEST_F(SuggestionsTest, PayerBoxesOfferThePayerBookAndSignedOnesUnderTheFilter)
{
    EXPECT_EQ(offered(EntryBox::PayAccNo, u"3333"_s), QStringList({u"6222000033334444=6222000033334444"_s}));
    EXPECT_EQ(offered(EntryBox::PayAccName, u"有限"_s).size(), 2);
    // Both payer names match 有限 above, and the filter "0" keeps only one of them, so the filter
    // narrows the same name match.
    EXPECT_EQ(offered(EntryBox::PayAccName, u"有限"_s, u"0"_s),
              QStringList({u"東方誠信贸易有限公司=6222000011112222"_s}));
    // A typed text longer than any name matches nothing: the whole typed text must occur in the
    // field.
    EXPECT_TRUE(offered(EntryBox::PayAccName, u"有限公司X"_s).isEmpty());
}

TEST_F(SuggestionsTest, NothingTypedOffersAllButEmptyAliases)
{
    // With the second payer's alias emptied, an empty typed text offers every payer except those
    // whose field for this box is empty.
    data->PayerBook[1].AccAlias.clear();
    EXPECT_EQ(offered(EntryBox::PayAccAlias, {}), QStringList({u"東方=6222000011112222"_s}));
    EXPECT_EQ(offered(EntryBox::PayAccNo, {}).size(), 2);
}

TEST_F(SuggestionsTest, PayeeBoxesOfferBothBooksOrSignedPayersForAnAuthorisedPayer)
{
    EXPECT_EQ(offered(EntryBox::RcvAccName, u"有限"_s),
              QStringList({u"上海物流有限公司=6222111100001111"_s, u"浦东仓储有限公司=6222111100002222"_s}));
    EXPECT_EQ(offered(EntryBox::RcvAccNo, u"95558"_s), QStringList({u"9555800000001=9555800000001"_s}));
    // Passing authorised as true makes the payee box offer payer accounts instead of the payee
    // books.
    EXPECT_EQ(offered(EntryBox::RcvAccNo, u"6222"_s, {}, true),
              QStringList({u"6222000011112222=6222000011112222"_s}));
}

TEST_F(SuggestionsTest, ChosenOffersComeFromTheBooks)
{
    // A second record with the same account but a new alias shows that ChosenPayer returns the
    // last match, not the first.
    data->PayerBook.push_back(data->PayerBook[0]);
    data->PayerBook.back().AccAlias = u"后一条"_s;
    EXPECT_EQ(ChosenPayer(u"6222000011112222"_s, *data)->AccAlias, u"后一条"); // the last one
    EXPECT_FALSE(ChosenPayer(u"none"_s, *data));

    EXPECT_EQ(ChosenPayee(u"6222111100002222"_s, false, *data)->RcvAccName, u"浦东仓储有限公司");
    // Another bank's entry of the local book is offered but cannot be chosen.
    EXPECT_FALSE(ChosenPayee(u"9555800000001"_s, false, *data));
    // For an authorised payer, a payer account resolves to a payee record with IsQRB "1" and that
    // account's name.
    const auto own = ChosenPayee(u"6222000033334444"_s, true, *data);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->IsQRB, u"1");
    EXPECT_EQ(own->RcvAccName, u"澄岚制造有限公司");
}
