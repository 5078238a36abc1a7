/*
 * Drives the entry dialogs for payees, payers and additional information as a clerk would. The
 * tests check the order in which empty or invalid fields are reported, where focus lands after
 * each refusal, and what each dialog hands back. The payee test writes three reference XML lists
 * into the parameter directory so the inter-bank number chooser can be scripted. NewRecord and
 * EditRecord open their dialog modally, so a ModalScript set up beforehand plays the clerk.
 */
#include "fiscal/fmcreatecert.h"
#include "records/fmselectubankno.h"

#include "fiscalscreentest.h"

namespace {

// One other bank whose BankCode 102 is the BankId used in UBankXml below.
const char OtherBankXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<OtherBank><Bank BankCode="102">工商银行</Bank></OtherBank>
)";

// One province with one city; its AreaCode 1000 matches the AreaId in UBankXml.
const char AreaXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<AreaPeov><Area AreaName="北京市"><City AreaCode="1000">北京市</City></Area></AreaPeov>
)";

// Two outlets of bank 102 in area 1000, so the outlet box in the chooser offers two entries.
const char UBankXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<UBank><Bank BankId="102"><Area AreaId="1000">
  <Outlet UBankCode="102100000001">工行北京分行营业部</Outlet><Outlet UBankCode="102100000002">工行海淀支行</Outlet>
</Area></Bank></UBank>
)";

} // namespace

using CertBookDialogs = FiscalScreenTest;

// The checks run in a fixed order: account, name, bank name, then inter-bank number, each refusal
// putting focus on its field. The stored IsQRB "0" and IsPsnAcc "P" select the other-bank and
// private-account entries.
TEST_F(CertBookDialogs, PayeeDialogChecksAndWritesTheFlags)
{
    TCertPayee stored;
    stored.IsQRB = u"0"_s;
    stored.IsPsnAcc = u"P"_s;
    TFormCreateCertPayee dialog;
    dialog.Fill(stored);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"中央财政支付收款人录入");
    EXPECT_EQ(Find<QPushButton>(dialog, u"btnOK"_s)->text(), u"确 定");
    EXPECT_EQ(Find<QComboBox>(dialog, u"cbb1"_s)->currentText(), u"0-他行");
    EXPECT_EQ(Find<QComboBox>(dialog, u"cbb2"_s)->currentText(), u"对私账号");

    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"收款账号不能为空 @edtAccNo");
    // The spaces are kept: the final Entered() still holds " 6222 ", so the account is not
    // trimmed.
    Type(dialog, u"edtAccNo"_s, u" 6222 "_s);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"收款户名不能为空 @edtAccName");
    Type(dialog, u"edtAccName"_s, u"张三"_s);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"收款账户开户行名称不能为空 @edtCounterName");
    // A bank name holding "|" passes the empty check here and is refused only once the inter-bank
    // number is filled.
    Type(dialog, u"edtCounterName"_s, u"工行|海淀"_s);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"他行人行联行号不能为空 @edtUBankNo");
    // Entered() can be read while the dialog is still open and follows the combo box.
    EXPECT_EQ(dialog.Entered().IsQRB, u"0");

    // "查询联行号" fills the number from the reference lists.
    dir.write(u"param/OtherBank.xml"_s, OtherBankXml);
    dir.write(u"param/AreaPeov.xml"_s, AreaXml);
    dir.write(u"param/UBank.xml"_s, UBankXml);
    {
        // The script acts on the chooser that btnQueryUBankNo opens modally and must end it with
        // its own OK.
        ModalScript<TFormSelectUBankNo> clerk([](TFormSelectUBankNo& select) {
            select.findChild<QComboBox*>(u"ComArea"_s)->setCurrentIndex(1);
            select.findChild<QComboBox*>(u"comUBranch"_s)->setCurrentIndex(1);
            // With two outlets none is preselected: the clerk picks one.
            auto* outlet = select.findChild<QComboBox*>(u"comUCounter"_s);
            outlet->setCurrentIndex(outlet->findText(u"工行海淀支行"_s));
            QTest::mouseClick(select.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
        });
        // The ModalScript has to exist before this click, since the chooser blocks until the
        // script closes it; the braces limit it to this one click.
        Click(dialog, u"btnQueryUBankNo"_s);
    }
    // The second outlet's code, so the chosen outlet fills the field, not the first in the list.
    EXPECT_EQ(Find<QLineEdit>(dialog, u"edtUBankNo"_s)->text(), u"102100000002");
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"收款账号开户行名称不能含有“|” @edtCounterName");
    Type(dialog, u"edtCounterName"_s, u"工行海淀支行"_s);
    // Index 0 of cbb2 is written back as IsPsnAcc "U", while the stored "P" had shown as private
    // account.
    Find<QComboBox>(dialog, u"cbb2"_s)->setCurrentIndex(0);
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"closed");
    const TCertPayee entered = dialog.Entered();
    EXPECT_EQ(QStringList({entered.AccNo, entered.UBankNo, entered.IsQRB, entered.IsPsnAcc}),
              QStringList({u" 6222 "_s, u"102100000002"_s, u"0"_s, u"U"_s}));
}

