/*
 * Prepares and sends a batch pay or deduct upload. ProjectListBody asks for one mode's projects,
 * ReadPayChoices reads them with their uses, and TakeOverSession moves the reply's session fields
 * into the session. CheckPayUpload vets the clerk's choice before PreparedFileLines and
 * PayUploadBody build a GBK multipart body whose delimiters match the boundary in
 * PayUploadHeaders. PayUploadRouteFor picks the path and transaction code from the project's
 * ITEMECTIP. PostPayDeductMoney sends the money-moving requests and turns an unknown outcome into
 * an EResponseError.
 */
#include "paydeduct/payupload.h"

#include "platform/gbk.h"
#include "records/currency.h"
#include "server/request.h"
#include "shell/session.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Shared by PayUploadHeaders and PayUploadBody; the header's boundary and the body's delimiters
// must both be built from it, or the server cannot find the parts.
const QString kBoundaryToken = QStringLiteral("7d819b381f0a8e");

TPayItem readItem(pugi::xml_node node)
{
    // ITEMNO, ITEMID, ITEMECTIP and ITEMNAME are required and raise when absent; no field is
    // trimmed here.
    TPayItem item{RequiredReplyText(node, "ITEMNO"),
                  RequiredReplyText(node, "ITEMID"),
                  RequiredReplyText(node, "ITEMECTIP"),
                  RequiredReplyText(node, "ITEMNAME"),
                  {}};
    // FILESIZE is optional and stays empty when its element is missing.
    if (const pugi::xml_node size = node.child("FILESIZE"))
        item.FILESIZE = ReplyNodeText(size);
    return item;
}

TPayUse readUse(pugi::xml_node node)
{
    return {RequiredReplyText(node, "USENO"), RequiredReplyText(node, "USENAME"),
            RequiredReplyText(node, "USEID"), RequiredReplyText(node, "MODEID"),
            RequiredReplyText(node, "LOCKED")};
}

MessageRequest hint(const QString& text)
{
    return {Caption::hint(), text, DialogIcon::Information, DialogButtons::Ok};
}

bool isInteger(const QString& text)
{
    // Example: " 12 " passes after trimming, while "12.0", "" and a number beyond a long long's
    // range fail.
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

bool isNumber(const QString& text)
{
    // Unlike isInteger, the text is not trimmed here, so what Currency::parse accepts as given
    // decides.
    return Currency::parse(text).has_value();
}

} // namespace

QList<TPayUse> TPayChoices::usesOf(const TPayItem& item) const
{
    QList<TPayUse> result;
    for (const TPayUse& use : Uses) {
        // The match ignores case; the result keeps reply order and is empty when no use belongs to
        // the project.
        if (use.USENO.compare(item.ITEMNO, Qt::CaseInsensitive) == 0)
            result.append(use);
    }
    return result;
}

QByteArray ProjectListBody(PayMode mode, const TUSER& session)
{
    FormBody body;
    // Field order: CUSTOMERID, USERID, TXCODE and SKEY; then PT_LANGUAGE for Credit only; then
    // TXFLAG ("0" for Credit, "1" for Deduct), STY_MAP and resType.
    body.add(QStringLiteral("CUSTOMERID"), session.CUSTOMERID)
        .add(QStringLiteral("USERID"), session.USERID)
        .add(QStringLiteral("TXCODE"), QStringLiteral("661201"))
        .add(QStringLiteral("SKEY"), session.SKEY);
    // Only the first of the two requests carries the language.
    if (mode == PayMode::Credit)
        body.add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"));
    body.add(QStringLiteral("TXFLAG"), mode == PayMode::Credit ? QStringLiteral("0") : QStringLiteral("1"))
        .add(QStringLiteral("STY_MAP"), QStringLiteral("8"))
        .add(QStringLiteral("resType"), QStringLiteral("HTM"));
    return body.bytes();
}

TPayChoices ReadPayChoices(pugi::xml_node root)
{
    TPayChoices choices;
    // Only element children are read. A missing list gives no entries, and an entry missing a
    // required field raises, so no partial choices come back.
    for (pugi::xml_node node : root.child("ITEMLIST").children()) {
        if (node.type() == pugi::node_element)
            choices.Items.append(readItem(node));
    }
    for (pugi::xml_node node : root.child("USELIST").children()) {
        if (node.type() == pugi::node_element)
            choices.Uses.append(readUse(node));
    }
    return choices;
}

void TakeOverSession(pugi::xml_node root, TUSER& session)
{
    // All four values are read before the session is touched, so a missing one raises with the
    // session unchanged rather than half replaced.
    const QString customerId = RequiredReplyText(root, "CUST_ID");
    const QString userId = RequiredReplyText(root, "USERID");
    const QString key = RequiredReplyText(root, "SKEY");
    const QString txCode = RequiredReplyText(root, "TX_CODE");
    session.CUSTOMERID = customerId;
    session.USERID = userId;
    session.SKEY = key;
    session.TXCODE = txCode;
}

PayUploadRoute PayUploadRouteFor(const TPayItem& item)
{
    // Example: ITEMECTIP "0" gives NECV5B2BFile with 661202, "1" gives NECV5B2BFile4VIP with
    // 661802, and "2" gives NECV5B2BFile4VIP with 661202.
    const bool plain = item.ITEMECTIP.trimmed().compare(u"0", Qt::CaseInsensitive) == 0;
    return {plain ? QStringLiteral("/NQRB/NECV5B2BFile") : QStringLiteral("/NQRB/NECV5B2BFile4VIP"),
            item.ITEMECTIP == u"1" ? QStringLiteral("661802") : QStringLiteral("661202")};
}

