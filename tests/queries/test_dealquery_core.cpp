/*
 * Tests the flow query's logic against hand-built XML replies. MakeDealSelItem turns the screen
 * inputs into criteria for a family, or returns the first input problem it finds. ReadDealAccounts
 * builds the account captions. ReadDealPage fills a TRecordSet whose fields come from
 * DefineDealFields. ReadDealReceipt and ReadPrintCount read the receipt replies. V5 works with
 * numeric codes and maps them to texts, while V6 sends letter statuses and shows the bank's texts
 * as received.
 */
#include "queries/dealquery.h"
#include "queries/queryreplies.h"
#include "server/request.h"

#include <gtest/gtest.h>

// The flow query's rules without widgets: criteria by family, checks, account captions and the
// reading of its replies.

namespace {

using namespace Qt::StringLiterals;

// Baseline inputs: the begin date has spaces that the criteria must trim, and the account combo is
// left on its placeholder, so no payer account is sent.
TDealInputs inputs()
{
    TDealInputs in;
    in.BeginDate = u" 20261201 "_s;
    in.EndDate = u"20261231"_s;
    in.AccountText = u"***请选择***"_s;
    return in;
}

// Returns the built criteria; an unexpected problem is recorded as a test failure with its
// message, and an empty item is returned so the test can go on.
TDealSelItem selOf(const std::variant<TDealSelItem, QueryInputProblem>& made)
{
    if (const auto* problem = std::get_if<QueryInputProblem>(&made)) {
        ADD_FAILURE() << qPrintable(problem->message);
        return {};
    }
    return std::get<TDealSelItem>(made);
}

// Returns the problem's message, or an empty string when criteria were built, which matches the
// empty-message rows of the check table.
QString problemOf(const std::variant<TDealSelItem, QueryInputProblem>& made)
{
    const auto* problem = std::get_if<QueryInputProblem>(&made);
    return problem ? problem->message : QString();
}

// Keeps the ReplyDocument alive together with its root, because a pugi node is only a handle into
// the document that made it.
struct Reply
{
    explicit Reply(const QString& xml) : document(xml) {}
    pugi::xml_node root() const { return document.Root(); }
    ReplyDocument document;
};

// Builds one flow item. The payee name has outer and inner spaces so trimming can be checked, the
// currency code is fixed at 14, and extra inserts fields such as WFBIZID before CERCODE.
QString item(const QString& creditNo, const QString& money, const QString& status, const QString& extra = {})
{
    return u"<ITEM><CREDITNO>"_s + creditNo +
           u"</CREDITNO><PAYACCNO>6222320100000011</PAYACCNO><PAYNAME>澄岚示范贸易有限公司</PAYNAME>"
           u"<PAYBANK>中国澄岚银行南京分行营业部</PAYBANK><MONEY>"_s +
           money +
           u"</MONEY><CUR>14</CUR><DATE>2026-12-01 09:30:00</DATE><REVACCNO>4000021309200088123</REVACCNO>"
           u"<REVNAME> 杭州西湖 茶叶有限公司 </REVNAME><USEOF>货款</USEOF><STATUS>"_s +
           status + u"</STATUS>"_s + extra + u"<CERCODE>5821655D</CERCODE></ITEM>"_s;
}

// The record set gets its flow fields before each test, so ReadDealPage has columns to fill and
// cell can read them by title.
class DealRecords : public ::testing::Test
{
protected:
    DealRecords() { DefineDealFields(dataSet); }
    QString cell(int row, const char16_t* field) const
    {
        return dataSet.Text(row, QString::fromUtf16(field));
    }
    TRecordSet dataSet;
};

} // namespace

TEST(DealCriteria, StatusAndDateKindAreSentByFamily)
{
    // V6 offers 13 status texts with 全部 first; 全部 maps to an empty value, and the other texts map
    // to letters.
    EXPECT_EQ(DealV6StatusTexts().size(), 13);
    EXPECT_EQ(DealV6StatusTexts().first(), u"全部");
    EXPECT_EQ(DealV6StatusValue(u"银行已汇出"_s), u"a");
    EXPECT_EQ(DealV6StatusValue(u"已取消"_s), u"d");
    EXPECT_TRUE(DealV6StatusValue(u"全部"_s).isEmpty());

    TDealInputs in = inputs();
    in.StatusIndex = 3; // 成功单据
    in.DateTypeIndex = 1;
    // V5 sends the combo indexes as digits, here status 3 and date type 1, and trims the begin
    // date; new criteria start on page 1 of 1.
    const TDealSelItem v5 = selOf(MakeDealSelItem(QueryFamily::V5, in));
    EXPECT_EQ(v5.Status, u"3");
    EXPECT_EQ(v5.DateType, u"1");
    EXPECT_EQ(v5.BeginDate, u"20261201");
    EXPECT_EQ(v5.Page, 1);
    EXPECT_EQ(v5.Pages, 1);

    in.StatusText = u"银行已汇出"_s;
    // V6 takes the status from StatusText rather than from the index. For the same DateTypeIndex
    // of 1 it sends date type 2, one more than V5.
    const TDealSelItem v6 = selOf(MakeDealSelItem(QueryFamily::V6, in));
    EXPECT_EQ(v6.Status, u"a");
    EXPECT_EQ(v6.DateType, u"2");
}

