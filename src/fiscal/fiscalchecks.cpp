/*
 * Checks the entries of the fiscal payment dialog and of the payer, payee and
 * additional-information dialogs when OK is pressed. Each check returns the first problem, with
 * the text to show and the control to focus, or nothing. Each dialog has a table of control name,
 * label and member. The checks walk fixed indices of these tables for the required fields, then
 * run FieldContentProblem over every field of the table. The order of the checks decides which
 * problem the clerk is told of first.
 */
#include "fiscal/fiscalchecks.h"

#include "fiscal/certpayfiles.h"
#include "platform/gbk.h"
#include "records/amounts.h"

#include <array>
#include <initializer_list>

namespace {

// The payment dialog's edits, in the order the clerk meets them.
constexpr EntryField<TUserInput> kPaymentFields[] = {
    {u"edt1", u"付款帐号", &TUserInput::PayAccNo},
    {u"edt2", u"付款账户名称", &TUserInput::PayAccName},
    {u"edt6", u"付款账户开户行名称", &TUserInput::PayBankName},
    {u"edt4", u"收款账号", &TUserInput::RcvAccNo},
    {u"edt5", u"收款账户名称", &TUserInput::RcvAccName},
    {u"edt7", u"收款账户开户行名称", &TUserInput::RcvBankName},
    {u"edt8", u"他行人行联行号", &TUserInput::RcvUBankNo},
    {u"edt9", u"预算管理", &TUserInput::BudgetManage},
    {u"edt10", u"功能分类", &TUserInput::FuncType},
    {u"edt11", u"经济分类", &TUserInput::EconomyType},
    {u"edt12", u"支出类型", &TUserInput::PayoutType},
    {u"edt13", u"预算来源", &TUserInput::BudgetSource},
    {u"edt14", u"关联号", &TUserInput::ProjectId},
    {u"edt18", u"金额", &TUserInput::Amount},
    {u"edt16", u"用途", &TUserInput::Usage},
    {u"edt15", u"专用凭单号码", &TUserInput::VoucherNo},
    {u"edt17", u"备注", &TUserInput::Remark},
};

constexpr EntryField<TCertPayee> kPayeeFields[] = {
    {u"edtAccNo", u"收款账号", &TCertPayee::AccNo},
    {u"edtAccName", u"收款账户名称", &TCertPayee::AccName},
    {u"edtCounterName", u"收款账号开户行名称", &TCertPayee::CounterName},
    {u"edtUBankNo", u"他行人行联行号", &TCertPayee::UBankNo},
};

constexpr EntryField<TCertPayer> kPayerFields[] = {
    {u"edtAccNo", u"付款账号", &TCertPayer::AccNo},
    {u"edtAccName", u"付款账户名称", &TCertPayer::AccName},
    {u"edtCounterName", u"付款账户开户行名称", &TCertPayer::CounterName},
};

constexpr EntryField<TCertAddInfo> kAddInfoFields[] = {
    {u"edtBudgetManage", u"预算管理", &TCertAddInfo::BudgetManage},
    {u"edtFuncType", u"功能分类", &TCertAddInfo::FuncType},
    {u"edtEconomyType", u"经济分类", &TCertAddInfo::EconomyType},
    {u"edtPayoutType", u"支出类型", &TCertAddInfo::PayoutType},
    {u"edtBudgetSource", u"预算来源", &TCertAddInfo::BudgetSource},
    {u"edtProjectId", u"关联号", &TCertAddInfo::ProjectId},
};

// A field counts as empty when nothing is left after TrimBlanks.
bool isBlank(const QString& text)
{
    return TrimBlanks(text).isEmpty();
}

// What the clerk is told of a blank payee field, in the order they are checked.
constexpr const char16_t* kPayeeBlankTexts[] = {u"收款账号不能为空", u"收款户名不能为空",
                                                u"收款账户开户行名称不能为空", u"他行人行联行号不能为空"};

// A payee field of the payment or the payee dialog: its text and its edit.
struct PayeeEdit
{
    // Points into the record being checked, so the array must not outlive that record.
    const QString* text;
    const char16_t* control;
};

// Fixed texts are shown as they are (asIs true).
FiscalEntryProblem problem(const char16_t* text, const char16_t* focus)
{
    return {QString::fromUtf16(text), QString::fromUtf16(focus), true};
}

// The first blank of the payee's account, name, bank name and (for another bank's account only)
// inter-bank number.
std::optional<FiscalEntryProblem> firstBlankPayeeField(const std::array<PayeeEdit, 4>& edits, bool otherBank)
{
    // The inter-bank number is the fourth edit, so an account of this bank checks only the first
    // three.
    const std::size_t required = otherBank ? 4 : 3;
    for (std::size_t i = 0; i < required; ++i) {
        if (isBlank(*edits[i].text))
            return problem(kPayeeBlankTexts[i], edits[i].control);
    }
    return std::nullopt;
}

// "X不能为空" for the first of fields that is blank.
template <class Record, std::size_t N>
std::optional<FiscalEntryProblem> firstBlank(const Record& record, const EntryField<Record> (&fields)[N],
                                             std::initializer_list<int> which)
{
    // which lists table indices in checking order, and the first blank field among them is
    // reported.
    for (int i : which) {
        const EntryField<Record>& field = fields[i];
        if (isBlank(record.*field.member))
            return FiscalEntryProblem{QString::fromUtf16(field.label) + QStringLiteral("不能为空"),
                                      QString::fromUtf16(field.control), true};
    }
    return std::nullopt;
}

// Runs after the blank checks, over the whole table in order, so the first field with a "|", a
// line break or a non-GBK character is reported.
template <class Record, std::size_t N>
std::optional<FiscalEntryProblem> firstBadContent(const Record& record, const EntryField<Record> (&fields)[N])
{
    for (const EntryField<Record>& field : fields) {
        const QString text = FieldContentProblem(QString::fromUtf16(field.label), record.*field.member);
        if (!text.isEmpty())
            return FiscalEntryProblem{text, QString::fromUtf16(field.control), true};
    }
    return std::nullopt;
}

} // namespace

