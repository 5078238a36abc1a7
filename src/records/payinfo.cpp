/*
 * Reads and writes payer, payee and payment records as XML, as spreadsheet rows of payees and as
 * the "|"-separated lines of the upload file. It also checks whether a text can go into such a
 * line. Payer and payee XML follow field tables whose order is the element order in the files, and
 * the payer's Balance and ExchangeNo are written by hand around those tables. ToLine builds a
 * payment line and FromLine parses one back, reading fields at the positions ToLine writes them.
 * LineTextProblem and the LineField tables let callers reject a field before it would break a
 * line.
 */
#include "records/payinfo.h"

#include "platform/gbk.h"
#include "records/fieldtable.h"

#include <QStringList>

#include <array>
#include <cstring>

const TInfoConfig PayerConfig{true, QStringLiteral("Payer.xml"), QStringLiteral("AccountList"),
                              QStringLiteral("PayerList")};
const TInfoConfig PayeeConfig{true, QStringLiteral("Payee.xml"), QStringLiteral("AccountList"),
                              QStringLiteral("PayeeList")};
const TInfoConfig LocalPayeeConfig{true, QStringLiteral("PayeeLocal.xml"), QStringLiteral("LocalList"),
                                   QStringLiteral("PayeeList")};

namespace {

// File order of Payer.xml. The balance is not text; it is written after AccOrder.
constexpr std::array<TextField<TPayerInfo>, 14> kPayerFields{{
    {u"PayAccNo", &TPayerInfo::PayAccNo},
    {u"PayAccName", &TPayerInfo::PayAccName},
    {u"BranchName", &TPayerInfo::BranchName},
    {u"BranchCode", &TPayerInfo::BranchCode},
    {u"CounterName", &TPayerInfo::CounterName},
    {u"CounterNo", &TPayerInfo::CounterNo},
    {u"UbankNo", &TPayerInfo::UbankNo},
    {u"Status", &TPayerInfo::Status},
    {u"SortId", &TPayerInfo::SortId},
    {u"RightType", &TPayerInfo::RightType},
    {u"AccOrder", &TPayerInfo::AccOrder},
    {u"BalanceDate", &TPayerInfo::BalanceDate},
    {u"CurType", &TPayerInfo::CurType},
    {u"AccAlias", &TPayerInfo::AccAlias},
}};
// The first 11 entries, PayAccNo through AccOrder, come before Balance in the file; BalanceDate,
// CurType and AccAlias follow it.
constexpr size_t kPayerFieldsBeforeBalance = 11;

// File order of Payee.xml and PayeeLocal.xml.
constexpr std::array<TextField<TPayeeInfo>, 18> kPayeeFields{{
    {u"RcvAccNo", &TPayeeInfo::RcvAccNo},
    {u"RcvAccName", &TPayeeInfo::RcvAccName},
    {u"BranchName", &TPayeeInfo::BranchName},
    {u"BranchCode", &TPayeeInfo::BranchCode},
    {u"CounterName", &TPayeeInfo::CounterName},
    {u"CounterNo", &TPayeeInfo::CounterNo},
    {u"UbankNo", &TPayeeInfo::UbankNo},
    {u"ExchangeNo", &TPayeeInfo::ExchangeNo},
    {u"Status", &TPayeeInfo::Status},
    {u"IsQRB", &TPayeeInfo::IsQRB},
    {u"SortID", &TPayeeInfo::SortID},
    {u"RightType", &TPayeeInfo::RightType},
    {u"AccOrder", &TPayeeInfo::AccOrder},
    {u"CurType", &TPayeeInfo::CurType},
    {u"AccAlias", &TPayeeInfo::AccAlias},
    {u"AreaProv", &TPayeeInfo::AreaProv},
    {u"AreaCode", &TPayeeInfo::AreaCode},
    {u"BankCode", &TPayeeInfo::BankCode},
}};

// Spreadsheet column order of a payee: the order the fields are declared in.
constexpr std::array<QString TPayeeInfo::*, 18> kPayeeColumns{
    &TPayeeInfo::RcvAccNo,    &TPayeeInfo::RcvAccName, &TPayeeInfo::BranchName, &TPayeeInfo::BranchCode,
    &TPayeeInfo::CounterName, &TPayeeInfo::CounterNo,  &TPayeeInfo::UbankNo,    &TPayeeInfo::ExchangeNo,
    &TPayeeInfo::Status,      &TPayeeInfo::IsQRB,      &TPayeeInfo::SortID,     &TPayeeInfo::RightType,
    &TPayeeInfo::AccOrder,    &TPayeeInfo::CurType,    &TPayeeInfo::AccAlias,   &TPayeeInfo::BankCode,
    &TPayeeInfo::AreaCode,    &TPayeeInfo::AreaProv,
};

// Balances are written exactly; a book from elsewhere may still hold a number in exponent form.
Currency balanceFrom(const QString& text)
{
    if (const auto exact = Currency::parse(text))
        return *exact;
    return Currency::fromDouble(text.toDouble());
}

// node itself when it is an element of that name, else an empty node.
pugi::xml_node expectElement(pugi::xml_node node, const char* name)
{
    // An empty node fails the type test. So once one expected element is missing, every later
    // lookup in a chain of these calls is empty too.
    return (node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0) ? node
                                                                                      : pugi::xml_node();
}

// The raw text of an element, as the payment's purpose is kept untrimmed.
QString rawText(pugi::xml_node element)
{
    // The first text or CDATA child is returned as it is, so leading and trailing spaces survive;
    // an element with no text gives an empty string.
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return QString::fromUtf8(child.value());
    }
    return {};
}

