/*
 * Reads the bank's replies into account lists, data sets, receipt texts and print counts. The
 * element readers throw ReadError on a missing or malformed element, and guarded turns that into
 * the returned message. Page rows are gathered in PageRows and moved into the data set only after
 * every item has been read. ReadDetailPage likewise updates its criteria only at the end, so a
 * fault leaves both the data set and the criteria as they were. The account lists read their
 * elements directly, without the throwing readers.
 */
#include "queries/queryreplies.h"

#include "queries/dealquery.h"
#include "records/amounts.h"
#include "server/request.h"

namespace {

// Reading stops at the first fault; the message says which element of the reply it was.
struct ReadError
{
    QString message;
};

QString missing(const char* name)
{
    // The element name goes into the message as given; for example, missing("PAGES") names PAGES.
    return QStringLiteral("银行应答缺少%1，请稍后再试！").arg(QString::fromLatin1(name));
}

// A missing element throws, while a present one gives its trimmed text, so an empty element reads
// as an empty string and not as an error.
QString text(pugi::xml_node parent, const char* name)
{
    const pugi::xml_node node = parent.child(name);
    if (!node)
        throw ReadError{missing(name)};
    return ReplyNodeText(node).trimmed();
}

int number(pugi::xml_node parent, const char* name)
{
    // Empty or non-numeric text such as "3a" fails toInt and throws with both the element name and
    // the value.
    const QString value = text(parent, name);
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok)
        throw ReadError{
            QStringLiteral("银行应答的%1“%2”不是有效的整数").arg(QString::fromLatin1(name), value)};
    return n;
}

// A parse that gives nullopt becomes a ReadError; name is used only in the message.
Currency amount(const QString& value, const char* name)
{
    if (const std::optional<Currency> parsed = Currency::parse(value))
        return *parsed;
    throw ReadError{QStringLiteral("银行应答的%1“%2”不是有效的金额").arg(QString::fromLatin1(name), value)};
}

// Runs read and turns its fault into the message.
template <typename Read> std::optional<QString> guarded(Read&& read)
{
    // Only ReadError is caught, so any other exception reaches the caller.
    try {
        read();
        return std::nullopt;
    } catch (const ReadError& error) {
        return error.message;
    }
}

// The text of a "0" or "1" code of a reply; empty for any other code.
QString codeText(const QString& code, const QString& zero, const QString& one)
{
    // For example, FLAG "0" gives zero and "1" gives one, while "2" or an empty code gives an
    // empty cell and does not fail the read.
    if (code == u"0")
        return zero;
    if (code == u"1")
        return one;
    return {};
}

// A code that CurrencyName cannot map fails the whole read with CurrencyName's message.
QString v5CurrencyName(const QString& code)
{
    QString error;
    const std::optional<QString> name = CurrencyName(code, &error);
    if (!name)
        throw ReadError{error};
    return *name;
}

void readPaging(pugi::xml_node root, TPageState& paging)
{
    // Both PAGE and PAGES must be integers, or the reply is refused before any row is read.
    paging.Page = number(root, "PAGE");
    paging.Pages = number(root, "PAGES");
}

// The rows of a page, read whole before any of them reaches the data set: a fault anywhere in the
// reply leaves the data set as it was.
class PageRows
{
public:
    // Keeps a reference to dataSet only for its field count and indexes, so the data set must
    // outlive this PageRows.
    explicit PageRows(const TRecordSet& dataSet) : m_dataSet(dataSet) {}

    // A row being read; it joins the page once every value of it was read.
    class Row
    {
    public:
        // Sized to the field count, so fields never set stay empty strings; set writes by
        // FieldIndex.
        explicit Row(PageRows& page) : m_page(page), m_values(page.m_dataSet.FieldCount()) {}
        void set(const QString& field, const QString& value)
        {
            m_values[m_page.m_dataSet.FieldIndex(field)] = value;
        }
        // Amounts are kept aside as typed values and set with SetCurrency after the row's texts
        // are appended.
        void setAmount(const QString& field, Currency value) { m_amounts.append({field, value}); }
        // A row whose reading threw before this call never joins the page.
        void append() { m_page.m_rows.append({m_values, m_amounts}); }

