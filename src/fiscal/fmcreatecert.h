#pragma once

#include "records/fiscal.h"

#include <QDialog>

#include <optional>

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

// 中央财政支付收款人录入.
class TFormCreateCertPayee final : public TFormCreateCert
{
    Q_OBJECT
public:
    explicit TFormCreateCertPayee(QWidget* parent = nullptr);
    static std::optional<TCertPayee> NewRecord(QWidget* parent = nullptr);
    static bool EditRecord(TCertPayee& payee, QWidget* parent = nullptr);

    void Fill(const TCertPayee& payee);
    TCertPayee Entered() const;

protected:
    bool Check() override;

private:
    QLineEdit* edtAccNo;
    QLineEdit* edtAccName;
    QLineEdit* edtCounterName;
    QLineEdit* edtUBankNo;
    QComboBox* cbb1;
    QComboBox* cbb2;
};

// 中央财政支付付款人录入.
class TFormCreateCertPayer final : public TFormCreateCert
{
    Q_OBJECT
public:
    explicit TFormCreateCertPayer(QWidget* parent = nullptr);
    static std::optional<TCertPayer> NewRecord(QWidget* parent = nullptr);
    static bool EditRecord(TCertPayer& payer, QWidget* parent = nullptr);

    void Fill(const TCertPayer& payer);
    TCertPayer Entered() const;

protected:
    bool Check() override;

private:
    QLineEdit* edtAccNo;
    QLineEdit* edtAccName;
    QLineEdit* edtCounterName;
};

// 中央财政支付附加信息 (the entry of one set of budget classifications).
class TFormCreateCertPayAddInfo final : public TFormCreateCert
{
    Q_OBJECT
public:
    explicit TFormCreateCertPayAddInfo(QWidget* parent = nullptr);
    static std::optional<TCertAddInfo> NewRecord(QWidget* parent = nullptr);
    static bool EditRecord(TCertAddInfo& info, QWidget* parent = nullptr);

    void Fill(const TCertAddInfo& info);
    TCertAddInfo Entered() const;

protected:
    bool Check() override;

private:
    QLineEdit* edtBudgetManage;
    QLineEdit* edtFuncType;
    QLineEdit* edtEconomyType;
    QLineEdit* edtPayoutType;
    QLineEdit* edtBudgetSource;
    QLineEdit* edtProjectId;
};
