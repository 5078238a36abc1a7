#include "batchfixture.h"
#include "entrydriver.h"

#include "batch/batchtext.h"
#include "batch/fmbatch.h"
#include "batch/fmselaccount.h"
#include "platform/gbk.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "shell/zurevgrid.h"
#include "support/bankdprocess.h"
#include "support/modalscript.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The stand-in bank's world for these tests: the customer's two accounts and one payee account
// at 澄行; the payee 6222111100002222 of the books is unknown to the bank.
const char kBankData[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201" UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000001" NAME="東方誠信贸易有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="logon123" TXPASSWORD="pay12345" NAME="张制单" OPENTYPE="0"/>
    <ACCOUNT NO="6222000011112222" NAME="東方誠信贸易有限公司"/>
    <ACCOUNT NO="6222000033334444" NAME="澄岚制造有限公司"/>
  </CUSTOMER>
  <ACCOUNT NO="6222111100001111" NAME="上海物流有限公司"/>
</BANK>
)";

class BatchScreenTest : public BatchFixture
{
protected:
    void SetUp() override
    {
        BatchFixture::SetUp();
        dir.write(u"bank.xml"_s, kBankData);
        dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\nVerTime=20261201\r\n");
        dir.write(u"param/Menu.ini"_s, Gbk::encode(u"[批量制单]\r\n批量制单=0\r\n"_s));
        ASSERT_TRUE(world.startBank(dir.file(u"bank.xml"_s)).isListening());
        main = std::make_unique<TFormMain>(dir.path());
        main->Logon = [this] { logOn(); };
        screen = std::make_unique<TFormBatch>();
        screen->show();
    }
    void TearDown() override
    {
        screen.reset();
        main.reset();
    }

    // The logon behind the main window's button, as the clerk completes it.
    void logOn()
    {
        ++logons;
        LogonInput input{u"3201000001"_s, u"000001"_s, u"logon123"_s};
        TLOGON logon;
        FillLogon(logon, input);
        TGetData::SendLogon(logon);
        if (Session().Online)
            CompleteLogon();
    }

    template <class W> W* find(const char* name)
    {
        W* widget = screen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void trigger(const char* action) { find<QAction>(action)->trigger(); }
    bool enabled(const char* action) { return find<QAction>(action)->isEnabled(); }

    void newPayment(const std::function<void(TFormDefMoney&)>& act)
    {
        ModalScript<TFormDefMoney> clerk(act);
        trigger("actNew");
    }
    // The screen's batch as record lines.
    QString lines() const { return Gbk::decode(BatchTextBytes(screen->Model().Batch)); }
    QString status()
    {
        return find<QLabel>("StatusCount")->text() + u' ' + find<QLabel>("StatusTotal")->text();
    }

    void submit(const QString& password)
    {
        find<QLineEdit>("edtPwd")->setText(password);
        dialogs.clear();
        trigger("actSubmit");
        EXPECT_TRUE(find<QLineEdit>("edtPwd")->text().isEmpty());
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_TRUE(main->isEnabled());
    }

    ScriptedDialogs& dialogs = world.dialogs;
    std::unique_ptr<BankdProcess>& bank = world.bank;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TFormBatch> screen;
    int logons = 0;
};

} // namespace

