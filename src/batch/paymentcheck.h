#pragma once

#include "records/payinfo.h"

#include <QString>

#include <optional>
#include <vector>

// The payment entry dialog's rules, apart from its widgets.

// The most a purpose holds, in GBK bytes.
constexpr int UsageMaxBytes = 30;

// The amount typed: 0 when it is no number.
Currency EnteredAmount(const QString& text);

// What a failed OK check shows, and the control (by object name) that gets the focus.
struct PaymentEntryProblem
{
    QString message;
    QString focus;
};

// The checks of the OK button, in their order; nullopt when the payment may be taken.
std::optional<PaymentEntryProblem> CheckPaymentEntry(const TPayerInfo& payer, const TPayeeInfo& payee,
                                                     const QString& usageText, const QString& amountText);

// The rules every payment of a batch keeps, whatever brought it in (entry, import, work file):
// both accounts given, every field fit for the record line, an amount above 0 in whole cents.
// Every broken rule, in field order.
std::vector<FieldProblem> PaymentRuleProblems(const TPayMoneyInfo& payment);
std::optional<FieldProblem> FirstPaymentProblem(const TPayMoneyInfo& payment);

// The payment dialog's rules of who may pay whom, which a payment imported or kept from an
// earlier run has not met: a 澄行 payee that is the paying account itself, and an authorised
// payer paying an account that is not signed. Both refused, in that order.
bool PaysItsOwnAccount(const TPayerInfo& payer, const TPayeeInfo& payee);
bool AuthorisedPaysUnsigned(const TPayerInfo& payer, const TPayeeInfo& payee);
std::vector<FieldProblem> PartyRuleProblems(const TPayMoneyInfo& payment);

// The amount of a record line or a spreadsheet cell as written: nullopt when it is above 0 in
// whole cents. More than 13 integer digits is too large for any amount.
std::optional<FieldProblem> RecordAmountProblem(QStringView text);

// The text of a refused field in a box: "用途含有分隔符“|”，请修改!".
QString FieldProblemMessage(const FieldProblem& problem);

// "0" when the payee is none of the customer's signed accounts: payers are then limited to
// signed ones. Empty otherwise.
QString PayerFilterFor(const TPayeeInfo& payee);
// "0" when the payer is an authorised account, which may pay only to signed accounts.
QString PayeeModeFor(const TPayerInfo& payer);
bool IsAuthorisedPayer(const TPayerInfo& payer);
bool IsSignedAccount(const QString& rightType);

// Fills the payment from the dialog's accepted state.
void TakePaymentEntry(TPayMoneyInfo& payment, const TPayerInfo& payer, const TPayeeInfo& payee,
                      const QString& usageText, const QString& amountText);
