/*
 * Answers pay-and-deduct online in the order the client goes through it. 661201 lists the projects
 * and uses of one mode. 661202 or 661802 uploads a record file, checked against the chosen use's
 * template, and parks it as a pending batch under a new credit number. 661223 confirms that batch
 * with the transaction password and reviewers, which writes a finished BATCH into the customer's
 * PAYDEDUCT element. 661504 and 661501 then list accounts and query batches page by page, and
 * 660702 serves each batch's result files. Pending batches sit in one static map that every
 * request shares.
 */
#include "bankd/transactions.h"

#include "bankd/resultzip.h"

#include "platform/gbk.h"
#include "records/amounts.h"
#include "records/currency.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

// Pay-and-deduct online: the project and use lists, the file upload and its confirmation.
// The customer's projects, uses, templates and reviewers are the PAYDEDUCT element of the data
// file (see README.md).

namespace {

QString attr(pugi::xml_node node, const char* name)
{
    return AttributeText(node, name);
}

// The key the session continues under; the old one is refused from now on.
QString renewSession(const BankRequest& request, BankState& state)
{
    // The old key is read from the SKEY field. The new one is a random 64-bit value in upper-case
    // hex without zero padding, so it can be shorter than 16 digits. The session is stored under
    // the new key before the old entry is removed.
    const QString oldKey = request.field(QStringLiteral("SKEY"));
    const QString key = QString::number(QRandomGenerator::global()->generate64(), 16).toUpper();
    state.sessions.insert(key, *request.session);
    state.sessions.remove(oldKey);
    return key;
}

// 661201: the projects and uses of one mode (TXFLAG). The second mode's list hands out a new key.
BankReply projectList(const BankRequest& request, BankState& state)
{
    // Only modes "0" and "1" are known; anything else is refused before the data is read.
    const QString mode = request.field(QStringLiteral("TXFLAG"));
    if (mode != u"0" && mode != u"1")
        return ErrorReply(QStringLiteral("0130Z0661201"), QStringLiteral("代发代扣标志错误"));
    const pugi::xml_node pd = CustomerElement(state, "PAYDEDUCT", request.session->customerId);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    pugi::xml_node items = root.append_child("ITEMLIST");
    pugi::xml_node uses = root.append_child("USELIST");
    // Each ITEM of the mode adds one ITEM entry, plus one USE entry per USE child. USENO repeats
    // the item's NO, the only link in the reply between a use and its item.
    for (pugi::xml_node item : pd.children("ITEM")) {
        if (attr(item, "MODE") != mode)
            continue;
        pugi::xml_node entry = items.append_child("ITEM");
        AppendText(entry, "ITEMNO", attr(item, "NO"));
        AppendText(entry, "ITEMID", attr(item, "ID"));
        AppendText(entry, "ITEMECTIP", attr(item, "ECTIP"));
        AppendText(entry, "ITEMNAME", attr(item, "NAME"));
        if (item.attribute("FILESIZE"))
            AppendText(entry, "FILESIZE", attr(item, "FILESIZE"));
        for (pugi::xml_node use : item.children("USE")) {
            pugi::xml_node u = uses.append_child("USE");
            AppendText(u, "USENO", attr(item, "NO"));
            AppendText(u, "USENAME", attr(use, "NAME"));
            AppendText(u, "USEID", attr(use, "ID"));
            AppendText(u, "MODEID", attr(use, "TEMPLATE"));
            AppendText(u, "LOCKED", attr(use, "LOCKED"));
        }
    }
    // Only mode "1" hands back the session and a new key. The session is copied first because
    // renewSession removes the entry under the old key.
    if (mode == u"1") {
        const BankSession session = *request.session;
        AppendText(root, "CUST_ID", session.customerId);
        AppendText(root, "USERID", session.userId);
        AppendText(root, "SKEY", renewSession(request, state));
        AppendText(root, "TX_CODE", QStringLiteral("661201"));
    }
    return XmlReply(document);
}

// What an uploaded batch becomes once confirmed: the bank runs it at once, every record succeeds.
struct TProcessedBatch
{
    // Filled at upload: tranType is "3" for deduction (TXFLAG "1") and "1" otherwise; isEctip is
    // "1" only for ECTIP "1"; eItem is the project ID for deduction, else empty.
    QString tranType, isEctip, billDesc, useDesc, eItem;
    QStringList records;
};

// A batch uploaded and waiting for its confirmation.
struct PendingBatch
{
    QString customerId;
    QString selectOper;
    // The total as toFixed2 text. confirm compares the AMOUNT field to it as text, so "100" does
    // not match "100.00".
    QString amount;
    int count = 0;
    TProcessedBatch processed; // what the list shows once the bank has run it
};

QHash<QString, PendingBatch>& pendingBatches()
{
    // One map for the whole process, keyed by credit number. Batches of every customer share it,
    // so confirm checks the owner.
    static QHash<QString, PendingBatch> batches;
    return batches;
}

struct FileCheck
{
    int count = 0;
    Currency total;
    QString problem;
    QStringList records; // without the end marker
};

// Each line must have the template's fields, its amount field a positive amount.
FileCheck checkLines(const QByteArray& file, pugi::xml_node templ)
{
    FileCheck check;
    // FIELDS is the field count and MONEY the 1-based position of the amount. A missing template
    // gives 0 for both, so every line fails on its field count, since a split always yields at
    // least one part.
    const int fields = AttributeText(templ, "FIELDS").toInt();
    const int money = AttributeText(templ, "MONEY").toInt();
    const QString endSign = AttributeText(templ, "ENDSIGN");
    int lineNo = 0;
    for (QString line : Gbk::decode(file).split(QStringLiteral("\r\n"))) {
        if (line.trimmed().isEmpty())
            continue;
        // Problems report the line's 1-based number among non-blank lines; blank lines are skipped
        // and not counted.
        ++lineNo;
        // With ENDSIGN "1" each line must end in "|", which is dropped before splitting, so
        // "a|b|10.00|" gives three fields.
        if (endSign == u"1") {
            if (!line.endsWith(u'|')) {
                check.problem = QStringLiteral("第%1行缺少结束符").arg(lineNo);
                return check;
            }
            line.chop(1);
        }
        const QStringList parts = line.split(u'|');
        // The amount is read before the field count is checked. The bounds test keeps a short line
        // from indexing past its parts.
        const std::optional<Currency> amount =
            money > 0 && money <= parts.size() ? Currency::parse(parts[money - 1]) : std::nullopt;
        if (parts.size() != fields) {
            check.problem = QStringLiteral("第%1行字段数与模板不符").arg(lineNo);
            return check;
        }
        // A zero or negative amount, or one Currency cannot parse, stops the check at that line.
        if (!amount || *amount <= Currency()) {
            check.problem = QStringLiteral("第%1行金额不正确").arg(lineNo);
            return check;
        }
        ++check.count;
        check.total += *amount;
        check.records.append(line);
    }
    // All lines blank gives the same problem as an empty upload.
    if (check.count == 0)
        check.problem = QStringLiteral("上传文件为空");
    return check;
}

struct Chosen
{
    pugi::xml_node item;
    pugi::xml_node use;
};

// The first ITEM whose ID is BILL_CODE and whose MODE is TXFLAG is taken. Its use is matched by
// USEOF_CODE; if none matches, the use stays null and later items with the same ID are not
// searched.
Chosen chosenProject(pugi::xml_node pd, const BankRequest& request)
{
    for (pugi::xml_node item : pd.children("ITEM")) {
        if (attr(item, "ID") != request.field(QStringLiteral("BILL_CODE")) ||
            attr(item, "MODE") != request.field(QStringLiteral("TXFLAG")))
            continue;
        for (pugi::xml_node use : item.children("USE")) {
            if (attr(use, "ID") == request.field(QStringLiteral("USEOF_CODE")))
                return {item, use};
        }
        return {item, {}};
    }
    return {};
}

// Checks in order: both found, then the upload path fits the project kind (ECTIP "0" takes the
// plain path, any other value the 4VIP path), then TXCODE is 661802 for ECTIP "1" and 661202
// otherwise. After that, the use fields must match the data and the file part must be named
// C:\Paytmp.txt. An empty result means accepted.
QString refusal(const BankRequest& request, const Chosen& chosen, bool vip)
{
    if (!chosen.item || !chosen.use)
        return QStringLiteral("项目或用途不存在");
    const bool plain = attr(chosen.item, "ECTIP") == u"0";
    if (plain == vip)
        return QStringLiteral("上传路径与项目类型不符");
    const QString txCode =
        attr(chosen.item, "ECTIP") == u"1" ? QStringLiteral("661802") : QStringLiteral("661202");
    if (request.field(QStringLiteral("TXCODE")) != txCode)
        return QStringLiteral("交易码与项目类型不符");
    const QString locked = attr(chosen.use, "LOCKED");
    // For ID "U1", TEMPLATE "T1" and LOCKED "0", the use field must be exactly "U1|T1|0|".
    const QString expectedUse =
        attr(chosen.use, "ID") + u'|' + attr(chosen.use, "TEMPLATE") + u'|' + locked + u'|';
    if (request.field(QStringLiteral("use")) != expectedUse ||
        request.field(QStringLiteral("ISLOCKED")) != locked ||
        request.field(QStringLiteral("TEMPLATE_CODE")) != attr(chosen.use, "TEMPLATE"))
        return QStringLiteral("用途信息不符");
    if (request.files.isEmpty() || request.files.first().fileName != u"C:\\Paytmp.txt")
        return QStringLiteral("上传文件为空");
    return {};
}

QString newCreditNo()
{
    // The serial counts from 1 and is never reset, only the date prefix changes; it is zero-padded
    // to six digits, so the third upload ends in 000003.
    static int serial = 0;
    return QStringLiteral("DF%1%2")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
        .arg(++serial, 6, 10, QChar(u'0'));
}

// 661202 / 661802: the record file with the project, the use and, for a locked use, the totals.
BankReply upload(const BankRequest& request, BankState& state, bool vip)
{
    const pugi::xml_node pd = CustomerElement(state, "PAYDEDUCT", request.session->customerId);
    const Chosen chosen = chosenProject(pd, request);
    if (const QString problem = refusal(request, chosen, vip); !problem.isEmpty())
        return ErrorReply(QStringLiteral("0130Z0661202"), problem);
    pugi::xml_node templ;
    // The loop does not stop at a match, so among TEMPLATE elements sharing the code, the last one
    // wins.
    for (pugi::xml_node t : pd.children("TEMPLATE")) {
        if (attr(t, "CODE") == attr(chosen.use, "TEMPLATE"))
            templ = t;
    }
    const FileCheck check = checkLines(request.files.first().bytes, templ);
    if (!check.problem.isEmpty())
        return ErrorReply(QStringLiteral("0130Z0661203"), check.problem);
    // A locked use must also match TOTALNUM and TOTALAMOUNT to the file's count and sum, compared
    // as parsed amounts rather than as text.
    if (attr(chosen.use, "LOCKED") == u"1") {
        const auto typed = Currency::parse(request.field(QStringLiteral("TOTALAMOUNT")));
        if (request.field(QStringLiteral("TOTALNUM")).toInt() != check.count || !typed ||
            *typed != check.total)
            return ErrorReply(QStringLiteral("0130Z0661204"), QStringLiteral("总笔数或总金额与文件不符"));
    }

    const QString creditNo = newCreditNo();
    // A project without SELECTOPER counts as "0", which confirm reads as "exactly one reviewer".
    const QString selectOper =
        attr(chosen.item, "SELECTOPER").isEmpty() ? QStringLiteral("0") : attr(chosen.item, "SELECTOPER");
    const QString deduct = request.field(QStringLiteral("TXFLAG"));
    const TProcessedBatch processed{deduct == u"1" ? QStringLiteral("3") : QStringLiteral("1"),
                                    attr(chosen.item, "ECTIP") == u"1" ? QStringLiteral("1")
                                                                       : QStringLiteral("0"),
                                    attr(chosen.item, "NAME"),
                                    attr(chosen.use, "NAME"),
                                    deduct == u"1" ? attr(chosen.item, "ID") : QString(),
                                    check.records};
    // The batch waits under its credit number for 661223. A repeated upload gets a new number, and
    // the earlier batch stays pending.
    pendingBatches().insert(
        creditNo, {request.session->customerId, selectOper, check.total.toFixed2(), check.count, processed});
    // Written as ROOT children in this order. AMOUNT is the total in capitals, empty when
    // AmountToCapitals gives nothing. The MD5 field holds the hex of qHash over the file bytes.
    const ReplyFields head{
        {QStringLiteral("PAYNUM"), QString::number(check.count)},
        {QStringLiteral("PAYTIME"), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))},
        {QStringLiteral("AMOUNT"), AmountToCapitals(check.total.toFixed2()).value_or(QString())},
        {QStringLiteral("AMTNUM"), check.total.toFixed2()},
        {QStringLiteral("USE"), request.field(QStringLiteral("USE"))},
        {QStringLiteral("MAKER"), attr(OperatorElement(state, *request.session), "NAME")},
        {QStringLiteral("CUST_ID"), request.session->customerId},
        {QStringLiteral("USERID"), request.session->userId},
        {QStringLiteral("SKEY"), request.field(QStringLiteral("SKEY"))},
        {QStringLiteral("TX_CODE"), request.field(QStringLiteral("TXCODE"))},
        // 批量代扣 has no single account of the customer to show.
        {QStringLiteral("ACCNO"), deduct == u"1" ? QString() : attr(pd, "ACCNO")},
        {QStringLiteral("ACCNAME"), deduct == u"1" ? QString() : attr(pd, "ACCNAME")},
        {QStringLiteral("BANK"), deduct == u"1" ? QString() : attr(pd, "BANK")},
        {QStringLiteral("CREDITNO"), creditNo},
        {QStringLiteral("PROCESSIDX"), QStringLiteral("1")},
        {QStringLiteral("ISENCRYPT"), attr(chosen.use, "LOCKED")},
        {QStringLiteral("TXFLAG"), deduct},
        {QStringLiteral("USEOFCODE"), attr(chosen.use, "ID")},
        {QStringLiteral("ISMANAGER"), QStringLiteral("0")},
        {QStringLiteral("BILLDESC"), attr(chosen.item, "NAME")},
        {QStringLiteral("BILLCODE"), attr(chosen.item, "ID")},
        {QStringLiteral("ISCHECKACC"), QStringLiteral("0")},
        {QStringLiteral("SENDFILE"), creditNo + QStringLiteral(".txt")},
        {QStringLiteral("MD5"),
         QString::fromLatin1(QByteArray::number(qHash(request.files.first().bytes), 16))},
        {QStringLiteral("SELECTOPER"), selectOper},
    };
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    // toLatin1 is enough because every name in head is ASCII.
    for (const auto& [name, value] : head)
        AppendText(root, name.toLatin1().constData(), value);
    pugi::xml_node checkers = root.append_child("CHECKLIST");
    // Every CHECKER of the customer is offered, whatever the project.
    for (pugi::xml_node checker : pd.children("CHECKER")) {
        pugi::xml_node entry = checkers.append_child("CHECKER");
        AppendText(entry, "CHECKNAME", attr(checker, "NAME"));
        AppendText(entry, "CHECKID", attr(checker, "ID"));
    }
    return XmlReply(document);
}

