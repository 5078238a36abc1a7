/*
 * Drives WalkReceiptPages and WalkReceiptRows with a page fetch that fills the record set from
 * listed names, a step that picks each row's outcome from the last letter of its name, and a
 * progress callback that answers false at one chosen call. The callbacks bump counters on the
 * fixture, and each case compares those counters and the kept receipts and failures with what a
 * cancel or a failed page should leave. ReceiptRunSummary is checked on its own for the text it
 * builds from a walk and a print run.
 */
#include "queries/receiptbatch.h"

#include <gtest/gtest.h>

// The walk of bulk receipts apart from the bank: which rows it asks for, what it keeps, and where
// a cancel or a failed page stops it.

namespace {

using namespace Qt::StringLiterals;

// Rows are named by what their step answers: "a" a receipt, "bx" a failure, "cn" no receipt.
// A page of nullopt cannot be had.
using Pages = QList<std::optional<QStringList>>;

// One walk and what it must leave. receipts and failures list row names in the order kept, and
// stepsRun, pagesFetched and cancelled are compared with the fixture's counters.
struct WalkCase
{
    const char* name;
    Pages pages;
    int cancelAtCall; // the progress call that answers false; 0: none
    QStringList receipts;
    QStringList failures;
    int stepsRun;
    int pagesFetched;
    bool cancelled;
};

class ReceiptWalk : public ::testing::TestWithParam<WalkCase>
{
protected:
    // 名称 is the only field; fetch writes rows through it and step reads them back.
    void SetUp() override { rows.AddTextField(u"名称"_s); }

    TReceiptStep step()
    {
        // As a flow's step: a receipt row asks goOn between its receipt and its count.
        return [this](const TRecordSet& set, int row, const TGoOn& goOn) {
            // Counted before the outcome is known, so a row stopped by goOn still counts as a
            // step. In CancelBetweenARowsRequestsAsksNoCount, b is stepped (stepsRun 2) yet yields
            // no receipt.
            ++stepsRun;
            const QString name = set.Text(row, u"名称"_s);
            TRowReceipt receipt;
            receipt.item = name;
            // A trailing x gives a failure and a trailing n gives neither report nor failure, both
            // without asking goOn. Any other name asks goOn and is marked stopped if it answers
            // false; otherwise it gets a report whose CreditNo is the name.
            if (name.endsWith(u'x'))
                receipt.failure = u"拒绝"_s;
            else if (!name.endsWith(u'n') && !goOn())
                receipt.stopped = true;
            else if (!name.endsWith(u'n')) {
                auto report = std::make_unique<TTransferReceiptReport>();
                report->Receipt.CreditNo = name;
                receipt.report = std::move(report);
            }
            return receipt;
        };
    }
    TPageFetch fetch(const Pages& pages)
    {
        // Pages are numbered from 1. A nullopt entry returns an error text and leaves the set as
        // it was. Otherwise the set is emptied, refilled with that page's names, and told it is
        // page `page` of pages.size().
        return [this, pages](int page, TRecordSet& set) -> std::optional<QString> {
            ++pagesFetched;
            const std::optional<QStringList>& names = pages[page - 1];
            if (!names)
                return u"链路中断"_s;
            set.EmptyDataSet();
            for (const QString& name : *names)
                set.AppendTexts({name});
            set.Paging.Page = page;
            set.Paging.Pages = int(pages.size());
            return std::nullopt;
        };
    }
    TReceiptProgress progress(int cancelAtCall)
    {
        // Counts every call and answers false only at call number cancelAtCall. Since counting
        // starts at 1, a cancelAtCall of 0 never cancels.
        return [this, cancelAtCall](const TReceiptWalkProgress&) { return ++progressCalls != cancelAtCall; };
    }
    // Casts each kept report to TTransferReceiptReport, the type step creates, and reads back the
    // name step stored as CreditNo.
    static QStringList creditNumbers(const TReceiptWalk& walk)
    {
        QStringList numbers;
        for (const auto& report : walk.receipts)
            numbers.append(static_cast<const TTransferReceiptReport&>(*report).Receipt.CreditNo);
        return numbers;
    }
    static QStringList failedItems(const TReceiptWalk& walk)
    {
        QStringList items;
        for (const TReceiptFailure& failure : walk.failures)
            items.append(failure.item);
        return items;
    }

