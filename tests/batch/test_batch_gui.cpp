#include "batchfixture.h"
#include "entrydriver.h"

#include "batch/batchlog.h"
#include "batch/batchtext.h"
#include "batch/batchupload.h"
#include "batch/fmbatch.h"
#include "batch/fmpreflight.h"
#include "batch/fmselaccount.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/qtdialogs.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "shell/zurevgrid.h"
#include "support/bankdprocess.h"
#include "support/clerklogon.h"
#include "support/linkfaults.h"
#include "support/modalscript.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>

#include <optional>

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
        LogOnAsClerk({u"3201000001"_s, u"000001"_s, u"logon123"_s});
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

    // The payer 東方誠信 has a character whose GBK bytes hold "|": every submission is warned and
    // passes with 继续, unless the test plays the pre-flight list itself.
    enum class Preflight
    {
        Continue,
        Scripted,
    };
    void submit(const QString& password, Preflight preflight = Preflight::Continue)
    {
        find<QLineEdit>("edtPwd")->setText(password);
        dialogs.clear();
        std::optional<ModalScript<TFormPreflight>> pass;
        if (preflight == Preflight::Continue)
            pass.emplace(
                [](TFormPreflight& d) {
                    if (auto* go = d.findChild<QPushButton*>(u"btnContinue"_s))
                        QTest::mouseClick(go, Qt::LeftButton);
                    else
                        d.reject();
                },
                ModalScript<TFormPreflight>::Expect::Optional);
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
    {
        // The two payments left went out with the partly refused submission: the pre-flight
        // check names it for each, beside the payer's name, and asks once.
        ModalScript<TFormPreflight> confirm([](TFormPreflight& d) {
            auto* grid = d.findChild<QTableWidget*>(u"grdIssues"_s);
            ASSERT_EQ(grid->rowCount(), 3);
            EXPECT_TRUE(grid->item(0, 3)->text().startsWith(u"含有“東”"));
            EXPECT_TRUE(grid->item(1, 3)->text().endsWith(u"提交（部分被拒）的一笔相同"));
            EXPECT_EQ(grid->item(2, 0)->text(), u"2");
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnContinue"_s), Qt::LeftButton);
        });
        submit(u"pay12345"_s, Preflight::Scripted);
    }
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
    // The long layout, known from an earlier logon: it carries every field of the record line.
    Session().TradeType = 0;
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

// Clearing asks first under the screen's caption; it takes the rejected list with it.
TEST_F(BatchScreenTest, ClearAsksFirstAndTakesTheRejectedList)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100002222"_s, u"货款"_s, u"10"_s);
    });
    submit(u"pay12345"_s);
    ASSERT_TRUE(find<QGroupBox>("gbFail")->isVisible());
    dialogs.clear();
    dialogs.answer(DialogAnswer::Cancel);
    trigger("actClear");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"批量制单");
    EXPECT_EQ(dialogs.shown()[0].text, u"确定要清空所有记录吗?");
    EXPECT_EQ(dialogs.shown()[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(screen->Model().count(), 1);
    EXPECT_TRUE(find<QGroupBox>("gbFail")->isVisible());

    dialogs.answer(DialogAnswer::Ok);
    trigger("actClear");
    EXPECT_EQ(screen->Model().count(), 0);
    EXPECT_FALSE(find<QGroupBox>("gbFail")->isVisible());
    EXPECT_EQ(status(), u"共 0 笔 总金额 0 元");
    screen.reset();
    screen = std::make_unique<TFormBatch>();
    screen->show();
    EXPECT_EQ(screen->Model().count(), 0); // the emptied batch was saved
}

// A file that cannot be read is told as an error; the batch stays as it was.
TEST_F(BatchScreenTest, AnUnreadableImportFileIsToldAndChangesNothing)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"88.8"_s);
    });
    const QString before = lines();
    for (const QString& name : {u"无此文件.txt"_s, u"无此文件.xlsx"_s}) {
        SCOPED_TRACE(qPrintable(name));
        dialogs.clear();
        dialogs.openFile(dir.file(name));
        trigger("actImport");
        ASSERT_EQ(dialogs.shown().size(), 1) << qPrintable(dialogs.texts().join(u'\n'));
        EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
        if (name.endsWith(u".txt")) {
            EXPECT_TRUE(dialogs.shown()[0].text.startsWith(dir.file(name) + u"："_s));
        }
        EXPECT_EQ(lines(), before);
    }
}

