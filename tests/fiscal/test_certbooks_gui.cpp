/*
 * Tests the payee, payer and additional-information book screens: adding by double click on an
 * empty grid, modifying, deleting selected rows after a question, and how each change reaches the
 * parameter directory. Records are seeded through data's book members before a screen is built.
 * PayeesOnDisk reloads the payee file, so a test checks what a save wrote and not only what the
 * screen holds.
 */
#include "fiscal/fmcertbooks.h"
#include "fiscal/fmcreatecert.h"

#include "fiscalscreentest.h"

#include <QDir>
#include <QFile>

namespace {

// The name and bank derive from the account; only a payee of another bank (isQrb not "1") gets an
// inter-bank number, which the entry dialog requires for that case.
TCertPayee Payee(const QString& accNo, const QString& isQrb = u"1"_s, const QString& isPsnAcc = u"U"_s)
{
    TCertPayee payee;
    payee.AccNo = accNo;
    payee.AccName = u"户名"_s + accNo;
    payee.CounterName = u"开户行"_s + accNo;
    payee.UBankNo = isQrb == u"1" ? QString() : u"102100000001"_s;
    payee.IsQRB = isQrb;
    payee.IsPsnAcc = isPsnAcc;
    return payee;
}

// Reduces a list to its account numbers so order and membership compare in one assertion.
QStringList Accounts(const CertPayeeList& payees)
{
    QStringList accounts;
    for (const TCertPayee& payee : payees)
        accounts.append(payee.AccNo);
    return accounts;
}

} // namespace

class CertBookScreens : public FiscalScreenTest
{
protected:
    // Loads from the parameter directory, so the result reflects only what a save wrote.
    CertPayeeList PayeesOnDisk() const
    {
        CertPayeeList payees;
        LoadList(payees, CertPayeeConfig, data->ParamDir());
        return payees;
    }
    QString PayeeFile() const { return data->ParamFile(u"CertPayee.xml"_s); }
};

// Double-clicking the first cell below the header of an empty book opens the entry dialog as a new
// payee; after OK the book is already on disk, with no separate save action.
TEST_F(CertBookScreens, PayeeBookAddsByDoubleClickOnAnEmptyBookAndSavesAtOnce)
{
    TFormCertPayeeBook screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"中央财政支付收款人名册");
    EXPECT_FALSE(Enabled(screen, u"actModify"_s));
    EXPECT_FALSE(Enabled(screen, u"actDel"_s));
    TZurevGrid* grid = Find<TZurevGrid>(screen, u"Grid"_s);
    {
        ModalScript<TFormCreateCertPayee> clerk([this](TFormCreateCertPayee& d) {
            Type(d, u"edtAccNo"_s, u"6222"_s);
            Type(d, u"edtAccName"_s, u"张三"_s);
            Type(d, u"edtCounterName"_s, u"工行海淀支行"_s);
            // Index 1 of cbb1 is the other-bank entry, which needs an inter-bank number; back at
            // index 0 the payee closes as own bank and is stored with IsQRB "1".
            Find<QComboBox>(d, u"cbb1"_s)->setCurrentIndex(1);
            EXPECT_EQ(PressAndRead(d, u"btnOK"_s), u"他行人行联行号不能为空 @edtUBankNo");
            Find<QComboBox>(d, u"cbb1"_s)->setCurrentIndex(0);
            EXPECT_EQ(PressAndRead(d, u"btnOK"_s), u"closed");
        });
        // The double click goes to the grid's viewport at the centre of row 1, column 1.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 1).center());
    }
    ASSERT_EQ(Accounts(PayeesOnDisk()), QStringList{u"6222"_s});
    EXPECT_EQ(PayeesOnDisk()[0].IsQRB, u"1");
    // Three cells of the new row are joined so one comparison checks them.
    EXPECT_EQ(grid->GetCellText(0, 1) + grid->GetCellText(5, 1) + grid->GetCellText(6, 1),
              u"11-澄行对公账户");
    // Modify becomes enabled once the book has a row.
    EXPECT_TRUE(Enabled(screen, u"actModify"_s));
}

