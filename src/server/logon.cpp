/*
 * Runs a logon against the bank's service and keeps the shared session from Session() in step with
 * it. CheckLogonInput trims and checks the dialog's texts, FillLogon builds the 690101 form from
 * them, and TGetData::SendLogon posts it, wipes the password copies and copies the reply's
 * identity fields into the session. An EResponseError raised while acceptLogonReply takes in that
 * reply leaves the session offline. CompleteLogon later sets the session online and asks its trade
 * type; LogoffSession clears it.
 */
#include "server/logon.h"

#include "platform/dialogs.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "server/transport.h"

#include <QUrl>

namespace {

// A logon reply element; a missing one makes the whole reply a failed one.
QString requiredField(const ReplyDocument& reply, const char* name)
{
    // The root's text goes to ResponseErrorFor and the result is thrown, ending the reply's
    // acceptance at the first missing field.
    std::optional<QString> value = reply.RootField(name);
    if (!value)
        throw ResponseErrorFor(ReplyNodeText(reply.Root()));
    return *value;
}

// The update lives beside the service: URL + "/" + CNAME.
QString updateAddress(const QString& logonUrl, const QString& cname)
{
    const qsizetype at = logonUrl.indexOf(MainPlatV5Path());
    // When the logon URL lacks the service path, the address is the CNAME alone.
    return (at < 0 ? QString() : logonUrl.left(at + 1)) + cname;
}

void offerUpdate(const TLOGON& logon)
{
    // Declining returns without the success note.
    if (!AskYesNo(QStringLiteral("登录成功，客户端版本已升级，是否需要立即更新？")))
        return;
    // The browser fetched and ran the installer here; this client leaves that to the clerk's browser.
    const QString address = updateAddress(logon.Url, Session().CNAME);
    if (Dialogs().openExternal(QUrl(address)))
        return;
    // No browser to hand it to: the clerk copies the address from the box instead.
    Dialogs().inputText(QStringLiteral("客户端更新"),
                        QStringLiteral("无法打开浏览器，请将下面的地址复制到浏览器中下载新版客户端："),
                        address);
}

void acceptLogonReply(const TLOGON& logon, const ReplyDocument& reply)
{
    // Any OPENTYPE but "0" is refused before a session field is written, so the session keeps its
    // earlier state.
    if (requiredField(reply, "OPENTYPE") != u"0") {
        ShowMessage(QStringLiteral("您登陆所使用的操作员不是网银的制单员，请重新使用网银制单员进行登录！"));
        return;
    }
    TUSER& session = Session();
    session.CUSTOMERID = requiredField(reply, "CUST_ID");
    session.USERID = requiredField(reply, "USERID");
    session.SKEY = requiredField(reply, "SKEY");
    session.TXCODE = requiredField(reply, "TX_CODE");
    // Online is set before CNAME and TIME are read; a throw on either leaves it true until
    // SendLogon's handler clears it.
    session.Online = true;
    session.CNAME = requiredField(reply, "CNAME");
    // A TIME differing from the configured VerTime puts the update offer in place of the success
    // note.
    if (Server().VerTime != requiredField(reply, "TIME"))
        offerUpdate(logon);
    else
        Inform(QStringLiteral("登录成功！"));
}

} // namespace

TLOGON::~TLOGON()
{
    WipeSecret(LOG_PWD);
    WipeSecret(PostData);
}

void WipeSecret(QString& secret)
{
    // Filling with NUL overwrites the characters before clear lets the buffer go.
    secret.fill(QChar(u'\0'));
    secret.clear();
}

void WipeSecret(QByteArray& secret)
{
    secret.fill('\0');
    secret.clear();
}

std::optional<LogonProblem> CheckLogonInput(LogonInput& input)
{
    // The trimmed texts are written back, so FillLogon gets them as checked.
    input.customerId = input.customerId.trimmed();
    input.operatorId = input.operatorId.trimmed();
    input.password = input.password.trimmed();
    if (input.customerId.isEmpty())
        return LogonProblem{QStringLiteral("客户号不能为空，请输入。"), LogonField::CustomerId};
    if (input.operatorId.isEmpty())
        return LogonProblem{QStringLiteral("操作号不能为空，请输入。"), LogonField::OperatorId};
    if (input.password.isEmpty())
        return LogonProblem{QStringLiteral("密码不能为空，请输入。"), LogonField::Password};
    // Accepts 6 to 12 UTF-16 units inclusive after trimming, so 5 or 13 is refused; only this case
    // asks the dialog to clear the password.
    if (input.password.size() < 6 || input.password.size() > 12)
        return LogonProblem{QStringLiteral("密码必须大于6位，小于12位。"), LogonField::Password, true};
    return std::nullopt;
}

void FillLogon(TLOGON& logon, const LogonInput& input)
{
    logon.User.CUSTOMERID = input.customerId;
    logon.User.USERID = input.operatorId;
    logon.Url = Server().URL + MainPlatV5Path();
    logon.LOG_PWD = input.password;
    logon.TXCODE = QStringLiteral("690101");
    logon.Headers = FormContentType();
    // The password goes into the body as well, which is why PostData is wiped along with LOG_PWD.
    logon.PostData = FormBody()
                         .add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"))
                         .add(QStringLiteral("CUSTOMERID"), logon.User.CUSTOMERID)
                         .add(QStringLiteral("USERID"), logon.User.USERID)
                         .add(QStringLiteral("LOG_PWD"), logon.LOG_PWD)
                         .add(QStringLiteral("TXCODE"), logon.TXCODE)
                         .add(QStringLiteral("QRB_IBSVersion"), QStringLiteral("V6"))
                         .add(QStringLiteral("PT_STYLE"), QStringLiteral("8"))
                         .add(QStringLiteral("resType"), QStringLiteral("HTM"))
                         .bytes();
}

void TGetData::SendLogon(TLOGON& logon)
{
    TWebDownloader downloader;
    downloader.Post(logon.Url, logon.PostData, logon.Headers);
    // Both secrets go right after the post, before CheckReply or acceptLogonReply can throw.
    WipeSecret(logon.PostData);
    WipeSecret(logon.LOG_PWD);
    const ReplyDocument reply(downloader.GetText());
    CheckReply(reply);
    try {
        acceptLogonReply(logon, reply);
    } catch (const EResponseError&) {
        // A reply that broke off half-way is no logon, whatever it had stored by then.
        Session().Online = false;
        throw;
    }
}

std::optional<QString> QueryAnnouncement()
{
    const ReplyDocument reply =
        PostForm(MainPlatV5Path(), FormBody()
                                       .addSessionHead(QStringLiteral("6P0010"))
                                       .addCommonTail()
                                       .add(QStringLiteral("ClientVerTime"), Server().VerTime));
    const std::optional<QString> show = reply.RootField("ISHOWMSG");
    const std::optional<QString> message = reply.RootField("MSG");
    // Example: ISHOWMSG " 1 " with a MSG shows that message; "0", or either field missing, gives
    // nullopt.
    if (!show || !message || show->trimmed() != u"1")
        return std::nullopt;
    return message;
}

void CompleteLogon()
{
    TUSER& session = Session();
    session.Online = true;
    // TradeType is reset before asking, and a -1 answer takes the session offline again.
    session.TradeType = -1;
    if (QueryTradeType() == -1)
        session.Online = false;
}

void LogoffSession()
{
    Session().ClearLogon();
    BlankBrowser();
}
