/*
 * Table tests of CheckPaymentEntry, which reports only the first failing check as a message plus
 * the object name of the control to focus. A case therefore fails at one stage only when every
 * earlier stage passes. The file also covers TakePaymentEntry, which copies the accounts, cuts the
 * purpose and parses the amount. It ends with PayeeModeFor and PayerFilterFor, which derive
 * chooser restrictions from an account's right type.
 */
#include "batchfixture.h"

#include "batch/paymentcheck.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class PaymentCheckTest : public BatchFixture
{
};

} // namespace

TEST_F(PaymentCheckTest, OkChecksInTheirOrder)
{
    // The first payer book entry is signed and the second authorised; the cases below rely on
    // that.
    const TPayerInfo signedPayer = data->PayerBook[0];
    const TPayerInfo authorised = data->PayerBook[1];
    const TPayeeInfo ownBank = data->PayeeBook[0];
    const TPayeeInfo otherBank = data->LocalPayeeBook[0];
    // The same number at the payee's own bank is refused; the same number at another bank passes.
    TPayeeInfo sameAccount = ownBank;
    sameAccount.RcvAccNo = signedPayer.PayAccNo;
    TPayeeInfo sameAtOtherBank = otherBank;
    sameAtOtherBank.RcvAccNo = signedPayer.PayAccNo;
    TPayeeInfo signedPayee;
    // A payee copied from a signed payer counts as signed.
    signedPayee.AssignFromPayer(signedPayer);

    struct Case
    {
        const char* name;
        TPayerInfo payer;
        TPayeeInfo payee;
        QString usage;
        QString amount;
        QString message; // empty: accepted
        // The object name of the widget that gets focus; empty when the entry is accepted.
        QString focus;
    };
    const QString ok = QStringLiteral("货款");
    // With payer, payee, usage and amount all empty, only the payer message appears, so the order
    // of these cases follows the order of the checks. Amounts: 0.00004 is below the smallest unit
    // and is invalid; 0.001 and 1.00001 parse but carry more than two decimals; 1.500 passes
    // because its extra digit is a zero; " 12.34 " is trimmed.
    const Case cases[] = {
        {"no payer", {}, {}, {}, {}, u"请选择付款账户!"_qs, u"btnSelPayer"_qs},
        {"no payee", signedPayer, {}, {}, {}, u"请选择收款账户!"_qs, u"btnSelPayee"_qs},
        {"same 澄行 account", signedPayer, sameAccount, ok, u"1"_qs, u"付款和收款不能是同一个账户!"_qs,
         u"btnSelPayee"_qs},
        {"same number at another bank", signedPayer, sameAtOtherBank, ok, u"1"_qs, {}, {}},
        {"authorised to unsigned", authorised, ownBank, ok, u"1"_qs,
         u"授权付款账户对应的收款账户必须是签约的!"_qs, u"btnSelPayee"_qs},
        {"authorised to signed", authorised, signedPayee, ok, u"1"_qs, {}, {}},
        {"blank purpose", signedPayer, otherBank, u"  "_qs, u"1"_qs, u"请输入用途!"_qs, u"ComUsage"_qs},
        {"zero", signedPayer, otherBank, ok, u"0.00"_qs, u"请输入正确的金额!"_qs, u"EditMoney"_qs},
        {"negative", signedPayer, otherBank, ok, u"-5"_qs, u"请输入正确的金额!"_qs, u"EditMoney"_qs},
        {"not a number", signedPayer, otherBank, ok, u"12元"_qs, u"请输入正确的金额!"_qs, u"EditMoney"_qs},
        {"below a ten-thousandth", signedPayer, otherBank, ok, u"0.00004"_qs, u"请输入正确的金额!"_qs,
         u"EditMoney"_qs},
        {"separator in the purpose", signedPayer, otherBank, u"用途|竖线"_qs, u"1"_qs,
         u"用途含有分隔符“|”，请修改!"_qs, u"ComUsage"_qs},
        {"line break in the purpose", signedPayer, otherBank, u"货款\r\n002|x"_qs, u"1"_qs,
         u"用途含有换行符，请修改!"_qs, u"ComUsage"_qs},
        {"purpose GBK cannot hold", signedPayer, otherBank, u"货款😀"_qs, u"1"_qs,
         u"用途含有无法用GBK编码表示的字符“😀”，请修改!"_qs, u"ComUsage"_qs},
        {"below the cent", signedPayer, otherBank, ok, u"0.001"_qs, u"金额最多只能有两位小数!"_qs,
         u"EditMoney"_qs},
        {"rounded away below the cent", signedPayer, otherBank, ok, u"1.00001"_qs,
         u"金额最多只能有两位小数!"_qs, u"EditMoney"_qs},
        {"trailing zeros", signedPayer, otherBank, ok, u"1.500"_qs, {}, {}},
        {"good", signedPayer, otherBank, ok, u" 12.34 "_qs, {}, {}},
    };
    for (const Case& c : cases) {
        // Each failure report names its case, since a single loop runs them all.
        SCOPED_TRACE(c.name);
        const auto problem = CheckPaymentEntry(c.payer, c.payee, c.usage, c.amount);
        // An absent result means the entry was accepted, compared as an empty message and focus.
        EXPECT_EQ(problem ? problem->message : QString(), c.message);
        EXPECT_EQ(problem ? problem->focus : QString(), c.focus);
    }
}

