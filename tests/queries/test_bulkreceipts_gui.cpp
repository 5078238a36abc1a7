#include "onlinequeryfixture.h"

#include "queries/fmdealbrowserfilelink.h"
#include "queries/fmdetailbrowserfilelink.h"
#include "support/capturingprintservice.h"
#include "support/modalscript.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>

// Receipts in bulk on both online query screens, against the stand-in bank: the selected rows or
// every page of the query into one print job, each receipt fetched and counted as a single one.

namespace {

using namespace onlinequery;

// A newer-family customer with two flows, whose receipts carry no reprint line and whose prints
// are not told; and an older-family customer (receipts are counted and their prints told) with
// two pages of flows:
// V504 has a receipt the bank refuses, V506 is no success and has none; and three account entries,
// the second of which the bank refuses to count.
const char kBulkBankData[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201" UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000001" NAME="東方誠信贸易有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="logon123" OPENTYPE="0"/>
  </CUSTOMER>
  <CUSTOMER ID="3201000002" NAME="澄岚示范制造有限公司" TRADETYPE="0">
    <OPERATOR ID="000001" PASSWORD="logon456" OPENTYPE="0"/>
  </CUSTOMER>
  <QUERYDATA PAGESIZE="3" DOWNLOADMAX="6">
    <QUERYACCOUNT CUSTOMER="3201000001" NO="6222000011112222" NAME="東方誠信贸易有限公司" CUR="1" CURNAME="人民币" TYPE="1" BANK="中国澄岚银行南京分行营业部"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="W601" PAYACCNO="6222000011112222" MONEY="10" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-01 09:00:00" SUBMITDATE="20261201" STATUS="4" CERCODE="60000001" WFBIZID="WF601" MAKOPER="张制单" CHKOPER="王复核" APPOPER="赵主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="W602" PAYACCNO="6222000011112222" MONEY="20" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-02 09:00:00" SUBMITDATE="20261202" STATUS="4" CERCODE="60000002" WFBIZID="WF602" MAKOPER="张制单" CHKOPER="王复核" APPOPER="赵主管" PRINUM="0"/>
    <QUERYACCOUNT CUSTOMER="3201000002" NO="6222320200000017" NAME="澄岚示范制造有限公司" CUR="1" CURNAME="人民币" TYPE="1" BANK="中国澄岚银行苏州分行营业部"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="V501" PAYACCNO="6222320200000017" MONEY="100" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-01 09:00:00" SUBMITDATE="20261201" STATUS="2" CERCODE="50000001" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="V502" PAYACCNO="6222320200000017" MONEY="200" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-02 09:00:00" SUBMITDATE="20261202" STATUS="3" CERCODE="50000002" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="2"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="V503" PAYACCNO="6222320200000017" MONEY="300" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-03 09:00:00" SUBMITDATE="20261203" STATUS="4" CERCODE="50000003" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="V504" PAYACCNO="6222320200000017" MONEY="400" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-04 09:00:00" SUBMITDATE="20261204" STATUS="2" CERCODE="50000004" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="0" RECEIPTERROR="回单档案暂不可用"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="V505" PAYACCNO="6222320200000017" MONEY="500" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-05 09:00:00" SUBMITDATE="20261205" STATUS="2" CERCODE="50000005" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="V506" PAYACCNO="6222320200000017" MONEY="600" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-06 09:00:00" SUBMITDATE="" STATUS="1" CERCODE="50000006" WFBIZID="" MAKOPER="周制单" CHKOPER="" APPOPER="" PRINUM="0"/>
    <DETAIL ACCNO="6222320200000017" TRANSDATE="20261201" TRANSTIME="100000" CREDITTYPE="网银" CREDITNO="00000801" FLAG="0" FMONEY="11" YMONEY="989" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000801" SEQ_NO="S801" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222320200000017" TRANSDATE="20261202" TRANSTIME="100000" CREDITTYPE="网银" CREDITNO="00000802" FLAG="0" FMONEY="22" YMONEY="967" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000802" SEQ_NO="S802" OID="0" PRINUM="0" RECEIPTERROR="回单档案暂不可用"/>
    <DETAIL ACCNO="6222320200000017" TRANSDATE="20261203" TRANSTIME="100000" CREDITTYPE="网银" CREDITNO="00000803" FLAG="0" FMONEY="33" YMONEY="934" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000803" SEQ_NO="S803" OID="0" PRINUM="1"/>
  </QUERYDATA>
</BANK>
)";

template <class Screen> class BulkReceipts : public OnlineQueryTest<Screen>
{
protected:
    const char* bankData() const override { return kBulkBankData; }

    void selectRows(const QList<int>& rows)
    {
        this->clickRow(rows.front());
        QTableView* view = this->grid();
        for (int row : rows.mid(1)) {
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        }
        ASSERT_EQ(this->grid()->SelectedRows(), rows);
    }
    // An entry of the grid's right-click menu, run as the menu runs it (after it closed).
    void runMenuEntry(const QString& name)
    {
        this->dialogs.clear();
        QAction* action = this->grid()->template findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << qPrintable(name);
        action->trigger();
        QCoreApplication::processEvents();
    }
    // The text of the named report item on each page of a printed document, in order.
    static QStringList printed(const PrintDocument& document, const QString& item)
    {
        QStringList texts;
        for (const PrintText& text : document.texts()) {
            if (text.name == item)
                texts.append(text.text);
        }
        return texts;
    }
    static QStringList creditNumbers(const PrintDocument& document)
    {
        return printed(document, u"qrlblCreditNo"_s);
    }
    static QStringList reprintLines(const PrintDocument& document)
    {
        return printed(document, u"qrlblPriNum"_s);
    }
    // The pages of a PDF file as poppler counts them.
    static int pdfPageCount(const QString& pdf)
    {
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        EXPECT_TRUE(info.waitForFinished(60000));
        static const QRegularExpression pages(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption);
        return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
    }
};

using DealBulk = BulkReceipts<TfmDealBrowserFileLink>;
using DetailBulk = BulkReceipts<TfmDetailBrowserFileLink>;

} // namespace

