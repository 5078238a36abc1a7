/*
 * Reads, checks and writes the fiscal payment files: the "|"-separated text lines and the
 * 21-column spreadsheet. An import runs in two steps. First, lines come from CertPayImportLines or
 * rows from CertPaySheetImportRows. Then ImportCertPayLines or ImportCertPayRows hands each one to
 * takeItem, which checks it with CertPayItemsProblem, builds a TUserInput and appends it, asking
 * the callbacks whether to go on after a refusal and telling them when the list is full. Export
 * uses the payments' own ToLine and ToItems, with separate GBK and hidden-separator checks.
 */
#include "fiscal/certpayfiles.h"

#include "fiscal/fiscalchecks.h"
#include "records/separatorbytes.h"

#include "platform/gbk.h"
#include "platform/spreadsheet.h"
#include "records/amounts.h"
#include "records/currency.h"

namespace {

constexpr qsizetype kLineItems = 21;
// With the 1-based position 19, items[18] holds the amount.
constexpr int kAmountItem = 19; // 1-based
// Reading a sheet stops at the first empty row after this many empty rows in a row.
constexpr int kEmptyRowsTolerated = 50;

// True when rounding to four decimals would change the amount.
bool hasMoreThanFourDecimals(QStringView amount)
{
    const qsizetype dot = amount.indexOf(u'.');
    if (dot < 0)
        return false;
    // Only the characters past the fourth decimal are examined: "1.23450" leaves "0" and passes,
    // while "1.23451" leaves "1" and is refused. Blanks there are tolerated.
    const QStringView beyond = amount.mid(dot + 1).mid(4);
    for (QChar c : beyond) {
        if (c != u'0' && !c.isSpace())
            return true;
    }
    return false;
}

// The items of a line by their titles on the fiscal screen; the amount and the unused item are left
// unnamed, as any number may fill them.
const QStringList& itemNames()
{
    // Entry c-1 names column c; the empty entries make numberCellRefusal ignore faults in those
    // two columns.
    static const QStringList names = {
        QStringLiteral("序号"),
        QStringLiteral("付款帐号"),
        QStringLiteral("付款账户名称"),
        QStringLiteral("收款账号是否他行标识"),
        QStringLiteral("收款账号"),
        QStringLiteral("收款账户名称"),
        QStringLiteral("付款账户开户行名称"),
        QStringLiteral("收款账户开户行名称"),
        QStringLiteral("他行人行联行号"),
        QStringLiteral("预算管理"),
        QStringLiteral("功能分类"),
        QStringLiteral("经济分类"),
        QStringLiteral("支出类型"),
        QStringLiteral("预算来源"),
        QString(),
        QStringLiteral("专用凭单号码"),
        QStringLiteral("用途"),
        QStringLiteral("备注"),
        QString(),
        QStringLiteral("对公对私标志"),
        QStringLiteral("关联号"),
    };
    return names;
}

QString numberCellRefusal(const SheetData& sheet, int row)
{
    // The first named column with a fault decides the refusal, and later faults in the row go
    // unreported.
    for (int c = 1; c <= kLineItems; ++c) {
        const QString& name = itemNames()[c - 1];
        if (const NumberCellFault fault = TextFieldFault(sheet, row, c);
            fault != NumberCellFault::None && !name.isEmpty())
            return QStringLiteral("“%1”").arg(name) + NumberCellReason(fault);
    }
    return {};
}

// A separator or line break inside a field would shift or cut the line.
QString cellProblem(const QString& cell, int column)
{
    if (cell.contains(u'|'))
        return QStringLiteral("第%1项含有分隔符“|”").arg(column);
    if (cell.contains(u'\n') || cell.contains(u'\r'))
        return QStringLiteral("第%1项含有换行").arg(column);
    return {};
}

bool takeItem(CertPayList& list, const CertPayImportQuestions& questions, int number,
              const QStringList& items, const QString& refusal, CertPayImportResult& result)
{
    // A full list stops the import before the item is checked, so that item is counted neither as
    // added nor as refused.
    if (list.isFull()) {
        result.stoppedAtLimit = true;
        questions.limitReached(number);
        return false;
    }
    TUserInput payment;
    // A refusal found while reading the sheet takes the place of the item checks.
    QString reason = refusal.isEmpty() ? CertPayItemsProblem(items) : refusal;
    // If FromItems fails after the checks have passed, the refusal is reported as a non-positive
    // amount.
    if (reason.isEmpty() && !payment.FromItems(items))
        reason = AmountNotPositiveText(); // the checks above hold FromItems' own rules
    if (!reason.isEmpty()) {
        result.refused.push_back(number);
        // The item is recorded as refused either way; the callback's answer decides only whether
        // the loop goes on.
        return questions.continueAfterRefusal(number, reason);
    }
    list.Payments.push_back(std::move(payment));
    ++result.added;
    return true;
}

} // namespace