// A stored IsQRB of "anything" shows as the own-bank entry and is written back as "1" on OK; with
// own bank the empty inter-bank number does not block closing, and the empty IsPsnAcc shows as
// public account.
TEST_F(CertBookDialogs, OurBankPayeeNeedsNoInterBankNumber)
{
    TCertPayee payee;
    payee.AccNo = u"1"_s;
    payee.AccName = u"甲"_s;
    payee.CounterName = u"澄行浦东支行"_s;
    payee.IsQRB = u"anything"_s;
    TFormCreateCertPayee dialog;
    dialog.Fill(payee);
    dialog.show();
    EXPECT_EQ(Find<QComboBox>(dialog, u"cbb1"_s)->currentText(), u"1-澄行");
    EXPECT_EQ(Find<QComboBox>(dialog, u"cbb2"_s)->currentText(), u"对公账号");
    EXPECT_EQ(PressAndRead(dialog, u"btnOK"_s), u"closed");
    EXPECT_EQ(dialog.Entered().IsQRB, u"1");
}

TEST_F(CertBookDialogs, PayerAndAddInfoDialogs)
{
    {
        // The dialog checked here is the one NewRecord opens; the closing OK is what lets
        // NewRecord return a payer.
        ModalScript<TFormCreateCertPayer> clerk([this](TFormCreateCertPayer& d) {
            EXPECT_EQ(d.windowTitle(), u"中央财政支付付款人录入");
            EXPECT_EQ(Find<QPushButton>(d, u"btnOK"_s)->text(), u"确 认");
            EXPECT_EQ(PressAndRead(d, u"btnOK"_s), u"付款账号不能为空 @edtAccNo");
            Type(d, u"edtAccNo"_s, u"1100"_s);
            EXPECT_EQ(PressAndRead(d, u"btnOK"_s), u"closed");
        });
        // Only the account is required: the name comes back empty.
        const std::optional<TCertPayer> payer = TFormCreateCertPayer::NewRecord();
        ASSERT_TRUE(payer);
        EXPECT_EQ(payer->AccNo, u"1100");
        EXPECT_TRUE(payer->AccName.isEmpty());
    }
    {
        ModalScript<TFormCreateCertPayAddInfo> clerk([this](TFormCreateCertPayAddInfo& d) {
            EXPECT_EQ(d.windowTitle(), u"中央财政支付附加信息");
            // Each pair is a field and the message given while it is the first empty one; filling
            // it every round reaches the next check, which proves the order.
            const std::pair<const char16_t*, const char16_t*> steps[] = {
                {u"edtBudgetManage", u"预算管理不能为空 @edtBudgetManage"},
                {u"edtFuncType", u"功能分类不能为空 @edtFuncType"},
                {u"edtEconomyType", u"经济分类不能为空 @edtEconomyType"},
                {u"edtPayoutType", u"支出类型不能为空 @edtPayoutType"},
                {u"edtBudgetSource", u"预算来源不能为空 @edtBudgetSource"},
            };
            for (const auto& [edit, message] : steps) {
                EXPECT_EQ(PressAndRead(d, u"btnOK"_s), QString::fromUtf16(message));
                Type(d, QString::fromUtf16(edit), u"x"_s);
            }
            EXPECT_EQ(PressAndRead(d, u"btnOK"_s), u"closed"); // 关联号 may stay empty
        });
        EXPECT_TRUE(TFormCreateCertPayAddInfo::NewRecord().has_value());
    }
    {
        // After an edit and Cancel, EditRecord reports false and the caller's record keeps its old
        // value, so the edit never reaches it.
        TCertAddInfo info;
        info.BudgetManage = u"旧"_s;
        ModalScript<TFormCreateCertPayAddInfo> clerk([this](TFormCreateCertPayAddInfo& d) {
            Type(d, u"edtBudgetManage"_s, u"新"_s);
            Click(d, u"btnCancel"_s);
        });
        EXPECT_FALSE(TFormCreateCertPayAddInfo::EditRecord(info));
        EXPECT_EQ(info.BudgetManage, u"旧");
    }
}
