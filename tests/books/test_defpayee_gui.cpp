/*
 * Drives TFormDefPayee, the dialog that defines a payee, over reference XML files written into
 * param: branches with counters, other banks, provinces with cities, and interbank outlets by bank
 * and area. Fill loads a record and whether it may be edited. OK then runs the field checks in a
 * fixed order: it either shows the first refusal in an information box and focuses the failing
 * control, or closes and writes the chosen values into the same record. The cases cover 澄行 and
 * other-bank modes, quick and hand outlet choice, refused characters, a locked record, and adding
 * through the local book screen.
 */
#include "books/fmdefpayee.h"
#include "books/fmpaylocalbook.h"
#include "platform/gbk.h"

#include "bookscreentest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char BranchXml[] = R"(<?xml version="1.0" encoding="GB2312"?>
<AreaCodeConf>
  <Branch><BranchCode>110</BranchCode><BranchName>北京分行</BranchName>
    <Counter><CounterNo>1101</CounterNo><CounterName>海淀支行</CounterName><UBankNo>301100001101</UBankNo></Counter>
    <Counter><CounterNo>1102</CounterNo><CounterName>西城支行</CounterName><UBankNo>301100001102</UBankNo></Counter>
  </Branch>
  <Branch><BranchCode>310</BranchCode><BranchName>上海分行</BranchName>
    <Counter><CounterNo>3101</CounterNo><CounterName>浦东支行</CounterName><UBankNo>301290003101</UBankNo></Counter>
  </Branch>
</AreaCodeConf>
)";

const char OtherBankXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<OtherBank><Bank BankCode="102">工商银行</Bank><Bank BankCode="103">农业银行</Bank></OtherBank>
)";

const char AreaXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<AreaPeov>
  <Area AreaName="北京市"><City AreaCode="1000">北京市</City></Area>
  <Area AreaName="河北省"><City AreaCode="1210">石家庄市</City><City AreaCode="1240">保定市</City></Area>
</AreaPeov>
)";

const char UBankXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<UBank>
  <Bank BankId="102"><Area AreaId="1000">
    <Outlet UBankCode="102100000001">工行北京分行营业部</Outlet><Outlet UBankCode="102100000002">工行海淀支行</Outlet>
  </Area></Bank>
  <Bank BankId="103"><Area AreaId="1000"><Outlet UBankCode="103100000001">农行北京分行</Outlet></Area></Bank>
</UBank>
)";

} // namespace

// The dialog over reference files and books where "622" is in the payee book, "LQ" is a 澄行
// entry of the local book and "LO" another bank's entry there.
class PayeeDialog : public BookScreenTest
{
protected:
    void SetUp() override
    {
        // The reference files are written before the base SetUp runs; branch.xml declares GB2312,
        // so its text is GBK-encoded first.
        dir.write(u"param/branch.xml"_s, Gbk::encode(QString::fromUtf8(BranchXml)));
        dir.write(u"param/OtherBank.xml"_s, OtherBankXml);
        dir.write(u"param/AreaPeov.xml"_s, AreaXml);
        dir.write(u"param/UBank.xml"_s, UBankXml);
        BookScreenTest::SetUp();
        data->PayeeBook = {MakePayee(u"622"_s, u"1"_s)};
        data->PayeeBook[0].SortID = u"供应商"_s;
        data->LocalPayeeBook = {MakePayee(u"LQ"_s, u"1"_s), MakePayee(u"LO"_s, u"0"_s, u"102100000001"_s)};
        data->LocalPayeeBook[1].SortID = u"客户"_s;
    }

    // Fill gets the caller's record, so after an accepted OK a test reads the results straight
    // from payee.
    void Open(TPayeeInfo& payee, bool editable)
    {
        form = std::make_unique<TFormDefPayee>();
        form->Fill(payee, editable);
        form->show();
    }

    template <class Widget = QWidget> Widget* Control(const QString& name)
    {
        auto* control = form->findChild<Widget*>(name);
        EXPECT_TRUE(control) << qPrintable(name);
        return control;
    }

