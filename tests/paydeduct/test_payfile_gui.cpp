/*
 * Drives the pay-file screen TfmPayFile through its actions, with ModalScript answering each modal
 * dialog as it opens and the dialogs fixture supplying file names and answers ahead of time. The
 * PayFileScreen helpers build a template in the editor one named column at a time and convert a
 * customer file through the range dialog. work() exposes the state the screen keeps: its records,
 * its template and whether they were exported. Tests check the message last shown and the files
 * written under the temporary data folder.
 */
#include "payfiletest.h"

#include "paydeduct/fmcolinfoinput.h"
#include "paydeduct/fmconstmp.h"
#include "paydeduct/fmfilechange.h"
#include "platform/gbk.h"
#include "platform/spreadsheet.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

namespace {

class PayFileScreen : public PayFileTest
{
protected:
    // Adds a column after the current one through the name dialog.
    static void insertColumn(TFormconstmp& editor, const QString& name)
    {
        // The script is set up before acInsertExecute because the name dialog opens modally inside
        // that call and is answered there.
        ModalScript<TFormColInfoInput> typing([&name](TFormColInfoInput& input) {
            input.findChild<QLineEdit*>(u"edtName"_s)->setText(name);
            input.accept();
        });
        editor.acInsertExecute();
    }

    // Makes and saves the template 姓名, 账号, 金额 (amount column 3) with the end sign.
    void makeTemplate(TfmPayFile& screen, const QString& path)
    {
        ModalScript<TFormconstmp> editing([&](TFormconstmp& editor) {
            for (const QString& name : {u"姓名"_s, u"账号"_s, u"金额"_s})
                insertColumn(editor, name);
            editor.findChild<QLineEdit*>(u"edtMoney"_s)->setText(u"3"_s);
            editor.findChild<QCheckBox*>(u"cbxAddEndSign"_s)->setChecked(true);
            // The path is queued before acexportExecute so that the export's save dialog returns
            // it; reject then closes the editor once it is saved.
            dialogs.saveFile(path);
            editor.acexportExecute();
            EXPECT_TRUE(editor.Saved());
            editor.reject();
        });
        trigger(screen, u"acMakeTemplate"_s);
    }

    void convert(TfmPayFile& screen, const QString& path)
    {
        dialogs.openFile(path);
        ModalScript<TFormFileChange> range([](TFormFileChange& dialog) { dialog.accept(); });
        trigger(screen, u"acExchange"_s);
    }

    QString totals(TfmPayFile& screen) { return screen.findChild<QLabel*>(u"lblTotal"_s)->text(); }
};

} // namespace

