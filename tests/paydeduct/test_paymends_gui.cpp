#include "payfiletest.h"

#include "paydeduct/fmcolinfoinput.h"
#include "paydeduct/fmconstmp.h"
#include "paydeduct/fmfilechange.h"
#include "paydeduct/fmpayoutcomefile.h"
#include "platform/gbk.h"
#include "shell/fmrowissues.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

#include <functional>

// The file-making screen keeps what the clerk chose to keep, asks before records in no file go,
// and writes files under exactly the names the save dialog asked about.

namespace {

// The template 姓名, 账号, 金额 (amount 3) and two records imported as they were.
class PayFileMends : public PayFileTest
{
protected:
    void SetUp() override
    {
        TPayTemplate t;
        t.Money = u"3"_s;
        t.Columns = {{u"姓名"_s, u"1"_s}, {u"账号"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
        screen.ApplyTemplate(t);
        screen.show();
        importRecords(u"张三|6222001|10\r\n李四|6222002|20\r\n"_s);
        sgtemp = grid(screen, u"sgtemp"_s);
    }

    // Imports records as they are; records the amount rules refuse are listed, and the list closed.
    void importRecords(const QString& text, int refused = 0)
    {
        dir.write(u"in.txt"_s, Gbk::encode(text));
        dialogs.openFile(dir.file(u"in.txt"_s));
        int listed = 0;
        {
            ModalScript<TFormRowIssues> clerk(
                [&listed](TFormRowIssues& list) {
                    listed = list.findChild<QTableWidget*>(u"grdIssues"_s)->rowCount();
                    list.reject();
                },
                refused ? ModalScript<TFormRowIssues>::Expect::Required
                        : ModalScript<TFormRowIssues>::Expect::Optional);
            trigger(screen, u"acImport"_s);
        }
        EXPECT_EQ(listed, refused);
        dialogs.clear();
    }

    // Adds the column 户名 in the template editor, then lets act save it; an editor act leaves open
    // is left without saving.
    void saveTemplateInEditor(const std::function<void(TFormconstmp&)>& act)
    {
        ModalScript<TFormconstmp> editing([&](TFormconstmp& editor) {
            ModalScript<TFormColInfoInput> typing([](TFormColInfoInput& input) {
                input.findChild<QLineEdit*>(u"edtName"_s)->setText(u"户名"_s);
                input.accept();
            });
            editor.acInsertExecute();
            act(editor);
            if (editor.isVisible()) {
                dialogs.answer(DialogAnswer::Ok);
                editor.reject();
            }
        });
        trigger(screen, u"acMakeTemplate"_s);
    }

    QStringList dfdkFiles() const { return QDir(dir.file(u"dfdk"_s)).entryList(QDir::Files); }

    TfmPayFile screen;
    TZurevGrid* sgtemp = nullptr;
};

} // namespace

// 是 at "是否保存模板中已有的数据？" used to clear the records even when Save refused a row or the
// export was cancelled.
TEST_F(PayFileMends, RecordsTheClerkChoseToKeepStayWhenSaveOrExportDoesNotHappen)
{
    importRecords(u"张三|6222001|10\r\n李四|6222002|abc\r\n"_s, 1);
    QStringList records = work().PayRecords;
    saveTemplateInEditor([&](TFormconstmp& editor) {
        dialogs.answer(DialogAnswer::Yes);
        editor.acexportExecute();
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{u"是否保存模板中已有的数据？"_s, u"金额列是金额列,请输入正确的数值"_s}));
        EXPECT_FALSE(editor.Saved());
        EXPECT_TRUE(editor.isVisible());
        dialogs.clear();
    });
    EXPECT_EQ(work().PayRecords, records);
    EXPECT_EQ(sgtemp->GetCellText(2, 2), u"abc");
    EXPECT_TRUE(dfdkFiles().isEmpty());

    importRecords(u"张三|6222001|10\r\n李四|6222002|20\r\n"_s);
    records = work().PayRecords;
    saveTemplateInEditor([&](TFormconstmp& editor) {
        dialogs.answer(DialogAnswer::Yes);
        dialogs.saveFile(QString()); // the export's save dialog is cancelled
        editor.acexportExecute();
        EXPECT_FALSE(editor.Saved());
        dialogs.clear();
    });
    EXPECT_EQ(work().PayRecords, records);
    EXPECT_TRUE(dfdkFiles().isEmpty()) << "no template was asked for or written";
}