const QString kSpace = QStringLiteral(" ");

// An empty field is written as one space, so the line carries a space rather than nothing between
// two "|".
QString orSpace(const QString& text)
{
    return text.isEmpty() ? kSpace : text;
}

bool isOurBank(const TPayeeInfo& payee)
{
    // Only "1" counts as 澄行; empty or any other text means another bank.
    return payee.IsQRB == u"1";
}

} // namespace

void TPayerInfo::LoadFromXML(pugi::xml_node element)
{
    LoadTextFields(*this, element, kPayerFields);
    // ExchangeNo is not in kPayerFields, so it is read apart from the table.
    ExchangeNo = ChildText(element, u"ExchangeNo");
    Balance = balanceFrom(ChildText(element, u"Balance"));
}

// ExchangeNo is written after the fields every reader knows, and only when there is one, so
// that nothing the bank's account list gave a payer is lost when the client saves the book.
void TPayerInfo::SaveToXML(pugi::xml_node parent) const
{
    const pugi::xml_node element = AddElement(parent, u"PayerList");
    const auto balanceAt = kPayerFields.begin() + kPayerFieldsBeforeBalance;
    // The table is written in two runs with Balance between them, giving PayAccNo … AccOrder,
    // Balance, BalanceDate, CurType, AccAlias.
    SaveTextFields(*this, element, kPayerFields.begin(), balanceAt);
    SetChildCurrency(element, u"Balance", Balance);
    SaveTextFields(*this, element, balanceAt, kPayerFields.end());
    if (!ExchangeNo.isEmpty())
        SetChildText(element, u"ExchangeNo", ExchangeNo);
}

// ExchangeNo included, for the same reason SaveToXML writes it.
void TPayerInfo::Assign(const TPayerInfo& other)
{
    *this = other;
}

void TPayeeInfo::LoadFromXML(pugi::xml_node element)
{
    LoadTextFields(*this, element, kPayeeFields);
}

void TPayeeInfo::SaveToXML(pugi::xml_node parent) const
{
    SaveTextFields(*this, AddElement(parent, u"PayeeList"), kPayeeFields);
}

void TPayeeInfo::Assign(const TPayeeInfo& other)
{
    *this = other;
}

void TPayeeInfo::AssignFromPayer(const TPayerInfo& payer)
{
    // Copies the account fields a payer has. BankCode, AreaCode and AreaProv keep their previous
    // values, and the payer's Balance and BalanceDate have no payee counterpart.
    RcvAccNo = payer.PayAccNo;
    RcvAccName = payer.PayAccName;
    BranchName = payer.BranchName;
    BranchCode = payer.BranchCode;
    CounterName = payer.CounterName;
    CounterNo = payer.CounterNo;
    UbankNo = payer.UbankNo;
    ExchangeNo = payer.ExchangeNo;
    Status = payer.Status;
    // IsQRB is set to "1" whatever the payer holds, so the copy always counts as a 澄行 payee.
    IsQRB = QStringLiteral("1");
    SortID = payer.SortId;
    RightType = payer.RightType;
    AccOrder = payer.AccOrder;
    CurType = payer.CurType;
    AccAlias = payer.AccAlias;
}

