/*
 * Tests for the payer book screen, using the same driving pattern as the payee book tests. A test
 * calls `SaveBook` when the book file must exist before the screen opens. Otherwise it only sets
 * `data->PayerBook` in memory, so a missing file later shows that nothing was saved. The tests
 * cover import, modify, delete, clear, a spreadsheet round trip, a failed save and opening a payer
 * by double click.
 */
#include "books/accountfiles.h"
#include "books/fmdefpayer.h"
#include "books/fmnotupdated.h"
#include "books/fmpayerbook.h"

#include "bookscreentest.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

class PayerBookScreen : public BookScreenTest
{
protected:
    // An ASSERT in this void helper returns only from the helper. A failed save marks the test
    // failed but lets the test body go on.
    void SaveBook(const PayerList& payers)
    {
        data->PayerBook = payers;
        ASSERT_TRUE(data->SavePayerBook());
    }
    PayerList BookOnDisk() const { return OnDisk<TPayerInfo>(PayerConfig); }
};

TEST_F(PayerBookScreen, ImportKeepsSharedAccountsDropsMissingOnesAndReportsTheSharedOnes)
{
    // The stored book is A with the group 工资户, then B and C. The file brings D, B and A.
    SaveBook({MakePayer(u"A"_s, {}, u"工资户"_s), MakePayer(u"B"_s), MakePayer(u"C"_s)});
    TfmPayerBook screen;
    dialogs.openFile(AccountFile(
        u"accounts.txt"_s, PayerList{MakePayer(u"D"_s), MakePayer(u"B"_s), MakePayer(u"A"_s)}, PayerConfig));
    QStringList reported;
    {
        ModalScript<TFormShowNotUpdatedAccountList> report([&](TFormShowNotUpdatedAccountList& form) {
            EXPECT_EQ(form.windowTitle(), u"下列付款人信息在付款名册中已经存在，此次未更新");
            TZurevGrid* grid = Grid(form, u"grdPayer"_s);
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->Columns()[1].Title(), u"付款账号");
            // Grid rows 1 and 2 are read as column 0 plus column 1. The test expects "1 A" and "2
            // B".
            for (int row = 1; row <= 2; ++row)
                reported.append(grid->GetCellText(0, row) + u' ' + grid->GetCellText(1, row));
            QTest::mouseClick(form.findChild<QPushButton*>(u"btnClose"_s), Qt::LeftButton);
        });
        Trigger(screen, u"actImportPayer"_s);
    }
    EXPECT_EQ(reported, L({u"1 A", u"2 B"}));
    ExpectShown(0, u"系统提示"_s, u"导入文件已成功！"_s, DialogIcon::Information);
    const PayerList book = BookOnDisk();
    // C is dropped because it is not in the file. The shared accounts A and B stay, and A keeps
    // its group at position 1.
    EXPECT_EQ(PayerAccounts(book), L({u"D", u"A", u"B"}));
    EXPECT_EQ(book[1].SortId, u"工资户");
    // The screen's grid shows the new order as well: A is in row 2.
    EXPECT_EQ(Grid(screen, u"GridPayer"_s)->GetCellText(1, 2), u"A");
}

TEST_F(PayerBookScreen, AFileWithoutAccountsLeavesTheBookAlone)
{
    SaveBook({MakePayer(u"A"_s)});
    const QByteArray before = dir.read(u"param/Payer.xml"_s);
    TfmPayerBook screen;
    // The file has the spreadsheet extension in capitals, but its contents are not a book. The
    // other name in the loop was never written at all.
    dir.write(u"list.XLS"_s, "\xD0\xCF\x11\xE0 not xml");
    for (const QString& name : {u"missing.txt"_s, u"list.XLS"_s}) {
        dialogs.openFile(dir.file(name));
        Trigger(screen, u"actImportPayer"_s);
    }
    // Each of the two failed imports shows one message box. Index 1 is the second one, and the
    // stored bytes must be unchanged.
    ASSERT_EQ(dialogs.shown().size(), 2);
    ExpectShown(1, u"请检查"_s, u"该文件中没有找到付款账户信息!"_s, DialogIcon::Information);
    EXPECT_EQ(dir.read(u"param/Payer.xml"_s), before);
}

