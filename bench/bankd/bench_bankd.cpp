#include "hardening/rawhttp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

// Fifty clients log on and upload a batch at once; each exchange is timed. The same run measures
// them against the bank alone and while 16 connections trickle their headers and 16 sit idle,
// which is what tests/hardening checks by behaviour only (every client answered while the slow
// connections are still held).
namespace {

QString startBank(QProcess& bank)
{
    bank.start(QStringLiteral(BANKD_PATH), {QStringLiteral("--port"), QStringLiteral("0")});
    while (!bank.canReadLine() && bank.waitForReadyRead(60000)) {
    }
    static const QRegularExpression listening(QStringLiteral("^listening on (http://\\S+)"));
    return listening.match(QString::fromUtf8(bank.readLine())).captured(1);
}

// The time of one exchange; its reply into *reply when asked.
qint64 timedExchange(const QString& url, const QByteArray& request, QByteArray* reply = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    RawConnection connection(url);
    connection.send(request);
    const QByteArray answer = connection.reply(60000);
    if (reply)
        *reply = answer;
    return timer.elapsed();
}

std::vector<qint64> clientWaits(const QString& url)
{
    std::vector<qint64> waits(100);
    std::vector<std::thread> clients;
    for (int i = 0; i < 50; ++i) {
        clients.emplace_back([&, i] {
            // The upload goes in the session its logon opened, so that the bank takes it.
            QByteArray logon;
            waits[2 * i] = timedExchange(url, FormPost(kMainPlat, kLogon), &logon);
            waits[2 * i + 1] = timedExchange(url, UploadPost(SessionKeyOf(logon), QByteArray(20000, 'x')));
        });
    }
    for (std::thread& client : clients)
        client.join();
    std::sort(waits.begin(), waits.end());
    return waits;
}

void print(const char* what, const std::vector<qint64>& waits)
{
    std::printf("%-36s median %5lld ms   90%% %5lld ms   slowest %5lld ms\n", what,
                static_cast<long long>(waits[waits.size() / 2]),
                static_cast<long long>(waits[waits.size() * 9 / 10]), static_cast<long long>(waits.back()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QProcess bank;
    const QString url = startBank(bank);
    if (url.isEmpty()) {
        std::fprintf(stderr, "chenglan-bankd did not start\n");
        return 1;
    }
    clientWaits(url); // warms the bank up: its threads, sessions and first replies
    print("alone", clientWaits(url));

    {
        const HeldConnections held(url, 16);
        print("16 slow and 16 idle connections held", clientWaits(url));
    }
    bank.terminate();
    bank.waitForFinished(3000);
    return 0;
}
