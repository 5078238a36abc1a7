/*
 * Tests the payment batch screen TFormCertPay and its entry dialog end to end: field checks,
 * choosers that fill the dialog from the books, adding, modifying, deleting and clearing,
 * exporting to text and sheets and importing back, the 200-payment limit, and the exported mark
 * kept across restarts. CertPayScreen opens a fresh screen for each test. StartWith writes
 * payments to the work file CertPay.tmp and reopens the screen, so a test can start from saved
 * payments. Modal dialogs are answered through ModalScript and through replies queued on the
 * scripted message and file dialogs, all set up before the action that opens them.
 */
#include "fiscal/certpayexports.h"
#include "fiscal/certpayfiles.h"
#include "fiscal/fmcertpay.h"
#include "fiscal/fmdefcertpay.h"
#include "fiscal/fmselectcert.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "shell/fmrowissues.h"

#include "fiscalscreentest.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>

namespace {

// Fills every control of the entry dialog from p.
void Enter(TFormDefCertPay& d, const TUserInput& p)
{
    // Object names paired with the payment fields they show; the two combo boxes are set by text,
    // so p's flag and account kind must match one of their entries to be selected.
    const std::pair<const char16_t*, QString> edits[] = {
        {u"edt1", p.PayAccNo},     {u"edt2", p.PayAccName},   {u"edt6", p.PayBankName},
        {u"edt4", p.RcvAccNo},     {u"edt5", p.RcvAccName},   {u"edt7", p.RcvBankName},
        {u"edt8", p.RcvUBankNo},   {u"edt9", p.BudgetManage}, {u"edt10", p.FuncType},
        {u"edt11", p.EconomyType}, {u"edt12", p.PayoutType},  {u"edt13", p.BudgetSource},
        {u"edt14", p.ProjectId},   {u"edt15", p.VoucherNo},   {u"edt16", p.Usage},
        {u"edt17", p.Remark},      {u"edt18", p.Amount},
    };
    for (const auto& [name, text] : edits)
        d.findChild<QLineEdit*>(QString::fromUtf16(name))->setText(text);
    d.findChild<QComboBox*>(u"cbb1"_s)->setCurrentText(p.RcvBankFlag);
    d.findChild<QComboBox*>(u"cbb2"_s)->setCurrentText(p.AccKind);
}

} // namespace

class CertPayScreen : public FiscalScreenTest
{
protected:
    void SetUp() override
    {
        FiscalScreenTest::SetUp();
        // Every test starts with a shown screen.
        OpenScreen();
    }
    void TearDown() override
    {
        screen.reset();
        FiscalScreenTest::TearDown();
    }

    // A new screen as the menu makes it, shown.
    void OpenScreen()
    {
        screen = std::make_unique<TFormCertPay>();
        screen->show();
    }

    // The script is in place before actNew, so it handles the entry dialog the action opens.
    void NewPayment(const std::function<void(TFormDefCertPay&)>& act)
    {
        ModalScript<TFormDefCertPay> clerk(act);
        Trigger(*screen, u"actNew"_s);
    }

    // The count and total labels joined by a space, the form the tests compare.
    QString Status()
    {
        return Find<QLabel>(*screen, u"StatusCount"_s)->text() + u' ' +
               Find<QLabel>(*screen, u"StatusTotal"_s)->text();
    }

    const CertPayments& Payments() const { return screen->List().Payments; }

    // Puts payments in the work file, as a former run left them, and reopens the screen.
    void StartWith(const CertPayments& payments)
    {
        // The old screen goes first; the new one loads the seeded file as it opens.
        screen.reset();
        CertPayList list;
        list.Payments = payments;
        // An ASSERT in a void helper returns only from the helper; the failure is recorded and the
        // test carries on.
        ASSERT_TRUE(list.save(data->ParamFile(u"CertPay.tmp"_s)));
        OpenScreen();
    }

