#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// One TCP connection to the stand-in bank that sends exactly the bytes it is given, as slow,
// broken or abusive clients do, and reads what comes back.
class RawConnection
{
public:
    explicit RawConnection(const QString& url)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(QUrl(url).port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_socket >= 0 &&
            ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_socket);
            m_socket = -1;
        }
    }
    ~RawConnection()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_socket >= 0; }
    bool send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (m_socket >= 0 && sent < bytes.size()) {
            const ssize_t n =
                ::send(m_socket, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return sent == bytes.size();
    }
    void closeSending() { ::shutdown(m_socket, SHUT_WR); }
    // The server has neither answered nor closed the connection: it is still holding it.
    bool isHeld() const
    {
        pollfd ready{m_socket, POLLIN, 0};
        return m_socket >= 0 && ::poll(&ready, 1, 0) == 0;
    }
    // Waits up to timeoutMs for the server to close the connection, reading what it sends.
    bool closedByServer(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        char buffer[4096];
        while (m_socket >= 0 && timer.elapsed() < timeoutMs) {
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, int(timeoutMs - timer.elapsed())) <= 0)
                return false;
            if (::recv(m_socket, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }

    // Everything until the reply is whole (by Content-Length), the peer closes, or timeoutMs pass.
    QByteArray reply(int timeoutMs)
    {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        while (!isWhole(bytes) && timer.elapsed() < timeoutMs) {
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, int(timeoutMs - timer.elapsed())) <= 0)
                break;
            char buffer[65536];
            const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    static bool isWhole(const QByteArray& bytes)
    {
        const qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        const QByteArray head = bytes.left(headerEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        if (at < 0)
            return false;
        const qsizetype lineEnd = head.indexOf('\r', at);
        const qint64 length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
        return bytes.size() - headerEnd - 4 >= length;
    }

    int m_socket = -1;
};

// Connections that hold the server's threads: half of them trickle a header line every half
// second and never finish their request, the other half never send a byte.
class HeldConnections
{
public:
    HeldConnections(const QString& url, int each)
    {
        for (int i = 0; i < each; ++i) {
            m_slow.push_back(std::make_unique<RawConnection>(url));
            m_slow.back()->send("POST /NQRB/NECV5B2BMainPlat HTTP/1.1\r\n");
            m_idle.push_back(std::make_unique<RawConnection>(url));
        }
        m_trickle = std::thread([this] {
            while (!m_done) {
                for (auto& connection : m_slow)
                    connection->send("X-Slow: 1\r\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    ~HeldConnections()
    {
        m_done = true;
        m_trickle.join();
    }
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    // How many of the trickling ones the server still holds open, neither answered nor cut off.
    int slowStillHeld() const
    {
        return int(std::count_if(m_slow.begin(), m_slow.end(), [](const auto& c) { return c->isHeld(); }));
    }

private:
    std::vector<std::unique_ptr<RawConnection>> m_slow, m_idle;
    std::atomic<bool> m_done = false;
    std::thread m_trickle;
};

inline QByteArray FormPost(const QByteArray& path, const QByteArray& body)
{
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QByteArray MultipartPost(const QByteArray& path, const QList<QPair<QByteArray, QByteArray>>& fields,
                                const QByteArray& fileName, const QByteArray& file)
{
    QByteArray body;
    for (const auto& [name, value] : fields)
        body +=
            "--B0undary\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    body += "--B0undary\r\nContent-Disposition: form-data; name=\"FILE\"; filename=\"" + fileName +
            "\"\r\nContent-Type: text/plain\r\n\r\n" + file + "\r\n--B0undary--\r\n";
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=B0undary\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The demo clerk's logon and batch upload, as the client sends them.
inline const QByteArray kMainPlat = "/NQRB/NECV5B2BMainPlat";
inline const QByteArray kLogon = "TXCODE=690101&CUSTOMERID=3201000001&USERID=000001&LOG_PWD=demo1234";

// The session key a logon reply hands out; empty when it holds none.
inline QByteArray SessionKeyOf(const QByteArray& reply)
{
    return QRegularExpression(QStringLiteral("<SKEY>([^<]+)</SKEY>"))
        .match(QString::fromLatin1(reply))
        .captured(1)
        .toLatin1();
}

// A batch upload with its password in the session of key.
inline QByteArray UploadPost(const QByteArray& key, const QByteArray& batch)
{
    return MultipartPost("/NQRB/NECV6NEWB2BFile",
                         {{"TXCODE", "NN1310"},
                          {"CUSTOMERID", "3201000001"},
                          {"USERID", "000001"},
                          {"SKEY", key},
                          {"PASSWORD", "pay12345"}},
                         "batch.txt", batch);
}
