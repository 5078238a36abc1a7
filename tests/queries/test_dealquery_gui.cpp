/*
 * Drives TfmDealBrowserFileLink through OnlineQueryTest. The bank records each request under its
 * transaction code, and dialogs captures message boxes and file choices. open() with no argument
 * gives the V6 screen, and with the argument used here it gives the V5 screen. The tests cover
 * paging, sorting by title clicks, criteria for each family, the receipt panel filled by a row
 * click, download, export of all pages, link faults, windows disabled during a request, and
 * printing with the bank's print count.
 */
#include "onlinequeryfixture.h"

#include "platform/spreadsheet.h"
#include "queries/fmdealbrowserfilelink.h"
#include "support/capturingprintservice.h"
#include "support/modalscript.h"

#include <QHeaderView>
#include <QProgressDialog>

// 交易流水联机查询 driven as the clerk drives it, against the stand-in bank.

namespace {

using namespace onlinequery;

class DealScreen : public OnlineQueryTest<TfmDealBrowserFileLink>
{
protected:
    QComboBox* combo(const QString& name) { return find<QComboBox>(name); }
    // Maps a field to its grid column by its position in DealGridColumns, or returns -1 when the
    // field is absent.
    static int gridColumn(const QString& field)
    {
        const QList<TGridColumn> columns = DealGridColumns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].Field == field)
                return i;
        }
        return -1;
    }
    // Clicks five pixels into the title's header section at half its height, so sorting is started
    // through the header as a user would start it.
    void clickTitle(const QString& field)
    {
        QHeaderView* header = grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(gridColumn(field)) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Returns the title as shown, including any sort marker.
    QString title(const QString& field) { return grid()->Title(gridColumn(field)); }
};

} // namespace

