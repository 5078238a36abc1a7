#include "linktest.h"
#include "support/modalscript.h"

#include "server/fmlogon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A bank whose announcement flag is show, with operators for every logon case; without a
// client version its logon reply lacks TIME.
QString bankData(const char* show, bool withClientVersion = true)
{
    // Static, so the files outlive each fixture. The name carries the trimmed flag and the version
    // choice, so variants don't overwrite one another.
    static QTemporaryDir dir;
    const QString path = dir.filePath(
        QStringLiteral("bank-%1-%2.xml").arg(QLatin1StringView(show).trimmed()).arg(withClientVersion));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // SHOW gets show untrimmed, so the default " 1 " reaches the bank with its spaces. The
        // escaped &amp; makes operator 000005's password p&w=1%+ x.
        file.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT %2 UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="%1">新版客户端已发布。</ANNOUNCEMENT>
  <CUSTOMER ID="3201000001" NAME="示范" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="demo1234" OPENTYPE="0"/>
    <OPERATOR ID="000002" PASSWORD="review88" OPENTYPE="1"/>
    <OPERATOR ID="000003" PASSWORD="abcdef" OPENTYPE="0"/>
    <OPERATOR ID="000004" PASSWORD="abcdefghijkl" OPENTYPE="0"/>
    <OPERATOR ID="000005" PASSWORD="p&amp;w=1%+ x" OPENTYPE="0"/>
  </CUSTOMER>
</BANK>
)")
                       .arg(QLatin1StringView(show),
                            withClientVersion ? QStringLiteral("TIME=\"20261201\"") : QString())
                       .toUtf8());
    }
    return path;
}

template <typename T = QLineEdit> T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1StringView(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

struct Typed
{
    QString customerId;
    QString operatorId;
    QString password;
};

void type(TfmLogon* dialog, const Typed& typed)
{
    child(dialog, "edtCustId")->setText(typed.customerId);
    child(dialog, "EdtOperId")->setText(typed.operatorId);
    child(dialog, "edtLogpwd")->setText(typed.password);
}

void clickLogon(TfmLogon* dialog)
{
    QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
}

class LogonTest : public LinkTest
{
protected:
    explicit LogonTest(const char* show = " 1 ", bool withClientVersion = true)
        : LinkTest(bankData(show, withClientVersion))
    {}

    // Runs the program's logon; the dialog gets typed and "登录" clicked, and when it is still
    // open afterwards (a refused logon) then does stillOpen and cancels.
    void runLogon(const Typed& typed, std::function<void(TfmLogon*)> stillOpen = {})
    {
        // typed and stillOpen are captured by value because the script runs later, when RunLogon
        // opens the dialog.
        ModalScript<TfmLogon> logon([this, typed, stillOpen](TfmLogon& dialog) {
            mainWindowEnabledDuringLogon = mainWindow.isEnabled();
            type(&dialog, typed);
            clickLogon(&dialog);
            // A dialog still visible after the click means the logon was refused; Button2 then
            // cancels it so RunLogon returns.
            if (dialog.isVisible()) {
                if (stillOpen)
                    stillOpen(&dialog);
                QTest::mouseClick(child<QPushButton>(&dialog, "Button2"), Qt::LeftButton);
            }
        });
        ModalScript<TFormShowUpdateMsg> notice(
            [this](TFormShowUpdateMsg& shown) {
                announcement = child<QLabel>(&shown, "txt1")->text();
                QTest::mouseClick(child<QPushButton>(&shown, "btn2"), Qt::LeftButton);
            },
            ModalScript<TFormShowUpdateMsg>::Expect::Optional);
        RunLogon(&mainWindow);
    }

    QWidget mainWindow;
    bool mainWindowEnabledDuringLogon = true;
    QString announcement;
};

class LogonWithoutAnnouncementTest : public LogonTest
{
protected:
    LogonWithoutAnnouncementTest() : LogonTest("0") {}
};

class LogonReplyWithoutTimeTest : public LogonTest
{
protected:
    LogonReplyWithoutTimeTest() : LogonTest(" 1 ", false) {}
};

// The spaces around the customer number test the trimming; the session must hold 3201000001.
const Typed kPreparer{QStringLiteral("  3201000001 "), QStringLiteral("000001"), QStringLiteral("demo1234")};

} // namespace