TEST(DealCriteria, PayerAccountOnlyWhenOneIsChosen)
{
    const TACCItem account{u"caption"_s, u"6222320100000011"_s, u"澄岚"_s, u"1"_s, u"南京"_s, u"人民币"_s};
    TDealInputs in = inputs();
    in.Account = &account;
    in.AccountText = account.Caption;
    // The payer account is sent only when the combo text matches the chosen account's caption; the
    // placeholder or an empty text leaves PayAccNo empty even though Account is set.
    EXPECT_EQ(selOf(MakeDealSelItem(QueryFamily::V6, in)).PayAccNo, u"6222320100000011");
    in.AccountText = u"***请选择***"_s;
    EXPECT_TRUE(selOf(MakeDealSelItem(QueryFamily::V6, in)).PayAccNo.isEmpty());
    in.AccountText.clear();
    EXPECT_TRUE(selOf(MakeDealSelItem(QueryFamily::V6, in)).PayAccNo.isEmpty());
}

TEST(DealCriteria, ChecksGiveTheirMessages)
{
    struct Case
    {
        QString begin, end, low, high, message;
    };
    // Each row breaks one input. A short begin date gets the combined begin-and-end message, while
    // a short end date gets the end message. A begin date with a letter gets the integer message,
    // and equal amounts pass.
    const Case cases[] = {
        {u""_s, u""_s, u""_s, u""_s, u""_s}, // empty dates are allowed
        {u"2026121"_s, u""_s, u""_s, u""_s, u"起止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u""_s, u"2026121"_s, u""_s, u""_s, u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u"2026120a"_s, u""_s, u""_s, u""_s, u"起始日期输入项应为整数！"_s},
        {u"20260230"_s, u""_s, u""_s, u""_s, u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u""_s, u""_s, u"abc"_s, u""_s, u"交易金额格式不合法！标准格式为100表示100.00。"_s},
        {u""_s, u""_s, u"100"_s, u"99.99"_s, u"交易金额下限大于金额上限，请重新输入！"_s},
        {u""_s, u""_s, u"100"_s, u"100"_s, u""_s},
    };
    for (const Case& c : cases) {
        TDealInputs in = inputs();
        in.BeginDate = c.begin;
        in.EndDate = c.end;
        in.StartMoney = c.low;
        in.EndMoney = c.high;
        EXPECT_EQ(problemOf(MakeDealSelItem(QueryFamily::V5, in)), c.message) << qPrintable(c.begin + c.low);
    }
}

TEST(DealAccounts, CaptionEndsByAccountType)
{
    // ACCTYPE is trimmed before it is read. Type 0 ends the caption with 授权, type 1 with 签约, and
    // type 2 leaves the last three-space separator with nothing after it.
    const Reply reply(
        u"<ROOT><ACCLIST>"
        "<ITEM><ACCNO>6222320100000011</ACCNO><ACCNAME>澄岚示范</ACCNAME><ACCCUR>人民币</ACCCUR>"
        "<ACCTYPE> 0 </ACCTYPE><ACCBANK>南京分行</ACCBANK></ITEM>"
        "<ITEM><ACCNO>2</ACCNO><ACCNAME>n</ACCNAME><ACCCUR>c</ACCCUR><ACCTYPE>1</ACCTYPE>"
        "<ACCBANK>b</ACCBANK></ITEM>"
        "<ITEM><ACCNO>3</ACCNO><ACCNAME>n</ACCNAME><ACCCUR>c</ACCCUR><ACCTYPE>2</ACCTYPE>"
        "<ACCBANK>b</ACCBANK></ITEM>"
        "</ACCLIST></ROOT>"_s);
    const QList<TACCItem> accounts = ReadDealAccounts(reply.root());
    ASSERT_EQ(accounts.size(), 3);
    EXPECT_EQ(accounts[0].Caption, u"澄岚示范   6222320100000011   人民币   南京分行   授权");
    EXPECT_EQ(accounts[0].AccNo, u"6222320100000011");
    EXPECT_EQ(accounts[1].Caption, u"n   2   c   b   签约");
    EXPECT_EQ(accounts[2].Caption, u"n   3   c   b   ");
}

TEST_F(DealRecords, OlderPageMapsStatusesAndFixesAmounts)
{
    // PAGE is trimmed. The V5 status codes 3, C and 8 each map to a text, and the unknown code X
    // maps to an empty text.
    const Reply reply(u"<ROOT><PAGE> 2 </PAGE><PAGES>3</PAGES><ITEMLIST>"_s +
                      item(u"B1"_s, u"1234.5"_s, u"3"_s) + item(u"B2"_s, u"7"_s, u"C"_s) +
                      item(u"B3"_s, u"0.129"_s, u"X"_s) + item(u"B4"_s, u"1"_s, u"8"_s) +
                      u"</ITEMLIST></ROOT>"_s);
    EXPECT_EQ(ReadDealPage(reply.root(), QueryFamily::V5, dataSet), std::nullopt);
    EXPECT_EQ(dataSet.Paging.Page, 2);
    EXPECT_EQ(dataSet.Paging.Pages, 3);
    ASSERT_EQ(dataSet.RecordCount(), 4);
    // Amounts are written with two decimals, so 1234.5 becomes 1234.50.
    EXPECT_EQ(cell(0, u"金额"), u"1234.50");
    EXPECT_EQ(cell(2, u"金额"), u"0.12"); // cut, not rounded
    EXPECT_EQ(cell(0, u"状态"), u"银行受理成功");
    // The raw status code is kept in its own column next to its text.
    EXPECT_EQ(cell(0, u"状态代码"), u"3");
    EXPECT_EQ(cell(1, u"状态"), u"银行受理中");
    EXPECT_EQ(cell(2, u"状态"), u"");
    EXPECT_EQ(cell(3, u"状态"), u"凭证已提交，等待银行处理");
    // The payee name loses its outer spaces but keeps the inner one.
    EXPECT_EQ(cell(0, u"收款单位"), u"杭州西湖 茶叶有限公司");
    EXPECT_EQ(cell(0, u"币种"), u"14"); // the grid shows the code as received
    // Once a page has been read, the first row is the current row.
    EXPECT_EQ(dataSet.CurrentRow(), 0);
}

TEST_F(DealRecords, NewerPageKeepsStatusTextAndWorkflowId)
{
    const Reply reply(u"<ROOT><PAGE>1</PAGE><PAGES>1</PAGES><ITEMLIST>"_s +
                      item(u"B1"_s, u"10"_s, u"交易成功"_s, u"<WFBIZID>WF01</WFBIZID>"_s) +
                      u"</ITEMLIST></ROOT>"_s);
    // V6 shows the status text as received and keeps WFBIZID in its own column.
    EXPECT_EQ(ReadDealPage(reply.root(), QueryFamily::V6, dataSet), std::nullopt);
    EXPECT_EQ(cell(0, u"状态"), u"交易成功");
    EXPECT_EQ(cell(0, u"流程业务标识"), u"WF01");
}

TEST_F(DealRecords, APageIsTakenOnlyWhenReadWhole)
{
    const Reply first(u"<ROOT><PAGE>1</PAGE><PAGES>2</PAGES><ITEMLIST>"_s + item(u"A1"_s, u"5"_s, u"2"_s) +
                      u"</ITEMLIST></ROOT>"_s);
    ASSERT_EQ(ReadDealPage(first.root(), QueryFamily::V5, dataSet), std::nullopt);

    // A faulty item anywhere leaves the page shown before, rows and paging.
    const Reply reply(u"<ROOT><PAGE>2</PAGE><PAGES>3</PAGES><ITEMLIST>"_s + item(u"B1"_s, u"10"_s, u"2"_s) +
                      item(u"B2"_s, u"十元"_s, u"2"_s) + item(u"B3"_s, u"10"_s, u"2"_s) +
                      u"</ITEMLIST></ROOT>"_s);
    // The bad MONEY in B2 yields an error that names the field. The one row and the page 1 of 2
    // from the earlier reply stay, so a failed page replaces neither rows nor paging.
    const std::optional<QString> error = ReadDealPage(reply.root(), QueryFamily::V5, dataSet);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"MONEY"));
    ASSERT_EQ(dataSet.RecordCount(), 1);
    EXPECT_EQ(cell(0, u"凭证号"), u"A1");
    EXPECT_EQ(dataSet.Paging.Page, 1);
    EXPECT_EQ(dataSet.Paging.Pages, 2);

    const Reply noWorkflow(u"<ROOT><PAGE>1</PAGE><PAGES>1</PAGES><ITEMLIST>"_s +
                           item(u"B1"_s, u"10"_s, u"2"_s) + u"</ITEMLIST></ROOT>"_s);
    // A V6 item without WFBIZID is also an error, and the set keeps its row.
    EXPECT_TRUE(ReadDealPage(noWorkflow.root(), QueryFamily::V6, dataSet));
    EXPECT_EQ(dataSet.RecordCount(), 1);

    const Reply badPage(u"<ROOT><PAGE>一</PAGE><PAGES>1</PAGES></ROOT>"_s);
    // A PAGE that is not a number is refused, and the rows and paging stay as they were.
    EXPECT_TRUE(ReadDealPage(badPage.root(), QueryFamily::V5, dataSet));
    EXPECT_EQ(dataSet.RecordCount(), 1);
    EXPECT_EQ(dataSet.Paging.Pages, 2);
}

