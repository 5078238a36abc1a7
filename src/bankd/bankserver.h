#pragma once

#include "bankd/bankdata.h"
#include "bankd/bankreply.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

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

    QString field(const QString& name) const; // the first one of that name; empty when missing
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
    QString kind; // error, cannot-display, unavailable, too-quick, empty, slow, malformed, attachment
    QString code;
    QString message;
    int delayMs = 0;
};

class BankServer
{
public:
    explicit BankServer(const BankData& data);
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
};

// The limits that keep slow, idle or oversized clients from starving the others: a thread per
// connection from a large pool, short read, write and keep-alive timeouts, and a body size
// checked from the headers before the body is read.
struct ServerLimits
{
    int threads = 128;
    int readTimeoutMs = 2000; // per read; a client that stalls this long is cut off
    int writeTimeoutMs = 2000;
    int keepAliveSeconds = 2;
    std::size_t maxBodyBytes = 32 << 20;
};
void ConfigureBankServer(httplib::Server& server, const ServerLimits& limits = {});

// LOG_PWD, PASSWORD and the like: values never logged nor handed back.
bool IsPasswordField(const QString& name);

// Every transaction the stand-in answers: the one place where they are registered.
void RegisterTransactions(BankServer& server);
