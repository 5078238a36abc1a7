#pragma once

#include "queries/querybodies.h"
#include "shell/queryconventions.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The transaction-flow query apart from its widgets: the status filter of each family, the
// status texts of the older replies, the account captions and the check of the criteria.

// The newer family's status filter, in the order the box offers it, with the values sent.
QStringList DealV6StatusTexts();
QString DealV6StatusValue(const QString& text); // empty for "全部" and unknown texts
// The older family's filter as the form offers it; the value sent is the index.
QStringList DealV5StatusTexts();
QStringList DealDateTypeTexts();

// The status text of an older reply's code: in the grid every code has one (unknown: empty);
// the receipt panel knows no "C" and keeps its text for any code it does not know (nullopt).
QString DealV5StatusText(const QString& code);
std::optional<QString> DealV5ReceiptStatusText(const QString& code);

// The status a row must have for its receipt.
QString DealSuccessStatus(QueryFamily family);
inline QString DealOnlySuccessMessage()
{
    return QStringLiteral("只有成功单据才能够进行电子回单打印。");
}

// The download's and the export's first checks.
inline QString LogonFirstMessage()
{
    return QStringLiteral("请先登陆！");
}
inline QString QueryFirstMessage()
{
    return QStringLiteral("请先进行查询！");
}

// "name   number   currency   bank   " and 授权 / 签约 after the account type 0 / 1.
QString DealAccountCaption(const TACCItem& account);

// The inputs of the criteria panel as the clerk left them.
struct TDealInputs
{
    int StatusIndex = 0;
    QString StatusText;
    int DateTypeIndex = 0;
    QString BeginDate;
    QString EndDate;
    QString StartMoney;
    QString EndMoney;
    QString CreditNo;
    QString RevName;
    QString RevAcc;
    QString AccountText;               // the account box's text
    const TACCItem* Account = nullptr; // its entry's account; none for "***请选择***"
};

// The criteria to store, or the first failed check. Empty dates are allowed.
std::variant<TDealSelItem, QueryInputProblem> MakeDealSelItem(QueryFamily family, const TDealInputs& inputs);

// The result data set's fields, and those the grid shows with their widths.
QStringList DealFieldNames();
void DefineDealFields(TRecordSet& dataSet);
struct TGridColumn
{
    QString Field;
    int Width;
};
QList<TGridColumn> DealGridColumns();