    private:
        PageRows& m_page;
        QStringList m_values;
        QList<QPair<QString, Currency>> m_amounts;
    };

    // Replaces the data set's records by the page's, announced once.
    void moveInto(TRecordSet& dataSet) const
    {
        dataSet.DisableControls();
        // Emptying first makes the page replace the records, not add to them, so an empty ITEMLIST
        // leaves the data set empty.
        dataSet.EmptyDataSet();
        dataSet.Reserve(int(m_rows.size()));
        for (const auto& [values, amounts] : m_rows) {
            // AppendTexts gives the new record's index, which that row's amounts are set against.
            const int record = dataSet.AppendTexts(values);
            for (const auto& [field, value] : amounts)
                dataSet.SetCurrency(record, field, value);
        }
        dataSet.EnableControls();
        dataSet.First();
    }

private:
    const TRecordSet& m_dataSet;
    QList<std::pair<QStringList, QList<QPair<QString, Currency>>>> m_rows;
};

void readDealItem(pugi::xml_node item, QueryFamily family, PageRows& page)
{
    PageRows::Row row(page);
    row.set(QStringLiteral("凭证号"), text(item, "CREDITNO"));
    row.set(QStringLiteral("付款账户"), text(item, "PAYACCNO"));
    row.set(QStringLiteral("付款单位"), text(item, "PAYNAME"));
    row.set(QStringLiteral("付款单位开户行"), text(item, "PAYBANK"));
    // MONEY passes through FixTwoDecimals before parsing.
    row.setAmount(QStringLiteral("金额"), amount(FixTwoDecimals(text(item, "MONEY")), "MONEY"));
    row.set(QStringLiteral("币种"), text(item, "CUR"));
    row.set(QStringLiteral("制单时间"), text(item, "DATE"));
    row.set(QStringLiteral("收款账户"), text(item, "REVACCNO"));
    row.set(QStringLiteral("收款单位"), text(item, "REVNAME"));
    row.set(QStringLiteral("用途"), text(item, "USEOF"));
    const QString status = text(item, "STATUS");
    row.set(QStringLiteral("状态代码"), status);
    // V6 shows the status code as sent, and V5 shows it through DealV5StatusText. Both keep the
    // raw code in its own column.
    row.set(QStringLiteral("状态"), family == QueryFamily::V6 ? status : DealV5StatusText(status));
    // Only V6 items must carry WFBIZID; in V5 the column keeps its empty default.
    if (family == QueryFamily::V6)
        row.set(QStringLiteral("流程业务标识"), text(item, "WFBIZID"));
    row.set(QStringLiteral("验证码"), text(item, "CERCODE"));
    row.append();
}

void readDetailItem(pugi::xml_node item, QueryFamily family, PageRows& page)
{
    PageRows::Row row(page);
    row.set(QStringLiteral("交易日期"), text(item, "TRANSDATE"));
    row.set(QStringLiteral("交易时间"), text(item, "TRANSTIME"));
    row.set(QStringLiteral("凭证种类"), text(item, "CREDITTYPE"));
    row.set(QStringLiteral("凭证号"), text(item, "CREDITNO"));
    row.set(QStringLiteral("借贷标志"),
            codeText(text(item, "FLAG"), QStringLiteral("借方"), QStringLiteral("贷方")));
    row.setAmount(QStringLiteral("发生额"), amount(text(item, "FMONEY"), "FMONEY"));
    // The balance passes through FixTwoDecimals before parsing; the amount above does not.
    row.setAmount(QStringLiteral("余额"), amount(FixTwoDecimals(text(item, "YMONEY")), "YMONEY"));
    row.set(QStringLiteral("对方户名"), text(item, "REVACCNAME"));
    row.set(QStringLiteral("对方账号"), text(item, "REVACCNO"));
    row.set(QStringLiteral("摘要"), text(item, "REMARK"));
    row.set(QStringLiteral("备注"), text(item, "USEOF"));
    row.set(QStringLiteral("企业流水号"), text(item, "REVSEQ_NO"));
    const QString accSeqNo = text(item, "ACC_SEQ_NO");
    const QString seqNo = text(item, "SEQ_NO");
    row.set(QStringLiteral("账户明细编号"), accSeqNo);
    // Joins the two numbers with a dash; for example, "12" and "7" give "12-7".
    row.set(QStringLiteral("账户明细编号-交易流水号"), accSeqNo + u'-' + seqNo);
    row.set(QStringLiteral("交易流水号"), seqNo);
    row.set(QStringLiteral("钞汇标志"),
            codeText(text(item, "OID"), QStringLiteral("钞户"), QStringLiteral("汇户")));
    row.set(QStringLiteral("付款单位"), text(item, "ACCNAME"));
    row.set(QStringLiteral("付款账号"), text(item, "ACCNO"));
    row.set(QStringLiteral("付款开户行"), text(item, "ACCBANK"));
    const QString currency = text(item, "CUR");
    row.set(QStringLiteral("币种代码"), currency);
    // An unknown V5 currency code fails the whole page.
    row.set(QStringLiteral("币种"), family == QueryFamily::V6 ? currency : v5CurrencyName(currency));
    row.append();
}

