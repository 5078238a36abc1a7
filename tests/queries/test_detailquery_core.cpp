/*
 * Tests the detail query's plain functions without any form: DirectionValue, MakeDetailSelItem,
 * ReadDetailAccounts, ReadDetailPage, CheckDetailDownload and DetailPanelFor. Replies are built as
 * XML text by entry() and page() and parsed through ReplyDocument before they are read. The record
 * tests share a fixture that holds a TRecordSet with the detail columns defined and a
 * TDetailSelItem. Each read writes the page's continuation keys into that item and its rows into
 * the set. Later reads in the same test therefore start from what the earlier ones left.
 */
#include "queries/detailquery.h"
#include "queries/queryreplies.h"
#include "server/request.h"

#include <gtest/gtest.h>

// The detail query's rules without widgets: directions, checks in their order, the reading of a
// page with its keys, and the receipt panel's sides.

namespace {

using namespace Qt::StringLiterals;

// One account shared by every criteria case. inputs() stores a pointer to it, so it has to outlive
// every TDetailInputs built from it, which a namespace-scope constant does.
const TACCItem kAccount{u"caption"_s,  u"6222320100000029"_s,         u"澄岚示范贸易有限公司南京分公司"_s,
                        u"授权账户"_s, u"中国澄岚银行南京江宁支行"_s, u""_s};

// A baseline that passes every check. Each case changes one field, so only one check can fail. The
// span 20260101 to 20260401 is accepted, and moving the end to 20260402 is the case that exceeds
// three months.
TDetailInputs inputs()
{
    TDetailInputs in;
    in.AccountText = kAccount.Caption;
    in.Account = &kAccount;
    in.BeginDate = u"20260101"_s;
    in.EndDate = u"20260401"_s;
    return in;
}

// A built item maps to an empty string, so the success cases are written with an empty expected
// message.
QString problemOf(const std::variant<TDetailSelItem, QueryInputProblem>& made)
{
    const auto* problem = std::get_if<QueryInputProblem>(&made);
    return problem ? problem->message : QString();
}

// Only FLAG, FMONEY, CUR and OID vary, which is what the page tests exercise. The date, balance
// 5000.1, counterparty, ACC_SEQ_NO and SEQ_NO are fixed. In these tests OID 1 shows as 汇户 and OID
// 0 as 钞户.
QString entry(const QString& flag, const QString& money, const QString& cur, const QString& oid = u"0"_s)
{
    return u"<ITEM><TRANSDATE>20261130</TRANSDATE><TRANSTIME>235959</TRANSTIME><CREDITTYPE>网银</CREDITTYPE>"
           u"<CREDITNO>00012345</CREDITNO><FLAG>"_s +
           flag + u"</FLAG><FMONEY>"_s + money +
           u"</FMONEY><YMONEY>5000.1</YMONEY><REVACCNAME>東方誠信贸易有限公司</REVACCNAME>"
           u"<REVACCNO>110060576018010012345</REVACCNO><REMARK>货款</REMARK><USEOF>月结</USEOF>"
           u"<REVSEQ_NO></REVSEQ_NO><ACC_SEQ_NO>0000123</ACC_SEQ_NO><SEQ_NO>202611302359590123</SEQ_NO><OID>"_s +
           oid +
           u"</OID><ACCNAME>澄岚示范</ACCNAME><ACCNO>6222320100000029</ACCNO><ACCBANK>江宁支行</ACCBANK><CUR>"_s +
           cur + u"</CUR></ITEM>"_s;
}

// Wraps the items as page 2 of 4, with a POSTSTR padded by spaces that ReadDetailPage is expected
// to trim. The flag argument is spliced in raw, so passing {} leaves the reply with no
// download-flag element at all.
QString page(const QString& items, const QString& flag = u"<RETRUN_ALL>0</RETRUN_ALL>"_s)
{
    return u"<ROOT><PAGE>2</PAGE><PAGES>4</PAGES><POSTSTR> 20261130 235959+0000123 "
           u"</POSTSTR><OID1>0000109</OID1>"
           u"<BATCH_OID>Q1</BATCH_OID>"_s +
           flag + u"<ACCOUNTSTATUS>0</ACCOUNTSTATUS><ITEMLIST>"_s + items + u"</ITEMLIST></ROOT>"_s;
}

// The constructor defines the detail columns, so cell() can look values up by column caption
// before the first read.
class DetailRecords : public ::testing::Test
{
protected:
    DetailRecords() { DefineDetailFields(dataSet); }
    QString cell(int row, const char16_t* field) const
    {
        return dataSet.Text(row, QString::fromUtf16(field));
    }
    // The result is an error text, or nullopt when the page was taken. On success sel gets the
    // page's keys and dataSet gets its rows.
    std::optional<QString> read(const QString& xml, QueryFamily family)
    {
        const ReplyDocument reply(xml);
        return ReadDetailPage(reply.Root(), family, sel, dataSet);
    }
    TRecordSet dataSet;
    TDetailSelItem sel;
};

} // namespace

