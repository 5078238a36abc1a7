/*
 * Tests the merges that turn an imported account file into a new book. MergePayerImport puts
 * file-only accounts first and then the accounts both share, in book order and with their local
 * values. It drops book accounts the file lacks and refills notUpdated with the shared ones.
 * MergePayeeImport and MergeLocalPayeeImport follow the same pattern with payee rules: a
 * hand-typed entry is replaced, and a callback decides each conflicting 澄行 entry of the local
 * book.
 */
#include "books/accountmerge.h"

#include "bookfixtures.h"

#include <gtest/gtest.h>

TEST(PayerMerge, NewAccountsFirstThenSharedOnesWithTheirLocalNamesAndMissingOnesDropped)
{
    const PayerList book = {MakePayer(u"A"_s, {}, u"组甲"_s), MakePayer(u"B"_s, {}, u"组乙"_s),
                            MakePayer(u"C"_s)};
    PayerList imported = {MakePayer(u"D"_s), MakePayer(u"B"_s, u"新名"_s), MakePayer(u"A"_s, u"新名"_s)};
    // notUpdated starts with a stale entry, showing that the merge clears it before filling it.
    PayerList notUpdated = {MakePayer(u"stale"_s)};

    const PayerList merged = MergePayerImport(book, std::move(imported), notUpdated);

    // D, only in the file, leads; A and B follow in book order, not file order, and C, missing
    // from the file, is dropped.
    EXPECT_EQ(PayerAccounts(merged), L({u"D", u"A", u"B"}));
    EXPECT_EQ(merged[1].SortId, u"组甲");
    // The shared A keeps the book's group and name, ignoring the file's 新名.
    EXPECT_EQ(merged[1].PayAccName, book[0].PayAccName);
    EXPECT_EQ(PayerAccounts(notUpdated), L({u"A", u"B"}));
}

TEST(PayerMerge, AFileOfOnlySharedAccountsLeavesTheBookAsItWas)
{
    const PayerList book = {MakePayer(u"3"_s), MakePayer(u"1"_s), MakePayer(u"2"_s)};
    PayerList notUpdated;
    const PayerList merged =
        MergePayerImport(book, {MakePayer(u"1"_s), MakePayer(u"2"_s), MakePayer(u"3"_s)}, notUpdated);
    // With no new account, the result keeps the book's order 3, 1, 2, and every account is
    // reported as not updated.
    EXPECT_EQ(PayerAccounts(merged), L({u"3", u"1", u"2"}));
    EXPECT_EQ(PayerAccounts(notUpdated), L({u"3", u"1", u"2"}));
}

TEST(PayerMerge, ABookHoldingAnAccountTwiceKeepsItsLastCopy)
{
    // The second copy finds the first one carried over, exactly as a plain scan of the new list would.
    const PayerList book = {MakePayer(u"A"_s, u"一"_s), MakePayer(u"A"_s, u"二"_s)};
    PayerList notUpdated;
    const PayerList merged = MergePayerImport(book, {MakePayer(u"A"_s, u"文件"_s)}, notUpdated);
    ASSERT_EQ(merged.size(), 1u);
    // Both copies match the file's A and the later one wins, so one record named 二 remains, while
    // notUpdated lists A once per copy.
    EXPECT_EQ(merged[0].PayAccName, u"二");
    EXPECT_EQ(notUpdated.size(), 2u);
}