// Every item of ITEMLIST, read whole.
template <typename ReadItem>
PageRows readItems(pugi::xml_node root, const TRecordSet& dataSet, ReadItem&& readItem)
{
    PageRows page(dataSet);
    // A missing ITEMLIST has no children in pugixml, so the page reads as empty and does not fail.
    for (pugi::xml_node item : root.child("ITEMLIST").children())
        readItem(item, page);
    return page;
}

// A detail account's caption before its type: the ACC text without its last character (a
// separator), or the account's number and name where the row has no ACC text, so that no account
// is listed by its type alone.
QString detailAccountText(pugi::xml_node row, const TACCItem& account)
{
    // chop(1) drops the last character whatever it is; for example, "ABC-" gives "ABC".
    QString text = ReplyNodeText(row.child("ACC")).trimmed();
    if (!text.isEmpty()) {
        text.chop(1);
        return text;
    }
    // The fallback ends the number, and the name when there is one, with two spaces each; "123"
    // with no name gives "123  ", and the caller appends the type.
    const QString gap = QStringLiteral("  ");
    QString caption = account.AccNo + gap;
    if (!account.AccName.isEmpty())
        caption += account.AccName + gap;
    return caption;
}

} // namespace

// Every child of ACCLIST becomes an account whatever its tag. The texts are taken untrimmed, and
// DealAccountCaption makes the caption.
QList<TACCItem> ReadDealAccounts(pugi::xml_node root)
{
    QList<TACCItem> accounts;
    for (pugi::xml_node node : root.child("ACCLIST").children()) {
        TACCItem account;
        account.AccNo = ReplyNodeText(node.child("ACCNO"));
        account.AccName = ReplyNodeText(node.child("ACCNAME"));
        account.AccCur = ReplyNodeText(node.child("ACCCUR"));
        account.AccType = ReplyNodeText(node.child("ACCTYPE"));
        account.BankName = ReplyNodeText(node.child("ACCBANK"));
        account.Caption = DealAccountCaption(account);
        accounts.append(account);
    }
    return accounts;
}

QList<TACCItem> ReadDetailAccounts(pugi::xml_node root)
{
    QList<TACCItem> accounts;
    for (pugi::xml_node node : root.child("ACCLIST").children()) {
        TACCItem account;
        // Unlike the flow list, every text is trimmed, and the caption is the ACC text or the
        // fallback followed by the type.
        account.AccNo = ReplyNodeText(node.child("ACCNO")).trimmed();
        account.AccType = ReplyNodeText(node.child("ACCTYPE")).trimmed();
        account.AccName = ReplyNodeText(node.child("ACCNAME")).trimmed();
        account.BankName = ReplyNodeText(node.child("ACCBANK")).trimmed();
        account.Caption = detailAccountText(node, account) + account.AccType;
        accounts.append(account);
    }
    return accounts;
}

