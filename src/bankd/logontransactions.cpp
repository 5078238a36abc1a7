/*
 * Registers logon and two transactions read once the operator is known. Logon checks the operator
 * against the data file. For OPENTYPE "0" it stores a new session in BankState under a random
 * SKEY, which later requests present; the other two handlers read that session's customer.
 */
#include "bankd/transactions.h"

#include <random>

namespace {

// Two 64-bit draws, each zero-padded to 16 hex digits, give a 32-character key. The generator is
// seeded once, on the first call.
QString newSessionKey()
{
    static std::random_device device;
    static std::mt19937_64 generator(device());
    return QStringLiteral("%1%2")
        .arg(generator(), 16, 16, QLatin1Char('0'))
        .arg(generator(), 16, 16, QLatin1Char('0'));
}

// Uses the session's customer when there is one, else CUSTOMERID from the request, as for the
// public logon.
const BankCustomer* customerOf(const BankRequest& request, const BankState& state)
{
    return state.data.findCustomer(request.session ? request.session->customerId
                                                   : request.field(QStringLiteral("CUSTOMERID")));
}

// 690101: logon of one operator with the password from the data file.
BankReply logon(const BankRequest& request, BankState& state)
{
    const BankCustomer* customer = customerOf(request, state);
    const BankOperator* op =
        customer ? customer->findOperator(request.field(QStringLiteral("USERID"))) : nullptr;
    // An unknown customer or operator, an empty stored password and a wrong one all get the same
    // error.
    if (!op || op->password.isEmpty() || op->password != request.field(QStringLiteral("LOG_PWD")))
        return ErrorReply(QStringLiteral("0130Z0000101"),
                          QStringLiteral("客户识别号、操作员代码或登录密码错误"));
    // Any OPENTYPE other than "0" returns only that value and creates no session.
    if (op->openType != u"0")
        return RootReply({{QStringLiteral("OPENTYPE"), op->openType}});
    const QString key = newSessionKey();
    state.sessions.insert(key, {customer->id, op->id});
    ReplyFields reply{{QStringLiteral("OPENTYPE"), op->openType},
                      {QStringLiteral("CUST_ID"), customer->id},
                      {QStringLiteral("USERID"), op->id},
                      {QStringLiteral("SKEY"), key},
                      {QStringLiteral("TX_CODE"), QStringLiteral("690101")},
                      {QStringLiteral("CNAME"), state.data.updatePath}};
    // TIME is added only when the data file sets a client time.
    if (state.data.hasClientTime)
        reply.append({QStringLiteral("TIME"), state.data.clientTime});
    return RootReply(reply);
}

// 6P0010: the client announcement.
BankReply announcement(const BankRequest&, BankState& state)
{
    return RootReply({{QStringLiteral("ISHOWMSG"), state.data.showAnnouncement},
                      {QStringLiteral("MSG"), state.data.announcement}});
}

// NC1001: the customer's trade type.
BankReply tradeType(const BankRequest& request, BankState& state)
{
    const BankCustomer* customer = customerOf(request, state);
    // An unknown customer reports trade type 0.
    return RootReply({{QStringLiteral("TradeType"), QString::number(customer ? customer->tradeType : 0)}});
}

} // namespace

void RegisterLogonTransactions(BankServer& server)
{
    server.add({QStringLiteral("690101"), {MainPlatV5()}, Access::Public, logon});
    server.add({QStringLiteral("6P0010"), {MainPlatV5()}, Access::LoggedOn, announcement});
    server.add({QStringLiteral("NC1001"), {MainPlatV6()}, Access::LoggedOn, tradeType});
}
