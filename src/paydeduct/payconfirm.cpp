/*
 * Turns the server's reply for a newly made batch into a TPayConfirmation and updates the session
 * from it. It then checks the clerk's checker and password, builds the 661223 confirmation form
 * from the batch and the clerk's input, and words the success message from the final reply.
 */
#include "paydeduct/payconfirm.h"

#include "server/request.h"
#include "shell/session.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

MessageRequest hint(const QString& text)
{
    return {Caption::hint(), text, DialogIcon::None, DialogButtons::Ok};
}

// When the batch lets the clerk choose, only the chosen checker's CHECK_ID and CHECK_NAME are
// added, and none if chosen is out of range; otherwise every checker is added in list order.
void addCheckers(FormBody& body, const TPayConfirmation& batch, int chosen)
{
    for (int i = 0; i < batch.Checkers.size(); ++i) {
        if (batch.choosesChecker() && i != chosen)
            continue;
        body.add(QStringLiteral("CHECK_ID"), batch.Checkers[i].id)
            .add(QStringLiteral("CHECK_NAME"), batch.Checkers[i].name);
    }
}

} // namespace

// A 14-digit stamp yyyyMMddhhmmss becomes "yyyy-MM-dd hh:mm:ss"; a shorter stamp leaves empty
// pieces between the separators, since mid past the end returns empty.
QString FormatPayTime(const QString& stamp)
{
    return stamp.mid(0, 4) + u'-' + stamp.mid(4, 2) + u'-' + stamp.mid(6, 2) + u' ' + stamp.mid(8, 2) + u':' +
           stamp.mid(10, 2) + u':' + stamp.mid(12, 2);
}

TPayConfirmation ReadConfirmation(pugi::xml_node root, bool isDeduct, const QString& ectip, TUSER& session)
{
    TPayConfirmation b;
    b.PayNum = RequiredReplyText(root, "PAYNUM");
    b.PayTime = FormatPayTime(RequiredReplyText(root, "PAYTIME"));
    b.Amount = RequiredReplyText(root, "AMOUNT");
    b.AmtNum = RequiredReplyText(root, "AMTNUM");
    b.Use = RequiredReplyText(root, "USE");
    b.Maker = RequiredReplyText(root, "MAKER");
    // Session values are gathered into a copy and written back only at the end, so if a read above
    // it leaves by exception, the session is left as it was.
    TUSER taken = session;
    taken.CUSTOMERID = RequiredReplyText(root, "CUST_ID");
    taken.USERID = RequiredReplyText(root, "USERID");
    taken.SKEY = RequiredReplyText(root, "SKEY");
    taken.TXCODE = RequiredReplyText(root, "TX_CODE");
    b.AccNo = RequiredReplyText(root, "ACCNO");
    b.AccName = RequiredReplyText(root, "ACCNAME");
    b.Bank = RequiredReplyText(root, "BANK");
    // Each pair maps a member to the reply element that fills it, read by the same rule; a new
    // passed-through value needs only a new pair.
    const std::pair<QString TPayConfirmation::*, const char*> kept[] = {
        {&TPayConfirmation::CREDITNO, "CREDITNO"},
        {&TPayConfirmation::PROCESSIDX, "PROCESSIDX"},
        {&TPayConfirmation::ISENCRYPT, "ISENCRYPT"},
        {&TPayConfirmation::TXFLAG, "TXFLAG"},
        {&TPayConfirmation::USEOFCODE, "USEOFCODE"},
        {&TPayConfirmation::ISMANAGER, "ISMANAGER"},
        {&TPayConfirmation::BILLDESC, "BILLDESC"},
        {&TPayConfirmation::BILLCODE, "BILLCODE"},
        {&TPayConfirmation::ISCHECKACC, "ISCHECKACC"},
        {&TPayConfirmation::SENDFILE, "SENDFILE"},
        {&TPayConfirmation::MD5, "MD5"},
        {&TPayConfirmation::SELECTOPER, "SELECTOPER"},
    };
    for (const auto& [member, name] : kept)
        b.*member = RequiredReplyText(root, name);
    // Only element children count, so whitespace or other nodes in CHECKLIST add no empty checker.
    for (pugi::xml_node checker : root.child("CHECKLIST").children()) {
        if (checker.type() == pugi::node_element)
            b.Checkers.append(
                {ReplyNodeText(checker.child("CHECKNAME")), ReplyNodeText(checker.child("CHECKID"))});
    }
    // IS_PAY is "1" for deductions and "0" for payouts.
    b.IS_PAY = isDeduct ? QStringLiteral("1") : QStringLiteral("0");
    b.ECTIPFLAG = ectip;
    // The session values stay in force for every later request.
    session = taken;
    return b;
}

