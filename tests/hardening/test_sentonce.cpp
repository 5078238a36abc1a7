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

// How a failed request was raised: whether the bank may have acted on it.
enum class Fate
{
    Plain,      // EResponseError
    Lost,       // EReplyLost
    Unreadable, // EReplyUnreadable
};

// What came of one request: the message the clerk reads, and how it was raised.
struct Outcome
{
    QString message = QStringLiteral("<none>");
    Fate fate = Fate::Plain;

    bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    const char* fates[] = {"", " (EReplyLost)", " (EReplyUnreadable)"};
    *out << outcome.message.toStdString() << fates[int(outcome.fate)];
}

const QString kNetwork = QStringLiteral("网络通讯故障，请稍后再试！");
const Outcome kLost{kNetwork, Fate::Lost};
const Outcome kUnreadable{kNetwork, Fate::Unreadable};
const Outcome kPlain{kNetwork, Fate::Plain};
// The pay-and-deduct screens turn either into where to look before sending again.
const Outcome kPayDeductLost{LostReplyMessage(QStringLiteral("代发代扣结果下载"))};
const Outcome kPayDeductUnreadable{UnreadableReplyMessage(QStringLiteral("代发代扣结果下载"))};

struct RequestKind
{
    const char* name;
    QString txCode;
    QString path;
    std::function<void()> send;
    Outcome hungUp;     // when the bank reads it whole and closes without a word
    Outcome redirected; // when the bank answers with a redirect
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
        {"logon", QStringLiteral("690101"), MainPlatV5Path(), logOn, kPlain, kPlain},
        {"query page", QStringLiteral("NN4101"), PathFor(QueryFamily::V6), queryPage, kLost, kUnreadable},
        {"batch upload", UploadRouteFor(1).txCode, UploadRouteFor(1).path, batchUpload, kLost, kUnreadable},
        {"pay-and-deduct upload", PayUploadRouteFor(wagesProject()).txCode,
         PayUploadRouteFor(wagesProject()).path, payUpload, kPayDeductLost, kPayDeductUnreadable},
        {"confirmation", QStringLiteral("661223"), MainPlatV5Path(), confirmation, kPayDeductLost,
         kPayDeductUnreadable},
        {"download", QStringLiteral("660702"), ParamDownloadRequest(ParamFile::Payer, nullptr, TUSER()).path,
         download, kLost, kUnreadable},
    };
}

Outcome outcomeOf(const RequestKind& kind)
{
    Outcome outcome;
    try {
        kind.send();
    } catch (const EReplyLost& error) {
        outcome = {error.Message(), Fate::Lost};
    } catch (const EReplyUnreadable& error) {
        outcome = {error.Message(), Fate::Unreadable};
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
        EXPECT_EQ(outcome, kind.hungUp);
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
            // The bank answered, so the reply is not lost; but a redirect is no answer of its own
            // and it may have acted on the request first.
            EXPECT_EQ(outcomeOf(kind), kind.redirected);
            EXPECT_EQ(bank.received(kind.txCode).count, 1);
        }
    }
    EXPECT_EQ(elsewhere.seen(), 0);
}

// The lost-reply signal is for a request that went out whole: one that could not go out keeps the
// plain message, one answered with no reply of the bank's own (a damaged document, a busy page) is
// unreadable, and one the bank refused itself is plain.
TEST_F(SentOnce, OnlyARequestThatWentOutWholeCanHaveItsReplyLost)
{
    ASSERT_TRUE(bank.isListening());
    const RequestKind query = RequestKinds().value(1);
    struct Case
    {
        const char* kind;
        Fate fate;
    } cases[] = {{"hang-up", Fate::Lost},
                 {"empty", Fate::Lost},
                 {"slow", Fate::Lost},
                 {"malformed", Fate::Unreadable},
                 {"unavailable", Fate::Unreadable},
                 {"cannot-display", Fate::Unreadable},
                 {"too-quick", Fate::Plain},
                 {"error", Fate::Plain}};
    TestWorld::shortenTransportLimits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        bank.setFault(query.txCode, QString::fromLatin1(c.kind), {}, {}, TestWorld::kPostLimitMs + 5000);
        EXPECT_EQ(outcomeOf(query).fate, c.fate);
    }

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    Server().URL = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(outcomeOf(query), kPlain) << "nothing went out";

    Server().URL = QStringLiteral("http://192.0.2.1"); // not https and not loopback: never sent
    EXPECT_EQ(outcomeOf(query), kPlain);
}
