/*
 * Drives TFormMain, the client's main window, through a fixture. SetUp writes a GBK Menu.ini and
 * ClientSys.ini into the test world's folder, and openMain builds the window over that folder,
 * installs the screen table, starts the data service and shows the window. Clicks go through the
 * real QTreeWidget and tool buttons. The function members RunModal, Logon, ResetPayFileOnLogoff,
 * BlankTransport and SaveWorkOnClose are replaced by counters, so modal screens, the logon and
 * shutdown work are recorded instead of run. Message boxes and opened links land in the world's
 * ScriptedDialogs, whose queued answers steer the logoff question.
 */
#include "app/screentable.h"
#include "platform/gbk.h"
#include "shell/datamain.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "support/testworld.h"

#include <QCloseEvent>
#include <QDialog>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen that will not be closed, as one with unsaved input may.
class StubbornScreen : public QWidget
{
protected:
    // Ignoring the close event makes the screen refuse to close.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class FormMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The menu has three groups. Codes 5 and 6 need a logon, 8 opens modally, and 42 lies
        // outside the screen table yet still gets a leaf.
        data.write(QStringLiteral("param/Menu.ini"),
                   Gbk::encode(u"[名册]\r\n付款人名册=9\r\n收款人名册=10\r\n[查询]\r\n账户明细联机查询=6\r\n"
                               u"更新客户端软件参数=5\r\n[维护]\r\n他行信息文件更新=8\r\n未知=42\r\n"));
        // The URL points at a local port; WebSite is what btnLinkWY opens.
        data.write(QStringLiteral("param/ClientSys.ini"),
                   Gbk::encode(u"[B2B]\r\nURL=http://127.0.0.1:9\r\nVerTime=20261201\r\n"
                               u"WebSite=https://ebank.chenglan.example/\r\n"));
    }
    // Resetting here destroys the window while modalCaptions and the world still exist. By member
    // order, modalCaptions would otherwise be destroyed before the window whose RunModal lambda
    // writes to it.
    void TearDown() override { form.reset(); }

    TFormMain& openMain()
    {
        form = std::make_unique<TFormMain>(data.path());
        // The window gets the full screen table; a code it lacks, such as 42, does nothing when
        // clicked.
        form->Screens = ScreenTable();
        world.startDataService();
        // Modal screens are recorded by caption instead of executed, so no dialog blocks the test.
        form->RunModal = [this](QDialog& dialog) { modalCaptions.append(dialog.windowTitle()); };
        form->resize(1000, 700);
        form->show();
        // Clicks need the tree laid out on screen, hence the wait for exposure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    QTreeWidget* tree() const { return form->findChild<QTreeWidget*>(QStringLiteral("TreeMenu")); }
    QTreeWidgetItem* leaf(const QString& caption) const
    {
        // Returns the first exact caption found at any depth, or null when there is none, which
        // clickLeaf turns into a failure.
        const auto found = tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // A click as the user makes it: on the item's text, or anywhere in the tree.
    void clickAt(QPoint position) const
    {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, position);
    }
    void clickLeaf(const QString& caption) const
    {
        QTreeWidgetItem* item = leaf(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        // Clicking the centre of the item's rectangle selects it as a user click would.
        clickAt(tree()->visualItemRect(item).center());
    }
    void click(const char* buttonName) const
    {
        auto* button = form->findChild<QToolButton*>(QString::fromLatin1(buttonName));
        ASSERT_NE(button, nullptr) << buttonName;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString currentCaption() const
    {
        return form->CurrentScreen() ? form->CurrentScreen()->windowTitle() : QString();
    }

    TestWorld world;
    TempDataDir& data = world.dir;
    ScriptedDialogs& dialogs = world.dialogs;
    std::unique_ptr<TFormMain> form;
    QStringList modalCaptions;
};

} // namespace

TEST_F(FormMainTest, ReadsItsSettingsAndBuildsTheMenuTree)
{
    TFormMain& main = openMain();
    // The title and the paths of the two main-platform services are fixed rather than read from
    // ClientSys.ini, while URL and VerTime come from its B2B section.
    EXPECT_EQ(main.windowTitle(), u"中国澄岚银行网银企业客户端V8.2");
    EXPECT_EQ(FormMain(), &main);
    EXPECT_EQ(main.URL, u"http://127.0.0.1:9");
    EXPECT_EQ(main.VerTime, u"20261201");
    EXPECT_EQ(main.MainPlatV5Path, u"/NQRB/NECV5B2BMainPlat");
    EXPECT_EQ(main.MainPlatV6Path, u"/NQRB/NECV6B2BMainPlat");
    ASSERT_EQ(tree()->topLevelItemCount(), 3);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), u"名册");
    EXPECT_EQ(tree()->topLevelItem(0)->child(1)->text(0), u"收款人名册");
    // The maintenance group keeps its unknown code 42 as a second leaf.
    EXPECT_EQ(tree()->topLevelItem(2)->childCount(), 2);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The other tests find these parts by object name, so renaming any of them breaks those tests.
    for (const char* name :
         {"pnlSys", "pnlSubSys", "btnEnter", "btnQuitWY", "btnLinkWY", "btnOperBook", "btnExit", "pnlMenus",
          "Splitter1", "RzPanel16", "RzShapeButton2", "pnlWork", "Image"})
        EXPECT_NE(main.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(FormMainTest, BrokenMenuFileIsReportedAndTheRestStillBuilt)
{
    // In 甲, the line without '=' breaks the section; 乙 is still read, which gives one message and
    // two groups.
    data.write(QStringLiteral("param/Menu.ini"), Gbk::encode(u"[甲]\n坏行\n[乙]\n好=9\n"));
    openMain();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"系统菜单文件有误，请重新安装客户端程序！");
    EXPECT_EQ(dialogs.shown()[0].caption, u"中国澄岚银行网银企业客户端");
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(1)->child(0)->text(0), u"好");
}

