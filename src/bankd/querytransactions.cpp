/*
 * Answers the logged-on customer's online query transactions for two client families from the
 * QUERYDATA element of the bank state: query accounts, a paged list of transfer flows, the booked
 * entries of one account, spreadsheet downloads of both, and receipt print counts.
 * RegisterQueryTransactions binds each transaction code to a handler with the family fixed. A
 * query handler reads the request into criteria (FlowCriteria or DetailCriteria, with Bounds for
 * dates and amounts), filters the XML records by the session's customer, and builds its reply with
 * ListReply, RootReply or sheetReply. Records can carry OMIT and RECEIPTERROR, which shape or
 * refuse the replies built from them. One PrintCounts object, shared by the receipt, reprint and
 * count handlers, adds in-memory reprints to the PRINUM from the file.
 */
#include "bankd/transactions.h"

#include "platform/spreadsheet.h"
#include "records/amounts.h"
#include "records/currency.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

// The online queries: the customer's transfer flows and the booked entries of its accounts,
// page by page, their receipts with a print count that every reprint notice raises, and the
// same selections as spreadsheet files. The data live in QUERYDATA of the data file.

namespace {

// Selects the request field names, status codes and currency attribute a handler uses; V6 reads
// names such as Enqr_StDt and Vchr_No, V5 names such as BEGINDATE and CREDITNO.
enum class Family
{
    V6,
    V5
};

QString attr(pugi::xml_node node, const char* name)
{
    return AttributeText(node, name);
}

pugi::xml_node queryData(const BankState& state)
{
    // A missing BANK or QUERYDATA element yields a null node, whose children are empty, so every
    // search below then finds nothing.
    return state.data.document.child("BANK").child("QUERYDATA");
}

int pageSize(const BankState& state)
{
    // PAGESIZE defaults to 15 when absent, and zero or negative values are raised to 1, which
    // keeps pageCount from dividing by zero.
    return std::max(1, queryData(state).attribute("PAGESIZE").as_int(15));
}

BankReply refused(const QString& code, const QString& message)
{
    return ErrorReply(code, message);
}

BankReply badAmount()
{
    return refused(QStringLiteral("0130Z0000303"), QStringLiteral("交易金额格式不正确"));
}

// The elements a record's replies leave out (OMIT="DMONEY,PAGE"), as a faulty bank would: the
// client must read such a reply as incomplete.
QStringList omittedBy(pugi::xml_node record)
{
    // SkipEmptyParts keeps an empty OMIT or a doubled comma from producing an empty name.
    return attr(record, "OMIT").split(u',', Qt::SkipEmptyParts);
}

void dropOmitted(pugi::xml_node element, pugi::xml_node record)
{
    // Each name removes only the first child element of that name, so a record strips fields that
    // the reply has just appended.
    for (const QString& name : omittedBy(record))
        element.remove_child(name.toUtf8().constData());
}

// A record whose receipt the bank refuses (RECEIPTERROR="message"), as when its archive is
// unavailable: the receipt of a flow, the print count of a detail entry.
std::optional<BankReply> receiptRefusal(pugi::xml_node record)
{
    // An absent or empty RECEIPTERROR means the receipt is given.
    const QString message = attr(record, "RECEIPTERROR");
    if (message.isEmpty())
        return std::nullopt;
    return refused(QStringLiteral("0130Z0000399"), message);
}

// How often each receipt was printed, from PRINUM in the file, raised by every reprint notice.
// Handlers run one at a time, so the counts need no lock of their own.
struct PrintCounts
{
    // Reprints counted since start, keyed by flowKey ("F:" prefix) or the detail key ("D:"
    // prefix); they are held only in memory and never written back to the file.
    QHash<QString, int> raised;

    int of(const QString& key, pugi::xml_node record) const
    {
        // Adds the file's PRINUM, 0 when absent, to the reprints counted so far: PRINUM="2" and
        // two notices give 4.
        return record.attribute("PRINUM").as_int() + raised.value(key);
    }
    void raise(const QString& key) { raised[key] += 1; }
};

// A list reply: ROOT with the given fields, then ITEMLIST with one ITEM per row.
class ListReply
{
public:
    // m_document is declared before m_root, so it already exists when the initializer appends ROOT
    // to it; reordering the two members would break this.
    ListReply() : m_root(m_document.append_child("ROOT")) {}

    void field(const char* name, const QString& value) { AppendText(m_root, name, value); }
    // Leaves out the fields that a record of the list omits (PAGE, POSTSTR…).
    void dropOmitted(pugi::xml_node record) { ::dropOmitted(m_root, record); }
    // The list element, made on first use; a page without rows still has it.
    pugi::xml_node list(const char* listName = "ITEMLIST")
    {
        pugi::xml_node found = m_root.child(listName);
        // Looking the list up first keeps every row of one reply in a single list element instead
        // of one element per row.
        return found ? found : m_root.append_child(listName);
    }
    pugi::xml_node item(const char* listName = "ITEMLIST") { return list(listName).append_child("ITEM"); }
    BankReply reply() const { return XmlReply(m_document); }

private:
    pugi::xml_document m_document;
    pugi::xml_node m_root;
};

// Inclusive bounds of a query; an empty text is no bound.
struct Bounds
{
    // Dates are compared as text, so from, to and the record's date must share one fixed-width
    // format.
    QString from;
    QString to;
    std::optional<Currency> low;
    std::optional<Currency> high;