TEST_F(DealBulk, SelectedRowsThenEveryPagePrintAsOneJobCountedAsSingleReceipts)
{
    open(u"3201000002"_s);
    runMenuEntry(u"actPrintAll"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请先进行查询！"_s}));
    runMenuEntry(u"actPrintSelected"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请先进行查询！"_s}));

    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"凭证号"_s), QStringList({u"V501"_s, u"V502"_s, u"V503"_s}));
    runMenuEntry(u"actPrintSelected"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"请选择要打印的数据!"_s}));

    // Three rows selected, then 打印: one PDF of three receipts, each asked for and counted.
    selectRows({0, 1, 2});
    bank->reset();
    const QString pdf = dir.file(u"回单.pdf"_s);
    PdfPrinterService printer(pdf);
    {
        const CapturingPrintService::Scope scope(printer);
        click(u"SpeedButtonPrint"_s);
    }
    EXPECT_EQ(dialogs.texts(), QStringList({u"已打印并计数3张回单。"_s}));
    EXPECT_EQ(printer.printerChoices(), 1);
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_EQ(bank->received(u"671906"_s).count, 6); // the receipt and its print count, per receipt
    const BankdProcess::Received notices = bank->received(u"671904"_s);
    EXPECT_EQ(notices.count, 3);
    EXPECT_EQ(notices.field(u"CREDITNO"_s), u"V503");
    EXPECT_EQ(notices.field(u"FLAG"_s), u"0"); // never printed before: its first print is told

    // 打印全部: both pages; V504's receipt is refused and listed, V506 has none. The counts the
    // bank raised show on the reprint lines.
    bank->reset();
    const QString pagesBefore = find<QLabel>(u"lblPages"_s)->text();
    CapturingPrintService capture;
    {
        const CapturingPrintService::Scope scope(capture);
        runMenuEntry(u"actPrintAll"_s);
    }
    ASSERT_EQ(capture.printed().size(), 1);
    const PrintDocument& all = capture.printed()[0];
    EXPECT_EQ(creditNumbers(all), QStringList({u"V501"_s, u"V502"_s, u"V503"_s, u"V505"_s}));
    EXPECT_EQ(reprintLines(all), QStringList({u"第1次补打。"_s, u"第3次补打。"_s, u"第1次补打。"_s, u""_s}));
    EXPECT_EQ(capture.afterPrintRuns(), 1);
    EXPECT_EQ(bank->received(u"671901"_s).count, 2);
    EXPECT_EQ(bank->received(u"671906"_s).count, 9); // V504's refused receipt is asked once, not counted
    EXPECT_EQ(bank->received(u"671904"_s).count, 4);
    EXPECT_EQ(bank->received(u"671904"_s).field(u"CREDITNO"_s), u"V505");
    EXPECT_EQ(dialogs.texts(),
              QStringList({u"已打印并计数4张回单。\n以下1项未能取得回单，没有打印：\n凭证号V504："
                           u"信息提示 回单档案暂不可用。(0130Z0000399)"_s}))
        << qPrintable(dialogs.texts().join(u"|"_s));
    EXPECT_EQ(dialogs.shown()[0].caption, u"系统提示");
    // The grid still shows the page it showed.
    EXPECT_EQ(column(u"凭证号"_s), QStringList({u"V501"_s, u"V502"_s, u"V503"_s}));
    EXPECT_EQ(find<QLabel>(u"lblPages"_s)->text(), pagesBefore);
    EXPECT_TRUE(windowsEnabled());
}

