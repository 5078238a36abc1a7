#include "../batch/batchfixture.h"

#include "batch/batchmodel.h"
#include "batch/fmbatch.h"
#include "platform/gbk.h"
#include "server/logon.h"
#include "server/request.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "support/bankdprocess.h"

#include <QAction>
#include <QDirIterator>
#include <QLineEdit>

#include <gtest/gtest.h>

// After a whole session (logon, batch submission) no password is left in any file of the data
// directory, the settings included, nor in anything the client logged, and the client's own copies
// are wiped once sent.
namespace {

using namespace Qt::StringLiterals;

const QString kLogonPassword = u"Lg7#secret"_s;
const QString kPayPassword = u"Py9#secret"_s;

const char kBankData[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201" UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000001" NAME="東方誠信贸易有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="Lg7#secret" TXPASSWORD="Py9#secret" NAME="张制单" OPENTYPE="0"/>
    <ACCOUNT NO="6222000011112222" NAME="東方誠信贸易有限公司"/>
  </CUSTOMER>
  <ACCOUNT NO="6222111100001111" NAME="上海物流有限公司"/>
</BANK>
)";

QStringList g_logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logged << message;
}

// Every form a password could take in a file: as typed, in GBK, percent-encoded, in UTF-16.
QList<QByteArray> traces(const QString& password)
{
    return {password.toUtf8(), Gbk::encode(password), password.toUtf8().toPercentEncoding(),
            QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)};
}

class SecretsTest : public BatchFixture
{
};

} // namespace

TEST_F(SecretsTest, NoPasswordOutlivesTheSession)
{
    dir.write(u"bank.xml"_s, kBankData);
    dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\nVerTime=20261201\r\n");
    ASSERT_TRUE(world.startBank(dir.file(u"bank.xml"_s)).isListening());
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        TFormMain main(dir.path());
        main.Logon = [] {
            LogonInput input{u"3201000001"_s, u"000001"_s, kLogonPassword};
            TLOGON logon;
            FillLogon(logon, input);
            TGetData::SendLogon(logon);
            EXPECT_TRUE(logon.LOG_PWD.isEmpty()) << "the logon's copy is wiped once sent";
            EXPECT_FALSE(logon.PostData.contains(kLogonPassword.toUtf8()));
            if (Session().Online)
                CompleteLogon();
        };
        BatchModel work; // the batch a clerk left last time, read when the screen is first shown
        work.Batch.push_back(payment(0, 0, "12.5", u"货款"_s));
        ASSERT_TRUE(work.save(data->ParamFile(u"PayInfo.tmp"_s)));
        TFormBatch screen;
        screen.show();
        ASSERT_EQ(screen.Model().Batch.size(), 1u);
        auto* password = screen.findChild<QLineEdit*>(u"edtPwd"_s);
        ASSERT_TRUE(password);
        password->setText(kPayPassword);
        screen.findChild<QAction*>(u"actSubmit"_s)->trigger();
        EXPECT_TRUE(Session().Online);
        EXPECT_TRUE(password->text().isEmpty()) << "the edit is wiped after sending";
        EXPECT_EQ(world.bank->received(u"NN1310"_s).count, 1);
    }
    qInstallMessageHandler(previous);

    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(u"/bank.xml"))
            continue; // the stand-in bank's own data, not the client's
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        for (const QString& secret : {kLogonPassword, kPayPassword}) {
            for (const QByteArray& trace : traces(secret))
                EXPECT_FALSE(bytes.contains(trace)) << path.toStdString() << " holds a password";
        }
    }
    for (const QString& message : std::as_const(g_logged)) {
        EXPECT_FALSE(message.contains(kLogonPassword) || message.contains(kPayPassword))
            << message.toStdString();
    }
}