TEST_F(LogonTest, LogsOnWithTheTrimmedCustomerAndKeepsTheSession)
{
    ASSERT_TRUE(bank.isListening());
    runLogon(kPreparer);

    const TUSER& session = Session();
    EXPECT_TRUE(session.Online);
    EXPECT_EQ(session.CUSTOMERID, QStringLiteral("3201000001"));
    EXPECT_EQ(session.USERID, QStringLiteral("000001"));
    EXPECT_EQ(session.SKEY.size(), 32);
    EXPECT_EQ(session.TXCODE, QStringLiteral("690101"));
    // CNAME takes the UPDATE path from the bank's CLIENT element.
    EXPECT_EQ(session.CNAME, QStringLiteral("download/setup.exe"));
    EXPECT_EQ(session.TradeType, 1);
    EXPECT_EQ(announcement, QStringLiteral("新版客户端已发布。"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("登录成功！")});
    EXPECT_EQ(dialogs.shown().value(0).caption, QStringLiteral("提示"));
    // The main window is disabled while the dialog is up and enabled again afterwards.
    EXPECT_FALSE(mainWindowEnabledDuringLogon);
    EXPECT_TRUE(mainWindow.isEnabled());

    const BankdProcess::Received logon = bank.received(QStringLiteral("690101"));
    EXPECT_EQ(logon.path, MainPlatV5Path());
    QStringList names;
    for (const auto& field : logon.fields)
        names << field.first;
    // The names are compared as a list, so the order the fields are sent in is part of the check.
    EXPECT_EQ(names, (QStringList{QStringLiteral("PT_LANGUAGE"), QStringLiteral("CUSTOMERID"),
                                  QStringLiteral("USERID"), QStringLiteral("LOG_PWD"),
                                  QStringLiteral("TXCODE"), QStringLiteral("QRB_IBSVersion"),
                                  QStringLiteral("PT_STYLE"), QStringLiteral("resType")}));
    EXPECT_EQ(logon.field(QStringLiteral("CUSTOMERID")), QStringLiteral("3201000001"));
    // The follow-up 6P0010 request carries the TIME from the bank, 20261201.
    EXPECT_EQ(bank.received(QStringLiteral("6P0010")).field(QStringLiteral("ClientVerTime")),
              QStringLiteral("20261201"));

    // The trade type is asked once per logon and then kept.
    EXPECT_EQ(QueryTradeType(), 1);
    EXPECT_EQ(bank.received(QStringLiteral("NC1001")).count, 1);
}

TEST_F(LogonTest, ASecondLogonWhileOnlineIsRefused)
{
    ASSERT_TRUE(bank.isListening());
    // With Online already set, RunLogon refuses before any dialog opens or any request is sent.
    Session().Online = true;
    RunLogon(&mainWindow);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("客户端已与服务器联机，请先退出企业网银再进行登陆操作。")});
    EXPECT_EQ(bank.received(QStringLiteral("690101")).count, 0);
}

TEST_F(LogonTest, AnOperatorWhoIsNoPreparerIsRefusedAndTheDialogStaysOpen)
{
    ASSERT_TRUE(bank.isListening());
    bool stayedOpen = false;
    QString shownCustomerId;
    runLogon({QStringLiteral(" 3201000001"), QStringLiteral("000002"), QStringLiteral("review88")},
             [&](TfmLogon* dialog) {
                 stayedOpen = true;
                 // The refused dialog shows the customer number trimmed, clears the password and
                 // keeps 登录 enabled.
                 shownCustomerId = child(dialog, "edtCustId")->text();
                 EXPECT_TRUE(child(dialog, "edtLogpwd")->text().isEmpty());
                 EXPECT_TRUE(child<QPushButton>(dialog, "Button1")->isEnabled());
             });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownCustomerId, QStringLiteral("3201000001"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "您登陆所使用的操作员不是网银的制单员，请重新使用网银制单员进行登录！")});
    EXPECT_FALSE(Session().Online);
    EXPECT_TRUE(Session().SKEY.isEmpty());
    // A refused operator never gets as far as the trade-type query.
    EXPECT_EQ(bank.received(QStringLiteral("NC1001")).count, 0);
}

TEST_F(LogonTest, AWrongPasswordShowsTheServersErrorAndKeepsTheDialogOpen)
{
    ASSERT_TRUE(bank.isListening());
    runLogon({QStringLiteral("3201000001"), QStringLiteral("000001"), QStringLiteral("wrong12")});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "信息提示\r\r客户识别号、操作员代码或登录密码错误。(0130Z0000101)")});
    EXPECT_EQ(dialogs.shown().value(0).caption, QStringLiteral("错误"));
    EXPECT_FALSE(Session().Online);
}

