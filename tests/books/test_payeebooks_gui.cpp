/*
 * Tests for the payee book screen and the local payee book screen, driven through the screens'
 * named actions. Before each action a test queues what the file, question and input dialogs will
 * return through `dialogs`, and `ExpectShown` then checks the shown message boxes by their order.
 * A form that the action opens modally is handled by a `ModalScript` built before the `Trigger`
 * that opens it. Its lambda checks the form and closes it. Results are read back from the stored
 * book with `BookOnDisk` or `LocalOnDisk`, not from the screen.
 */
#include "books/accountfiles.h"
#include "books/fmnotupdated.h"
#include "books/fmpayeebook.h"
#include "books/fmpaylocalbook.h"

#include "bookscreentest.h"

#include <QFile>
#include <QPushButton>

namespace {

// Every field filled, so that a round trip shows any field lost or moved.
PayeeList FullPayees(int count)
{
    PayeeList payees;
    for (int i = 0; i < count; ++i) {
        // The second argument alternates between "0" and "1" from row to row, so both payee kinds
        // go through each round trip.
        TPayeeInfo& payee = payees.emplace_back(
            MakePayee(u"955880000%1"_s.arg(i), QString::number(i % 2), u"3011%1"_s.arg(i)));
        // The counter starts at 0 and is raised before use, so the fields are numbered from 1. For
        // example, row 2's fifth listed field, ExchangeNo, becomes 字段5-2.
        int field = 0;
        for (QString* text :
             {&payee.BranchName, &payee.BranchCode, &payee.CounterName, &payee.CounterNo, &payee.ExchangeNo,
              &payee.Status, &payee.SortID, &payee.RightType, &payee.AccOrder, &payee.CurType,
              &payee.AccAlias, &payee.BankCode, &payee.AreaCode, &payee.AreaProv})
            *text = u"字段%1-%2"_s.arg(++field).arg(i);
    }
    return payees;
}

} // namespace

// Each helper reads back the book stored under its config: PayeeConfig for the payee book,
// LocalPayeeConfig for the local book.
class PayeeBookScreen : public BookScreenTest
{
protected:
    PayeeList BookOnDisk() const { return OnDisk<TPayeeInfo>(PayeeConfig); }
    PayeeList LocalOnDisk() const { return OnDisk<TPayeeInfo>(LocalPayeeConfig); }
};

TEST_F(PayeeBookScreen, ImportReplacesHandTypedOtherBankPayeesAndReportsTheRest)
{
    // The stored book has three entries: H of kind "0" named 手工, Q of kind "1" named 旧Q, and
    // "gone", which the import file does not contain.
    data->PayeeBook = {MakePayee(u"H"_s, u"0"_s, {}, u"手工"_s), MakePayee(u"Q"_s, u"1"_s, {}, u"旧Q"_s),
                       MakePayee(u"gone"_s, u"1"_s)};
    ASSERT_TRUE(data->SavePayeeBook());
    TfmPayeeBook screen;
    // The file brings Q again with a new name, a new entry N, and H with a bank value and the name
    // 银行.
    dialogs.openFile(AccountFile(u"list.txt"_s,
                                 PayeeList{MakePayee(u"Q"_s, u"1"_s, {}, u"新Q"_s), MakePayee(u"N"_s, u"1"_s),
                                           MakePayee(u"H"_s, u"0"_s, u"301"_s, u"银行"_s)},
                                 PayeeConfig));
    {
        // Only Q may be reported as not updated. Row 1 must show Q with its old name and 澄行 in the
        // bank column, and row 2 must be empty. The form is closed with its own button so that the
        // import can go on.
        ModalScript<TFormShowNotUpdatedAccountList> report([&](TFormShowNotUpdatedAccountList& form) {
            EXPECT_EQ(form.windowTitle(), u"下列收款人信息在收款名册中已经存在，此次未更新");
            TZurevGrid* grid = Grid(form, u"grdPayee"_s);
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->Columns()[6].Title(), u"所属银行");
            EXPECT_EQ(grid->GetCellText(1, 1) + grid->GetCellText(2, 1) + grid->GetCellText(6, 1),
                      u"Q旧Q澄行");
            EXPECT_TRUE(grid->GetCellText(1, 2).isEmpty());
            QTest::mouseClick(form.findChild<QPushButton*>(u"btnClose"_s), Qt::LeftButton);
        });
        Trigger(screen, u"actImportPayee"_s);
    }
    // The report form does not count among the shown message boxes, so the success message is at
    // index 0.
    ExpectShown(0, u"系统提示"_s, u"导入文件已成功！"_s, DialogIcon::Information);
    // After the import, "gone" is dropped and H is replaced by the file's version. N is added
    // under its default name, and Q keeps its old name 旧Q.
    EXPECT_EQ(PayeeNames(BookOnDisk()), L({u"收款N", u"银行", u"旧Q"}));
}

