/*
 * Tests TFormUBank, which turns GBK, pipe-separated other-bank, branch and area text files into
 * XML files in a param folder. It also has a package mode that previews and applies all three from
 * a tar.gz and can put them back. UBankDialog puts the form on a temporary data directory and
 * clicks it with QTest. ScriptedDialogs answers file dialogs and records message boxes, and
 * ModalScript drives modal dialogs such as the preview or the form itself as they open. The tests
 * show that UpdateDone follows the latest attempt: true after a success, false after a later
 * failure.
 */
#include "app/screentable.h"
#include "platform/gbk.h"
#include "records/refdataset.h"
#include "refdatapackagetest.h"
#include "server/fmrefdatapreview.h"
#include "server/fmubank.h"
#include "shell/datamain.h"
#include "support/modalscript.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"
#include "support/testworld.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are built in declaration order, so data exists before form takes data.file("param") as
// its target folder.
struct UBankDialog
{
    TempDataDir data;
    ScriptedDialogs dialogs;
    TFormUBank form{data.file(QStringLiteral("param"))};

    UBankDialog()
    {
        // Gives the form a param folder with content before any update writes into it.
        data.write(QStringLiteral("param/.keep"), {});
        form.show();
    }

    template <class Widget> Widget* find(const char* name)
    {
        auto* widget = form.findChild<Widget*>(QLatin1StringView(name));
        // EXPECT rather than ASSERT, so a missing widget is reported by name while the test goes
        // on.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Chooses the radio button, answers the file dialog with file, and presses OK.
    void update(const char* choice, const QString& file)
    {
        QTest::mouseClick(find<QRadioButton>(choice), Qt::LeftButton);
        // Clearing first makes shown() hold only this update's boxes, which the tests index from
        // 0.
        dialogs.clear();
        dialogs.openFile(file);
        QTest::mouseClick(find<QPushButton>("btnOK"), Qt::LeftButton);
    }
};

// Shown when the chosen file's lines don't fit the kind picked with the radio button.
const QString kFormatMessage = QStringLiteral("文件格式有误，请重新下载更新文件！");

} // namespace

TEST(FormUBank, ShowsTheNoticeAndStartsOnTheAreaFile)
{
    UBankDialog d;
    EXPECT_EQ(d.form.windowTitle(), QStringLiteral("他行信息文件更新"));
    const QStringList lines = d.find<QLabel>("Label1")->text().split(u'\n');
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("友好提示："));
    EXPECT_EQ(lines[3], QStringLiteral("       件参数下下载。"));
    EXPECT_EQ(lines[9], QStringLiteral("  ③ 更新文件时需同时更新以下三个文件。"));
    EXPECT_TRUE(d.find<QRadioButton>("rdbtnAreaFile")->isChecked());
    EXPECT_EQ(d.find<QRadioButton>("rdbtnUBranchFile")->text(),
              QStringLiteral("他行网点信息文件更新（UBANKCODE.TXT）"));
    EXPECT_FALSE(d.form.UpdateDone());
}

TEST(FormUBank, UpdatesTheChosenFileAndReportsEachOutcome)
{
    UBankDialog d;
    // The area line here has four fields. The menu test further down uses three (北京|北京市|1000|) and
    // succeeds, so the extra field makes the area file a format error below.
    d.data.write(QStringLiteral("zhlhh/otherbankcode.txt"), Gbk::encode(u"中国银行|104|\r\n"));
    d.data.write(QStringLiteral("zhlhh/AREACODE.TXT"), Gbk::encode(u"北京|北京市|1000|1|\r\n"));
    const QString bankSource = d.data.file(QStringLiteral("zhlhh/otherbankcode.txt"));

    d.update("rdbtnUBankFile", bankSource);
    ASSERT_EQ(d.dialogs.shown().size(), 1);
    EXPECT_EQ(d.dialogs.shown()[0].text, QStringLiteral("文件已更新完成！"));
    EXPECT_EQ(d.dialogs.shown()[0].caption, QStringLiteral("系统提示"));
    EXPECT_TRUE(d.form.UpdateDone());
    EXPECT_TRUE(d.data.read(QStringLiteral("param/OtherBank.xml")).contains("BankCode=\"104\""));
    EXPECT_TRUE(d.form.isVisible()) << "the dialog stays open for the next file";

    // The bank file given as the branch file is refused, and UBank.xml is not created.
    d.update("rdbtnUBranchFile", bankSource);
    EXPECT_EQ(d.dialogs.texts(), QStringList{kFormatMessage});
    EXPECT_EQ(d.dialogs.shown()[0].caption, QStringLiteral("提示"));
    EXPECT_FALSE(QFile::exists(d.data.file(QStringLiteral("param/UBank.xml"))));

    d.update("rdbtnAreaFile", d.data.file(QStringLiteral("zhlhh/AREACODE.TXT")));
    EXPECT_EQ(d.dialogs.texts(), QStringList{kFormatMessage});
    // UpdateDone turns false again after failed attempts, even though the first update succeeded.
    EXPECT_FALSE(d.form.UpdateDone());
    EXPECT_FALSE(QFile::exists(d.data.file(QStringLiteral("param/AreaPeov.xml"))));
}