    // Clicks OK; the refusal's message (caption "提示") and the focused control, or "accepted".
    QString PressOk()
    {
        // Clearing first means only this click's messages are counted, and exactly one is expected
        // on refusal.
        dialogs.clear();
        QTest::mouseClick(Control<QPushButton>(u"btnOK"_s), Qt::LeftButton);
        // An accepted dialog hides itself, so a hidden form means every check passed.
        if (!form->isVisible())
            return u"accepted"_s;
        if (dialogs.shown().size() != 1)
            return u"no message"_s;
        const ScriptedDialogs::Shown& shown = dialogs.shown().at(0);
        EXPECT_EQ(shown.caption, u"提示");
        EXPECT_EQ(shown.icon, DialogIcon::Information);
        // The focused control's name after " @" shows where the clerk is sent to fix the field.
        return shown.text + u" @" + (form->focusWidget() ? form->focusWidget()->objectName() : QString());
    }

    void Type(const QString& name, const QString& text) { Control<QLineEdit>(name)->setText(text); }
    void Choose(const QString& name, int index) { Control<QComboBox>(name)->setCurrentIndex(index); }

    std::unique_ptr<TFormDefPayee> form;
};

TEST_F(PayeeDialog, QrbChecksInOrderAndTheDuplicateRules)
{
    TPayeeInfo payee;
    Open(payee, true);
    EXPECT_EQ(form->windowTitle(), u"定义收款帐户");
    EXPECT_TRUE(Control<QRadioButton>(u"rbQRB"_s)->isChecked());
    EXPECT_FALSE(Control<QWidget>(u"pnlOther"_s)->isVisible());
    // branch.xml has two branches, and the two books above carry two distinct SortIDs.
    EXPECT_EQ(Control<QComboBox>(u"comBranch"_s)->count(), 2);
    EXPECT_EQ(Control<QComboBox>(u"ComGroup"_s)->count(), 2);

    EXPECT_EQ(PressOk(), u"收款账号：不能空，请填写！ @EditAccNo");
    // Return moves focus from account to name to branch, without pressing OK.
    QTest::keyClick(Control<QLineEdit>(u"EditAccNo"_s), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget()->objectName(), u"EditName");
    QTest::keyClick(Control<QLineEdit>(u"EditName"_s), Qt::Key_Return);
    EXPECT_EQ(form->focusWidget()->objectName(), u"comBranch");
    // The spaces are ignored for the duplicate check, since the message names 622, while the field
    // keeps and selects its whole text for retyping.
    Type(u"EditAccNo"_s, u" 622 "_s);
    EXPECT_EQ(PressOk(), u"账户名称：不能空，请填写！ @EditName");
    Type(u"EditName"_s, u"张三"_s);
    EXPECT_EQ(PressOk(), u"一级分行：不能空，请选择！ @comBranch");
    Choose(u"comBranch"_s, 0);
    // Index 0 is 北京分行, whose two counters fill ComCounter.
    EXPECT_EQ(Control<QComboBox>(u"ComCounter"_s)->count(), 2);
    EXPECT_EQ(PressOk(), u"开户机构：不能空，请选择！ @ComCounter");
    Choose(u"ComCounter"_s, 1);
    EXPECT_EQ(PressOk(), u"账号[622]在收款名册中已经存在！ @EditAccNo");
    EXPECT_EQ(Control<QLineEdit>(u"EditAccNo"_s)->selectedText(), u" 622 ");
    Type(u"EditAccNo"_s, u"LQ"_s);
    // LQ, a 澄行 entry of the local book, counts as a duplicate; LO, another bank's entry there,
    // does not.
    EXPECT_EQ(PressOk(), u"账号[LQ]在收款名册中已经存在！ @EditAccNo");
    Type(u"EditAccNo"_s, u"LO"_s);
    EXPECT_EQ(PressOk(), u"accepted");

    EXPECT_EQ(payee.RcvAccNo, u"LO");
    EXPECT_EQ(payee.IsQRB, u"1");
    // Counter index 1 is 西城支行, so the branch code, counter number and interbank number all come
    // from its Counter element.
    EXPECT_EQ(payee.BranchCode + u'/' + payee.CounterNo + u'/' + payee.UbankNo, u"110/1102/301100001102");
    EXPECT_EQ(payee.CounterName, u"西城支行");
}