// The same choice is coded differently per family. V6 sends 0, 2 and 1 for all, in and out. V5
// sends nothing for all, 1 for in and 0 for out.
TEST(DetailCriteria, DirectionValuesByFamily)
{
    EXPECT_EQ(DirectionValue(QueryFamily::V6, TDirection::All), u"0");
    EXPECT_EQ(DirectionValue(QueryFamily::V6, TDirection::In), u"2");
    EXPECT_EQ(DirectionValue(QueryFamily::V6, TDirection::Out), u"1");
    EXPECT_EQ(DirectionValue(QueryFamily::V5, TDirection::All), u"");
    EXPECT_EQ(DirectionValue(QueryFamily::V5, TDirection::In), u"1");
    EXPECT_EQ(DirectionValue(QueryFamily::V5, TDirection::Out), u"0");
}

// Each case starts from a valid baseline and changes one field, so the expected message also pins
// which check catches it. For example, 2026040x has eight characters, passes the length check and
// then fails the integer check.
TEST(DetailCriteria, ChecksRunInOrderWithTheirMessages)
{
    struct Case
    {
        std::function<void(TDetailInputs&)> change;
        QString message;
    };
    // 20251201 to 20260301 crosses a year boundary and is still accepted. "1,000" fails the amount
    // format check, and a low bound of 100 above a high bound of 99.99 fails the range check.
    const Case cases[] = {
        {[](TDetailInputs&) {}, u""_s},
        {[](TDetailInputs& in) { in.AccountText = u" "_s; }, u"请先选择需要查询的账号！"_s},
        {[](TDetailInputs& in) { in.BeginDate.clear(); }, u"起始日期不能为空！"_s},
        {[](TDetailInputs& in) { in.EndDate = u"  "_s; }, u"截止日期不能为空！"_s},
        {[](TDetailInputs& in) { in.BeginDate = u"2026011"_s; },
         u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {[](TDetailInputs& in) { in.EndDate = u"2026041"_s; },
         u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {[](TDetailInputs& in) { in.EndDate = u"2026040x"_s; }, u"截止日期输入项应为整数！"_s},
        {[](TDetailInputs& in) { in.EndDate = u"20260402"_s; }, u"查询时间段不能超过3个月！"_s},
        {[](TDetailInputs& in) { in.BeginDate = u"20251201"_s, in.EndDate = u"20260301"_s; }, u""_s},
        {[](TDetailInputs& in) { in.StartMoney = u"1,000"_s; },
         u"交易金额格式不合法！标准格式为100表示100.00。"_s},
        {[](TDetailInputs& in) { in.StartMoney = u"100"_s, in.EndMoney = u"99.99"_s; },
         u"交易金额下限大于金额上限，请重新输入！"_s},
    };
    for (const Case& c : cases) {
        TDetailInputs in = inputs();
        c.change(in);
        // The cases carry no index, so the expected message is streamed on failure to name the
        // case.
        EXPECT_EQ(problemOf(MakeDetailSelItem(QueryFamily::V6, in)), c.message) << qPrintable(c.message);
    }

    // In V5, direction In gives "1", and the counterparty name loses its surrounding spaces. A
    // newly made item carries no PostStr, download flag or batch key.
    TDetailInputs in = inputs();
    in.Direction = TDirection::In;
    in.RevName = u" 東方 "_s;
    const auto made = MakeDetailSelItem(QueryFamily::V5, in);
    ASSERT_TRUE(std::holds_alternative<TDetailSelItem>(made));
    const TDetailSelItem& sel = std::get<TDetailSelItem>(made);
    EXPECT_EQ(sel.AccNo, kAccount.AccNo);
    EXPECT_EQ(sel.AccName, kAccount.AccName);
    EXPECT_EQ(sel.AccBank, kAccount.BankName);
    EXPECT_EQ(sel.Direction, u"1");
    EXPECT_EQ(sel.RevName, u"東方");
    EXPECT_TRUE(sel.PostStr.isEmpty() && sel.DownloadFlag.isEmpty() && sel.BatchOid.isEmpty());
}

// From " 6222…  人民币  | " the outer spaces and the final '|' go, and the trimmed type follows after
// two spaces. AccNo and AccType are trimmed the same way.
TEST(DetailAccounts, CaptionIsTheAccountTextWithoutItsLastCharacterAndTheType)
{
    const ReplyDocument reply(
        u"<ROOT><ACCLIST><ITEM><ACC> 6222320100000029  澄岚示范  人民币  | </ACC>"
        "<ACCNO> 6222320100000029 </ACCNO><ACCTYPE> 授权账户 </ACCTYPE>"
        "<ACCNAME>澄岚示范</ACCNAME><ACCBANK>江宁支行</ACCBANK></ITEM></ACCLIST></ROOT>"_s);
    const QList<TACCItem> accounts = ReadDetailAccounts(reply.Root());
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].Caption, u"6222320100000029  澄岚示范  人民币  授权账户");
    EXPECT_EQ(accounts[0].AccNo, u"6222320100000029");
    EXPECT_EQ(accounts[0].AccType, u"授权账户");

    // Rows that are themselves the ACC element: no ACC text, so the number and name stand first.
    const ReplyDocument accRows(
        u"<ROOT><ACCLIST><ACC><ACCNO> 6222320100000029 </ACCNO><ACCTYPE>签约账户</ACCTYPE>"
        "<ACCNAME>澄岚示范</ACCNAME><ACCBANK>江宁支行</ACCBANK></ACC>"
        "<ACC><ACCNO>6222320100000030</ACCNO><ACCTYPE>授权账户</ACCTYPE></ACC></ACCLIST></ROOT>"_s);
    // The second row has no ACCNAME, so its caption is the number and type only, with no doubled
    // separator for the missing name.
    const QList<TACCItem> listed = ReadDetailAccounts(accRows.Root());
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].Caption, u"6222320100000029  澄岚示范  签约账户");
    EXPECT_EQ(listed[0].AccNo, u"6222320100000029");
    EXPECT_EQ(listed[1].Caption, u"6222320100000030  授权账户");
}

