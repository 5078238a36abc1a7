/*
 * Tests `TWebDownloader` against a local bank process started by `TestWorld`. Posts reach the
 * server with their bytes untouched, and an empty body goes out as a GET. Each kind of request has
 * its own time limit, HTML replies come back as visible text, and attachments go through a save
 * dialog. A closed port or an empty URL gives empty text, which is what `GetText` returns whenever
 * nothing usable came back.
 */
#include "server/request.h"
#include "server/serverconfig.h"
#include "server/transport.h"

#include "support/tempdir.h"
#include "support/testworld.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

QString post(const QString& url, const QByteArray& body)
{
    TWebDownloader downloader;
    downloader.Post(url, body, FormContentType());
    return downloader.GetText();
}

// `world` is declared before `bank` because `bank` is initialised from `world.startBank()`, and
// members initialise in declaration order.
class TransportTest : public ::testing::Test
{
protected:
    TestWorld world;
    BankdProcess& bank = world.startBank();
    ScriptedDialogs& dialogs = world.dialogs;
};

} // namespace

// The defaults are in milliseconds: 90 s for a post, 5 s for a download and 3 s for navigation.
TEST(TransportLimits, DefaultsAreTheBrowsersLimits)
{
    const TransportLimits& limits = CurrentTransportLimits();
    EXPECT_EQ(limits.postMs, 90000);
    EXPECT_EQ(limits.downloadMs, 5000);
    EXPECT_EQ(limits.navigateMs, 3000);
}

TEST_F(TransportTest, EveryRequestReachesTheServerAndTheBodyGoesAsItIs)
{
    ASSERT_TRUE(bank.isListening());
    const QString url = bank.url() + QStringLiteral("/NQRB/NECV5B2BMainPlat");
    // "%E4" is sent as literal text. `bodyBytes` matching the body's size shows nothing was
    // re-encoded, and the server decodes `NAME` from GBK.
    const QByteArray body = "TXCODE=ZZ0001&NAME=" + Gbk::encode(u"澄岚") + "&X=%E4";
    const QString first = post(url, body);
    const QString second = post(url, body);
    EXPECT_TRUE(first.startsWith(u"<?xml")) << qUtf8Printable(first);
    EXPECT_EQ(first, second);
    const BankdProcess::Received received = bank.received(QStringLiteral("ZZ0001"));
    EXPECT_EQ(received.count, 2);
    EXPECT_EQ(received.method, QStringLiteral("POST"));
    EXPECT_EQ(received.bodyBytes, body.size());
    EXPECT_EQ(received.field(QStringLiteral("NAME")), QStringLiteral("澄岚"));
}

TEST_F(TransportTest, AnEmptyBodyIsNoBody)
{
    ASSERT_TRUE(bank.isListening());
    // With no body the request goes out as a GET, carrying `TXCODE` in the query.
    post(bank.url() + QStringLiteral("/NQRB/NECV5B2BMainPlat?TXCODE=ZZ0002"), {});
    const BankdProcess::Received received = bank.received(QStringLiteral("ZZ0002"));
    EXPECT_EQ(received.count, 1);
    EXPECT_EQ(received.method, QStringLiteral("GET"));
    EXPECT_EQ(received.bodyBytes, 0);
}

// Which limit applied shows in what came back: each slow reply comes well after one limit and
// well before the other, so a busy machine cannot change the verdict.
TEST_F(TransportTest, GivesUpAtTheLimitOfItsKindOfRequest)
{
    ASSERT_TRUE(bank.isListening());
    // One limit is set to 30000 ms and the other two to 300 ms. Each reply below is delayed by
    // 6000 or 1500 ms, far from both.
    SetTransportLimitsForTests({30000, 300, 300});
    const QString url = bank.url() + QStringLiteral("/NQRB/NECV5FileDownload");
    bank.setFault(QStringLiteral("660702"), QStringLiteral("slow"), {}, {}, 6000);
    bank.setFault(QStringLiteral("660701"), QStringLiteral("slow"), {}, {}, 1500);

    EXPECT_EQ(post(url, "SKEY=1&TXCODE=660702"), QString()) << "the download limit applies";

    // The same download URL with this body waits out a 1500 ms reply, so the URL alone does not
    // pick the 300 ms download limit.
    const QString waited = post(url, "TXCODE=660701&NOTE=TXCODE%3D660702");
    EXPECT_TRUE(waited.contains(u"<ROOT>")) << "the request limit applies: " << qUtf8Printable(waited);

    TWebDownloader downloader;
    downloader.Navigate(bank.url() + QStringLiteral("/NQRB/NECV5B2BMainPlat?TXCODE=660702"));
    EXPECT_EQ(downloader.GetText(), QString()) << "the navigation limit applies";
}

TEST_F(TransportTest, HtmlPagesComeBackAsTheirVisibleText)
{
    ASSERT_TRUE(bank.isListening());
    // The "unavailable" fault answers with an HTML page, which comes back as exactly the text
    // `CheckReply` treats as a busy server.
    bank.setFault(QStringLiteral("ZZ0003"), QStringLiteral("unavailable"));
    EXPECT_EQ(post(bank.url() + QStringLiteral("/NQRB/NECV5B2BMainPlat"), "TXCODE=ZZ0003"),
              QStringLiteral("503Service Unavailable"));
}

TEST_F(TransportTest, AFileReplyIsOfferedForSavingInsideTheChosenFolder)
{
    ASSERT_TRUE(bank.isListening());
    TempDataDir dir;
    bank.setFault(QStringLiteral("660702"), QStringLiteral("attachment"), QStringLiteral("../../结果.txt"),
                  QStringLiteral("a|b|c"));
    dialogs.saveFile(dir.file(QStringLiteral("saved.txt")));
    // The flag is global, so it is cleared first for the check after the post to mean this request
    // opened the window.
    DownloadWindowSeen() = false;
    EXPECT_EQ(post(bank.url() + QStringLiteral("/NQRB/NECV5FileDownload"), "SKEY=1&TXCODE=660702"),
              QString());
    // A file reply returns no text. The dialog offers the name without its "../" parts, and the
    // bytes land in the file the dialog chose.
    EXPECT_TRUE(DownloadWindowSeen());
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].caption, QStringLiteral("文件下载"));
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, QStringLiteral("结果.txt"));
    EXPECT_EQ(dir.read(QStringLiteral("saved.txt")), QByteArray("a|b|c"));
}

TEST_F(TransportTest, NothingAnswersOnAClosedPort)
{
    // Binding to a free local port and closing it leaves a port that is very likely unused, so the
    // post meets a refused connection.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    EXPECT_EQ(post(QStringLiteral("http://127.0.0.1:%1/NQRB/NECV5B2BMainPlat").arg(port), "TXCODE=1"),
              QString());
    EXPECT_EQ(post(QString(), "TXCODE=1"), QString());
}
