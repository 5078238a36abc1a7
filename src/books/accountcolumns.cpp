/*
 * Supplies the seven grid column titles for payer and payee lists and the text of each cell:
 * column 0 gives the row number and each of the other six shows one value of the account.
 */
#include "books/accountcolumns.h"

QStringList PayerColumnTitles()
{
    return {QStringLiteral("序号"),       QStringLiteral("付款账号"), QStringLiteral("付款账户名称"),
            QStringLiteral("开户行全称"), QStringLiteral("分组名称"), QStringLiteral("账户别名"),
            QStringLiteral("账户类别")};
}

QStringList PayeeColumnTitles()
{
    return {QStringLiteral("序号"),       QStringLiteral("收款账号"), QStringLiteral("收款账户名称"),
            QStringLiteral("开户行全称"), QStringLiteral("分组名称"), QStringLiteral("账户别名"),
            QStringLiteral("所属银行")};
}

// Out-of-range indexes and unknown columns give an empty string rather than failing; column 0 is
// the index plus one, so the record at index 4 shows as 5.
QString AccountCellText(const PayerList& payers, int column, int index)
{
    if (index < 0 || size_t(index) >= payers.size())
        return {};
    const TPayerInfo& payer = payers[size_t(index)];
    switch (column) {
    case 0:
        return QString::number(index + 1);
    case 1:
        return payer.PayAccNo;
    case 2:
        return payer.PayAccName;
    case 3:
        return payer.CounterName;
    case 4:
        return payer.SortId;
    case 5:
        return payer.AccAlias;
    // The last column shows text derived from the record through RightTypeText, not the raw field
    // that the sheet export writes.
    case 6:
        return RightTypeText(payer);
    default:
        return {};
    }
}

QString AccountCellText(const PayeeList& payees, int column, int index)
{
    if (index < 0 || size_t(index) >= payees.size())
        return {};
    const TPayeeInfo& payee = payees[size_t(index)];
    switch (column) {
    case 0:
        return QString::number(index + 1);
    case 1:
        return payee.RcvAccNo;
    case 2:
        return payee.RcvAccName;
    case 3:
        return payee.CounterName;
    case 4:
        return payee.SortID;
    case 5:
        return payee.AccAlias;
    case 6:
        return BankKindText(payee);
    default:
        return {};
    }
}