    bool dateWithin(const QString& date) const
    {
        // With a lower bound set, a record without a date is outside; a date equal to either bound
        // is inside.
        if (!from.isEmpty() && (date.isEmpty() || date < from))
            return false;
        return to.isEmpty() || (!date.isEmpty() && date <= to);
    }
    bool amountWithin(const QString& amount) const
    {
        // An amount that does not parse is compared as a default-constructed Currency rather than
        // being skipped.
        const Currency value = Currency::parse(amount).value_or(Currency());
        return (!low || value >= *low) && (!high || value <= *high);
    }
};

// False when a bound is given and is no amount.
bool readBounds(const BankRequest& request, const char* from, const char* to, const char* low,
                const char* high, Bounds& bounds)
{
    // Dates are kept as trimmed text and not checked; only the amount bounds are parsed.
    bounds.from = request.field(QString::fromLatin1(from)).trimmed();
    bounds.to = request.field(QString::fromLatin1(to)).trimmed();
    // Pairs each amount field name with a pointer to its optional, so one loop body parses both
    // bounds.
    for (const auto& [name, target] : {std::pair{low, &bounds.low}, std::pair{high, &bounds.high}}) {
        const QString text = request.field(QString::fromLatin1(name)).trimmed();
        if (text.isEmpty())
            continue;
        *target = Currency::parse(text);
        // A low bound that fails stops the loop before the high bound is read.
        if (!*target)
            return false;
    }
    return true;
}

QList<pugi::xml_node> accountsOf(const BankState& state, const QString& customerId)
{
    QList<pugi::xml_node> accounts;
    // Keeps the order of the file, which is the order of every account list sent.
    for (pugi::xml_node account : queryData(state).children("QUERYACCOUNT")) {
        if (attr(account, "CUSTOMER") == customerId)
            accounts.append(account);
    }
    return accounts;
}

pugi::xml_node accountOf(const BankState& state, const QString& customerId, const QString& accNo)
{
    // Searching only the customer's accounts returns a null node for an account number that
    // belongs to another customer.
    for (pugi::xml_node account : accountsOf(state, customerId)) {
        if (attr(account, "NO") == accNo)
            return account;
    }
    return {};
}

// A spreadsheet of the rows under a title row, as the bank offers its downloads.
BankReply sheetReply(const QStringList& titles, const QList<QStringList>& rows, QString fileName)
{
    // An empty selection is refused instead of sending a sheet holding the title row alone.
    if (rows.isEmpty())
        return refused(QStringLiteral("0130Z0000304"), QStringLiteral("没有符合条件的记录"));
    if (fileName.isEmpty())
        fileName = QStringLiteral("download.xls");
    // The temporary directory is removed when dir goes out of scope; file, declared later, is
    // destroyed first, so it is closed before that removal.
    const QTemporaryDir dir;
    // The file on disk always has this fixed name; the client's file name is used only in the
    // reply.
    const QString path = dir.filePath(QStringLiteral("download.xls"));
    QList<QStringList> sheet{titles};
    sheet.append(rows);
    QString error;
    QFile file(path);
    // The || short-circuit opens the file only after WriteWorkbook succeeded; a failed open gives
    // the same refusal with whatever error holds.
    if (!WriteWorkbook(path, sheet, &error) || !file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("0130Z0000500"), QStringLiteral("文件生成失败：") + error);
    return FileReply(file.readAll(), fileName);
}

// ---- transfer flows ----

QString v6StatusText(const QString& code)
{
    static const QHash<QString, QString> texts{{QStringLiteral("1"), QStringLiteral("待复核")},
                                               {QStringLiteral("2"), QStringLiteral("复核不通过")},
                                               {QStringLiteral("3"), QStringLiteral("银行已受理")},
                                               {QStringLiteral("4"), QStringLiteral("交易成功")},
                                               {QStringLiteral("5"), QStringLiteral("交易失败")},
                                               {QStringLiteral("6"), QStringLiteral("已收回")},
                                               {QStringLiteral("7"), QStringLiteral("已删除")},
                                               {QStringLiteral("8"), QStringLiteral("部分成功")},
                                               {QStringLiteral("a"), QStringLiteral("银行已汇出")},
                                               {QStringLiteral("b"), QStringLiteral("落地网点")},
                                               {QStringLiteral("c"), QStringLiteral("等待发送")},
                                               {QStringLiteral("d"), QStringLiteral("已取消")}};
    // An unknown code gives an empty status text.
    return texts.value(code);
}

// The older family's filter: 0 all, 1 finished, 2 unfinished, 3 succeeded, 4 failed.
bool v5StatusMatches(const QString& filter, const QString& code)
{
    // Each group lists the single-character status codes it accepts: filter 3 with code 4 matches
    // because "234" contains "4".
    static const QHash<QString, QString> groups{{QStringLiteral("1"), QStringLiteral("23456A")},
                                                {QStringLiteral("2"), QStringLiteral("01789C")},
                                                {QStringLiteral("3"), QStringLiteral("234")},
                                                {QStringLiteral("4"), QStringLiteral("5A")}};
    if (filter.isEmpty() || filter == u"0")
        return true;
    // The size check stops a longer code such as "23" from matching as a substring; an unknown
    // filter gets an empty group and matches nothing.
    return code.size() == 1 && groups.value(filter).contains(code);
}

bool receiptAllowed(Family family, const QString& code)
{
    // V6 gives receipts only for code 4; V5 for codes 2, 3 and 4.
    return family == Family::V6 ? code == u"4" : (code == u"2" || code == u"3" || code == u"4");
}

// The filters of a flow query in one shape for both families; an empty text filters nothing.
struct FlowCriteria
{
    Bounds bounds;
    QString status;
    // True when the request asks to filter on SUBMITDATE instead of DATE.
    bool bySubmitDate = false;
    QString creditNo;
    QString payeeName;
    QString payeeAcc;
    QString payerAcc;
};

// The flow query's fields by family; nullopt when an amount is no amount.
std::optional<FlowCriteria> flowCriteria(const BankRequest& request, Family family)
{
    FlowCriteria c;
    const bool v6 = family == Family::V6;
    const bool ok = v6 ? readBounds(request, "Enqr_StDt", "Enqr_CODt", "Enqr_Strt_Amt", "Tmt_Amt", c.bounds)
                       : readBounds(request, "BEGINDATE", "ENDDATE", "STARTMONEY", "ENDMONEY", c.bounds);
    if (!ok)
        return std::nullopt;
    auto field = [&request](const char* name) { return request.field(QString::fromLatin1(name)).trimmed(); };
    c.status = field(v6 ? "Pcs_St" : "DJTYPE");
    // The submit date is chosen by "2" in the V6 field but by "1" in the V5 field; any other value
    // filters on DATE.
    c.bySubmitDate = field(v6 ? "Enqr_Dt_TpCd" : "DATE_TYPE") == (v6 ? u"2" : u"1");
    c.creditNo = field(v6 ? "Vchr_No" : "CREDITNO");
    // Only the V6 payee name is read as UTF-8; the V5 name goes through the plain field reader.
    c.payeeName = v6 ? request.fieldUtf8(QStringLiteral("RcvPtAc_Nm")).trimmed() : field("REVNAME");
    c.payeeAcc = field(v6 ? "RcvPrt_Cst_AccNo" : "REVACCNO");
    c.payerAcc = field(v6 ? "Pyr_Cst_AccNo" : "ACCNO");
    return c;
}

bool flowMatches(pugi::xml_node flow, const FlowCriteria& c, Family family)
{
    const QString status = attr(flow, "STATUS");
    // V6 compares the status code exactly, with empty meaning any; V5 maps its filter through
    // v5StatusMatches.
    if (family == Family::V6 ? (!c.status.isEmpty() && status != c.status)
                             : !v5StatusMatches(c.status, status))
        return false;
    // DATE is cut to its first ten characters and stripped of dashes, so yyyy-MM-dd hh:mm:ss
    // becomes yyyyMMdd; SUBMITDATE is compared as stored.
    const QString date = c.bySubmitDate ? attr(flow, "SUBMITDATE") : attr(flow, "DATE").left(10).remove(u'-');
    // The payee name matches as a substring, the voucher and account numbers only exactly.
    return c.bounds.dateWithin(date) && c.bounds.amountWithin(attr(flow, "MONEY")) &&
           (c.creditNo.isEmpty() || attr(flow, "CREDITNO") == c.creditNo) &&
           (c.payeeName.isEmpty() || attr(flow, "REVNAME").contains(c.payeeName)) &&
           (c.payeeAcc.isEmpty() || attr(flow, "REVACCNO") == c.payeeAcc) &&
           (c.payerAcc.isEmpty() || attr(flow, "PAYACCNO") == c.payerAcc);
}

QList<pugi::xml_node> matchingFlows(const BankState& state, const QString& customerId, const FlowCriteria& c,
                                    Family family)
{
    QList<pugi::xml_node> flows;
    for (pugi::xml_node flow : queryData(state).children("FLOW")) {
        // Flows of other customers never match, whatever the criteria.
        if (attr(flow, "CUSTOMER") == customerId && flowMatches(flow, c, family))
            flows.append(flow);
    }
    return flows;
}

QString flowStatus(pugi::xml_node flow, Family family)
{
    // V6 replies with the status text, V5 with the raw code.
    return family == Family::V6 ? v6StatusText(attr(flow, "STATUS")) : attr(flow, "STATUS");
}

QString flowCurrency(pugi::xml_node flow, Family family)
{
    return family == Family::V6 ? attr(flow, "CURNAME") : attr(flow, "CUR");
}

// The account of the flow's payer, for its name and bank.
pugi::xml_node payerAccount(const BankState& state, pugi::xml_node flow)
{
    // Looked up among the accounts of the flow's own customer; a paying account not listed there
    // yields a null node.
    return accountOf(state, attr(flow, "CUSTOMER"), attr(flow, "PAYACCNO"));
}

// Lists every query account of the session's customer under ACCLIST, whether or not it has flows.
BankReply flowAccounts(const BankRequest& request, BankState& state, Family family)
{
    ListReply reply;
    for (pugi::xml_node account : accountsOf(state, request.session->customerId)) {
        pugi::xml_node item = reply.item("ACCLIST");
        AppendText(item, "ACCNO", attr(account, "NO"));
        AppendText(item, "ACCNAME", attr(account, "NAME"));
        // V6 sends the currency name, V5 the currency code.
        AppendText(item, "ACCCUR", family == Family::V6 ? attr(account, "CURNAME") : attr(account, "CUR"));
        AppendText(item, "ACCTYPE", attr(account, "TYPE"));
        AppendText(item, "ACCBANK", attr(account, "BANK"));
    }
    return reply.reply();
}

// Page number asked for, kept within 1..pages.
int pageOf(const BankRequest& request, int pages)
{
    // A missing or non-numeric PAGE reads as 0 and becomes page 1; a page past the end becomes the
    // last page.
    return std::clamp(request.field(QStringLiteral("PAGE")).trimmed().toInt(), 1, std::max(pages, 1));
}

int pageCount(qsizetype rows, int size)
{
    // Rounds up, and an empty selection still counts as one page: 31 rows at 15 per page give 3
    // pages, 0 rows give 1.
    return std::max(1, int((rows + size - 1) / size));
}

BankReply flowPage(const BankRequest& request, BankState& state, Family family)
{
    const std::optional<FlowCriteria> criteria = flowCriteria(request, family);
    if (!criteria)
        return badAmount();
    const QList<pugi::xml_node> flows = matchingFlows(state, request.session->customerId, *criteria, family);
    const int size = pageSize(state);
    const int pages = pageCount(flows.size(), size);
    const int page = pageOf(request, pages);
    ListReply reply;
    reply.field("PAGE", QString::number(page));
    reply.field("PAGES", QString::number(pages));
    // Creates ITEMLIST after PAGE and PAGES, so an empty page still carries the element.
    reply.list();
    // Page 3 of 31 rows at 15 per page starts at row 30 and holds one row; mid stops at the end of
    // the list.
    for (pugi::xml_node flow : flows.mid(qsizetype(page - 1) * size, size)) {
        const pugi::xml_node account = payerAccount(state, flow);
        pugi::xml_node item = reply.item();
        AppendText(item, "CREDITNO", attr(flow, "CREDITNO"));
        AppendText(item, "PAYACCNO", attr(flow, "PAYACCNO"));
        AppendText(item, "PAYNAME", attr(account, "NAME"));
        AppendText(item, "PAYBANK", attr(account, "BANK"));
        AppendText(item, "MONEY", attr(flow, "MONEY"));
        AppendText(item, "CUR", flowCurrency(flow, family));
        AppendText(item, "DATE", attr(flow, "DATE"));
        AppendText(item, "REVACCNO", attr(flow, "REVACCNO"));
        AppendText(item, "REVNAME", attr(flow, "REVNAME"));
        AppendText(item, "USEOF", attr(flow, "USEOF"));
        AppendText(item, "STATUS", flowStatus(flow, family));
        // Only V6 items carry WFBIZID, which the V6 receipt request names again.
        if (family == Family::V6)
            AppendText(item, "WFBIZID", attr(flow, "WFBIZID"));
        AppendText(item, "CERCODE", attr(flow, "CERCODE"));
        // A flow's OMIT removes fields from its own item and also from the root, such as PAGE, for
        // the whole reply.
        dropOmitted(item, flow);
        reply.dropOmitted(flow);
    }
    return reply.reply();
}

pugi::xml_node findFlow(const BankState& state, const QString& customerId, const QString& creditNo,
                        const QString& wfBizId)
{
    for (pugi::xml_node flow : queryData(state).children("FLOW")) {
        // A null wfBizId skips the WFBIZID test; any other value, empty included, must equal it.
        // The first matching flow in file order wins.
        if (attr(flow, "CUSTOMER") == customerId && attr(flow, "CREDITNO") == creditNo &&
            (wfBizId.isNull() || attr(flow, "WFBIZID") == wfBizId))
            return flow;
    }
    return {};
}

QString flowKey(pugi::xml_node flow)
{
    // Customer C1 and voucher 0005 give "F:C1:0005"; the prefix keeps flow counts apart from
    // detail counts in the same hash.
    return u"F:" + attr(flow, "CUSTOMER") + u':' + attr(flow, "CREDITNO");
}

BankReply noSuchFlow()
{
    return refused(QStringLiteral("0130Z0000305"), QStringLiteral("没有找到该笔交易"));
}

// NN410P and 671906: the receipt of one flow and how often it was printed.
BankReply flowReceipt(const BankRequest& request, BankState& state, Family family, const PrintCounts& counts)
{
    const bool v6 = family == Family::V6;
    // V5 passes a null workflow id, so any WFBIZID matches; V6 passes the WF_BIZ_ID text.
    const pugi::xml_node flow =
        findFlow(state, request.session->customerId,
                 request.field(v6 ? QStringLiteral("Vchr_No") : QStringLiteral("CREDITNO")).trimmed(),
                 v6 ? request.field(QStringLiteral("WF_BIZ_ID")).trimmed() : QString());
    if (!flow)
        return noSuchFlow();
    // The status check comes first, so a flow that may not have a receipt is refused for that
    // reason even when it also carries RECEIPTERROR.
    if (!receiptAllowed(family, attr(flow, "STATUS")))
        return refused(QStringLiteral("0130Z0000302"), QStringLiteral("该笔交易不能打印电子回单"));
    if (const std::optional<BankReply> refusal = receiptRefusal(flow))
        return *refusal;
    const pugi::xml_node account = payerAccount(state, flow);
    const QString money = attr(flow, "MONEY");
    // DMONEY is empty when AmountToCapitals cannot read MONEY.
    ReplyFields fields{{QStringLiteral("CUR"), flowCurrency(flow, family)},
                       {QStringLiteral("STATUS"), flowStatus(flow, family)},
                       {QStringLiteral("DATE"), attr(flow, "DATE")},
                       {QStringLiteral("CREDITNO"), attr(flow, "CREDITNO")},
                       {QStringLiteral("PAYNAME"), attr(account, "NAME")},
                       {QStringLiteral("PAYACCNO"), attr(flow, "PAYACCNO")},
                       {QStringLiteral("PAYBANK"), attr(account, "BANK")},
                       {QStringLiteral("REVNAME"), attr(flow, "REVNAME")},
                       {QStringLiteral("REVACCNO"), attr(flow, "REVACCNO")},
                       {QStringLiteral("REVBANK"), attr(flow, "REVBANK")},
                       {QStringLiteral("DMONEY"), AmountToCapitals(money).value_or(QString())},
                       {QStringLiteral("MONEY"), money},
                       {QStringLiteral("USEOF"), attr(flow, "USEOF")},
                       {QStringLiteral("CERCODE"), attr(flow, "CERCODE")},
                       {QStringLiteral("MAKOPER"), attr(flow, "MAKOPER")},
                       {QStringLiteral("CHKOPER"), attr(flow, "CHKOPER")},
                       {QStringLiteral("APPOPER"), attr(flow, "APPOPER")},
                       {QStringLiteral("PRINUM"), QString::number(counts.of(flowKey(flow), flow))}};
    const QStringList omitted = omittedBy(flow);
    // The flow's OMIT names are taken out of the field list before the reply is built, as in the
    // page reply.
    fields.removeIf([&omitted](const auto& field) { return omitted.contains(field.first); });
    return RootReply(fields);
}

// 671904: a transfer receipt was printed again.
BankReply flowReprinted(const BankRequest& request, BankState& state, PrintCounts& counts)
{
    // A null workflow id is passed, so only customer and voucher number choose the flow.
    const pugi::xml_node flow =
        findFlow(state, request.session->customerId, request.field(QStringLiteral("CREDITNO")).trimmed(), {});
    if (!flow)
        return noSuchFlow();
    // Raising before reading returns the new count: PRINUM 1 and one earlier notice make this
    // reply 3.
    counts.raise(flowKey(flow));
    return RootReply({{QStringLiteral("PRINUM"), QString::number(counts.of(flowKey(flow), flow))}});
}

BankReply flowDownload(const BankRequest& request, BankState& state, Family family)
{
    const std::optional<FlowCriteria> criteria = flowCriteria(request, family);
    if (!criteria)
        return badAmount();
    QList<QStringList> rows;
    for (pugi::xml_node flow : matchingFlows(state, request.session->customerId, *criteria, family)) {
        const pugi::xml_node account = payerAccount(state, flow);
        // Amounts get two decimals from FixTwoDecimals; V6 rows carry the status text, V5 rows the
        // raw code.
        rows.append({attr(flow, "CREDITNO"), attr(flow, "PAYACCNO"), attr(account, "NAME"),
                     FixTwoDecimals(attr(flow, "MONEY")), attr(flow, "CURNAME"), attr(flow, "DATE"),
                     attr(flow, "REVACCNO"), attr(flow, "REVNAME"), attr(flow, "USEOF"),
                     family == Family::V6 ? flowStatus(flow, family) : attr(flow, "STATUS")});
    }
    // The titles must stay in the order of the row fields built above.
    return sheetReply({QStringLiteral("凭证号"), QStringLiteral("付款账户"), QStringLiteral("付款单位"),
                       QStringLiteral("金额"), QStringLiteral("币种"), QStringLiteral("制单时间"),
                       QStringLiteral("收款账户"), QStringLiteral("收款单位"), QStringLiteral("用途"),
                       QStringLiteral("状态")},
                      rows, request.field(QStringLiteral("clientFileName")));
}

// ---- account details ----

struct DetailCriteria
{
    // The customer's account named by the request; never null once detailCriteria returns
    // criteria, and used both for matching and for each item's account fields.
    pugi::xml_node account;
    Bounds bounds;
    QString direction; // the FLAG wanted, empty for both
    QString counterpartyName;
    QString counterpartyAcc;
    QString remark;
};

// The detail query's fields by family, or the error reply to give.
std::variant<DetailCriteria, BankReply> detailCriteria(const BankRequest& request, const BankState& state,
                                                       Family family)
{
    DetailCriteria c;
    const bool v6 = family == Family::V6;
    auto field = [&request](const char* name) { return request.field(QString::fromLatin1(name)).trimmed(); };
    // Only an account the session's customer owns passes; anything else is refused before the
    // other fields are read.
    c.account = accountOf(state, request.session->customerId, field(v6 ? "AccNo" : "ACCNO1"));
    if (!c.account)
        return refused(QStringLiteral("0130Z0000306"), QStringLiteral("该账号不是本客户的查询账户"));
    // The newer family sends names in UTF-8; a name in any other encoding does not match.
    if (v6 && request.hasField(QStringLiteral("AccName")) &&
        request.fieldUtf8(QStringLiteral("AccName")).trimmed() != attr(c.account, "NAME"))
        return refused(QStringLiteral("0130Z0000307"), QStringLiteral("账户名称与账号不符"));
    const bool ok = v6 ? readBounds(request, "StDt", "EdDt", "Amt_LwrLmt_Val", "Amt_UpLm_Val", c.bounds)
                       : readBounds(request, "STARTDATE", "ENDDATE", "LOW_AMT", "HIGH_AMT", c.bounds);
    if (!ok)
        return badAmount();
    // V6 0 or any value other than 1 and 2 gives an empty direction, which matches both FLAGs; V5
    // passes its value through unchanged.
    const QString direction = field(v6 ? "DbtCrDrcCd" : "BARGAIN_FLAG");
    // Newer: 1 out, 2 in, 0 both. Older: 0 out, 1 in, empty both. FLAG 0 is a debit (out).
    if (v6)
        c.direction = direction == u"1"   ? QStringLiteral("0")
                      : direction == u"2" ? QStringLiteral("1")
                                          : QString();
    else
        c.direction = direction;
    c.counterpartyName =
        v6 ? request.fieldUtf8(QStringLiteral("Cntrprt_AccNm")).trimmed() : field("CHECK_ACC_NAME");
    c.counterpartyAcc = field(v6 ? "CntprtAcc" : "CHECK_ACC_NO");
    c.remark = v6 ? request.fieldUtf8(QStringLiteral("Rmrk")).trimmed() : field("REMARK");
    return c;
}

bool detailMatches(pugi::xml_node detail, const DetailCriteria& c)
{
    // Only entries booked on the chosen account; counterparty name and remark match as substrings,
    // the counterparty account exactly.
    return attr(detail, "ACCNO") == attr(c.account, "NO") && c.bounds.dateWithin(attr(detail, "TRANSDATE")) &&
           c.bounds.amountWithin(attr(detail, "FMONEY")) &&
           (c.direction.isEmpty() || attr(detail, "FLAG") == c.direction) &&
           (c.counterpartyName.isEmpty() || attr(detail, "REVACCNAME").contains(c.counterpartyName)) &&
           (c.counterpartyAcc.isEmpty() || attr(detail, "REVACCNO") == c.counterpartyAcc) &&
           (c.remark.isEmpty() || attr(detail, "REMARK").contains(c.remark));
}

QList<pugi::xml_node> matchingDetails(const BankState& state, const DetailCriteria& c)
{
    QList<pugi::xml_node> details;
    for (pugi::xml_node detail : queryData(state).children("DETAIL")) {
        if (detailMatches(detail, c))
            details.append(detail);
    }
    return details;
}

// Where a page ends, as the bank hands it back for the next request: date, a space, time, "+",
// the entry's number.
QString continuationKey(pugi::xml_node detail)
{
    // TRANSDATE d, TRANSTIME t and ACC_SEQ_NO 77 give "d t+77".
    return attr(detail, "TRANSDATE") + u' ' + attr(detail, "TRANSTIME") + u'+' + attr(detail, "ACC_SEQ_NO");
}

// The query's identity, checked again by the older family's download.
QString batchKey(const DetailCriteria& c)
{
    // Every criterion, amounts in toGeneral form and absent bounds as empty, is joined with '|' so
    // that the same selection yields the same text.
    const QString text = QStringList{attr(c.account, "NO"),
                                     c.bounds.from,
                                     c.bounds.to,
                                     c.bounds.low ? c.bounds.low->toGeneral() : QString(),
                                     c.bounds.high ? c.bounds.high->toGeneral() : QString(),
                                     c.direction,
                                     c.counterpartyName,
                                     c.counterpartyAcc,
                                     c.remark}
                             .join(u'|');
    // The text is hashed with a fixed seed and written as hex padded to 16 digits, upper case,
    // after Q; changing any criterion changes the hashed text.
    return QStringLiteral("Q%1").arg(qHash(text, 20261213U), 16, 16, QLatin1Char('0')).toUpper();
}

bool downloadAllowed(const BankState& state, qsizetype rows)
{
    // DOWNLOADMAX defaults to 200; a count equal to it is still allowed.
    return rows <= queryData(state).attribute("DOWNLOADMAX").as_int(200);
}

BankReply detailAccounts(const BankRequest& request, BankState& state)
{
    ListReply reply;
    for (pugi::xml_node account : accountsOf(state, request.session->customerId)) {
        // TYPE "0" gets the first label, any other value the second.
        const QString type =
            attr(account, "TYPE") == u"0" ? QStringLiteral("授权账户") : QStringLiteral("签约账户");
        // Banks answer in two shapes: an ITEM holding the ACC text and the fields, or (ACCROW="ACC")
        // an ACC element holding the fields alone.
        const bool accRow = attr(account, "ACCROW") == u"ACC";
        pugi::xml_node item = accRow ? reply.list("ACCLIST").append_child("ACC") : reply.item("ACCLIST");
        // The ACC text joins number, name and currency name with two spaces and ends with "  |";
        // the ACC-row shape leaves it out.
        if (!accRow)
            AppendText(item, "ACC",
                       attr(account, "NO") + u"  " + attr(account, "NAME") + u"  " +
                           attr(account, "CURNAME") + u"  |");
        AppendText(item, "ACCNO", attr(account, "NO"));
        AppendText(item, "ACCTYPE", type);
        AppendText(item, "ACCNAME", attr(account, "NAME"));
        AppendText(item, "ACCBANK", attr(account, "BANK"));
    }
    return reply.reply();
}

BankReply detailPage(const BankRequest& request, BankState& state, Family family)
{
    // Criteria errors (a foreign account, a wrong name, a bad amount) are returned unchanged.
    auto criteria = detailCriteria(request, state, family);
    if (auto* error = std::get_if<BankReply>(&criteria))
        return *error;
    const DetailCriteria& c = std::get<DetailCriteria>(criteria);
    const QList<pugi::xml_node> details = matchingDetails(state, c);
    const int size = pageSize(state);
    const int pages = pageCount(details.size(), size);
    const int page = pageOf(request, pages);
    // A key that this query never handed out (one mangled on the way) is refused.
    const QString key =
        request.field(family == Family::V6 ? QStringLiteral("STS_TRACE_ID") : QStringLiteral("POSTSTR"));
    // The key only has to equal the continuationKey of some matching entry; the rows sent still
    // come from PAGE, not from the key.
    if (!key.isEmpty() && std::none_of(details.begin(), details.end(),
                                       [&key](pugi::xml_node d) { return continuationKey(d) == key; }))
        return refused(QStringLiteral("0130Z0000308"), QStringLiteral("续查标志不正确，请重新查询"));
    const QList<pugi::xml_node> rows = details.mid(qsizetype(page - 1) * size, size);
    ListReply reply;
    reply.field("PAGE", QString::number(page));
    reply.field("PAGES", QString::number(pages));
    // POSTSTR is the key of the page's last row and OID1 the ACC_SEQ_NO of its first; both are
    // empty on an empty page.
    reply.field("POSTSTR", rows.isEmpty() ? QString() : continuationKey(rows.last()));
    reply.field("OID1", rows.isEmpty() ? QString() : attr(rows.first(), "ACC_SEQ_NO"));
    reply.field("BATCH_OID", batchKey(c));
    // "0" when the whole selection fits DOWNLOADMAX and may be downloaded, "1" when it does not.
    reply.field("RETRUN_ALL",
                downloadAllowed(state, details.size()) ? QStringLiteral("0") : QStringLiteral("1"));
    reply.field("ACCOUNTSTATUS", QStringLiteral("0"));
    reply.list();
    const pugi::xml_node account = c.account;
    for (pugi::xml_node detail : rows) {
        pugi::xml_node item = reply.item();
        // The entry's own fields are copied by name in this order, which fixes the element order
        // in each item.
        for (const char* name :
             {"TRANSDATE", "TRANSTIME", "CREDITTYPE", "CREDITNO", "FLAG", "FMONEY", "YMONEY", "REVACCNAME",
              "REVACCNO", "REMARK", "USEOF", "REVSEQ_NO", "ACC_SEQ_NO", "SEQ_NO", "OID"})
            AppendText(item, name, attr(detail, name));
        AppendText(item, "ACCNAME", attr(account, "NAME"));
        AppendText(item, "ACCNO", attr(account, "NO"));
        AppendText(item, "ACCBANK", attr(account, "BANK"));
        AppendText(item, "CUR", family == Family::V6 ? attr(account, "CURNAME") : attr(account, "CUR"));
        // As in the flow page, an entry's OMIT strips its item and the root fields for the whole
        // reply.
        dropOmitted(item, detail);
        reply.dropOmitted(detail);
    }
    return reply.reply();
}

BankReply detailDownload(const BankRequest& request, BankState& state, Family family)
{
    auto criteria = detailCriteria(request, state, family);
    if (auto* error = std::get_if<BankReply>(&criteria))
        return *error;
    const DetailCriteria& c = std::get<DetailCriteria>(criteria);
    const QList<pugi::xml_node> details = matchingDetails(state, c);
    // V5 must send RETURN_ALL "0" and the BATCH_OID that detailPage gave for the same criteria; V6
    // downloads without this check.
    if (family == Family::V5 && (request.field(QStringLiteral("RETURN_ALL")) != u"0" ||
                                 request.field(QStringLiteral("BATCH_OID")) != batchKey(c)))
        return refused(QStringLiteral("0130Z0000309"), QStringLiteral("查询批次已失效，请重新查询后下载"));
    // The size limit applies to both families, after the batch check.
    if (!downloadAllowed(state, details.size()))
        return refused(QStringLiteral("0130Z0000310"), QStringLiteral("下载记录过多，请缩短查询时间范围"));
    QList<QStringList> rows;
    for (pugi::xml_node d : details) {
        const QString flag = attr(d, "FLAG");
        // FLAG 0 is written as the debit label and 1 as the credit label; any other FLAG leaves
        // the column empty.
        rows.append({attr(d, "TRANSDATE"), attr(d, "TRANSTIME"), attr(d, "CREDITTYPE"), attr(d, "CREDITNO"),
                     flag == u"0"   ? QStringLiteral("借方")
                     : flag == u"1" ? QStringLiteral("贷方")
                                    : QString(),
                     FixTwoDecimals(attr(d, "FMONEY")), FixTwoDecimals(attr(d, "YMONEY")),
                     attr(d, "REVACCNAME"), attr(d, "REVACCNO"), attr(d, "REMARK"), attr(d, "USEOF")});
    }
    return sheetReply({QStringLiteral("交易日期"), QStringLiteral("交易时间"), QStringLiteral("凭证种类"),
                       QStringLiteral("凭证号"), QStringLiteral("借贷标志"), QStringLiteral("发生额"),
                       QStringLiteral("余额"), QStringLiteral("对方户名"), QStringLiteral("对方账号"),
                       QStringLiteral("摘要"), QStringLiteral("备注")},
                      rows, request.field(QStringLiteral("clientFileName")));
}

// 610732: SEARCH_TYPE 0 asks how often a detail receipt was printed, 1 tells it was printed again.
// ACC_NO is the payer side of the receipt: the own account, or the counterparty of a credit.
BankReply detailPrintCount(const BankRequest& request, BankState& state, PrintCounts& counts)
{
    const QString seqNo = request.field(QStringLiteral("ACC_SEQ_NO")).trimmed();
    const QString accNo = request.field(QStringLiteral("ACC_NO")).trimmed();
    for (pugi::xml_node detail : queryData(state).children("DETAIL")) {
        // Entries with another number, or on an account the customer does not own, are passed
        // over.
        if (attr(detail, "ACC_SEQ_NO") != seqNo ||
            !accountOf(state, request.session->customerId, attr(detail, "ACCNO")))
            continue;
        // The first entry that passes decides: an ACC_NO that is neither its own nor its
        // counterparty account ends the search, and the request is answered as not found.
        if (accNo != attr(detail, "ACCNO") && accNo != attr(detail, "REVACCNO"))
            break;
        // The key holds only the entry number; the "D:" prefix keeps it apart from flow keys.
        const QString key = u"D:" + seqNo;
        // A reprint notice raises the count without the RECEIPTERROR check; only the count query
        // can be refused by it. Both answer with the count after any raise.
        if (request.field(QStringLiteral("SEARCH_TYPE")) == u"1")
            counts.raise(key);
        else if (const std::optional<BankReply> refusal = receiptRefusal(detail))
            return *refusal;
        return RootReply({{QStringLiteral("PRINUM"), QString::number(counts.of(key, detail))}});
    }
    return refused(QStringLiteral("0130Z0000311"), QStringLiteral("没有找到该笔明细"));
}

} // namespace

