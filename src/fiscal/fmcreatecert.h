#pragma once

#include "fiscal/fiscalform.h"
#include "records/fiscal.h"

#include <QDialog>

#include <optional>
#include <span>

class QComboBox;
class QFormLayout;
class QLineEdit;

// The frame of the three fiscal book entry dialogs: a form of edits, the accepting button
// (checked by Check before the dialog closes) and "取 消".
class TFormCreateCert : public QDialog
{
    Q_OBJECT
protected:
    TFormCreateCert(const QString& name, const QString& caption, const QString& okCaption, QWidget* parent);
    QFormLayout* Form() const { return m_form; }
    // False keeps the dialog open; the check has told the clerk why.
    virtual bool Check() = 0;

private:
    QFormLayout* m_form;
};

// A book dialog over its record: one labelled edit for each of fields, filled from the record
// and read back into it; Dialog is the dialog itself, which NewRecord and EditRecord open.
template <class Dialog, class Record> class TFormCreateCertFor : public TFormCreateCert
{
public:
    static std::optional<Record> NewRecord(QWidget* parent = nullptr);
    static bool EditRecord(Record& record, QWidget* parent = nullptr);

    virtual void Fill(const Record& record);
    virtual Record Entered() const;

protected:
    TFormCreateCertFor(const QString& name, const QString& caption, const QString& okCaption,
                       std::span<const EntryField<Record>> fields, QWidget* parent);

    FiscalEdits<Record> m_edits;
};

// 中央财政支付收款人录入.
class TFormCreateCertPayee final : public TFormCreateCertFor<TFormCreateCertPayee, TCertPayee>
{
    Q_OBJECT
public:
    explicit TFormCreateCertPayee(QWidget* parent = nullptr);

    void Fill(const TCertPayee& payee) override;
    TCertPayee Entered() const override;

protected:
    bool Check() override;

private:
    QLineEdit* edtUBankNo;
    QComboBox* cbb1;
    QComboBox* cbb2;
};

// 中央财政支付付款人录入.
class TFormCreateCertPayer final : public TFormCreateCertFor<TFormCreateCertPayer, TCertPayer>
{
    Q_OBJECT
public:
    explicit TFormCreateCertPayer(QWidget* parent = nullptr);

protected:
    bool Check() override;
};

// 中央财政支付附加信息 (the entry of one set of budget classifications).
class TFormCreateCertPayAddInfo final : public TFormCreateCertFor<TFormCreateCertPayAddInfo, TCertAddInfo>
{
    Q_OBJECT
public:
    explicit TFormCreateCertPayAddInfo(QWidget* parent = nullptr);

protected:
    bool Check() override;
};

extern template class TFormCreateCertFor<TFormCreateCertPayee, TCertPayee>;
extern template class TFormCreateCertFor<TFormCreateCertPayer, TCertPayer>;
extern template class TFormCreateCertFor<TFormCreateCertPayAddInfo, TCertAddInfo>;