    std::unique_ptr<TFormCertPay> screen;
};

TEST_F(CertPayScreen, EntryDialogChecksWithTheirMessagesAndFocus)
{
    TFormDefCertPay dialog(nullptr);
    dialog.Fill(TUserInput());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"中央财政支付单据");
    EXPECT_EQ(Find<QComboBox>(dialog, u"cbb1"_s)->currentText(), u"1-澄行");
    EXPECT_EQ(Find<QComboBox>(dialog, u"cbb2"_s)->currentText(), u"对公账号");
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"付款账号不能为空 @edt1");

    TUserInput p = FullPayment(1);
    // 0.00001 is refused as no valid amount while 1.00001 fails the four-decimal check, the same
    // split the file import shows for these amounts.
    p.Amount = u"0.00001"_s;
    Enter(dialog, p);
    // btnContinue runs the same checks as btnOK.
    EXPECT_EQ(PressAndRead(dialog, u"btnContinue"_s), u"请输入正确的交易金额! @edt18");
    Type(dialog, u"edt18"_s, u"1.00001"_s);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"金额不能超过四位小数 @edt18");
    Type(dialog, u"edt18"_s, u"0.0001"_s);
    // A blank inter-bank number is refused while cbb1 shows another bank; after index 0 selects
    // own bank the blank passes and is returned as typed.
    Type(dialog, u"edt8"_s, u" "_s);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"他行人行联行号不能为空 @edt8");
    Find<QComboBox>(dialog, u"cbb1"_s)->setCurrentIndex(0);
    Type(dialog, u"edt16"_s, u"货款|2"_s);
    // The usage is returned with its spaces.
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"用途不能含有“|” @edt16");
    Type(dialog, u"edt16"_s, u" 货款 "_s);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"closed");
    const TUserInput entered = dialog.Entered();
    EXPECT_EQ(entered.Usage, u" 货款 "); // as typed
    EXPECT_EQ(entered.RcvBankFlag, u"1-澄行");
    EXPECT_TRUE(entered.RcvUBankNo == u" ");
}

