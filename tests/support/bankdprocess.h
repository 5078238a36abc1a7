#pragma once

#include "platform/gbk.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>
#include <pugixml.hpp>

// The stand-in bank for one test: chenglan-bankd on a free loopback port, stopped at the end.
// Pass a data file to use other customers than the demo ones.
//
//     BankdProcess bank;
//     ASSERT_TRUE(bank.isListening());
//     Server().URL = bank.url();
//     bank.setFault(QStringLiteral("NC1001"), QStringLiteral("slow"), {}, {}, 2000);
//     BankdProcess::Received last = bank.received(QStringLiteral("NC1001"));
class BankdProcess
{
public:
    using Fields = QList<QPair<QString, QString>>;

    // What the bank received for one transaction code: how often, and the last request.
    struct Received
    {
        int count = 0;
        QString path;
        QString method;
        int bodyBytes = 0;
        Fields fields;

        QString field(const QString& name) const
        {
            for (const auto& [key, value] : fields) {
                if (key == name)
                    return value;
            }
            return {};
        }
        int countOf(const QString& name) const
        {
            int n = 0;
            for (const auto& entry : fields)
                n += entry.first == name ? 1 : 0;
            return n;
        }
    };

    // Its error output goes to the test's own, or is kept with the rest for stopAndTakeOutput.
    enum class Errors
    {
        Forwarded,
        Kept
    };

    explicit BankdProcess(const QString& dataFile = {}, Errors errors = Errors::Forwarded)
    {
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("0")};
        if (!dataFile.isEmpty())
            arguments << QStringLiteral("--data") << dataFile;
        m_process.setProcessChannelMode(errors == Errors::Kept ? QProcess::MergedChannels
                                                               : QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(CHENGLAN_BINARY_DIR "/src/bankd/chenglan-bankd"), arguments);
        const QString first = readLine();
        const QString second = readLine();
        static const QRegularExpression listening(
            QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)\\s*$"));
        static const QRegularExpression tokenIn(QStringLiteral("^control token in (.+?)\\s*$"));
        const QRegularExpressionMatch url = listening.match(first);
        const QRegularExpressionMatch token = tokenIn.match(second);
        QFile tokenFile(token.captured(1));
        if (url.hasMatch() && token.hasMatch() && tokenFile.open(QIODevice::ReadOnly)) {
            m_url = url.captured(1);
            m_tokenFile = tokenFile.fileName();
            m_token = tokenFile.readAll();
        } else {
            ADD_FAILURE() << "chenglan-bankd did not start";
        }
    }

    ~BankdProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    BankdProcess(const BankdProcess&) = delete;
    BankdProcess& operator=(const BankdProcess&) = delete;

    bool isListening() const { return !m_url.isEmpty(); }
    // Stops the bank and gives everything it printed after its first line.
    QByteArray stopAndTakeOutput()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
        return m_process.readAll();
    }
    // "http://127.0.0.1:PORT", the value for ClientSys.ini's URL.
    const QString& url() const { return m_url; }
    qint64 processId() const { return m_process.processId(); }
    // Where the bank wrote the token that every control request carries, and the token.
    const QString& tokenFile() const { return m_tokenFile; }
    const QByteArray& token() const { return m_token; }

    // Faults per transaction code: error (code, message), cannot-display, unavailable,
    // too-quick, empty, slow (delayMs, then the normal reply), malformed, attachment (a file
    // named code holding message).
    void setFault(const QString& txCode, const QString& kind, const QString& code = {},
                  const QString& message = {}, int delayMs = 0)
    {
        control(QStringLiteral("/control/fault"), {{QStringLiteral("TXCODE"), txCode},
                                                   {QStringLiteral("KIND"), kind},
                                                   {QStringLiteral("CODE"), code},
                                                   {QStringLiteral("MESSAGE"), message},
                                                   {QStringLiteral("DELAYMS"), QString::number(delayMs)}});
    }
    void clearFault(const QString& txCode) { setFault(txCode, QStringLiteral("none")); }
    // Clears all faults and what was received.
    void reset() { control(QStringLiteral("/control/reset"), {}); }

    Received received(const QString& txCode)
    {
        const QByteArray xml =
            control(QStringLiteral("/control/received"), {{QStringLiteral("TXCODE"), txCode}});
        Received result;
        pugi::xml_document document;
        if (!document.load_buffer(xml.constData(), static_cast<size_t>(xml.size()))) {
            ADD_FAILURE() << "unreadable /control/received reply";
            return result;
        }
        const pugi::xml_node root = document.child("RECEIVED");
        result.count = root.attribute("COUNT").as_int();
        result.path = QString::fromUtf8(root.attribute("PATH").value());
        result.method = QString::fromUtf8(root.attribute("METHOD").value());
        result.bodyBytes = root.attribute("BODYBYTES").as_int();
        for (pugi::xml_node field : root.children("FIELD"))
            result.fields.append(
                {QString::fromUtf8(field.attribute("NAME").value()), QString::fromUtf8(field.text().get())});
        return result;
    }

private:
    // One line of what the bank printed at start, waiting for it a while.
    QString readLine()
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning &&
               waited.elapsed() < 60000)
            m_process.waitForReadyRead(100);
        return QString::fromUtf8(m_process.readLine());
    }

    // A control request of its own, outside the client's transport.
    QByteArray control(const QString& path, const Fields& fields)
    {
        QByteArray body;
        for (const auto& [name, value] : fields)
            body +=
                (body.isEmpty() ? "" : "&") + name.toLatin1() + '=' + Gbk::encode(value).toPercentEncoding();
        QNetworkRequest request(QUrl(m_url + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
        request.setRawHeader("X-Control-Token", m_token);
        QNetworkReply* reply = m_network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
        if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
            ADD_FAILURE() << "control request failed: " << qUtf8Printable(path);
        reply->abort();
        reply->deleteLater();
        return answer;
    }

    QProcess m_process;
    QString m_url;
    QString m_tokenFile;
    QByteArray m_token;
    QNetworkAccessManager m_network;
};