TEST_F(LogonTest, ANewerServerVersionOffersTheUpdateInTheBrowser)
{
    ASSERT_TRUE(bank.isListening());
    // A local version time of 20200101 is older than the bank's 20261201, which triggers the
    // question. Yes opens the bank URL plus /download/setup.exe.
    Server().VerTime = QStringLiteral("20200101");
    dialogs.answer(DialogAnswer::Yes);
    runLogon(kPreparer);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("登录成功，客户端版本已升级，是否需要立即更新？")});
    EXPECT_EQ(dialogs.shown().value(0).caption, QStringLiteral("询问"));
    EXPECT_EQ(dialogs.opened(), QList<QUrl>{QUrl(bank.url() + QStringLiteral("/download/setup.exe"))});
    EXPECT_TRUE(Session().Online);
}

TEST_F(LogonTest, DecliningTheUpdateStillCompletesTheLogon)
{
    ASSERT_TRUE(bank.isListening());
    // With no local version time, the test answers No to any question; logon and the announcement
    // still complete.
    Server().VerTime.clear();
    dialogs.answer(DialogAnswer::No);
    runLogon(kPreparer);
    EXPECT_TRUE(dialogs.opened().isEmpty());
    EXPECT_TRUE(Session().Online);
    EXPECT_EQ(announcement, QStringLiteral("新版客户端已发布。"));
}

