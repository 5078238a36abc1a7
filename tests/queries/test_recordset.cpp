/*
 * Exercises TRecordSet, a table of typed fields whose rows can be viewed in a chosen order without
 * renumbering the stored records, together with the sort toggle and paging helpers. The fixture
 * defines four fields, and fill() appends four records in a fixed order, so each test can check
 * which record lands on which row after a sort, an edit or an empty. Record numbers (RecordText,
 * RecordCurrency, SetText, RowOf) stay as appended, while row numbers (Text, column, CurrentRow)
 * follow the active order. Signal spies tell a reset apart from a reorder.
 */
#include "shell/queryconventions.h"
#include "shell/recordset.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A small result set: 凭证号, 付款单位, 金额 (currency), 币种.
class RecordSetTest : public ::testing::Test
{
protected:
    // This order fixes the field indices used below: 凭证号 0, 付款单位 1, 金额 2, 币种 3.
    void SetUp() override
    {
        set.AddTextField(QStringLiteral("凭证号"));
        set.AddTextField(QStringLiteral("付款单位"));
        set.AddCurrencyField(QStringLiteral("金额"));
        set.AddTextField(QStringLiteral("币种"));
    }
    void add(const char16_t* voucher, const char16_t* payer, const char16_t* amount, const char16_t* currency)
    {
        set.AppendTexts({QString::fromUtf16(voucher), QString::fromUtf16(payer), QString::fromUtf16(amount),
                         QString::fromUtf16(currency)});
    }
    // One field down the rows of the current order.
    QStringList column(const char16_t* field) const
    {
        QStringList values;
        for (int row = 0; row < set.RecordCount(); ++row)
            values.append(set.Text(row, QString::fromUtf16(field)));
        return values;
    }
    // Appended as records 0 to 3: A003, A001, A004 (empty amount) and A002. The out-of-order
    // vouchers and the repeated payer give the sorts something to move and a tie to keep.
    void fill()
    {
        add(u"A003", u"上海澄岚贸易", u"100", u"01");
        add(u"A001", u"北京东方公司", u"9.5", u"14");
        add(u"A004", u"天津港务", u"", u"01");
        add(u"A002", u"北京东方公司", u"1234.567", u"33");
    }

    TRecordSet set;
};

TEST_F(RecordSetTest, HoldsTextAndExactAmounts)
{
    fill();
    EXPECT_EQ(set.RecordCount(), 4);
    EXPECT_EQ(set.FieldIndex(QStringLiteral("金额")), 2);
    EXPECT_EQ(set.FieldIndex(QStringLiteral("状态")), -1);
    // 1234.567 is held exactly as 12345670 units (ten-thousandths), while RecordText shows it
    // rounded to two places as 1234.57.
    EXPECT_EQ(set.RecordCurrency(3, 2), Currency::fromUnits(12345670));
    EXPECT_EQ(set.RecordText(3, 2), QStringLiteral("1234.57"));
    EXPECT_FALSE(set.RecordCurrency(2, 2)) << "an empty amount is null, not zero";
    EXPECT_EQ(set.RecordText(2, 2), QString());
    EXPECT_EQ(set.CurrentRecord(), 3) << "an appended record is current";

    // Text that is not an amount is refused for a currency field, and SetText returns false.
    EXPECT_FALSE(set.SetText(0, 2, QStringLiteral("abc")));
    EXPECT_EQ(set.RecordCurrency(0, 2), Currency::fromYuan(100)) << "a refused amount leaves the value";

    set.EmptyDataSet();
    EXPECT_EQ(set.RecordCount(), 0);
    EXPECT_EQ(set.CurrentRecord(), -1);
    EXPECT_EQ(set.CurrentText(QStringLiteral("凭证号")), QString());
}

