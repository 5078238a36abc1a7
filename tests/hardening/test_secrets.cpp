/*
 * Drives one whole client session against a locally started bank process, then searches everything
 * it left behind for the two passwords. The main form's logon hook is replaced so the logon record
 * can be checked right after sending. The batch screen then submits a saved batch with the
 * transaction password, and confirmPayDeduct imports and confirms a pay-and-deduct file. During
 * the session a temporary handler captures Qt messages, and the bank's output is taken when it
 * stops. Every file under the data directory except bank.xml is then read back and scanned for
 * each encoding of both passwords.
 */
#include "../batch/batchfixture.h"

#include "batch/batchmodel.h"
#include "batch/fmbatch.h"
#include "batch/fmpreflight.h"
#include "paydeduct/fmdfdkqr.h"
#include "paydeduct/fmpayfile.h"
#include "platform/gbk.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "support/bankdprocess.h"
#include "support/modalscript.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

// After a whole session (logon, batch submission, pay-and-deduct confirmation) no password is left
// in any file of the data directory, the settings included, nor in anything the client logged or
// the stand-in bank printed, and the client's own copies are wiped once sent.
namespace {

using namespace Qt::StringLiterals;

// The same texts appear as the operator's PASSWORD and TXPASSWORD in the bank data below, so the
// bank accepts them.
const QString kLogonPassword = u"Lg7#secret"_s;
const QString kPayPassword = u"Py9#secret"_s;

// One customer with one operator, plus one pay-and-deduct item with a single use, so each combo
// box in confirmPayDeduct offers exactly one entry.
const char kBankData[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201" UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000001" NAME="東方誠信贸易有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="Lg7#secret" TXPASSWORD="Py9#secret" NAME="张制单" OPENTYPE="0"/>
    <ACCOUNT NO="6222000011112222" NAME="東方誠信贸易有限公司"/>
  </CUSTOMER>
  <ACCOUNT NO="6222111100001111" NAME="上海物流有限公司"/>
  <PAYDEDUCT CUSTOMER="3201000001" ACCNO="6222000011112222" ACCNAME="東方誠信贸易有限公司" BANK="中国澄岚银行南京分行">
    <ITEM MODE="0" NO="P01" ID="DF0001" ECTIP="0" NAME="员工工资代发">
      <USE ID="U01" TEMPLATE="T3" LOCKED="0" NAME="工资"/>
    </ITEM>
    <TEMPLATE CODE="T3" FIELDS="3" MONEY="3"/>
    <CHECKER ID="000002" NAME="王复核"/>
  </PAYDEDUCT>
</BANK>
)";

// Filled by keepMessage for as long as it is the installed handler, and checked after the session.
QStringList g_logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logged << message;
}

// Every form a password could take in a file: as typed, in GBK, percent-encoded, in UTF-16.
QList<QByteArray> traces(const QString& password)
{
    // Percent-encoding rewrites the # in each password (Lg7#secret becomes Lg7%23secret), so it is
    // a separate trace. The UTF-16 bytes are taken in host byte order, two per character.
    return {password.toUtf8(), Gbk::encode(password), password.toUtf8().toPercentEncoding(),
            QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)};
}