QString TooFewItemsText()
{
    return QStringLiteral("字段不足21项");
}

QString AmountNotPositiveText()
{
    return QStringLiteral("金额必须大于0");
}

QString AmountTooPreciseText()
{
    return QStringLiteral("金额不能超过四位小数");
}

QByteArray CertPayTextBytes(const CertPayments& payments)
{
    return PaymentLinesBytes(payments);
}

QString UnencodableCertPayProblem(const CertPayments& payments)
{
    for (std::size_t i = 0; i < payments.size(); ++i) {
        const QString line = payments[i].ToLine(int(i) + 1);
        qsizetype bad = 0;
        if (!Gbk::canEncode(line, &bad)) {
            // When the bad position is the high half of a surrogate pair, both halves are quoted
            // so the clerk sees one whole character.
            const qsizetype length = line.at(bad).isHighSurrogate() ? 2 : 1;
            return QStringLiteral("第%1笔支付含有无法用GBK编码表示的字符“%2”，请修改后再试。")
                .arg(i + 1)
                .arg(line.mid(bad, length));
        }
    }
    return {};
}

QString HiddenSeparatorCertPayWarning(const CertPayments& payments)
{
    const auto fieldsOf = [&payments](int row) {
        std::vector<NamedText> fields;
        for (const EntryField<TUserInput>& field : CertPayFields())
            fields.push_back({QString::fromUtf16(field.label), payments[std::size_t(row - 1)].*field.member});
        return fields;
    };
    return FirstHiddenSeparatorWarning(
        int(payments.size()), fieldsOf, [](int row) { return QStringLiteral("第%1笔支付").arg(row); }, u"|");
}

QList<QStringList> CertPaySheetRows(const CertPayments& payments)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(payments.size()));
    for (std::size_t i = 0; i < payments.size(); ++i)
        rows.append(payments[i].ToItems(int(i) + 1));
    return rows;
}

QString CertPayAmountProblem(const QString& amount)
{
    // Text that does not parse, zero and negative amounts all give the entry check's generic text,
    // e.g. "abc", "0" and "-5".
    if (Currency::parse(amount).value_or(Currency()) <= Currency())
        return QStringLiteral("正确的交易金额");
    if (hasMoreThanFourDecimals(amount))
        return AmountTooPreciseText();
    return {};
}

QString CertPayItemsProblem(const QStringList& items)
{
    // Items beyond the 21st are allowed and go unchecked.
    if (items.size() < kLineItems)
        return TooFewItemsText();
    for (qsizetype i = 0; i < kLineItems; ++i) {
        if (QString problem = cellProblem(items[i], int(i) + 1); !problem.isEmpty())
            return problem;
    }
    const QString& amount = items[kAmountItem - 1];
    // Unlike CertPayAmountProblem, an unparsable or non-positive amount here gives
    // AmountNotPositiveText.
    if (Currency::parse(amount).value_or(Currency()) <= Currency())
        return AmountNotPositiveText();
    if (hasMoreThanFourDecimals(amount))
        return AmountTooPreciseText();
    return {};
}

std::vector<CertPayRow> CertPaySheetImportRows(const SheetData& sheet)
{
    std::vector<CertPayRow> rows;
    int emptyRows = 0;
    for (int r = 1; r <= sheet.rowCount; ++r) {
        // Column 1 alone decides whether a row is empty. The counter is compared before it is
        // raised, so 50 empty rows are skipped and the 51st ends reading; any filled row resets
        // the count.
        if (TrimBlanks(sheet.cell(r, 1)).isEmpty()) {
            if (emptyRows++ == kEmptyRowsTolerated)
                break;
            continue;
        }
        emptyRows = 0;
        CertPayRow& row = rows.emplace_back();
        // The sheet's own row number is kept, blank rows included, so refusals name the row the
        // clerk sees.
        row.number = r;
        row.cells.reserve(kLineItems);
        for (int c = 1; c <= kLineItems; ++c)
            row.cells.append(TrimBlanks(sheet.cell(r, c)));
        row.refusal = numberCellRefusal(sheet, r);
    }
    return rows;
}

CertPayImportResult ImportCertPayLines(CertPayList& list, const std::vector<CertPayLine>& lines,
                                       const CertPayImportQuestions& questions)
{
    CertPayImportResult result;
    for (const CertPayLine& line : lines) {
        // Text lines carry no refusal from reading, so the item checks alone decide.
        if (!takeItem(list, questions, line.number, SplitToList(line.text, u'|'), QString(), result))
            break;
    }
    return result;
}

CertPayImportResult ImportCertPayRows(CertPayList& list, const std::vector<CertPayRow>& rows,
                                      const CertPayImportQuestions& questions)
{
    CertPayImportResult result;
    for (const CertPayRow& row : rows) {
        if (!takeItem(list, questions, row.number, row.cells, row.refusal, result))
            break;
    }
    return result;
}
