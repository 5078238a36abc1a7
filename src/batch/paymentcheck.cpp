#include "batch/paymentcheck.h"

#include "platform/gbk.h"

namespace {

const char16_t* const kFocusPayer = u"btnSelPayer";
const char16_t* const kFocusPayee = u"btnSelPayee";

PaymentEntryProblem problem(const QString& message, const char16_t* focus)
{
    return {message, QString::fromUtf16(focus)};
}

} // namespace

Currency EnteredAmount(const QString& text)
{
    return Currency::parse(text).value_or(Currency());
}

bool IsSignedAccount(const QString& rightType)
{
    return rightType == u"0";
}

bool IsAuthorisedPayer(const TPayerInfo& payer)
{
    return payer.RightType == u"1";
}

QString PayerFilterFor(const TPayeeInfo& payee)
{
    return IsSignedAccount(payee.RightType) ? QString() : QStringLiteral("0");
}

QString PayeeModeFor(const TPayerInfo& payer)
{
    return IsAuthorisedPayer(payer) ? QStringLiteral("0") : QString();
}

std::optional<PaymentEntryProblem> CheckPaymentEntry(const TPayerInfo& payer, const TPayeeInfo& payee,
                                                     const QString& usageText, const QString& amountText)
{
    if (payer.PayAccNo.isEmpty())
        return problem(QStringLiteral("请选择付款账户!"), kFocusPayer);
    if (payee.RcvAccNo.isEmpty())
        return problem(QStringLiteral("请选择收款账户!"), kFocusPayee);
    if (payee.IsQRB == u"1" && payee.RcvAccNo == payer.PayAccNo)
        return problem(QStringLiteral("付款和收款不能是同一个账户!"), kFocusPayee);
    if (IsAuthorisedPayer(payer) && !IsSignedAccount(payee.RightType))
        return problem(QStringLiteral("授权付款账户对应的收款账户必须是签约的!"), kFocusPayee);
    if (usageText.trimmed().isEmpty())
        return problem(QStringLiteral("请输入用途!"), u"ComUsage");
    if (EnteredAmount(amountText) <= Currency())
        return problem(QStringLiteral("请输入正确的金额!"), u"EditMoney");
    return std::nullopt;
}

void TakePaymentEntry(TPayMoneyInfo& payment, const TPayerInfo& payer, const TPayeeInfo& payee,
                      const QString& usageText, const QString& amountText)
{
    payment.Payer.Assign(payer);
    payment.Payee.Assign(payee);
    payment.Usage = Gbk::leftBytes(usageText, UsageMaxBytes);
    payment.Money = EnteredAmount(amountText);
}
