#include "server/transport.h"

#include "support/testworld.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A server that answers every request with one fixed response, as a web server in front of the
// bank does when something behind it fails.
class FixedReplyServer
{
public:
    explicit FixedReplyServer(QByteArray response) : m_response(std::move(response))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n"))
                    return;
                socket->write(m_response);
                socket->disconnectFromHost();
            });
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/NQRB/NECV5B2BMainPlat").arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
    QByteArray m_response;
    QByteArray m_request;
};

QByteArray response(const QByteArray& headers, const QByteArray& body)
{
    return "HTTP/1.1 500 Internal Server Error\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QString post(const QString& url, const QByteArray& body)
{
    TWebDownloader downloader;
    downloader.Post(url, body, QStringLiteral("Content-Type: application/x-www-form-urlencoded"));
    return downloader.GetText();
}

} // namespace

// A plain-text error page on an ordinary request used to open the "文件下载" save dialog.
TEST(PlainTextReply, IsTextForTheReplyCheckUnlessItIsAFile)
{
    TestWorld world;
    ScriptedDialogs& dialogs = world.dialogs;
    DownloadWindowSeen() = false;
    const QByteArray page = "Service temporarily unavailable";
    FixedReplyServer plain(response("Content-Type: text/plain\r\n", page));
    EXPECT_EQ(post(plain.url(), "TXCODE=NC1001&SKEY=1"), QString::fromLatin1(page));
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    EXPECT_FALSE(DownloadWindowSeen());

    FixedReplyServer untyped(response({}, page));
    EXPECT_EQ(post(untyped.url(), "TXCODE=NC1001&SKEY=1"), QString::fromLatin1(page));
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());

    // The file-download transaction's reply is a file, as is any attachment.
    dialogs.saveFile(QString()); // the clerk cancels the save
    FixedReplyServer download(response("Content-Type: text/plain\r\n", "a|b|c"));
    EXPECT_EQ(post(download.url(), "TXCODE=660702&FILE=r.txt"), QString());
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].caption, QStringLiteral("文件下载"));
    EXPECT_TRUE(DownloadWindowSeen());
    DownloadWindowSeen() = false;
}
