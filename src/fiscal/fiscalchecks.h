#pragma once

#include "records/fiscal.h"

#include <QString>

#include <optional>
#include <span>

// The OK checks of the fiscal entry dialogs, apart from their widgets.

// A refused OK: what PromptIf shows (text, or "请输入" + text + "!" unless asIs) and the
// control (object name) that gets the focus.
struct FiscalEntryProblem
{
    QString text;
    QString focus;
    bool asIs = true;

    friend bool operator==(const FiscalEntryProblem&, const FiscalEntryProblem&) = default;
};

// An edit of a fiscal entry dialog: its control's name, the field's label and the record's
// member it holds.
template <class Record> struct EntryField
{
    const char16_t* control;
    const char16_t* label;
    QString Record::*member;
};

// The edits of the payment dialog and of the three book dialogs, in the order the clerk meets
// them.
std::span<const EntryField<TUserInput>> CertPayFields();
std::span<const EntryField<TCertPayee>> CertPayeeFields();
std::span<const EntryField<TCertPayer>> CertPayerFields();
std::span<const EntryField<TCertAddInfo>> CertAddInfoFields();

// The choices of the payment dialog's "收款账号是否他行标识" and "对公对私标志" boxes.
QString OurBankFlag();   // "1-澄行"
QString OtherBankFlag(); // "0-他行"
QString CorporateKind(); // "对公账号"
QString PersonalKind();  // "对私账号"

// Why a field cannot go into a payment line: a "|" would shift every later field, a line break
// would cut the line, and a character GBK cannot hold would reach the bank as "?". Empty when
// it can. label names the field.
QString FieldContentProblem(const QString& label, const QString& text);

// "确定" and "继续新增" of the payment dialog, in their order; payment holds the controls' texts
// (RcvBankFlag the first box's text).
std::optional<FiscalEntryProblem> CheckCertPayEntry(const TUserInput& payment);

// "确 定" / "确 认" of the three book dialogs. The payee's isQrb is the "1-澄行" choice.
std::optional<FiscalEntryProblem> CheckCertPayeeEntry(const TCertPayee& payee, bool isQrb);
std::optional<FiscalEntryProblem> CheckCertPayerEntry(const TCertPayer& payer);
std::optional<FiscalEntryProblem> CheckCertAddInfoEntry(const TCertAddInfo& info);
