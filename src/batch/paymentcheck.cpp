/*
 * Checks a payment against the batch rules without touching any widget. CheckPaymentEntry tests
 * the entry dialog's state one rule at a time and returns the first failure together with the
 * control to focus. PaymentRuleProblems and PartyRuleProblems instead collect every broken rule of
 * a stored payment as field and reason pairs. TakePaymentEntry copies an accepted entry into a
 * payment, so it belongs after CheckPaymentEntry has returned nullopt.
 */
#include "batch/paymentcheck.h"

#include "platform/gbk.h"
#include "records/amounts.h"

#include <algorithm>

namespace {

const char16_t* const kFocusPayer = u"btnSelPayer";
const char16_t* const kFocusPayee = u"btnSelPayee";

// The focus arrives as a UTF-16 literal and is converted here, so callers can pass plain literals
// such as u"ComUsage".
PaymentEntryProblem problem(const QString& message, const char16_t* focus)
{
    return {message, QString::fromUtf16(focus)};
}

const QString kUsageName = QStringLiteral("用途");
const QString kMoneyName = QStringLiteral("金额");
const QString kPayeeAccName = QStringLiteral("收款账号");
// The most integer digits an amount holds (Currency's range).
constexpr qsizetype MaxAmountDigits = 13;

// Returns true for an empty view, so a number with no fraction or no integer part still passes
// this test.
bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A plain number whose integer part is longer than any amount: it is no amount for its size,
// not for its form.
bool isTooLargeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.mid(1);
    const qsizetype dot = text.indexOf(u'.');
    const QStringView whole = dot < 0 ? text : text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : text.mid(dot + 1);
    // "12345678901234.5" has a 14-digit integer part and a digit fraction, so it counts as too
    // large. "1e20" fails allDigits and is treated as malformed, not as too large.
    return allDigits(whole) && allDigits(fraction) && whole.size() > MaxAmountDigits;
}

// Each refused line field adds one problem, in the fields' own order.
void addLineFieldProblems(std::vector<FieldProblem>& problems, std::span<const LineField> fields)
{
    for (const LineField& field : fields) {
        if (QString reason = LineTextProblem(*field.text); !reason.isEmpty())
            problems.push_back({QString::fromUtf16(field.name), std::move(reason)});
    }
}

} // namespace

// Currency::parse rejects empty text too, so an empty box counts as a zero amount.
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

// Problems are appended in field order: the two account numbers, the payer's line fields, the
// payee's line fields, the purpose, then the amount.
std::vector<FieldProblem> PaymentRuleProblems(const TPayMoneyInfo& payment)
{
    std::vector<FieldProblem> problems;
    if (payment.Payer.PayAccNo.trimmed().isEmpty())
        problems.push_back({QStringLiteral("付款账号"), QStringLiteral("不能为空")});
    if (payment.Payee.RcvAccNo.trimmed().isEmpty())
        problems.push_back({QStringLiteral("收款账号"), QStringLiteral("不能为空")});
    addLineFieldProblems(problems, PayerLineFields(payment.Payer));
    addLineFieldProblems(problems, PayeeLineFields(payment.Payee));
    if (QString reason = LineTextProblem(payment.Usage); !reason.isEmpty())
        problems.push_back({kUsageName, std::move(reason)});
    // Because of the else, an amount that is zero or less is not also judged for its cents.
    if (payment.Money <= Currency())
        problems.push_back({kMoneyName, QStringLiteral("必须大于0")});
    else if (GoesBelowCent(payment.Money))
        problems.push_back({kMoneyName, QStringLiteral("最多只能有两位小数")});
    return problems;
}

bool PaysItsOwnAccount(const TPayerInfo& payer, const TPayeeInfo& payee)
{
    return payee.IsQRB == u"1" && payee.RcvAccNo == payer.PayAccNo;
}

bool AuthorisedPaysUnsigned(const TPayerInfo& payer, const TPayeeInfo& payee)
{
    return IsAuthorisedPayer(payer) && !IsSignedAccount(payee.RightType);
}