TEST_F(BatchScreenTest, ClerkEntersExportsImportsAndSubmits)
{
    EXPECT_FALSE(enabled("actModify"));
    EXPECT_FALSE(enabled("actExport"));
    EXPECT_TRUE(enabled("actNew"));

    // Two payments by type-ahead, one through the payee chooser to another bank.
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"1234.5"_s);
    });
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100002222"_s, u"仓储费"_s, u"300"_s);
    });
    newPayment([](TFormDefMoney& d) {
        EXPECT_EQ(d.CurPayer().PayAccNo, u"6222000011112222"); // the last payer is offered again
        ModalScript<TFormSelPayee> chooser([](TFormSelPayee& s) {
            s.Grid()->SetRow(3); // the local book's other-bank payee
            s.findChild<QAction*>(u"actSelect"_s)->trigger();
        });
        QTest::mouseClick(entry::child<QPushButton>(d, "btnSelPayee"), Qt::LeftButton);
        EXPECT_EQ(d.CurPayee().IsQRB, u"0");
        entry::setPurposeAndAmount(d, u"服务费"_s, u"20.05"_s);
        entry::clickOk(d);
    });
    ASSERT_EQ(screen->Model().count(), 3);
    EXPECT_EQ(status(), u"共 3 笔 总金额 1554.55 元");
    EXPECT_EQ(find<TZurevGrid>("Grid")->GetCellText(6, 1), u"1,234.50");
    EXPECT_TRUE(enabled("actExport"));
    const QString entered = lines();

    // Export, then the export read back gives the same lines.
    const QString exported = dir.file(u"批量.txt"_s);
    dialogs.saveFile(exported);
    trigger("actExport");
    EXPECT_EQ(Gbk::decode(dir.read(u"批量.txt"_s)), entered);
    EXPECT_TRUE(QFile::exists(data->BatchLogFile(u"批量.xml"_s)));
    dialogs.answer(DialogAnswer::Ok);
    trigger("actClear");
    EXPECT_EQ(screen->Model().count(), 0);
    EXPECT_FALSE(enabled("actDel"));
    dialogs.openFile(exported);
    trigger("actImport");
    EXPECT_EQ(lines(), entered);

    // A wrong password: the server's error, the batch kept. Offline, the logon runs first.
    submit(u"wrong999"_s);
    EXPECT_EQ(logons, 1);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, u"登录成功！");
    EXPECT_EQ(dialogs.shown()[1].caption, u"错误");
    EXPECT_EQ(dialogs.shown()[1].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.shown()[1].text, u"信息提示\r\r交易密码错误，请重新输入。(0130Z0000120)");
    EXPECT_EQ(lines(), entered);

    // The bank refuses the payee it does not know: the rejected list, and the payment opens.
    submit(u"pay12345"_s);
    EXPECT_EQ(
        dialogs.texts(),
        QStringList(
            {u"单据提交部分成功\r\n\r\n合计笔数：2\r\n合计金额：1254.55\r\n操作员姓名：张制单\r\n操作员号码：000001"_s,
             u"单据提交部分失败，请检查。"_s}));
    EXPECT_TRUE(find<QGroupBox>("gbFail")->isVisible());
    EXPECT_EQ(find<QLabel>("lblSum")->text(), u"合计笔数：3");
    ASSERT_EQ(screen->Model().Failed.size(), 1u);
    EXPECT_EQ(screen->Model().Failed[0].SeqNo, u"002");
    EXPECT_EQ(find<TZurevGrid>("grdFail")->GetCellText(3, 1), u"6222111100002222");
    {
        QString opened;
        ModalScript<TFormDefMoney> look([&opened](TFormDefMoney& d) {
            opened = d.CurPayee().RcvAccNo;
            d.reject();
        });
        screen->FailDoubleClicked(0);
        EXPECT_EQ(opened, u"6222111100002222");
    }

    // Without it the batch goes through.
    dialogs.answer(DialogAnswer::Yes);
    trigger("actDel");
    EXPECT_EQ(dialogs.shown().last().text, u"是否确定删除选定的单据?");
    EXPECT_TRUE(screen->Model().Failed.empty());
    submit(u"pay12345"_s);
    EXPECT_EQ(
        dialogs.texts(),
        QStringList(
            {u"单据提交成功\r\n\r\n合计笔数：2\r\n合计金额：1254.55\r\n操作员姓名：张制单\r\n操作员号码：000001"_s}));
    EXPECT_FALSE(find<QGroupBox>("gbFail")->isVisible());
    EXPECT_EQ(logons, 1);
}

TEST_F(BatchScreenTest, WindowsAreDisabledWhileTheRequestRuns)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    logOn();
    bank->setFault(u"NN1310"_s, u"slow"_s, {}, {}, 400);
    bool disabledMeanwhile = false;
    QTimer::singleShot(150, [&] { disabledMeanwhile = !screen->isEnabled() && !main->isEnabled(); });
    submit(u"pay12345"_s);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith(u"单据提交成功"));
}

