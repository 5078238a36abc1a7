/*
 * Sends each screen's request to the bank and turns what comes back into a parsed reply or an
 * exception holding the text to show. FormBody builds the body, PostForm and PostRequest hand it
 * to TGetData::Send2Srv, which fills RSend2Srv from a TWebDownloader, and checkSentRequest then
 * judges the result in a fixed order: a lost reply, a whole reply that is not the bank's own, then
 * CheckReply's test for ROOT and ERROR. Query screens show Message(), while EOutcomeUnknown also
 * gives MoneyMessage for screens that send money. QueryTradeType caches its answer in the session,
 * and PostDownload shares the DownloadWindowSeen flag with the transport.
 */
#include "server/request.h"

#include "server/logon.h"

#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/session.h"

namespace {

const QString kServerBusy =
    QStringLiteral("返回信息为服务器暂时不能访问,原因可能是网银服务器忙或网络故障,请稍后再试!");

// The bank's refusal of a request sent too soon after the last.
bool isTooSoon(const QString& text)
{
    // Matched anywhere in the text, whether it is XML, the visible text of an HTML page or plain
    // text.
    return text.contains(u"两次提交时间间隔太短");
}

// After a request went out whole, only a reply of the bank's own tells what became of it; of the
// pages that are none, the bank's "too soon" alone refuses the request. A busy or broken page or a
// redirect may come from a server on the way after the bank took it.
void checkSentRequest(const RSend2Srv& request, const ReplyDocument& reply)
{
    // Checked first: with no reply there is nothing to judge, and the clerk must be told the bank
    // may have acted.
    if (request.ReplyLost)
        throw EReplyLost();
    // The message is what ResponseErrorFor gives a query, while the type marks the outcome as
    // unknown. The too-soon page is let through, so CheckReply raises it as a plain
    // EResponseError, because the bank refused that request.
    if (request.Answered && !reply.Root() && !isTooSoon(reply.text()))
        throw EReplyUnreadable(ResponseErrorFor(reply.text()).Message());
    // Also reached when nothing was answered and nothing lost, for instance when the address was
    // refused and nothing went out; the empty text has no ROOT, so CheckReply raises the network
    // failure message.
    CheckReply(reply);
}

QString withoutTabs(QString text)
{
    // Trims the ends first, then removes every tab inside as well.
    return text.trimmed().remove(u'\t');
}

QString serverErrorInfo(pugi::xml_node error)
{
    const pugi::xml_node code = error.child("ERRORCODE");
    const pugi::xml_node list = error.child("ERRORLIST");
    const pugi::xml_node first = list.first_child();
    // If any of the three is missing the detail is empty, and CheckReply still raises with only
    // its heading.
    if (!code || !list || !first)
        return {};
    // That code anywhere in the error's text replaces the bank's list message with a fixed one.
    if (ReplyNodeText(error).contains(u"0130Z1108005"))
        return QStringLiteral("证书不正确，请重新登录！");
    QString message = withoutTabs(ReplyNodeText(first));
    // A first entry "X" with code "C" becomes "\rX。(C)"; a message already ending in the
    // full-width stop gets no second one.
    if (!message.endsWith(u'。'))
        message += u'。';
    return u'\r' + message + u'(' + ReplyNodeText(code) + u')';
}

} // namespace

// m_utf8 is declared after m_message, so it is built from the moved-in text. what() points into it
// and stays valid as long as the exception lives.
EResponseError::EResponseError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EReplyLost::EReplyLost() : EOutcomeUnknown(QStringLiteral("网络通讯故障，请稍后再试！")) {}

QString EReplyLost::MoneyMessage(const QString& whereToCheck) const
{
    return LostReplyMessage(whereToCheck);
}

EReplyUnreadable::EReplyUnreadable(QString message) : EOutcomeUnknown(std::move(message)) {}

QString EReplyUnreadable::MoneyMessage(const QString& whereToCheck) const
{
    return UnreadableReplyMessage(whereToCheck);
}

// "请求已全部发出，但" + what became of the reply + where to look before sending again.
QString outcomeUnknownMessage(const QString& reply, const QString& whereToCheck)
{
    // Both values are filled by one arg call, so a "%1" inside the reply phrase or the screen name
    // is not replaced again.
    return QStringLiteral("请求已全部发出，但%1，银行可能已经收到并处理。"
                          "请先在“%2”中查看结果，确认没有受理后再重新提交。")
        .arg(reply, whereToCheck);
}

