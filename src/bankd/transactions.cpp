#include "bankd/transactions.h"

void RegisterTransactions(BankServer& server)
{
    RegisterLogonTransactions(server);
    RegisterBatchTransactions(server);
    RegisterPayDeductTransactions(server);
    RegisterQueryTransactions(server);
    RegisterParamTransactions(server);
}