// POSTSTR is trimmed into PostStr, OID1 becomes DetailOid, page 2 goes to sel and 4 pages to the
// set's paging. FLAG 1 reads as 贷方 and 2 as blank. Amounts get two decimals: 1234.5 becomes
// 1234.50 and 5000.1 becomes 5000.10. CUR 14 gives its name with the code kept, and CUR 0 gives
// 多币种. The last column is ACC_SEQ_NO and SEQ_NO joined by '-'.
TEST_F(DetailRecords, PageGivesKeysAndEntries)
{
    EXPECT_EQ(read(page(entry(u"1"_s, u"1234.5"_s, u"14"_s, u"1"_s) + entry(u"2"_s, u"7"_s, u"0"_s)),
                   QueryFamily::V5),
              std::nullopt);
    EXPECT_EQ(sel.PostStr, u"20261130 235959+0000123");
    EXPECT_EQ(sel.DetailOid, u"0000109");
    EXPECT_EQ(sel.BatchOid, u"Q1");
    EXPECT_EQ(sel.DownloadFlag, u"0");
    EXPECT_EQ(sel.Page, 2);
    EXPECT_EQ(dataSet.Paging.Pages, 4);
    ASSERT_EQ(dataSet.RecordCount(), 2);
    EXPECT_EQ(cell(0, u"借贷标志"), u"贷方");
    EXPECT_EQ(cell(1, u"借贷标志"), u"");
    EXPECT_EQ(cell(0, u"发生额"), u"1234.50");
    EXPECT_EQ(cell(0, u"余额"), u"5000.10");
    EXPECT_EQ(cell(0, u"钞汇标志"), u"汇户");
    EXPECT_EQ(cell(1, u"钞汇标志"), u"钞户");
    EXPECT_EQ(cell(0, u"币种"), u"美元");
    EXPECT_EQ(cell(0, u"币种代码"), u"14");
    EXPECT_EQ(cell(1, u"币种"), u"多币种");
    EXPECT_EQ(cell(0, u"账户明细编号-交易流水号"), u"0000123-202611302359590123");
}