TEST_F(PayeeBookScreen, AnUnreadableFileGivesThePayeeMessage)
{
    TfmPayeeBook screen;
    // The chosen file was never written, so reading it must fail.
    dialogs.openFile(dir.file(u"none.xlsx"_s));
    Trigger(screen, u"actImportPayee"_s);
    ExpectShown(0, u"请检查"_s, u"该文件中没有找到收款账户信息!"_s, DialogIcon::Information);
    // A failed import must not create the book file.
    EXPECT_FALSE(QFile::exists(data->ParamFile(u"Payee.xml"_s)));
}

TEST_F(PayeeBookScreen, DeleteAndClearAskTheirQuestions)
{
    data->PayeeBook = FullPayees(4);
    TfmPayeeBook screen;
    screen.show();
    // Selecting grid rows 1 to 3 picks the first three of the four payees, so only the account
    // ending in 3 remains.
    SelectRows(*Grid(screen, u"GridPayee"_s), 1, 3);
    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelPayee"_s);
    ExpectShown(0, u"系统提示"_s, u"是否要删除所选择的收款账户?"_s, DialogIcon::Question);
    EXPECT_EQ(PayeeAccounts(BookOnDisk()), L({u"9558800003"}));

    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelAll"_s);
    // The clear question is at index 1 because the delete question before it is at index 0.
    ExpectShown(1, u"系统提示"_s, u"是否要清空所有收款账户？"_s, DialogIcon::Question);
    EXPECT_TRUE(BookOnDisk().empty());
    // Once the book is empty, export is disabled.
    EXPECT_FALSE(Action(screen, u"actOutExcel"_s)->isEnabled());
}

TEST_F(PayeeBookScreen, ExportedSpreadsheetsImportAsTheSameBook)
{
    const PayeeList payees = FullPayees(3);
    // The same round trip runs for both spreadsheet formats. Each pass re-seeds the book and
    // builds a fresh screen, so the passes do not depend on each other.
    for (const QString& name : {u"payees.xls"_s, u"payees.xlsx"_s}) {
        SCOPED_TRACE(qPrintable(name));
        data->PayeeBook = payees;
        TfmPayeeBook screen;
        // The queued items are used in the order the actions ask for them: the save name for the
        // export, Ok for the clear question, then the file name for the import.
        dialogs.saveFile(dir.file(name));
        Trigger(screen, u"actOutExcel"_s);
        dialogs.answer(DialogAnswer::Ok);
        Trigger(screen, u"actDelAll"_s);
        dialogs.openFile(dir.file(name));
        Trigger(screen, u"actImportPayee"_s);
        EXPECT_EQ(PayeeSheetRows(BookOnDisk()), PayeeSheetRows(payees));
        // Every queued answer must have been used, which means no extra question went unanswered.
        EXPECT_TRUE(dialogs.allAnswered());
    }
}

