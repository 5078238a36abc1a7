/*
 * Checks that a TWebDownloader post to an HTTPS server with a self-signed certificate returns
 * empty text, and that the same server answers once its certificate is added to Qt's default SSL
 * configuration. SelfSignedServer makes a key and certificate with the openssl command-line tool
 * and serves a fixed XML body on loopback. If any step fails it never listens, and the test then
 * skips instead of failing.
 */
#include "server/request.h"
#include "server/transport.h"

#include "support/scripteddialogs.h"
#include "support/tempdir.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <gtest/gtest.h>

namespace {

// A one-page HTTPS server on loopback with a self-signed certificate made for the test.
class SelfSignedServer
{
public:
    explicit SelfSignedServer(const TempDataDir& dir)
    {
        const QString key = dir.file(QStringLiteral("key.pem"));
        const QString cert = dir.file(QStringLiteral("cert.pem"));
        // Output is discarded, and the wait below gives key generation up to 30 seconds.
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Any failure returns before listen(), so isListening() stays false and the test skips.
        if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0)
            return;
        QFile certFile(cert);
        QFile keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return;
        certificate = QSslCertificate(&certFile, QSsl::Pem);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
        // The server asks for no client certificate; only the client's check of the server is
        // under test.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(config);
        // Fires once a connection has finished its TLS handshake and is queued.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] { answerNext(); });
        // The system picks the port, and url() reads it back with serverPort().
        m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server.isListening(); }
    QString url() const
    {
        return QStringLiteral("https://127.0.0.1:%1/NQRB/NECV5B2BMainPlat").arg(m_server.serverPort());
    }

    QSslCertificate certificate;

private:
    void answerNext()
    {
        QTcpSocket* socket = m_server.nextPendingConnection();
        if (!socket)
            return;
        const auto answer = [socket] {
            // Answers only once the blank line ending the request headers has arrived; the request
            // body is not read.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            const QByteArray body = "<ROOT><OK>1</OK></ROOT>";
            // Content-Length comes from body.size(), and Connection: close matches the disconnect
            // that follows.
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, answer);
        // Data may already have arrived before readyRead was connected, so it is checked once at
        // once.
        if (socket->bytesAvailable() > 0)
            answer();
    }

    QSslServer m_server;
};

QString post(const QString& url)
{
    TWebDownloader downloader;
    // GetText gives empty text when the post failed, which is what the first check relies on.
    downloader.Post(url, "TXCODE=1", FormContentType());
    return downloader.GetText();
}

} // namespace

TEST(Https, AnUntrustedCertificateIsATransportErrorNeverIgnored)
{
    TempDataDir dir;
    SelfSignedServer server(dir);
    if (!server.isListening())
        GTEST_SKIP() << "no openssl to make a test certificate";
    // Any box the failed connection raises goes to ScriptedDialogs instead of blocking the test.
    ScriptedDialogs dialogs;
    EXPECT_EQ(post(server.url()), QString());

    // The same server once its certificate is trusted: it was the certificate that failed.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    // Trusting the certificate as a CA is the only change between the two posts.
    trusting.addCaCertificate(server.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    BlankBrowser(); // no connection or session state carried over from the refused attempt
    EXPECT_EQ(post(server.url()), QStringLiteral("<ROOT><OK>1</OK></ROOT>"));
    // Puts the default back for later tests; a failed EXPECT above does not return early, so this
    // always runs.
    QSslConfiguration::setDefaultConfiguration(original);
}