void RegisterQueryTransactions(BankServer& server)
{
    const QStringList v6{MainPlatV6()};
    const QStringList v5{MainPlatV5()};
    // One PrintCounts shared through a shared_ptr by the receipt, reprint and count handlers, so a
    // reprint notice changes what later receipt and count queries report; it lives as long as a
    // handler holding it.
    const auto counts = std::make_shared<PrintCounts>();
    // Every transaction here requires a logged-on session, from which the handlers read the
    // customer id.
    auto add = [&server](const char* code, const QStringList& paths, TransactionHandler handler) {
        server.add({QString::fromLatin1(code), paths, Access::LoggedOn, std::move(handler)});
    };
    // Registers the same seven handlers for each family under that family's codes and paths.
    for (const auto& [family, paths] : {std::pair{Family::V6, v6}, std::pair{Family::V5, v5}}) {
        const bool isV6 = family == Family::V6;
        // A plain copy of the family for the lambdas to capture by value.
        const Family f = family;
        add(isV6 ? "NN4100" : "671902", paths,
            [f](const BankRequest& r, BankState& s) { return flowAccounts(r, s, f); });
        add(isV6 ? "NN4101" : "671901", paths,
            [f](const BankRequest& r, BankState& s) { return flowPage(r, s, f); });
        add(isV6 ? "NN4102" : "671905", paths,
            [f](const BankRequest& r, BankState& s) { return flowDownload(r, s, f); });
        add(isV6 ? "NN410P" : "671906", paths,
            [f, counts](const BankRequest& r, BankState& s) { return flowReceipt(r, s, f, *counts); });
        add(isV6 ? "N00009" : "610112", paths,
            [](const BankRequest& r, BankState& s) { return detailAccounts(r, s); });
        add(isV6 ? "N00017" : "610721", paths,
            [f](const BankRequest& r, BankState& s) { return detailPage(r, s, f); });
        add(isV6 ? "N00018" : "610724", paths,
            [f](const BankRequest& r, BankState& s) { return detailDownload(r, s, f); });
    }
    // The flow reprint notice and the detail print count are registered for V5 paths only.
    add("671904", v5, [counts](const BankRequest& r, BankState& s) { return flowReprinted(r, s, *counts); });
    add("610732", v5,
        [counts](const BankRequest& r, BankState& s) { return detailPrintCount(r, s, *counts); });
}
