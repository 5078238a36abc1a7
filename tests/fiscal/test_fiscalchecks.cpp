/*
 * Tests the entry checks behind the payment, payee, payer and additional-information forms, and
 * the wording of the payee grid's flags. Each check gives its first refusal, if any. A refusal
 * carries a message, the field to focus, and whether the message is shown as is or after a "[请输入]"
 * prompt. The helper outcome flattens this into one string, so each expectation reads as text.
 */
#include "fiscal/fiscalbookcolumns.h"
#include "fiscal/fiscalchecks.h"

#include "fiscalfixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// "text @focus" of the first refusal, "as is" marked, or "ok".
QString outcome(const std::optional<FiscalEntryProblem>& problem)
{
    // No refusal means the entry passed every check.
    if (!problem)
        return u"ok"_s;
    return (problem->asIs ? QString() : u"[请输入]"_s) + problem->text + u" @" + problem->focus;
}

} // namespace

TEST(FiscalChecks, PaymentEntryChecksInTheirOrder)
{
    // Each step blanks one more field of a complete payment, from the last check to the first,
    // so that every check is seen failing while all before it pass.
    const struct
    {
        // Each change is applied on top of all earlier ones, so p keeps every field blanked before
        // it.
        std::function<void(TUserInput&)> change;
        QString expected;
    } steps[] = {
        {[](TUserInput& p) { p.Remark = u"发票|3"_s; }, u"备注不能含有“|” @edt17"_s},
        {[](TUserInput& p) { p.Usage = u" \t"_s; }, u"用途不能为空 @edt16"_s},
        {[](TUserInput& p) { p.Amount = u"1.00001"_s; }, u"金额不能超过四位小数 @edt18"_s},
        {[](TUserInput& p) { p.Amount = u"0.00001"_s; }, u"[请输入]正确的交易金额 @edt18"_s},
        {[](TUserInput& p) { p.BudgetSource.clear(); }, u"预算来源不能为空 @edt13"_s},
        {[](TUserInput& p) { p.PayoutType.clear(); }, u"支出类型不能为空 @edt12"_s},
        {[](TUserInput& p) { p.EconomyType.clear(); }, u"经济分类不能为空 @edt11"_s},
        {[](TUserInput& p) { p.FuncType.clear(); }, u"功能分类不能为空 @edt10"_s},
        {[](TUserInput& p) { p.BudgetManage.clear(); }, u"预算管理不能为空 @edt9"_s},
        {[](TUserInput& p) { p.RcvUBankNo = u"  "_s; }, u"他行人行联行号不能为空 @edt8"_s},
        {[](TUserInput& p) { p.RcvBankName.clear(); }, u"收款账户开户行名称不能为空 @edt7"_s},
        {[](TUserInput& p) { p.RcvAccName.clear(); }, u"收款户名不能为空 @edt5"_s},
        {[](TUserInput& p) { p.RcvAccNo.clear(); }, u"收款账号不能为空 @edt4"_s},
        {[](TUserInput& p) { p.PayAccNo = u" "_s; }, u"付款账号不能为空 @edt1"_s},
    };
    // Amount 1.00001 is refused for its decimals, but 0.00001, set later, is refused as a wrong
    // amount, so the value check runs before the decimal check. Fields holding only spaces or tabs
    // count as empty.
    TUserInput p = FullPayment(1);
    EXPECT_EQ(outcome(CheckCertPayEntry(p)), u"ok");
    for (const auto& step : steps) {
        step.change(p);
        EXPECT_EQ(outcome(CheckCertPayEntry(p)), step.expected);
    }
}

TEST(FiscalChecks, PaymentEntryEdgeCases)
{
    TUserInput p = FullPayment(1, u"1-澄行"_s);
    p.RcvUBankNo.clear();
    EXPECT_EQ(outcome(CheckCertPayEntry(p)), u"ok"); // 澄行 needs no inter-bank number
    // One ten-thousandth is accepted, while 0.00001 was refused above.
    p.Amount = u"0.0001"_s;
    EXPECT_EQ(outcome(CheckCertPayEntry(p)), u"ok");
    // Text that is no number gets the same prompted refusal as a zero amount.
    p.Amount = u"abc"_s;
    EXPECT_EQ(outcome(CheckCertPayEntry(p)), u"[请输入]正确的交易金额 @edt18");
    p.Amount = u"5"_s;
    // The account name must encode in GBK, and the refusal quotes the character that cannot and
    // focuses edt2.
    p.PayAccName = u"单位😀"_s;
    EXPECT_EQ(outcome(CheckCertPayEntry(p)), u"付款账户名称含有无法用GBK编码表示的字符“😀” @edt2");
    // Traditional characters such as 東方 encode in GBK and pass, so the next check reached is the
    // pipe in the project field.
    p.PayAccName = u"東方"_s;
    p.ProjectId = u"a|b"_s;
    EXPECT_EQ(outcome(CheckCertPayEntry(p)), u"关联号不能含有“|” @edt14");
}

