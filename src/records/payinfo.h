#pragma once

#include "records/currency.h"
#include "records/xmlstore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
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
    // The same, false for a payment whose children come otherwise.
    bool ReadFromXML(pugi::xml_node element);
    // Fills element, which the caller has appended for the payment.
    void SaveToXML(pugi::xml_node element) const override;
    // The "|" record line of the upload file; index is the 1-based position in the batch.
    QString ToLine(int index) const;
    // False for a line of fewer than 14 or more than 17 items, or an amount not above 0.
    bool FromLine(const QString& line);
};

// The most items a record line holds: 16 fields and the empty rest after the closing "|".
constexpr qsizetype MaxLineItems = 17;

// A text that a record line carries, with the name the clerk knows its field by.
struct LineField
{
    const char16_t* name;
    const QString* text;
};
std::array<LineField, 3> PayerLineFields(const TPayerInfo& payer);
std::array<LineField, 9> PayeeLineFields(const TPayeeInfo& payee);

// Why text cannot be a field of a record line, or empty when it can: a "|" would shift every later
// field, a line break would end the line early (and its rest be read as another payment), another
// control character has no place in the bank's file, and the file is GBK.
QString LineTextProblem(QStringView text);

// A field refused with the reason: "用途" + "含有分隔符“|”".
struct FieldProblem
{
    QString field;
    QString reason;
    QString text() const { return field + reason; }
};
// The first of the fields whose text cannot go into a record line.
std::optional<FieldProblem> FirstLineFieldProblem(std::span<const LineField> fields);
std::optional<FieldProblem> PayerLineProblem(const TPayerInfo& payer);
std::optional<FieldProblem> PayeeLineProblem(const TPayeeInfo& payee);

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
