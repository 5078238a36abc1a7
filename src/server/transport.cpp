#include "server/transport.h"

#include "platform/dialogs.h"
#include "platform/savefile.h"
#include "server/htmltext.h"
#include "server/replybody.h"
#include "server/serverconfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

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
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    return request;
}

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
    QNetworkAccessManager* browser = SharedBrowser();
    // Nothing with a password in it goes out unencrypted: the reply check finds no reply.
    if (!browser || !ServerAddressProblem(url).isEmpty())
        return;
    QNetworkRequest request = requestFor(url);
    applyHeaderLines(request, headers);
    if (!postData.isEmpty() && request.header(QNetworkRequest::ContentTypeHeader).isNull())
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply* reply = postData.isEmpty() ? browser->get(request) : browser->post(request, postData);
    const bool finished = waitFor(reply, limitMs);
    if (!finished) {
        reply->abort();
        reply->deleteLater();
        return;
    }
    const ReplyBody body = bodyOf(reply);
    reply->deleteLater();
    switch (ClassifyReply(body, fileExpected)) {
    case ReplyKind::Nothing:
        break;
    case ReplyKind::Xml:
    case ReplyKind::Text:
        m_documentText = DecodeReply(body);
        break;
    case ReplyKind::Html:
        m_documentText = HtmlVisibleText(DecodeReply(body));
        break;
    case ReplyKind::File:
        offerDownload(body);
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