// Each chooser lists its book; SetRow counts rows from 1, so row 2 of the payees is the own-bank
// payee, and actSelect copies the chosen row into the dialog.
TEST_F(CertPayScreen, ChoosersFillTheDialogFromTheBooks)
{
    TCertPayer payer;
    payer.AccNo = u"1100"_s;
    payer.AccName = u"预算单位"_s;
    payer.CounterName = u"北京分行"_s;
    data->CertPayerBook = {payer};
    TCertPayee other;
    other.AccNo = u"9"_s;
    TCertPayee ours;
    ours.AccNo = u"6222"_s;
    ours.AccName = u"张三"_s;
    ours.CounterName = u"浦东支行"_s;
    ours.IsQRB = u"1"_s;
    ours.IsPsnAcc = u"P"_s;
    data->CertPayeeBook = {other, ours};
    TCertAddInfo info;
    info.BudgetManage = u"预算内"_s;
    info.FuncType = u"F"_s;
    info.EconomyType = u"E"_s;
    info.PayoutType = u"P"_s;
    info.BudgetSource = u"S"_s;
    info.ProjectId = u"ID"_s;
    data->CertAddInfoBook = {info};

    TFormDefCertPay dialog(nullptr);
    dialog.Fill(TUserInput());
    dialog.show();
    const auto choose = [&](const QString& button, const QString& chooser, const QString& caption, int row) {
        ModalScript<TFormSelectCert> clerk([&](TFormSelectCert& form) {
            EXPECT_EQ(form.objectName(), chooser);
            EXPECT_EQ(form.windowTitle(), caption);
            form.Grid()->SetRow(row);
            form.findChild<QAction*>(u"actSelect"_s)->trigger();
        });
        Click(dialog, button);
    };
    choose(u"btnSelectPayer"_s, u"TFormSelectCertPayer"_s, u"选择中央财政支付付款人信息"_s, 1);
    choose(u"btnSelectPayee"_s, u"TFormSelectCertPayee"_s, u"选择中央财政支付收款人信息"_s, 2);
    choose(u"btnSelectAddInfo"_s, u"TFormSelectCertPayAddInfo"_s, u"选择中央财政支付附加信息"_s, 1);
    const TUserInput p = dialog.Entered();
    EXPECT_EQ(QStringList({p.PayAccNo, p.PayAccName, p.PayBankName}),
              QStringList({u"1100"_s, u"预算单位"_s, u"北京分行"_s}));
    // Choosing an own-bank payee sets the own-bank flag and leaves the inter-bank number empty,
    // and IsPsnAcc "P" shows as private account.
    EXPECT_EQ(QStringList({p.RcvAccNo, p.RcvAccName, p.RcvBankName, p.RcvUBankNo, p.RcvBankFlag, p.AccKind}),
              QStringList({u"6222"_s, u"张三"_s, u"浦东支行"_s, {}, u"1-澄行"_s, u"对私账号"_s}));
    EXPECT_EQ(
        QStringList({p.BudgetManage, p.FuncType, p.EconomyType, p.PayoutType, p.BudgetSource, p.ProjectId}),
        QStringList({u"预算内"_s, u"F"_s, u"E"_s, u"P"_s, u"S"_s, u"ID"_s}));
    // 澄行 needs no inter-bank number: only the amount and the purpose are missing.
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"请输入正确的交易金额! @edt18");

    // Leaving a chooser, or choosing from an empty book, changes nothing.
    {
        ModalScript<TFormSelectCert> leave(
            [](TFormSelectCert& form) { form.findChild<QAction*>(u"actExit"_s)->trigger(); });
        Click(dialog, u"btnSelectPayer"_s);
    }
    // With the add-info book emptied, actSelect has no row to give and the earlier values stay.
    data->CertAddInfoBook.clear();
    {
        ModalScript<TFormSelectCert> empty(
            [](TFormSelectCert& form) { form.findChild<QAction*>(u"actSelect"_s)->trigger(); });
        Click(dialog, u"btnSelectAddInfo"_s);
    }
    EXPECT_EQ(dialog.Entered().PayAccNo, u"1100");
    EXPECT_EQ(dialog.Entered().ProjectId, u"ID");
}

TEST_F(CertPayScreen, ContinueAddTwiceAndTheListSurvivesARestart)
{
    // Before any payment exists, modify, export and ToolButton8 are disabled.
    EXPECT_FALSE(Enabled(*screen, u"actModify"_s));
    EXPECT_FALSE(Enabled(*screen, u"actExport"_s));
    EXPECT_FALSE(Find<QWidget>(*screen, u"ToolButton8"_s)->isEnabled());
    const TUserInput p = FullPayment(3);
    NewPayment([&](TFormDefCertPay& d) {
        Enter(d, p);
        // Two Continue clicks add the same payment twice while the dialog stays open with its
        // fields.
        Click(d, u"btnContinue"_s);
        Click(d, u"btnContinue"_s);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Entered().PayAccNo, p.PayAccNo); // the controls stay for the next entry
        Click(d, u"btnCancel"_s);
    });
    ASSERT_EQ(screen->List().count(), 2);
    EXPECT_EQ(Fields(Payments()[0]), Fields(p));
    EXPECT_EQ(Fields(Payments()[1]), Fields(p));
    NewPayment([&](TFormDefCertPay& d) {
        Enter(d, FullPayment(4, u"1-澄行"_s));
        Click(d, u"btnOK"_s);
    });
    // The total is 3010.001: payment 4 shows 1004.0004 in column 16 of row 3, so the two equal
    // copies of payment 3 make 2006.0006, 1003.0003 each; the total shows without trailing zeros.
    EXPECT_EQ(Status(), u"共 3 笔 总金额 3010.001 元");
    EXPECT_EQ(Find<TZurevGrid>(*screen, u"Grid"_s)->GetCellText(16, 3), u"1004.0004");
    EXPECT_TRUE(Enabled(*screen, u"actExport"_s));

    // A closed program (or a crash after the change) keeps the list.
    screen.reset();
    Restart();
    OpenScreen();
    ASSERT_EQ(screen->List().count(), 3);
    EXPECT_EQ(Fields(Payments()[2]), Fields(FullPayment(4, u"1-澄行"_s)));
    EXPECT_EQ(Status(), u"共 3 笔 总金额 3010.001 元");
}

