#include "linktest.h"
#include "support/modalscript.h"

#include "app/serverlink.h"
#include "server/fmlogon.h"
#include "shell/formmain.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The demo installation: its param folder, with ClientSys.ini pointed at the stand-in bank
// running on the demo data, as scripts/run sets it up.
class MainWindowLogonTest : public LinkTest
{
protected:
    MainWindowLogonTest()
    {
        // CHENGLAN_SOURCE_DIR is a compile-time string joined to the literal, so the demo folder
        // is read from the source tree.
        const QDir demo(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/param"));
        for (const QString& name : demo.entryList(QDir::Files)) {
            QFile file(demo.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                data.write(QStringLiteral("param/") + name, file.readAll());
        }
        QByteArray ini = data.read(QStringLiteral("param/ClientSys.ini"));
        const qsizetype from = ini.indexOf("URL=") + 4;
        ini.replace(from, ini.indexOf('\r', from) - from, bank.url().toLatin1());
        data.write(QStringLiteral("param/ClientSys.ini"), ini);
    }

    void click(TFormMain& form, const char* buttonName)
    {
        auto* button = form.findChild<QToolButton*>(QString::fromLatin1(buttonName));
        // ASSERT inside a void helper ends only click() itself, after recording which button was
        // missing.
        ASSERT_NE(button, nullptr) << buttonName;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    TempDataDir data;
};

} // namespace

TEST_F(MainWindowLogonTest, TheDemoOperatorLogsOnAndOffThroughTheMainWindow)
{
    ASSERT_TRUE(bank.isListening());
    TFormMain form(data.path());
    ConnectServerLink(form);
    EXPECT_EQ(Server().URL, bank.url());

    ModalScript<TfmLogon> logon([](TfmLogon& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edtCustId"))->setText(QStringLiteral("3201000001"));
        dialog.findChild<QLineEdit*>(QStringLiteral("EdtOperId"))->setText(QStringLiteral("000001"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edtLogpwd"))->setText(QStringLiteral("demo1234"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    ModalScript<TFormShowUpdateMsg> notice([](TFormShowUpdateMsg& shown) { shown.accept(); });
    click(form, "btnEnter");
    EXPECT_TRUE(Session().Online);
    EXPECT_EQ(Session().CUSTOMERID, QStringLiteral("3201000001"));
    EXPECT_EQ(Session().TradeType, 1);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("登录成功！")));

    // Yes answers any question box that quitting raises, so the logoff goes through.
    dialogs.answer(DialogAnswer::Yes);
    click(form, "btnQuitWY");
    EXPECT_FALSE(Session().Online);
    EXPECT_TRUE(Session().SKEY.isEmpty());
}
