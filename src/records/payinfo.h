#pragma once

#include "records/currency.h"
#include "records/xmlstore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One of the customer's own paying accounts. Field names are the XML element names.
class TPayerInfo final : public TPayInfoBase
{
public:
    QString PayAccNo; // the key of the payer book
    QString PayAccName;
    QString BranchName;
    QString BranchCode;
    QString CounterName;
    QString CounterNo;
    QString UbankNo;
    QString Status;
    QString ExchangeNo;
    QString SortId;    // group name
    QString RightType; // "0" signed (签约), "1" authorised (授权)
    QString AccOrder;
    Currency Balance;
    QString BalanceDate;
    QString CurType;
    QString AccAlias;

    void LoadFromXML(pugi::xml_node element) override;
    // Writes ExchangeNo, when there is one, after the other fields.
    void SaveToXML(pugi::xml_node parent) const override;
    void Assign(const TPayerInfo& other); // every field, ExchangeNo included
};

// One receiving account, at 澄行 (IsQRB "1") or at another bank.
class TPayeeInfo final : public TPayInfoBase
{
public:
    QString RcvAccNo; // the key of the payee books
    QString RcvAccName;
    QString BranchName;
    QString BranchCode;
    QString CounterName;
    QString CounterNo;
    QString UbankNo;
    QString ExchangeNo;
    QString Status;
    QString IsQRB;
    QString SortID;
    QString RightType;
    QString AccOrder;
    QString CurType;
    QString AccAlias;
    QString BankCode;
    QString AreaCode;
    QString AreaProv;

    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node parent) const override;
    void Assign(const TPayeeInfo& other);
    void AssignFromPayer(const TPayerInfo& payer);
};

// One payment of the batch.
class TPayMoneyInfo final : public TPayInfoBase
{
public:
    TPayerInfo Payer;
    TPayeeInfo Payee;
    Currency Money;
    QString Usage;
    QString SerialNo; // spreadsheet import and export only
    QString Remark;   // spreadsheet import and export only

    // Reads the children by position, as SaveToXML writes them: "PayerList", "PayeeList", "Usage",
    // "Money". A payment whose children come otherwise is left unchanged.
    void LoadFromXML(pugi::xml_node element) override;
    // Fills element, which the caller has appended for the payment.
    void SaveToXML(pugi::xml_node element) const override;
    // The "|" record line of the upload file; index is the 1-based position in the batch.
    QString ToLine(int index) const;
    // False for a line of fewer than 14 items or an amount not above 0.
    bool FromLine(const QString& line);
};

using PayerList = std::vector<TPayerInfo>;
using PayeeList = std::vector<TPayeeInfo>;

// A payee as the 18 cells of a spreadsheet row, in field declaration order (RcvAccNo ... AccAlias,
// BankCode, AreaCode, AreaProv), and back from trimmed cells; missing cells give empty fields.
QStringList PayeeColumns(const TPayeeInfo& payee);
TPayeeInfo PayeeFromColumns(const QStringList& cells);
// The payees of a worksheet's rows: one per row whose first cell is not blank; reading stops at
// the 51st blank row in a row. There is no header row.
PayeeList PayeesFromRows(const QList<QStringList>& rows);

QString RightTypeText(const TPayerInfo& payer);
QString BankKindText(const TPayeeInfo& payee);

extern const TInfoConfig PayerConfig;
extern const TInfoConfig PayeeConfig;
extern const TInfoConfig LocalPayeeConfig;