QString LostReplyMessage(const QString& whereToCheck)
{
    return outcomeUnknownMessage(QStringLiteral("未收到银行的应答"), whereToCheck);
}

QString UnreadableReplyMessage(const QString& whereToCheck)
{
    return outcomeUnknownMessage(QStringLiteral("银行的应答无法识别"), whereToCheck);
}

void ShowResponseError(const EResponseError& error)
{
    ShowError(error.Message());
}

void TGetData::Send2Srv(RSend2Srv& request)
{
    // A fresh downloader for each request; cookies and connections live in the transport's shared
    // browser.
    TWebDownloader downloader;
    downloader.Post(request.Url, request.PostData, request.Headers);
    // GetText is empty when nothing was answered or the reply was offered as a file.
    request.Reply = downloader.GetText();
    request.ReplyLost = downloader.ReplyLost();
    request.Answered = downloader.Answered();
}

ReplyDocument::ReplyDocument(const QString& replyText) : m_text(replyText)
{
    const QByteArray utf8 = replyText.toUtf8();
    // Re-encoded as UTF-8 so that pugixml parses with a known encoding, whatever charset the bank
    // sent.
    m_loaded =
        m_document.load_buffer(utf8.constData(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!m_loaded)
        m_document.reset(); // a half-read document must not pass for a reply
}

pugi::xml_node ReplyDocument::Root() const
{
    const pugi::xml_node element = m_document.document_element();
    // An empty document has a nameless element, and any other element such as an HTML page's is
    // not ROOT; both give a null node.
    return std::string_view(element.name()) == "ROOT" ? element : pugi::xml_node();
}

std::optional<QString> ReplyDocument::RootField(const char* name) const
{
    // A null Root() gives a null child, so a text that is no reply yields nullopt rather than
    // failing.
    const pugi::xml_node field = Root().child(name);
    if (!field)
        return std::nullopt;
    return ReplyNodeText(field);
}

QString ReplyNodeText(pugi::xml_node node)
{
    // Text and CDATA give their values, and elements recurse; comments and processing instructions
    // have no children, so they add nothing.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value());
    QString text;
    for (pugi::xml_node child : node.children())
        text += ReplyNodeText(child);
    return text;
}

QString RequiredReplyText(pugi::xml_node parent, const char* name)
{
    const pugi::xml_node child = parent.child(name);
    // name is read as Latin-1, so it must be plain ASCII.
    if (!child)
        throw EResponseError(QStringLiteral("服务器返回的数据缺少") + QString::fromLatin1(name) +
                             QStringLiteral("。"));
    return ReplyNodeText(child);
}

bool CheckReply(const ReplyDocument& document)
{
    const pugi::xml_node root = document.Root();
    // A text without ROOT is judged by its phrases in ResponseErrorFor.
    if (!root)
        throw ResponseErrorFor(document.text());
    const pugi::xml_node error = root.child("ERROR");
    // false is the only value returned; every failure is thrown.
    if (!error)
        return false;
    // serverErrorInfo's text starts with "\r", so the detail stands on its own line below the
    // heading.
    throw EResponseError(QStringLiteral("信息提示") + u'\r' + serverErrorInfo(error));
}

EResponseError ResponseErrorFor(const QString& text)
{
    // Tested before the busy phrases, so a page holding both gives the too-soon message.
    if (isTooSoon(text))
        return EResponseError(QStringLiteral("用户两次提交时间间隔太短，请稍后提交！"));
    if (text.contains(u"无法显示") || text.contains(u"503Service Unavailable"))
        return EResponseError(kServerBusy);
    return EResponseError(QStringLiteral("网络通讯故障，请稍后再试！"));
}

QByteArray EscapeFormValue(QByteArrayView value)
{
    QByteArray escaped;
    // Escaping only grows the value, so its size is the least the result needs.
    escaped.reserve(value.size());
    for (const char byte : value) {
        // "a&b=c" becomes "a%26b%3Dc". All four bytes are at least 0x20, so each gives two hex
        // digits, and GBK bytes of 0x80 and above pass unchanged.
        if (byte == '&' || byte == '=' || byte == '%' || byte == '+')
            escaped += '%' + QByteArray::number(static_cast<unsigned char>(byte), 16).toUpper();
        else
            escaped += byte;
    }
    return escaped;
}

FormBody& FormBody::append(const QString& name, const QByteArray& escapedValue)
{
    // "&" goes only between fields, so the body neither starts nor ends with one.
    if (!m_bytes.isEmpty())
        m_bytes += '&';
    // The name is GBK-encoded but never escaped.
    m_bytes += Gbk::encode(name) + '=' + escapedValue;
    return *this;
}

FormBody& FormBody::add(const QString& name, const QString& value)
{
    return append(name, EscapeFormValue(Gbk::encode(value)));
}

FormBody& FormBody::addUtf8(const QString& name, const QString& value)
{
    return append(name, EscapeFormValue(ToUtf8(value)));
}

FormBody& FormBody::addUrlEncoded(const QString& name, const QString& value, bool plusForSpace)
{
    // UrlEncode gives ASCII only, so toLatin1 loses nothing.
    return append(name, UrlEncode(value, plusForSpace).toLatin1());
}

FormBody& FormBody::addSessionHead(const QString& txCode)
{
    // The values are read from the session at the moment of the call and go through add, so they
    // are GBK-encoded and escaped.
    const TUSER& session = Session();
    return add(QStringLiteral("TXCODE"), txCode)
        .add(QStringLiteral("SKEY"), session.SKEY)
        .add(QStringLiteral("CUSTOMERID"), session.CUSTOMERID)
        .add(QStringLiteral("USERID"), session.USERID);
}

FormBody& FormBody::addCommonTail()
{
    return add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"))
        .add(QStringLiteral("QRB_IBSVersion"), QStringLiteral("V6"))
        .add(QStringLiteral("PT_STYLE"), QStringLiteral("8"))
        .add(QStringLiteral("resType"), QStringLiteral("HTM"));
}

QString UrlEncode(const QString& text, bool plusForSpace)
{
    QString encoded;
    // Works on GBK bytes, so a two-byte Chinese character gives two %XX groups.
    for (const char byte : Gbk::encode(text)) {
        const auto u = static_cast<unsigned char>(byte);
        // Only ASCII letters and digits are kept; the unsigned value keeps GBK bytes out of these
        // ranges.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '.' || u == '_')
            encoded += QLatin1Char(byte);
        else if (u == ' ')
            encoded += plusForSpace ? QStringLiteral("+") : QStringLiteral("%20");
        else
            encoded += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}

QByteArray ToUtf8(const QString& text)
{
    return text.toUtf8();
}

ReplyDocument PostRequest(const QString& path, const QString& headers, QByteArray body)
{
    RSend2Srv request;
    // No separator is added, so path must start with "/".
    request.Url = Server().URL + path;
    request.Headers = headers;
    request.PostData = std::move(body);
    // The destructor wipes request.PostData on every exit, a throw from Send2Srv or
    // checkSentRequest included. request is declared first, so it outlives the reference.
    struct WipeWhenSent
    {
        QByteArray& bytes;
        ~WipeWhenSent() { WipeSecret(bytes); }
    } wipe{request.PostData};
    TGetData::Send2Srv(request);
    ReplyDocument reply(request.Reply);
    checkSentRequest(request, reply);
    // Returned only once checkSentRequest has passed the reply.
    return reply;
}

ReplyDocument PostForm(const QString& path, const FormBody& body)
{
    return PostRequest(path, FormContentType(), body.bytes());
}

int QueryTradeType()
{
    TUSER& session = Session();
    // -1 means not asked yet. A failed query leaves it at -1, so the next call asks again.
    if (session.TradeType != -1)
        return session.TradeType;
    try {
        const ReplyDocument reply =
            PostForm(MainPlatV6Path(), FormBody().addSessionHead(QStringLiteral("NC1001")).addCommonTail());
        bool ok = false;
        // A missing TradeType gives an empty string, whose toInt fails like a non-number.
        const int tradeType = reply.RootField("TradeType").value_or(QString()).trimmed().toInt(&ok);
        if (!ok)
            throw EResponseError(QStringLiteral("网络通讯故障，请稍后再试！"));
        session.TradeType = tradeType;
        return tradeType;
    } catch (const EResponseError& error) {
        ShowResponseError(error);
        return -1;
    }
}

void PostDownload(const QString& path, const FormBody& body)
{
    // Cleared before sending, so only a save window opened for this request counts.
    DownloadWindowSeen() = false;
    RSend2Srv request;
    request.Url = Server().URL + path;
    request.Headers = FormContentType();
    request.PostData = body.bytes();
    TGetData::Send2Srv(request);
    // After the file was offered, Reply holds no text, and checking it would raise an error for a
    // download that worked.
    if (DownloadWindowSeen())
        return;
    // A reply that was answered but held no ROOT raises EReplyUnreadable, and one lost after a
    // whole send raises EReplyLost.
    checkSentRequest(request, ReplyDocument(request.Reply));
}