std::span<const EntryField<TUserInput>> CertPayFields()
{
    return kPaymentFields;
}

std::span<const EntryField<TCertPayee>> CertPayeeFields()
{
    return kPayeeFields;
}

std::span<const EntryField<TCertPayer>> CertPayerFields()
{
    return kPayerFields;
}

std::span<const EntryField<TCertAddInfo>> CertAddInfoFields()
{
    return kAddInfoFields;
}

QString OurBankFlag()
{
    return QStringLiteral("1-澄行");
}

QString OtherBankFlag()
{
    return QStringLiteral("0-他行");
}

QString CorporateKind()
{
    return QStringLiteral("对公账号");
}

QString PersonalKind()
{
    return QStringLiteral("对私账号");
}

QString FieldContentProblem(const QString& label, const QString& text)
{
    // "|" is tested before line breaks and GBK, so a text holding both a "|" and a line break
    // reports the "|".
    if (text.contains(u'|'))
        return label + QStringLiteral("不能含有“|”");
    if (text.contains(u'\n') || text.contains(u'\r'))
        return label + QStringLiteral("不能含有换行");
    qsizetype bad = 0;
    if (!Gbk::canEncode(text, &bad)) {
        // bad is the index of the first character GBK cannot hold. A high surrogate starts a pair,
        // so two units are quoted to show the whole character rather than half of it.
        const qsizetype length = text.at(bad).isHighSurrogate() ? 2 : 1;
        return label + QStringLiteral("含有无法用GBK编码表示的字符“%1”").arg(text.mid(bad, length));
    }
    return {};
}

std::optional<FiscalEntryProblem> CheckCertPayEntry(const TUserInput& p)
{
    // The order is payer account, payee fields, the five budget fields, amount, usage, and finally
    // the content of every field.
    if (isBlank(p.PayAccNo))
        return problem(u"付款账号不能为空", u"edt1");
    const std::array<PayeeEdit, 4> payee{{{&p.RcvAccNo, u"edt4"},
                                          {&p.RcvAccName, u"edt5"},
                                          {&p.RcvBankName, u"edt7"},
                                          {&p.RcvUBankNo, u"edt8"}}};
    // The payee counts as another bank's only when the box's text equals OtherBankFlag exactly.
    if (auto blank = firstBlankPayeeField(payee, p.RcvBankFlag == OtherBankFlag()))
        return blank;
    // Indices 7 to 11 of kPaymentFields are 预算管理 to 预算来源, while 关联号 (12) may stay blank. Inserting
    // or moving a table entry shifts these indices.
    if (auto blank = firstBlank(p, kPaymentFields, {7, 8, 9, 10, 11}))
        return blank;
    // Only the too-precise message is shown as is; any other amount text is wrapped as "请输入" +
    // text + "!".
    if (const QString amount = CertPayAmountProblem(p.Amount); !amount.isEmpty())
        return FiscalEntryProblem{amount, QStringLiteral("edt18"), amount == AmountTooPreciseText()};
    if (isBlank(p.Usage))
        return problem(u"用途不能为空", u"edt16");
    return firstBadContent(p, kPaymentFields);
}

std::optional<FiscalEntryProblem> CheckCertPayeeEntry(const TCertPayee& payee, bool isQrb)
{
    const std::array<PayeeEdit, 4> edits{{{&payee.AccNo, u"edtAccNo"},
                                          {&payee.AccName, u"edtAccName"},
                                          {&payee.CounterName, u"edtCounterName"},
                                          {&payee.UBankNo, u"edtUBankNo"}}};
    // isQrb marks this bank, so the inter-bank number is required only when it is false.
    if (auto blank = firstBlankPayeeField(edits, !isQrb))
        return blank;
    return firstBadContent(payee, kPayeeFields);
}

std::optional<FiscalEntryProblem> CheckCertPayerEntry(const TCertPayer& payer)
{
    if (isBlank(payer.AccNo))
        return problem(u"付款账号不能为空", u"edtAccNo");
    return firstBadContent(payer, kPayerFields);
}

std::optional<FiscalEntryProblem> CheckCertAddInfoEntry(const TCertAddInfo& info)
{
    // Entries 0 to 4 must be filled; 关联号, entry 5, may stay blank.
    if (auto blank = firstBlank(info, kAddInfoFields, {0, 1, 2, 3, 4}))
        return blank;
    return firstBadContent(info, kAddInfoFields);
}