TEST_F(PayeeDialog, OtherBankQuickAndHandModes)
{
    TPayeeInfo payee;
    Open(payee, true);
    Type(u"EditAccNo"_s, u"9001"_s);
    Type(u"EditName"_s, u"李四"_s);
    QTest::mouseClick(Control<QRadioButton>(u"rbOther"_s), Qt::LeftButton);
    EXPECT_FALSE(Control<QWidget>(u"pnlQRB"_s)->isVisible());
    EXPECT_EQ(Control<QComboBox>(u"comUBranch"_s)->count(), 3);
    EXPECT_EQ(PressOk(), u"开户机构：不能空，请选择！ @comUCounter");

    Choose(u"ComArea"_s, 1);
    // Index 1 here is 北京市, whose single city is selected at once; choosing 工商银行 next leaves its
    // two outlets unselected.
    EXPECT_EQ(Control<QComboBox>(u"ComCity"_s)->currentIndex(), 1); // the province's only city
    Choose(u"comUBranch"_s, 1);
    EXPECT_EQ(Control<QComboBox>(u"comUCounter"_s)->currentIndex(), -1); // of two outlets, none
    EXPECT_EQ(PressOk(), u"开户机构：不能空，请选择！ @comUCounter");
    Choose(u"comUCounter"_s, 1);
    // Quick mode keeps Memo1 hidden, and switching to hand mode shows it and lets the outlet be
    // typed.
    EXPECT_FALSE(Control<QPlainTextEdit>(u"Memo1"_s)->isVisible());

    QTest::mouseClick(Control<QRadioButton>(u"rbHand"_s), Qt::LeftButton);
    EXPECT_TRUE(Control<QPlainTextEdit>(u"Memo1"_s)->isVisible());
    // Text that is blank after trimming counts as empty, with hand mode's 请输入 wording.
    Control<QComboBox>(u"comUCounter"_s)->setEditText(u"  "_s);
    EXPECT_EQ(PressOk(), u"开户机构：不能空，请输入！ @comUCounter");
    Control<QComboBox>(u"comUCounter"_s)->setEditText(u"手写的网点"_s);
    EXPECT_EQ(PressOk(), u"accepted");

    EXPECT_EQ(payee.IsQRB, u"0");
    EXPECT_EQ(payee.CounterName, u"手写的网点");
    // A typed outlet has no interbank number, so UbankNo stays empty, while bank, area and
    // province keep the values chosen in quick mode.
    EXPECT_TRUE(payee.UbankNo.isEmpty());
    EXPECT_EQ(payee.BankCode + u'/' + payee.AreaCode + u'/' + payee.AreaProv, u"102/1000/北京市");
}

// A "|" in a payee's name or typed outlet would shift the record line of every payment to it.
TEST_F(PayeeDialog, TextsThatWouldShiftARecordLineAreRefusedAtOk)
{
    TPayeeInfo payee;
    Open(payee, true);
    Type(u"EditAccNo"_s, u"9001"_s);
    Type(u"EditName"_s, u"上海|88888.00"_s);
    QTest::mouseClick(Control<QRadioButton>(u"rbOther"_s), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(u"rbHand"_s), Qt::LeftButton);
    Control<QComboBox>(u"comUCounter"_s)->setEditText(u"某行\t支行"_s);
    // The name is checked before the outlet, so the "|" is reported while the tab in the outlet
    // waits.
    EXPECT_EQ(PressOk(), u"账户名称：含有分隔符“|”，请修改！ @EditName");
    Type(u"EditName"_s, u"李四😀"_s);
    // A character GBK cannot encode is refused and quoted in the message.
    EXPECT_EQ(PressOk(), u"账户名称：含有无法用GBK编码表示的字符“😀”，请修改！ @EditName");
    Type(u"EditName"_s, u"李四"_s);
    // The tab in the typed outlet counts as a control character.
    EXPECT_EQ(PressOk(), u"开户机构：含有控制字符，请修改！ @comUCounter");
    Control<QComboBox>(u"comUCounter"_s)->setEditText(u"某行支行"_s);
    EXPECT_EQ(PressOk(), u"accepted");
    EXPECT_EQ(payee.RcvAccName, u"李四");
}

TEST_F(PayeeDialog, AQuickChoiceWritesTheOutletsInterBankNumber)
{
    TPayeeInfo payee = MakePayee(u"9001"_s, u"0"_s, u"102100000001"_s);
    payee.AreaProv = u"北京市"_s;
    payee.AreaCode = u"1000"_s;
    payee.BankCode = u"102"_s;
    payee.CounterName = u"工行北京分行营业部"_s;
    Open(payee, true);
    // A stored UbankNo found in UBank.xml opens quick mode with that outlet selected and the
    // stored name in EdtOldCounter.
    EXPECT_TRUE(Control<QRadioButton>(u"rbQuick"_s)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(u"EdtOldCounter"_s)->text(), u"工行北京分行营业部");
    EXPECT_EQ(Control<QComboBox>(u"comUCounter"_s)->currentIndex(), 0);
    Choose(u"comUCounter"_s, 1);
    EXPECT_EQ(PressOk(), u"accepted");
    // Choosing the second outlet writes its UBankCode and name over the stored ones.
    EXPECT_EQ(payee.UbankNo, u"102100000002");
    EXPECT_EQ(payee.CounterName, u"工行海淀支行");
}

