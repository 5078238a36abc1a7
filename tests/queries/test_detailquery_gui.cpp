/*
 * Drives TfmDetailBrowserFileLink through the shared online-query fixture. Widgets are reached by
 * object name, clicks and text entry go through helpers, and dialogs are answered by a script that
 * records what was shown. The bank process keeps each request by transaction code, so a test can
 * read the fields it received. open() with no argument gives a customer whose query goes as N00017
 * with the newer direction codes. open("3201000002") gives the older family, whose requests go to
 * /NQRB/NECV5B2BMainPlat.
 */
#include "onlinequeryfixture.h"

#include "platform/spreadsheet.h"
#include "queries/fmdetailbrowserfilelink.h"
#include "support/capturingprintservice.h"
#include "support/modalscript.h"

#include <QGroupBox>
#include <QProgressDialog>
#include <QRadioButton>

// 账户明细联机查询 driven as the clerk drives it, against the stand-in bank.

namespace {

using namespace onlinequery;

// The criteria group stays disabled until an account is chosen, so each test picks one before
// entering dates.
class DetailScreen : public OnlineQueryTest<TfmDetailBrowserFileLink>
{
protected:
    void chooseAccount(int index = 0) { find<QComboBox>(u"cmbAcc"_s)->setCurrentIndex(index); }
    void setDates(const QString& begin, const QString& end)
    {
        setText(u"edtBeginDate"_s, begin);
        setText(u"edtEndDate"_s, end);
    }
};

} // namespace