// The first failure wins: checker, then password presence, then length; lengths 6 through 12 in
// UTF-16 units pass, counted on the untrimmed password.
std::optional<MessageRequest> CheckConfirm(const QString& checkerText, const QString& password)
{
    if (checkerText.trimmed().isEmpty())
        return hint(QStringLiteral("请选择下级复核员。"));
    if (password.trimmed().isEmpty())
        return hint(QStringLiteral("请输入交易密码。"));
    if (password.size() < 6 || password.size() > 12)
        return hint(QStringLiteral("交易密码必须大于6位小于12位。"));
    return std::nullopt;
}

QByteArray ConfirmBody(const TPayConfirmation& b, const ConfirmInput& input, const TUSER& session)
{
    FormBody body;
    // Fields go into the body in the order they are added here.
    body.add(QStringLiteral("PASSWD"), input.password)
        .add(QStringLiteral("TXCODE"), QStringLiteral("661223"))
        .add(QStringLiteral("SKEY"), session.SKEY)
        .add(QStringLiteral("CUSTOMERID"), session.CUSTOMERID)
        .add(QStringLiteral("USERID"), session.USERID)
        .add(QStringLiteral("CREDIT_NO"), b.CREDITNO)
        .add(QStringLiteral("ACCNO1"), input.accNo)
        .add(QStringLiteral("IS_PAY"), b.IS_PAY)
        .add(QStringLiteral("AMOUNT"), input.amtNum)
        .add(QStringLiteral("USE"), input.use)
        .add(QStringLiteral("PROCESSIDX"), b.PROCESSIDX)
        .add(QStringLiteral("IS_ENCRYPT"), b.ISENCRYPT)
        .add(QStringLiteral("TXFLAG"), b.TXFLAG)
        .add(QStringLiteral("USEOF_CODE"), b.USEOFCODE)
        .add(QStringLiteral("IS_MANAGER"), b.ISMANAGER)
        .add(QStringLiteral("BILLDESC"), b.BILLDESC)
        .add(QStringLiteral("SELECTOPER"), b.SELECTOPER);
    // The checker pairs sit between SELECTOPER and BILL_CODE in the body.
    addCheckers(body, b, input.checker);
    body.add(QStringLiteral("BILL_CODE"), b.BILLCODE)
        .add(QStringLiteral("IS_CHECKACC"), b.ISCHECKACC)
        .add(QStringLiteral("SEND_FILE"), b.SENDFILE)
        .add(QStringLiteral("MD5"), b.MD5)
        .add(QStringLiteral("TOTAL_NUM"), input.payNum)
        .add(QStringLiteral("ECTIPFLAG"), b.ECTIPFLAG)
        .add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"))
        .add(QStringLiteral("ISCORR"), QStringLiteral("0"))
        .add(QStringLiteral("STY_MAP"), QStringLiteral("8"))
        .add(QStringLiteral("resType"), QStringLiteral("HTM"));
    return body.bytes();
}

QString ConfirmedMessage(pugi::xml_node root)
{
    QString text = QStringLiteral("制单成功！请尽快复核！") + kCrLf + QStringLiteral("凭证号：") +
                   ReplyNodeText(root.child("CREDITNO")) + kCrLf +
                   QStringLiteral("请等待下一级复核员复核：") + kCrLf;
    // Each element in CHECKNAMELIST adds one line indented by two spaces and ending in CRLF; if
    // there are none, the text ends after the waiting line.
    for (pugi::xml_node name : root.child("CHECKNAMELIST").children()) {
        if (name.type() == pugi::node_element)
            text += QStringLiteral("  ") + ReplyNodeText(name) + kCrLf;
    }
    return text;
}