std::optional<QString> ReadDealPage(pugi::xml_node root, QueryFamily family, TRecordSet& dataSet)
{
    return guarded([&] {
        // Paging is read into a local and assigned only after the rows have moved in, so a bad
        // reply leaves the shown paging as it was.
        TPageState paging;
        readPaging(root, paging);
        const PageRows page = readItems(
            root, dataSet, [&](pugi::xml_node item, PageRows& rows) { readDealItem(item, family, rows); });
        page.moveInto(dataSet);
        dataSet.Paging = paging;
    });
}

std::optional<QString> ReadDetailPage(pugi::xml_node root, QueryFamily family, TDetailSelItem& sel,
                                      TRecordSet& dataSet)
{
    return guarded([&] {
        // Works on a copy; sel is overwritten only after every key and row has been read, so a
        // failed read keeps the old keys for the next request.
        TDetailSelItem read = sel;
        read.Page = number(root, "PAGE");
        read.Pages = number(root, "PAGES");
        read.PostStr = text(root, "POSTSTR");
        read.DetailOid = text(root, "OID1");
        read.BatchOid = text(root, "BATCH_OID");
        // RETRUN_ALL is optional; when it is absent, DownloadFlag keeps whatever the criteria held
        // before.
        if (root.child("RETRUN_ALL"))
            read.DownloadFlag = text(root, "RETRUN_ALL");
        read.AccountStatus = text(root, "ACCOUNTSTATUS");
        const PageRows page = readItems(
            root, dataSet, [&](pugi::xml_node item, PageRows& rows) { readDetailItem(item, family, rows); });
        page.moveInto(dataSet);
        sel = read;
        // The data set takes its paging from the criteria just read, so the two agree.
        dataSet.Paging.Page = sel.Page;
        dataSet.Paging.Pages = sel.Pages;
    });
}

TDealPanelRead ReadDealReceipt(pugi::xml_node root, QueryFamily family)
{
    TDealPanelRead read;
    const bool v6 = family == QueryFamily::V6;
    // Texts go into read as they are read, so on a fault, error is set next to the texts inserted
    // before it.
    read.error = guarded([&] {
        const QString currency = text(root, "CUR");
        read.texts.insert(QStringLiteral("stxtCur"), v6 ? currency : v5CurrencyName(currency));
        const QString status = text(root, "STATUS");
        // A V5 status that DealV5ReceiptStatusText has no text for leaves stxtStatus unset and
        // does not fail.
        if (v6)
            read.texts.insert(QStringLiteral("stxtStatus"), status);
        else if (const std::optional<QString> shown = DealV5ReceiptStatusText(status))
            read.texts.insert(QStringLiteral("stxtStatus"), *shown);
        const std::pair<const char*, const char*> plain[] = {
            {"stxtDate", "DATE"},       {"stxtCreditno", "CREDITNO"}, {"stxtPayName", "PAYNAME"},
            {"stxtPayAcc", "PAYACCNO"}, {"stxtPayBank", "PAYBANK"},   {"stxtRevName", "REVNAME"},
            {"stxtRevAcc", "REVACCNO"}, {"stxtRevBank", "REVBANK"},   {"stxtDMoney", "DMONEY"},
        };
        for (const auto& [label, element] : plain)
            read.texts.insert(QString::fromLatin1(label), text(root, element));
        // Only MONEY passes through FixTwoDecimals; DMONEY is shown as sent.
        read.texts.insert(QStringLiteral("stxtMoney"), FixTwoDecimals(text(root, "MONEY")));
        const std::pair<const char*, const char*> rest[] = {
            {"stxtUseOf", "USEOF"},     {"stxtCerCode", "CERCODE"}, {"stxtMakOper", "MAKOPER"},
            {"stxtChkOper", "CHKOPER"}, {"stxtAppOper", "APPOPER"},
        };
        for (const auto& [label, element] : rest)
            read.texts.insert(QString::fromLatin1(label), text(root, element));
    });
    return read;
}

std::optional<int> ReadPrintCount(pugi::xml_node root, QString* error)
{
    std::optional<int> count;
    // count stays nullopt unless PRINUM reads as an integer; error is written only when it is
    // given and the read failed.
    const std::optional<QString> fault = guarded([&] { count = number(root, "PRINUM"); });
    if (fault && error)
        *error = *fault;
    return fault ? std::nullopt : count;
}