// Cancelling the edit still writes the book: afterwards the file holds both payees and the old
// name.
TEST_F(CertBookScreens, CancelledModifyRewritesTheBookUnchanged)
{
    data->CertPayeeBook = {Payee(u"1"_s), Payee(u"2"_s, u"0"_s, u"P"_s)};
    TFormCertPayeeBook screen;
    screen.show();
    // Row 2 holds the other-bank, private payee, so the dialog must show those entries.
    Find<TZurevGrid>(screen, u"Grid"_s)->FocusCell(1, 2);
    ModalScript<TFormCreateCertPayee> clerk([this](TFormCreateCertPayee& d) {
        EXPECT_EQ(Find<QComboBox>(d, u"cbb1"_s)->currentText(), u"0-他行");
        EXPECT_EQ(Find<QComboBox>(d, u"cbb2"_s)->currentText(), u"对私账号");
        Type(d, u"edtAccName"_s, u"改了又取消"_s);
        Click(d, u"btnCancel"_s);
    });
    Trigger(screen, u"actModify"_s);
    const CertPayeeList onDisk = PayeesOnDisk();
    ASSERT_EQ(Accounts(onDisk), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(onDisk[1].AccName, u"户名2");
}

TEST_F(CertBookScreens, DeletingSelectedRowsAsksAndSaves)
{
    for (int i = 1; i <= 5; ++i)
        data->CertPayeeBook.push_back(Payee(QString::number(i)));
    TFormCertPayeeBook screen;
    screen.show();
    TZurevGrid* grid = Find<TZurevGrid>(screen, u"Grid"_s);
    grid->FocusCell(1, 2);
    // From row 2 two Shift+Down presses select rows 2 to 4 (accounts 2, 3 and 4), which the delete
    // removes, leaving 1 and 5.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // A cancelled question deletes nothing and writes no file.
    dialogs.answer(DialogAnswer::Cancel);
    Trigger(screen, u"actDel"_s);
    EXPECT_EQ(data->CertPayeeBook.size(), 5u);
    EXPECT_FALSE(QFile::exists(PayeeFile()));
    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDel"_s);
    // Index 1, because the cancelled first question was recorded at index 0.
    ExpectShown(1, u"系统提示"_s, u"是否要删除所选择的收款账户？"_s, DialogIcon::Question);
    EXPECT_EQ(dialogs.shown().at(1).buttons, DialogButtons::OkCancel);
    EXPECT_EQ(Accounts(PayeesOnDisk()), (QStringList{u"1"_s, u"5"_s}));
}

// With a directory in the file's place the save fails: its error is shown, yet the new payer stays
// in the book and on the grid.
TEST_F(CertBookScreens, AFailedSaveIsReportedAndTheChangeKept)
{
    // A directory where the book file should be: no save can replace it.
    ASSERT_TRUE(QDir().mkpath(data->ParamFile(u"CertPayer.xml"_s)));
    TFormCertPayerBook screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"中央财政支付付款人名册");
    {
        ModalScript<TFormCreateCertPayer> clerk([this](TFormCreateCertPayer& d) {
            Type(d, u"edtAccNo"_s, u"1100"_s);
            Click(d, u"btnOK"_s);
        });
        Trigger(screen, u"actNew"_s);
    }
    // Exactly one message: the failed save's error.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).caption, u"错误");
    EXPECT_EQ(dialogs.shown().at(0).icon, DialogIcon::Error);
    ASSERT_EQ(data->CertPayerBook.size(), 1u);
    EXPECT_EQ(Find<TZurevGrid>(screen, u"Grid"_s)->GetCellText(1, 1), u"1100");
}

// Both screens record into the same dialogs object, so their questions appear at indices 0 and 1
// in the order they were triggered.
TEST_F(CertBookScreens, AddInfoBookAndPayerBookDeleteWithTheirQuestions)
{
    TCertAddInfo info;
    info.BudgetManage = u"预算内"_s;
    info.ProjectId = u"GL"_s;
    data->CertAddInfoBook = {info};
    TCertPayer payer;
    payer.AccNo = u"1100"_s;
    data->CertPayerBook = {payer};

    TFormCertPayAddInfo addInfo;
    addInfo.show();
    EXPECT_EQ(addInfo.windowTitle(), u"中央财政支付附加信息");
    TZurevGrid* grid = Find<TZurevGrid>(addInfo, u"Grid"_s);
    // Column 6 of the add-info grid carries the project id under the title the test expects.
    EXPECT_EQ(grid->Columns()[6].Title() + u'=' + grid->GetCellText(6, 1), u"关联号=GL");
    grid->FocusCell(1, 1);
    dialogs.answer(DialogAnswer::Ok);
    Trigger(addInfo, u"actDel"_s);

    TFormCertPayerBook payers;
    payers.show();
    Find<TZurevGrid>(payers, u"Grid"_s)->FocusCell(1, 1);
    dialogs.answer(DialogAnswer::Ok);
    Trigger(payers, u"actDel"_s);

    ExpectShown(0, u"系统提示"_s, u"是否要删除所选择的附加信息？"_s, DialogIcon::Question);
    ExpectShown(1, u"系统提示"_s, u"是否要删除所选择的付款账户？"_s, DialogIcon::Question);
    // After Restart both books are empty and the add-info file still exists, so the deletion was
    // written as an empty book rather than by removing the file.
    Restart();
    EXPECT_TRUE(data->CertAddInfoBook.empty());
    EXPECT_TRUE(data->CertPayerBook.empty());
    EXPECT_TRUE(QFile::exists(data->ParamFile(u"CertAddInfo.xml"_s)));
}
