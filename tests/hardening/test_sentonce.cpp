#include "batch/batchupload.h"
#include "paydeduct/payconfirm.h"
#include "paydeduct/payupload.h"
#include "queries/querybodies.h"
#include "server/logon.h"
#include "server/paramdownload.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/session.h"
#include "support/testworld.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

// Each kind of request the client sends goes to the bank once and only to the bank, whatever the
// connection does: a bank that hangs up after reading gets one copy, a redirect gets nothing sent
// to its new address. The bodies are built by the code that sends them in the screens.
namespace {

// What came of one request: the message the clerk reads, and whether it came as EReplyLost.
struct Outcome
{
    QString message = QStringLiteral("<none>");
    bool lost = false;

    bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << outcome.message.toStdString() << (outcome.lost ? " (EReplyLost)" : "");
}

const QString kNetwork = QStringLiteral("网络通讯故障，请稍后再试！");
const Outcome kLost{kNetwork, true};
const Outcome kPlain{kNetwork, false};
// The pay-and-deduct screens turn EReplyLost into where to look before sending again.
const Outcome kPayDeductLost{LostReplyMessage(QStringLiteral("代发代扣结果下载")), false};

struct RequestKind
{
    const char* name;
    QString txCode;
    QString path;
    std::function<void()> send;
    Outcome hungUp; // when the bank reads it whole and closes without a word
};

TPayItem wagesProject()
{
    return {
        QStringLiteral("1"), QStringLiteral("B001"), QStringLiteral("0"), QStringLiteral("员工工资代发"), {}};
}

QList<RequestKind> RequestKinds()
{
    const auto logOn = [] {
        TLOGON logon;
        FillLogon(logon,
                  {QStringLiteral("3201000001"), QStringLiteral("000001"), QStringLiteral("demo1234")});
        TGetData::SendLogon(logon);
    };
    const auto queryPage = [] {
        TDealSelItem selection;
        selection.BeginDate = QStringLiteral("20261201");
        selection.EndDate = QStringLiteral("20261213");
        PostForm(PathFor(QueryFamily::V6), DealPageBody(QueryFamily::V6, selection));
    };
    const auto batchUpload = [] {
        PostRequest(UploadRouteFor(1).path, UploadHeaders(),
                    UploadBody({}, QStringLiteral("pay12345"), UploadRouteFor(1).txCode, Session()));
    };
    const auto payUpload = [] {
        PayUploadChoice choice;
        choice.mode = PayMode::Credit;
        choice.item = wagesProject();
        choice.use = TPayUse{QStringLiteral("1"), QStringLiteral("工资"), QStringLiteral("U01"),
                             QStringLiteral("M01"), QStringLiteral("0")};
        PostPayDeductMoney(
            PayUploadRouteFor(*choice.item).path, PayUploadHeaders(),
            PayUploadBody({QStringLiteral("6222000011112222|张三|1200.00|")}, choice, Session()));
    };
    const auto confirmation = [] {
        ConfirmInput input;
        input.password = QStringLiteral("pay12345");
        PostPayDeductMoney(MainPlatV5Path(), FormContentType(),
                           ConfirmBody(TPayConfirmation(), input, Session()));
    };
    const auto download = [] {
        const ParamRequest request = ParamDownloadRequest(ParamFile::Payer, nullptr, Session());
        PostDownload(request.path, request.body);
    };
    return {
        {"logon", QStringLiteral("690101"), MainPlatV5Path(), logOn, kPlain},
        {"query page", QStringLiteral("NN4101"), PathFor(QueryFamily::V6), queryPage, kLost},
        {"batch upload", UploadRouteFor(1).txCode, UploadRouteFor(1).path, batchUpload, kLost},
        {"pay-and-deduct upload", PayUploadRouteFor(wagesProject()).txCode,
         PayUploadRouteFor(wagesProject()).path, payUpload, kPayDeductLost},
        {"confirmation", QStringLiteral("661223"), MainPlatV5Path(), confirmation, kPayDeductLost},
        {"download", QStringLiteral("660702"), ParamDownloadRequest(ParamFile::Payer, nullptr, TUSER()).path,
         download, kLost},
    };
}

Outcome outcomeOf(const RequestKind& kind)
{
    Outcome outcome;
    try {
        kind.send();
    } catch (const EReplyLost& error) {
        outcome = {error.Message(), true};
    } catch (const EResponseError& error) {
        outcome.message = error.Message();
    }
    return outcome;
}

// A listener that only counts: a request sent to it would show as a connection.
class CountingListener
{
public:
    CountingListener()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                socket->close();
            }
        });
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int seen() { return connections + (m_server.waitForNewConnection(0) ? 1 : 0); }

    int connections = 0;

private:
    QTcpServer m_server;
};

class SentOnce : public ::testing::Test
{
protected:
    TestWorld world;
    BankdProcess& bank = world.startBank();
};

} // namespace

TEST_F(SentOnce, ABankThatHangsUpAfterReadingGetsOneCopyOfEachRequest)
{
    ASSERT_TRUE(bank.isListening());
    for (const RequestKind& kind : RequestKinds()) {
        SCOPED_TRACE(kind.name);
        bank.reset();
        bank.setFault(kind.txCode, QStringLiteral("hang-up"));
        const Outcome outcome = outcomeOf(kind);
        EXPECT_EQ(bank.received(kind.txCode).count, 1);
        EXPECT_EQ(bank.received(kind.txCode).path, kind.path);
        EXPECT_EQ(outcome.message, kind.hungUp.message);
        EXPECT_EQ(outcome.lost, kind.hungUp.lost);
    }
}

TEST_F(SentOnce, ARedirectIsALinkErrorAndNothingGoesToTheNewAddress)
{
    ASSERT_TRUE(bank.isListening());
    CountingListener elsewhere;
    for (const int status : {307, 302}) {
        for (const RequestKind& kind : RequestKinds()) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(status));
            bank.reset();
            bank.setFault(kind.txCode, QStringLiteral("redirect"), QString::number(status),
                          elsewhere.url(kind.path));
            EXPECT_EQ(outcomeOf(kind), kPlain) << "the bank answered: a redirect is no lost reply";
            EXPECT_EQ(bank.received(kind.txCode).count, 1);
        }
    }
    EXPECT_EQ(elsewhere.seen(), 0);
}

// The lost-reply signal is for a request that went out whole: one that could not go out keeps the
// plain message, and one that was answered is judged by its answer.
TEST_F(SentOnce, OnlyARequestThatWentOutWholeCanHaveItsReplyLost)
{
    ASSERT_TRUE(bank.isListening());
    const RequestKind query = RequestKinds().value(1);
    struct Case
    {
        const char* kind;
        bool lost;
    } cases[] = {
        {"hang-up", true}, {"empty", true}, {"slow", true}, {"malformed", false}, {"unavailable", false}};
    TestWorld::shortenTransportLimits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        bank.setFault(query.txCode, QString::fromLatin1(c.kind), {}, {}, TestWorld::kPostLimitMs + 5000);
        EXPECT_EQ(outcomeOf(query).lost, c.lost);
    }

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    Server().URL = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(outcomeOf(query), kPlain) << "nothing went out";

    Server().URL = QStringLiteral("http://192.0.2.1"); // not https and not loopback: never sent
    EXPECT_EQ(outcomeOf(query), kPlain);
}