TEST_F(DetailRecords, MissingDownloadFlagStaysAsItWasAndAPageIsTakenOnlyWhenReadWhole)
{
    // Clearing the flag first shows that a reply with no flag element leaves it untouched. An
    // empty flag then makes the download check refuse with the range-too-large message.
    sel.DownloadFlag.clear();
    EXPECT_EQ(read(page(entry(u"0"_s, u"1"_s, u"人民币"_s), {}), QueryFamily::V6), std::nullopt);
    EXPECT_TRUE(sel.DownloadFlag.isEmpty());
    EXPECT_EQ(CheckDetailDownload(true, u"20261130"_s, sel),
              u"因查询时间范围过大以致下载失败，请缩短查询时间范围！"_s);
    EXPECT_EQ(cell(0, u"币种"), u"人民币");

    // A page not read whole leaves the rows, keys and flag of the page shown.
    const TDetailSelItem shown = sel;
    // The second entry's CUR "RMB" fails the read and the error quotes it. Neither entry of that
    // page is added: the one row is still the earlier 人民币 row, and sel still equals the copy taken
    // before the read.
    const std::optional<QString> error =
        read(page(entry(u"0"_s, u"1"_s, u"1"_s) + entry(u"0"_s, u"2"_s, u"RMB"_s)), QueryFamily::V5);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"RMB"));
    EXPECT_EQ(dataSet.RecordCount(), 1);
    EXPECT_EQ(cell(0, u"币种"), u"人民币");
    EXPECT_EQ(sel.DownloadFlag, shown.DownloadFlag);
    EXPECT_EQ(sel.PostStr, shown.PostStr);
    EXPECT_EQ(sel.Page, shown.Page);
    EXPECT_EQ(CheckDetailDownload(true, u"20261130"_s, sel),
              u"因查询时间范围过大以致下载失败，请缩短查询时间范围！"_s);
    // A whole V5 page with flag 0 sets DownloadFlag to "0", and the download check then passes. A
    // false login gives the login message, and an empty query date gives the query-first message.
    ASSERT_EQ(read(page(entry(u"0"_s, u"1"_s, u"1"_s)), QueryFamily::V5), std::nullopt);
    EXPECT_EQ(sel.DownloadFlag, u"0");
    EXPECT_EQ(CheckDetailDownload(true, u"20261130"_s, sel), std::nullopt);
    EXPECT_EQ(CheckDetailDownload(false, u"20261130"_s, sel), u"请先登陆！"_s);
    EXPECT_EQ(CheckDetailDownload(true, u""_s, sel), u"请先进行查询！"_s);
}

// Row 0 has FLAG 1, a credit: the counterparty pays and the own account's name, number and bank
// receive. Its bank side is blank because the entry carries no counterparty bank. 1002 is written
// as 壹仟零贰元整. The remark and certificate code come from ACC_SEQ_NO and SEQ_NO, and CUR 1 shows as
// 人民币.
TEST_F(DetailRecords, PanelSidesFollowTheDirection)
{
    ASSERT_EQ(read(page(entry(u"1"_s, u"1002"_s, u"1"_s) + entry(u"0"_s, u"3.5"_s, u"1"_s) +
                        entry(u"2"_s, u"3.5"_s, u"1"_s)),
                   QueryFamily::V5),
              std::nullopt);
    const QMap<QString, QString> credit = DetailPanelFor(dataSet, 0);
    EXPECT_EQ(credit.value(u"stxtPayName"_s), u"東方誠信贸易有限公司");
    EXPECT_EQ(credit.value(u"stxtPayAcc"_s), u"110060576018010012345");
    EXPECT_EQ(credit.value(u"stxtPayBank"_s), u"");
    EXPECT_EQ(credit.value(u"stxtRevName"_s), u"澄岚示范");
    EXPECT_EQ(credit.value(u"stxtRevAcc"_s), u"6222320100000029");
    EXPECT_EQ(credit.value(u"stxtRevBank"_s), u"江宁支行");
    EXPECT_EQ(credit.value(u"stxtDMoney"_s), u"壹仟零贰元整");
    EXPECT_EQ(credit.value(u"stxtMoney"_s), u"1002.00");
    EXPECT_EQ(credit.value(u"stxtRemark"_s), u"0000123");
    EXPECT_EQ(credit.value(u"stxtCerCode"_s), u"202611302359590123");
    EXPECT_EQ(credit.value(u"stxtCur"_s), u"人民币");

    // FLAG 0 and FLAG 2 both put the own account on the paying side, so only a credit swaps the
    // sides.
    for (int row : {1, 2}) { // a debit, and an entry of no direction
        const QMap<QString, QString> panel = DetailPanelFor(dataSet, row);
        EXPECT_EQ(panel.value(u"stxtPayAcc"_s), u"6222320100000029");
        EXPECT_EQ(panel.value(u"stxtPayBank"_s), u"江宁支行");
        EXPECT_EQ(panel.value(u"stxtRevAcc"_s), u"110060576018010012345");
        EXPECT_EQ(panel.value(u"stxtRevBank"_s), u"");
    }
}