// The bank answers three entries per page out of seven. The first query sends DbtCrDrcCd 0 for all
// directions and no STS_TRACE_ID, and stores the reply's key in SelItem().PostStr. On the first
// page only Button2, the next-page button, is enabled.
TEST_F(DetailScreen, QueriesPagesWithTheContinuationKeyAndShowsBothSides)
{
    open();
    QComboBox* accounts = find<QComboBox>(u"cmbAcc"_s);
    ASSERT_EQ(accounts->count(), 2);
    EXPECT_EQ(accounts->currentIndex(), -1);
    EXPECT_EQ(accounts->itemText(0), u"6222000011112222  東方誠信贸易有限公司  人民币  签约账户");
    EXPECT_FALSE(find<QGroupBox>(u"grbSel"_s)->isEnabled());
    chooseAccount();
    EXPECT_TRUE(find<QGroupBox>(u"grbSel"_s)->isEnabled());

    setDates(u"20261001"_s, u"20261231"_s);
    click(u"SpeedButtonQuery"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261015"_s, u"20261130"_s, u"20261201"_s}));
    EXPECT_EQ(column(u"借贷标志"_s), QStringList({u"贷方"_s, u"借方"_s, u"贷方"_s}));
    EXPECT_EQ(column(u"发生额"_s), QStringList({u"5000.00"_s, u"1002.00"_s, u"20.50"_s}));
    EXPECT_EQ(column(u"账户明细编号-交易流水号"_s),
              QStringList({u"0000001-S1"_s, u"0000002-S2"_s, u"0000003-S3"_s}));
    EXPECT_EQ(screen->SelItem().PostStr, u"20261201 080000+0000003");
    const BankdProcess::Received first = bank->received(u"N00017"_s);
    EXPECT_EQ(first.field(u"DbtCrDrcCd"_s), u"0");
    EXPECT_TRUE(first.field(u"STS_TRACE_ID"_s).isEmpty());
    EXPECT_FALSE(buttonEnabled(u"Button1"_s));
    EXPECT_TRUE(buttonEnabled(u"Button2"_s));

    // The key with its space and "+" reaches the bank whole, or the bank would refuse the page.
    click(u"Button2"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(bank->received(u"N00017"_s).field(u"STS_TRACE_ID"_s), u"20261201 080000+0000003");
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261202"_s, u"20261203"_s, u"20261204"_s}));
    // The third page holds just the seventh entry, so Button2 turns off. Button1 steps back to the
    // second page.
    click(u"Button2"_s);
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261205"_s}));
    EXPECT_FALSE(buttonEnabled(u"Button2"_s));
    click(u"Button1"_s);
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261202"_s, u"20261203"_s, u"20261204"_s}));

    // An entry of no direction shows the own account as payer; a credit the counterparty.
    clickRow(0);
    EXPECT_EQ(screen->PanelText(u"stxtPayAcc"_s), u"6222000011112222");
    EXPECT_EQ(screen->PanelText(u"stxtRevAcc"_s), u"6222111100001111");
    // Back on page one, row 0 is the 5000 credit of 15 October. The counterparty is the payer,
    // 伍仟元整 is 5000 in capital numerals, and its cash/remit status reads 钞户.
    click(u"Button1"_s);
    clickRow(0);
    EXPECT_EQ(screen->PanelText(u"stxtPayAcc"_s), u"6222111100001111");
    EXPECT_EQ(screen->PanelText(u"stxtPayBank"_s), u"");
    EXPECT_EQ(screen->PanelText(u"stxtRevName"_s), u"東方誠信贸易有限公司");
    EXPECT_EQ(screen->PanelText(u"stxtRevBank"_s), u"中国澄岚银行南京分行营业部");
    EXPECT_EQ(screen->PanelText(u"stxtDMoney"_s), u"伍仟元整");
    EXPECT_EQ(screen->PanelText(u"stxtMoney"_s), u"5000.00");
    EXPECT_EQ(screen->PanelText(u"stxtStatus"_s), u"钞户");
    EXPECT_EQ(screen->PanelText(u"stxtCerCode"_s), u"S1");
    EXPECT_EQ(bank->received(u"610732"_s).count, 0); // a row click asks nothing
}

TEST_F(DetailScreen, NamesGoInUtf8AndDirectionsByFamily)
{
    open();
    chooseAccount();
    find<QRadioButton>(u"RadioButton2"_s)->setChecked(true); // 转入
    setText(u"edtRevName"_s, u"A&B 茶叶"_s);
    setDates(u"20261001"_s, u"20261231"_s);
    click(u"SpeedButtonQuery"_s);
    // No credit from that counterparty: the bank read the UTF-8 name and the direction.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_TRUE(column(u"交易日期"_s).isEmpty());
    // 转入 is sent as 2 and finds no match, with no dialog shown. Switching to 转出 under the same
    // name returns the single 30 November entry.
    EXPECT_EQ(bank->received(u"N00017"_s).field(u"DbtCrDrcCd"_s), u"2");
    find<QRadioButton>(u"RadioButton3"_s)->setChecked(true); // 转出
    click(u"SpeedButtonQuery"_s);
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261130"_s}));

    // The older family: "转入" is 1, names as typed.
    screen.reset();
    // The older family's query is 610721. 转入 travels as BARGAIN_FLAG 1 and the chosen account as
    // ACCNO1, and its one entry shows 人民币 as the currency.
    open(u"3201000002"_s);
    chooseAccount();
    find<QRadioButton>(u"RadioButton2"_s)->setChecked(true);
    click(u"SpeedButtonQuery"_s);
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261201"_s}));
    EXPECT_EQ(column(u"币种"_s), QStringList({u"人民币"_s}));
    const BankdProcess::Received sent = bank->received(u"610721"_s);
    EXPECT_EQ(sent.path, u"/NQRB/NECV5B2BMainPlat");
    EXPECT_EQ(sent.field(u"BARGAIN_FLAG"_s), u"1");
    EXPECT_EQ(sent.field(u"ACCNO1"_s), u"6222320200000017");
}

TEST_F(DetailScreen, InputChecksShowTheirMessagesAndSendNothing)
{
    open();
    // Before any account is chosen, the click shows only the account message.
    click(u"SpeedButtonQuery"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请先选择需要查询的账号！"_s}));
    chooseAccount();
    struct Case
    {
        QString begin, end, low, high, message;
    };
    const Case cases[] = {
        {u""_s, u"20261213"_s, u""_s, u""_s, u"起始日期不能为空！"_s},
        {u"20261201"_s, u" "_s, u""_s, u""_s, u"截止日期不能为空！"_s},
        {u"2026120"_s, u"20261213"_s, u""_s, u""_s, u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u"20261201"_s, u"2026121"_s, u""_s, u""_s, u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u"2026120a"_s, u"20261213"_s, u""_s, u""_s, u"起始日期输入项应为整数！"_s},
        {u"20260101"_s, u"20260402"_s, u""_s, u""_s, u"查询时间段不能超过3个月！"_s},
        {u"20261201"_s, u"20261213"_s, u"abc"_s, u""_s, u"交易金额格式不合法！标准格式为100表示100.00。"_s},
        {u"20261201"_s, u"20261213"_s, u"100"_s, u"99.99"_s, u"交易金额下限大于金额上限，请重新输入！"_s},
    };
    // All four fields are set on every pass, so no case inherits input from the one before. Each
    // failed check shows exactly one dialog, and no N00017 request is sent across all the cases.
    for (const Case& c : cases) {
        setDates(c.begin, c.end);
        setText(u"edtStartMoney"_s, c.low);
        setText(u"edtEndMoney"_s, c.high);
        click(u"SpeedButtonQuery"_s);
        EXPECT_EQ(dialogs.texts(), QStringList({c.message}));
    }
    EXPECT_EQ(bank->received(u"N00017"_s).count, 0);
}

// Download before any query shows the query-first message. The 1 October to 31 December range
// holds seven entries and is refused before any N00018 request. The narrower December range is
// accepted, and the save dialog proposes the account number as the file name.
TEST_F(DetailScreen, DownloadChecksItsFlagAndSavesTheBanksFile)
{
    open();
    click(u"FlatButtonDownload"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请先进行查询！"_s}));

    // Seven entries are more than the bank delivers as a file.
    chooseAccount();
    setDates(u"20261001"_s, u"20261231"_s);
    click(u"SpeedButtonQuery"_s);
    click(u"FlatButtonDownload"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"因查询时间范围过大以致下载失败，请缩短查询时间范围！"_s}));
    EXPECT_EQ(bank->received(u"N00018"_s).count, 0);

    setDates(u"20261201"_s, u"20261213"_s);
    click(u"SpeedButtonQuery"_s);
    const QString saved = dir.file(u"明细.xls"_s);
    dialogs.saveFile(saved);
    click(u"FlatButtonDownload"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, u"6222000011112222.xls");
    const std::optional<SheetData> sheet = ReadSheet(saved);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount, 6);
}

// In the older family, download request 610724 carries RETURN_ALL 0, the POSTSTR of the latest
// reply and SelItem's batch key. These are values the preceding query left behind.
TEST_F(DetailScreen, OlderDownloadSendsTheKeysOfTheLatestReply)
{
    open(u"3201000002"_s);
    chooseAccount();
    click(u"SpeedButtonQuery"_s);
    dialogs.saveFile(dir.file(u"明细.xls"_s));
    click(u"FlatButtonDownload"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    const BankdProcess::Received sent = bank->received(u"610724"_s);
    EXPECT_EQ(sent.field(u"RETURN_ALL"_s), u"0");
    EXPECT_EQ(sent.field(u"POSTSTR"_s), u"20261201 100000+0000008");
    EXPECT_EQ(sent.field(u"BATCH_OID"_s), screen->SelItem().BatchOid);
    EXPECT_TRUE(QFile::exists(dir.file(u"明细.xls"_s)));
}

// Each fault is set on N00017 only. The fault and the transport limits are cleared after each
// check, so the next fault starts from a working link. Every fault must produce one 错误 dialog and
// leave the windows enabled again.
TEST_F(DetailScreen, EachLinkFaultShowsItsMessageAndTheScreenComesBack)
{
    open();
    chooseAccount();
    for (const LinkFault& fault : LinkFaults()) {
        SetLinkFault(*bank, u"N00017"_s, fault);
        click(u"SpeedButtonQuery"_s);
        ASSERT_EQ(dialogs.shown().size(), 1) << qPrintable(fault.kind);
        EXPECT_EQ(dialogs.shown()[0].text, fault.message) << qPrintable(fault.kind);
        EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
        EXPECT_TRUE(windowsEnabled()) << qPrintable(fault.kind);
        bank->clearFault(u"N00017"_s);
        SetTransportLimitsForTests({});
    }
}

TEST_F(DetailScreen, ExportAllWalksThePagesWithTheirKeys)
{
    open();
    chooseAccount();
    setDates(u"20261001"_s, u"20261231"_s);
    click(u"SpeedButtonQuery"_s);
    click(u"Button2"_s); // the export starts again from the first page whatever is shown
    const QString path = dir.file(u"全部明细.xls"_s);
    dialogs.saveFile(path);
    click(u"btnExportAll"_s);
    // Seven entries plus a header row make 8 sheet rows: the first date sits in row 2 and the last
    // in row 8. The grid stays on the second page that was showing before the export.
    EXPECT_EQ(dialogs.texts(), QStringList({u"已导出7条记录到%1。"_s.arg(path)}));
    const std::optional<SheetData> sheet = ReadSheet(path);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rowCount, 8);
    EXPECT_EQ(sheet->cell(2, 1), u"20261015");
    EXPECT_EQ(sheet->cell(8, 1), u"20261205");
    EXPECT_EQ(column(u"交易日期"_s), QStringList({u"20261202"_s, u"20261203"_s, u"20261204"_s}));
}

// Preview and print both need a chosen row. Preview asks 610732 with SEARCH_TYPE 0 and no AMT, and
// its label shows no reprint count. Print sends SEARCH_TYPE 1 with the row's amount and date. The
// next preview then reads 第1次补打。, so only printing counts.
TEST_F(DetailScreen, FirstPrintIsNoReprintAndTheNextOneIs)
{
    open();
    click(u"FlatButtonPreview"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请选择要预览的数据!"_s}));
    click(u"FlatButtonPrint"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请选择要打印的数据!"_s}));

    chooseAccount();
    click(u"SpeedButtonQuery"_s);
    clickRow(0); // 1 December's credit, never printed
    CapturingPrintService capture;
    {
        const CapturingPrintService::Scope scope(capture);
        click(u"FlatButtonPreview"_s);
    }
    ASSERT_EQ(capture.previewed().size(), 1);
    EXPECT_TRUE(capture.previewed()[0].findText(u"qrlblPriNum"_s)->text.isEmpty());
    EXPECT_EQ(capture.previewed()[0].findText(u"qrlblPayAcc"_s)->text, u"6222111100001111");
    const BankdProcess::Received asked = bank->received(u"610732"_s);
    EXPECT_EQ(asked.path, u"/NQRB/NECV5B2BMainPlat");
    EXPECT_EQ(asked.field(u"SEARCH_TYPE"_s), u"0");
    EXPECT_EQ(asked.field(u"ACC_SEQ_NO"_s), u"0000003");
    EXPECT_EQ(asked.countOf(u"AMT"_s), 0);

    const QString pdf = dir.file(u"明细回单.pdf"_s);
    PdfPrinterService printer(pdf);
    {
        const CapturingPrintService::Scope scope(printer);
        click(u"FlatButtonPrint"_s);
    }
    // A non-empty PDF shows the print went through the print service set for that scope.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const BankdProcess::Received told = bank->received(u"610732"_s);
    EXPECT_EQ(told.field(u"SEARCH_TYPE"_s), u"1");
    EXPECT_EQ(told.field(u"AMT"_s), u"20.50");
    EXPECT_EQ(told.field(u"DATE"_s), u"20261201");

    capture.clear();
    {
        const CapturingPrintService::Scope scope(capture);
        click(u"FlatButtonPreview"_s);
    }
    ASSERT_EQ(capture.previewed().size(), 1);
    EXPECT_EQ(capture.previewed()[0].findText(u"qrlblPriNum"_s)->text, u"第1次补打。");
    EXPECT_TRUE(windowsEnabled());
}

// The older family's bank lists each account as an ACC element holding its fields, with no ACC
// text: the account is listed by its number and name, never by its type alone.
TEST_F(DetailScreen, AccountsWithoutAccountTextAreListedByNumber)
{
    open(u"3201000002"_s);
    QComboBox* accounts = find<QComboBox>(u"cmbAcc"_s);
    ASSERT_EQ(accounts->count(), 1);
    EXPECT_EQ(accounts->itemText(0), u"6222320200000017  澄岚示范制造有限公司  签约账户");
}
