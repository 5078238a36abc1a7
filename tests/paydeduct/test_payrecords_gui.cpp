/*
 * Exercises the pay-record screen through its named actions: import of a delimited text file,
 * deletion of the selection after a confirmation, search with wrap-around, the inter-bank chooser
 * while editing, and spreadsheet export. Every test starts from the grid the fixture imports, with
 * the records in file order. Answers and chosen file paths are queued on the dialogs helper before
 * the action that raises the dialog, and a ModalScript must be alive when its dialog opens. Grid
 * calls take the column first and count rows from 1 below the titles, so FocusCell(0, 1) is the
 * first record.
 */
#include "payfiletest.h"

#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "records/fmselectubankno.h"
#include "shell/formsearch.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A screen holding the template 姓名, 联行号, 金额 (inter-bank column 2, amount 3) and three records.
class PayRecordsScreen : public PayFileTest
{
protected:
    void SetUp() override
    {
        TPayTemplate t;
        t.Money = u"3"_s;
        t.UbankNo = u"2"_s;
        t.Columns = {{u"姓名"_s, u"1"_s}, {u"联行号"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
        screen.ApplyTemplate(t);
        dir.write(u"old.txt"_s,
                  Gbk::encode(u"张三|102100000011|10\r\n李四| |20\r\n张三丰|103124000017|30\r\n"_s));
        dialogs.openFile(dir.file(u"old.txt"_s));
        screen.show();
        trigger(screen, u"acImport"_s);
        sgtemp = grid(screen, u"sgtemp"_s);
    }

    // Fills the modal search dialog and starts the search: it sets the text and the first entry of
    // the combo box, and checks only the radio buttons whose caption matches the mode, unchecking
    // every other one.
    void search(const QString& text, TMatchMode mode)
    {
        // The script is set up before the action is triggered, so it is in place when the modal
        // dialog opens.
        ModalScript<TFormSearch> finding([&](TFormSearch& dialog) {
            dialog.findChild<QLineEdit*>()->setText(text);
            dialog.findChild<QComboBox*>()->setCurrentIndex(0);
            for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
                button->setChecked(button->text() ==
                                   (mode == TMatchMode::Exact ? u"精确匹配"_s : u"起始串"_s));
            dialog.accept();
        });
        trigger(screen, u"acSearch"_s);
    }

    TfmPayFile screen;
    TZurevGrid* sgtemp = nullptr;
};

} // namespace

TEST_F(PayRecordsScreen, ImportTakesLinesAsTheyAreAndDeleteRemovesTheSelection)
{
    EXPECT_EQ(work().PayRecords.size(), 3);
    // The blank inter-bank field of the second record is kept as the single space the file holds.
    EXPECT_EQ(sgtemp->GetCellText(1, 2), u" ");
    EXPECT_TRUE(work().Exported);
    // The total is 10 + 20 + 30 = 60 over the three records.
    EXPECT_EQ(screen.TotalsText(), u"合计金额：￥60.00    总记录：3");

    dialogs.answer(DialogAnswer::No);
    trigger(screen, u"acDelete"_s);
    EXPECT_EQ(lastShown(), u"确实要删除选中的记录吗？");
    // Answering No leaves all three records.
    EXPECT_EQ(work().PayRecords.size(), 3);

    sgtemp->FocusCell(0, 1);
    // Shift+Down from the first record selects the first two, so only the third survives the
    // delete.
    QTest::keyClick(sgtemp, Qt::Key_Down, Qt::ShiftModifier);
    dialogs.answer(DialogAnswer::Yes);
    trigger(screen, u"acDelete"_s);
    EXPECT_EQ(work().PayRecords, QStringList{u"张三丰|103124000017|30"_s});

    dir.write(u"empty.txt"_s, "");
    dialogs.openFile(dir.file(u"empty.txt"_s));
    trigger(screen, u"acImport"_s);
    EXPECT_EQ(lastShown(), u"打开的文件内容为空！");
    // An empty file is refused with a message, and the remaining record stays.
    EXPECT_EQ(work().PayRecords.size(), 1);
}

TEST_F(PayRecordsScreen, SearchWrapsOnceAndSearchNextAsksAtTheEnd)
{
    sgtemp->FocusCell(0, 2);
    search(u"张三"_s, TMatchMode::StartsWith);
    EXPECT_EQ(sgtemp->Row(), 3) << "from the selected row down";

    dialogs.answer(DialogAnswer::Ok);
    trigger(screen, u"acSearchNext"_s);
    EXPECT_EQ(lastShown(), u"已经到最后一条,是否从第一条开始查询?");
    // Confirming the wrap question restarts the search from the top and lands on the first record.
    EXPECT_EQ(sgtemp->Row(), 1);

    search(u"张"_s, TMatchMode::Exact);
    // An exact match on a mere prefix finds nothing.
    EXPECT_EQ(lastShown(), u"没有查到符合条件的记录");
}

TEST_F(PayRecordsScreen, InterBankCellOpensTheChooserWhileEditing)
{
    trigger(screen, u"acModify"_s);
    bool asked = false;
    {
        ModalScript<TFormSelectUBankNo> choosing([&asked](TFormSelectUBankNo& dialog) {
            asked = true;
            dialog.reject();
        });
        // In edit mode, focusing the inter-bank cell of the second record is enough to open the
        // chooser.
        sgtemp->FocusCell(1, 2);
        QTRY_VERIFY(asked);
    }
    EXPECT_EQ(sgtemp->GetCellText(1, 2), u" ") << "nothing chosen, nothing written";
}

TEST_F(PayRecordsScreen, SpreadsheetExportWritesTitlesAndCellsAndTheXmlCopy)
{
    dialogs.saveFile(dir.file(u"代发.XLSX"_s));
    trigger(screen, u"acOutport"_s);
    // A successful export shows no message box.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const std::optional<SheetData> sheet = ReadSheet(dir.file(u"代发.XLSX"_s));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rows.value(0), (QStringList{u"姓名"_s, u"联行号"_s, u"金额"_s}));
    // cell counts rows and columns from 1 with the titles as row 1, so (2, 2) is the first
    // record's inter-bank number, and rowCount 4 is the title row plus three records.
    EXPECT_EQ(sheet->cell(2, 2), u"102100000011");
    EXPECT_EQ(sheet->rowCount, 4);
    // Export also writes an XML copy under dfdk with the same base name.
    EXPECT_TRUE(QFile::exists(dir.file(u"dfdk/代发.xml"_s)));
}
