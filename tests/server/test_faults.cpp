#include "linktest.h"

namespace {

class FaultTest : public LinkTest
{
protected:
    // Asks the trade type through Send2Srv and checks the reply as every screen does.
    QString tradeTypeError()
    {
        RSend2Srv request;
        request.Url = Server().URL + MainPlatV6Path();
        request.Headers = FormContentType();
        request.PostData = FormBody().addSessionHead(QStringLiteral("NC1001")).addCommonTail().bytes();
        // The lambda captures request by reference, so CheckReply reads the Reply that Send2Srv
        // filled in during the same call.
        return ResponseErrorOf([&request] {
            TGetData::Send2Srv(request);
            CheckReply(ReplyDocument(request.Reply));
        });
    }
};

// Both the "cannot-display" and "unavailable" faults end in this one message.
const QString kBusy =
    QStringLiteral("返回信息为服务器暂时不能访问,原因可能是网银服务器忙或网络故障,请稍后再试!");
// Empty, malformed and slow replies all end in this single message rather than in distinct errors.
const QString kNetwork = QStringLiteral("网络通讯故障，请稍后再试！");

} // namespace

TEST_F(FaultTest, EachFaultGivesItsMessageWithinTheLimit)
{
    ASSERT_TRUE(bank.isListening());
    logOn();
    // Baseline before any fault is set, so a different text inside the loop can only come from the
    // fault.
    ASSERT_EQ(tradeTypeError(), QStringLiteral("<none>"));
    // Only the "error" rows use code and message. The first row shows the rule: message 账户状态异常 and
    // code 0130Z0000001 give 信息提示\r\r账户状态异常。(0130Z0000001). The 0130Z1108005 row shows that this
    // code gets a fixed certificate text instead of the server's message.
    const struct
    {
        QString kind;
        QString code;
        QString message;
        QString expected;
    } cases[] = {
        {QStringLiteral("error"), QStringLiteral("0130Z0000001"), QStringLiteral("账户状态异常"),
         QStringLiteral("信息提示\r\r账户状态异常。(0130Z0000001)")},
        {QStringLiteral("error"), QStringLiteral("0130Z1108005"), QStringLiteral("证书已失效"),
         QStringLiteral("信息提示\r证书不正确，请重新登录！")},
        {QStringLiteral("cannot-display"), {}, {}, kBusy},
        {QStringLiteral("unavailable"), {}, {}, kBusy},
        {QStringLiteral("too-quick"), {}, {}, QStringLiteral("用户两次提交时间间隔太短，请稍后提交！")},
        {QStringLiteral("empty"), {}, {}, kNetwork},
        {QStringLiteral("malformed"), {}, {}, kNetwork},
        {QStringLiteral("slow"), {}, {}, kNetwork},
    };
    for (const auto& c : cases) {
        // A slow reply comes long after the limit: the message shows that the wait was given up.
        bank.setFault(QStringLiteral("NC1001"), c.kind, c.code, c.message, kPostLimitMs + 5000);
        // The kind is streamed into the failure output so a failing row can be identified.
        EXPECT_EQ(tradeTypeError(), c.expected) << qUtf8Printable(c.kind);
    }
    // After clearing, the same request must pass again, so no fault state lingers in the client.
    bank.clearFault(QStringLiteral("NC1001"));
    EXPECT_EQ(tradeTypeError(), QStringLiteral("<none>"));
}

TEST_F(FaultTest, AWrongSessionKeyIsRefused)
{
    ASSERT_TRUE(bank.isListening());
    logOn();
    // Overwriting the key after logon makes the request carry a key the bank never issued.
    Session().SKEY = QStringLiteral("forged");
    EXPECT_EQ(tradeTypeError(), QStringLiteral("信息提示\r\r会话已失效，请重新登录。(0130Z0000110)"));
}

TEST_F(FaultTest, AValueHoldingAFieldStaysOneValue)
{
    ASSERT_TRUE(bank.isListening());
    logOn();
    // The value holds &, =, % and +, the separators and escape characters of form encoding. Sent
    // raw, it would split into extra fields TXCODE=X, SKEY= and a=50%+1.
    const QString sneaky = QStringLiteral("备注&TXCODE=X&SKEY=&a=50%+1");
    RSend2Srv request;
    request.Url = Server().URL + MainPlatV6Path();
    request.Headers = FormContentType();
    request.PostData = FormBody()
                           .addSessionHead(QStringLiteral("NC1001"))
                           .add(QStringLiteral("NOTE"), sneaky)
                           .addCommonTail()
                           .bytes();
    TGetData::Send2Srv(request);
    EXPECT_NO_THROW(CheckReply(ReplyDocument(request.Reply)));
    const BankdProcess::Received received = bank.received(QStringLiteral("NC1001"));
    EXPECT_EQ(received.count, 1);
    // Exactly one TXCODE and one SKEY shows the copies inside NOTE never became fields of their
    // own.
    EXPECT_EQ(received.countOf(QStringLiteral("TXCODE")), 1);
    EXPECT_EQ(received.countOf(QStringLiteral("SKEY")), 1);
    EXPECT_EQ(received.field(QStringLiteral("NOTE")), sneaky);
    EXPECT_EQ(received.countOf(QStringLiteral("a")), 0);
    // No request was recorded under the injected TXCODE X either.
    EXPECT_EQ(bank.received(QStringLiteral("X")).count, 0);
}

TEST_F(FaultTest, QueryTradeTypeAsksOncePerLogonAndAgainAfterAFailure)
{
    ASSERT_TRUE(bank.isListening());
    logOn();
    bank.setFault(QStringLiteral("NC1001"), QStringLiteral("too-quick"));
    // A failed query returns -1, shows the bank's message in a box captioned 错误, and leaves
    // TradeType at -1.
    EXPECT_EQ(QueryTradeType(), -1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("用户两次提交时间间隔太短，请稍后提交！")});
    EXPECT_EQ(dialogs.shown().value(0).caption, QStringLiteral("错误"));
    EXPECT_EQ(Session().TradeType, -1);

    bank.clearFault(QStringLiteral("NC1001"));
    // Two calls but a bank count of 2 (the failed one plus one success). A failure is asked again,
    // while a success is kept and not re-sent.
    EXPECT_EQ(QueryTradeType(), 1);
    EXPECT_EQ(QueryTradeType(), 1);
    EXPECT_EQ(bank.received(QStringLiteral("NC1001")).count, 2);
    EXPECT_EQ(bank.received(QStringLiteral("NC1001")).path, MainPlatV6Path());
}
