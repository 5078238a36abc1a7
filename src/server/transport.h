#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

// How long a request may take before it is given up. The production values are fixed; tests
// shorten them with SetTransportLimitsForTests so that slow-server cases run quickly.
struct TransportLimits
{
    int postMs = 90000;    // an ordinary request
    int downloadMs = 5000; // a body holding "TXCODE=660702": the bank streams a file or nothing
    int navigateMs = 3000; // a plain navigation
};
const TransportLimits& CurrentTransportLimits();
void SetTransportLimitsForTests(const TransportLimits& limits);

// The one network access point all requests share, as the hidden browser was: no cache at all,
// certificates verified, cookies kept until BlankBrowser. Needs a Q(Core)Application.
QNetworkAccessManager* SharedBrowser();
// Logoff: forgets cookies and open connections, so nothing of the session survives.
void BlankBrowser();

// Set whenever a reply turned out to be a file and the save dialog was offered; the result
// download screen clears it before a request and reads it afterwards.
bool& DownloadWindowSeen();

// A document text made ready for the XML parser: "- <" becomes " <" (how the browser once
// rendered XML), then blanks and control characters go from both ends.
QString ReplyTextForParsing(const QString& documentText);

// One exchange with the bank server. Waits run a nested event loop, so the GUI stays alive;
// the caller disables its screen so that no second request starts meanwhile. A request goes out
// once: it is never sent again, whatever happens to the connection, and a redirect is a failed
// exchange, never followed.
class TWebDownloader
{
public:
    // Sends body as it is (GBK bytes) with the one header line "Name: value". An empty body
    // goes out as a plain GET, as the browser sent it. Never throws; GetText tells what came.
    void Post(const QString& url, const QByteArray& postData, const QString& headers);
    // A plain navigation with the short limit.
    void Navigate(const QString& url);

    // The reply prepared for XML parsing: the document text with "- <" turned into " <", trimmed
    // of blanks and control characters. Empty when nothing arrived in time.
    QString GetText() const;
    // An XML or plain-text reply as its text, an HTML page as its visible text; empty for a file.
    QString GetDocumentText() const { return m_documentText; }
    // The request went out whole and no whole reply came back: the connection closed, the limit
    // passed or the reply was empty. The bank may have acted on it. False when the request never
    // went out whole (no connection, refused address, broken off while sending).
    bool ReplyLost() const { return m_replyLost; }
    // A whole reply came back, whatever it was: a document, a page, a redirect.
    bool Answered() const { return m_answered; }

private:
    // fileExpected: a file-download transaction, whose reply may be a file without saying so.
    void send(const QString& url, const QByteArray& postData, const QString& headers, int limitMs,
              bool fileExpected);

    QString m_documentText;
    bool m_replyLost = false;
    bool m_answered = false;
};