TEST_F(DealScreen, QueriesPagesForwardAndBackAndSortsByTitle)
{
    open();
    QComboBox* accounts = combo(u"cmbAcc"_s);
    // The placeholder comes first, then one caption for each account in the account list reply.
    ASSERT_EQ(accounts->count(), 3);
    EXPECT_EQ(accounts->itemText(0), u"***请选择***");
    EXPECT_EQ(accounts->itemText(1),
              u"東方誠信贸易有限公司   6222000011112222   人民币   中国澄岚银行南京分行营业部   签约");
    EXPECT_EQ(accounts->itemText(2),
              u"東方誠信贸易有限公司   6222000033334444   美元   中国澄岚银行南京江宁支行   授权");
    EXPECT_EQ(combo(u"cmbDJTYPE"_s)->count(), 13);
    EXPECT_EQ(find<QLineEdit>(u"edtBeginDate"_s)->text(), u"20261201");
    EXPECT_EQ(find<QLineEdit>(u"edtEndDate"_s)->text(), u"20261213");
    // Both paging buttons start disabled.
    EXPECT_FALSE(buttonEnabled(u"Button1"_s));
    EXPECT_FALSE(buttonEnabled(u"Button2"_s));

    click(u"SpeedButtonQuery"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B601"_s, u"B602"_s, u"B603"_s}));
    EXPECT_EQ(column(u"状态"_s), QStringList({u"交易成功"_s, u"待复核"_s, u"银行已汇出"_s}));
    EXPECT_EQ(column(u"金额"_s), QStringList({u"300.50"_s, u"100.00"_s, u"2000.00"_s}));
    EXPECT_FALSE(buttonEnabled(u"Button1"_s));
    EXPECT_TRUE(buttonEnabled(u"Button2"_s));
    // The V6 query goes out as NN4101 on the V6 path, with page 1 and date type 1 for index 0. The
    // status field is sent once and left empty for 全部.
    const BankdProcess::Received first = bank->received(u"NN4101"_s);
    EXPECT_EQ(first.path, u"/NQRB/NECV6B2BMainPlat");
    EXPECT_EQ(first.field(u"PAGE"_s), u"1");
    EXPECT_EQ(first.field(u"Enqr_Dt_TpCd"_s), u"1");
    EXPECT_EQ(first.countOf(u"Pcs_St"_s), 1);
    EXPECT_TRUE(first.field(u"Pcs_St"_s).isEmpty());

    // The seven flows come three to a page, so page 3 holds B607 alone and disables Button2.
    click(u"Button2"_s);
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B604"_s, u"B605"_s, u"B606"_s}));
    EXPECT_TRUE(buttonEnabled(u"Button1"_s));
    EXPECT_TRUE(buttonEnabled(u"Button2"_s));
    click(u"Button2"_s);
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B607"_s}));
    EXPECT_TRUE(buttonEnabled(u"Button1"_s));
    EXPECT_FALSE(buttonEnabled(u"Button2"_s));
    click(u"Button1"_s);
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B604"_s, u"B605"_s, u"B606"_s}));
    // Going back asks the bank for page 2 again rather than reusing rows it already had.
    EXPECT_EQ(bank->received(u"NN4101"_s).field(u"PAGE"_s), u"2");

    // Sorting reorders only the page shown. The first click sorts ascending and puts ▲ on the
    // title, and a second click reverses the order with ▼. Clicking another title moves the marker
    // to it and clears the old one.
    clickTitle(u"金额"_s);
    EXPECT_EQ(column(u"金额"_s), QStringList({u"10.00"_s, u"50.25"_s, u"999.00"_s}));
    EXPECT_EQ(title(u"金额"_s), u"▲金额");
    clickTitle(u"金额"_s);
    EXPECT_EQ(column(u"金额"_s), QStringList({u"999.00"_s, u"50.25"_s, u"10.00"_s}));
    EXPECT_EQ(title(u"金额"_s), u"▼金额");
    clickTitle(u"币种"_s);
    EXPECT_EQ(title(u"币种"_s), u"▲币种");
    EXPECT_EQ(title(u"金额"_s), u"金额");
}

TEST_F(DealScreen, CriteriaGoOutInTheValuesOfEachFamily)
{
    open();
    combo(u"cmbDJTYPE"_s)->setCurrentText(u"银行已汇出"_s);
    combo(u"cmbDateType"_s)->setCurrentIndex(1);
    // A payee name with an ampersand must reach the criteria unchanged.
    setText(u"edtRevName"_s, u"A&B 茶叶"_s);
    combo(u"cmbAcc"_s)->setCurrentIndex(2);
    click(u"SpeedButtonQuery"_s);
    // The bank found B603 only: status a, submitted on the 4th, a name that came through whole.
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B603"_s}));
    const BankdProcess::Received sent = bank->received(u"NN4101"_s);
    EXPECT_EQ(sent.field(u"Pcs_St"_s), u"a");
    EXPECT_EQ(sent.field(u"Enqr_Dt_TpCd"_s), u"2");
    // Index 2 is the second account, so its number goes out as the payer account.
    EXPECT_EQ(sent.field(u"Pyr_Cst_AccNo"_s), u"6222000033334444");
    EXPECT_EQ(screen->SelItem().RevName, u"A&B 茶叶");
}

TEST_F(DealScreen, OlderFamilySendsIndexesAndShowsItsStatusTexts)
{
    open(u"3201000002"_s);
    // The V5 screen offers five statuses. Its captions show the currency field as received and end
    // with no type word.
    EXPECT_EQ(combo(u"cmbDJTYPE"_s)->count(), 5);
    EXPECT_EQ(combo(u"cmbAcc"_s)->itemText(1),
              u"澄岚示范制造有限公司   6222320200000017   1   中国澄岚银行苏州分行营业部   ");
    click(u"SpeedButtonQuery"_s);
    EXPECT_EQ(column(u"状态"_s), QStringList({u"银行受理成功"_s, u"银行受理中"_s}));
    // V5 queries use transaction 671901 on the V5 path and send DJTYPE and DATE_TYPE as the combo
    // indexes.
    EXPECT_EQ(bank->received(u"671901"_s).path, u"/NQRB/NECV5B2BMainPlat");

    combo(u"cmbDJTYPE"_s)->setCurrentIndex(3); // 成功单据
    combo(u"cmbDateType"_s)->setCurrentIndex(1);
    click(u"SpeedButtonQuery"_s);
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B501"_s}));
    EXPECT_EQ(bank->received(u"671901"_s).field(u"DJTYPE"_s), u"3");
    EXPECT_EQ(bank->received(u"671901"_s).field(u"DATE_TYPE"_s), u"1");

    // A row the bank is still working on has no receipt, and nothing is asked.
    combo(u"cmbDJTYPE"_s)->setCurrentIndex(0);
    click(u"SpeedButtonQuery"_s);
    // Row 1 is still in progress at the bank, so the screen refuses it before any receipt request
    // (671906) is sent.
    clickRow(1);
    EXPECT_EQ(dialogs.texts(), QStringList({u"只有成功单据才能够进行电子回单打印。"_s}));
    EXPECT_EQ(bank->received(u"671906"_s).count, 0);
    clickRow(0);
    // The V5 receipt names currency code 1 and maps the status; row 0's credit number is what
    // 671906 sent.
    EXPECT_EQ(screen->PanelText(u"stxtCur"_s), u"人民币");
    EXPECT_EQ(screen->PanelText(u"stxtStatus"_s), u"银行受理成功");
    EXPECT_EQ(screen->PanelText(u"stxtDMoney"_s), u"壹仟贰佰叁拾肆元伍角");
    EXPECT_EQ(screen->PanelText(u"stxtMoney"_s), u"1234.50");
    EXPECT_EQ(bank->received(u"671906"_s).field(u"CREDITNO"_s), u"B501");
}

TEST_F(DealScreen, RowClickFillsTheReceiptPanelForSuccessOnly)
{
    open();
    click(u"SpeedButtonQuery"_s);
    clickRow(1); // 待复核
    EXPECT_EQ(dialogs.texts(), QStringList({u"只有成功单据才能够进行电子回单打印。"_s}));
    // The refused row leaves the receipt panel empty.
    EXPECT_TRUE(screen->PanelText(u"stxtPayAcc"_s).isEmpty());
    clickRow(0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(screen->PanelText(u"stxtCreditno"_s), u"B601");
    EXPECT_EQ(screen->PanelText(u"stxtPayName"_s), u"東方誠信贸易有限公司");
    EXPECT_EQ(screen->PanelText(u"stxtPayAcc"_s), u"6222000011112222");
    EXPECT_EQ(screen->PanelText(u"stxtRevBank"_s), u"中国澄岚银行上海分行");
    EXPECT_EQ(screen->PanelText(u"stxtMoney"_s), u"300.50");
    EXPECT_EQ(screen->PanelText(u"stxtDMoney"_s), u"叁佰元伍角");
    EXPECT_EQ(screen->PanelText(u"stxtStatus"_s), u"交易成功");
    EXPECT_EQ(screen->PanelText(u"stxtAppOper"_s), u"赵主管");
    // The V6 receipt request NN410P carries the voucher number, the row's workflow id, the payer
    // name and Bnk_Chnl 1.
    const BankdProcess::Received sent = bank->received(u"NN410P"_s);
    EXPECT_EQ(sent.field(u"Vchr_No"_s), u"B601");
    EXPECT_EQ(sent.field(u"WF_BIZ_ID"_s), u"WF601");
    EXPECT_EQ(sent.field(u"ACC_NAME"_s), u"東方誠信贸易有限公司");
    EXPECT_EQ(sent.field(u"Bnk_Chnl"_s), u"1");
}

TEST_F(DealScreen, InputChecksShowTheirMessagesAndSendNothing)
{
    open();
    struct Case
    {
        QString edit, text, message;
    };
    const Case cases[] = {
        {u"edtBeginDate"_s, u"2026121"_s, u"起止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u"edtEndDate"_s, u"2026121"_s, u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u"edtBeginDate"_s, u"2026120x"_s, u"起始日期输入项应为整数！"_s},
        {u"edtEndDate"_s, u"20260230"_s, u"截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s},
        {u"edtStartMoney"_s, u"abc"_s, u"交易金额格式不合法！标准格式为100表示100.00。"_s},
        {u"edtEndMoney"_s, u"99.99"_s, u"交易金额下限大于金额上限，请重新输入！"_s},
    };
    // Each case starts from valid dates, a lower amount of 100 and no upper bound, then breaks one
    // edit; 99.99 as the upper bound makes the range reversed.
    for (const Case& c : cases) {
        setText(u"edtBeginDate"_s, u"20261201"_s);
        setText(u"edtEndDate"_s, u"20261213"_s);
        setText(u"edtStartMoney"_s, u"100"_s);
        setText(u"edtEndMoney"_s, u""_s);
        setText(c.edit, c.text);
        click(u"SpeedButtonQuery"_s);
        // Each case shows exactly one message under the application's caption, and after all the
        // cases no query has been sent.
        ASSERT_EQ(dialogs.shown().size(), 1) << qPrintable(c.message);
        EXPECT_EQ(dialogs.shown()[0].text, c.message);
        EXPECT_EQ(dialogs.shown()[0].caption, Caption::application());
    }
    EXPECT_EQ(bank->received(u"NN4101"_s).count, 0);

    // Typing the eighth character checks the date at once.
    dialogs.clear();
    QLineEdit* begin = find<QLineEdit>(u"edtBeginDate"_s);
    begin->clear();
    // Seven typed characters raise nothing; the eighth makes 20260230, and that date is checked as
    // soon as it is typed.
    QTest::keyClicks(begin, u"2026023"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    QTest::keyClicks(begin, u"0"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"起始日期输入格式不合法！正确输入应为YYYYMMDD格式！"_s}));
}

TEST_F(DealScreen, DownloadNeedsAQueryAndSavesTheBanksFile)
{
    open();
    // Download before any query is refused without asking the bank.
    click(u"SpeedButtonDownload"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请先进行查询！"_s}));
    EXPECT_EQ(bank->received(u"NN4102"_s).count, 0);

    click(u"SpeedButtonQuery"_s);
    const QString saved = dir.file(u"流水.xls"_s);
    dialogs.saveFile(saved);
    click(u"SpeedButtonDownload"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    // The suggested file name is built from the begin and end dates joined by two dashes.
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, u"20261201--20261213.xls");
    const std::optional<SheetData> sheet = ReadSheet(saved);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount, 8); // titles and all seven flows, not only the page shown
    const BankdProcess::Received sent = bank->received(u"NN4102"_s);
    // NN4102 asks for all rows with ISALL 1 and sends no PAGE.
    EXPECT_EQ(sent.field(u"ISALL"_s), u"1");
    EXPECT_EQ(sent.countOf(u"PAGE"_s), 0);
    EXPECT_TRUE(windowsEnabled());
}

TEST_F(DealScreen, EachLinkFaultShowsItsMessageAndTheScreenComesBack)
{
    open();
    // Each fault from LinkFaults is set on NN4101 in turn. Its message appears under the 错误
    // caption and both windows are enabled again afterwards. The fault and the transport limits
    // are cleared so that one case does not carry into the next.
    for (const LinkFault& fault : LinkFaults()) {
        SetLinkFault(*bank, u"NN4101"_s, fault);
        click(u"SpeedButtonQuery"_s);
        ASSERT_EQ(dialogs.shown().size(), 1) << qPrintable(fault.kind);
        EXPECT_EQ(dialogs.shown()[0].text, fault.message) << qPrintable(fault.kind);
        EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
        EXPECT_TRUE(windowsEnabled()) << qPrintable(fault.kind);
        bank->clearFault(u"NN4101"_s);
        SetTransportLimitsForTests({});
    }
    // The receipt request and the account list answer the same way.
    click(u"SpeedButtonQuery"_s);
    // The receipt request reports its fault in the same way and also gives the windows back.
    SetLinkFault(*bank, u"NN410P"_s, LinkFaults()[1]);
    clickRow(0);
    EXPECT_EQ(dialogs.texts(), QStringList({LinkFaults()[1].message}));
    EXPECT_TRUE(windowsEnabled());
}

TEST_F(DealScreen, WindowsAreDisabledWhileARequestRuns)
{
    open();
    // A slow fault on NN4101 keeps the request running past the 100 ms timer. The timer records
    // whether both the screen and the main window were disabled at that moment.
    bank->setFault(u"NN4101"_s, u"slow"_s, {}, {}, 300);
    bool disabledMeanwhile = false;
    QTimer::singleShot(100, screen.get(),
                       [&] { disabledMeanwhile = !screen->isEnabled() && !main->isEnabled(); });
    click(u"SpeedButtonQuery"_s);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(windowsEnabled());
    EXPECT_EQ(dataSet().RecordCount(), 3);
}

TEST_F(DealScreen, ExportAllWritesEveryPageOrNothingWhenCancelled)
{
    open();
    click(u"btnExportAll"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请先进行查询！"_s}));

    click(u"SpeedButtonQuery"_s);
    const QString path = dir.file(u"全部流水.xlsx"_s);
    dialogs.saveFile(path);
    click(u"btnExportAll"_s);
    // The confirmation counts seven records, taken from all pages.
    EXPECT_EQ(dialogs.texts(), QStringList({u"已导出7条记录到%1。"_s.arg(path)}));
    const std::optional<SheetData> sheet = ReadSheet(path);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rowCount, 8);
    EXPECT_EQ(sheet->cell(1, 1), u"凭证号");
    EXPECT_EQ(sheet->cell(2, 1), u"B601");
    EXPECT_EQ(sheet->cell(8, 1), u"B607");
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"B601"_s, u"B602"_s, u"B603"_s})); // the grid kept its page

    // Cancelled while the first page is on its way: no file.
    const QString cancelled = dir.file(u"取消.xls"_s);
    bank->setFault(u"NN4101"_s, u"slow"_s, {}, {}, 300);
    dialogs.saveFile(cancelled);
    // Scripts the progress dialog: it is cancelled while the first slow page is still pending.
    ModalScript<QProgressDialog> clerk([](QProgressDialog& progress) {
        EXPECT_EQ(progress.objectName(), u"dlgExportProgress");
        progress.cancel();
        progress.close();
    });
    click(u"btnExportAll"_s);
    EXPECT_TRUE(clerk.ran());
    EXPECT_EQ(dialogs.texts(), QStringList({u"导出已取消，没有写入文件。"_s}));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_TRUE(windowsEnabled());
}

