/*
 * Shared builders and projections for the book tests. MakePayer and MakePayee fill only the
 * account number and the fields the cases inspect, and derive a name from the account when none is
 * given. The Accounts template reads one string member of every record through a pointer to
 * member, so a whole book compares as a QStringList. PrintTo makes gtest show mismatching QStrings
 * as text.
 */
#pragma once

#include "records/payinfo.h"

#include <QStringList>

#include <initializer_list>
#include <ostream>

using namespace Qt::StringLiterals;

// Failed comparisons print texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Small records for the book tests: the account number and the fields a case looks at.

inline TPayerInfo MakePayer(const QString& accNo, const QString& name = {}, const QString& group = {})
{
    TPayerInfo payer;
    payer.PayAccNo = accNo;
    // An empty name becomes 单位 plus the account; account "7", for example, gives "单位7", so every
    // record has a distinct name.
    payer.PayAccName = name.isEmpty() ? QStringLiteral("单位") + accNo : name;
    payer.SortId = group;
    return payer;
}

inline TPayeeInfo MakePayee(const QString& accNo, const QString& isQrb, const QString& ubankNo = {},
                            const QString& name = {})
{
    TPayeeInfo payee;
    payee.RcvAccNo = accNo;
    // An empty name becomes 收款 plus the account; account "400" gives "收款400", the name the local
    // merge tests expect.
    payee.RcvAccName = name.isEmpty() ? QStringLiteral("收款") + accNo : name;
    payee.IsQRB = isQrb;
    payee.UbankNo = ubankNo;
    return payee;
}

// Returns the member named by key for each record, in record order; the three wrappers below fix
// it to account numbers or payee names.
template <class Record> QStringList Accounts(const std::vector<Record>& records, QString Record::*key)
{
    QStringList accounts;
    for (const Record& record : records)
        accounts.append(record.*key);
    return accounts;
}

inline QStringList PayerAccounts(const PayerList& payers)
{
    return Accounts(payers, &TPayerInfo::PayAccNo);
}

inline QStringList PayeeAccounts(const PayeeList& payees)
{
    return Accounts(payees, &TPayeeInfo::RcvAccNo);
}

inline QStringList PayeeNames(const PayeeList& payees)
{
    return Accounts(payees, &TPayeeInfo::RcvAccName);
}

// Builds an expected list from UTF-16 literals, so expectations read as L({u"1", u"2"}).
inline QStringList L(std::initializer_list<const char16_t*> items)
{
    QStringList list;
    for (const char16_t* item : items)
        list.append(QString::fromUtf16(item));
    return list;
}