TEST_F(DealBulk, CancelledPrinterDialogCountsNothingAndACancelledWalkPrintsWhatItCounted)
{
    open(u"3201000002"_s);
    click(u"SpeedButtonQuery"_s);
    bank->reset();
    CapturingPrintService capture;
    const CapturingPrintService::Scope scope(capture);
    capture.cancelNextPrint();
    click(u"btnPrintAll"_s);
    EXPECT_TRUE(capture.printed().isEmpty());
    EXPECT_EQ(bank->received(u"671904"_s).count, 0);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"已取消打印：没有打印，也没有计数任何回单。"_s))
        << qPrintable(dialogs.texts()[0]);

    // 取消 while the receipts come: the walk stops asking, prints what it already counted and says
    // how many.
    bank->reset();
    bank->setFault(u"671906"_s, u"slow"_s, {}, {}, 200);
    ModalScript<QProgressDialog> clerk([](QProgressDialog& progress) {
        EXPECT_EQ(progress.objectName(), u"dlgReceiptProgress");
        progress.cancel();
        progress.close();
    });
    click(u"btnPrintAll"_s);
    EXPECT_TRUE(clerk.ran());
    const int printed = capture.printed().isEmpty() ? 0 : int(capture.printed()[0].pages.size());
    EXPECT_LT(printed, 4);
    EXPECT_EQ(dialogs.texts(), QStringList({u"已取消：已打印并计数%1张回单。"_s.arg(printed)}));
    EXPECT_EQ(bank->received(u"671904"_s).count, printed);
    EXPECT_LE(bank->received(u"671906"_s).count, 2 * printed + 1); // the row on its way asks no count
    EXPECT_TRUE(windowsEnabled());
}

TEST_F(DealBulk, ANoticeThatGetsNoReplyIsListedAndNotCounted)
{
    open(u"3201000002"_s);
    click(u"SpeedButtonQuery"_s);
    selectRows({0, 1});
    bank->setFault(u"671904"_s, u"empty"_s);
    CapturingPrintService capture;
    const CapturingPrintService::Scope scope(capture);
    click(u"SpeedButtonPrint"_s);
    ASSERT_EQ(capture.printed().size(), 1);
    EXPECT_EQ(capture.printed()[0].pages.size(), 2);
    EXPECT_EQ(bank->received(u"671904"_s).count, 2); // each sent once, none sent again
    EXPECT_EQ(
        dialogs.texts(),
        QStringList({u"已打印2张回单，其中0张已计数。\n以下2张回单已打印，但补打通知没有送达银行：\n"
                     u"凭证号V501：网络通讯故障，请稍后再试！\n凭证号V502：网络通讯故障，请稍后再试！"_s}))
        << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Warning);
}