TEST_F(PayFileScreen, TemplateMadeConvertEditSaveExportAndRestoredOnReopen)
{
    const QString templatePath = dir.file(u"dfdk/工资.xml"_s);
    {
        TfmPayFile screen;
        screen.show();
        makeTemplate(screen, templatePath);
        EXPECT_EQ(lastShown(), u"模板文件导出成功！");
        // Saving also writes templet.xml, which holds the template's path in GBK followed by CRLF;
        // the reopened screen at the end takes its template from it.
        EXPECT_EQ(dir.read(u"dfdk/templet.xml"_s), Gbk::encode(templatePath) + "\r\n");
        TZurevGrid* sgtemp = grid(screen, u"sgtemp"_s);
        EXPECT_EQ(titles(*sgtemp), (QStringList{u"姓名"_s, u"账号"_s, u"金额"_s}));

        dir.write(u"客户.TXT"_s, Gbk::encode(u"張東|6222001|100.50|\r\n李四|6222002|20|\r\n"_s));
        convert(screen, dir.file(u"客户.TXT"_s));
        EXPECT_EQ(work().PayRecords, (QStringList{u"張東|6222001|100.50"_s, u"李四|6222002|20"_s}));
        // The label sums the amount column, 100.50 + 20 = 120.50, over the 2 records.
        EXPECT_EQ(totals(screen), u"合计金额：￥120.50    总记录：2");

        trigger(screen, u"acModify"_s);
        EXPECT_FALSE(action(screen, u"acOutport"_s)->isEnabled());
        const struct
        {
            QString amount;
            QString message;
        } refused[] = {{u"12.345"_s, u"金额不能超过两位小数！"_s},
                       {u"-5"_s, u"金额不能为负数！"_s},
                       {u"0.00"_s, u"金额不能为零！"_s},
                       {u"abc"_s, u"金额列是金额列,请输入正确的数值"_s}};
        // typeInCell takes the column first, then the row, and row 0 is the title row, so column
        // 2, row 1 is 張東's amount; each refused value must keep edit mode on and leave the cursor
        // on that cell.
        for (const auto& c : refused) {
            typeInCell(*sgtemp, 2, 1, c.amount);
            trigger(screen, u"acSave"_s);
            EXPECT_EQ(lastShown(), c.message);
            EXPECT_TRUE(screen.EditMode());
            EXPECT_EQ(sgtemp->Row(), 1);
            EXPECT_EQ(sgtemp->Col(), 2);
        }
        typeInCell(*sgtemp, 2, 1, u"99"_s);
        // Escape drops what was typed into a cell.
        sgtemp->FocusCell(1, 2);
        QTest::keyClick(sgtemp, Qt::Key_7);
        auto* editor = sgtemp->findChild<QLineEdit*>(u"InplaceEditor"_s);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), u"7");
        QTest::keyClick(editor, Qt::Key_Escape);
        typeInCell(*sgtemp, 1, 1, QString()); // a blank middle cell is saved as one blank
        trigger(screen, u"acSave"_s);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        // The save shows no message, so 99 passed and the escaped 7 never reached the cell.
        EXPECT_EQ(work().PayRecords, (QStringList{u"張東| |99"_s, u"李四|6222002|20"_s}));
        EXPECT_EQ(sgtemp->GetCellText(1, 1), u" ");
        EXPECT_FALSE(work().Exported);

        dialogs.saveFile(dir.file(u"代发.txt"_s));
        // 東 is 96 7C in GBK: a reader that splits bytes on "|" would shift the record. Asked once.
        dialogs.answer(DialogAnswer::Yes);
        trigger(screen, u"acOutport"_s);
        EXPECT_TRUE(dialogs.shown().constLast().text.startsWith(u"第1行的“姓名”列含有“東”"));
        // The export ends each record with the end sign and puts no CRLF after the last one; the
        // XML copy beside it takes the export's name.
        EXPECT_EQ(dir.read(u"代发.txt"_s), Gbk::encode(u"張東| |99|\r\n李四|6222002|20|"_s));
        EXPECT_TRUE(Gbk::decode(dir.read(u"dfdk/代发.xml"_s)).contains(u"<Record><姓名>張東</姓名>"));
        EXPECT_TRUE(work().Exported);
        dialogs.clear();
        // After an export, closing the screen asks nothing and empties the records held in work().
        screen.close();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "exported records are not asked about";
        EXPECT_TRUE(work().PayRecords.isEmpty());
    }
    // work() is cleared so that the reopened screen can get its template only from the files
    // written above.
    work() = {};
    TfmPayFile reopened;
    reopened.show();
    EXPECT_EQ(titles(*grid(reopened, u"sgtemp"_s)), (QStringList{u"姓名"_s, u"账号"_s, u"金额"_s}));
    EXPECT_TRUE(work().Template.addsEndSign());
}