// The confirmed batch joins the list as processed, with a result file for every kind.
void addProcessedBatch(pugi::xml_node pd, const QString& creditNo, const PendingBatch& pending)
{
    // Writes a BATCH with status 3, marked downloadable, whose success totals equal its totals. It
    // gets four RESULT children: kinds A, S and C hold every record followed by the success
    // marker, and kind F is empty. resultQuery and resultDownload read these back.
    const TProcessedBatch& p = pending.processed;
    pugi::xml_node batch = pd.append_child("BATCH");
    const auto set = [&batch](const char* name, const QString& value) {
        batch.append_attribute(name).set_value(value.toUtf8().constData());
    };
    set("CREDITNO", creditNo);
    set("TRANTYPE", p.tranType);
    set("STATUS", QStringLiteral("3"));
    set("ISECTIP", p.isEctip);
    set("ISDOWNLOAD", QStringLiteral("1"));
    set("BILLDESC", p.billDesc);
    set("USEOFDESC", p.useDesc);
    set("MAKDATE", QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    set("FILENAME", creditNo + QStringLiteral(".txt"));
    set("TOTALAMOUNT", pending.amount);
    set("TOTALNUM", QString::number(pending.count));
    set("SUCCAMOUNT", pending.amount);
    set("SUCCNUM", QString::number(pending.count));
    set("ACCNO", AttributeText(pd, "ACCNO"));
    set("EITEM", p.eItem);
    QStringList lines;
    for (const QString& record : p.records)
        lines.append(record + QStringLiteral("|成功|"));
    // Joined with LF only; resultFileBytes turns the lines into CR LF when a file is downloaded.
    const QString all = lines.join(u'\n');
    const std::pair<const char*, QString> kinds[] = {{"A", all}, {"S", all}, {"F", QString()}, {"C", all}};
    for (const auto& [kind, text] : kinds) {
        pugi::xml_node result = batch.append_child("RESULT");
        result.append_attribute("KIND").set_value(kind);
        result.text().set(text.toUtf8().constData());
    }
}

QString checkerName(pugi::xml_node pd, const QString& id)
{
    for (pugi::xml_node checker : pd.children("CHECKER")) {
        if (attr(checker, "ID") == id)
            return attr(checker, "NAME");
    }
    return {};
}

// 661223: the confirmation with the transaction password and the reviewers.
BankReply confirm(const BankRequest& request, BankState& state)
{
    // Checks in order: password, then a pending batch owned by this session's customer, then
    // TOTAL_NUM and AMOUNT against the upload, then reviewers. An unknown credit number and
    // another customer's number get the same error.
    const QString password = attr(OperatorElement(state, *request.session), "TXPASSWORD");
    if (password.isEmpty() || request.field(QStringLiteral("PASSWD")) != password)
        return ErrorReply(QStringLiteral("0130Z0000120"), QStringLiteral("交易密码错误，请重新输入"));
    const QString creditNo = request.field(QStringLiteral("CREDIT_NO"));
    const auto batch = pendingBatches().constFind(creditNo);
    if (batch == pendingBatches().cend() || batch->customerId != request.session->customerId)
        return ErrorReply(QStringLiteral("0130Z0661223"), QStringLiteral("凭证不存在或已确认"));
    if (request.field(QStringLiteral("TOTAL_NUM")).toInt() != batch->count ||
        request.field(QStringLiteral("AMOUNT")) != batch->amount)
        return ErrorReply(QStringLiteral("0130Z0661224"), QStringLiteral("确认信息与上传文件不符"));

    const pugi::xml_node pd = CustomerElement(state, "PAYDEDUCT", request.session->customerId);
    QStringList names;
    // Every CHECK_ID field counts, in the order sent; a single unknown ID refuses the whole
    // confirmation.
    for (const auto& [name, value] : request.fields) {
        if (name == u"CHECK_ID") {
            if (checkerName(pd, value).isEmpty())
                return ErrorReply(QStringLiteral("0130Z0661225"), QStringLiteral("复核员不存在"));
            names.append(checkerName(pd, value));
        }
    }
    // At least one reviewer is required; with SELECTOPER "0", exactly one, so two CHECK_ID fields
    // are refused.
    if (names.isEmpty() || (batch->selectOper == u"0" && names.size() != 1))
        return ErrorReply(QStringLiteral("0130Z0661225"), QStringLiteral("请选择下级复核员"));
    // The batch is written out before its entry is erased, because batch points into the map.
    // After erasing, confirming the same number again is refused.
    addProcessedBatch(pd, creditNo, *batch);
    pendingBatches().erase(batch);

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    AppendText(root, "CREDITNO", creditNo);
    pugi::xml_node list = root.append_child("CHECKNAMELIST");
    for (const QString& name : names)
        AppendText(list, "CHECKNAME", name);
    return XmlReply(document);
}

// 661504: the customer's accounts and its E-pay projects (the 批量代扣 projects).
BankReply resultLists(const BankRequest& request, BankState& state)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    pugi::xml_node accounts = root.append_child("ACCLIST");
    // Accounts come from the CUSTOMER element, not from PAYDEDUCT; a missing TYPE is reported as
    // "0".
    for (pugi::xml_node customer : state.data.document.child("BANK").children("CUSTOMER")) {
        if (attr(customer, "ID") != request.session->customerId)
            continue;
        for (pugi::xml_node account : customer.children("ACCOUNT")) {
            pugi::xml_node entry = accounts.append_child("ACC");
            AppendText(entry, "ACCNO", attr(account, "NO"));
            AppendText(entry, "ACCTYPE",
                       account.attribute("TYPE") ? attr(account, "TYPE") : QStringLiteral("0"));
            AppendText(entry, "CURTYPE", QStringLiteral("人民币"));
            AppendText(entry, "OPENDEPT", QStringLiteral("中国澄岚银行"));
            AppendText(entry, "ACCNAME", attr(account, "NAME"));
        }
    }
    pugi::xml_node projects = root.append_child("EPAYLIST");
    for (pugi::xml_node item :
         CustomerElement(state, "PAYDEDUCT", request.session->customerId).children("ITEM")) {
        // Only mode "1" items, the deduction projects, are listed.
        if (attr(item, "MODE") != u"1")
            continue;
        pugi::xml_node entry = projects.append_child("EPAY");
        AppendText(entry, "BILLCODE", attr(item, "ID"));
        AppendText(entry, "BILLDESC", attr(item, "NAME"));
    }
    return XmlReply(document);
}