// 打开模板 and 导入文本文件 replaced unexported records without a word.
TEST_F(PayFileMends, OpeningATemplateOrImportingAsksAboutRecordsInNoFile)
{
    trigger(screen, u"acModify"_s);
    typeInCell(*sgtemp, 2, 1, u"11"_s);
    trigger(screen, u"acSave"_s);
    ASSERT_FALSE(work().Exported);
    const QString question = u"是否导出代发代扣记录文件？否则2条代发代扣记录将丢失！"_s;

    // 是, then the export is cancelled: the records stay and no template is asked for.
    dialogs.answer(DialogAnswer::Yes);
    dialogs.saveFile(QString());
    trigger(screen, u"acOpenTemplate"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(work().PayRecords.size(), 2);
    dialogs.clear();

    // 是 and the file written: the import goes on.
    dialogs.answer(DialogAnswer::Yes);
    dialogs.saveFile(dir.file(u"代发"_s));
    dir.write(u"next.txt"_s, Gbk::encode(u"王五|6222003|30\r\n"_s));
    dialogs.openFile(dir.file(u"next.txt"_s));
    trigger(screen, u"acImport"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(dir.read(u"代发"_s), Gbk::encode(u"张三|6222001|11\r\n李四|6222002|20"_s));
    EXPECT_EQ(work().PayRecords, QStringList{u"王五|6222003|30"_s});
    dialogs.clear();

    // Records just imported are in a file already: no question.
    dialogs.openFile(QString());
    trigger(screen, u"acOpenTemplate"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// 新增 then 保存 with the new row empty gave the amount message, and 删除 was off while editing.
TEST_F(PayFileMends, AnUntouchedNewRowGoesOnSaveAndOnEscapeAndRowsCanBeDeletedWhileEditing)
{
    const QStringList records = work().PayRecords;
    trigger(screen, u"acInsert"_s);
    ASSERT_EQ(sgtemp->RowCount(), 4);
    trigger(screen, u"acSave"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_FALSE(screen.EditMode());
    EXPECT_EQ(work().PayRecords, records);
    EXPECT_EQ(sgtemp->RowCount(), 3);

    trigger(screen, u"acInsert"_s);
    QTest::keyClick(sgtemp, Qt::Key_Escape);
    EXPECT_FALSE(screen.EditMode()) << "nothing else was changed";
    EXPECT_EQ(sgtemp->RowCount(), 3);

    // A changed row keeps the edit mode on Escape: only the empty row goes.
    trigger(screen, u"acInsert"_s);
    typeInCell(*sgtemp, 0, 1, u"张三丰"_s);
    sgtemp->FocusCell(0, 3);
    QTest::keyClick(sgtemp, Qt::Key_Escape);
    EXPECT_TRUE(screen.EditMode());
    EXPECT_EQ(sgtemp->RowCount(), 3);

    sgtemp->FocusCell(0, 2);
    ASSERT_TRUE(action(screen, u"acDelete"_s)->isEnabled());
    dialogs.answer(DialogAnswer::Yes);
    trigger(screen, u"acDelete"_s);
    EXPECT_EQ(sgtemp->RowCount(), 2);
    EXPECT_EQ(work().PayRecords, records) << "the records change on Save";
    trigger(screen, u"acSave"_s);
    EXPECT_EQ(work().PayRecords, QStringList{u"张三丰|6222001|10"_s});
}

// 保存模板 and 导出文件 added a suffix after the dialog, so its overwrite question was about another
// file; and the export's copy replaced a template of the same name. The scripted dialogs fail the
// test when a file is written under a returned name plus a suffix.
TEST_F(PayFileMends, FilesGoWhereTheDialogSaidAndTheCopyLeavesTemplatesAlone)
{
    saveTemplateInEditor([&](TFormconstmp& editor) {
        dialogs.answer(DialogAnswer::No); // the records are not kept
        dialogs.saveFile(dir.file(u"dfdk/工资"_s));
        editor.acexportExecute();
        EXPECT_TRUE(editor.Saved());
        editor.reject();
    });
    EXPECT_EQ(dialogs.fileDialogs().constLast().defaultSuffix, u"xml");
    EXPECT_TRUE(QFile::exists(dir.file(u"dfdk/工资"_s)));
    EXPECT_EQ(ReadTemplatePointer(dir.file(u"dfdk/templet.xml"_s)), dir.file(u"dfdk/工资"_s));

    importRecords(u"100\r\n"_s); // the one column is the amount column
    dialogs.saveFile(dir.file(u"代发"_s));
    trigger(screen, u"acOutport"_s);
    EXPECT_EQ(dialogs.fileDialogs().constLast().defaultSuffix, u"txt");
    EXPECT_EQ(dir.read(u"代发"_s), "100");

    ASSERT_TRUE(SavePayTemplate(work().Template, dir.file(u"dfdk/工资.xml"_s)));
    const QByteArray templateBytes = dir.read(u"dfdk/工资.xml"_s);
    const QByteArray pointerBytes = dir.read(u"dfdk/templet.xml"_s);
    for (const QString& name : {u"工资"_s, u"templet"_s}) {
        dialogs.saveFile(dir.file(name + u".txt"_s));
        trigger(screen, u"acOutport"_s);
        EXPECT_TRUE(QFile::exists(dir.file(u"dfdk/"_s + name + u"(2).xml"_s))) << qPrintable(name);
    }
    EXPECT_EQ(dir.read(u"dfdk/工资.xml"_s), templateBytes);
    EXPECT_EQ(dir.read(u"dfdk/templet.xml"_s), pointerBytes);
}

// Saving a template left the result-browsing screen showing the old columns and results.
TEST_F(PayFileMends, ASavedTemplateReachesTheResultScreen)
{
    TfmPayoutcomefile results;
    ASSERT_TRUE(SavePayTemplate(work().Template, dir.file(u"dfdk/三列.xml"_s)));
    dialogs.openFile(dir.file(u"dfdk/三列.xml"_s));
    trigger(results, u"acOpenTemplate"_s);
    dialogs.openFile(dir.file(u"in.txt"_s));
    trigger(results, u"acImportTemplate"_s);
    TZurevGrid* shown = grid(results, u"sgDLtemp"_s);
    ASSERT_EQ(shown->GetCellText(0, 1), u"张三");

    saveTemplateInEditor([&](TFormconstmp& editor) {
        dialogs.answer(DialogAnswer::No);
        dialogs.saveFile(dir.file(u"dfdk/一列"_s));
        editor.acexportExecute();
        editor.reject();
    });
    dialogs.clear();
    results.show();
    EXPECT_EQ(titles(*shown), (QStringList{u"户名"_s, u"处理结果"_s, u"失败原因"_s}));
    EXPECT_EQ(shown->GetCellText(0, 1), QString()) << "the old results are gone with their template";
}

// The clerk once retyped the failed records of a result file: 导出失败记录 writes them as a file
// that 浏览转化外部文件 converts through the same template into exactly those records.
TEST_F(PayFileMends, FailedRecordsOfAResultFileConvertBackOnTheFileMakingScreen)
{
    ASSERT_TRUE(SavePayTemplate(work().Template, dir.file(u"dfdk/三列.xml"_s)));
    dir.write(u"result.txt"_s, Gbk::encode(u"张三|6222001|10|成功|\r\n李四|6222002|20.5|失败|账户已销户\r\n"
                                           u"王五|6222003|30|处理中|\r\n"_s));
    TfmPayoutcomefile results;
    dialogs.openFile(dir.file(u"dfdk/三列.xml"_s));
    trigger(results, u"acOpenTemplate"_s);
    dialogs.openFile(dir.file(u"result.txt"_s));
    trigger(results, u"acImportTemplate"_s);
    dialogs.saveFile(dir.file(u"失败.txt"_s));
    trigger(results, u"acExportFailed"_s);
    EXPECT_EQ(dialogs.fileDialogs().constLast().defaultSuffix, u"txt");
    EXPECT_EQ(lastShown(), u"已导出1条失败记录，可在“浏览转化外部文件”中用同一模板转换后重新提交。");

    dialogs.openFile(dir.file(u"失败.txt"_s));
    ModalScript<TFormFileChange> range([](TFormFileChange& dialog) { dialog.accept(); });
    trigger(screen, u"acExchange"_s);
    EXPECT_EQ(work().PayRecords,
              (QStringList{u"张三|6222001|10"_s, u"李四|6222002|20"_s, u"李四|6222002|20.5"_s}))
        << "the failed record joins the records in work as it was submitted";
}