TEST_F(PayeeDialog, AnUnknownOutletOpensInHandModeWithTheStoredName)
{
    TPayeeInfo payee = MakePayee(u"9001"_s, u"0"_s);
    payee.CounterName = u"某县农信社"_s;
    Open(payee, true);
    // A payee with no interbank number and an unlisted outlet opens in hand mode, with the stored
    // name as the edit text.
    EXPECT_TRUE(Control<QRadioButton>(u"rbHand"_s)->isChecked());
    EXPECT_EQ(Control<QComboBox>(u"comUCounter"_s)->currentText(), u"某县农信社");
    EXPECT_TRUE(Control<QPlainTextEdit>(u"Memo1"_s)->isVisible());
}

TEST_F(PayeeDialog, SwitchingAKnownOtherBankAccountToQrbIsRefused)
{
    TPayeeInfo payee = MakePayee(u"622"_s, u"0"_s, {}, u"他行户"_s);
    payee.CounterName = u"某行"_s;
    Open(payee, true);
    QTest::mouseClick(Control<QRadioButton>(u"rbQRB"_s), Qt::LeftButton);
    Choose(u"comBranch"_s, 1);
    Choose(u"ComCounter"_s, 0);
    // 622 is in the payee book, so changing its account type from other bank to 澄行 is refused and
    // the record keeps IsQRB "0".
    EXPECT_EQ(PressOk(), u"账号[622]在收款名册中已经存在，不允许修改账户类别！ @EditAccNo");
    EXPECT_EQ(payee.IsQRB, u"0");
}

TEST_F(PayeeDialog, AnExistingPayeeOfTheBankBookIsLocked)
{
    TPayeeInfo payee = MakePayee(u"622"_s, u"1"_s);
    payee.BranchCode = u"999"_s;
    payee.BranchName = u"旧分行"_s;
    // With editable false the account, name, mode and branch controls are locked, while the alias
    // stays open.
    Open(payee, false);
    EXPECT_TRUE(Control<QLineEdit>(u"EditAccNo"_s)->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(u"EditName"_s)->isReadOnly());
    for (const QString& name : {u"rbQRB"_s, u"rbOther"_s, u"comBranch"_s, u"ComCounter"_s})
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << qPrintable(name);
    // The stored branch name shows as placeholder text, and branch code 999 survives the accepted
    // OK.
    EXPECT_EQ(Control<QComboBox>(u"comBranch"_s)->placeholderText(), u"旧分行");
    Control<QComboBox>(u"ComAlias"_s)->setEditText(u"老客户"_s);
    EXPECT_EQ(PressOk(), u"accepted");
    EXPECT_EQ(payee.AccAlias, u"老客户");
    EXPECT_EQ(payee.BranchCode, u"999");
}

TEST_F(PayeeDialog, TheLocalBookAddsADefinedPayeeAndSavesIt)
{
    TfmpaylocalBook screen;
    {
        // The script runs against the modal dialog: comBranch index 1 is 上海分行 and ComCounter index
        // 0 its 浦东支行.
        ModalScript<TFormDefPayee> define([](TFormDefPayee& dialog) {
            dialog.findChild<QLineEdit*>(u"EditAccNo"_s)->setText(u"8888"_s);
            dialog.findChild<QLineEdit*>(u"EditName"_s)->setText(u"新单位"_s);
            dialog.findChild<QComboBox*>(u"comBranch"_s)->setCurrentIndex(1);
            dialog.findChild<QComboBox*>(u"ComCounter"_s)->setCurrentIndex(0);
            QTest::mouseClick(dialog.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        });
        Trigger(screen, u"actNew"_s);
    }
    // The two local entries from SetUp plus the new one are read back from the saved local book,
    // with names taken from branch.xml.
    const PayeeList book = OnDisk<TPayeeInfo>(LocalPayeeConfig);
    ASSERT_EQ(book.size(), 3u);
    EXPECT_EQ(book[2].RcvAccNo + u'/' + book[2].BranchName + u'/' + book[2].CounterName,
              u"8888/上海分行/浦东支行");
}
