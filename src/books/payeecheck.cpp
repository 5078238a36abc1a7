/*
 * Checks the payee dialog's input in a fixed order and returns the first problem, then writes an
 * accepted dialog's choices into a payee record. The account number is checked first, then the
 * name, each for empty and then unfit text, and then the checks for the chosen kind. Each problem
 * carries the object name of the control to focus, and selectText where the typed text must be
 * changed.
 */
#include "books/payeecheck.h"

namespace {

DialogProblem Empty(const QString& label, const QString& ending, const QString& focus)
{
    // For example "收款账号：" + "不能空，请填写！"; selectText stays false.
    return {label + ending, focus};
}

const QString& MustFill()
{
    // A function-local static, built once, so the returned reference stays valid.
    static const QString text = QStringLiteral("不能空，请填写！");
    return text;
}

const QString& MustChoose()
{
    static const QString text = QStringLiteral("不能空，请选择！");
    return text;
}

// A typed text that would shift or break the record lines of the payments made with this payee.
std::optional<DialogProblem> Unfit(const QString& label, const QString& text, const QString& focus)
{
    const QString reason = LineTextProblem(text);
    if (reason.isEmpty())
        return std::nullopt;
    return DialogProblem{label + reason + QStringLiteral("，请修改！"), focus, true};
}

std::optional<DialogProblem> CheckQrbPayee(const PayeeDialogInput& input, const QString& accNo,
                                           const FindPayeeFn& findPayeeAny)
{
    // An empty opening account number means the dialog was opened for a new payee.
    const bool isNew = input.openedAccNo.isEmpty();
    // Branch and outlet are required only when the fields are editable or the payee is new; an
    // existing payee opened read-only skips them.
    if (input.editable || isNew) {
        if (!input.branchChosen)
            return Empty(QStringLiteral("一级分行："), MustChoose(), QStringLiteral("comBranch"));
        if (!input.counterChosen)
            return Empty(QStringLiteral("开户机构："), MustChoose(), QStringLiteral("ComCounter"));
    }
    // No payee in either book has this number, so the check passes.
    if (!findPayeeAny(accNo))
        return std::nullopt;
    const QString prefix = QStringLiteral("账号[") + accNo + QStringLiteral("]在收款名册中已经存在");
    // A new payee, or a number changed to one already in the books, is a duplicate. A payee that
    // keeps its own number passes only if it was opened as 澄行; a switch from another bank is
    // refused.
    if (isNew || accNo != input.openedAccNo)
        return DialogProblem{prefix + QStringLiteral("！"), QStringLiteral("EditAccNo"), true};
    if (input.openedAsQrb)
        return std::nullopt;
    return DialogProblem{prefix + QStringLiteral("，不允许修改账户类别！"), QStringLiteral("EditAccNo"),
                         true};
}

std::optional<DialogProblem> CheckOtherBankPayee(const PayeeDialogInput& input)
{
    const QString label = QStringLiteral("开户机构：");
    const QString focus = QStringLiteral("comUCounter");
    // Quick mode needs a chosen outlet; hand mode needs non-blank typed text that also passes the
    // line-text check.
    if (input.quickMode)
        return input.outletChosen ? std::nullopt : std::optional(Empty(label, MustChoose(), focus));
    if (input.typedOutlet.trimmed().isEmpty())
        return Empty(label, QStringLiteral("不能空，请输入！"), focus);
    return Unfit(label, input.typedOutlet, focus);
}

} // namespace

std::optional<DialogProblem> CheckPayeeDialog(const PayeeDialogInput& input, const FindPayeeFn& findPayeeAny)
{
    // Checks use the trimmed number, and WritePayeeBack trims it again when storing.
    const QString accNo = input.accNo.trimmed();
    if (accNo.isEmpty())
        return Empty(QStringLiteral("收款账号："), MustFill(), QStringLiteral("EditAccNo"));
    if (auto problem = Unfit(QStringLiteral("收款账号："), accNo, QStringLiteral("EditAccNo")))
        return problem;
    if (input.name.trimmed().isEmpty())
        return Empty(QStringLiteral("账户名称："), MustFill(), QStringLiteral("EditName"));
    if (auto problem = Unfit(QStringLiteral("账户名称："), input.name.trimmed(), QStringLiteral("EditName")))
        return problem;
    if (input.kind == PayeeKind::Qrb)
        return CheckQrbPayee(input, accNo, findPayeeAny);
    return CheckOtherBankPayee(input);
}

void WritePayeeBack(TPayeeInfo& payee, const PayeeDialogChoice& choice)
{
    payee.RcvAccNo = choice.accNo.trimmed();
    payee.RcvAccName = choice.name.trimmed();
    payee.SortID = choice.group;
    payee.AccAlias = choice.alias;
    // Branch and counter are overwritten only when chosen, and the counter only together with a
    // branch; otherwise the old values stay. The other-bank fields are cleared.
    if (choice.kind == PayeeKind::Qrb) {
        if (choice.branch) {
            payee.BranchName = choice.branch->name;
            payee.BranchCode = choice.branch->code;
            if (choice.counter) {
                payee.CounterName = choice.counter->name;
                payee.CounterNo = choice.counter->number;
                payee.UbankNo = choice.counter->ubankNo;
            }
        }
        payee.IsQRB = QStringLiteral("1");
        payee.BankCode.clear();
        payee.AreaProv.clear();
        payee.AreaCode.clear();
        return;
    }
    // For another bank, the 澄行 branch fields are cleared and CounterName and UbankNo hold the
    // outlet.
    payee.IsQRB = QStringLiteral("0");
    payee.BranchName.clear();
    payee.BranchCode.clear();
    payee.CounterNo.clear();
    payee.BankCode = choice.bankCode;
    payee.CounterName = choice.outletName;
    payee.UbankNo = choice.outletUbank;
    payee.AreaProv = choice.province;
    payee.AreaCode = choice.cityCode;
}