// Rule breaks stop the batch before the password is looked at; the list names every one, and a
// double click selects the payment. Warnings ask once.
TEST_F(BatchScreenTest, PreflightListsTheWholeBatchBeforeThePassword)
{
    // A payee book entry that no record line can carry reaches the batch through the import,
    // which takes the book's copy of the account.
    const QString lines = payment(0, 0, "100", u"货款"_s).ToLine(1) + u"\r\n" +
                          payment(0, 1, "200", u"运费"_s).ToLine(2) + u"\r\n";
    dir.write(u"import.txt"_s, Gbk::encode(lines));
    data->PayeeBook[1].RcvAccName = u"浦东|仓储"_s;
    data->PayeeBook[1].CounterName = u"澄岚银行\t浦东支行"_s;
    dialogs.openFile(dir.file(u"import.txt"_s));
    trigger("actImport");
    ASSERT_EQ(screen->Model().count(), 2);
    {
        ModalScript<TFormPreflight> look([](TFormPreflight& d) {
            auto* grid = d.findChild<QTableWidget*>(u"grdIssues"_s);
            ASSERT_EQ(grid->rowCount(), 3);
            EXPECT_EQ(grid->item(0, 1)->text(), u"警告"); // the payer's 東
            EXPECT_EQ(grid->item(1, 0)->text() + grid->item(1, 2)->text() + grid->item(1, 3)->text(),
                      u"2收款账户名称含有分隔符“|”");
            EXPECT_EQ(grid->item(2, 3)->text(), u"含有控制字符");
            EXPECT_EQ(d.findChild<QPushButton*>(u"btnContinue"_s), nullptr);
            const QPoint cell = grid->visualItemRect(grid->item(1, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        });
        submit(u"12345"_s, Preflight::Scripted); // the password is not even looked at
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(find<TZurevGrid>("Grid")->Row() - find<TZurevGrid>("Grid")->FixedRows(), 1);
    EXPECT_EQ(logons, 0);

    // The export refuses the same batch: its file would carry the shifted line.
    {
        ModalScript<TFormPreflight> close([](TFormPreflight& d) { d.reject(); });
        trigger("actExport");
    }
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());

    // Warnings only: 取消 keeps the batch here, 继续 sends it.
    BatchModel work;
    work.Batch = {payment(0, 0, "100", u"货款"_s), payment(0, 0, "100", u"货款"_s)};
    ASSERT_TRUE(work.save(data->ParamFile(u"PayInfo.tmp"_s)));
    screen = std::make_unique<TFormBatch>();
    screen->show();
    {
        ModalScript<TFormPreflight> cancel([](TFormPreflight& d) {
            EXPECT_EQ(d.findChild<QTableWidget*>(u"grdIssues"_s)->item(1, 3)->text(), u"与第1笔相同");
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnCancel"_s), Qt::LeftButton);
        });
        submit(u"pay12345"_s, Preflight::Scripted);
    }
    EXPECT_EQ(logons, 0);
    {
        ModalScript<TFormPreflight> go([](TFormPreflight& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnContinue"_s), Qt::LeftButton);
        });
        submit(u"pay12345"_s, Preflight::Scripted);
    }
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(bank->received(u"NN1310"_s).count, 1);
}

// A failed trade-type query used to send the batch on the older family's path anyway.
TEST_F(BatchScreenTest, AFailedTradeTypeQueryStopsTheSubmission)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    logOn();
    Session().TradeType = -1;
    bank->setFault(u"NC1001"_s, u"error"_s, u"0130Z0000999"_s, u"系统忙，请稍后再试"_s);
    submit(u"pay12345"_s);
    EXPECT_EQ(bank->received(u"621108"_s).count, 0);
    EXPECT_EQ(bank->received(u"NN1310"_s).count, 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"系统忙，请稍后再试"))
        << qUtf8Printable(dialogs.shown()[0].text);
}