TEST_F(CertPayScreen, ModifyShowsAnImportedOtherBankAsOtherBank)
{
    // An imported payment flagged "2-他行" shows in the dialog as the other-bank entry, is stored as
    // "0-他行" after OK, and still exports "2" as item index 3.
    StartWith({FullPayment(1, u"2-他行"_s)});
    Find<TZurevGrid>(*screen, u"Grid"_s)->FocusCell(1, 1);
    ModalScript<TFormDefCertPay> clerk([](TFormDefCertPay& d) {
        EXPECT_EQ(d.findChild<QComboBox*>(u"cbb1"_s)->currentText(), u"0-他行");
        d.findChild<QLineEdit*>(u"edt17"_s)->setText(u"改过"_s);
        QTest::mouseClick(d.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
    });
    Trigger(*screen, u"actModify"_s);
    EXPECT_EQ(Payments()[0].Remark, u"改过");
    EXPECT_EQ(Payments()[0].RcvBankFlag, u"0-他行");
    EXPECT_EQ(Payments()[0].ToItems(1)[3], u"2");
}

TEST_F(CertPayScreen, DeleteAndClearAskTheirQuestions)
{
    CertPayments payments;
    for (int i = 0; i < 4; ++i)
        payments.push_back(FullPayment(i));
    StartWith(payments);
    TZurevGrid* grid = Find<TZurevGrid>(*screen, u"Grid"_s);
    // From row 2 one Shift+Down selects rows 2 and 3, payments 1 and 2; deleting them leaves
    // payments 0 and 3, so the second is FullPayment(3).
    grid->FocusCell(1, 2);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // No keeps all four; that question is recorded at index 0, so the confirmed one is at index 1.
    dialogs.answer(DialogAnswer::No);
    Trigger(*screen, u"actDel"_s);
    EXPECT_EQ(screen->List().count(), 4);
    dialogs.answer(DialogAnswer::Yes);
    Trigger(*screen, u"actDel"_s);
    ExpectShown(1, u"系统提示"_s, u"是否确定删除选定的单据?"_s, DialogIcon::Question);
    EXPECT_EQ(dialogs.shown().at(1).buttons, DialogButtons::YesNo);
    ASSERT_EQ(screen->List().count(), 2);
    EXPECT_EQ(Payments()[1].PayAccNo, FullPayment(3).PayAccNo);

    // The clear question gives the number of unexported payments and takes OK or Cancel.
    dialogs.answer(DialogAnswer::Ok);
    Trigger(*screen, u"actClear"_s);
    ExpectShown(2, u"中央财政批量支付文件制作"_s, u"当前2笔支付单据尚未导出到文件，真的要清空所有单子吗?"_s,
                DialogIcon::Question);
    EXPECT_EQ(dialogs.shown().at(2).buttons, DialogButtons::OkCancel);
    EXPECT_TRUE(screen->List().isEmpty());
    // Clear is disabled on an empty list, and reopening shows that the emptied list was saved.
    EXPECT_FALSE(Enabled(*screen, u"actClear"_s));
    screen.reset();
    OpenScreen();
    EXPECT_TRUE(screen->List().isEmpty()); // the cleared list was saved too
}

// For each format the seeded list is exported, cleared and imported again; the result must give
// the same text bytes, with the other-bank flags now read as "2-他行".
TEST_F(CertPayScreen, ExportedFilesImportThroughTheScreen)
{
    CertPayments payments;
    for (int i = 0; i < 3; ++i)
        payments.push_back(FullPayment(i, i == 0 ? u"1-澄行"_s : u"0-他行"_s));
    for (const QString& name : {u"pay.txt"_s, u"pay.xls"_s, u"pay.xlsx"_s}) {
        SCOPED_TRACE(qPrintable(name));
        StartWith(payments);
        // Replies are queued before the action that asks; allAnswered at the end of the loop
        // checks that each queued reply was taken.
        dialogs.saveFile(dir.file(name));
        // The text file asks once about 東, whose GBK bytes hold "|".
        if (name.endsWith(u".txt"))
            dialogs.answer(DialogAnswer::Yes);
        // The same payments were exported a moment ago: the clerk passes the warning.
        ModalScript<TFormRowIssues> warned([](TFormRowIssues& list) { list.accept(); },
                                           ModalScript<TFormRowIssues>::Expect::Optional);
        Trigger(*screen, name.endsWith(u".txt") ? u"actExport"_s : u"actExportExcel"_s);
        dialogs.answer(DialogAnswer::Ok);
        Trigger(*screen, u"actClear"_s);
        dialogs.openFile(dir.file(name));
        Trigger(*screen, u"actImport"_s);
        ASSERT_EQ(screen->List().count(), 3);
        EXPECT_EQ(Payments()[0].RcvBankFlag, u"1-澄行");
        EXPECT_EQ(Payments()[2].RcvBankFlag, u"2-他行");
        EXPECT_EQ(CertPayTextBytes(Payments()), CertPayTextBytes(payments));
        EXPECT_TRUE(dialogs.allAnswered());
    }
    // The leading bytes show that .xls and .xlsx are written in different formats.
    EXPECT_TRUE(ReadSheet(dir.file(u"pay.xls"_s)).has_value());
    EXPECT_TRUE(dir.read(u"pay.xls"_s).startsWith("\xD0\xCF\x11\xE0"));
    EXPECT_TRUE(dir.read(u"pay.xlsx"_s).startsWith("PK"));
}

TEST_F(CertPayScreen, ImportAsksAboutRefusedLinesAndStopsAtTwoHundred)
{
    const QString good = FullPayment(1).ToLine(1);
    QStringList short20 = FullPayment(2).ToItems(2);
    short20.removeLast();
    dir.write(u"in.txt"_s,
              Gbk::encode(QString(good + u"\r\n"_s + short20.join(u'|') + u"\r\n"_s + good + u"\r\n"_s)));
    dialogs.openFile(dir.file(u"in.txt"_s));
    // Cancel ends the import at the refused line, so the third line is never added and only the
    // first is kept.
    dialogs.answer(DialogAnswer::Cancel);
    Trigger(*screen, u"actImport"_s);
    ExpectShown(0, u"中央财政批量支付文件制作"_s, u"导入第2行失败,继续吗?"_s, DialogIcon::Question);
    EXPECT_EQ(screen->List().count(), 1);

    QList<QStringList> rows{FullPayment(5).ToItems(1)};
    // Item 17 (index 16) holds the separator; OK continues, but no row is left, so the count stays
    // at 1.
    rows[0][16] = u"办公|用品"_s;
    ASSERT_TRUE(WriteWorkbook(dir.file(u"in.xlsx"_s), rows));
    dialogs.openFile(dir.file(u"in.xlsx"_s));
    dialogs.answer(DialogAnswer::Ok);
    Trigger(*screen, u"actImport"_s);
    ExpectShown(1, u"中央财政批量支付文件制作"_s, u"导入第1行失败（第17项含有分隔符“|”）,继续吗?"_s,
                DialogIcon::Question);
    EXPECT_EQ(screen->List().count(), 1);

    // 199 payments leave room for one: the first line fills the list, and the limit message is the
    // only one shown, so the short second line is never asked about. 200 copies of one payment
    // total 200200.02, 1001.0001 each.
    StartWith(CertPayments(199, FullPayment(1)));
    dialogs.clear();
    dialogs.openFile(dir.file(u"in.txt"_s));
    Trigger(*screen, u"actImport"_s);
    ExpectShown(0, u"中央财政批量支付文件制作"_s, u"已经到了200条,导入中止!"_s, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(screen->List().count(), 200);
    // A full list disables New and Import.
    EXPECT_FALSE(Enabled(*screen, u"actNew"_s));
    EXPECT_FALSE(Enabled(*screen, u"actImport"_s));
    EXPECT_EQ(Status(), u"共 200 笔 总金额 200200.02 元");
}

TEST_F(CertPayScreen, ContinueAddStopsAtTwoHundred)
{
    // The first Continue takes the 200th payment without a message; the second Continue and the OK
    // each show the limit message, two in all.
    StartWith(CertPayments(199, FullPayment(1)));
    NewPayment([&](TFormDefCertPay& d) {
        Enter(d, FullPayment(2));
        Click(d, u"btnContinue"_s);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        Click(d, u"btnContinue"_s);
        Click(d, u"btnOK"_s);
    });
    ASSERT_EQ(screen->List().count(), 200);
    ExpectShown(0, u"中央财政批量支付文件制作"_s, u"已经到了200条,不能再新增!"_s, DialogIcon::Information);
    ExpectShown(1, u"中央财政批量支付文件制作"_s, u"已经到了200条,不能再新增!"_s, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_FALSE(Enabled(*screen, u"actNew"_s));
}

// A file that cannot be read is told as an error; the list stays as it was.
TEST_F(CertPayScreen, AnUnreadableImportFileIsToldAndChangesNothing)
{
    StartWith({FullPayment(1)});
    for (const QString& name : {u"无此文件.txt"_s, u"无此文件.xls"_s}) {
        SCOPED_TRACE(qPrintable(name));
        dialogs.clear();
        dialogs.openFile(dir.file(name));
        Trigger(*screen, u"actImport"_s);
        ASSERT_EQ(dialogs.shown().size(), 1) << qPrintable(dialogs.texts().join(u'\n'));
        EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
        EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Error);
        // Only the text file's message is checked to start with the path and a full-width colon.
        if (name.endsWith(u".txt")) {
            EXPECT_TRUE(dialogs.shown()[0].text.startsWith(dir.file(name) + u"："_s));
        }
        EXPECT_EQ(screen->List().count(), 1);
    }
}

// The save dialogs name their suffix, so that the dialog adds it before asking about an existing
// file; the screen writes exactly the name the dialog returns and never a file it did not ask about.
TEST_F(CertPayScreen, SaveDialogsCarryTheirDefaultSuffix)
{
    StartWith({FullPayment(1)});
    dir.write(u"导出文件.txt"_s, "kept");
    // The name has no suffix; the scripted dialog returns it as it is, and the screen writes
    // exactly that file, leaving the existing .txt untouched.
    dialogs.saveFile(dir.file(u"导出文件"_s));
    dialogs.answer(DialogAnswer::Yes); // 東 holds "|" in its GBK bytes: asked once
    Trigger(*screen, u"actExport"_s);
    dialogs.saveFile(dir.file(u"表格"_s));
    Trigger(*screen, u"actExportExcel"_s);
    // Both save dialogs are recorded with the default suffix each one set.
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_EQ(dialogs.fileDialogs()[0].defaultSuffix, u"txt");
    EXPECT_EQ(dialogs.fileDialogs()[1].defaultSuffix, u"xls");
    EXPECT_EQ(dir.read(u"导出文件"_s), CertPayTextBytes({FullPayment(1)}));
    EXPECT_EQ(dir.read(u"导出文件.txt"_s), "kept");
    EXPECT_TRUE(QFile::exists(dir.file(u"表格"_s)));
    EXPECT_FALSE(QFile::exists(dir.file(u"表格.xls"_s)));
}

// The list survives restarts, and without an exported mark yesterday's payments came back and were
// easily exported twice.
TEST_F(CertPayScreen, TheExportedMarkAsksBeforeUnexportedPaymentsAndRecentExportsWarn)
{
    // The fixed clock gives the export log a known day; the later clocks are six and seven days
    // after it.
    const FixedClock monday(QDateTime(QDate(2026, 12, 7), QTime(9, 0)));
    StartWith({FullPayment(1), FullPayment(2)});
    dialogs.answer(DialogAnswer::No);
    // Closing with unexported payments asks whether to export them; No lets the screen close
    // without writing.
    screen->close();
    EXPECT_EQ(dialogs.texts(), QStringList{u"当前2笔支付单据尚未导出到文件，是否导出？"_s});
    dialogs.clear();

    // The same screen object is shown again after close, still holding its list.
    screen->show();
    dialogs.saveFile(dir.file(u"周一.txt"_s));
    dialogs.answer(DialogAnswer::Yes); // the payer's 東, whose GBK bytes hold "|"
    Trigger(*screen, u"actExport"_s);
    EXPECT_TRUE(screen->List().Exported);
    dialogs.clear();
    screen.reset();
    OpenScreen();
    EXPECT_TRUE(screen->List().Exported) << "the mark is kept with the list";
    screen->close();
    // A list marked as exported closes without a question.
    EXPECT_TRUE(dialogs.texts().isEmpty());
    screen->show();

    // Any change clears the mark; the payment left was in Monday's file.
    TZurevGrid* grid = Find<TZurevGrid>(*screen, u"Grid"_s);
    // Deleting row 2 leaves payment 1, which was in the first export, and any change clears the
    // mark.
    grid->FocusCell(1, 2);
    dialogs.answer(DialogAnswer::Yes);
    Trigger(*screen, u"actDel"_s);
    EXPECT_FALSE(screen->List().Exported);
    dialogs.clear();
    dialogs.answer(DialogAnswer::Cancel);
    Trigger(*screen, u"actClear"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"当前1笔支付单据尚未导出到文件，真的要清空所有单子吗?"_s});
    dialogs.clear();

    const FixedClock sunday(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    QStringList listed;
    {
        // The issues list gives the row and the earlier file with its day; Cancel there abandons
        // the export. The queued Yes answers the separator question that comes first.
        ModalScript<TFormRowIssues> clerk([&](TFormRowIssues& list) {
            auto* table = list.findChild<QTableWidget*>(u"grdIssues"_s);
            for (int r = 0; r < table->rowCount(); ++r)
                listed.append(table->item(r, 0)->text() + u' ' + table->item(r, 3)->text());
            list.findChild<QPushButton*>(u"btnCancel"_s)->click();
        });
        dialogs.answer(DialogAnswer::Yes);
        Trigger(*screen, u"actExport"_s);
    }
    EXPECT_EQ(listed, QStringList{u"1 与7天内导出的文件“周一.txt”（2026-12-07）中的一笔相同"_s});
    EXPECT_FALSE(screen->List().Exported) << "cancelled: nothing was written";

    // Seven days after the first export it no longer counts as recent, so this export shows no
    // issues list, and the log keeps only this export.
    const FixedClock nextMonday(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    dialogs.saveFile(dir.file(u"下周一.xls"_s));
    Trigger(*screen, u"actExportExcel"_s); // Monday's export no longer counts: no warning
    EXPECT_TRUE(screen->List().Exported);
    EXPECT_EQ(ReadCertPayExports(data->ParamFile(u"CertPayExports.xml"_s)).size(), 1u)
        << "exports outside the days that count leave the log";
}