TEST(DealReceipt, OlderReplyNamesTheCurrencyAndKeepsAnUnknownStatus)
{
    const QString fields =
        u"<DATE>2026-12-01</DATE><CREDITNO>B1</CREDITNO><PAYNAME>p</PAYNAME><PAYACCNO>1</PAYACCNO>"
        "<PAYBANK>pb</PAYBANK><REVNAME>r</REVNAME><REVACCNO>2</REVACCNO><REVBANK>rb</REVBANK>"
        "<DMONEY>壹仟贰佰叁拾肆元伍角</DMONEY><MONEY>1234.5</MONEY><USEOF>货款</USEOF><CERCODE>C0DE</CERCODE>"
        "<MAKOPER>林制单</MAKOPER><CHKOPER>王复核</CHKOPER><APPOPER>赵主管</APPOPER>"_s;
    // V5 names currency code 33 through the table, maps status 4 to a text and writes the money
    // with two decimals. There is one text for each of the 17 fields in the reply.
    const Reply v5(u"<ROOT><CUR>33</CUR><STATUS>4</STATUS>"_s + fields + u"</ROOT>"_s);
    TDealPanelRead read = ReadDealReceipt(v5.root(), QueryFamily::V5);
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.texts.value(u"stxtCur"_s), u"欧元");
    EXPECT_EQ(read.texts.value(u"stxtStatus"_s), u"银行受理成功");
    EXPECT_EQ(read.texts.value(u"stxtMoney"_s), u"1234.50");
    EXPECT_EQ(read.texts.value(u"stxtAppOper"_s), u"赵主管");
    EXPECT_EQ(read.texts.size(), 17);

    const Reply pending(u"<ROOT><CUR>1</CUR><STATUS>C</STATUS>"_s + fields + u"</ROOT>"_s);
    read = ReadDealReceipt(pending.root(), QueryFamily::V5);
    // An unknown V5 status leaves stxtStatus out of the texts altogether.
    EXPECT_FALSE(read.texts.contains(u"stxtStatus"_s));

    const Reply v6(u"<ROOT><CUR>美元</CUR><STATUS>交易成功</STATUS>"_s + fields + u"</ROOT>"_s);
    // V6 shows CUR and STATUS as received, with no table lookup.
    read = ReadDealReceipt(v6.root(), QueryFamily::V6);
    EXPECT_EQ(read.texts.value(u"stxtCur"_s), u"美元");
    EXPECT_EQ(read.texts.value(u"stxtStatus"_s), u"交易成功");

    const Reply badCurrency(u"<ROOT><CUR>US</CUR><STATUS>4</STATUS>"_s + fields + u"</ROOT>"_s);
    // A V5 currency code that is not a number makes the whole read fail.
    EXPECT_TRUE(ReadDealReceipt(badCurrency.root(), QueryFamily::V5).error);

    QString error;
    const Reply count(u"<ROOT><PRINUM> 3 </PRINUM></ROOT>"_s);
    // PRINUM is trimmed and read as a number; when it is missing the result is nullopt and the
    // error names the field.
    EXPECT_EQ(ReadPrintCount(count.root(), &error), 3);
    const Reply noCount(u"<ROOT/>"_s);
    EXPECT_EQ(ReadPrintCount(noCount.root(), &error), std::nullopt);
    EXPECT_TRUE(error.contains(u"PRINUM"));
}
