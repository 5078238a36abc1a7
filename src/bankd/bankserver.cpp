/*
 * Serves the client's HTTP requests on loopback through cpp-httplib. Each request's query,
 * url-encoded body or multipart parts are decoded from GBK into a BankRequest. /NQRB/ paths go to
 * the transaction registered for the TXCODE after a path and session check. /control/ paths, which
 * need a token and a loopback caller, set per-code faults, clear state or read a log of received
 * requests. BankHttpServer runs its own connection loop, bounding reads by a per-request deadline
 * and serving at most 100 requests per connection. One mutex guards the faults, the log and the
 * transaction state.
 */
#include "bankd/bankserver.h"

#include "bankd/controltoken.h"
#include "platform/gbk.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Form decoding to raw bytes: '+' becomes a space, and '%' with two hex digits becomes one byte;
// anything else, a lone or truncated '%' included, is copied. Example: "a%41+%4" gives "aA %4".
QByteArray percentDecoded(std::string_view part)
{
    QByteArray bytes;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '+') {
            bytes += ' ';
        } else if (part[i] == '%' && i + 2 < part.size() &&
                   std::isxdigit(static_cast<unsigned char>(part[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(part[i + 2]))) {
            bytes += static_cast<char>(std::stoi(std::string(part.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            bytes += part[i];
        }
    }
    return bytes;
}

QString decodeFormPart(std::string_view part)
{
    return Gbk::decode(percentDecoded(part));
}

// Splits on '&', then at the first '='. Empty pairs are skipped, and a name without '=' gets an
// empty value. rawValues keeps the undecoded bytes of only the first occurrence of each name.
// Example: "A=1&&A=2&B" appends (A,1), (A,2) and (B,""), and keeps "1" as the raw value of A.
void addFormFields(std::string_view body, QList<QPair<QString, QString>>& fields,
                   QHash<QString, QByteArray>* rawValues = nullptr)
{
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        const size_t eq = pair.find('=');
        if (!pair.empty()) {
            const QString name = decodeFormPart(pair.substr(0, eq));
            const QByteArray value =
                eq == std::string_view::npos ? QByteArray() : percentDecoded(pair.substr(eq + 1));
            fields.append({name, Gbk::decode(value)});
            if (rawValues && !rawValues->contains(name))
                rawValues->insert(name, value);
        }
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    }
}

// The text after the first '?' of the raw target, empty when there is none, so the query is
// decoded by the same GBK rules as the body.
std::string_view queryOf(const httplib::Request& request)
{
    const std::string_view target = request.target;
    const size_t mark = target.find('?');
    return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

// Fields are appended in this order: query, then multipart parts, then a url-encoded body. Because
// field() returns the first match, a query value wins over a body value of the same name. Raw
// values come only from the query and a url-encoded body.
BankRequest parse(const httplib::Request& request)
{
    BankRequest parsed;
    parsed.path = QString::fromStdString(request.path);
    parsed.method = QString::fromStdString(request.method);
    addFormFields(queryOf(request), parsed.fields, &parsed.rawValues);
    std::set<std::string> partNames;
    for (const auto& [name, part] : request.files) {
        // repeatedPart records only the first name that occurs in more than one part.
        if (!partNames.insert(name).second && parsed.repeatedPart.isEmpty())
            parsed.repeatedPart = Gbk::decode(QByteArray::fromStdString(name));
        // A part without a file name is an ordinary field; a part with one becomes an upload that
        // keeps its bytes undecoded.
        if (part.filename.empty())
            parsed.fields.append({Gbk::decode(QByteArray::fromStdString(name)),
                                  Gbk::decode(QByteArray::fromStdString(part.content))});
        else
            parsed.files.append({Gbk::decode(QByteArray::fromStdString(name)),
                                 Gbk::decode(QByteArray::fromStdString(part.filename)),
                                 QByteArray::fromStdString(part.content)});
    }
    if (!request.is_multipart_form_data())
        addFormFields(request.body, parsed.fields, &parsed.rawValues);
    parsed.bodyBytes = static_cast<qsizetype>(request.body.size());
    return parsed;
}

// Content-Disposition is set only for downloads, and a reply without a content type goes out as
// GBK HTML.
void send(const BankReply& reply, httplib::Response& response)
{
    response.status = reply.status;
    if (!reply.contentDisposition.empty())
        response.set_header("Content-Disposition", reply.contentDisposition);
    response.set_content(reply.body.toStdString(),
                         reply.contentType.empty() ? "text/html; charset=GBK" : reply.contentType);
}

bool fromLoopback(const httplib::Request& request)
{
    return request.remote_addr == "::1" || request.remote_addr.rfind("127.", 0) == 0 ||
           request.remote_addr == "::ffff:127.0.0.1";
}

// The attributes give the count, path, method and body size, and each field of the last request
// becomes a FIELD element holding the values record has already masked. For a code never received,
// the count is 0 and everything else is empty.
QString receivedXml(int count, const BankRequest& last)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("RECEIVED");
    root.append_attribute("COUNT").set_value(count);
    root.append_attribute("PATH").set_value(last.path.toUtf8().constData());
    root.append_attribute("METHOD").set_value(last.method.toUtf8().constData());
    root.append_attribute("BODYBYTES").set_value(last.bodyBytes);
    for (const auto& [name, value] : last.fields) {
        pugi::xml_node field = root.append_child("FIELD");
        field.append_attribute("NAME").set_value(name.toUtf8().constData());
        field.text().set(value.toUtf8().constData());
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// A malformed length is left to the HTTP parser, which refuses it.
bool announcesMoreThan(const std::string& length, std::size_t limit)
{
    if (length.empty() ||
        !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return length.size() > 18 || std::stoull(length) > limit;
}

} // namespace

// Matching ignores case: a name containing PWD or PASSWORD anywhere, or exactly SKEY, is secret.
// "OLDPWD" is secret; "SKEYS" is not.
bool IsSecretField(const QString& name)
{
    return name.contains(u"PWD", Qt::CaseInsensitive) || name.contains(u"PASSWORD", Qt::CaseInsensitive) ||
           name.compare(u"SKEY", Qt::CaseInsensitive) == 0;
}

namespace {

using Clock = std::chrono::steady_clock;

// Set by the handler of a request that is to go unanswered: its connection then writes nothing
// and is closed. A connection's requests are read, handled and answered on one thread.
thread_local bool t_hangUp = false;

// A connection's socket with the bank's timeouts: every read waits at most the read timeout and
// never past the request's deadline.
class DeadlineStream : public httplib::Stream
{
public:
    DeadlineStream(int socket, const ServerLimits& limits)
        : m_socket(socket), m_limits(limits),
          m_deadline(Clock::now() + std::chrono::milliseconds(limits.requestTimeoutMs))
    {}

    bool is_readable() const override { return waitFor(POLLIN, m_limits.readTimeoutMs); }
    bool is_writable() const override { return waitFor(POLLOUT, m_limits.writeTimeoutMs); }
    // Returns -1 when nothing arrives in time; otherwise it returns recv's result, which is 0 when
    // the peer has closed.
    ssize_t read(char* ptr, size_t size) override
    {
        if (!is_readable())
            return -1;
        return ::recv(m_socket, ptr, size, 0);
    }
    // Loops over partial sends until every byte is written. MSG_NOSIGNAL turns a closed peer into
    // an error instead of a SIGPIPE. With t_hangUp set, every write fails, so no part of the reply
    // leaves.
    ssize_t write(const char* ptr, size_t size) override
    {
        if (t_hangUp)
            return -1;
        size_t sent = 0;
        while (sent < size) {
            if (!waitFor(POLLOUT, m_limits.writeTimeoutMs))
                return -1;
            const ssize_t n = ::send(m_socket, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return -1;
            sent += size_t(n);
        }
        return ssize_t(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return m_socket; }

private:
    // Reads wait the lesser of the read timeout and the time left to the deadline, and fail at
    // once after it. Writes wait only the write timeout, so a reply can still go out after the
    // deadline. Example: a 5000 ms read timeout with 1200 ms left polls for 1200 ms.
    bool waitFor(short events, int timeoutMs) const
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (events == POLLIN && left <= 0)
            return false;
        pollfd ready{m_socket, events, 0};
        const int wait = events == POLLIN ? int(std::min<long long>(timeoutMs, left)) : timeoutMs;
        return ::poll(&ready, 1, wait) > 0;
    }
    template <class Name> void address(Name name, std::string& ip, int& port) const
    {
        sockaddr_storage storage{};
        socklen_t length = sizeof storage;
        char text[INET6_ADDRSTRLEN] = {};
        if (name(m_socket, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
            return;
        if (storage.ss_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&storage);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        } else if (storage.ss_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&storage);
            ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            port = ntohs(in6->sin6_port);
        }
        ip = text;
    }

    int m_socket;
    const ServerLimits& m_limits;
    Clock::time_point m_deadline;
};

} // namespace

// Requests run on a pool of limits.threads workers. Bodies are capped at maxBodyBytes when read
// and, through the handler below, when announced.
BankHttpServer::BankHttpServer(const ServerLimits& limits) : m_limits(limits)
{
    const int threads = limits.threads;
    new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    set_payload_max_length(limits.maxBodyBytes);
    const std::size_t maxBody = limits.maxBodyBytes;
    // Runs after the headers and before the body: an announced body over the limit is refused
    // unread, and the connection closed so that its bytes are never read.
    set_pre_routing_handler([maxBody](const httplib::Request& request, httplib::Response& response) {
        if (!announcesMoreThan(request.get_header_value("Content-Length"), maxBody))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 413;
        response.set_header("Connection", "close");
        response.set_content("request body too large", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
}

int BankHttpServer::bindLoopback(int port)
{
    const char* host = "127.0.0.1";
    // Port 0 lets the system pick a free port and returns it; otherwise the requested port comes
    // back, or -1 if it cannot be bound.
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound > 0)
        ::listen(svr_sock_, SOMAXCONN); // again, on the bound socket: only the queue grows
    return bound;
}

// t_hangUp is reset first because pool threads are reused across connections. The result is true
// only when the connection may take another request: handled, not closed and not hung up. With one
// request left, httplib is told to close after it.
bool BankHttpServer::serveConnection(httplib::Stream& stream, int requestsLeft)
{
    bool closed = false;
    t_hangUp = false;
    return process_request(stream, requestsLeft <= 1, closed, nullptr) && !closed && !t_hangUp;
}

// Serves up to 100 requests per connection, each waiting at most keepAliveMs for its first bytes.
// The loop ends on a quiet, failed, closed or hung-up request; the socket is then shut down and
// closed here, and the function always returns true.
bool BankHttpServer::process_and_close_socket(socket_t sock)
{
    constexpr int kMaxRequestsPerConnection = 100;
    for (int left = kMaxRequestsPerConnection; left > 0; --left) {
        pollfd ready{sock, POLLIN, 0};
        if (::poll(&ready, 1, m_limits.keepAliveMs) <= 0)
            break;
        DeadlineStream stream(sock, m_limits);
        if (!serveConnection(stream, left))
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

QString BankRequest::field(const QString& name) const
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

// The first raw value, reread as UTF-8; empty when the name is absent or was sent only as a
// multipart part.
QString BankRequest::fieldUtf8(const QString& name) const
{
    return QString::fromUtf8(rawValues.value(name));
}

bool BankRequest::hasField(const QString& name) const
{
    for (const auto& entry : fields) {
        if (entry.first == name)
            return true;
    }
    return false;
}

BankServer::BankServer(const BankData& data, QByteArray controlToken)
    : m_state{data, {}}, m_controlToken(std::move(controlToken))
{}

void BankServer::add(Transaction transaction)
{
    const QString code = transaction.txCode;
    m_transactions.insert(code, std::move(transaction));
}

void BankServer::mount(httplib::Server& server)
{
    server.Post(R"(/NQRB/.*)", [this](const httplib::Request& q, httplib::Response& r) { serve(q, r); });
    server.Get(R"(/NQRB/.*)", [this](const httplib::Request& q, httplib::Response& r) { serve(q, r); });
    server.Post(R"(/control/.*)", [this](const httplib::Request& q, httplib::Response& r) { control(q, r); });
    server.Get(R"(/control/.*)", [this](const httplib::Request& q, httplib::Response& r) { control(q, r); });
}

// Parsing happens outside the lock, and logging and the fault lookup hold it only briefly. A slow
// fault therefore sleeps without the lock, and dispatch takes it again, so transactions run one at
// a time. A fault with an empty kind is dispatched normally, and a slow one is also dispatched
// after its sleep.
void BankServer::serve(const httplib::Request& request, httplib::Response& response)
{
    BankRequest parsed = parse(request);
    Fault fault;
    {
        std::lock_guard lock(m_mutex);
        record(parsed);
        fault = m_faults.value(parsed.field(QStringLiteral("TXCODE")));
    }
    if (fault.kind == u"slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    } else if (fault.kind == u"hang-up") {
        t_hangUp = true; // read whole, recorded, and never answered
        return;
    } else if (fault.kind == u"redirect") {
        response.set_header("Location", fault.message.toStdString());
        return send(HtmlReply(fault.code.toInt(), QStringLiteral("<html><body>moved</body></html>")),
                    response);
    } else if (!fault.kind.isEmpty()) {
        // Any other non-empty kind, unknown ones included, is answered by faultReply.
        return send(faultReply(fault), response);
    }
    std::lock_guard lock(m_mutex);
    send(dispatch(parsed), response);
}

// The log answers the control requests, which must never hand back a password or a live session
// key nor grow with what strangers send: secrets are masked, file contents dropped, and the number
// of codes capped.
void BankServer::record(const BankRequest& request)
{
    // The log maps each TXCODE to a count and the last request, and requests without TXCODE share
    // the empty code. Once 256 codes are held, new codes go unlogged while known ones still count.
    constexpr qsizetype kMaxLoggedCodes = 256;
    const QString txCode = request.field(QStringLiteral("TXCODE"));
    if (!m_received.contains(txCode) && m_received.size() >= kMaxLoggedCodes)
        return;
    QPair<int, BankRequest>& entry = m_received[txCode];
    entry.first += 1;
    entry.second = request;
    entry.second.session = nullptr;
    // rawValues holds the values unmasked, so they are dropped rather than masked.
    entry.second.rawValues.clear();
    constexpr qsizetype kMaxLoggedValue = 4096;
    for (auto& [name, value] : entry.second.fields) {
        if (IsSecretField(name))
            value = QStringLiteral("********");
        else if (value.size() > kMaxLoggedValue)
            value.truncate(kMaxLoggedValue);
    }
    for (UploadedFile& file : entry.second.files)
        file.bytes.clear();
}

// The session check lives here so that no transaction can forget it.
BankReply BankServer::dispatch(BankRequest& request)
{
    // The checks run in order: the code is registered, the request path is one of its paths, and,
    // for LoggedOn access, SKEY names a session whose customer and user match CUSTOMERID and
    // USERID.
    const QString txCode = request.field(QStringLiteral("TXCODE"));
    const auto found = m_transactions.constFind(txCode);
    if (found == m_transactions.constEnd())
        return ErrorReply(QStringLiteral("0130Z0000404"), QStringLiteral("交易码[%1]暂不支持").arg(txCode));
    const Transaction& transaction = *found;
    if (!transaction.paths.contains(request.path))
        return ErrorReply(QStringLiteral("0130Z0000405"),
                          QStringLiteral("交易[%1]不在此服务路径上").arg(txCode));
    if (transaction.access == Access::LoggedOn) {
        const auto session = m_state.sessions.constFind(request.field(QStringLiteral("SKEY")));
        if (session == m_state.sessions.constEnd() ||
            session->customerId != request.field(QStringLiteral("CUSTOMERID")) ||
            session->userId != request.field(QStringLiteral("USERID")))
            return ErrorReply(QStringLiteral("0130Z0000110"), QStringLiteral("会话已失效，请重新登录"));
        request.session = &*session;
    }
    return transaction.handler(request, m_state);
}

// error gives ErrorReply with CODE and MESSAGE. cannot-display, too-quick and unavailable give
// fixed HTML pages, the last with status 503. attachment sends the UTF-8 bytes of MESSAGE as a
// file named CODE, and malformed sends XML that is not well formed. Any other kind gives an empty
// 200 HTML body.
BankReply BankServer::faultReply(const Fault& fault)
{
    if (fault.kind == u"error")
        return ErrorReply(fault.code, fault.message);
    if (fault.kind == u"cannot-display")
        return HtmlReply(
            200,
            QStringLiteral("<html><head><title>无法显示网页</title></head>"
                           "<body><h1>该页无法显示</h1><p>您要访问的网页暂时不可用。</p></body></html>"));
    if (fault.kind == u"unavailable")
        return HtmlReply(503, QStringLiteral("<html><head><title>503 Service Unavailable</title></head>"
                                             "<body><b>503</b><b>Service Unavailable</b></body></html>"));
    if (fault.kind == u"too-quick")
        return HtmlReply(
            200, QStringLiteral("<html><body><p>用户两次提交时间间隔太短，请稍后提交。</p></body></html>"));
    if (fault.kind == u"attachment")
        return FileReply(fault.message.toUtf8(), fault.code);
    if (fault.kind == u"malformed")
        return {200,
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<ROOT><TradeType>1</TradeTyp></ROOT"),
                "text/xml; charset=GBK",
                {}};
    return {200, {}, "text/html; charset=GBK", {}}; // empty
}

// POST /control/fault  TXCODE, KIND (none clears), CODE, MESSAGE, DELAYMS; KIND attachment sends
//                      MESSAGE as a file named CODE, redirect answers status CODE to MESSAGE,
//                      hang-up closes the connection unanswered once the request is read whole
// POST /control/reset  clears every fault and the received log
// GET  /control/received?TXCODE=X  how often X came and the fields of the last one
// Each carries the start-up token in the header X-Control-Token.
void BankServer::control(const httplib::Request& request, httplib::Response& response)
{
    // A request without the token header gets 401; a wrong token, or a caller that is not on
    // loopback, gets 403.
    if (!request.has_header("X-Control-Token")) {
        response.status = 401;
        return;
    }
    const QByteArray token = QByteArray::fromStdString(request.get_header_value("X-Control-Token"));
    if (!fromLoopback(request) || !SameControlToken(token, m_controlToken)) {
        response.status = 403;
        return;
    }
    // Arguments come from the query and then the body, without raw values, and are read through
    // BankRequest::field, so the first of a repeated name counts.
    QList<QPair<QString, QString>> fields;
    addFormFields(queryOf(request), fields);
    addFormFields(request.body, fields);
    BankRequest args;
    args.fields = fields;
    std::lock_guard lock(m_mutex);
    if (request.path == "/control/fault") {
        const QString txCode = args.field(QStringLiteral("TXCODE"));
        const QString kind = args.field(QStringLiteral("KIND"));
        // Any other KIND is stored as given: serve ignores an empty one, an unknown one gets the
        // empty reply, and a non-numeric DELAYMS becomes 0.
        if (kind == u"none")
            m_faults.remove(txCode);
        else
            m_faults.insert(txCode,
                            {kind, args.field(QStringLiteral("CODE")), args.field(QStringLiteral("MESSAGE")),
                             args.field(QStringLiteral("DELAYMS")).toInt()});
        response.set_content("ok", "text/plain");
    } else if (request.path == "/control/reset") {
        m_faults.clear();
        m_received.clear();
        response.set_content("ok", "text/plain");
    } else if (request.path == "/control/received") {
        const QPair<int, BankRequest> entry = m_received.value(args.field(QStringLiteral("TXCODE")));
        response.set_content(receivedXml(entry.first, entry.second).toStdString(), "text/xml; charset=UTF-8");
    } else {
        response.status = 404;
    }
}
