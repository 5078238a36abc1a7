#pragma once

#include "records/xmlstore.h"

#include <QString>
#include <QStringList>

#include <vector>

// A fiscal payer account (CertPayer.xml).
class TCertPayer final : public TPayInfoBase
{
public:
    QString AccNo;
    QString AccName;
    QString CounterName; // the account's bank branch

    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node parent) const override;
};

// A fiscal payee account (CertPayee.xml).
class TCertPayee final : public TPayInfoBase
{
public:
    QString AccNo;
    QString AccName;
    QString CounterName;
    QString UBankNo;  // the People's Bank inter-bank number, needed for other banks
    QString IsQRB;    // "1" at 澄行, anything else another bank
    QString IsPsnAcc; // "P" personal (对私), anything else corporate (对公)

    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node parent) const override;
};

// One set of budget classifications (CertAddInfo.xml).
class TCertAddInfo final : public TPayInfoBase
{
public:
    QString BudgetManage;
    QString FuncType;
    QString EconomyType;
    QString PayoutType;
    QString BudgetSource;
    QString ProjectId;

    void LoadFromXML(pugi::xml_node element) override;
    void SaveToXML(pugi::xml_node parent) const override;
};

// One fiscal payment of the list; it lives in memory and in exported files only.
class TUserInput
{
public:
    QString SeqNo; // from an imported line; neither shown nor edited
    QString PayAccNo;
    QString PayAccName;
    QString RcvBankFlag; // "1-澄行", "0-他行" (entry screen) or "2-他行" (import)
    QString RcvAccNo;
    QString RcvAccName;
    QString PayBankName;
    QString RcvBankName;
    QString RcvUBankNo;
    QString BudgetManage;
    QString FuncType;
    QString EconomyType;
    QString PayoutType;
    QString BudgetSource;
    QString ProjectId;
    QString VoucherNo;
    QString Usage;
    QString Remark;
    QString Amount;  // decimal text, above 0
    QString AccKind; // "对公账号" or "对私账号"

    // The 21 "|"-separated items of the fiscal payment file; n is the 1-based position in the list.
    QString ToLine(int n) const;
    QStringList ToItems(int n) const;
    // False, leaving the record unchanged, for fewer than 21 items or an amount that is not above 0
    // once rounded to four decimals. Items past the 21st are ignored.
    bool FromLine(const QString& line);
    bool FromItems(const QStringList& items);
};

extern const TInfoConfig CertPayerConfig;
extern const TInfoConfig CertPayeeConfig;
extern const TInfoConfig CertAddInfoConfig;

using CertPayerList = std::vector<TCertPayer>;
using CertPayeeList = std::vector<TCertPayee>;
using CertAddInfoList = std::vector<TCertAddInfo>;