// Every condition must hold, and an empty field or an unparsable bound imposes nothing. COMPLETED
// "0" keeps finished batches (STATUS 3, 4 or A), "1" unfinished ones, and any other value both.
// Dates compare as yyyyMMdd text. TRANTYPE must match even when empty.
bool batchMatches(pugi::xml_node batch, const BankRequest& request)
{
    const auto field = [&request](const char* name) {
        return request.field(QString::fromLatin1(name)).trimmed();
    };
    const QString completed = field("COMPLETED");
    const bool done = QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("A")}.contains(
        attr(batch, "STATUS"));
    const QString made = attr(batch, "MAKDATE");
    const auto amount = Currency::parse(attr(batch, "TOTALAMOUNT"));
    const auto from = Currency::parse(field("FROMAMMOUNT"));
    const auto to = Currency::parse(field("TOAMMOUNT"));
    return attr(batch, "TRANTYPE") == field("TRANTYPE") && (completed != u"0" || done) &&
           (completed != u"1" || !done) && (field("STARTDATE").isEmpty() || made >= field("STARTDATE")) &&
           (field("ENDDATE").isEmpty() || made <= field("ENDDATE")) &&
           (!from || (amount && *amount >= *from)) && (!to || (amount && *amount <= *to)) &&
           (field("CREDITNO").isEmpty() || attr(batch, "CREDITNO") == field("CREDITNO")) &&
           (field("ACCNO").isEmpty() || attr(batch, "ACCNO") == field("ACCNO")) &&
           (field("EITEM").isEmpty() || attr(batch, "EITEM") == field("EITEM"));
}

