#include "rawhttp.h"
#include "support/bankdprocess.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The stand-in bank against slow, idle, oversized and half-closed clients, over loopback.
namespace {

// How long a test waits for an answer the bank owes: far beyond any of its own limits (2 s
// read, 10 s per request), so that a busy machine never turns a slow answer into a failure.
constexpr int kPatienceMs = 60000;

bool isOk(const QByteArray& reply)
{
    return reply.startsWith("HTTP/1.1 200");
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QByteArray exchange(const QString& url, const QByteArray& request)
{
    RawConnection connection(url);
    connection.send(request);
    return connection.reply(kPatienceMs);
}

// Logs on and uploads a batch with its password, as a clerk does; gives the session key.
QByteArray logOnAndUpload(const QString& url)
{
    const QByteArray key = SessionKeyOf(exchange(url, FormPost(kMainPlat, kLogon)));
    exchange(url, UploadPost(key, "001|x\r\n"));
    return key;
}

} // namespace

// Every client is answered while the slow connections are still held open: none waited for a slow
// connection to be cut off (after its read or request limit) to get a thread. How long the clients
// waited is measured in bench/bankd.
TEST(BankdUnderAbuse, SlowAndIdleConnectionsStarveNoOne)
{
    BankdProcess bank;
    ASSERT_TRUE(bank.isListening());
    const HeldConnections held(bank.url(), 16);

    std::atomic<int> answered = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 50; ++i) {
        clients.emplace_back([&] {
            const QByteArray logon = exchange(bank.url(), FormPost(kMainPlat, kLogon));
            const QByteArray key = SessionKeyOf(logon);
            const QByteArray upload = exchange(bank.url(), UploadPost(key, QByteArray(20000, 'x')));
            if (isOk(logon) && !key.isEmpty() && isOk(upload))
                ++answered;
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(answered, 50);
    EXPECT_EQ(held.slowStillHeld(), 16) << "slow connections were cut off before every client had its answer";
}

TEST(BankdUnderAbuse, StalledAndOversizedRequestsAreCutShort)
{
    BankdProcess bank;
    ASSERT_TRUE(bank.isListening());

    // A request that stops halfway is dropped (after the read timeout), not held for ever.
    RawConnection stalled(bank.url());
    stalled.send("POST " + kMainPlat + " HTTP/1.1\r\nContent-Length: 100\r\n");
    EXPECT_TRUE(stalled.closedByServer(kPatienceMs));

    // 600 MB announced: refused from the headers, before one byte of the body is sent.
    RawConnection huge(bank.url());
    huge.send("POST " + kMainPlat +
              " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: 629145600\r\n\r\nTXCODE=690101");
    EXPECT_TRUE(huge.reply(kPatienceMs).startsWith("HTTP/1.1 413"));

    // A client that half-closes after its request still gets the reply.
    RawConnection halfClosed(bank.url());
    halfClosed.send(FormPost(kMainPlat, kLogon));
    halfClosed.closeSending();
    EXPECT_TRUE(isOk(halfClosed.reply(kPatienceMs)));
}

TEST(BankdUnderAbuse, KeepsNothingOfStrangersAndHandsBackNoPassword)
{
    BankdProcess bank;
    ASSERT_TRUE(bank.isListening());
    const qint64 before = residentKb(bank.processId());
    const QByteArray megabyte(1 << 20, 'x');
    for (int i = 0; i < 30; ++i) {
        const QByteArray code = "ZZ" + QByteArray::number(i);
        EXPECT_TRUE(
            isOk(exchange(bank.url(), MultipartPost("/NQRB/NECV6NEWB2BFile",
                                                    {{"TXCODE", code}, {"BIG", megabyte.left(100000)}},
                                                    "big.txt", megabyte))));
    }
    const qint64 after = residentKb(bank.processId());
    EXPECT_LT(after - before, 15 * 1024) << "kB kept after 30 uploads of 1 MB without a session";

    ASSERT_FALSE(logOnAndUpload(bank.url()).isEmpty());
    for (const char* code : {"690101", "NN1310"}) {
        const BankdProcess::Received received = bank.received(QString::fromLatin1(code));
        EXPECT_EQ(received.count, 1);
        for (const auto& [name, value] : received.fields) {
            EXPECT_NE(value, QStringLiteral("demo1234")) << qUtf8Printable(name);
            EXPECT_NE(value, QStringLiteral("pay12345")) << qUtf8Printable(name);
        }
    }
}

// The control requests switch faults and read what clerks sent: only whoever can read the bank's
// token file may make them, and what they hand back holds no password and no live session key.
TEST(BankdControl, RefusedWithoutTheTokenAndHandsBackNoSecret)
{
    BankdProcess bank;
    ASSERT_TRUE(bank.isListening());
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(bank.tokenFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the token file is its user's alone";
    EXPECT_EQ(bank.token().size(), 64);

    const QByteArray received = "GET /control/received?TXCODE=690101 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    EXPECT_TRUE(exchange(bank.url(), received + "\r\n").startsWith("HTTP/1.1 401"));
    EXPECT_TRUE(exchange(bank.url(), received + "X-Control-Token: " + QByteArray(64, '0') + "\r\n\r\n")
                    .startsWith("HTTP/1.1 403"));
    EXPECT_TRUE(exchange(bank.url(), FormPost("/control/fault", "TXCODE=690101&KIND=hang-up"))
                    .startsWith("HTTP/1.1 401"));
    const QByteArray key = logOnAndUpload(bank.url());
    ASSERT_FALSE(key.isEmpty()) << "the refused fault was not switched on";
    exchange(bank.url(), FormPost("/NQRB/NECV6B2BMainPlat?SKEY=" + key,
                                  "TXCODE=NC1001&SKEY=" + key + "&CUSTOMERID=3201000001&USERID=000001"));
    for (const QByteArray path :
         {"/control/received?TXCODE=690101", "/control/received?TXCODE=NN1310",
          "/control/received?TXCODE=NC1001", "/control/fault?TXCODE=NC1001&KIND=none", "/control/reset"}) {
        const QByteArray reply = exchange(
            bank.url(),
            "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Control-Token: " + bank.token() + "\r\n\r\n");
        EXPECT_TRUE(isOk(reply)) << path.constData();
        for (const QByteArray& secret : {key, QByteArray("demo1234"), QByteArray("pay12345")})
            EXPECT_FALSE(reply.contains(secret)) << path.constData() << " hands back " << secret.constData();
    }

    bank.stopAndTakeOutput();
    EXPECT_FALSE(QFile::exists(bank.tokenFile())) << "the token file goes with the bank";
}
