#include "queries/browsefiles.h"

#include "platform/textfile.h"
#include "records/amounts.h"
#include "shell/recordset.h"

namespace {

const QString kDealShortLine = QStringLiteral("导入的文件有误,请检查是否是网银流水数据！");
const QString kDealUnreadable = QStringLiteral("导入的文件数据格式有误！");
const QString kDetailNoDirection = QStringLiteral("导入文件出错，该文件中不包含历史明细数据！");
const QString kDetailBadFormat = QStringLiteral("导入文件出错，请检查数据格式是否正确");

constexpr int kDealFields = 22;
constexpr int kDealAmountField = 4;
constexpr QChar kDealSeparator = u'|';
constexpr int kDetailColumns = 18;
constexpr QChar kDetailSeparator = u',';

const QString kDebit = QStringLiteral("借方");
const QString kCredit = QStringLiteral("贷方");

// Detail record fields, by their place in DetailFileFieldNames().
enum DetailField
{
    dDate,
    dVoucherNo,
    dUse,
    dDirection,
    dAmount,
    dBalance,
    dOtherAccNo,
    dOtherAccName,
    dOtherBank,
    dOwnAccNo,
    dOwnAccName,
    dOwnBank,
    dOwnState,
    dSummary,
    dCurrency,
    dMemo1,
    dMemo2,
};

// 1-based detail columns feeding each field, 0 for the fields left empty.
constexpr int kDetailColumnOf[] = {1, 4, 12, 5, 6, 7, 10, 9, 0, 15, 16, 17, 18, 11, 0, 0, 0};

// A line of blanks only (a stray "\r", spaces) counts as empty.
bool isBlank(QStringView line)
{
    return BlankTrimmed(line).isEmpty();
}

// Splits line at separator into at most max views; returns how many fields the line has in all.
int splitFields(QStringView line, QChar separator, QStringView* fields, int max)
{
    int count = 0;
    qsizetype start = 0;
    const QChar* data = line.data();
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == separator) {
            if (count < max)
                fields[count] = line.mid(start, i - start);
            ++count;
            start = i + 1;
        }
    }
    if (count < max)
        fields[count] = line.mid(start);
    return count + 1;
}

TBrowseLoad refused(const QString& message, int line)
{
    TBrowseLoad load;
    load.Message = message;
    load.Line = line;
    return load;
}

void prepare(TRecordSet& set, const QStringList& names)
{
    if (set.FieldCount() == 0) {
        for (const QString& name : names)
            set.AddTextField(name);
    }
    Q_ASSERT(set.FieldNames() == names);
    set.EmptyDataSet();
}

// A refusal keeps the records read before the bad line: the grid shows what was loaded.
struct Filling
{
    explicit Filling(TRecordSet& records) : set(records) { set.DisableControls(); }
    ~Filling() { set.EnableControls(); }
    TRecordSet& set;
};

// Whether FixTwoDecimals would leave the amount as it is (most amounts of a saved file).
bool hasTwoDecimals(QStringView amount)
{
    const qsizetype dot = amount.size() - 3;
    return dot > 0 && amount[dot] == u'.' && amount[0] != u'-' && amount.indexOf(u'.') == dot;
}

// Stores a field's value as a span of its line, which the set keeps: a file of many records costs
// no string per value. An amount that needs its two decimals written out is stored as fixed.
struct LineFields
{
    TRecordSet& set;
    int lineText; // the line's id among the set's kept texts
    QStringView line;

    void store(int record, int field, QStringView value, bool amount = false) const
    {
        if (amount && !hasTwoDecimals(value))
            set.SetText(record, field, FixTwoDecimals(value));
        else // an empty value may be a view of nothing
            set.SetTextSpan(record, field, lineText, value.isEmpty() ? 0 : value.data() - line.data(),
                            value.size());
    }
};

// A quoted detail value: the text without its first and last characters, whatever they are.
QStringView unquoted(QStringView field)
{
    return field.size() < 2 ? QStringView() : field.mid(1, field.size() - 2);
}

std::optional<QString> directionOf(QStringView code)
{
    if (code == u"0" || code == kDebit)
        return kDebit;
    if (code == u"1" || code == kCredit)
        return kCredit;
    return std::nullopt;
}

} // namespace

