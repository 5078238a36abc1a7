#include "queries/browsefiles.h"

#include "platform/textfile.h"
#include "records/amounts.h"
#include "shell/recordset.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
// Eight characters are compared at once: a saved file runs to hundreds of thousands of lines.
int splitFields(QStringView line, QChar separator, QStringView* fields, int max)
{
    int count = 0;
    qsizetype start = 0;
    const auto cutAt = [&](qsizetype at) {
        if (count < max)
            fields[count] = line.mid(start, at - start);
        ++count;
        start = at + 1;
    };
    const char16_t* data = line.utf16();
    const qsizetype size = line.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(separator.unicode()));
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // Two mask bits per character.
        for (unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted))); found;
             found &= found - 1, found &= found - 1)
            cutAt(i + __builtin_ctz(found) / 2);
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == separator)
            cutAt(i);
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

// A quoted detail value: the text without its first and last characters, whatever they are.
QStringView unquoted(QStringView field)
{
    return field.size() < 2 ? QStringView() : field.mid(1, field.size() - 2);
}

const QString* directionOf(QStringView code)
{
    if (code == u"0" || code == kDebit)
        return &kDebit;
    if (code == u"1" || code == kCredit)
        return &kCredit;
    return nullptr;
}

// The amount as stored: as written when it has its two decimals (most amounts of a saved file),
// otherwise written out into fixed.
QStringView withTwoDecimals(QStringView amount, QString& fixed)
{
    if (hasTwoDecimals(amount))
        return amount;
    fixed = FixTwoDecimals(amount);
    return fixed;
}

constexpr int kDetailFields = int(std::size(kDetailColumnOf));

// Reads a file's lines one at a time into the values of their records as the set stores them.
// A value views its line, or a text the reader keeps (an amount given its two decimals, a
// direction), until the next line is read.
class RecordReader
{
public:
    explicit RecordReader(TBrowseKind kind) : m_kind(kind) {}

    // True when the line holds a record; false for a line that holds none (a blank line, the
    // detail file's header) and for a line that breaks a rule, which refusal() then names.
    bool read(QStringView line)
    {
        m_line = line;
        m_ownTexts = 0;
        if (isBlank(line))
            return false;
        return m_kind == TBrowseKind::Deal ? readDeal(line) : readDetail(line);
    }
    const QString* refusal() const { return m_refusal; }

    int fieldCount() const { return m_kind == TBrowseKind::Deal ? kDealFields : kDetailFields; }
    // Whether the file gives the field a value: a detail file leaves some of them empty.
    bool fills(int field) const { return m_kind == TBrowseKind::Deal || kDetailColumnOf[field] != 0; }
    // A flow line's values are trimmed when asked for: totalling them needs only the amount.
    QStringView value(int field) const
    {
        return m_kind == TBrowseKind::Deal && !rewritten(field) ? BlankTrimmed(m_values[field])
                                                                : m_values[field];
    }
    // Whether the value is a text of the reader's rather than a piece of the line.
    bool rewritten(int field) const { return m_ownTexts & (1u << field); }
    bool rewritesAny() const { return m_ownTexts != 0; }
    QStringView line() const { return m_line; }
    QStringView amount() const { return m_values[m_kind == TBrowseKind::Deal ? kDealAmountField : dAmount]; }
    QStringView direction() const
    {
        return m_kind == TBrowseKind::Deal ? QStringView() : m_values[dDirection];
    }

private:
    bool readDeal(QStringView line)
    {
        QStringView fields[kDealFields];
        if (splitFields(line, kDealSeparator, fields, kDealFields) < kDealFields)
            return refuse(kDealShortLine);
        std::copy(std::begin(fields), std::end(fields), m_values);
        m_values[kDealAmountField] = BlankTrimmed(m_values[kDealAmountField]);
        storeAmount(kDealAmountField, m_fixedAmounts[0]);
        return true;
    }

