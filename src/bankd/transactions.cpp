/*
 * Registers every transaction group with the server and looks up customer and operator elements
 * under BANK in the shared state document.
 */
#include "bankd/transactions.h"

void RegisterTransactions(BankServer& server)
{
    RegisterLogonTransactions(server);
    RegisterBatchTransactions(server);
    RegisterPayDeductTransactions(server);
    RegisterQueryTransactions(server);
    RegisterParamTransactions(server);
}

pugi::xml_node CustomerElement(const BankState& state, const char* name, const QString& customerId)
{
    // Returns the first matching child; a null node (false in a test) means the customer has none.
    for (pugi::xml_node node : state.data.document.child("BANK").children(name)) {
        if (AttributeText(node, "CUSTOMER") == customerId)
            return node;
    }
    return {};
}

pugi::xml_node OperatorElement(const BankState& state, const BankSession& session)
{
    for (pugi::xml_node customer : state.data.document.child("BANK").children("CUSTOMER")) {
        // Customers with another ID are skipped. If a matching customer has no such operator, the
        // search goes on to any later customer with the same ID.
        if (AttributeText(customer, "ID") != session.customerId)
            continue;
        for (pugi::xml_node op : customer.children("OPERATOR")) {
            if (AttributeText(op, "ID") == session.userId)
                return op;
        }
    }
    return {};
}
