#pragma once

#include "server/request.h"
#include "server/transport.h"
#include "support/bankdprocess.h"

#include <QList>
#include <QString>

// Each link fault the stand-in bank can give a transaction, with the message the clerk reads.
struct LinkFault
{
    QString kind;
    QString message;
};

inline QList<LinkFault> LinkFaults()
{
    const QString busy =
        QStringLiteral("返回信息为服务器暂时不能访问,原因可能是网银服务器忙或网络故障,请稍后再试!");
    const QString broken = QStringLiteral("网络通讯故障，请稍后再试！");
    return {{QStringLiteral("error"), QStringLiteral("信息提示\r\r账户已冻结。(0130Z0009999)")},
            {QStringLiteral("cannot-display"), busy},
            {QStringLiteral("unavailable"), busy},
            {QStringLiteral("too-quick"), QStringLiteral("用户两次提交时间间隔太短，请稍后提交！")},
            {QStringLiteral("empty"), broken},
            {QStringLiteral("malformed"), broken},
            {QStringLiteral("slow"), broken},
            {QStringLiteral("hang-up"), broken}};
}

// Switches fault on for txCode; a slow reply outlasts the shortened time limits.
inline void SetLinkFault(BankdProcess& bank, const QString& txCode, const LinkFault& fault)
{
    if (fault.kind == u"slow")
        SetTransportLimitsForTests({400, 400, 400});
    bank.setFault(txCode, fault.kind, QStringLiteral("0130Z0009999"), QStringLiteral("账户已冻结"), 1500);
}

// The faults after which the request went out whole and no reply came back.
inline bool LosesTheReply(const LinkFault& fault)
{
    return fault.kind == u"empty" || fault.kind == u"slow" || fault.kind == u"hang-up";
}

// The faults that are the bank's own refusal (an error reply, "too soon"): it did not act.
inline bool BankRefused(const LinkFault& fault)
{
    return fault.kind == u"error" || fault.kind == u"too-quick";
}

// What a screen that sends money says for the fault. Only the bank's own refusals keep their
// message; after any other the bank may have acted on the request, and the clerk is told where to
// look (whereToCheck) before sending it again.
inline QString MoneyFaultMessage(const LinkFault& fault, const QString& whereToCheck)
{
    if (BankRefused(fault))
        return fault.message;
    return LosesTheReply(fault) ? LostReplyMessage(whereToCheck) : UnreadableReplyMessage(whereToCheck);
}