std::vector<FieldProblem> PartyRuleProblems(const TPayMoneyInfo& payment)
{
    std::vector<FieldProblem> problems;
    if (PaysItsOwnAccount(payment.Payer, payment.Payee))
        problems.push_back({kPayeeAccName, QStringLiteral("与付款账号是同一个账户")});
    if (AuthorisedPaysUnsigned(payment.Payer, payment.Payee))
        problems.push_back({kPayeeAccName, QStringLiteral("不是签约账户，授权付款账户只能付给签约账户")});
    return problems;
}

// The checks run in order: too large, then not above zero, then more than two decimals. A 14-digit
// integer part fails to parse only for its size, so it gets the digit-limit message.
std::optional<FieldProblem> RecordAmountProblem(QStringView text)
{
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount && isTooLargeNumber(text))
        return FieldProblem{kMoneyName, QStringLiteral("过大，整数部分最多%1位").arg(MaxAmountDigits)};
    // Unparsable text lands here as well. The field is left empty because the reason already names
    // the amount.
    if (amount.value_or(Currency()) <= Currency())
        return FieldProblem{{}, QStringLiteral("金额必须大于0")};
    // This is tested on the text, so "1.234" is refused even if it parses to a positive amount.
    if (HasMoreThanTwoDecimals(text))
        return FieldProblem{kMoneyName, QStringLiteral("最多只能有两位小数")};
    return std::nullopt;
}

std::optional<FieldProblem> FirstPaymentProblem(const TPayMoneyInfo& payment)
{
    std::vector<FieldProblem> problems = PaymentRuleProblems(payment);
    if (problems.empty())
        return std::nullopt;
    return std::move(problems.front());
}

QString FieldProblemMessage(const FieldProblem& problem)
{
    return problem.text() + QStringLiteral("，请修改!");
}

// Stops at the first failing rule, so the dialog shows one box and focuses one control. The order
// is: the two choices, who may pay whom, the accounts' own fields, the purpose, then the amount.
std::optional<PaymentEntryProblem> CheckPaymentEntry(const TPayerInfo& payer, const TPayeeInfo& payee,
                                                     const QString& usageText, const QString& amountText)
{
    if (payer.PayAccNo.isEmpty())
        return problem(QStringLiteral("请选择付款账户!"), kFocusPayer);
    if (payee.RcvAccNo.isEmpty())
        return problem(QStringLiteral("请选择收款账户!"), kFocusPayee);
    if (PaysItsOwnAccount(payer, payee))
        return problem(QStringLiteral("付款和收款不能是同一个账户!"), kFocusPayee);
    if (AuthorisedPaysUnsigned(payer, payee))
        return problem(QStringLiteral("授权付款账户对应的收款账户必须是签约的!"), kFocusPayee);
    // Accounts come from the books, which may hold what no record line can carry.
    if (const auto field = PayerLineProblem(payer))
        return problem(FieldProblemMessage(*field), kFocusPayer);
    if (const auto field = PayeeLineProblem(payee))
        return problem(FieldProblemMessage(*field), kFocusPayee);
    // Emptiness is tested on the trimmed purpose, but LineTextProblem sees the purpose as typed.
    if (usageText.trimmed().isEmpty())
        return problem(QStringLiteral("请输入用途!"), u"ComUsage");
    if (QString reason = LineTextProblem(usageText); !reason.isEmpty())
        return problem(FieldProblemMessage({kUsageName, reason}), u"ComUsage");
    // EnteredAmount turns "abc" into 0, so unparsable text and "-5" both get the request for a
    // correct amount.
    if (EnteredAmount(amountText) <= Currency())
        return problem(QStringLiteral("请输入正确的金额!"), u"EditMoney");
    if (HasMoreThanTwoDecimals(amountText))
        return problem(QStringLiteral("金额最多只能有两位小数!"), u"EditMoney");
    return std::nullopt;
}

void TakePaymentEntry(TPayMoneyInfo& payment, const TPayerInfo& payer, const TPayeeInfo& payee,
                      const QString& usageText, const QString& amountText)
{
    payment.Payer.Assign(payer);
    payment.Payee.Assign(payee);
    payment.Usage = Gbk::leftBytes(usageText, UsageMaxBytes);
    // Unparsable text would be stored as 0 here, so this call relies on CheckPaymentEntry having
    // passed.
    payment.Money = EnteredAmount(amountText);
}