TEST_F(PayerBookScreen, ModifySavesANewGroupAndLeavesTheFileAloneWhenNothingChanged)
{
    PayerList payers = {MakePayer(u"A"_s, {}, u"甲"_s), MakePayer(u"B"_s, {}, u"乙"_s)};
    payers[1].Balance = Currency::fromUnits(12345000);
    data->PayerBook = payers;
    TfmPayerBook screen;
    // Row 2 is the second payer, B.
    Grid(screen, u"GridPayer"_s)->FocusCell(1, 2);
    {
        ModalScript<TFormDefPayer> edit([](TFormDefPayer& form) {
            EXPECT_EQ(form.windowTitle(), u"付款账户");
            auto* group = form.findChild<QComboBox*>(u"ComGroup"_s);
            EXPECT_EQ(group->currentText(), u"乙");
            // The group list holds the two groups found in the book, 甲 and 乙.
            EXPECT_EQ(group->count(), 2);
            EXPECT_EQ(form.findChild<QLineEdit*>(u"EditBalance"_s)->text(), u"1,234.50");
            QTest::mouseClick(form.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        });
        Trigger(screen, u"actModifyPayer"_s);
    }
    // The book was only set in memory, so the missing file shows that OK without changes saved
    // nothing.
    EXPECT_FALSE(QFile::exists(data->ParamFile(u"Payer.xml"_s)));
    {
        ModalScript<TFormDefPayer> edit([](TFormDefPayer& form) {
            // Changing the alias is a real edit, so this OK writes the book.
            form.findChild<QComboBox*>(u"ComAlias"_s)->setEditText(u"基本户"_s);
            QTest::mouseClick(form.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        });
        Trigger(screen, u"actModifyPayer"_s);
    }
    const PayerList book = BookOnDisk();
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[1].AccAlias, u"基本户");
    // The edited payer keeps its group, and the other payer gains no alias.
    EXPECT_EQ(book[1].SortId, u"乙");
    EXPECT_TRUE(book[0].AccAlias.isEmpty());
}

TEST_F(PayerBookScreen, DeleteRemovesTheSelectedRangeAfterTheQuestion)
{
    SaveBook({MakePayer(u"1"_s), MakePayer(u"2"_s), MakePayer(u"3"_s), MakePayer(u"4"_s), MakePayer(u"5"_s)});
    TfmPayerBook screen;
    screen.show();
    // Rows 2 to 4 select payers 2, 3 and 4.
    SelectRows(*Grid(screen, u"GridPayer"_s), 2, 4);

    // With Cancel, nothing is deleted, but the question still takes index 0.
    dialogs.answer(DialogAnswer::Cancel);
    Trigger(screen, u"actDelPayer"_s);
    EXPECT_EQ(BookOnDisk().size(), 5u);

    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelPayer"_s);
    ExpectShown(1, u"系统提示"_s, u"是否要删除所选择的付款账户?"_s, DialogIcon::Question);
    EXPECT_EQ(dialogs.shown().at(1).buttons, DialogButtons::OkCancel);
    // Payers 2 to 4 are removed, leaving 1 and 5.
    EXPECT_EQ(PayerAccounts(BookOnDisk()), L({u"1", u"5"}));
}

TEST_F(PayerBookScreen, ClearAllEmptiesTheBookAndDisablesItsActions)
{
    SaveBook({MakePayer(u"1"_s), MakePayer(u"2"_s)});
    TfmPayerBook screen;
    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelAll"_s);
    ExpectShown(0, u"系统提示"_s, u"是否要清空所有付款账户？"_s, DialogIcon::Question);
    EXPECT_TRUE(BookOnDisk().empty());
    // Clearing writes an empty book instead of removing the file.
    EXPECT_TRUE(QFile::exists(data->ParamFile(u"Payer.xml"_s)));
    for (const QString& name : {u"actModifyPayer"_s, u"actDelPayer"_s, u"actExportExcel"_s,
                                u"actSearchPayer"_s, u"actSearchNextPayer"_s, u"actDelAll"_s})
        EXPECT_FALSE(Action(screen, name)->isEnabled()) << qPrintable(name);
    // Import stays enabled, so an empty book can be refilled.
    EXPECT_TRUE(Action(screen, u"actImportPayer"_s)->isEnabled());
}

TEST_F(PayerBookScreen, AnExportedSpreadsheetImportsAsTheSameBook)
{
    PayerList payers;
    for (int i = 0; i < 3; ++i) {
        // Each payer gets a distinct account, group and alias, and RightType alternates, so a
        // field lost in the round trip shows.
        TPayerInfo& payer = payers.emplace_back(MakePayer(u"622200001111%1"_s.arg(i), {}, u"组%1"_s.arg(i)));
        payer.CounterName = u"海淀支行"_s;
        payer.AccAlias = u"别名%1"_s.arg(i);
        payer.RightType = QString::number(i % 2);
    }
    SaveBook(payers);
    TfmPayerBook screen;
    const QString file = dir.file(u"payers.xls"_s);
    dialogs.saveFile(file);
    Trigger(screen, u"actExportExcel"_s);
    // The export must show no message box. On failure, the shown texts are printed.
    ASSERT_TRUE(dialogs.shown().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));

    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelAll"_s);
    dialogs.openFile(file);
    Trigger(screen, u"actImportPayer"_s);
    EXPECT_EQ(PayerSheetRows(BookOnDisk()), PayerSheetRows(payers));
}

TEST_F(PayerBookScreen, ABookThatCannotBeSavedIsReportedAsAnError)
{
    data->PayerBook = {MakePayer(u"1"_s)};
    // A directory with the book file's name makes the save after the clear fail.
    ASSERT_TRUE(QDir().mkpath(data->ParamFile(u"Payer.xml"_s))); // a directory where the file belongs
    TfmPayerBook screen;
    dialogs.answer(DialogAnswer::Ok);
    Trigger(screen, u"actDelAll"_s);
    // The clear question is at index 0, and the save error at index 1.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).caption, u"错误");
    EXPECT_EQ(dialogs.shown().at(1).icon, DialogIcon::Error);
    EXPECT_FALSE(dialogs.shown().at(1).text.isEmpty());
}

TEST_F(PayerBookScreen, ADoubleClickOnARowEditsThatPayer)
{
    data->PayerBook = {MakePayer(u"1"_s), MakePayer(u"2"_s, {}, u"乙"_s)};
    TfmPayerBook screen;
    // The screen is sized and shown so that `CellRect` gives a real position under the mouse.
    screen.resize(800, 400);
    screen.show();
    TZurevGrid* grid = Grid(screen, u"GridPayer"_s);
    ModalScript<TFormDefPayer> edit([](TFormDefPayer& form) {
        EXPECT_EQ(form.findChild<QLineEdit*>(u"EditPayAccNo"_s)->text(), u"2");
        QTest::mouseClick(form.findChild<QPushButton*>(u"btnCancel"_s), Qt::LeftButton);
    });
    const QPoint cell = grid->CellRect(2, 2).center();
    // A single click comes before the double click, on the same cell of row 2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    // The script ran only if the double click opened the edit form, and the form must show payer
    // 2.
    EXPECT_TRUE(edit.ran());
}