TEST_F(PayFileScreen, ConversionReportsDroppedRowsAndClosingAsksAboutUnexportedRecords)
{
    TfmPayFile screen;
    screen.show();
    makeTemplate(screen, dir.file(u"dfdk/t.xml"_s));
    dialogs.clear();
    ASSERT_TRUE(WriteWorkbook(
        dir.file(u"客户.xlsx"_s),
        {{u"張東"_s, u"1"_s, u"10"_s}, {u"李四"_s, u""_s, u"20"_s}, {u"王五"_s, u"3"_s, u"30"_s}}));
    dialogs.openFile(dir.file(u"客户.xlsx"_s));
    // The preview has one row per workbook row; column 4 of the second row says why that row will
    // be dropped, and Edit1 is hidden for a workbook.
    ModalScript<TFormFileChange> range([](TFormFileChange& dialog) {
        auto* preview = dialog.findChild<QTableWidget*>(u"grdPreview"_s);
        EXPECT_EQ(preview->rowCount(), 3);
        EXPECT_TRUE(preview->item(1, 4)->text().contains(u"“账号”列为空"));
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(u"Edit1"_s)->isHidden());
        dialog.accept();
    });
    trigger(screen, u"acExchange"_s);
    EXPECT_EQ(lastShown(), u"以下1行有空白单元格，未转换：第2行");
    EXPECT_EQ(work().PayRecords.size(), 2);

    // A refused file adds nothing to what is there.
    dir.write(u"bad.txt"_s, Gbk::encode(u"a|1|5|\r\nb|2|x|\r\n"_s));
    convert(screen, dir.file(u"bad.txt"_s));
    EXPECT_EQ(lastShown(), u"第2记录的金额列数据有误！");
    EXPECT_EQ(work().PayRecords.size(), 2);

    // No to the close question drops the records; the count in the question, 2, is the number of
    // records held.
    dialogs.answer(DialogAnswer::No);
    screen.close();
    EXPECT_EQ(lastShown(), u"是否导出代发代扣记录文件？否则2条代发代扣记录将丢失！");
    EXPECT_TRUE(work().PayRecords.isEmpty());
}

TEST_F(PayFileScreen, TemplateEditorChecksBeforeItWritesAnything)
{
    TfmPayFile screen;
    screen.show();
    ModalScript<TFormconstmp> editing([&](TFormconstmp& editor) {
        auto* money = editor.findChild<QLineEdit*>(u"edtMoney"_s);
        money->setText(u"0"_s);
        // 0 is not taken as an amount column: the field shows 1 instead, and export is off at this
        // point.
        EXPECT_EQ(money->text(), u"1");
        EXPECT_FALSE(editor.findChild<QAction*>(u"acexport"_s)->isEnabled());
        insertColumn(editor, u"姓名"_s);
        insertColumn(editor, u"金额"_s);
        editor.findChild<TZurevGrid*>(u"sgcontmp"_s)->FocusCell(0, 1);
        // The cursor sits on 姓名, so 账号 goes in after it, and the file columns are renumbered 1 to
        // 3 in the new order.
        insertColumn(editor, u"账号"_s);
        EXPECT_EQ(editor.Columns(),
                  (QList<TPayColumn>{{u"姓名"_s, u"1"_s}, {u"账号"_s, u"2"_s}, {u"金额"_s, u"3"_s}}));

        money->setText(u"4"_s);
        editor.acexportExecute();
        EXPECT_EQ(lastShown(), u"请重新指定金额列");
        // An amount column beyond the three columns is refused before anything is written, so dfdk
        // stays empty.
        EXPECT_TRUE(QDir(dir.file(u"dfdk"_s)).entryList(QDir::Files).isEmpty());

        money->setText(u"3"_s);
        dialogs.saveFile(QString()); // the save dialog is cancelled
        editor.acexportExecute();
        // Because the save was cancelled, Saved is false and reject asks before closing: Cancel
        // keeps the editor open and Ok closes it.
        EXPECT_FALSE(editor.Saved());
        dialogs.answer(DialogAnswer::Cancel);
        editor.reject();
        EXPECT_EQ(lastShown(), u"当前模板尚未保存，是否退出？");
        EXPECT_TRUE(editor.isVisible());
        dialogs.answer(DialogAnswer::Ok);
        editor.reject();
    });
    trigger(screen, u"acMakeTemplate"_s);
}