TEST_F(RecordSetTest, SortsByFieldNamesAndNamedIndexesWithoutMovingRecords)
{
    fill();
    ASSERT_TRUE(set.SetIndexFieldNames(QStringLiteral("金额")));
    // In ascending order, A004's null amount comes first, then 9.5, 100 and 1234.567.
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A004"_qs, u"A001"_qs, u"A003"_qs, u"A002"_qs}))
        << "amounts sort as numbers, a null one first";
    EXPECT_EQ(set.RecordText(0, 0), QStringLiteral("A003")) << "records keep their numbers";

    ASSERT_TRUE(set.SetIndexFieldNames(QStringLiteral("付款单位")));
    EXPECT_EQ(column(u"付款单位"),
              QStringList({u"北京东方公司"_qs, u"北京东方公司"_qs, u"上海澄岚贸易"_qs, u"天津港务"_qs}))
        << "Chinese names sort by their reading";
    EXPECT_EQ(column(u"凭证号").mid(0, 2), QStringList({u"A001"_qs, u"A002"_qs})) << "ties keep their order";

    set.AddIndexDef(QStringLiteral("i付款单位"), QStringLiteral("付款单位"), QStringLiteral("付款单位"));
    ASSERT_TRUE(set.SetIndexName(QStringLiteral("i付款单位")));
    EXPECT_EQ(set.IndexFieldNames(), QString());
    // Setting a named index clears IndexFieldNames. The third argument names descending fields, so
    // payers come in reverse order, with the tied A001 and A002 still in record order.
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A004"_qs, u"A003"_qs, u"A001"_qs, u"A002"_qs}));

    set.AddIndexDef(QStringLiteral("byTwo"), QStringLiteral("币种;金额"), QStringLiteral("金额"));
    ASSERT_TRUE(set.SetIndexName(QStringLiteral("byTwo")));
    // 币种 ascending, then 金额 descending within a currency: of the two 01 records, 100 (A003) comes
    // before the null amount (A004).
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A003"_qs, u"A004"_qs, u"A001"_qs, u"A002"_qs}));

    EXPECT_FALSE(set.SetIndexName(QStringLiteral("missing")));
    EXPECT_FALSE(set.SetIndexFieldNames(QStringLiteral("状态")));
    EXPECT_EQ(set.IndexName(), QStringLiteral("byTwo")) << "a refused order changes nothing";

    // An empty index name restores record order, so rows come back as appended.
    ASSERT_TRUE(set.SetIndexName({}));
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A003"_qs, u"A001"_qs, u"A004"_qs, u"A002"_qs}));
}

TEST_F(RecordSetTest, KeepsTheOrderWhileRecordsAreAddedAndChanged)
{
    // The order is set before any record exists, and each append is placed into it.
    ASSERT_TRUE(set.SetIndexFieldNames(QStringLiteral("凭证号")));
    fill();
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A001"_qs, u"A002"_qs, u"A003"_qs, u"A004"_qs}));
    // Editing a sorted field moves its record: A000 now sorts first, so record 3 sits on row 0.
    set.SetText(3, 0, QStringLiteral("A000")); // record 3 is A002
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A000"_qs, u"A001"_qs, u"A003"_qs, u"A004"_qs}));
    EXPECT_EQ(set.RowOf(3), 0);

    set.EmptyDataSet();
    EXPECT_EQ(set.IndexFieldNames(), QStringLiteral("凭证号")) << "emptying keeps the order asked for";
    add(u"B2", u"", u"", u"");
    add(u"B1", u"", u"", u"");
    EXPECT_EQ(column(u"凭证号"), QStringList({u"B1"_qs, u"B2"_qs}));
}

TEST_F(RecordSetTest, CursorFollowsItsRecordThroughSorts)
{
    fill();
    // With no order, row 0 is record 0, so First lands on A003.
    set.First();
    EXPECT_EQ(set.CurrentText(QStringLiteral("凭证号")), QStringLiteral("A003"));
    set.SetCurrentRow(1);
    EXPECT_EQ(set.CurrentText(QStringLiteral("凭证号")), QStringLiteral("A001"));
    // After sorting by voucher, the cursor stays on A001's record, which has moved to row 0.
    set.SetIndexFieldNames(QStringLiteral("凭证号"));
    EXPECT_EQ(set.CurrentText(QStringLiteral("凭证号")), QStringLiteral("A001"));
    EXPECT_EQ(set.CurrentRow(), 0);
    set.SetCurrentRow(9);
    EXPECT_EQ(set.CurrentRow(), 0) << "a row past the end leaves the cursor";
}

TEST_F(RecordSetTest, AFillUnderDisabledControlsIsAnnouncedOnce)
{
    // While controls are disabled, the reset signal is held back; EnableControls then sends one
    // reset covering the empty and all four appends.
    QSignalSpy resets(&set, &TRecordSet::reset);
    QSignalSpy reorders(&set, &TRecordSet::reordered);
    set.DisableControls();
    set.EmptyDataSet();
    fill();
    EXPECT_EQ(resets.count(), 0);
    set.EnableControls();
    EXPECT_EQ(resets.count(), 1);
    set.SetIndexFieldNames(QStringLiteral("金额"));
    EXPECT_EQ(reorders.count(), 1);
    EXPECT_EQ(resets.count(), 1) << "a sort is no reset: selections survive it";
}