TEST_F(BatchScreenTest, ADamagedWorkFileIsReportedAndKept)
{
    const FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"GB2312\"?><PayInfoList><PayInfo>"
                               "<Usage>x</Usage><Money>5</Money></PayInfo></PayInfoList>";
    dir.write(u"param/PayInfo.tmp"_s, damaged);
    screen = std::make_unique<TFormBatch>();
    screen->show();
    EXPECT_EQ(screen->Model().count(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList({u"付款记录文件PayInfo.tmp中有1笔付款无法读取，已略去。"
                                            u"原文件已另存为“PayInfo.tmp.20261213-080000.bak”。"_s}));
    EXPECT_EQ(dir.read(u"param/PayInfo.tmp.20261213-080000.bak"_s), damaged);
}

// Every save dialog names its suffix, so that the dialog adds it before asking about an
// existing file; the screen writes exactly the name the dialog returns.
TEST_F(BatchScreenTest, SaveDialogsCarryTheirDefaultSuffix)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    dialogs.saveFile(dir.file(u"导出文件"_s));
    trigger("actExport");
    dialogs.saveFile(dir.file(u"表格"_s));
    trigger("actExportExcel");
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_EQ(dialogs.fileDialogs()[0].defaultSuffix, u"txt");
    EXPECT_EQ(dialogs.fileDialogs()[1].defaultSuffix, u"xls");
    EXPECT_TRUE(QFile::exists(dir.file(u"导出文件"_s)));
    EXPECT_FALSE(QFile::exists(dir.file(u"导出文件.txt"_s)));
    EXPECT_TRUE(QFile::exists(dir.file(u"表格"_s)));
}

// The stand-in bank reads a record line by position as the bank does, so it must refuse what
// would be read shifted, and a body that repeats a field.
TEST_F(BatchScreenTest, BankRefusesShiftedLinesAndRepeatedParts)
{
    logOn();
    const UploadRoute route = UploadRouteFor(1);
    const auto send = [&](const PaymentList& batch, const QString& password) {
        RSend2Srv request;
        request.Url = bank->url() + route.path;
        request.Headers = UploadHeaders();
        request.PostData = UploadBody(batch, password, route.txCode, Session());
        TGetData::Send2Srv(request);
        return ReplyDocument(request.Reply);
    };
    PaymentList shifted{payment(0, 0, "100", u"用途|竖线"_s)};
    const ReplyDocument refused = send(shifted, u"pay12345"_s);
    const UploadOutcome outcome = ReadUploadReply(refused.Root(), 1);
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].Reason, u"记录格式不正确");

    // A purpose holding a line break, the boundary and a part header adds a PASSWORD part ahead
    // of the real one.
    const QString injected = u"货款\r\n-----------------------------7d8119e403d4\r\n"
                             u"Content-Disposition: form-data; name=\"PASSWORD\"\r\n\r\npay12345"_s;
    PaymentList forged{payment(0, 0, "100", injected)};
    const ReplyDocument repeated = send(forged, u"wrong999"_s);
    EXPECT_THROW(CheckReply(repeated), EResponseError);
    EXPECT_TRUE(repeated.text().contains(u"上传请求中字段PASSWORD重复")) << qUtf8Printable(repeated.text());
}

// The overwrite question used to look at "name" while "name.txt" was replaced: the real dialog
// adds the suffix first and asks about the file that will be written.
TEST(SaveDialog, TheOverwriteQuestionSeesTheNameWithItsSuffix)
{
    TempDataDir dir;
    dir.write(u"name.txt"_s, "earlier export");
    QtDialogService service;
    const SaveFileRequest request{u"导出"_s, dir.path(), {}, u"文本文件(*.txt);;所有文件(*.*)"_s, u"txt"_s};
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        ModalScript<QMessageBox> question([&](QMessageBox& box) {
            asked = box.text();
            box.button(answer)->click();
        });
        ModalScript<QFileDialog> clerk([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.defaultSuffix(), u"txt");
            dialog.selectFile(u"name"_s);
            QMetaObject::invokeMethod(&dialog, "accept"); // as the save button does
            if (dialog.isVisible())
                dialog.reject(); // "no": the clerk gives up
        });
        const QString chosen = service.saveFileName(request);
        EXPECT_TRUE(asked.contains(u"name.txt")) << qUtf8Printable(asked);
        EXPECT_EQ(chosen, answer == QMessageBox::Yes ? dir.file(u"name.txt"_s) : QString());
    }
}