TEST(PayeeMerge, AHandTypedOtherBankPayeeIsReplacedByTheBanksVersionUnreported)
{
    const PayeeList book = {
        MakePayee(u"H"_s, u"0"_s, {}, u"手工"_s),
        MakePayee(u"O"_s, u"0"_s, u"102100"_s, u"他行"_s),
        MakePayee(u"Q"_s, u"1"_s, {}, u"澄行"_s),
        MakePayee(u"gone"_s, u"0"_s, {}, u"无"_s),
    };
    PayeeList imported = {MakePayee(u"Q"_s, u"1"_s), MakePayee(u"H"_s, u"0"_s, u"301"_s, u"银行版"_s),
                          MakePayee(u"O"_s, u"0"_s, u"102100"_s)};
    PayeeList notUpdated;

    const PayeeList merged = MergePayeeImport(book, std::move(imported), notUpdated);

    // H, typed by hand without a bank number, takes the file's version and name and goes
    // unreported; O and Q keep their book names and are reported; gone is dropped.
    EXPECT_EQ(PayeeAccounts(merged), L({u"H", u"O", u"Q"}));
    EXPECT_EQ(PayeeNames(merged), L({u"银行版", u"他行", u"澄行"}));
    EXPECT_EQ(PayeeAccounts(notUpdated), L({u"O", u"Q"}));
}

class LocalMerge : public ::testing::Test
{
protected:
    // The payee book holds B1; the local book a 澄行 entry, another bank's entry and an unmatched one.
    const PayeeList payeeBook = {MakePayee(u"B1"_s, u"1"_s)};
    const PayeeList book = {MakePayee(u"100"_s, u"1"_s, {}, u"旧100"_s),
                            MakePayee(u"200"_s, u"0"_s, u"3"_s, u"旧200"_s),
                            MakePayee(u"300"_s, u"1"_s, {}, u"旧300"_s)};
    // The file holds 100 and 200 from the local book, B1 as a 澄行 entry of the payee book and again
    // as another bank's entry, and the new 400.
    PayeeList File() const
    {
        return {MakePayee(u"100"_s, u"1"_s, {}, u"新100"_s), MakePayee(u"200"_s, u"0"_s, u"3"_s, u"新200"_s),
                MakePayee(u"B1"_s, u"1"_s), MakePayee(u"400"_s, u"1"_s), MakePayee(u"B1"_s, u"0"_s)};
    }
    QList<qsizetype> asked;
    PayeeList notUpdated;

    PayeeList Merge(bool replace)
    {
        return MergeLocalPayeeImport(
            book, File(), payeeBook,
            [&](qsizetype index) {
                asked.append(index);
                return replace;
            },
            notUpdated);
    }
};

TEST_F(LocalMerge, YesReplacesTheExistingQrbEntry)
{
    const PayeeList merged = Merge(true);
    // Only 100, a 澄行 entry already in the local book, is asked about; 200 is taken from the file
    // without asking, and the 澄行 B1 goes to notUpdated while the other-bank B1 is added. File
    // entries come first, then the book entries left in place.
    EXPECT_EQ(asked, QList<qsizetype>{0});
    EXPECT_EQ(PayeeNames(merged), L({u"新100", u"新200", u"收款400", u"收款B1", u"旧200", u"旧300"}));
    EXPECT_EQ(PayeeAccounts(notUpdated), L({u"B1"}));
}

TEST_F(LocalMerge, NoKeepsTheExistingEntryAndDiscardsTheImportedOne)
{
    const PayeeList merged = Merge(false);
    EXPECT_EQ(asked, QList<qsizetype>{0});
    // Answering no drops 新100 and keeps 旧100 among the book entries after the imported ones.
    EXPECT_EQ(PayeeNames(merged), L({u"新200", u"收款400", u"收款B1", u"旧100", u"旧200", u"旧300"}));
}

TEST_F(LocalMerge, QrbEntriesOfThePayeeBookAreReportedLastToFirst)
{
    PayeeList file = {MakePayee(u"B1"_s, u"1"_s, {}, u"first"_s),
                      MakePayee(u"B1"_s, u"1"_s, {}, u"second"_s)};
    const PayeeList merged = MergeLocalPayeeImport(
        {}, std::move(file), payeeBook, [](qsizetype) { return true; }, notUpdated);
    EXPECT_TRUE(merged.empty());
    // Both 澄行 copies of the payee-book account B1 go to notUpdated in reverse file order, and
    // neither enters the empty local book.
    EXPECT_EQ(PayeeNames(notUpdated), L({u"second", u"first"}));
}
