/*
 * Drives the pay-file upload screen end to end against a scripted bank. The fixture imports a
 * two-record GBK file through a template, and each test picks a pay mode, project and use through
 * the screen's own widgets, then submits. Confirmation dialogs are answered by ModalScript
 * callbacks that run while the dialog is modal, and queued dialog answers give the clerk's replies
 * to questions. The bank records each request by its code, so tests check the counts, paths and
 * fields of what was sent. Tests also set faults on one code and check the message shown, that
 * both windows are enabled again, and that what the clerk entered survives.
 */
#include "payonlinetest.h"

#include "paydeduct/fmdfdkqr.h"
#include "paydeduct/payretquery.h"
#include "platform/gbk.h"
#include "server/logon.h"
#include "server/request.h"
#include "shell/fmrowissues.h"
#include "support/enteredvalues.h"
#include "support/linkfaults.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

// The upload panel and the confirmation against the stand-in bank's demo data.

namespace {

// Every test starts with the screen shown, the two records of pay.txt imported and no mode chosen
// yet, so the first mode choice is what logs on and loads the lists.
class PayUploadScreen : public PayOnlineTest
{
protected:
    void SetUp() override
    {
        PayFileTest::SetUp();
        startBank();
        screen = std::make_unique<TfmPayFile>();
        TPayTemplate t;
        // Money is "3", the position given to 金额 below, so the third field of each line is read as
        // the amount.
        t.Money = u"3"_s;
        t.Columns = {{u"账号"_s, u"1"_s}, {u"户名"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
        screen->ApplyTemplate(t);
        // Two pipe-separated records whose amounts add up to 1200.00 + 800.5 = 2000.50 over 2
        // records, the totals the confirmation later shows.
        dir.write(u"pay.txt"_s,
                  Gbk::encode(u"6222000011112222|张三|1200.00|\r\n6222000033334444|李四|800.5\r\n"_s));
        // The next open-file dialog returns pay.txt, so acImport reads it without a real dialog.
        dialogs.openFile(dir.file(u"pay.txt"_s));
        screen->show();
        trigger(*screen, u"acImport"_s);
        // Cleared so each test sees only the dialogs its own steps raise.
        dialogs.clear();
    }
    void TearDown() override
    {
        // The screen goes first, while everything the base teardown dismantles still exists.
        screen.reset();
        PayOnlineTest::TearDown();
    }

    // Looks a widget up by object name under the screen; a miss is reported with the name but does
    // not stop the test.
    template <class W> W* find(const char* name)
    {
        W* widget = screen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // 0 clicks rbPayMode0; any other value clicks rbPayMode1.
    void chooseMode(int mode) { find<QRadioButton>(mode == 0 ? "rbPayMode0" : "rbPayMode1")->click(); }
    // setCurrentIndex alone does not emit activated, which Qt sends only on a user pick, so the
    // signal is emitted by hand to run the screen's reaction; a missing text fails and returns
    // before anything changes.
    void choose(const char* combo, const QString& text)
    {
        auto* box = find<QComboBox>(combo);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // The combo's texts in display order, empty when it has no items.
    QStringList items(const char* combo)
    {
        QStringList texts;
        auto* box = find<QComboBox>(combo);
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    }
    void submit() { find<QPushButton>("BitBtn2")->click(); }
    // After every request, failed or not, both the upload screen and the main window must be
    // usable again.
    void expectEnabled()
    {
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_TRUE(main->isEnabled());
    }
    static QLineEdit* edit(QDialog& d, const char* name)
    {
        return d.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Types the password and presses OK, then checks that the dialog emptied the password edit.
    static void confirm(TfmDfdkqr& d, const QString& password)
    {
        edit(d, "edtPwd")->setText(password);
        d.findChild<QPushButton*>(u"btnOk"_s)->click();
        EXPECT_TRUE(edit(d, "edtPwd")->text().isEmpty());
    }

    std::unique_ptr<TfmPayFile> screen;
};

// The first mode choice logs on and sends two list requests; later mode switches reuse the loaded
// lists until logoff.
TEST_F(PayUploadScreen, ListsLoadOnceAndTheSecondReplyRenewsTheSession)
{
    chooseMode(0);
    EXPECT_TRUE(Session().Online);
    EXPECT_EQ(items("cmItemName"),
              (QStringList{u"员工工资代发"_s, u"劳务费代发"_s, u"差旅报销代发"_s, u"福利费代发"_s}));
    EXPECT_EQ(items("cmUse"), (QStringList{u"工资"_s, u"绩效奖金"_s}));
    // pnlJiami stays hidden until 绩效奖金 is picked; the next test shows that this use asks for
    // totals.
    EXPECT_FALSE(find<QWidget>("pnlJiami")->isVisibleTo(screen.get()));
    choose("cmUse", u"绩效奖金"_s);
    EXPECT_TRUE(find<QWidget>("pnlJiami")->isVisibleTo(screen.get()));
    EXPECT_EQ(bank->received(u"661201"_s).count, 2);

    // Field 3 of the recorded 661201 request carries a key, and the session no longer holds it
    // because the reply handed over a new one.
    const QString firstKey = bank->received(u"661201"_s).fields.value(3).second;
    EXPECT_FALSE(firstKey.isEmpty());
    EXPECT_NE(Session().SKEY, firstKey);

    chooseMode(1); // no new request: the lists are kept
    EXPECT_EQ(bank->received(u"661201"_s).count, 2);
    // Mode 1 lists the deduct projects from the same loaded data.
    EXPECT_EQ(items("cmItemName"), (QStringList{u"物业费代扣"_s, u"水电费代扣"_s}));

    // A project without uses: submitting stops at the use.
    chooseMode(0);
    // 福利费代发 has no uses in the bank's lists, so cmUse empties and submit refuses before any
    // upload.
    choose("cmItemName", u"福利费代发"_s);
    EXPECT_TRUE(items("cmUse").isEmpty());
    submit();
    EXPECT_EQ(lastShown(), u"请选择用途。");
    expectEnabled();

    // Logoff forgets the lists and the mode; the next choice loads them again.
    dialogs.answer(DialogAnswer::Yes);
    // With Yes queued for the logoff question, the logoff clears the mode and the lists; choosing
    // mode 1 then logs on again and repeats both list requests, 2 + 2 = 4.
    main->btnQuitWYClick();
    dialogs.clear();
    EXPECT_EQ(find<QRadioButton>("rbPayMode0")->isChecked(), false);
    EXPECT_TRUE(items("cmItemName").isEmpty());
    chooseMode(1);
    EXPECT_EQ(bank->received(u"661201"_s).count, 4);
}

TEST_F(PayUploadScreen, LockedUseSubmitsTotalsAndConfirmsWithTheChosenReviewer)
{
    chooseMode(0);
    choose("cmUse", u"绩效奖金"_s);
    submit();
    // With the use chosen but the totals empty, submit stops at the count check.
    EXPECT_EQ(lastShown(), u"请输入正确的总笔数。");
    // The totals match the imported file: 2 records and 2000.5, which the dialog shows as 2000.50.
    find<QLineEdit>("edtCnt")->setText(u"2"_s);
    find<QLineEdit>("edtJin")->setText(u"2000.5"_s);

    QString shownTime;
    // Runs while the confirmation is modal, so the checks inside it see the dialog as the clerk
    // does.
    ModalScript<TfmDfdkqr> clerk([&](TfmDfdkqr& d) {
        EXPECT_EQ(d.windowTitle(), u"代发代扣确认");
        EXPECT_EQ(edit(d, "edtPayNum")->text(), u"2");
        EXPECT_EQ(edit(d, "edtMtNum")->text(), u"2000.50");
        EXPECT_EQ(edit(d, "edtAccNo")->text(), u"6222320100000011");
        shownTime = edit(d, "edtPayTime")->text();
        auto* checkers = d.findChild<QComboBox*>(u"cmbChecker"_s);
        ASSERT_EQ(checkers->count(), 2);
        EXPECT_TRUE(checkers->isVisibleTo(&d));
        // A password the bank rejects: its message is shown and the dialog stays open for another
        // try.
        confirm(d, u"wrong999"_s);
        EXPECT_TRUE(lastShown().contains(u"交易密码错误，请重新输入"_s));
        EXPECT_TRUE(d.isVisible());
        // Five characters break the length rule.
        confirm(d, u"12345"_s);
        EXPECT_EQ(lastShown(), u"交易密码必须大于6位小于12位。");
        // Index 1 is 赵复核, the reviewer the success message names at its end.
        checkers->setCurrentIndex(1);
        confirm(d, u"pay12345"_s);
    });
    submit();
    EXPECT_TRUE(clerk.ran());
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().constLast().text.startsWith(u"制单成功！请尽快复核！\r\n凭证号：DF"_s));
    EXPECT_TRUE(dialogs.shown().constLast().text.endsWith(u"请等待下一级复核员复核：\r\n  赵复核\r\n"_s));
    // The time is shown as yyyy-MM-dd hh:mm:ss, 19 characters, e.g. 2007-04-15 09:30:00.
    EXPECT_EQ(shownTime.size(), 19);
    // A successful upload marks the work as exported.
    EXPECT_TRUE(work().Exported);
    const auto upload = bank->received(u"661202"_s);
    EXPECT_EQ(upload.path, u"/NQRB/NECV5B2BFile");
    expectEnabled();
}

TEST_F(PayUploadScreen, DeductOnTheVipPathSendsEveryReviewer)
{
    chooseMode(1);
    choose("cmItemName", u"水电费代扣"_s);
    find<QLineEdit>("edtCnt")->setText(u"2"_s);
    find<QLineEdit>("edtJin")->setText(u"2000.50"_s);
    ModalScript<TfmDfdkqr> clerk([&](TfmDfdkqr& d) {
        EXPECT_FALSE(d.findChild<QWidget*>(u"grpAccount"_s)->isVisibleTo(&d)); // compact: no account
        EXPECT_FALSE(d.findChild<QComboBox*>(u"cmbChecker"_s)->isVisibleTo(&d));
        confirm(d, u"pay12345"_s);
    });
    submit();
    // The upload for this project goes to the VIP path.
    EXPECT_EQ(bank->received(u"661802"_s).path, u"/NQRB/NECV5B2BFile4VIP");
    const auto confirmation = bank->received(u"661223"_s);
    // Each CHECK_ID field adds one; with no reviewer chosen, the confirmation names both.
    int reviewers = 0;
    for (const auto& [name, value] : confirmation.fields)
        reviewers += name == u"CHECK_ID";
    EXPECT_EQ(reviewers, 2);
    // The password leads the confirmation's fields.
    EXPECT_EQ(confirmation.fields.value(0).first, u"PASSWD");
    EXPECT_EQ(confirmation.fields.value(0).second, u"pay12345");
    EXPECT_TRUE(dialogs.shown().constLast().text.contains(u"凭证号"_s));
}

TEST_F(PayUploadScreen, LinkFaultsAreShownAndTheScreensComeBack)
{
    chooseMode(0);
    dialogs.clear(); // the logon's announcement
    choose("cmItemName", u"劳务费代发"_s);
    // A fault on the upload for 劳务费代发 gives exactly one dialog, captioned 错误.
    bank->setFault(u"661802"_s, u"cannot-display"_s);
    submit();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, u"错误");
    dialogs.clear();
    expectEnabled();
    bank->clearFault(u"661802"_s);

    // A bank error on the confirmation, with its code and text: the text reaches the clerk and the
    // dialog stays open and usable, and reject closes it.
    bank->setFault(u"661223"_s, u"error"_s, u"0130Z0009999"_s, u"系统繁忙，请稍后再试"_s);
    ModalScript<TfmDfdkqr> clerk([&](TfmDfdkqr& d) {
        confirm(d, u"pay12345"_s);
        EXPECT_TRUE(lastShown().contains(u"系统繁忙，请稍后再试"_s));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isEnabled());
        d.reject();
    });
    submit();
    expectEnabled();

    // A failed list load leaves no mode chosen, and the next choice tries again.
    dialogs.answer(DialogAnswer::Yes);
    main->btnQuitWYClick();
    dialogs.clear();
    // Set after logoff so that the list request of the next mode choice meets it.
    bank->setFault(u"661201"_s, u"unavailable"_s);
    chooseMode(0);
    EXPECT_FALSE(find<QRadioButton>("rbPayMode0")->isChecked());
    ASSERT_FALSE(dialogs.shown().isEmpty()); // the logon's announcement, then the fault
    EXPECT_EQ(dialogs.shown().constLast().caption, u"错误");
    expectEnabled();
}

} // namespace

namespace {

// The result lists of the stand-in bank, as the download screen will ask for them.
TEST_F(PayUploadScreen, BankListsBatchesPageByPage)
{
    // Logs on directly, without the screen, and posts the list body; the BILLCODE of the first
    // EPAYLIST entry is DK0001.
    logOn();
    dialogs.clear();
    const ReplyDocument lists =
        PostRequest(QStringLiteral("/NQRB/NECV5B2BMainPlat"), FormContentType(), PayRetListsBody(Session()));
    EXPECT_EQ(ReplyNodeText(lists.Root().child("EPAYLIST").first_child().child("BILLCODE")), u"DK0001");

    TPayRetConditions conditions;
    QStringList statuses;
    // Asks page after page until the reply's page equals its page count, gathering each batch's
    // STATUS in order.
    for (int page = 1;; ++page) {
        conditions.Page = page;
        const ReplyDocument reply = PostRequest(QStringLiteral("/NQRB/NECV5B2BMainPlat"), FormContentType(),
                                                PayRetQueryBody(conditions, Session()));
        const TPayRetPage got = ReadPayRetPage(reply.Root());
        EXPECT_EQ(got.page, page);
        for (const TPayRetBatch& batch : got.batches)
            statuses.append(batch.STATUS);
        if (page == got.pages)
            break;
    }
    EXPECT_EQ(statuses.join(u','), u"3,3,4,0,1,2,5,9,A");
    // Completed set to "0" narrows the query to two pages; its first two batches differ in what
    // can be downloaded.
    conditions.Completed = u"0"_s;
    conditions.Page = 1;
    const ReplyDocument done = PostRequest(QStringLiteral("/NQRB/NECV5B2BMainPlat"), FormContentType(),
                                           PayRetQueryBody(conditions, Session()));
    const TPayRetPage page = ReadPayRetPage(done.Root());
    EXPECT_EQ(page.pages, 2);
    EXPECT_EQ(page.batches[0].Downloadable, u"全部，成功，失败");
    EXPECT_EQ(page.batches[1].Downloadable, u"全部");
}

} // namespace

namespace {

// A bank that reads the upload or the confirmation whole and hangs up gets it once, and the clerk
// is told to look at the results before sending again; no confirmation opens for a lost upload.
TEST_F(PayUploadScreen, ALostReplyToAMoneyRequestIsSaidPlainlyAndNothingGoesTwice)
{
    chooseMode(0);
    choose("cmItemName", u"员工工资代发"_s);
    choose("cmUse", u"工资"_s);
    dialogs.clear(); // the logon's announcement
    // The message for a lost reply names the result download screen, where the clerk is sent to
    // check before sending again.
    const QString lost = LostReplyMessage(u"代发代扣结果下载"_s);

    bank->setFault(u"661202"_s, u"hang-up"_s);
    {
        // Optional: the script may not run, and ran() tells whether the dialog opened.
        ModalScript<TfmDfdkqr> noConfirmation([](TfmDfdkqr& d) { d.reject(); },
                                              ModalScript<TfmDfdkqr>::Expect::Optional);
        submit();
        EXPECT_FALSE(noConfirmation.ran()) << "the confirmation opened after a lost upload reply";
    }
    EXPECT_EQ(dialogs.texts(), QStringList{lost});
    EXPECT_EQ(dialogs.shown().value(0).caption, u"错误");
    // The bank got the upload once; nothing was sent again.
    EXPECT_EQ(bank->received(u"661202"_s).count, 1);
    expectEnabled();
    bank->clearFault(u"661202"_s);
    dialogs.clear();

    // Now the upload succeeds and the confirmation's reply is lost.
    bank->setFault(u"661223"_s, u"hang-up"_s);
    ModalScript<TfmDfdkqr> clerk([&](TfmDfdkqr& d) {
        confirm(d, u"pay12345"_s);
        EXPECT_EQ(lastShown(), lost);
        EXPECT_TRUE(d.isVisible() && d.isEnabled());
        d.reject();
    });
    submit();
    EXPECT_TRUE(clerk.ran());
    // Each submit uploads afresh, 1 + 1 = 2, while the lost confirmation was sent once and not
    // repeated.
    EXPECT_EQ(bank->received(u"661202"_s).count, 2);
    EXPECT_EQ(bank->received(u"661223"_s).count, 1);
    expectEnabled();
}

// Every link fault on each step of the upload: its message, the screens back, and the records,
// mode, project and use (and the chosen reviewer) as the clerk left them.
TEST_F(PayUploadScreen, EveryLinkFaultOnEachStepKeepsWhatTheClerkEntered)
{
    // Picks mode 0, 员工工资代发 and 工资; used again at the end, after the lists are reloaded.
    const auto chooseWages = [this] {
        chooseMode(0);
        choose("cmItemName", u"员工工资代发"_s);
        choose("cmUse", u"工资"_s);
        dialogs.clear(); // the logon's announcement
    };
    chooseWages();
    // Cleared so the check below sees whether a failed upload marks the work exported.
    work().Exported = false; // edited since last saved
    const QStringList records = work().PayRecords;
    // A snapshot of the screen's entered values, compared after every fault.
    const QStringList entered = EnteredValues(*screen);
    // The expected text for a fault on a money request, naming the result download screen.
    const auto messageOf = [](const LinkFault& fault) {
        return MoneyFaultMessage(fault, u"代发代扣结果下载"_s);
    };
    // One upload attempt per fault kind, clearing the fault and the dialogs before the next.
    for (const LinkFault& fault : LinkFaults()) {
        SetLinkFault(*bank, u"661202"_s, fault);
        submit();
        EXPECT_EQ(dialogs.texts(), QStringList{messageOf(fault)}) << qPrintable(fault.kind);
        expectEnabled();
        EXPECT_EQ(work().PayRecords, records) << qPrintable(fault.kind);
        EXPECT_FALSE(work().Exported) << qPrintable(fault.kind);
        EXPECT_EQ(EnteredValues(*screen), entered) << qPrintable(fault.kind);
        bank->clearFault(u"661202"_s);
        TestWorld::shortenTransportLimits();
        dialogs.clear();
    }

    // The same faults on the confirmation step; the reviewer picked before OK must still be picked
    // afterwards.
    for (const LinkFault& fault : LinkFaults()) {
        SetLinkFault(*bank, u"661223"_s, fault);
        ModalScript<TfmDfdkqr> clerk([&](TfmDfdkqr& d) {
            auto* checkers = d.findChild<QComboBox*>(u"cmbChecker"_s);
            checkers->setCurrentIndex(1);
            confirm(d, u"pay12345"_s); // the password is gone whatever happened
            EXPECT_EQ(lastShown(), messageOf(fault)) << qPrintable(fault.kind);
            EXPECT_TRUE(d.isVisible() && d.isEnabled()) << qPrintable(fault.kind);
            EXPECT_EQ(checkers->currentIndex(), 1) << qPrintable(fault.kind);
            d.reject();
        });
        submit();
        EXPECT_TRUE(clerk.ran()) << qPrintable(fault.kind);
        expectEnabled();
        EXPECT_EQ(work().PayRecords, records) << qPrintable(fault.kind);
        EXPECT_EQ(EnteredValues(*screen), entered) << qPrintable(fault.kind);
        bank->clearFault(u"661223"_s);
        TestWorld::shortenTransportLimits();
        dialogs.clear();
    }
    // One confirmation request per fault: none was sent twice.
    EXPECT_EQ(bank->received(u"661223"_s).count, LinkFaults().size());

    // The lists: after each fault no mode is taken and the next choice asks again.
    for (const LinkFault& fault : LinkFaults()) {
        dialogs.answer(DialogAnswer::Yes);
        main->btnQuitWYClick();
        dialogs.clear();
        SetLinkFault(*bank, u"661201"_s, fault);
        chooseMode(0);
        EXPECT_FALSE(find<QRadioButton>("rbPayMode0")->isChecked()) << qPrintable(fault.kind);
        ASSERT_FALSE(dialogs.shown().isEmpty()) << qPrintable(fault.kind);
        // A list fault shows its own message unchanged, unlike the money requests.
        EXPECT_EQ(dialogs.shown().constLast().text, fault.message) << qPrintable(fault.kind);
        expectEnabled();
        EXPECT_EQ(work().PayRecords, records) << qPrintable(fault.kind);
        bank->clearFault(u"661201"_s);
        TestWorld::shortenTransportLimits();
    }
    // Choosing again after the last logoff restores every entered value.
    chooseWages();
    EXPECT_EQ(EnteredValues(*screen), entered);
}

} // namespace

// Converted and imported records once reached the bank as they were, and 提交 sent the records
// saved before the grid was changed.
TEST_F(PayUploadScreen, OnlyRecordsThatMeetTheAmountRulesAndThatTheGridShowsAreSent)
{
    // Six records: the first five break one amount rule each (negative, zero, three decimals, a
    // sign, spaces), and only 12.50 is valid.
    dir.write(u"bad.txt"_s, Gbk::encode(u"6222000011110001|甲|-100\r\n6222000011110002|乙|0\r\n"
                                        u"6222000011110003|丙|1.005\r\n6222000011110004|丁|+5\r\n"
                                        u"6222000011110005|戊| 7 \r\n6222000011110006|己|12.50\r\n"_s));
    dialogs.openFile(dir.file(u"bad.txt"_s));
    {
        // Import already lists the broken rows; this script closes that list so the test reaches
        // submit.
        ModalScript<TFormRowIssues> listedOnImport([](TFormRowIssues& list) { list.reject(); });
        trigger(*screen, u"acImport"_s);
    }
    chooseMode(0);
    dialogs.clear();

    QStringList listed;
    {
        // Gathers each listed row's record number and message, then double-clicks table row 3,
        // which lists record 4.
        ModalScript<TFormRowIssues> clerk([&](TFormRowIssues& list) {
            auto* table = list.findChild<QTableWidget*>(u"grdIssues"_s);
            for (int r = 0; r < table->rowCount(); ++r)
                listed.append(table->item(r, 0)->text() + u' ' + table->item(r, 3)->text());
            EXPECT_TRUE(list.findChild<QPushButton*>(u"btnClose"_s)) << "a broken rule cannot be passed";
            Q_EMIT table->cellDoubleClicked(3, 0);
        });
        submit();
    }
    EXPECT_EQ(listed,
              (QStringList{u"1 金额不能为负数！"_s, u"2 金额不能为零！"_s, u"3 金额不能超过两位小数！"_s,
                           u"4 金额列是金额列,请输入正确的数值"_s, u"5 金额前后不能有空格！"_s}));
    // Table row 3 is record 4 (+5), and grid data rows start at 1, so the grid's Row() becomes 4.
    EXPECT_EQ(grid(*screen, u"sgtemp"_s)->Row(), 4) << "the double-clicked record is selected";
    // A broken rule blocks the upload, so nothing reached the bank.
    EXPECT_EQ(bank->received(u"661202"_s).count, 0);
    expectEnabled();

    // Rows typed but not saved: the clerk is asked, and 否 sends nothing.
    dir.write(u"good.txt"_s, Gbk::encode(u"6222000011110001|甲|100\r\n"_s));
    dialogs.openFile(dir.file(u"good.txt"_s));
    trigger(*screen, u"acImport"_s);
    TZurevGrid* sgtemp = grid(*screen, u"sgtemp"_s);
    // acModify puts the grid in edit mode; typing 250.75 into column 2, row 1 changes the only
    // record's amount without saving it.
    trigger(*screen, u"acModify"_s);
    typeInCell(*sgtemp, 2, 1, u"250.75"_s);
    dialogs.clear();
    // With No, nothing is sent and the screen stays in edit mode.
    dialogs.answer(DialogAnswer::No);
    submit();
    EXPECT_EQ(lastShown(), u"表格中有尚未保存的记录，提交的是保存后的记录。是否先保存？");
    EXPECT_EQ(bank->received(u"661202"_s).count, 0);
    EXPECT_TRUE(screen->EditMode());

    // With Yes, the screen saves first, leaves edit mode and uploads the saved record; the
    // confirmation is then rejected.
    dialogs.answer(DialogAnswer::Yes);
    ModalScript<TfmDfdkqr> confirmation([](TfmDfdkqr& d) { d.reject(); });
    submit();
    EXPECT_FALSE(screen->EditMode());
    EXPECT_EQ(work().PayRecords, QStringList{u"6222000011110001|甲|250.75"_s});
    EXPECT_EQ(bank->received(u"661202"_s).count, 1);
}