TEST(FormUBank, CancelledFileDialogDoesNothing)
{
    UBankDialog d;
    // An empty path stands for a cancelled file dialog: no box is shown. The single-file modes
    // also pass an empty filter, unlike the package mode.
    d.update("rdbtnAreaFile", QString());
    EXPECT_TRUE(d.dialogs.shown().isEmpty());
    EXPECT_EQ(d.dialogs.fileDialogs().size(), 1);
    EXPECT_TRUE(d.dialogs.fileDialogs()[0].filter.isEmpty());
}

TEST(FormUBank, MenuCodeEightUpdatesTheProgramsParameterDirectory)
{
    TestWorld world;
    TempDataDir& data = world.dir;
    ScriptedDialogs& dialogs = world.dialogs;
    world.startDataService();
    data.write(QStringLiteral("zhlhh/AREACODE.TXT"), Gbk::encode(u"北京|北京市|1000|\r\n"));
    dialogs.openFile(data.file(QStringLiteral("zhlhh/AREACODE.TXT")));
    // When screen 8 is exec'd, the script clicks OK (the file answer is already queued) and then
    // rejects, so exec returns.
    ModalScript<TFormUBank> update([](TFormUBank& form) {
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        form.reject();
    });
    // The form comes from screen table entry 8, and the area XML lands in the TestWorld's param
    // folder, which shows the screen's target directory.
    const std::unique_ptr<QWidget> dialog(CreateScreen(*FindScreenEntry(8)));
    static_cast<QDialog&>(*dialog).exec();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("文件已更新完成！")});
    EXPECT_TRUE(data.read(QStringLiteral("param/AreaPeov.xml")).contains("AreaCode=\"1000\""));
}

// The package in one step, driven as the clerk does: the choice, the file, the preview with
// 取消 and then with 确定, and the way back.
TEST(FormUBank, UpdatesAllThreeFromThePackageAfterThePreviewAndPutsThemBack)
{
    RefDataParam data;
    ScriptedDialogs dialogs;
    TFormUBank form(data.param());
    form.show();
    // Snapshot of the reference data before any change; every later state is compared with it.
    const TRefDataSet base = CurrentRefDataSet(data.param());
    auto* restore = form.findChild<QPushButton*>(QStringLiteral("btnRestore"));
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->isEnabled()) << "nothing to go back to yet";
    const QString package = data.package(CasePackage(QStringLiteral("bank-added")));
    QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("rdbtnPackage")), Qt::LeftButton);
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("btnOK"));

    // Makes a preview script that copies the memChanges lines into *shown and then presses the
    // named button. The pointer lets the test read the lines after the modal dialog has closed.
    const auto preview = [](const char* button, QStringList* shown) {
        return [button, shown](TFormRefDataPreview& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("联行号文件更新预览"));
            *shown =
                dialog.findChild<QPlainTextEdit*>(QStringLiteral("memChanges"))->toPlainText().split(u'\n');
            QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1StringView(button)), Qt::LeftButton);
        };
    };
    QStringList shown;
    dialogs.openFile(package);
    {
        ModalScript<TFormRefDataPreview> cancel(preview("btnCancel", &shown));
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("  新增：999 澄岚村镇银行")));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "a cancelled preview says nothing more";
    // Cancelling the preview leaves the reference data equal to the snapshot.
    EXPECT_EQ(CurrentRefDataSet(data.param()), base);
    EXPECT_EQ(dialogs.fileDialogs().last().filter,
              QStringLiteral("联行号压缩文件 (*.tar.gz *.tgz);;所有文件 (*)"));

    dialogs.openFile(package);
    {
        ModalScript<TFormRefDataPreview> accept(preview("btnOK", &shown));
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("文件已更新完成！")});
    EXPECT_TRUE(form.UpdateDone());
    EXPECT_NE(CurrentRefDataSet(data.param()), base);
    // Restore becomes possible only once a package has been applied.
    EXPECT_TRUE(restore->isEnabled());

    dialogs.clear();
    {
        ModalScript<TFormRefDataPreview> accept(preview("btnOK", &shown));
        // Going back also passes through a preview, which lists the bank added by the package as
        // deleted.
        QTest::mouseClick(restore, Qt::LeftButton);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("  删除：999 澄岚村镇银行")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("文件已更新完成！")});
    EXPECT_EQ(CurrentRefDataSet(data.param()), base);

    // A package refused is said in a box, with no preview.
    dialogs.clear();
    // No preview script is installed, because a package without OTHERBANKCODE.TXT is refused
    // before any preview opens.
    dialogs.openFile(data.package(TarGz({{"AREACODE.TXT", "x"}})));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("压缩包中没有 OTHERBANKCODE.TXT，请重新下载更新文件！")});
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(CurrentRefDataSet(data.param()), base);
}