TEST_F(BatchScreenTest, ChecksBeforeSubmittingAndTheOlderFamily)
{
    submit(u"pay12345"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"当前没有数据可以提交！"_s}));
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100002222"_s, u"货款"_s, u"10"_s);
    });
    submit(u"12345"_s);
    EXPECT_EQ(dialogs.texts(), QStringList({u"交易密码必须大于6位小于12位。"_s}));
    EXPECT_EQ(find<QLineEdit>("edtPwd")->maxLength(), 12);
    EXPECT_EQ(logons, 0);

    // A customer of trade type 0 uses 621108, which has no partial success.
    logOn();
    Session().TradeType = 0;
    submit(u"pay12345"_s);
    EXPECT_EQ(bank->received(u"621108"_s).count, 1);
    EXPECT_EQ(bank->received(u"621108"_s).path, u"/NQRB/NECV5B2BFile");
    EXPECT_EQ(dialogs.texts(), QStringList({u"单据提交失败，请检查。"_s}));
}

TEST_F(BatchScreenTest, TheBatchSurvivesARestart)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"88.8"_s);
    });
    const QString before = lines();
    screen->close();
    screen.reset();
    main.reset(); // the program ends

    main = std::make_unique<TFormMain>(dir.path());
    screen = std::make_unique<TFormBatch>();
    EXPECT_EQ(screen->Model().count(), 0); // read when first shown
    screen->show();
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(status(), u"共 1 笔 总金额 88.8 元");
    EXPECT_TRUE(dir.read(u"param/Grid.xml"_s).contains("<Batch><Col1>"));
}

TEST_F(BatchScreenTest, SpreadsheetExportReadsBackThroughTheImport)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"1234.5"_s);
    });
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000033334444"_s, u"6222000011112222"_s, u"调拨"_s, u"0.5"_s);
    });
    const QString entered = lines();
    for (const QString& name : {u"批量.xls"_s, u"批量.xlsx"_s}) {
        SCOPED_TRACE(name.toStdString());
        dialogs.saveFile(dir.file(name));
        trigger("actExportExcel");
        dialogs.answer(DialogAnswer::Ok);
        trigger("actClear");
        dialogs.openFile(dir.file(name));
        trigger("actImport");
        EXPECT_EQ(lines(), entered);
        EXPECT_TRUE(dialogs.allAnswered());
    }
}

TEST_F(BatchScreenTest, EnterModifiesAndEscapeCloses)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    {
        ModalScript<TFormDefMoney> change([](TFormDefMoney& d) {
            entry::setPurposeAndAmount(d, u"改过的用途"_s, u"11"_s);
            entry::clickOk(d);
        });
        QTest::keyClick(find<TZurevGrid>("Grid"), Qt::Key_Return);
    }
    EXPECT_EQ(screen->Model().Batch[0].Usage, u"改过的用途");
    EXPECT_TRUE(Gbk::decode(dir.read(u"param/PayInfo.tmp"_s)).contains(u"改过的用途"));
    QTest::keyClick(find<TZurevGrid>("Grid"), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(BatchScreenTest, AFullBatchTakesNoNewPayment)
{
    BatchModel full;
    full.Batch.assign(BatchModel::Limit, payment(0, 0, "1", u"x"_s));
    ASSERT_TRUE(full.save(data->ParamFile(u"PayInfo.tmp"_s)));
    screen = std::make_unique<TFormBatch>();
    screen->show();
    EXPECT_EQ(screen->Model().count(), BatchModel::Limit);
    EXPECT_FALSE(enabled("actNew"));
    EXPECT_FALSE(enabled("actImport"));
    EXPECT_TRUE(enabled("actDel"));
    EXPECT_EQ(status(), u"共 800 笔 总金额 800 元");
}

TEST_F(BatchScreenTest, RejectedListSavesAndHides)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100002222"_s, u"货款"_s, u"10"_s);
    });
    submit(u"pay12345"_s);
    ASSERT_TRUE(find<QGroupBox>("gbFail")->isVisible());
    dialogs.saveFile(dir.file(u"无效记录.txt"_s));
    QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton);
    EXPECT_EQ(
        Gbk::decode(dir.read(u"无效记录.txt"_s)),
        u"001|6222000011112222|東方誠信贸易有限公司|6222111100002222|浦东仓储有限公司|收款账号不存在\r\n");
    dialogs.clear();
    dialogs.saveFile(dir.file(u"无此目录/无效记录.txt"_s));
    QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(u"文件保存失败，可能目标文件已打开或具有只读属性，"));
    QTest::mouseClick(find<QPushButton>("btnHide"), Qt::LeftButton);
    EXPECT_FALSE(find<QGroupBox>("gbFail")->isVisible());
}