// A bank that reads the whole upload and hangs up may have taken it: the clerk is told where to
// look before sending again, the attempt stays in the log as unknown, and sending the same batch
// again asks first, naming that attempt.
TEST_F(BatchScreenTest, ALostReplyIsSaidPlainlyAndTheSameBatchAsksBeforeGoingAgain)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    logOn();
    bank->setFault(u"NN1310"_s, u"hang-up"_s);
    submit(u"pay12345"_s);
    EXPECT_EQ(bank->received(u"NN1310"_s).count, 1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    EXPECT_EQ(dialogs.shown()[0].text, LostReplyMessage(u"交易流水联机查询"_s));
    const std::vector<PaymentLog> logs = ReadBatchLogs(data->BatchLogFile({}), Today());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].kind, LogKind::Submission);
    EXPECT_EQ(OutcomeText(logs[0].outcome), u"结果未知");
    EXPECT_EQ(logs[0].batchId, screen->Model().BatchId);

    bank->clearFault(u"NN1310"_s);
    {
        ModalScript<TFormPreflight> look([&](TFormPreflight& d) {
            auto* grid = d.findChild<QTableWidget*>(u"grdIssues"_s);
            ASSERT_GE(grid->rowCount(), 1);
            EXPECT_EQ(grid->item(0, 0)->text(), u"整批");
            EXPECT_EQ(
                grid->item(0, 3)->text(),
                u"本批与"_s + logs[0].time.toString(u"yyyy-MM-dd HH:mm:ss"_s) +
                    u"提交的一批完全相同，那次提交结果未知，银行可能已经收到：请先在“交易流水联机查询”中"
                    u"查看，确认未入账后再提交"_s);
            QTest::mouseClick(d.findChild<QPushButton*>(u"btnCancel"_s), Qt::LeftButton);
        });
        submit(u"pay12345"_s, Preflight::Scripted);
    }
    EXPECT_EQ(bank->received(u"NN1310"_s).count, 1);

    // Sent and answered: the log says so, and the batch is known as paid.
    submit(u"pay12345"_s);
    EXPECT_EQ(bank->received(u"NN1310"_s).count, 2);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith(u"单据提交成功"));
    const std::vector<PaymentLog> after = ReadBatchLogs(data->BatchLogFile({}), Today());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].outcome, LogOutcome::Accepted);
}

// Only the bank's own refusals are logged as failed. After any other fault (no reply, a busy page
// or a damaged document from whatever answered) the bank may have taken the batch: the clerk is told
// where to look and the attempt stays unknown, so that sending it again asks first.
TEST_F(BatchScreenTest, OnlyTheBanksRefusalIsLoggedAsFailed)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    logOn();
    for (const LinkFault& fault : LinkFaults()) {
        SCOPED_TRACE(fault.kind.toStdString());
        SetLinkFault(*bank, u"NN1310"_s, fault);
        submit(u"pay12345"_s);
        EXPECT_EQ(dialogs.texts(), QStringList{MoneyFaultMessage(fault, u"交易流水联机查询"_s)});
        const std::vector<PaymentLog> logs = ReadBatchLogs(data->BatchLogFile({}), Today());
        ASSERT_FALSE(logs.empty());
        EXPECT_EQ(logs.back().outcome, BankRefused(fault) ? LogOutcome::Refused : LogOutcome::Unknown);
        bank->clearFault(u"NN1310"_s);
        TestWorld::shortenTransportLimits();
    }
}

// The spreadsheet's layout follows the trade type; unknown, nothing is written.
TEST_F(BatchScreenTest, TheSpreadsheetExportStopsWithoutTheTradeType)
{
    newPayment([](TFormDefMoney& d) {
        entry::enter(d, u"6222000011112222"_s, u"6222111100001111"_s, u"货款"_s, u"10"_s);
    });
    // Offline before any logon, and the logon cancelled.
    main->Logon = [] {};
    trigger("actExportExcel");
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());

    // Online, and the trade-type query fails: its error, and still no file.
    main->Logon = [this] { logOn(); };
    logOn();
    Session().TradeType = -1;
    bank->setFault(u"NC1001"_s, u"error"_s, u"0130Z0000999"_s, u"系统忙，请稍后再试"_s);
    dialogs.clear();
    trigger("actExportExcel");
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(u"系统忙，请稍后再试"));
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(main->isEnabled());
}