TEST_F(DealBulk, NewerFamilyReceiptsAreAskedTheirCountAndNotTold)
{
    open(u"3201000001"_s);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"凭证号"_s), QStringList({u"W601"_s, u"W602"_s}));
    selectRows({0, 1});
    bank->reset();
    CapturingPrintService capture;
    const CapturingPrintService::Scope scope(capture);
    click(u"SpeedButtonPrint"_s);
    ASSERT_EQ(capture.printed().size(), 1);
    EXPECT_EQ(creditNumbers(capture.printed()[0]), QStringList({u"W601"_s, u"W602"_s}));
    EXPECT_EQ(reprintLines(capture.printed()[0]), QStringList({u""_s, u""_s}));
    const BankdProcess::Received asked = bank->received(u"NN410P"_s);
    EXPECT_EQ(asked.count, 4); // the receipt and the print count of each
    EXPECT_EQ(asked.field(u"WF_BIZ_ID"_s), u"WF602");
    EXPECT_EQ(bank->received(u"671904"_s).count, 0);
    EXPECT_EQ(dialogs.texts(), QStringList({u"已打印并计数2张回单。"_s}));
}

TEST_F(DealBulk, TheMenuOpensFromTheKeyboardWithEntriesNamedByTheirText)
{
    open(u"3201000002"_s);
    click(u"SpeedButtonQuery"_s);
    grid()->setFocus();
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                entries.append(action->text());
            menu->close();
        }
    });
    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(entries, QStringList({u"打印选中的数据"_s, u"打印全部"_s}));
    // The keyboard's way to 打印全部 without the menu: a tool button of its own.
    auto* button = find<QPushButton>(u"btnPrintAll"_s);
    EXPECT_EQ(button->text(), u"打印全部");
    EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(DetailBulk, SelectedEntriesPrintAsOneJobAndTheRefusedOneIsListed)
{
    open(u"3201000002"_s);
    find<QComboBox>(u"cmbAcc"_s)->setCurrentIndex(0);
    click(u"SpeedButtonQuery"_s);
    ASSERT_EQ(column(u"账户明细编号"_s), QStringList({u"0000801"_s, u"0000802"_s, u"0000803"_s}));
    selectRows({0, 1, 2});
    bank->reset();
    const QString pdf = dir.file(u"明细回单.pdf"_s);
    PdfPrinterService printer(pdf);
    {
        const CapturingPrintService::Scope scope(printer);
        click(u"FlatButtonPrint"_s);
    }
    EXPECT_EQ(dialogs.texts(),
              QStringList({u"已打印并计数2张回单。\n以下1项未能取得回单，没有打印：\n"
                           u"账户明细编号0000802：信息提示 回单档案暂不可用。(0130Z0000399)"_s}))
        << qPrintable(dialogs.texts().join(u"|"_s));
    EXPECT_EQ(pdfPageCount(pdf), 2);
    // Three print counts asked with the print's amount and date, two prints told.
    const BankdProcess::Received last = bank->received(u"610732"_s);
    EXPECT_EQ(last.count, 5);
    EXPECT_EQ(last.field(u"SEARCH_TYPE"_s), u"1");
    EXPECT_EQ(last.field(u"ACC_SEQ_NO"_s), u"0000803");
    EXPECT_EQ(last.field(u"AMT"_s), u"33.00");

    // The bank counted both: the next print of the first says so.
    bank->reset();
    CapturingPrintService capture;
    const CapturingPrintService::Scope scope(capture);
    selectRows({0, 2});
    click(u"FlatButtonPrint"_s);
    ASSERT_EQ(capture.printed().size(), 1);
    EXPECT_EQ(reprintLines(capture.printed()[0]), QStringList({u"第1次补打。"_s, u"第2次补打。"_s}));
}