// 661501: the batches that meet the conditions, a few to a page.
BankReply resultQuery(const BankRequest& request, BankState& state)
{
    const pugi::xml_node pd = CustomerElement(state, "PAYDEDUCT", request.session->customerId);
    QList<pugi::xml_node> found;
    for (pugi::xml_node batch : pd.children("BATCH")) {
        if (batchMatches(batch, request))
            found.append(batch);
    }
    // A missing PAGESIZE counts as 1. With PAGESIZE 5 and 12 matches there are 3 pages, and page 3
    // shows entries 10 and 11. With no matches there is still one empty page.
    const int perPage = std::max(1, attr(pd, "PAGESIZE").toInt());
    const int pages = std::max(1, int((found.size() + perPage - 1) / perPage));
    // A missing or non-numeric PAGE converts to 0 and is refused.
    const int page = request.field(QStringLiteral("PAGE")).toInt();
    if (page < 1 || page > pages)
        return ErrorReply(QStringLiteral("0130Z0661501"), QStringLiteral("页码超出范围"));
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    AppendText(root, "PAGE", QString::number(page));
    AppendText(root, "PAGES", QString::number(pages));
    AppendText(root, "FILETYPE", attr(pd, "FILETYPE"));
    pugi::xml_node list = root.append_child("BILLLIST");
    for (int i = (page - 1) * perPage; i < std::min(int(found.size()), page * perPage); ++i) {
        pugi::xml_node entry = list.append_child("BILL");
        AppendText(entry, "CREDIT_NO", attr(found[i], "CREDITNO"));
        for (const char* name : {"BILLDESC", "USEOFDESC", "FILENAME", "TOTALAMOUNT", "TOTALNUM", "SUCCAMOUNT",
                                 "SUCCNUM", "STATUS", "MAKDATE", "ISECTIP", "ISDOWNLOAD"})
            AppendText(entry, name, attr(found[i], name));
    }
    return XmlReply(document);
}

