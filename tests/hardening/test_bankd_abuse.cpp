#include "rawhttp.h"
#include "support/bankdprocess.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The stand-in bank against slow, idle, oversized and half-closed clients, over loopback.
namespace {

const QByteArray kMainPlat = "/NQRB/NECV5B2BMainPlat";
const QByteArray kLogon = "TXCODE=690101&CUSTOMERID=3201000001&USERID=000001&LOG_PWD=demo1234";

bool isOk(const QByteArray& reply)
{
    return reply.startsWith("HTTP/1.1 200");
}

QByteArray sessionKeyOf(const QByteArray& reply)
{
    return QRegularExpression(QStringLiteral("<SKEY>([^<]+)</SKEY>"))
        .match(QString::fromLatin1(reply))
        .captured(1)
        .toLatin1();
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

struct Timed
{
    QByteArray reply;
    qint64 ms = 0;
};

Timed exchange(const QString& url, const QByteArray& request)
{
    QElapsedTimer timer;
    timer.start();
    RawConnection connection(url);
    connection.send(request);
    Timed result;
    result.reply = connection.reply(10000);
    result.ms = timer.elapsed();
    return result;
}

} // namespace

TEST(BankdUnderAbuse, SlowAndIdleConnectionsStarveNoOne)
{
    BankdProcess bank;
    ASSERT_TRUE(bank.isListening());
    std::vector<std::unique_ptr<RawConnection>> slow, idle;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawConnection>(bank.url()));
        slow.back()->send("POST " + kMainPlat + " HTTP/1.1\r\n");
        idle.push_back(std::make_unique<RawConnection>(bank.url()));
    }
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        while (!done) {
            for (auto& connection : slow)
                connection->send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });

    std::atomic<int> answered = 0;
    std::atomic<qint64> slowest = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 50; ++i) {
        clients.emplace_back([&] {
            const Timed logon = exchange(bank.url(), FormPost(kMainPlat, kLogon));
            const QByteArray key = sessionKeyOf(logon.reply);
            const Timed upload = exchange(bank.url(), MultipartPost("/NQRB/NECV6NEWB2BFile",
                                                                    {{"TXCODE", "NN1310"},
                                                                     {"CUSTOMERID", "3201000001"},
                                                                     {"USERID", "000001"},
                                                                     {"SKEY", key},
                                                                     {"PASSWORD", "pay12345"}},
                                                                    "batch.txt", QByteArray(20000, 'x')));
            if (isOk(logon.reply) && !key.isEmpty() && isOk(upload.reply))
                ++answered;
            qint64 seen = slowest;
            const qint64 mine = std::max(logon.ms, upload.ms);
            while (mine > seen && !slowest.compare_exchange_weak(seen, mine)) {
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    done = true;
    trickle.join();
    EXPECT_EQ(answered, 50);
    EXPECT_LT(slowest, 2000) << "the slowest client waited this long (ms)";
}

TEST(BankdUnderAbuse, StalledAndOversizedRequestsAreCutShort)
{
    BankdProcess bank;
    ASSERT_TRUE(bank.isListening());

    // A request that stops halfway is dropped after the read timeout, not held for ever.
    QElapsedTimer timer;
    timer.start();
    RawConnection stalled(bank.url());
    stalled.send("POST " + kMainPlat + " HTTP/1.1\r\nContent-Length: 100\r\n");
    stalled.reply(10000);
    EXPECT_LT(timer.elapsed(), 5000);

    // 600 MB announced: refused from the headers, before one byte of the body is sent.
    timer.restart();
    RawConnection huge(bank.url());
    huge.send("POST " + kMainPlat +
              " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: 629145600\r\n\r\nTXCODE=690101");
    EXPECT_TRUE(huge.reply(3000).startsWith("HTTP/1.1 413"));
    EXPECT_LT(timer.elapsed(), 3000);

    // A client that half-closes after its request still gets the reply.
    RawConnection halfClosed(bank.url());
    halfClosed.send(FormPost(kMainPlat, kLogon));
    halfClosed.closeSending();
    EXPECT_TRUE(isOk(halfClosed.reply(3000)));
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
                                                    "big.txt", megabyte))
                     .reply));
    }
    const qint64 after = residentKb(bank.processId());
    EXPECT_LT(after - before, 15 * 1024) << "kB kept after 30 uploads of 1 MB without a session";

    const QByteArray key = sessionKeyOf(exchange(bank.url(), FormPost(kMainPlat, kLogon)).reply);
    ASSERT_FALSE(key.isEmpty());
    exchange(bank.url(), MultipartPost("/NQRB/NECV6NEWB2BFile",
                                       {{"TXCODE", "NN1310"},
                                        {"CUSTOMERID", "3201000001"},
                                        {"USERID", "000001"},
                                        {"SKEY", key},
                                        {"PASSWORD", "pay12345"}},
                                       "batch.txt", "001|x\r\n"));
    for (const char* code : {"690101", "NN1310"}) {
        const BankdProcess::Received received = bank.received(QString::fromLatin1(code));
        EXPECT_EQ(received.count, 1);
        for (const auto& [name, value] : received.fields) {
            EXPECT_NE(value, QStringLiteral("demo1234")) << qUtf8Printable(name);
            EXPECT_NE(value, QStringLiteral("pay12345")) << qUtf8Printable(name);
        }
    }
}
