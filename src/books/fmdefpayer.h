#pragma once

#include "records/payinfo.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLineEdit;

// 付款账户: shows one of the customer's accounts; only its group name and alias can be changed.
class TFormDefPayer : public QDialog
{
    Q_OBJECT
public:
    // True when the clerk changed the group or the alias (stored in the payer).
    static bool EditPayer(TPayerInfo& payer, QWidget* parent = nullptr);

    explicit TFormDefPayer(QWidget* parent = nullptr);
    void Fill(const TPayerInfo& payer, const PayerList& book);
    // Stores the boxes in payer; false when both are unchanged.
    bool WriteBack(TPayerInfo& payer) const;

private:
    QLineEdit* AddReadOnly(QFormLayout* form, const QString& name, const QString& label);
    QComboBox* AddChoice(QFormLayout* form, const QString& name, const QString& label);

    QLineEdit* m_accNo;
    QLineEdit* m_accName;
    QLineEdit* m_branch;
    QLineEdit* m_counter;
    QLineEdit* m_rightType;
    QLineEdit* m_balance;
    QLineEdit* m_balanceDate;
    QComboBox* m_group;
    QComboBox* m_alias;
};