QString PayUploadHeaders()
{
    return QStringLiteral("Content-Type: multipart/form-data; boundary=---------------------------") +
           kBoundaryToken;
}

std::optional<MessageRequest> CheckPayUpload(bool hasData, const PayUploadChoice& choice)
{
    // The first failure wins, in this order: data, mode, project, use, then the count as an
    // integer and the amount as a number. The last two are checked only while the totals are
    // shown. The no-data box carries the system caption and the rest are hints.
    if (!hasData)
        return MessageRequest{Caption::system(), QStringLiteral("当前没有数据可以提交！"),
                              DialogIcon::Information, DialogButtons::Ok};
    if (!choice.mode)
        return hint(QStringLiteral("请选择批量代发或批量代扣选项。"));
    if (!choice.item)
        return hint(QStringLiteral("请选择项目名称。"));
    if (!choice.use)
        return hint(QStringLiteral("请选择用途。"));
    if (choice.totalsShown && !isInteger(choice.count))
        return hint(QStringLiteral("请输入正确的总笔数。"));
    if (choice.totalsShown && !isNumber(choice.amount))
        return hint(QStringLiteral("请输入正确的总金额。"));
    return std::nullopt;
}

QStringList PreparedFileLines(const QStringList& records, bool addEndSign, const QString& separator)
{
    QStringList lines;
    lines.reserve(records.size());
    for (const QString& record : records) {
        // A blank record stays out, end marker or not.
        if (record.trimmed().isEmpty())
            continue;
        QString line = record;
        if (addEndSign)
            line += separator;
        else if (line.endsWith(u'|'))
            line.chop(1);
        // A record that was only "|" is empty once chopped, and is left out here.
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

QByteArray PayUploadBody(const QStringList& fileLines, const PayUploadChoice& choice, const TUSER& session)
{
    // Both optionals are dereferenced unchecked, so mode, item and use must all be set, as
    // CheckPayUpload ensures.
    const TPayItem& item = *choice.item;
    const TPayUse& use = *choice.use;
    const QString delimiter = QStringLiteral("-----------------------------") + kBoundaryToken;
    // Without shown totals, TOTALNUM and both amount fields go empty.
    const QString count = choice.totalsShown ? choice.count : QString();
    const QString amount = choice.totalsShown ? choice.amount : QString();

    // Each line's characters plus its CR LF; the extra 2048 gives room for the part headers and
    // fields.
    qsizetype size = 0;
    for (const QString& line : fileLines)
        size += line.size() + 2;
    QString body;
    body.reserve(size + 2048);
    body +=
        delimiter + kCrLf +
        QStringLiteral("Content-Disposition: form-data; name=\"SEND_FILE\"; filename=\"C:\\Paytmp.txt\"") +
        kCrLf + QStringLiteral("Content-Type: text/plain") + kCrLf + kCrLf;
    for (const QString& line : fileLines)
        body += line + kCrLf;
    // The blank line after the file's last CR LF separates the file from the next delimiter.
    body += kCrLf + delimiter + kCrLf;

    // Parts go in this order. TOTALAMOUNT1 and TOTALAMOUNT carry the same amount, and LOCKED is
    // sent three times: inside use, as ISLOCKED and as IS_ENCRYPT.
    const std::pair<const char16_t*, QString> parts[] = {
        {u"use", use.USEID + u'|' + use.MODEID + u'|' + use.LOCKED + u'|'},
        {u"TOTALNUM", count},
        {u"TOTALAMOUNT1", amount},
        {u"TOTALAMOUNT", amount},
        {u"ISLOCKED", use.LOCKED},
        {u"FILESIZE", item.FILESIZE},
        {u"USE", use.USENAME},
        {u"BILLDESC", item.ITEMNAME},
        {u"TXFLAG", *choice.mode == PayMode::Credit ? QStringLiteral("0") : QStringLiteral("1")},
        {u"BILL_CODE", item.ITEMID},
        {u"USEOF_CODE", use.USEID},
        {u"TEMPLATE_CODE", use.MODEID},
        {u"IS_ENCRYPT", use.LOCKED},
        {u"TXCODE", PayUploadRouteFor(item).txCode},
        {u"CUSTOMERID", session.CUSTOMERID},
        {u"USERID", session.USERID},
        {u"SKEY", session.SKEY},
        {u"STY_MAP", QStringLiteral("8")},
        {u"resType", QStringLiteral("HTM")},
        {u"PT_LANGUAGE", QStringLiteral("CN")},
    };
    for (const auto& [name, value] : parts) {
        // A value is one line: a line break inside could start a part of its own.
        QString oneLine = value;
        oneLine.remove(u'\r').remove(u'\n');
        body += QStringLiteral("Content-Disposition: form-data; name=\"") + QStringView(name) + u'"' + kCrLf +
                kCrLf + oneLine + kCrLf + delimiter;
        // PT_LANGUAGE must stay the last part, since only the delimiter after it gets the closing
        // "--" that ends the body.
        body += (QStringView(name) == u"PT_LANGUAGE" ? QStringLiteral("--") : QString()) + kCrLf;
    }
    return Gbk::encode(body);
}

ReplyDocument PostPayDeductMoney(const QString& path, const QString& headers, QByteArray body)
{
    // Other exceptions pass through unchanged; only EOutcomeUnknown becomes an EResponseError with
    // its money message.
    try {
        return PostRequest(path, headers, std::move(body));
    } catch (const EOutcomeUnknown& unknown) {
        throw EResponseError(unknown.MoneyMessage(QStringLiteral("代发代扣结果下载")));
    }
}
