#pragma once

#include "bankd/bankserver.h"

// The stand-in's service paths.
inline QString MainPlatV5()
{
    return QStringLiteral("/NQRB/NECV5B2BMainPlat");
}
inline QString MainPlatV6()
{
    return QStringLiteral("/NQRB/NECV6B2BMainPlat");
}

// Each group of transactions registers itself through one of these, called from
// RegisterTransactions in transactions.cpp.
void RegisterLogonTransactions(BankServer& server);
void RegisterBatchTransactions(BankServer& server);
void RegisterPayDeductTransactions(BankServer& server);
void RegisterQueryTransactions(BankServer& server);