TEST_F(RecordSetTest, SortToggleIsKeptByTheDataSet)
{
    fill();
    // The first toggle sorts ascending through IndexFieldNames. The second, on the same field,
    // creates and selects an index named i金额 with that field descending.
    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("金额")), TSortDirection::Ascending);
    EXPECT_EQ(set.IndexFieldNames(), QStringLiteral("金额"));
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A004"_qs, u"A001"_qs, u"A003"_qs, u"A002"_qs}));

    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("金额")), TSortDirection::Descending);
    EXPECT_EQ(set.IndexName(), QStringLiteral("i金额"));
    EXPECT_EQ(set.IndexFieldNames(), QString());
    ASSERT_NE(set.FindIndexDef(QStringLiteral("i金额")), nullptr);
    EXPECT_EQ(set.FindIndexDef(QStringLiteral("i金额"))->DescFields, QStringLiteral("金额"));
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A002"_qs, u"A003"_qs, u"A001"_qs, u"A004"_qs}));

    // After the descending i金额, this toggle, on 币种, is ascending and leaves no named index
    // selected.
    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("币种")), TSortDirection::Ascending);
    EXPECT_EQ(set.IndexName(), QString());
    EXPECT_EQ(column(u"币种"), QStringList({u"01"_qs, u"01"_qs, u"14"_qs, u"33"_qs}));

    // The toggle belongs to the data set: the next click, on any column, sorts descending.
    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("凭证号")), TSortDirection::Descending);
    EXPECT_EQ(column(u"凭证号"), QStringList({u"A004"_qs, u"A003"_qs, u"A002"_qs, u"A001"_qs}));
    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("金额")), TSortDirection::Ascending);
    // Two index defs remain after the whole sequence: i金额 and the one made for the descending 凭证号
    // toggle.
    EXPECT_EQ(set.IndexDefs().size(), 2) << "an index made once is reused";
}

TEST_F(RecordSetTest, SortingAnEmptySetIsHarmless)
{
    // The toggle still alternates with no records. RecordAt(0) gives -1 for a missing row, and
    // First leaves no current record.
    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("金额")), TSortDirection::Ascending);
    EXPECT_EQ(ToggleSortByField(set, QStringLiteral("金额")), TSortDirection::Descending);
    EXPECT_EQ(set.RecordAt(0), -1);
    set.First();
    EXPECT_EQ(set.CurrentRecord(), -1);
}

// Amounts kept as a file wrote them: shown as written, sorted by value, what is no amount first.
TEST(RecordSetAmountText, SortsByValueAndShowsTheTextAsWritten)
{
    TRecordSet set;
    set.AddAmountTextField(QStringLiteral("金额"));
    for (const char* amount : {"300.00", "1002.50", "-5", "20.5", "", "abc", "1002.5"})
        set.AppendTexts({QString::fromLatin1(amount)});
    // -5 sorts before 20.5, and 300.00 before 1002.50, so the order is numeric; by text, "1002.50"
    // would sort before "20.5" and "300.00".
    ASSERT_TRUE(set.SetIndexFieldNames(QStringLiteral("金额")));
    QStringList rows;
    for (int row = 0; row < set.RecordCount(); ++row)
        rows.append(set.Text(row, 0));
    // Equal values keep the order they came in.
    EXPECT_EQ(rows,
              QStringList({QString(), QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("20.5"),
                           QStringLiteral("300.00"), QStringLiteral("1002.50"), QStringLiteral("1002.5")}));
}

TEST(PageState, EnablesThePagingButtons)
{
    // previous needs a page after the first, and next needs a page below pages. So 0 of 0 enables
    // neither button, and 0 of 2 enables next only.
    const struct
    {
        int page, pages;
        bool previous, next;
    } cases[] = {
        {1, 1, false, false}, {2, 3, true, true},   {3, 3, true, false},
        {1, 3, false, true},  {0, 0, false, false}, {0, 2, false, true},
    };
    for (const auto& c : cases) {
        const PagingButtons buttons = PagingFor(TPageState{c.page, c.pages});
        EXPECT_EQ(buttons.previous, c.previous) << c.page << "/" << c.pages;
        EXPECT_EQ(buttons.next, c.next) << c.page << "/" << c.pages;
    }
    TPageState paging{3, 7};
    // Restart sets page 1 of 1, whatever the state was before.
    paging.Restart();
    EXPECT_EQ(paging.Page, 1);
    EXPECT_EQ(paging.Pages, 1);
}

} // namespace
