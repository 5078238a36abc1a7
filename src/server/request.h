#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <exception>
#include <optional>

struct TLOGON;

// One request to the bank server as a screen fills it in.
struct RSend2Srv
{
    QString Url;            // Server().URL + a service path
    QString Headers;        // one header line, e.g. FormContentType()
    QByteArray PostData;    // the body as it goes out (GBK bytes); see FormBody
    QString Reply;          // filled by Send2Srv: the reply text, see TWebDownloader::GetText
    QString ErrorText;      // never filled by Send2Srv; kept for screens that test it
    bool ReplyLost = false; // filled by Send2Srv: see TWebDownloader::ReplyLost
    bool Answered = false;  // filled by Send2Srv: see TWebDownloader::Answered
};

inline QString FormContentType()
{
    return QStringLiteral("Content-Type: application/x-www-form-urlencoded");
}

// A server or transport failure; the message is the text to show the clerk.
class EResponseError : public std::exception
{
public:
    explicit EResponseError(QString message);
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The request went out whole and what the bank did with it is not known: it may have received
// it and acted on it. A screen that sends money says so, and where to look, in place of the
// message a query shows.
class EOutcomeUnknown : public EResponseError
{
public:
    // whereToCheck names the screen that shows whether the bank took it.
    virtual QString MoneyMessage(const QString& whereToCheck) const = 0;

protected:
    using EResponseError::EResponseError;
};

// No reply was read back (the connection closed, the limit passed, the reply was empty).
class EReplyLost : public EOutcomeUnknown
{
public:
    EReplyLost(); // message "网络通讯故障，请稍后再试！"
    QString MoneyMessage(const QString& whereToCheck) const override;
};

// A reply came back whole but it is not the bank's answer: a page from a server on the way, a
// damaged document, a redirect. message is what a query shows for it.
class EReplyUnreadable : public EOutcomeUnknown
{
public:
    explicit EReplyUnreadable(QString message);
    QString MoneyMessage(const QString& whereToCheck) const override;
};

// The money screens' texts for the two: "请求已全部发出，但未收到银行的应答，…" and
// "请求已全部发出，但银行的应答无法识别，…".
QString LostReplyMessage(const QString& whereToCheck);
QString UnreadableReplyMessage(const QString& whereToCheck);

// Shows a reply error as the general error handler does: an error box captioned "错误".
void ShowResponseError(const EResponseError& error);
// Runs action and shows any EResponseError it raises: the general handler for click handlers.
template <typename Action> void RunShowingResponseErrors(Action&& action)
{
    try {
        action();
    } catch (const EResponseError& error) {
        ShowResponseError(error);
    }
}

class TGetData
{
public:
    // Sends the request and fills Reply. A time-out is no error here: the reply check finds it.
    static void Send2Srv(RSend2Srv& request);
    // The logon exchange; see logon.h.
    static void SendLogon(TLOGON& logon);
};

// A reply loaded for reading. A text that does not parse as XML leaves the document empty.
class ReplyDocument
{
public:
    explicit ReplyDocument(const QString& replyText);
    const QString& text() const { return m_text; }
    bool isLoaded() const { return m_loaded; }
    pugi::xml_node Root() const; // the document element when it is ROOT, else null
    // The text of ROOT/<name>, nullopt when there is no such element.
    std::optional<QString> RootField(const char* name) const;

private:
    QString m_text;
    pugi::xml_document m_document;
    bool m_loaded = false;
};

// All text below node, as the DOM's text property gives it.
QString ReplyNodeText(pugi::xml_node node);
// The text of parent/name; raises EResponseError naming the element when it is missing.
QString RequiredReplyText(pugi::xml_node parent, const char* name);

// Raises EResponseError for an error reply or a text that is no reply at all; false otherwise.
bool CheckReply(const ReplyDocument& document);
// The error for a reply that is not a normal document, judged by the phrases in its text.
EResponseError ResponseErrorFor(const QString& text);

// Builds every form body from name/value pairs in the order given. Names are the code's own;
// values are whatever a clerk typed or a file held, so "&", "=", "%" and "+" inside a value are
// percent-encoded and can never add or change a field. Everything else goes out as it is.
class FormBody
{
public:
    FormBody& add(const QString& name, const QString& value);     // value in GBK
    FormBody& addUtf8(const QString& name, const QString& value); // value in UTF-8 (ToUtf8)
    // value through UrlEncode; already safe, so added without further escaping.
    FormBody& addUrlEncoded(const QString& name, const QString& value, bool plusForSpace);
    // TXCODE, SKEY, CUSTOMERID, USERID from the session.
    FormBody& addSessionHead(const QString& txCode);
    // PT_LANGUAGE=CN&QRB_IBSVersion=V6&PT_STYLE=8&resType=HTM
    FormBody& addCommonTail();
    const QByteArray& bytes() const { return m_bytes; }

private:
    FormBody& append(const QString& name, const QByteArray& escapedValue);
    QByteArray m_bytes;
};

// value with "&", "=", "%" and "+" percent-encoded and every other byte left as it is.
QByteArray EscapeFormValue(QByteArrayView value);

// Percent-encoding of text's GBK bytes: letters, digits, "-", "." and "_" stay; a space becomes
// "+" or "%20"; every other byte "%XX" in upper-case hex.
QString UrlEncode(const QString& text, bool plusForSpace);
// The UTF-8 bytes of text, for the values the server expects in UTF-8.
QByteArray ToUtf8(const QString& text);

// The one exchange of every screen with the bank: posts body with its one header line to
// Server().URL + path through Send2Srv and gives the reply once CheckReply passed it; throws
// EResponseError with the text to show; an EOutcomeUnknown when the body went out whole and no
// answer of the bank's own came back (EReplyLost: no reply; EReplyUnreadable: a reply that is none
// of the bank's). The body may hold a password, so the sent copy is wiped however the exchange
// ends: move it in.
ReplyDocument PostRequest(const QString& path, const QString& headers, QByteArray body);
// PostRequest of a form body.
ReplyDocument PostForm(const QString& path, const FormBody& body);

// A file download (a body holding "TXCODE=660702"). The file the bank streams is offered through
// the transport's save dialog; any other answer is checked as a reply, so a refusal or a broken
// link raises EResponseError (an EOutcomeUnknown as PostRequest) instead of passing for a download.
void PostDownload(const QString& path, const FormBody& body);

// The customer's trade type, asked once per logon; -1 after showing the error when it cannot be
// had. Callers compare with 1 to choose the newer transaction family.
int QueryTradeType();