TEST_F(LogonTest, CancelLeavesTheSessionAsItWas)
{
    ASSERT_TRUE(bank.isListening());
    // Preset values let the test see that cancel leaves them untouched.
    Session().CNAME = QStringLiteral("earlier/update.exe");
    Session().TradeType = 0;
    ModalScript<TfmLogon> logon([](TfmLogon& dialog) {
        type(&dialog, kPreparer);
        QTest::mouseClick(child<QPushButton>(&dialog, "Button2"), Qt::LeftButton);
    });
    RunLogon(&mainWindow);
    EXPECT_FALSE(Session().Online);
    EXPECT_EQ(Session().CNAME, QStringLiteral("earlier/update.exe"));
    EXPECT_EQ(Session().TradeType, 0);
    EXPECT_TRUE(Session().SKEY.isEmpty());
    EXPECT_EQ(bank.received(QStringLiteral("690101")).count, 0);
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(LogonTest, LogoffForgetsTheIdentityButKeepsUpdatePathAndTradeType)
{
    ASSERT_TRUE(bank.isListening());
    runLogon(kPreparer);
    ASSERT_TRUE(Session().Online);
    LogoffSession();
    const TUSER& session = Session();
    EXPECT_FALSE(session.Online);
    EXPECT_TRUE(session.CUSTOMERID.isEmpty() && session.USERID.isEmpty() && session.SKEY.isEmpty() &&
                session.TXCODE.isEmpty());
    EXPECT_EQ(session.CNAME, QStringLiteral("download/setup.exe"));
    EXPECT_EQ(session.TradeType, 1);
}

TEST_F(LogonTest, TheDialogChecksWhatWasTyped)
{
    ASSERT_TRUE(bank.isListening());
    // Blank-only fields count as empty, and the empty checks keep the password. A length of 5 or
    // 13 clears it. "   " is reported as empty, not too short, so the empty check comes before the
    // length check.
    const struct
    {
        Typed typed;
        QString message;
        const char* focus;
        QString passwordAfter;
    } cases[] = {
        {{QStringLiteral("  "), QStringLiteral("000001"), QStringLiteral("demo1234")},
         QStringLiteral("客户号不能为空，请输入。"),
         "edtCustId",
         QStringLiteral("demo1234")},
        {{QStringLiteral("3201000001"), QStringLiteral(" "), QStringLiteral("demo1234")},
         QStringLiteral("操作号不能为空，请输入。"),
         "EdtOperId",
         QStringLiteral("demo1234")},
        {{QStringLiteral("3201000001"), QStringLiteral("000001"), QStringLiteral("   ")},
         QStringLiteral("密码不能为空，请输入。"),
         "edtLogpwd",
         QStringLiteral("   ")},
        {{QStringLiteral("3201000001"), QStringLiteral("000001"), QStringLiteral("abcde")},
         QStringLiteral("密码必须大于6位，小于12位。"),
         "edtLogpwd",
         QString()},
        {{QStringLiteral("3201000001"), QStringLiteral("000001"), QStringLiteral("abcdefghijklm")},
         QStringLiteral("密码必须大于6位，小于12位。"),
         "edtLogpwd",
         QString()},
    };
    // The dialog is shown directly rather than through RunLogon, so each refusal leaves it open
    // for the next case.
    TfmLogon dialog;
    dialog.show();
    for (const auto& c : cases) {
        dialogs.clear();
        type(&dialog, c.typed);
        clickLogon(&dialog);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(dialogs.shown().value(0).caption, QStringLiteral("提示"));
        // Each refusal moves focus to the field at fault.
        EXPECT_EQ(dialog.focusWidget(), child(&dialog, c.focus)) << qUtf8Printable(c.message);
        EXPECT_EQ(child(&dialog, "edtLogpwd")->text(), c.passwordAfter);
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(bank.received(QStringLiteral("690101")).count, 0);
}

TEST_F(LogonTest, PasswordsOfSixToTwelveCharactersOfAnyKindAreAccepted)
{
    ASSERT_TRUE(bank.isListening());
    for (const auto& [op, password] : {std::pair{"000003", "abcdef"}, std::pair{"000004", "abcdefghijkl"},
                                       std::pair{"000005", "p&w=1%+ x"}}) {
        // Each operator starts from a fresh session.
        Session() = TUSER();
        TfmLogon dialog;
        dialog.show();
        ModalScript<TFormShowUpdateMsg> notice([](TFormShowUpdateMsg& shown) { shown.accept(); });
        // Lengths 6 and 12 are the accepted edges. Operator 000005's password holds &, =, %, + and
        // a space, which must all reach the bank intact.
        type(&dialog, {QStringLiteral("3201000001"), QString::fromLatin1(op), QString::fromLatin1(password)});
        clickLogon(&dialog);
        EXPECT_TRUE(Session().Online) << op;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << op;
        // The password field is emptied after a successful logon too.
        EXPECT_TRUE(child(&dialog, "edtLogpwd")->text().isEmpty());
    }
}

TEST_F(LogonTest, TheDialogHasItsCaptionsAndLabels)
{
    TfmLogon dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("网上银行单位客户登录"));
    // Customer number up to 21 characters, operator code up to 6.
    EXPECT_EQ(child(&dialog, "edtCustId")->maxLength(), 21);
    EXPECT_EQ(child(&dialog, "EdtOperId")->maxLength(), 6);
    EXPECT_EQ(child(&dialog, "edtLogpwd")->echoMode(), QLineEdit::Password);
    const struct
    {
        const char* label;
        QString text;
        const char* buddy;
    } labels[] = {{"Label1", QStringLiteral("客户识别号："), "edtCustId"},
                  {"Label2", QStringLiteral("操作员代码："), "EdtOperId"},
                  {"Label3", QStringLiteral("登录密码："), "edtLogpwd"}};
    for (const auto& l : labels) {
        QLabel* label = child<QLabel>(&dialog, l.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), l.text);
        // Each label's buddy is its field, so a label mnemonic focuses it.
        EXPECT_EQ(label->buddy(), child(&dialog, l.buddy));
    }
    EXPECT_EQ(child<QPushButton>(&dialog, "Button1")->text(), QStringLiteral("登录"));
    EXPECT_TRUE(child<QPushButton>(&dialog, "Button1")->isDefault());
    EXPECT_EQ(child<QPushButton>(&dialog, "Button2")->text(), QStringLiteral("取消"));

    TFormShowUpdateMsg notice(QStringLiteral("公告"));
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("客户端公告"));
    EXPECT_EQ(child<QLabel>(&notice, "txt2")->text(), QStringLiteral("公告内容："));
    EXPECT_EQ(child<QPushButton>(&notice, "btn2")->text(), QStringLiteral("确 定"));
}

TEST_F(LogonWithoutAnnouncementTest, NoAnnouncementWhenTheServerSaysSo)
{
    ASSERT_TRUE(bank.isListening());
    runLogon(kPreparer);
    EXPECT_TRUE(Session().Online);
    EXPECT_TRUE(announcement.isEmpty());
}

TEST_F(LogonReplyWithoutTimeTest, AnIncompleteLogonReplyLeavesTheClientOffline)
{
    ASSERT_TRUE(bank.isListening());
    bool stayedOpen = false;
    // A logon reply without TIME is treated as incomplete: the network-failure box is shown, the
    // dialog stays open and the client stays offline.
    runLogon(kPreparer, [&stayedOpen](TfmLogon*) { stayedOpen = true; });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("网络通讯故障，请稍后再试！")});
    EXPECT_FALSE(Session().Online);
    EXPECT_TRUE(announcement.isEmpty());
    EXPECT_EQ(bank.received(QStringLiteral("NC1001")).count, 0);
}