TEST_F(DealScreen, MenuLogsOnFirstThenShowsTheScreenWithItsAccounts)
{
    main->show();
    // Menu entry 7 opens this screen; the first opening logs on once and loads the accounts with
    // NN4100.
    main->OpenScreen(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(logons, 1);
    auto* shown = qobject_cast<TfmDealBrowserFileLink*>(main->CurrentScreen());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), u"交易流水联机查询");
    EXPECT_EQ(shown->findChild<QComboBox*>(u"cmbAcc"_s)->count(), 3);
    EXPECT_EQ(shown->findChild<QComboBox*>(u"cmbDJTYPE"_s)->count(), 13);
    EXPECT_EQ(bank->received(u"NN4100"_s).count, 1);
}

TEST_F(DealScreen, OlderReceiptCarriesThePrintCountAndEachPrintTellsTheBank)
{
    open(u"3201000002"_s);
    click(u"SpeedButtonPreview"_s);
    // Preview with no receipt loaded is refused under the 系统提示 caption.
    EXPECT_EQ(dialogs.texts(), QStringList({u"请选择要打印的数据!"_s}));
    EXPECT_EQ(dialogs.shown()[0].caption, u"系统提示");

    click(u"SpeedButtonQuery"_s);
    clickRow(0);
    CapturingPrintService capture;
    {
        const CapturingPrintService::Scope scope(capture);
        click(u"SpeedButtonPreview"_s);
    }
    ASSERT_EQ(capture.previewed().size(), 1);
    // The V5 receipt carries the print count, and the money is shown with the currency sign and
    // unit.
    EXPECT_EQ(capture.previewed()[0].findText(u"qrlblPriNum"_s)->text, u"第2次补打。");
    EXPECT_EQ(capture.previewed()[0].findText(u"qrlblMoney"_s)->text, u"￥1234.50元");
    EXPECT_EQ(bank->received(u"671904"_s).count, 0); // a preview is no print

    const QString pdf = dir.file(u"回单.pdf"_s);
    PdfPrinterService printer(pdf);
    {
        const CapturingPrintService::Scope scope(printer);
        click(u"SpeedButtonPrint"_s);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const BankdProcess::Received notice = bank->received(u"671904"_s);
    EXPECT_EQ(notice.count, 1);
    EXPECT_EQ(notice.field(u"CREDITNO"_s), u"B501");
    // Printing sends 671904 for the row, with FLAG 2 matching the count shown on the printed
    // receipt.
    EXPECT_EQ(notice.field(u"FLAG"_s), u"2");

    // The bank counted the print: the next receipt says so.
    capture.clear();
    {
        const CapturingPrintService::Scope scope(capture);
        click(u"SpeedButtonPrint"_s);
    }
    ASSERT_EQ(capture.printed().size(), 1);
    EXPECT_EQ(capture.printed()[0].findText(u"qrlblPriNum"_s)->text, u"第3次补打。");
    // The next print shows 3 and sends FLAG 3, matching the receipt.
    EXPECT_EQ(bank->received(u"671904"_s).field(u"FLAG"_s), u"3");
    EXPECT_TRUE(windowsEnabled());
}

TEST_F(DealScreen, NewerReceiptHasNoReprintLineAndSendsNoNotice)
{
    open();
    click(u"SpeedButtonQuery"_s);
    clickRow(0);
    CapturingPrintService capture;
    const CapturingPrintService::Scope scope(capture);
    click(u"SpeedButtonPrint"_s);
    ASSERT_EQ(capture.printed().size(), 1);
    const PrintDocument& receipt = capture.printed()[0];
    // A V6 receipt leaves the reprint line blank and prints without sending 671904.
    EXPECT_TRUE(receipt.findText(u"qrlblPriNum"_s)->text.isEmpty());
    EXPECT_EQ(receipt.findText(u"qrlblCreditNo"_s)->text, u"B601");
    EXPECT_EQ(receipt.findText(u"qrlblDMoney"_s)->text, u"叁佰元伍角");
    EXPECT_EQ(bank->received(u"NN410P"_s).field(u"WF_BIZ_ID"_s), u"WF601");
    EXPECT_EQ(bank->received(u"671904"_s).count, 0);
}

TEST_F(DealScreen, ThePrintCountGoesWithTheRowWhoseReceiptThePanelShows)
{
    open();
    click(u"SpeedButtonQuery"_s);
    clickRow(0);
    ASSERT_EQ(screen->PanelText(u"stxtCreditno"_s), u"B601");
    clickRow(1); // 待复核: refused, the panel keeps B601 while B602 is the current row
    ASSERT_EQ(dialogs.texts(), QStringList({u"只有成功单据才能够进行电子回单打印。"_s}));
    CapturingPrintService capture;
    const CapturingPrintService::Scope scope(capture);
    // The print uses the panel's row B601 and its workflow id, not the current row B602.
    click(u"SpeedButtonPrint"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    ASSERT_EQ(capture.printed().size(), 1);
    EXPECT_EQ(capture.printed()[0].findText(u"qrlblCreditNo"_s)->text, u"B601");
    const BankdProcess::Received count = bank->received(u"NN410P"_s);
    EXPECT_EQ(count.field(u"Vchr_No"_s), u"B601");
    EXPECT_EQ(count.field(u"WF_BIZ_ID"_s), u"WF601");
}
