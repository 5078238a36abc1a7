/*
 * Answers the batch upload on two paths, one per client family. Each handler first refuses a body
 * with a repeated multipart part, a wrong transaction password or no file. It then splits the
 * first file's GBK text into CR LF lines and judges each line against account numbers gathered
 * from the data file. Accepted lines add to a money total and a count. Each refused line becomes
 * one pipe-joined ITEM under ERRITEMLIST, which ends up last in ROOT, after the totals and the
 * checker.
 */
#include "bankd/transactions.h"

#include "platform/gbk.h"
#include "records/payinfo.h"

#include <QSet>

// The batch upload: the clerk's batch as the file part of a multipart body, with the
// transaction password. Each record line is checked against the accounts of the data file.

namespace {

QString newFilePath()
{
    return QStringLiteral("/NQRB/NECV6NEWB2BFile");
}

QString oldFilePath()
{
    return QStringLiteral("/NQRB/NECV5B2BFile");
}

struct LineVerdict
{
    QString seqNo;
    TPayMoneyInfo payment;
    QString reason; // empty when accepted
};

// Account numbers of the customer's own accounts, and of every account the bank knows.
struct KnownAccounts
{
    QSet<QString> own;
    QSet<QString> bank;
};

// Walks the ACCOUNT children directly under BANK and under every CUSTOMER. All of them go into
// bank; only those of the CUSTOMER whose ID equals customerId go into own. An unmatched customerId
// leaves own empty, so every line of the batch is then refused on the payer check.
KnownAccounts knownAccounts(const BankState& state, const QString& customerId)
{
    KnownAccounts known;
    const pugi::xml_node bankNode = state.data.document.child("BANK");
    for (pugi::xml_node account : bankNode.children("ACCOUNT"))
        known.bank.insert(AttributeText(account, "NO"));
    for (pugi::xml_node customer : bankNode.children("CUSTOMER")) {
        for (pugi::xml_node account : customer.children("ACCOUNT")) {
            known.bank.insert(AttributeText(account, "NO"));
            if (AttributeText(customer, "ID") == customerId)
                known.own.insert(AttributeText(account, "NO"));
        }
    }
    return known;
}

// The checks run in order and the first failure names the reason: item count, then
// TPayMoneyInfo::FromLine, then payer ownership, then the payee known to the bank, which is
// checked only when IsQRB is "1". seqNo is the text before the first "|", taken even from a
// malformed line.
LineVerdict judge(const QString& line, const KnownAccounts& known)
{
    LineVerdict verdict;
    verdict.seqNo = line.section(u'|', 0, 0);
    TPayMoneyInfo& p = verdict.payment;
    // Separators plus one: "a|b|" counts 3 items, so a 13-item line is refused on format before
    // any parsing.
    const qsizetype items = line.count(u'|') + 1;
    // A line of more items than a record has carries a "|" inside a field: read by position,
    // every later field would be its neighbour's.
    if (items < 14 || items > MaxLineItems)
        verdict.reason = QStringLiteral("记录格式不正确");
    else if (!p.FromLine(line))
        verdict.reason = QStringLiteral("金额必须大于零");
    else if (!known.own.contains(p.Payer.PayAccNo))
        verdict.reason = QStringLiteral("付款账号不是本客户的签约账户");
    else if (p.Payee.IsQRB == u"1" && !known.bank.contains(p.Payee.RcvAccNo))
        verdict.reason = QStringLiteral("收款账号不存在");
    return verdict;
}

// Six fields joined by "|" with a trailing "|": sequence number, payer account and name, payee
// account and name, then reason. For a line refused on format, FromLine never ran, so its payment
// fields are those of a default TPayMoneyInfo.
QString failItem(const LineVerdict& v)
{
    const TPayMoneyInfo& p = v.payment;
    return QStringList{v.seqNo,          p.Payer.PayAccNo,   p.Payer.PayAccName,
                       p.Payee.RcvAccNo, p.Payee.RcvAccName, v.reason}
               .join(u'|') +
           u'|';
}

BankReply upload(const BankRequest& request, BankState& state, bool newerFamily)
{
    // Checked before the password, so a body with a doubled part is refused without reading its
    // fields.
    if (!request.repeatedPart.isEmpty())
        return ErrorReply(QStringLiteral("0130Z0000122"),
                          QStringLiteral("上传请求中字段") + request.repeatedPart + QStringLiteral("重复"));
    // request.session is dereferenced without a check because both registrations below are
    // Access::LoggedOn.
    const pugi::xml_node op = OperatorElement(state, *request.session);
    const QString password = AttributeText(op, "TXPASSWORD");
    // An operator with no TXPASSWORD refuses every upload, rather than accepting an empty
    // PASSWORD.
    if (password.isEmpty() || request.field(QStringLiteral("PASSWORD")) != password)
        return ErrorReply(QStringLiteral("0130Z0000120"), QStringLiteral("交易密码错误，请重新输入"));
    if (request.files.isEmpty())
        return ErrorReply(QStringLiteral("0130Z0000121"), QStringLiteral("上传文件为空"));

    const KnownAccounts known = knownAccounts(state, request.session->customerId);
    QList<LineVerdict> verdicts;
    // Only the first file part is read. Lines are trimmed and blank ones dropped, so a trailing CR
    // LF adds no record.
    for (const QString& line : Gbk::decode(request.files.first().bytes).split(QStringLiteral("\r\n"))) {
        if (!line.trimmed().isEmpty())
            verdicts.append(judge(line.trimmed(), known));
    }
    // A file of only blank lines gets the same error as a missing file.
    if (verdicts.isEmpty())
        return ErrorReply(QStringLiteral("0130Z0000121"), QStringLiteral("上传文件为空"));

    Currency accepted;
    int acceptedCount = 0;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    pugi::xml_node failList;
    for (const LineVerdict& v : verdicts) {
        if (v.reason.isEmpty()) {
            accepted += v.payment.Money;
            ++acceptedCount;
            continue;
        }
        // ERRITEMLIST is created at the first refusal, so a fully accepted batch has none.
        if (!failList)
            failList = root.append_child("ERRITEMLIST");
        failList.append_child("ITEM").text().set(failItem(v).toUtf8().constData());
    }
    AppendText(root, "ITEMNUM", QString::number(verdicts.size()));
    // Only the newer family reports SUCCNUM, and only when the batch is mixed: some lines failed
    // and at least one passed.
    if (failList && newerFamily && acceptedCount > 0)
        AppendText(root, "SUCCNUM", QString::number(acceptedCount));
    AppendText(root, "AMTNUM", accepted.toFixed2());
    AppendText(root, "CHECKERNAME", AttributeText(op, "NAME"));
    AppendText(root, "CHECKERID", request.session->userId);
    // append_move moves the list, created earlier, behind the elements appended since, so it
    // becomes ROOT's last child.
    if (failList)
        root.append_move(failList);
    return XmlReply(document);
}

} // namespace

// NN1310 on the newer path may add SUCCNUM; 621108 on the older path never does.
void RegisterBatchTransactions(BankServer& server)
{
    server.add({QStringLiteral("NN1310"),
                {newFilePath()},
                Access::LoggedOn,
                [](const BankRequest& request, BankState& state) { return upload(request, state, true); }});
    server.add({QStringLiteral("621108"),
                {oldFilePath()},
                Access::LoggedOn,
                [](const BankRequest& request, BankState& state) { return upload(request, state, false); }});
}
