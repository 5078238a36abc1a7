#pragma once

#include "bankd/bankserver.h"

#include <optional>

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
void RegisterParamTransactions(BankServer& server);

// The customer's element of that name under BANK (PARAMFILES, PAYDEDUCT), by its CUSTOMER attribute.
pugi::xml_node CustomerElement(const BankState& state, const char* name, const QString& customerId);
// The OPERATOR element of the session's user.
pugi::xml_node OperatorElement(const BankState& state, const BankSession& session);

// 660702 of the parameter files (paramtransactions.cpp); nothing when the request asks for none
// of them or for one the customer does not have.
std::optional<BankReply> ParamDownload(const BankRequest& request, BankState& state);