class SecretsTest : public BatchFixture
{
protected:
    // A pay-and-deduct file uploaded and confirmed with the transaction password.
    void confirmPayDeduct()
    {
        // The customer file is GBK: one line of account, name and amount, ending in a separator.
        dir.write(u"pay.txt"_s, Gbk::encode(u"6222000011112222|张三|1200.00|\r\n"_s));
        TfmPayFile screen;
        TPayTemplate payTemplate;
        // Column numbers are given as text: 1 is the account, 2 the name, and 3, also named as
        // Money, the amount.
        payTemplate.Money = u"3"_s;
        payTemplate.Columns = {{u"账号"_s, u"1"_s}, {u"户名"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
        screen.ApplyTemplate(payTemplate);
        // Queues the file for the next open-file dialog, which the import action then shows.
        world.dialogs.openFile(dir.file(u"pay.txt"_s));
        screen.show();
        screen.findChild<QAction*>(u"acImport"_s)->trigger();
        screen.findChild<QRadioButton*>(u"rbPayMode0"_s)->click();
        for (const char* name : {"cmItemName", "cmUse"}) {
            auto* box = screen.findChild<QComboBox*>(QLatin1StringView(name));
            ASSERT_EQ(box->count(), 1) << name;
            box->setCurrentIndex(0);
            // setCurrentIndex alone does not emit activated, so the signal a user's pick would
            // send is raised by hand.
            Q_EMIT box->activated(0);
        }
        // Runs on the confirmation dialog: it types the transaction password, presses OK, then
        // checks the edit was emptied in a way undo cannot reverse.
        ModalScript<TfmDfdkqr> clerk([](TfmDfdkqr& d) {
            auto* password = d.findChild<QLineEdit*>(u"edtPwd"_s);
            password->setText(kPayPassword);
            d.findChild<QPushButton*>(u"btnOk"_s)->click();
            EXPECT_TRUE(password->text().isEmpty()) << "the edit is wiped after sending";
            password->undo();
            EXPECT_TRUE(password->text().isEmpty()) << "undo cannot bring the password back";
        });
        screen.findChild<QPushButton*>(u"BitBtn2"_s)->click();
        EXPECT_TRUE(clerk.ran());
        // The confirmation must reach the bank exactly once, under transaction code 661223.
        EXPECT_EQ(world.bank->received(u"661223"_s).count, 1);
        EXPECT_TRUE(world.dialogs.texts().join(u'|').contains(u"制单成功"_s))
            << "the confirmation went through";
    }
};

} // namespace

TEST_F(SecretsTest, NoPasswordOutlivesTheSession)
{
    dir.write(u"bank.xml"_s, kBankData);
    // The settings file lives in the data directory's param folder, so the final scan covers it
    // too.
    dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\nVerTime=20261201\r\n");
    // Started here, not through the world, to keep everything the bank prints.
    world.bank = std::make_unique<BankdProcess>(dir.file(u"bank.xml"_s), BankdProcess::Errors::Kept);
    ASSERT_TRUE(world.bank->isListening());
    // Points the client at the bank just started, overriding the address in the settings file.
    Server() = {world.bank->url(), u"20261201"_s};
    // The previous handler is kept so it can be put back after the forms in the block below are
    // destroyed.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    {
        TFormMain main(dir.path());
        // Replaces the main form's logon so the test can inspect the logon record right after it
        // is sent, while it is still in scope.
        main.Logon = [] {
            LogonInput input{u"3201000001"_s, u"000001"_s, kLogonPassword};
            TLOGON logon;
            FillLogon(logon, input);
            TGetData::SendLogon(logon);
            EXPECT_TRUE(logon.LOG_PWD.isEmpty()) << "the logon's copy is wiped once sent";
            EXPECT_FALSE(logon.PostData.contains(kLogonPassword.toUtf8()));
            // Logon is completed only if sending left the session online.
            if (Session().Online)
                CompleteLogon();
        };
        BatchModel work; // the batch a clerk left last time, read when the screen is first shown
        work.Batch.push_back(payment(0, 0, "12.5", u"货款"_s));
        ASSERT_TRUE(work.save(data->ParamFile(u"PayInfo.tmp"_s)));
        TFormBatch screen;
        screen.show();
        // The screen loaded the saved batch when it was shown.
        ASSERT_EQ(screen.Model().Batch.size(), 1u);
        auto* password = screen.findChild<QLineEdit*>(u"edtPwd"_s);
        ASSERT_TRUE(password);
        password->setText(kPayPassword);
        // The payer's 東 holds "|" in its GBK bytes: the pre-flight list warns once, and the clerk goes on.
        ModalScript<TFormPreflight> goOn([](TFormPreflight& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnContinue"_s), Qt::LeftButton);
        });
        screen.findChild<QAction*>(u"actSubmit"_s)->trigger();
        EXPECT_TRUE(Session().Online);
        // After submission the session is online, the password edit is cleared, and the bank has
        // seen exactly one NN1310 request.
        EXPECT_TRUE(password->text().isEmpty()) << "the edit is wiped after sending";
        EXPECT_EQ(world.bank->received(u"NN1310"_s).count, 1);
        confirmPayDeduct();
    }
    // Restored only after the block, so messages logged while the forms were destroyed are
    // captured as well.
    qInstallMessageHandler(previous);
    // Stopping the bank first makes its output complete before it is scanned.
    const QByteArray bankPrinted = world.bank->stopAndTakeOutput();
    for (const QString& secret : {kLogonPassword, kPayPassword}) {
        for (const QByteArray& trace : traces(secret))
            EXPECT_FALSE(bankPrinted.contains(trace)) << "the bank printed a password";
    }

    // Hidden files and subfolders are included, so the settings under param are checked as well.
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(u"/bank.xml"))
            continue; // the stand-in bank's own data, not the client's
        QFile file(path);
        // A file that cannot be read fails the test rather than being skipped.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        for (const QString& secret : {kLogonPassword, kPayPassword}) {
            for (const QByteArray& trace : traces(secret))
                EXPECT_FALSE(bytes.contains(trace)) << path.toStdString() << " holds a password";
        }
    }
    // Log messages are QStrings, so they are searched for the passwords as text rather than as
    // byte traces.
    for (const QString& message : std::as_const(g_logged)) {
        EXPECT_FALSE(message.contains(kLogonPassword) || message.contains(kPayPassword))
            << message.toStdString();
    }
}
