// The shell as a clerk with a screen reader, or an automation tool, meets it: Qt's own texts in
// Chinese, names on the windows and dialogs, and buttons that answer at once.
#include "app/clientapplication.h"
#include "app/screentable.h"
#include "platform/gbk.h"
#include "platform/qtdialogs.h"
#include "shell/datamain.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "support/modalscript.h"
#include "support/tempdir.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The texts of a real message box's buttons, in order, with mnemonics shown as the reader says them.
QStringList buttonTexts(QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts.append(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name));
    return texts;
}

class QtChineseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InstallQtChinese()) << "qt6-translations-l10n missing"; }
    QtDialogService service; // the real boxes, as the client shows them
};

} // namespace

TEST_F(QtChineseTest, StandardButtonsReadInChinese)
{
    const struct
    {
        DialogButtons buttons;
        QStringList texts;
    } cases[] = {
        {DialogButtons::Ok, {u"确定"_s}},
        {DialogButtons::OkCancel, {u"确定"_s, u"取消"_s}},
        {DialogButtons::YesNo, {u"是"_s, u"否"_s}},
    };
    for (const auto& c : cases) {
        QStringList seen;
        ModalScript<QMessageBox> clerk([&](QMessageBox& box) {
            seen = buttonTexts(box);
            box.buttons().front()->click();
        });
        service.message({u"系统提示"_s, u"是否继续？"_s, DialogIcon::Question, c.buttons});
        QStringList plain;
        for (const QString& text : std::as_const(seen))
            plain.append(text.section(u'(', 0, 0)); // "是(Y)": the key in brackets is extra
        EXPECT_EQ(plain, c.texts);
    }
}

// Open and save dialogs are Chinese and carry their caption as accessible name.
TEST_F(QtChineseTest, FileDialogsAreChineseAndNamedByTheirCaption)
{
    for (const bool save : {false, true}) {
        QString accessibleName;
        QString cancelText;
        ModalScript<QFileDialog> clerk([&](QFileDialog& dialog) {
            accessibleName = QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name);
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                cancelText = box->button(QDialogButtonBox::Cancel)->text();
            dialog.reject();
        });
        const SaveFileRequest request{
            save ? u"保存批量文件"_s : u"打开批量文件"_s, {}, {}, u"文本文件 (*.txt)"_s, u"txt"_s};
        const QString chosen = save ? service.saveFileName(request) : service.openFileName(request);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_EQ(accessibleName, request.caption);
        EXPECT_EQ(cancelText, u"取消");
    }
}

namespace {

class MainWindowAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session() = TUSER();
        data.write(u"param/Menu.ini"_s,
                   Gbk::encode(u"[名册]\r\n付款人名册=9\r\n[维护]\r\n他行信息文件更新=8\r\n"));
        form = std::make_unique<TFormMain>(data.path());
        form->Screens = ScreenTable();
        dataMain = std::make_unique<TDataMain>(data.path());
        SetDataMain(dataMain.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        SetDataMain(nullptr);
    }

    TempDataDir data;
    std::unique_ptr<TFormMain> form;
    std::unique_ptr<TDataMain> dataMain;
};

} // namespace

TEST_F(MainWindowAccessTest, WindowIsAFrameAndTheMenuANamedTree)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_TRUE(window->text(QAccessible::Name).startsWith(u"中国澄岚银行网银企业客户端"));
    auto* tree = form->findChild<QTreeWidget*>(u"TreeMenu"_s);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(tree);
    EXPECT_EQ(menu->text(QAccessible::Name), u"功能菜单");
    EXPECT_EQ(menu->role(), QAccessible::Tree);

    // Sections hold their leaves, as on screen; not one flat list of rows.
    ASSERT_EQ(menu->childCount(), 2);
    QAccessibleInterface* books = menu->child(0);
    EXPECT_EQ(books->text(QAccessible::Name), u"名册");
    EXPECT_EQ(books->role(), QAccessible::TreeItem);
    EXPECT_TRUE(books->state().expanded);
    EXPECT_EQ(books->parent(), menu);
    ASSERT_EQ(books->childCount(), 1);
    QAccessibleInterface* payers = books->child(0);
    EXPECT_EQ(payers->text(QAccessible::Name), u"付款人名册");
    EXPECT_EQ(payers->parent(), books);
    EXPECT_EQ(books->indexOfChild(payers), 0);
    EXPECT_EQ(menu->indexOfChild(menu->child(1)), 1);
    EXPECT_EQ(menu->child(1)->child(0)->text(QAccessible::Name), u"他行信息文件更新");

    // A leaf's press chooses it as a click does.
    QAccessibleActionInterface* press = payers->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(payers->state().selected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() != nullptr; }, 5000));
    EXPECT_EQ(form->CurrentScreen()->windowTitle(), u"付款人名册");
    QAccessibleActionInterface* toggle = books->actionInterface();
    ASSERT_NE(toggle, nullptr);
    toggle->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(books->state().collapsed);
}

// The logon button pressed through the accessibility interface returns at once; the logon
// dialog opens from the event loop afterwards.
TEST_F(MainWindowAccessTest, LogonPressReturnsBeforeTheDialogCloses)
{
    QStringList order;
    form->Logon = [&] {
        QDialog dialog(form.get());
        dialog.setWindowTitle(u"登陆"_s);
        ModalScript<QDialog> clerk([&](QDialog& shown) {
            order.append(u"dialog shown"_s);
            shown.reject();
        });
        dialog.exec();
        order.append(u"dialog closed"_s);
    };
    auto* button = form->findChild<QToolButton*>(u"btnEnter"_s);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), u"登陆企业网银");
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    order.append(u"press returned"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 5000));
    EXPECT_EQ(order, (QStringList{u"press returned"_s, u"dialog shown"_s, u"dialog closed"_s}));
}

// Enter on a menu leaf opens it, as a click does.
TEST_F(MainWindowAccessTest, EnterOpensTheSelectedLeaf)
{
    auto* tree = form->findChild<QTreeWidget*>(u"TreeMenu"_s);
    tree->setFocus();
    tree->setCurrentItem(tree->findItems(u"付款人名册"_s, Qt::MatchExactly | Qt::MatchRecursive).front());
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() != nullptr; }, 5000));
    EXPECT_EQ(form->CurrentScreen()->windowTitle(), u"付款人名册");
}