// A book entry holding a "|" would shift the payment's record line: the account is refused and
// the button to choose another one gets the focus.
TEST_F(PaymentCheckTest, AccountsFromTheBooksMustFitTheRecordLine)
{
    TPayerInfo payer = data->PayerBook[0];
    payer.PayAccName = u"東方|誠信"_s;
    TPayeeInfo payee = data->LocalPayeeBook[0];
    payee.CounterName = u"某银行\n广州"_s;
    // Both accounts are bad here, but the payer's problem is reported, so the payer is checked
    // before the payee.
    const auto payerProblem = CheckPaymentEntry(payer, payee, u"货款"_s, u"1"_s);
    ASSERT_TRUE(payerProblem);
    EXPECT_EQ(payerProblem->message, u"付款账户名称含有分隔符“|”，请修改!");
    EXPECT_EQ(payerProblem->focus, u"btnSelPayer");
    // With a good payer, the payee's line break surfaces, with focus on the payee button.
    const auto payeeProblem = CheckPaymentEntry(data->PayerBook[0], payee, u"货款"_s, u"1"_s);
    ASSERT_TRUE(payeeProblem);
    EXPECT_EQ(payeeProblem->message, u"收款开户行名称含有换行符，请修改!");
    EXPECT_EQ(payeeProblem->focus, u"btnSelPayee");
}

TEST_F(PaymentCheckTest, TakingTheEntryCutsThePurposeToThirtyBytes)
{
    TPayMoneyInfo payment;
    const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    // Twenty characters of two GBK bytes each make 40 bytes; cutting to 30 bytes keeps 15
    // characters.
    TakePaymentEntry(payment, data->PayerBook[0], data->PayeeBook[1], twenty, QStringLiteral("1234.50"));
    EXPECT_EQ(payment.Usage, twenty.left(15));
    EXPECT_EQ(payment.Money, Currency::fromUnits(12345000));
    EXPECT_EQ(payment.Payer.PayAccNo, data->PayerBook[0].PayAccNo);
    EXPECT_EQ(payment.Payee.RcvAccNo, data->PayeeBook[1].RcvAccNo);
}

TEST_F(PaymentCheckTest, FilterAndModeFollowTheAccounts)
{
    // An authorised payer limits payees to mode "0"; a signed payer sets no mode.
    EXPECT_EQ(PayeeModeFor(data->PayerBook[1]), u"0");
    EXPECT_EQ(PayeeModeFor(data->PayerBook[0]), QString());
    EXPECT_EQ(PayerFilterFor(data->PayeeBook[0]), u"0"); // RightType "2": not signed
    TPayeeInfo signedPayee;
    signedPayee.AssignFromPayer(data->PayerBook[0]);
    // A signed payee puts no filter on payers.
    EXPECT_EQ(PayerFilterFor(signedPayee), QString());
}