const QStringList& DealFileFieldNames()
{
    static const QStringList names = {
        QStringLiteral("交易流水号"),
        QStringLiteral("付款人名称"),
        QStringLiteral("付款人账号"),
        QStringLiteral("付款账户开户行全称"),
        QStringLiteral("金额"),
        QStringLiteral("凭证号"),
        QStringLiteral("制单员"),
        QStringLiteral("复核员"),
        QStringLiteral("主管"),
        QStringLiteral("备注1"),
        QStringLiteral("备注2"),
        QStringLiteral("交易类型"),
        QStringLiteral("收款人帐户名称"),
        QStringLiteral("收款人账号"),
        QStringLiteral("收款账户开户行全称"),
        QStringLiteral("用途"),
        QStringLiteral("交易状态"),
        QStringLiteral("制单时间"),
        QStringLiteral("复核时间"),
        QStringLiteral("审批时间"),
        QStringLiteral("币种"),
        QStringLiteral("批次号"),
    };
    return names;
}

const QStringList& DetailFileFieldNames()
{
    static const QStringList names = {
        QStringLiteral("日期"),           QStringLiteral("凭证号"),
        QStringLiteral("用途"),           QStringLiteral("借贷标志"),
        QStringLiteral("借(贷)方发生额"), QStringLiteral("余额"),
        QStringLiteral("对方帐号"),       QStringLiteral("对方账户名称"),
        QStringLiteral("对方开户行名称"), QStringLiteral("本方帐号"),
        QStringLiteral("本方帐户名称"),   QStringLiteral("本方帐户开户行名称"),
        QStringLiteral("本方帐户状态"),   QStringLiteral("摘要"),
        QStringLiteral("币种"),           QStringLiteral("备注1"),
        QStringLiteral("备注2"),
    };
    return names;
}

namespace {

// The values stay as the file has them; the amount columns sort by value, not as text.
void defineFields(TRecordSet& set, const QStringList& names, const QStringList& amountNames)
{
    for (const QString& name : names) {
        if (amountNames.contains(name))
            set.AddAmountTextField(name);
        else
            set.AddTextField(name);
    }
}

} // namespace

void DefineDealFileFields(TRecordSet& set)
{
    defineFields(set, DealFileFieldNames(), {QStringLiteral("金额")});
}

void DefineDetailFileFields(TRecordSet& set)
{
    defineFields(set, DetailFileFieldNames(), {QStringLiteral("借(贷)方发生额"), QStringLiteral("余额")});
}

QString TBrowseLoad::ShownText() const
{
    return Line > 0 ? Message + u'\n' + QStringLiteral("第%1行").arg(Line) : Message;
}

QString TBrowseLoad::ReadUpToText() const
{
    return Ok || Line == 0 ? QString() : QStringLiteral("文件只读到第%1行之前").arg(Line);
}

TBrowseLoad ParseDealFileLines(const QStringList& lines, TRecordSet& into)
{
    prepare(into, DealFileFieldNames());
    Filling filling(into);
    const int firstLine = into.KeepTexts(lines);
    into.Reserve(int(lines.size()));
    QStringView fields[kDealFields];
    for (int n = 0; n < lines.size(); ++n) {
        const QStringView line = lines[n];
        if (isBlank(line))
            continue;
        if (splitFields(line, kDealSeparator, fields, kDealFields) < kDealFields)
            return refused(kDealShortLine, n + 1);
        const int record = into.Append();
        const LineFields stored{into, firstLine + n, line};
        for (int field = 0; field < kDealFields; ++field)
            stored.store(record, field, BlankTrimmed(fields[field]), field == kDealAmountField);
    }
    TBrowseLoad load;
    load.Ok = true;
    return load;
}

TBrowseLoad ParseDetailFileLines(const QStringList& lines, TRecordSet& into)
{
    prepare(into, DetailFileFieldNames());
    Filling filling(into);
    const int firstLine = into.KeepTexts(lines);
    into.Reserve(int(lines.size()));
    QStringView columns[kDetailColumns];
    bool headerSeen = false;
    for (int n = 0; n < lines.size(); ++n) {
        const QStringView line = lines[n];
        if (isBlank(line))
            continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        const int count = splitFields(line, kDetailSeparator, columns, kDetailColumns);
        if (count < kDetailColumns)
            return refused(kDetailBadFormat, n + 1);
        // Every column but the line's last is quoted; the 18th is the last only on a line of 18.
        const auto value = [&](int column) {
            const QStringView raw = columns[column - 1];
            return BlankTrimmed(column == count ? raw : unquoted(raw));
        };
        const std::optional<QString> direction = directionOf(value(5));
        if (!direction)
            return refused(kDetailNoDirection, n + 1);
        const int record = into.Append();
        const LineFields stored{into, firstLine + n, line};
        for (int field = 0; field < int(std::size(kDetailColumnOf)); ++field) {
            const int column = kDetailColumnOf[field];
            if (column == 0)
                continue;
            if (field == dDirection)
                into.SetText(record, field, *direction);
            else
                stored.store(record, field, value(column), field == dAmount || field == dBalance);
        }
    }
    TBrowseLoad load;
    load.Ok = true;
    return load;
}