QStringList PayeeColumns(const TPayeeInfo& payee)
{
    QStringList cells;
    // The columns end with BankCode, AreaCode, AreaProv, the reverse of their XML order.
    cells.reserve(qsizetype(kPayeeColumns.size()));
    for (QString TPayeeInfo::*member : kPayeeColumns)
        cells << payee.*member;
    return cells;
}

TPayeeInfo PayeeFromColumns(const QStringList& cells)
{
    TPayeeInfo payee;
    for (size_t i = 0; i < kPayeeColumns.size(); ++i)
        payee.*kPayeeColumns[i] = cells.value(qsizetype(i)).trimmed();
    return payee;
}

PayeeList PayeesFromRows(const QList<QStringList>& rows)
{
    // A run of blank rows is skipped until it reaches 50, and the 51st consecutive blank row ends
    // the read. A payee that comes after exactly 50 blank rows is still taken, and each payee row
    // resets the count.
    constexpr int kBlankRowsTolerated = 50;
    PayeeList payees;
    int blankRun = 0;
    for (const QStringList& row : rows) {
        // Only the first cell decides whether a row is blank, so a row with an empty account
        // number is skipped even when its other cells are filled.
        if (row.value(0).trimmed().isEmpty()) {
            if (blankRun == kBlankRowsTolerated)
                break;
            ++blankRun;
            continue;
        }
        payees.push_back(PayeeFromColumns(row));
        blankRun = 0;
    }
    return payees;
}

QString RightTypeText(const TPayerInfo& payer)
{
    // Any other value has no text.
    if (payer.RightType == u"0")
        return QStringLiteral("签约");
    if (payer.RightType == u"1")
        return QStringLiteral("授权");
    return {};
}

QString BankKindText(const TPayeeInfo& payee)
{
    return isOurBank(payee) ? QStringLiteral("澄行") : QStringLiteral("他行");
}

void TPayMoneyInfo::SaveToXML(pugi::xml_node element) const
{
    // The order Payer, Payee, Usage, Money is the one ReadFromXML requires.
    Payer.SaveToXML(element);
    Payee.SaveToXML(element);
    SetChildText(element, u"Usage", Usage);
    SetChildCurrency(element, u"Money", Money);
}

// The children are taken by position, as SaveToXML writes them; a payment whose children come
// in another order is left as it was rather than filled with fields of the wrong account.
void TPayMoneyInfo::LoadFromXML(pugi::xml_node element)
{
    // The false result is dropped here; a caller that needs it uses ReadFromXML.
    ReadFromXML(element);
}

bool TPayMoneyInfo::ReadFromXML(pugi::xml_node element)
{
    // Each lookup starts from the previous node. Any missing or reordered child among the first
    // four, or any other node between them, therefore ends in an empty money node.
    const pugi::xml_node payer = expectElement(element.first_child(), "PayerList");
    const pugi::xml_node payee = expectElement(payer.next_sibling(), "PayeeList");
    const pugi::xml_node usage = expectElement(payee.next_sibling(), "Usage");
    const pugi::xml_node money = expectElement(usage.next_sibling(), "Money");
    if (!money)
        return false;
    Payer.LoadFromXML(payer);
    Payee.LoadFromXML(payee);
    Usage = rawText(usage);
    Money = ChildCurr(rawText(money), Currency());
    return true;
}

QString TPayMoneyInfo::ToLine(int index) const
{
    // Items 0 to 3 are the index padded to three digits (2 gives "002"), then the payer's name,
    // account number and branch code.
    QString line = QString::number(index).rightJustified(3, u'0') + u'|' + Payer.PayAccName + u'|' +
                   Payer.PayAccNo + u'|' + Payer.BranchCode + u'|';
    // For a 澄行 payee, items 4 to 9 are all written, each empty one as a space. For another bank's
    // payee, the branch code and counter number are spaces, and UbankNo becomes a space when
    // empty.
    if (isOurBank(Payee)) {
        for (const QString* text : {&Payee.RcvAccNo, &Payee.RcvAccName, &Payee.BranchCode, &Payee.CounterName,
                                    &Payee.UbankNo, &Payee.CounterNo})
            line += orSpace(*text) + u'|';
    } else {
        line += Payee.RcvAccNo + u'|' + Payee.RcvAccName + u"| |" + Payee.CounterName + u'|' +
                orSpace(Payee.UbankNo) + u"| |";
    }
    // Items 10 to 13 are the bank flag, the amount, the constant "01" and the purpose. Usage is
    // not passed through orSpace here, so an empty purpose gives an empty item.
    line += Payee.IsQRB + u'|' + Money.toGeneral() + u"|01|" + Usage;
    // Items 14 and 15 are spaces for a 澄行 payee, else the bank and area codes. The closing "|"
    // leaves an empty 17th item when the line is split.
    if (isOurBank(Payee))
        line += u"| | |";
    else
        line += u'|' + Payee.BankCode + u'|' + Payee.AreaCode + u'|';
    return line;
}