TEST_F(FormMainTest, MissingMenuFileLeavesTheTreeEmpty)
{
    // With no menu file, the tree is empty and one message is shown.
    QFile::remove(data.file(QStringLiteral("param/Menu.ini")));
    openMain();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(FormMainTest, ShowsOneScreenAtATimeAndKeepsThem)
{
    openMain();
    // A group row has no screen code, so clicking it leaves no current screen.
    clickAt(tree()->visualItemRect(tree()->topLevelItem(0)).center()); // a group does nothing
    EXPECT_EQ(form->CurrentScreen(), nullptr);

    clickLeaf(QStringLiteral("付款人名册"));
    QWidget* payer = form->CurrentScreen();
    ASSERT_NE(payer, nullptr);
    EXPECT_EQ(payer->windowTitle(), u"付款人名册");
    // The screen is embedded in pnlWork as a child rather than opened as its own window, and it is
    // kept under its code 9.
    EXPECT_EQ(payer->parentWidget(), form->findChild<QWidget*>(QStringLiteral("pnlWork")));
    EXPECT_FALSE(payer->isWindow());
    EXPECT_TRUE(payer->isVisible());
    EXPECT_EQ(form->ExistingScreen(9), payer);

    // ShowScreen returns false when the widget is already current.
    EXPECT_FALSE(form->ShowScreen(payer)); // choosing the current screen again changes nothing
    clickLeaf(QStringLiteral("付款人名册"));
    EXPECT_EQ(form->CurrentScreen(), payer);
    EXPECT_TRUE(payer->isVisible());

    clickLeaf(QStringLiteral("收款人名册"));
    EXPECT_EQ(currentCaption(), u"收款人名册");
    EXPECT_FALSE(payer->isVisible());

    // Coming back to 付款人名册 reuses the hidden widget instead of building a new one, and 收款人名册 under
    // code 10 is hidden but kept.
    clickLeaf(QStringLiteral("付款人名册"));
    EXPECT_EQ(form->CurrentScreen(), payer); // the same screen, kept while hidden
    EXPECT_FALSE(form->ExistingScreen(10)->isVisible());

    clickLeaf(QStringLiteral("未知")); // a code outside the table does nothing
    EXPECT_EQ(form->CurrentScreen(), payer);
    EXPECT_TRUE(modalCaptions.isEmpty());
}

TEST_F(FormMainTest, ScreenThatRefusesToCloseStaysUnderTheNewOne)
{
    openMain();
    auto* stubborn = new StubbornScreen;
    auto* next = new QWidget;
    // ShowScreen still reports success when the previous screen refuses to close: the new one
    // becomes current and the stubborn one stays visible beneath it.
    EXPECT_TRUE(form->ShowScreen(stubborn));
    EXPECT_TRUE(form->ShowScreen(next));
    EXPECT_EQ(form->CurrentScreen(), next);
    EXPECT_TRUE(stubborn->isVisible());
    EXPECT_TRUE(next->isVisible());
}

TEST_F(FormMainTest, ScreenThatClosedItselfCanBeChosenAgain)
{
    openMain();
    clickLeaf(QStringLiteral("付款人名册"));
    QWidget* payer = form->CurrentScreen();
    // close() only hides the kept screen, so choosing it again shows the same widget.
    payer->close();
    clickLeaf(QStringLiteral("付款人名册"));
    EXPECT_EQ(form->CurrentScreen(), payer);
    EXPECT_TRUE(payer->isVisible());
}

TEST_F(FormMainTest, ModalScreensOpenEachTimeAndNeverBecomeCurrent)
{
    openMain();
    clickLeaf(QStringLiteral("付款人名册"));
    QWidget* payer = form->CurrentScreen();

    // Code 8 is modal: it runs through RunModal each time and leaves the current screen as it was.
    clickLeaf(QStringLiteral("他行信息文件更新"));
    EXPECT_EQ(modalCaptions, QStringList{u"他行信息文件更新"_qs});
    EXPECT_EQ(form->CurrentScreen(), payer);
    EXPECT_TRUE(payer->isVisible());

    // A click that keeps the selection (here on the empty part of the tree) runs the selected
    // leaf again.
    clickAt(QPoint(10, tree()->viewport()->height() - 5));
    // The selection did not change, yet the click ran the modal leaf a second time.
    EXPECT_EQ(modalCaptions.size(), 2);
}

TEST_F(FormMainTest, ScreensThatNeedTheServerRunTheLogonFirst)
{
    openMain();
    clickLeaf(QStringLiteral("付款人名册"));
    QWidget* payer = form->CurrentScreen();
    int logons = 0;
    form->Logon = [&] { ++logons; }; // the clerk cancels the logon

    // Codes 6 and 5 both need the server; while the stub leaves the session offline, each click
    // calls Logon and opens nothing.
    clickLeaf(QStringLiteral("账户明细联机查询"));
    clickLeaf(QStringLiteral("更新客户端软件参数"));
    EXPECT_EQ(logons, 2);
    EXPECT_EQ(form->CurrentScreen(), payer);
    EXPECT_TRUE(payer->isVisible());
    EXPECT_TRUE(modalCaptions.isEmpty());

    // This logon marks the session online, so the clicks that follow open their screens.
    form->Logon = [&] {
        ++logons;
        Session().Online = true;
    };
    clickLeaf(QStringLiteral("账户明细联机查询"));
    EXPECT_EQ(currentCaption(), u"账户明细联机查询");
    clickLeaf(QStringLiteral("更新客户端软件参数"));
    EXPECT_EQ(modalCaptions, QStringList{u"更新客户端软件参数"_qs});
    EXPECT_EQ(logons, 3); // online from now on: no second logon
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FormMainTest, LogonWhileOnlineIsRefused)
{
    openMain();
    int logons = 0;
    form->Logon = [&] { ++logons; };
    Session().Online = true;
    // Logon is not called when the session is already online; an information box says so.
    click("btnEnter");
    EXPECT_EQ(logons, 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"客户端已与服务器联机，请先退出企业网银再进行登陆操作。");
    EXPECT_EQ(dialogs.shown()[0].icon, DialogIcon::Information);
}

TEST_F(FormMainTest, LogoffAsksThenClearsTheSession)
{
    openMain();
    int payFileResets = 0;
    int blanks = 0;
    form->ResetPayFileOnLogoff = [&] { ++payFileResets; };
    form->BlankTransport = [&] { ++blanks; };

    click("btnQuitWY");
    // Offline, the logoff only reports that there is no connection.
    EXPECT_EQ(dialogs.texts(), QStringList{u"未与服务器联机。"_qs});
    dialogs.clear();

    // Sets an online session with a key; CNAME and TradeType are the two fields the logoff keeps.
    Session() = {u"C001"_qs, u"U01"_qs, u"KEY"_qs, u"690101"_qs, true, u"update/client"_qs, 1};
    // Answering No leaves the session whole and the transport untouched.
    dialogs.answer(DialogAnswer::No);
    click("btnQuitWY");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"退出联机");
    EXPECT_EQ(dialogs.shown()[0].text, u"是否需要断开客户端与网银的连接？");
    EXPECT_EQ(dialogs.shown()[0].buttons, DialogButtons::YesNo);
    EXPECT_TRUE(Session().Online);
    EXPECT_EQ(Session().SKEY, u"KEY");
    EXPECT_EQ(blanks, 0);

    // Yes clears the online flag and the four identity fields, keeps CNAME and TradeType, and
    // calls each reset hook once.
    dialogs.answer(DialogAnswer::Yes);
    click("btnQuitWY");
    EXPECT_FALSE(Session().Online);
    EXPECT_TRUE(Session().CUSTOMERID.isEmpty());
    EXPECT_TRUE(Session().USERID.isEmpty());
    EXPECT_TRUE(Session().SKEY.isEmpty());
    EXPECT_TRUE(Session().TXCODE.isEmpty());
    EXPECT_EQ(Session().CNAME, u"update/client");
    EXPECT_EQ(Session().TradeType, 1);
    EXPECT_EQ(payFileResets, 1);
    EXPECT_EQ(blanks, 1);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(FormMainTest, OpensTheBankSiteAndTheManualOutside)
{
    // The manual is HELP.html in the param folder; both targets are handed to the opener that the
    // dialogs record.
    data.write(QStringLiteral("param/HELP.html"), "<html></html>");
    openMain();
    click("btnLinkWY");
    click("btnOperBook");
    ASSERT_EQ(dialogs.opened().size(), 2);
    EXPECT_EQ(dialogs.opened()[0], QUrl(QStringLiteral("https://ebank.chenglan.example/")));
    EXPECT_EQ(dialogs.opened()[1], QUrl::fromLocalFile(data.file(QStringLiteral("param/HELP.html"))));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FormMainTest, MissingSiteOrManualIsReported)
{
    data.write(QStringLiteral("param/ClientSys.ini"),
               Gbk::encode(u"[B2B]\r\nWebSite=file:///etc/passwd\r\n"));
    openMain();
    click("btnLinkWY");
    click("btnOperBook");
    EXPECT_TRUE(dialogs.opened().isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(FormMainTest, ClosingSavesTheWorkInProgress)
{
    openMain();
    int saves = 0;
    // btnExit saves the work once through SaveWorkOnClose and then closes the window.
    form->SaveWorkOnClose = [&] { ++saves; };
    click("btnExit");
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormMainTest, ToggleHidesAndRestoresTheMenuPanel)
{
    openMain();
    auto* menus = form->findChild<QWidget*>(QStringLiteral("pnlMenus"));
    auto* toggle = form->findChild<QToolButton*>(QStringLiteral("RzShapeButton2"));
    auto* strip = form->findChild<QWidget*>(QStringLiteral("RzPanel16"));
    // The menu panel starts 197 wide, and the toggle sits 92 above the middle of the strip beside
    // it.
    EXPECT_EQ(menus->width(), 197);
    EXPECT_EQ(toggle->y(), strip->height() / 2 - 92);

    // The first click collapses the splitter's first pane to zero; the second restores the 197
    // width.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(form->findChild<QSplitter*>(QStringLiteral("Splitter1"))->sizes().front(), 0);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(menus->width(), 197);

    // After a resize, the strip is 51 shorter than the window and the toggle is placed again: at
    // height 500 the strip is 449, and the toggle's y is 449 / 2 - 92 = 132.
    form->resize(900, 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->height() == form->height() - 51; }));
    EXPECT_EQ(toggle->y(), strip->height() / 2 - 92);
}
