/*
 * A gtest fixture template that runs one online query screen against a bank process serving the
 * XML in kBankData. SetUp writes that XML and two param ini files into a temp dir, starts the
 * BankdProcess, resets the global Session and Server, and builds TDataMain and TFormMain, with the
 * main window's Logon routed to logOn. A test calls open() with a customer id, which logs that
 * customer's operator on and shows the Screen. The other helpers find widgets by object name,
 * click buttons or grid rows, and read the screen's record set one field at a time. TearDown
 * clears the global session, server, data module and transport limits so each test starts from the
 * same state.
 */
#pragma once

#include "app/screentable.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/datamain.h"
#include "shell/formmain.h"
#include "shell/querygrid.h"
#include "shell/session.h"
#include "support/bankdprocess.h"
#include "support/linkfaults.h"
#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The online query screens against the stand-in bank: a small world of two customers, one of
// each trade type, with pages of three rows, so that every row and page is known to the tests; a
// third customer's bank leaves elements out of some replies (OMIT), as a faulty bank would.
namespace onlinequery {

using namespace Qt::StringLiterals;

// Seven FLOW rows of customer 3201000001 with PAGESIZE 3 make pages of 3, 3 and 1; so do the seven
// DETAIL rows of 6222000011112222. Customer 3201000003 has four of each, so pages of 3 and 1. In
// each account's details, YMONEY rises by FMONEY on FLAG 1 and falls on FLAG 0 and 2: for example
// 105000 − 1002 = 103998, then + 20.5 = 104018.5, then − 1 = 104017.5. The "&amp;" in names is the
// XML escape of "&".
inline const char kBankData[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201" UPDATE="download/setup.exe"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000001" NAME="東方誠信贸易有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="logon123" OPENTYPE="0"/>
  </CUSTOMER>
  <CUSTOMER ID="3201000002" NAME="澄岚示范制造有限公司" TRADETYPE="0">
    <OPERATOR ID="000001" PASSWORD="logon456" OPENTYPE="0"/>
  </CUSTOMER>
  <CUSTOMER ID="3201000003" NAME="澄岚测试商贸有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="logon123" OPENTYPE="0"/>
  </CUSTOMER>
  <QUERYDATA PAGESIZE="3" DOWNLOADMAX="6">
    <QUERYACCOUNT CUSTOMER="3201000001" NO="6222000011112222" NAME="東方誠信贸易有限公司" CUR="1" CURNAME="人民币" TYPE="1" BANK="中国澄岚银行南京分行营业部"/>
    <QUERYACCOUNT CUSTOMER="3201000001" NO="6222000033334444" NAME="東方誠信贸易有限公司" CUR="14" CURNAME="美元" TYPE="0" BANK="中国澄岚银行南京江宁支行"/>
    <QUERYACCOUNT CUSTOMER="3201000002" NO="6222320200000017" NAME="澄岚示范制造有限公司" CUR="1" CURNAME="人民币" TYPE="2" BANK="中国澄岚银行苏州分行营业部" ACCROW="ACC"/>
    <QUERYACCOUNT CUSTOMER="3201000003" NO="6222000055556666" NAME="澄岚测试商贸有限公司" CUR="1" CURNAME="人民币" TYPE="1" BANK="中国澄岚银行无锡分行"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B601" PAYACCNO="6222000011112222" MONEY="300.5" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-01 09:00:00" SUBMITDATE="20261201" STATUS="4" CERCODE="A1B2C3D4" WFBIZID="WF601" MAKOPER="张制单" CHKOPER="王复核" APPOPER="赵主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B602" PAYACCNO="6222000011112222" MONEY="100" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="运费" DATE="2026-12-02 09:00:00" SUBMITDATE="" STATUS="1" CERCODE="00000002" WFBIZID="WF602" MAKOPER="张制单" CHKOPER="" APPOPER="" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B603" PAYACCNO="6222000033334444" MONEY="2000" CUR="14" CURNAME="美元" REVACCNO="4000021309200088123" REVNAME="杭州A&amp;B 茶叶有限公司" REVBANK="中国工商银行杭州西湖支行" USEOF="货款" DATE="2026-12-03 09:00:00" SUBMITDATE="20261204" STATUS="a" CERCODE="00000003" WFBIZID="WF603" MAKOPER="张制单" CHKOPER="王复核" APPOPER="" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B604" PAYACCNO="6222000011112222" MONEY="50.25" CUR="1" CURNAME="人民币" REVACCNO="4000021309200088123" REVNAME="杭州A&amp;B 茶叶有限公司" REVBANK="中国工商银行杭州西湖支行" USEOF="服务费" DATE="2026-12-04 09:00:00" SUBMITDATE="20261204" STATUS="4" CERCODE="00000004" WFBIZID="WF604" MAKOPER="张制单" CHKOPER="王复核" APPOPER="赵主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B605" PAYACCNO="6222000011112222" MONEY="999" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-05 09:00:00" SUBMITDATE="20261205" STATUS="5" CERCODE="00000005" WFBIZID="WF605" MAKOPER="张制单" CHKOPER="王复核" APPOPER="" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B606" PAYACCNO="6222000011112222" MONEY="10" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-06 09:00:00" SUBMITDATE="20261206" STATUS="4" CERCODE="00000006" WFBIZID="WF606" MAKOPER="张制单" CHKOPER="王复核" APPOPER="赵主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000001" CREDITNO="B607" PAYACCNO="6222000011112222" MONEY="75" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-07 09:00:00" SUBMITDATE="20261207" STATUS="d" CERCODE="00000007" WFBIZID="WF607" MAKOPER="张制单" CHKOPER="" APPOPER="" PRINUM="0"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="B501" PAYACCNO="6222320200000017" MONEY="1234.5" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-01 09:00:00" SUBMITDATE="20261201" STATUS="2" CERCODE="50000001" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="郑主管" PRINUM="2"/>
    <FLOW CUSTOMER="3201000002" CREDITNO="B502" PAYACCNO="6222320200000017" MONEY="88" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="运费" DATE="2026-12-02 09:00:00" SUBMITDATE="20261202" STATUS="C" CERCODE="50000002" WFBIZID="" MAKOPER="周制单" CHKOPER="吴复核" APPOPER="" PRINUM="0"/>
    <FLOW CUSTOMER="3201000003" CREDITNO="C701" PAYACCNO="6222000055556666" MONEY="10" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-01 09:00:00" SUBMITDATE="20261201" STATUS="4" CERCODE="C0000001" WFBIZID="WF701" MAKOPER="钱制单" CHKOPER="孙复核" APPOPER="李主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000003" CREDITNO="C702" PAYACCNO="6222000055556666" MONEY="20" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-02 09:00:00" SUBMITDATE="20261202" STATUS="4" CERCODE="C0000002" WFBIZID="WF702" MAKOPER="钱制单" CHKOPER="孙复核" APPOPER="李主管" PRINUM="0" OMIT="DMONEY"/>
    <FLOW CUSTOMER="3201000003" CREDITNO="C703" PAYACCNO="6222000055556666" MONEY="30" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-03 09:00:00" SUBMITDATE="20261203" STATUS="4" CERCODE="C0000003" WFBIZID="WF703" MAKOPER="钱制单" CHKOPER="孙复核" APPOPER="李主管" PRINUM="0"/>
    <FLOW CUSTOMER="3201000003" CREDITNO="C704" PAYACCNO="6222000055556666" MONEY="40" CUR="1" CURNAME="人民币" REVACCNO="6222111100001111" REVNAME="上海物流有限公司" REVBANK="中国澄岚银行上海分行" USEOF="货款" DATE="2026-12-04 09:00:00" SUBMITDATE="20261204" STATUS="4" CERCODE="C0000004" WFBIZID="WF704" MAKOPER="钱制单" CHKOPER="孙复核" APPOPER="李主管" PRINUM="0" OMIT="PAGE"/>
    <DETAIL ACCNO="6222000055556666" TRANSDATE="20261201" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000701" FLAG="1" FMONEY="10" YMONEY="1010" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000701" SEQ_NO="S701" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000055556666" TRANSDATE="20261202" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000702" FLAG="1" FMONEY="20" YMONEY="1030" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000702" SEQ_NO="S702" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000055556666" TRANSDATE="20261203" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000703" FLAG="1" FMONEY="30" YMONEY="1060" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000703" SEQ_NO="S703" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000055556666" TRANSDATE="20261204" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000704" FLAG="1" FMONEY="40" YMONEY="1100" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000704" SEQ_NO="S704" OID="0" PRINUM="0" OMIT="POSTSTR"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261015" TRANSTIME="090000" CREDITTYPE="网银" CREDITNO="00000001" FLAG="1" FMONEY="5000" YMONEY="105000" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000001" SEQ_NO="S1" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261130" TRANSTIME="235959" CREDITTYPE="网银" CREDITNO="00000002" FLAG="0" FMONEY="1002" YMONEY="103998" REVACCNAME="杭州A&amp;B 茶叶有限公司" REVACCNO="4000021309200088123" REMARK="货款" USEOF="合同" REVSEQ_NO="E1" ACC_SEQ_NO="0000002" SEQ_NO="S2" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261201" TRANSTIME="080000" CREDITTYPE="转支" CREDITNO="00000003" FLAG="1" FMONEY="20.5" YMONEY="104018.5" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="退款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000003" SEQ_NO="S3" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261202" TRANSTIME="080000" CREDITTYPE="转支" CREDITNO="00000004" FLAG="2" FMONEY="1" YMONEY="104017.5" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="手续费" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000004" SEQ_NO="S4" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261203" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000005" FLAG="0" FMONEY="300" YMONEY="103717.5" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000005" SEQ_NO="S5" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261204" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000006" FLAG="1" FMONEY="40" YMONEY="103757.5" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000006" SEQ_NO="S6" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222000011112222" TRANSDATE="20261205" TRANSTIME="080000" CREDITTYPE="网银" CREDITNO="00000007" FLAG="0" FMONEY="7" YMONEY="103750.5" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000007" SEQ_NO="S7" OID="0" PRINUM="0"/>
    <DETAIL ACCNO="6222320200000017" TRANSDATE="20261201" TRANSTIME="100000" CREDITTYPE="网银" CREDITNO="00000008" FLAG="1" FMONEY="66" YMONEY="1066" REVACCNAME="上海物流有限公司" REVACCNO="6222111100001111" REMARK="货款" USEOF="" REVSEQ_NO="" ACC_SEQ_NO="0000008" SEQ_NO="S8" OID="0" PRINUM="1"/>
  </QUERYDATA>
</BANK>
)";

// One screen of the two on the test world, shown to a logged-on clerk on 13 December 2026.
template <class Screen> class OnlineQueryTest : public ::testing::Test
{
protected:
    // Order matters: the XML file must exist before BankdProcess is given its path. A fatal ASSERT
    // here makes gtest skip the test body.
    void SetUp() override
    {
        // bankData() is virtual, so a derived fixture's world is written here in place of
        // kBankData.
        dir.write(u"bank.xml"_s, bankData());
        dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\nVerTime=20261201\r\n");
        // The menu ini is written GBK-encoded with CRLF line breaks, unlike the plain ASCII
        // ClientSys.ini.
        dir.write(u"param/Menu.ini"_s,
                  Gbk::encode(u"[联机查询]\r\n账户明细联机查询=6\r\n交易流水联机查询=7\r\n"_s));
        bank = std::make_unique<BankdProcess>(dir.file(u"bank.xml"_s));
        ASSERT_TRUE(bank->isListening());
        // Session() and Server() are process-wide, so each test overwrites whatever an earlier
        // test left in them.
        Session() = TUSER();
        // The second value is the same string as VerTime in ClientSys.ini and CLIENT TIME in the
        // bank data.
        Server() = {bank->url(), u"20261201"_s};
        data = std::make_unique<TDataMain>(dir.path());
        // The data module is registered globally here and unregistered in TearDown only after the
        // screen and main window are gone.
        SetDataMain(data.get());
        main = std::make_unique<TFormMain>(dir.path());
        main->Screens = ScreenTable();
        // The lambda captures this. That holds because main is reset in TearDown, before the
        // fixture itself is destroyed.
        main->Logon = [this] { logOn(); };
    }
    // The bank's data; a test of its own world gives its own.
    virtual const char* bankData() const { return kBankData; }
    // Order matters: the screen goes before the main window, and both go before the data module is
    // unregistered. The data unique_ptr itself is freed later, with the fixture's members.
    void TearDown() override
    {
        screen.reset();
        main.reset();
        SetDataMain(nullptr);
        Session() = TUSER();
        Server() = {};
        // Transport limits a test may have set are reset to defaults so they do not leak into the
        // next test.
        SetTransportLimitsForTests({});
    }

    // The logon behind the main window's button, as the clerk of customer completes it.
    void logOn()
    {
        // The count includes the logon made by open() and any made through the main window's Logon
        // button.
        ++logons;
        // Only customer 3201000002's operator has password logon456 in the bank data; the other
        // two use logon123.
        const bool older = customer == u"3201000002";
        LogonInput input{customer, u"000001"_s, older ? u"logon456"_s : u"logon123"_s};
        TLOGON logon;
        FillLogon(logon, input);
        TGetData::SendLogon(logon);
        // CompleteLogon runs only after the bank accepted the logon. A refused logon leaves the
        // session offline, and open()'s ASSERT then fails.
        if (Session().Online)
            CompleteLogon();
    }
    // Opens the screen as the menu does once the clerk of customer is logged on.
    void open(const QString& customerId = u"3201000001"_s)
    {
        // Stored before logging on because logOn reads it; later logons from the main window's
        // button reuse the same customer.
        customer = customerId;
        logOn();
        // As in any gtest helper, a fatal failure here returns from open only. The calling test
        // continues unless it checks HasFatalFailure.
        ASSERT_TRUE(Session().Online);
        screen = std::make_unique<Screen>();
        screen->resize(1200, 800);
        screen->show();
        QCoreApplication::processEvents(); // the account list, asked once the screen is shown
        // Dialogs raised while opening are dropped, so a test's checks see only the dialogs of its
        // own steps.
        dialogs.clear();
    }

    template <class W> W* find(const QString& name)
    {
        // The template keyword is needed because screen's type depends on the template parameter
        // Screen.
        W* widget = screen->template findChild<W*>(name);
        // A missing widget is recorded as a non-fatal failure naming it, and nullptr is returned
        // to the caller.
        EXPECT_NE(widget, nullptr) << qPrintable(name);
        return widget;
    }
    void click(const QString& name)
    {
        dialogs.clear();
        QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton);
    }
    void setText(const QString& name, const QString& text) { find<QLineEdit>(name)->setText(text); }
    TQueryGrid* grid() { return find<TQueryGrid>(u"DBGrid1"_s); }
    TRecordSet& dataSet() { return screen->DataSet(); }
    // The values of one field down the grid's rows.
    QStringList column(const QString& field)
    {
        QStringList values;
        for (int row = 0; row < dataSet().RecordCount(); ++row)
            values.append(dataSet().Text(row, field));
        return values;
    }
    // Clicks a row as the clerk does: selects it alone and makes it current.
    void clickRow(int row)
    {
        dialogs.clear();
        // The TQueryGrid pointer converts implicitly to QTableView, so the grid is a QTableView
        // subclass.
        QTableView* view = grid();
        // The click lands at the centre of the row's first cell, in viewport coordinates, which is
        // where the view takes mouse input. The row must therefore be in the visible part of the
        // 1200x800 window.
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    bool buttonEnabled(const QString& name) { return find<QPushButton>(name)->isEnabled(); }
    // False while either the screen or the main window is disabled.
    bool windowsEnabled() { return screen->isEnabled() && main->isEnabled(); }

    // Members are destroyed in reverse order, so the screen, main window, data module and bank
    // process all end before the temp directory is removed.
    TempDataDir dir;
    // The fixed clock is constructed before every screen and held for the whole test.
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    ScriptedDialogs dialogs;
    std::unique_ptr<BankdProcess> bank;
    std::unique_ptr<TDataMain> data;
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<Screen> screen;
    // Matches open()'s default, so a logon from the main window's button before open() uses this
    // customer.
    QString customer = u"3201000001"_s;
    int logons = 0;
};

using ::LinkFault;
using ::LinkFaults;
using ::SetLinkFault;

} // namespace onlinequery