bool TPayMoneyInfo::FromLine(const QString& line)
{
    const QStringList items = line.split(u'|');
    // More items than a line has means a "|" inside a field: every later field would be read
    // from its neighbour's place.
    if (items.size() < 14 || items.size() > MaxLineItems)
        return false;
    // Item 0 (the index) and item 12 ("01") are not read back.
    Payer.PayAccName = items[1];
    Payer.PayAccNo = items[2];
    Payer.BranchCode = items[3];
    Payee.RcvAccNo = items[4];
    Payee.RcvAccName = items[5];
    Payee.BranchCode = items[6];
    Payee.CounterName = items[7];
    Payee.UbankNo = items[8];
    Payee.CounterNo = items[9];
    Payee.IsQRB = items[10];
    // An amount that does not parse becomes 0 and so refuses the line.
    Money = Currency::parse(items[11]).value_or(Currency());
    if (Money <= Currency())
        return false;
    // An empty purpose is stored as a space, as the bank and area codes are below.
    Usage = orSpace(items[13]);
    // A 14- or 15-item line has no bank or area code, so those fields keep what the payee held
    // before.
    if (items.size() == 16 || items.size() == 17) {
        Payee.BankCode = orSpace(items[14]);
        Payee.AreaCode = orSpace(items[15]);
    }
    return true;
}

std::array<LineField, 3> PayerLineFields(const TPayerInfo& payer)
{
    // The array holds pointers into payer, so it must not outlive payer; its order is the order
    // FirstLineFieldProblem checks the fields in.
    return {{{u"付款账户名称", &payer.PayAccName},
             {u"付款账号", &payer.PayAccNo},
             {u"付款账户一级分行代码", &payer.BranchCode}}};
}

std::array<LineField, 9> PayeeLineFields(const TPayeeInfo& payee)
{
    return {{{u"收款账号", &payee.RcvAccNo},
             {u"收款账户名称", &payee.RcvAccName},
             {u"收款账户一级分行代码", &payee.BranchCode},
             {u"收款开户行名称", &payee.CounterName},
             {u"收款行联行号", &payee.UbankNo},
             {u"收款开户机构号", &payee.CounterNo},
             {u"收款行别", &payee.IsQRB},
             {u"收款银行代码", &payee.BankCode},
             {u"收款地区代码", &payee.AreaCode}}};
}

QString LineTextProblem(QStringView text)
{
    // Characters are checked one by one, so the first offending character decides the reason. The
    // GBK test runs after the scan, and only when a character at or above 0x80 was seen, since
    // plain ASCII needs no check.
    bool wide = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'|')
            return QStringLiteral("含有分隔符“|”");
        if (u == u'\r' || u == u'\n')
            return QStringLiteral("含有换行符");
        // Below 0x20 are the C0 controls, 0x7F is DEL, and 0x80 to 0x9F are the C1 controls.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return QStringLiteral("含有控制字符");
        wide |= u >= 0x80;
    }
    qsizetype bad = 0;
    if (wide && !Gbk::canEncode(text, &bad)) {
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, so both are
        // shown when bad points at a high surrogate.
        const qsizetype length = text[bad].isHighSurrogate() ? 2 : 1;
        return QStringLiteral("含有无法用GBK编码表示的字符“%1”").arg(text.mid(bad, length));
    }
    return {};
}

std::optional<FieldProblem> FirstLineFieldProblem(std::span<const LineField> fields)
{
    // Stops at the first field with a problem, so later fields are not checked.
    for (const LineField& field : fields) {
        if (QString reason = LineTextProblem(*field.text); !reason.isEmpty())
            return FieldProblem{QString::fromUtf16(field.name), std::move(reason)};
    }
    return std::nullopt;
}

std::optional<FieldProblem> PayerLineProblem(const TPayerInfo& payer)
{
    // The temporary array lives until the call returns, so its pointers stay valid while they are
    // used.
    return FirstLineFieldProblem(PayerLineFields(payer));
}

std::optional<FieldProblem> PayeeLineProblem(const TPayeeInfo& payee)
{
    return FirstLineFieldProblem(PayeeLineFields(payee));
}
