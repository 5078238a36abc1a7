#include "bankd/transactions.h"

void RegisterTransactions(BankServer& server)
{
    RegisterLogonTransactions(server);
    RegisterBatchTransactions(server);
    RegisterQueryTransactions(server);
}