class LocalBookScreen : public PayeeBookScreen
{
protected:
    // The local book: a 澄行 entry and another bank's entry; the file has both again, a new entry
    // and a 澄行 account of the payee book.
    void SetUp() override
    {
        PayeeBookScreen::SetUp();
        // B1 is held in the payee book only. The file's B1 entry must therefore be reported rather
        // than added to the local book.
        data->PayeeBook = {MakePayee(u"B1"_s, u"1"_s)};
        data->LocalPayeeBook = {MakePayee(u"100"_s, u"1"_s, {}, u"旧100"_s),
                                MakePayee(u"200"_s, u"0"_s, u"9"_s, u"旧200"_s)};
        localFile =
            AccountFile(u"local.txt"_s,
                        PayeeList{MakePayee(u"100"_s, u"1"_s, {}, u"新100"_s),
                                  MakePayee(u"200"_s, u"0"_s, u"9"_s, u"新200"_s),
                                  MakePayee(u"B1"_s, u"1"_s, {}, u"银行B1"_s), MakePayee(u"300"_s, u"1"_s)},
                        LocalPayeeConfig);
        screen = std::make_unique<TfmpaylocalBook>();
    }

    // Both subclass tests share this import. The single answer goes to the "update existing?"
    // question, which comes up once for the whole file even though two of its entries already
    // exist. Exactly two message boxes may appear: that YesNo question first and the success
    // message second.
    void Import(DialogAnswer answer)
    {
        dialogs.openFile(localFile);
        dialogs.answer(answer);
        // The not-updated report must list the payee book's B1 with the file's name 银行B1. It is
        // accepted so that the import can finish.
        ModalScript<TFormShowNotUpdatedAccountList> report([&](TFormShowNotUpdatedAccountList& form) {
            TZurevGrid* grid = Grid(form, u"grdLocalPayee"_s);
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->GetCellText(2, 1), u"银行B1");
            form.accept();
        });
        Trigger(*screen, u"actImport"_s);
        ExpectShown(0, u"系统提示"_s, u"记录已经存在是否更新？"_s, DialogIcon::Question);
        EXPECT_EQ(dialogs.shown().at(0).buttons, DialogButtons::YesNo);
        ExpectShown(1, u"系统提示"_s, u"导入文件已成功！"_s, DialogIcon::Information);
        EXPECT_EQ(dialogs.shown().size(), 2);
    }

    QString localFile;
    std::unique_ptr<TfmpaylocalBook> screen;
};

TEST_F(LocalBookScreen, YesTakesTheImportedEntry)
{
    Import(DialogAnswer::Yes);
    // With Yes, entry 100 takes the file's name. Entry 300 is added, and the file's 200 appears
    // beside the old 200.
    EXPECT_EQ(PayeeNames(LocalOnDisk()), L({u"新100", u"新200", u"收款300", u"旧200"}));
}

TEST_F(LocalBookScreen, NoKeepsTheExistingEntry)
{
    Import(DialogAnswer::No);
    // With No, entry 100 keeps its old name, while 新200 and 收款300 are still added. Across these
    // two tests, the answer only changes entry 100.
    EXPECT_EQ(PayeeNames(LocalOnDisk()), L({u"新200", u"收款300", u"旧100", u"旧200"}));
}

TEST_F(LocalBookScreen, AnXmlExportImportsAsTheSameBook)
{
    const PayeeList payees = FullPayees(3);
    data->PayeeBook.clear();
    data->LocalPayeeBook = payees;
    const QString file = dir.file(u"local-export.txt"_s);
    dialogs.saveFile(file);
    Trigger(*screen, u"actExport"_s);
    EXPECT_TRUE(QFile(file).open(QIODevice::ReadOnly));
    // Although the file is named .txt, the export must be XML that declares GB2312 as its
    // encoding.
    EXPECT_TRUE(dir.read(u"local-export.txt"_s).startsWith("<?xml version=\"1.0\" encoding=\"GB2312\""));

    dialogs.answer(DialogAnswer::Ok);
    Trigger(*screen, u"actDelAll"_s);
    // The clear question is at index 0, so the export showed no message box.
    ExpectShown(0, u"系统提示"_s, u"是否要清空所有本地名册？"_s, DialogIcon::Question);
    dialogs.openFile(file);
    Trigger(*screen, u"actImport"_s);
    EXPECT_EQ(PayeeSheetRows(LocalOnDisk()), PayeeSheetRows(payees));
}
