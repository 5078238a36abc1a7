#include "server/transport.h"

#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "server/htmltext.h"
#include "server/logon.h"
#include "server/replybody.h"
#include "server/serverconfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

TransportLimits& limits()
{
    static TransportLimits current;
    return current;
}

QNetworkRequest requestFor(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    // The bank's replies are never to be served twice: every request reaches the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The bank's protocol has no redirects: one that came would carry the body, passwords
    // included, to an address nobody checked. It comes back as a failed exchange instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 as the browser spoke it: one request, one connection's answer, nothing multiplexed
    // that could be replayed on another stream.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A fresh connection for every request: one kept from before may have been closed by the bank
    // just as the body goes out, and as it is never sent again that would fail a request the bank
    // never saw, and say its reply was lost.
    request.setRawHeader("Connection", "close");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    return request;
}

// A request body that can be read once. Qt's HTTP layer sends a request again, POST included,
// when the connection ends before the first reply byte, and it does so by rewinding the body;
// refusing to rewind turns that second copy into an error (ContentReSendError), so the bank never
// receives it. Not a QBuffer: Qt reads a QBuffer's bytes directly and would rewind them itself.
class SendOnceBody : public QIODevice
{
public:
    SendOnceBody(const QByteArray& bytes, QObject* parent) : QIODevice(parent), m_bytes(bytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~SendOnceBody() override { WipeSecret(m_bytes); } // it may hold a password

    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }
    bool seek(qint64 position) override { return position == m_read && QIODevice::seek(position); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, m_bytes.size() - m_read);
        std::copy_n(m_bytes.constData() + m_read, count, data);
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

void applyHeaderLines(QNetworkRequest& request, const QString& headers)
{
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            request.setRawHeader(line.left(colon).trimmed().toLatin1(),
                                 line.mid(colon + 1).trimmed().toLatin1());
    }
}

// Waits for the reply while the event loop keeps running; gives it up when the limit passes.
bool waitFor(QNetworkReply* reply, int limitMs)
{
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(limitMs);
    loop.exec();
    return reply->isFinished();
}

ReplyBody bodyOf(QNetworkReply* reply)
{
    ReplyBody body;
    if (reply->isOpen())
        body.bytes = reply->readAll();
    body.contentType = reply->rawHeader("Content-Type");
    body.contentDisposition = reply->rawHeader("Content-Disposition");
    body.urlFileName = reply->url().fileName();
    return body;
}

// What came of sending one request.
struct Exchange
{
    bool sentWhole = false;  // every byte of the body was handed to the connection
    bool answered = false;   // a whole reply came back, redirects and error pages included
    bool redirected = false; // the reply was a redirect: a failed exchange, whatever its page says
    ReplyBody body;
};

// Sends request once and waits for its reply within limitMs.
Exchange exchangeOnce(QNetworkAccessManager& browser, const QNetworkRequest& request,
                      const QByteArray& postData, int limitMs)
{
    // An empty body goes out as a GET; it too through a body that cannot be sent twice.
    auto* body = new SendOnceBody(postData, nullptr);
    QNetworkReply* reply =
        postData.isEmpty() ? browser.sendCustomRequest(request, "GET", body) : browser.post(request, body);
    body->setParent(reply);
    Exchange exchange;
    // Qt reports (0, 0) once the reply ends: what counts is that the whole body went out once.
    QObject::connect(reply, &QNetworkReply::uploadProgress, [&exchange](qint64 sent, qint64 total) {
        if (total > 0 && sent == total)
            exchange.sentWhole = true;
    });
    const bool finished = waitFor(reply, limitMs);
    if (!finished)
        reply->abort();
    reply->disconnect();
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection error once the reply had begun means it broke off half-way: nothing to go on.
    const bool cutShort = reply->error() != QNetworkReply::NoError &&
                          reply->error() < QNetworkReply::ProxyConnectionRefusedError;
    exchange.answered = finished && status.isValid() && !cutShort;
    exchange.redirected = status.toInt() >= 300 && status.toInt() < 400;
    if (exchange.answered && !exchange.redirected)
        exchange.body = bodyOf(reply);
    return exchange;
}

// The browser's "文件下载" window: the clerk chooses where the file goes.
void offerDownload(const ReplyBody& body)
{
    DownloadWindowSeen() = true;
    const QString name = SafeDownloadName(body);
    // A name typed without a suffix keeps the downloaded file's own.
    const QString path = Dialogs().saveFileName(
        {QStringLiteral("文件下载"), {}, name, QStringLiteral("所有文件 (*)"), QFileInfo(name).suffix()});
    if (path.isEmpty())
        return;
    QString error;
    if (!SaveFileAtomically(path, body.bytes, &error))
        ShowError(error);
}

} // namespace

const TransportLimits& CurrentTransportLimits()
{
    return limits();
}

void SetTransportLimitsForTests(const TransportLimits& newLimits)
{
    limits() = newLimits;
}

QNetworkAccessManager* SharedBrowser()
{
    static QPointer<QNetworkAccessManager> browser;
    if (!browser && QCoreApplication::instance())
        browser = new QNetworkAccessManager(QCoreApplication::instance());
    return browser;
}

void BlankBrowser()
{
    if (QNetworkAccessManager* browser = SharedBrowser()) {
        browser->setCookieJar(new QNetworkCookieJar(browser));
        browser->clearAccessCache();
        browser->clearConnectionCache();
    }
}

bool& DownloadWindowSeen()
{
    static bool seen = false;
    return seen;
}

void TWebDownloader::Post(const QString& url, const QByteArray& postData, const QString& headers)
{
    const TransportLimits& current = limits();
    const bool download = postData.contains("TXCODE=660702");
    send(url, postData, headers, download ? current.downloadMs : current.postMs, download);
}

void TWebDownloader::Navigate(const QString& url)
{
    send(url, {}, {}, limits().navigateMs, false);
}

void TWebDownloader::send(const QString& url, const QByteArray& postData, const QString& headers, int limitMs,
                          bool fileExpected)
{
    m_documentText.clear();
    m_replyLost = false;
    m_answered = false;
    QNetworkAccessManager* browser = SharedBrowser();
    // Nothing with a password in it goes out unencrypted: the reply check finds no reply.
    if (!browser || !ServerAddressProblem(url).isEmpty())
        return;
    QNetworkRequest request = requestFor(url);
    applyHeaderLines(request, headers);
    if (!postData.isEmpty() && request.header(QNetworkRequest::ContentTypeHeader).isNull())
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
    const Exchange exchange = exchangeOnce(*browser, request, postData, limitMs);
    m_replyLost = exchange.sentWhole && !exchange.answered;
    m_answered = exchange.answered;
    if (!exchange.answered || exchange.redirected)
        return;
    switch (ClassifyReply(exchange.body, fileExpected)) {
    case ReplyKind::Nothing:
        m_replyLost = exchange.sentWhole; // an empty answer tells nothing of what the bank did
        break;
    case ReplyKind::Xml:
    case ReplyKind::Text:
        m_documentText = DecodeReply(exchange.body);
        break;
    case ReplyKind::Html:
        m_documentText = HtmlVisibleText(DecodeReply(exchange.body));
        break;
    case ReplyKind::File:
        offerDownload(exchange.body);
        break;
    }
}

QString TWebDownloader::GetText() const
{
    return ReplyTextForParsing(m_documentText);
}

QString ReplyTextForParsing(const QString& documentText)
{
    QString text = documentText;
    text.replace(QStringLiteral("- <"), QStringLiteral(" <"));
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}