    bool readDetail(QStringView line)
    {
        if (!m_headerSeen) {
            m_headerSeen = true;
            return false;
        }
        QStringView columns[kDetailColumns];
        const int count = splitFields(line, kDetailSeparator, columns, kDetailColumns);
        if (count < kDetailColumns)
            return refuse(kDetailBadFormat);
        // Every column but the line's last is quoted; the 18th is the last only on a line of 18.
        const auto value = [&](int column) {
            const QStringView raw = columns[column - 1];
            return BlankTrimmed(column == count ? raw : unquoted(raw));
        };
        const QString* direction = directionOf(value(5));
        if (!direction)
            return refuse(kDetailNoDirection);
        for (int field = 0; field < kDetailFields; ++field)
            m_values[field] = fills(field) ? value(kDetailColumnOf[field]) : QStringView();
        m_values[dDirection] = *direction;
        m_ownTexts |= 1u << dDirection;
        storeAmount(dAmount, m_fixedAmounts[0]);
        storeAmount(dBalance, m_fixedAmounts[1]);
        return true;
    }

    void storeAmount(int field, QString& fixed)
    {
        const QStringView written = m_values[field];
        m_values[field] = withTwoDecimals(written, fixed);
        if (m_values[field].data() != written.data())
            m_ownTexts |= 1u << field;
    }

    bool refuse(const QString& message)
    {
        m_refusal = &message;
        return false;
    }

    TBrowseKind m_kind;
    bool m_headerSeen = false;
    const QString* m_refusal = nullptr;
    QStringView m_line;
    QStringView m_values[kDealFields];
    quint32 m_ownTexts = 0;
    QString m_fixedAmounts[2];
};
static_assert(kDetailFields <= kDealFields);

// Stores the record read from line into a new record of the set. A value of the line is stored as
// a span of it, which the set keeps: a file of many records costs no string per value.
void storeRecord(TRecordSet& set, const RecordReader& reader, int lineText, QStringView line)
{
    const int record = set.Append();
    for (int field = 0; field < reader.fieldCount(); ++field) {
        const QStringView value = reader.value(field);
        if (!reader.fills(field))
            continue;
        if (reader.rewritten(field))
            set.SetText(record, field, value.toString());
        else // an empty value may be a view of nothing
            set.SetTextSpan(record, field, lineText, value.isEmpty() ? 0 : value.data() - line.data(),
                            value.size());
    }
}

const QStringList& fieldNames(TBrowseKind kind)
{
    return kind == TBrowseKind::Deal ? DealFileFieldNames() : DetailFileFieldNames();
}

TBrowseLoad parseLines(TBrowseKind kind, const QStringList& lines, TRecordSet& into)
{
    prepare(into, fieldNames(kind));
    Filling filling(into);
    const int firstLine = into.KeepTexts(lines);
    into.Reserve(int(lines.size()));
    RecordReader reader(kind);
    for (int n = 0; n < lines.size(); ++n) {
        if (reader.read(lines[n]))
            storeRecord(into, reader, firstLine + n, lines[n]);
        else if (reader.refusal())
            return refused(*reader.refusal(), n + 1);
    }
    TBrowseLoad load;
    load.Ok = true;
    return load;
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
    return parseLines(TBrowseKind::Deal, lines, into);
}

TBrowseLoad ParseDetailFileLines(const QStringList& lines, TRecordSet& into)
{
    return parseLines(TBrowseKind::Detail, lines, into);
}