TBrowseLoad ParseBrowseLines(TBrowseKind kind, const QStringList& lines, TRecordSet& into)
{
    return kind == TBrowseKind::Deal ? ParseDealFileLines(lines, into) : ParseDetailFileLines(lines, into);
}

namespace {

QString unreadableMessage(TBrowseKind kind)
{
    return kind == TBrowseKind::Deal ? kDealUnreadable : kDetailBadFormat;
}

// A line the text reader could not read stops the file there, as a line that breaks a rule does.
TBrowseLoad parseDecoded(TBrowseKind kind, TextLines text, TRecordSet& into)
{
    TBrowseLoad load = ParseBrowseLines(kind, text.lines, into);
    if (load.Ok && !text.whole()) {
        load = refused(unreadableMessage(kind), text.badLine);
    }
    load.Encoding = text.encoding;
    load.Lines = load.Ok ? std::move(text.lines) : text.lines.mid(0, load.Line - 1);
    return load;
}

} // namespace

TBrowseLoad ParseBrowseBytes(TBrowseKind kind, QByteArrayView bytes, TRecordSet& into, TextEncoding encoding)
{
    return parseDecoded(kind, DecodeTextLines(bytes, encoding), into);
}

TBrowseLoad LoadBrowseFile(TBrowseKind kind, const QString& path, TRecordSet& into, TextEncoding encoding)
{
    std::optional<TextLines> text = ReadTextFile(path, encoding);
    if (!text) {
        prepare(into, kind == TBrowseKind::Deal ? DealFileFieldNames() : DetailFileFieldNames());
        return refused(unreadableMessage(kind), 0);
    }
    return parseDecoded(kind, std::move(*text), into);
}

QString YuanText(Currency value)
{
    return QStringLiteral("￥") + FormatAmount(value, false);
}

QString TBrowseTotals::DebitText() const
{
    return YuanText(Debit);
}

QString TBrowseTotals::CreditText() const
{
    return YuanText(Credit);
}

QString TBrowseTotals::TotalText() const
{
    return YuanText(Total);
}

namespace {

// A sum beyond the range of an amount is no sum to show.
bool addChecked(Currency& sum, Currency amount)
{
    qint64 units = 0;
    if (__builtin_add_overflow(sum.units(), amount.units(), &units))
        return false;
    sum = Currency::fromUnits(units);
    return true;
}

TBrowseTotals sumAmounts(const TRecordSet& set, int amountField, int directionField)
{
    TBrowseTotals totals;
    totals.Count = set.RecordCount();
    for (int record = 0; record < set.RecordCount(); ++record) {
        const std::optional<Currency> amount = Currency::parse(set.RecordText(record, amountField));
        if (!amount) {
            totals.AmountsValid = false;
            continue;
        }
        Currency* side = nullptr;
        if (directionField >= 0) {
            const QString direction = set.RecordText(record, directionField);
            side = direction == kDebit ? &totals.Debit : direction == kCredit ? &totals.Credit : nullptr;
        }
        if (!addChecked(totals.Total, *amount) || (side && !addChecked(*side, *amount)))
            totals.AmountsValid = false;
    }
    return totals;
}

} // namespace

TBrowseTotals DealFileTotals(const TRecordSet& set)
{
    return sumAmounts(set, kDealAmountField, -1);
}

TBrowseTotals DetailFileTotals(const TRecordSet& set)
{
    return sumAmounts(set, dAmount, dDirection);
}

TBrowseTotals BrowseTotals(TBrowseKind kind, const TRecordSet& set)
{
    return kind == TBrowseKind::Deal ? DealFileTotals(set) : DetailFileTotals(set);
}

QStringList BrowseListing(TBrowseKind kind, const TRecordSet& set)
{
    QStringList lines;
    lines.reserve(set.RecordCount() + 1);
    QStringList fields;
    for (int record = 0; record < set.RecordCount(); ++record) {
        fields.clear();
        for (int field = 0; field < set.FieldCount(); ++field)
            fields.append(set.RecordText(record, field));
        lines.append(fields.join(u'|'));
    }
    const TBrowseTotals totals = BrowseTotals(kind, set);
    if (!totals.AmountsValid)
        lines.append(QStringLiteral("有金额不是数字，未合计"));
    else if (kind == TBrowseKind::Deal)
        lines.append(QStringLiteral("合计金额：") + totals.TotalText() + QStringLiteral(" 总记录：") +
                     totals.CountText());
    else
        lines.append(QStringLiteral("借方合计：") + totals.DebitText() + QStringLiteral(" 贷方合计：") +
                     totals.CreditText() + QStringLiteral(" 总记录：") + totals.CountText());
    return lines;
}