// A RESULT element's lines as the bank writes them: CR LF after each.
QByteArray resultFileBytes(pugi::xml_node result)
{
    // Trimmed before splitting, so the XML's surrounding newlines add no lines. An empty result
    // becomes a single CR LF.
    const QStringList lines = QString::fromUtf8(result.text().get()).trimmed().split(u'\n');
    return Gbk::encode(QString(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

BankReply refusedDownload()
{
    // A missing file is answered with status 200 and an HTML notice, not an HTTP error.
    return HtmlReply(200, QStringLiteral("<html><head><title>提示信息</title></head><body><p>提示信息</p>"
                                         "<p>您要下载的文件不存在或已过期。</p></body></html>"));
}

// 660702 for a result file: SOURCE is the kind letter and the batch's file name, with ".zip" when
// the customer's results come packed (FILETYPE "false").
BankReply resultDownload(const BankRequest& request, BankState& state)
{
    // SOURCE is one kind letter followed by the batch's file name; for example, "S" plus the file
    // name asks for kind S.
    const QString source = request.field(QStringLiteral("SOURCE"));
    if (source.size() < 2)
        return refusedDownload();
    const pugi::xml_node pd = CustomerElement(state, "PAYDEDUCT", request.session->customerId);
    const QString kind = source.left(1);
    QString name = source.mid(1);
    // Zipped only when FILETYPE is "false", the kind is not C and the name ends in ".zip". The
    // suffix is cut to find the batch, and the archive holds the file under the bare name.
    const bool zipped =
        attr(pd, "FILETYPE") == u"false" && kind != u"C" && name.endsWith(QStringLiteral(".zip"));
    if (zipped)
        name.chop(4);
    for (pugi::xml_node batch : pd.children("BATCH")) {
        // Only processed (STATUS 3) and downloadable batches are searched; the first RESULT of the
        // asked kind is sent.
        if (attr(batch, "FILENAME") != name || attr(batch, "STATUS") != u"3" ||
            attr(batch, "ISDOWNLOAD") != u"1")
            continue;
        for (pugi::xml_node result : batch.children("RESULT")) {
            if (attr(result, "KIND") != kind)
                continue;
            const QByteArray text = resultFileBytes(result);
            return zipped ? FileReply(ZipOneFile(name, text), name + QStringLiteral(".zip"))
                          : FileReply(text, name);
        }
    }
    return refusedDownload();
}

// 660702 serves every downloadable file; FILEPATH says which kind is asked for.
BankReply fileDownload(const BankRequest& request, BankState& state)
{
    // The parameter files share the download code; see paramtransactions.cpp.
    if (std::optional<BankReply> reply = ParamDownload(request, state))
        return *reply;
    using Handler = BankReply (*)(const BankRequest&, BankState&);
    // Downloads other than parameter files are picked by FILEPATH; an unknown FILEPATH gets the
    // same notice as a missing file.
    static const std::pair<const char16_t*, Handler> kinds[] = {
        {u"B2B.customer.bill", resultDownload},
    };
    const QString filePath = request.field(QStringLiteral("FILEPATH"));
    for (const auto& [path, handler] : kinds) {
        if (filePath == QStringView(path))
            return handler(request, state);
    }
    return refusedDownload();
}

} // namespace

void RegisterPayDeductTransactions(BankServer& server)
{
    server.add({QStringLiteral("661201"), {MainPlatV5()}, Access::LoggedOn, projectList});
    // The code and the path travel separately; each code answers on both and checks the pair.
    const QStringList filePaths{QStringLiteral("/NQRB/NECV5B2BFile"),
                                QStringLiteral("/NQRB/NECV5B2BFile4VIP")};
    // The path's 4VIP suffix alone sets vip, which refusal checks against the project's ECTIP.
    const auto uploadHere = [](const BankRequest& request, BankState& state) {
        return upload(request, state, request.path.endsWith(u"4VIP"));
    };
    server.add({QStringLiteral("661202"), filePaths, Access::LoggedOn, uploadHere});
    server.add({QStringLiteral("661802"), filePaths, Access::LoggedOn, uploadHere});
    server.add({QStringLiteral("661223"), {MainPlatV5()}, Access::LoggedOn, confirm});
    server.add({QStringLiteral("661504"), {MainPlatV5()}, Access::LoggedOn, resultLists});
    server.add({QStringLiteral("661501"), {MainPlatV5()}, Access::LoggedOn, resultQuery});
    // 660702 answers on both the download path and MainPlatV5. ParamDownload checks the path for
    // each FILEPATH, while resultDownload accepts either path.
    server.add({QStringLiteral("660702"),
                {QStringLiteral("/NQRB/NECV5FileDownload"), MainPlatV5()},
                Access::LoggedOn,
                fileDownload});
}