TEST(FiscalChecks, BookEntryChecks)
{
    TCertPayee payee;
    // An empty payee fails on the account number first. The fields are then filled one at a time,
    // in the order they are checked.
    EXPECT_EQ(outcome(CheckCertPayeeEntry(payee, false)), u"收款账号不能为空 @edtAccNo");
    payee.AccNo = u"622"_s;
    EXPECT_EQ(outcome(CheckCertPayeeEntry(payee, false)), u"收款户名不能为空 @edtAccName");
    payee.AccName = u"张三"_s;
    EXPECT_EQ(outcome(CheckCertPayeeEntry(payee, false)), u"收款账户开户行名称不能为空 @edtCounterName");
    payee.CounterName = u"某行"_s;
    EXPECT_EQ(outcome(CheckCertPayeeEntry(payee, false)), u"他行人行联行号不能为空 @edtUBankNo");
    // With the second argument true, the inter-bank number is not required.
    EXPECT_EQ(outcome(CheckCertPayeeEntry(payee, true)), u"ok");
    // A pipe is refused in the account name even when every required field is set.
    payee.AccName = u"张|三"_s;
    EXPECT_EQ(outcome(CheckCertPayeeEntry(payee, true)), u"收款账户名称不能含有“|” @edtAccName");

    TCertPayer payer;
    // A payer needs only its account number.
    EXPECT_EQ(outcome(CheckCertPayerEntry(payer)), u"付款账号不能为空 @edtAccNo");
    payer.AccNo = u"1"_s;
    EXPECT_EQ(outcome(CheckCertPayerEntry(payer)), u"ok");

    TCertAddInfo info;
    const QStringList expected{u"预算管理不能为空 @edtBudgetManage"_s, u"功能分类不能为空 @edtFuncType"_s,
                               u"经济分类不能为空 @edtEconomyType"_s,  u"支出类型不能为空 @edtPayoutType"_s,
                               u"预算来源不能为空 @edtBudgetSource"_s, u"ok"_s};
    // The member pointers are listed in the order the checks run. Each pass fills the field just
    // reported, so the next pass reports the following field and the sixth pass finds all of them
    // set.
    QString TCertAddInfo::*fields[] = {&TCertAddInfo::BudgetManage, &TCertAddInfo::FuncType,
                                       &TCertAddInfo::EconomyType, &TCertAddInfo::PayoutType,
                                       &TCertAddInfo::BudgetSource};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(outcome(CheckCertAddInfoEntry(info)), expected[i]);
        if (i < 5)
            info.*fields[i] = u"x"_s;
    }
}

TEST(FiscalBookColumns, PayeeFlagsReadAsTheScreenOrTheChooserWritesThem)
{
    TCertPayee payee;
    // IsQRB "1" reads as 1-澄行 and any other value, such as "x", as 0-他行. IsPsnAcc "U" is
    // corporate, worded per CorporateWording, while "P" is private.
    payee.IsQRB = u"1"_s;
    payee.IsPsnAcc = u"U"_s;
    EXPECT_EQ(CertPayeeCellText(payee, 3, 0, CorporateWording::BookScreen), u"3");
    EXPECT_EQ(CertPayeeCellText(payee, 3, 5, CorporateWording::BookScreen), u"1-澄行");
    EXPECT_EQ(CertPayeeCellText(payee, 3, 6, CorporateWording::BookScreen), u"对公账户");
    EXPECT_EQ(CertPayeeCellText(payee, 3, 6, CorporateWording::Chooser), u"对公账号");
    payee.IsQRB = u"x"_s;
    payee.IsPsnAcc = u"P"_s;
    EXPECT_EQ(CertPayeeCellText(payee, 3, 5, CorporateWording::Chooser), u"0-他行");
    EXPECT_EQ(CertPayeeCellText(payee, 3, 6, CorporateWording::BookScreen), u"对私账号");
    // The additional-information grid has seven columns.
    EXPECT_EQ(CertAddInfoColumnTitles().size(), 7);
}