    // The set handed to the walks; fetch refills it page by page, and WalkReceiptRows reads the
    // rows already appended to it.
    TRecordSet rows;
    // Written by the callbacks through this, so they accumulate across every walk run on one
    // fixture unless reset.
    int stepsRun = 0;
    int pagesFetched = 0;
    int progressCalls = 0;
};

TEST_P(ReceiptWalk, EveryPageStopsWhereItShould)
{
    const WalkCase& c = GetParam();
    // rows starts with the 名称 field and no records; each fetched page replaces its contents.
    const TReceiptWalk walk = WalkReceiptPages(rows, fetch(c.pages), step(), progress(c.cancelAtCall));
    EXPECT_EQ(creditNumbers(walk), c.receipts);
    EXPECT_EQ(failedItems(walk), c.failures);
    // Using the call order below: cancelling at call 4 (before b) leaves one step and receipt a.
    // At call 6 (before page 2), a and b are kept and one page was fetched. At call 9 (the end),
    // nothing is lost and cancelled stays false.
    EXPECT_EQ(stepsRun, c.stepsRun) << "a cancelled walk asks for no row after it";
    // In APageThatFailsEndsTheWalkKeepingWhatCame, the failing second page still counts as fetched
    // (2), the third is never asked for, and the failure is listed under a page label rather than
    // a row name.
    EXPECT_EQ(pagesFetched, c.pagesFetched);
    EXPECT_EQ(walk.cancelled, c.cancelled);
}

// Progress is asked before each page, before each row and between a row's requests: for pages
// {a, b} {c} the calls are 1 page 1, 2 a, 3 a's count, 4 b, 5 b's count, 6 page 2, 7 c,
// 8 c's count, 9 the end.
INSTANTIATE_TEST_SUITE_P(Cases, ReceiptWalk,
                         ::testing::Values(WalkCase{"Whole",
                                                    {QStringList{u"a"_s, u"b"_s}, QStringList{u"c"_s}},
                                                    0,
                                                    {u"a"_s, u"b"_s, u"c"_s},
                                                    {},
                                                    3,
                                                    2,
                                                    false},
                                           WalkCase{"CancelBeforeAnything",
                                                    {QStringList{u"a"_s, u"b"_s}, QStringList{u"c"_s}},
                                                    1,
                                                    {},
                                                    {},
                                                    0,
                                                    0,
                                                    true},
                                           WalkCase{"CancelBeforeSecondRow",
                                                    {QStringList{u"a"_s, u"b"_s}, QStringList{u"c"_s}},
                                                    4,
                                                    {u"a"_s},
                                                    {},
                                                    1,
                                                    1,
                                                    true},
                                           WalkCase{"CancelBetweenARowsRequestsAsksNoCount",
                                                    {QStringList{u"a"_s, u"b"_s}, QStringList{u"c"_s}},
                                                    5,
                                                    {u"a"_s},
                                                    {},
                                                    2,
                                                    1,
                                                    true},
                                           WalkCase{"CancelBeforeSecondPage",
                                                    {QStringList{u"a"_s, u"b"_s}, QStringList{u"c"_s}},
                                                    6,
                                                    {u"a"_s, u"b"_s},
                                                    {},
                                                    2,
                                                    1,
                                                    true},
                                           WalkCase{"CancelAtTheEndKeepsAll",
                                                    {QStringList{u"a"_s, u"b"_s}, QStringList{u"c"_s}},
                                                    9,
                                                    {u"a"_s, u"b"_s, u"c"_s},
                                                    {},
                                                    3,
                                                    2,
                                                    false},
                                           WalkCase{"FailuresListedRowsWithoutReceiptPassed",
                                                    {QStringList{u"a"_s, u"bx"_s, u"cn"_s}},
                                                    0,
                                                    {u"a"_s},
                                                    {u"bx"_s},
                                                    3,
                                                    1,
                                                    false},
                                           WalkCase{"APageThatFailsEndsTheWalkKeepingWhatCame",
                                                    {QStringList{u"a"_s}, std::nullopt, QStringList{u"c"_s}},
                                                    0,
                                                    {u"a"_s},
                                                    {u"第2页"_s},
                                                    1,
                                                    2,
                                                    false}),
                         [](const ::testing::TestParamInfo<WalkCase>& walkCase) {
                             // The case name becomes the test name suffix, so each name must be
                             // unique and made only of letters, digits and underscores.
                             return std::string(walkCase.param.name);
                         });

TEST_F(ReceiptWalk, SelectedRowsAreAskedInOrderUntilCancelled)
{
    for (const QString& name : {u"a"_s, u"bn"_s, u"c"_s, u"d"_s})
        rows.AppendTexts({name});
    // Indices are record numbers in rows. bn is stepped but yields neither receipt nor failure, so
    // only a and d come back.
    const TReceiptWalk whole = WalkReceiptRows(rows, {0, 1, 3}, step(), progress(0));
    EXPECT_EQ(creditNumbers(whole), QStringList({u"a"_s, u"d"_s}));
    EXPECT_FALSE(whole.cancelled);

    // Counters restart so that call numbers in the second walk count from 1 again.
    stepsRun = progressCalls = 0;
    // For rows 0, 2 and 3, the calls are: 1 before a, 2 a's count, 3 before c, 4 c's count, 5
    // before d. Answering false at 5 keeps a and c after two steps, and d is never stepped.
    const TReceiptWalk cancelled = WalkReceiptRows(rows, {0, 2, 3}, step(), progress(5));
    EXPECT_EQ(creditNumbers(cancelled), QStringList({u"a"_s, u"c"_s}));
    EXPECT_EQ(stepsRun, 2);
    EXPECT_TRUE(cancelled.cancelled);
}

TEST(ReceiptRunSummary, SaysWhatWasPrintedCountedAndWhatFailed)
{
    TReceiptWalk walk;
    // The \r\r in the bank's message must come out as a single space in the summary.
    walk.failures.append({u"凭证号B2"_s, u"信息提示\r\r拒绝。(X1)"_s});
    // Positionally: printed, 3 printed, 2 counted, and one notice that did not reach the bank. The
    // summary gives both counts, then lists the notice before the walk's failure.
    TReceiptPrintRun run{true, 3, 2, {{u"凭证号B1"_s, u"网络通讯故障，请稍后再试！"_s}}};
    EXPECT_EQ(ReceiptRunSummary(walk, run),
              u"已打印3张回单，其中2张已计数。\n以下1张回单已打印，但补打通知没有送达银行：\n"
              u"凭证号B1：网络通讯故障，请稍后再试！\n以下1项未能取得回单，没有打印：\n"
              u"凭证号B2：信息提示 拒绝。(X1)"_s);
    // Once cancelled, with every printed receipt counted and nothing failed, the summary shrinks
    // to one line.
    walk.cancelled = true;
    run = {true, 3, 3, {}};
    walk.failures.clear();
    EXPECT_EQ(ReceiptRunSummary(walk, run), u"已取消：已打印并计数3张回单。"_s);
    // With printed false, the cancelled message says nothing was printed or counted, even though
    // the counts still read 3.
    run.printed = false;
    EXPECT_EQ(ReceiptRunSummary(walk, run), u"已取消打印：没有打印，也没有计数任何回单。"_s);
    // An empty walk and an empty run give the message that there was nothing to print.
    EXPECT_EQ(ReceiptRunSummary(TReceiptWalk{}, TReceiptPrintRun{}),
              u"没有可打印的电子回单：只有成功单据才有电子回单。"_s);
}

} // namespace