TBrowseLoad ParseBrowseLines(TBrowseKind kind, const QStringList& lines, TRecordSet& into)
{
    return parseLines(kind, lines, into);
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
        prepare(into, fieldNames(kind));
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

// Adds one record to the totals: its amount to the total and to its side (借方 or 贷方) when it has one.
void addRecord(TBrowseTotals& totals, QStringView amountText, QStringView direction)
{
    ++totals.Count;
    const std::optional<Currency> amount = Currency::parse(amountText);
    if (!amount) {
        totals.AmountsValid = false;
        return;
    }
    Currency* side = direction == kDebit ? &totals.Debit : direction == kCredit ? &totals.Credit : nullptr;
    if (!addChecked(totals.Total, *amount) || (side && !addChecked(*side, *amount)))
        totals.AmountsValid = false;
}

TBrowseTotals sumAmounts(const TRecordSet& set, int amountField, int directionField)
{
    TBrowseTotals totals;
    for (int record = 0; record < set.RecordCount(); ++record)
        addRecord(totals, set.RecordText(record, amountField),
                  directionField >= 0 ? set.RecordText(record, directionField) : QString());
    return totals;
}

QString totalsLine(TBrowseKind kind, const TBrowseTotals& totals)
{
    if (!totals.AmountsValid)
        return QStringLiteral("有金额不是数字，未合计");
    if (kind == TBrowseKind::Deal)
        return QStringLiteral("合计金额：") + totals.TotalText() + QStringLiteral(" 总记录：") +
               totals.CountText();
    return QStringLiteral("借方合计：") + totals.DebitText() + QStringLiteral(" 贷方合计：") +
           totals.CreditText() + QStringLiteral(" 总记录：") + totals.CountText();
}

// Hands each record of the bytes to take(reader), one line at a time; stops at the first line
// that breaks a rule or cannot be read, as loading the file does.
template <class Take>
TBrowseLoad readRecords(TBrowseKind kind, QByteArrayView bytes, TextEncoding encoding, const Take& take)
{
    TextLineReader lines(bytes, encoding);
    RecordReader reader(kind);
    TBrowseLoad load;
    load.Ok = true;
    QStringView line;
    for (int n = 1; load.Ok && lines.next(line); ++n) {
        if (reader.read(line))
            take(reader);
        else if (reader.refusal())
            load = refused(*reader.refusal(), n);
    }
    if (load.Ok && lines.badLine())
        load = refused(unreadableMessage(kind), lines.badLine());
    load.Encoding = lines.encoding();
    return load;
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

TBrowseLoad ListBrowseBytes(TBrowseKind kind, QByteArrayView bytes, TextEncoding encoding,
                            const std::function<void(QStringView)>& write)
{
    TBrowseTotals totals;
    const TBrowseLoad load = readRecords(kind, bytes, encoding, [&](const RecordReader& record) {
        addRecord(totals, record.amount(), record.direction());
    });
    if (!load.Ok)
        return load;
    // Large blocks: the output is as long as the file.
    constexpr qsizetype kBlock = 64 * 1024;
    QString block;
    block.reserve(kBlock + 1024);
    QStringView values[kDealFields];
    (void)readRecords(kind, bytes, load.Encoding, [&](const RecordReader& record) {
        qsizetype length = record.fieldCount() - 1;
        for (int field = 0; field < record.fieldCount(); ++field) {
            values[field] = record.value(field);
            length += values[field].size();
        }
        // Values are pieces of the line in its order, so one that is just as long is the line.
        if (!record.rewritesAny() && length == record.line().size()) {
            block += record.line();
        } else {
            for (int field = 0; field < record.fieldCount(); ++field) {
                if (field)
                    block += u'|';
                block += values[field];
            }
        }
        block += u'\n';
        if (block.size() >= kBlock) {
            write(block);
            block.clear();
        }
    });
    block += totalsLine(kind, totals) + u'\n';
    write(block);
    return load;
}

TBrowseLoad ListBrowseFile(TBrowseKind kind, const QString& path, TextEncoding encoding,
                           const std::function<void(QStringView)>& write)
{
    const TextFileBytes file(path);
    if (!file.isOpen())
        return refused(unreadableMessage(kind), 0);
    return ListBrowseBytes(kind, file.bytes(), encoding, write);
}
