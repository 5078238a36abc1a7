#pragma once

#include "bankd/bankdata.h"
#include "bankd/bankreply.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <mutex>

// A logged-on operator, known by the SKEY handed out at logon.
struct BankSession
{
    QString customerId;
    QString userId;
};

struct UploadedFile
{
    QString fieldName;
    QString fileName;
    QByteArray bytes;
};

// One request as a transaction handler sees it: fields decoded from GBK, in the order sent.
struct BankRequest
{
    QString path;
    QString method;
    qsizetype bodyBytes = 0;
    QList<QPair<QString, QString>> fields; // query string first, then the body
    QList<UploadedFile> files;             // parts of a multipart body that carry a file name
    const BankSession* session = nullptr;  // set for every transaction that needs a logon
    QHash<QString, QByteArray> rawValues;  // first value of each form field as sent, undecoded
    // A part name that a multipart body carries twice: a value holding a line break, the
    // boundary and a part header can add a second field, so such a body is not to be trusted.
    QString repeatedPart;

    QString field(const QString& name) const;     // the first one of that name; empty when missing
    QString fieldUtf8(const QString& name) const; // the same for a value the client sent in UTF-8
    bool hasField(const QString& name) const;
};

// What handlers may read and change; they run one at a time.
struct BankState
{
    const BankData& data;
    QHash<QString, BankSession> sessions; // by SKEY
};

using TransactionHandler = std::function<BankReply(const BankRequest&, BankState&)>;

enum class Access
{
    Public,
    LoggedOn
};

struct Transaction
{
    QString txCode;
    QStringList paths; // the service paths it answers on
    Access access = Access::LoggedOn;
    TransactionHandler handler;
};

// A fault switched on for one transaction code through the control request.
struct Fault
{
    // error, cannot-display, unavailable, too-quick, empty, slow, malformed, attachment, redirect,
    // hang-up
    QString kind;
    QString code;
    QString message;
    int delayMs = 0;
};

class BankServer
{
public:
    // Control requests must carry controlToken; with none, every one is refused.
    explicit BankServer(const BankData& data, QByteArray controlToken = {});
    void add(Transaction transaction);
    // Routes the bank's paths and the control requests onto server.
    void mount(httplib::Server& server);

private:
    void serve(const httplib::Request& request, httplib::Response& response);
    void control(const httplib::Request& request, httplib::Response& response);
    BankReply dispatch(BankRequest& request);
    BankReply faultReply(const Fault& fault);
    void record(const BankRequest& request);

    BankState m_state;
    QHash<QString, Transaction> m_transactions;
    QHash<QString, Fault> m_faults;
    QHash<QString, QPair<int, BankRequest>> m_received; // by TXCODE: count and the last one, without
                                                        // passwords or file contents
    std::mutex m_mutex;
    const QByteArray m_controlToken;
};

// The limits that keep slow, idle or oversized clients from starving the others.
struct ServerLimits
{
    int threads = 128;            // connections served at once; more wait to be accepted
    int readTimeoutMs = 2000;     // a client silent this long is cut off
    int requestTimeoutMs = 10000; // a request not read whole by then is cut off, however it trickles
    int writeTimeoutMs = 2000;
    int keepAliveMs = 2000;              // an idle connection is closed after this
    std::size_t maxBodyBytes = 32 << 20; // checked from the headers, before the body is read
};

// The HTTP server of the stand-in bank: cpp-httplib's parser and routing over a connection loop
// of its own, which bounds each request's time as a whole and answers a client that half-closed
// after sending (cpp-httplib takes such a socket for dead).
class BankHttpServer : public httplib::Server
{
public:
    explicit BankHttpServer(const ServerLimits& limits = {});
    // Binds to 127.0.0.1:port (0: a free port) and gives the port, -1 when it cannot. The listen
    // queue holds a burst of clients: the library's five make the sixth wait a second or more
    // for its connection to be retried.
    int bindLoopback(int port);

protected:
    // One request of a connection; false when the connection is done.
    bool serveConnection(httplib::Stream& stream, int requestsLeft);

private:
    bool process_and_close_socket(socket_t sock) override;

    ServerLimits m_limits;
};

// LOG_PWD, PASSWORD and the like, and the session key SKEY: values never logged nor handed back.
bool IsSecretField(const QString& name);

// Every transaction the stand-in answers: the one place where they are registered.
void RegisterTransactions(BankServer& server);
