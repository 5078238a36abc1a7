#pragma once

#include "records/fiscal.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;

// 中央财政支付单据: one fiscal payment, with choosers for its payer, payee and budget
// classifications. "继续新增" hands a copy of the checked entry to the list and stays open.
class TFormDefCertPay final : public QDialog
{
    Q_OBJECT
public:
    // Takes a copy of the entry into the list; false when the list cannot take it (it has said why).
    using AddAnother = std::function<bool(const TUserInput&)>;

    // Fills the dialog from payment and shows it; on "确定" writes the controls back into
    // payment and returns true.
    static bool Edit(TUserInput& payment, const AddAnother& addAnother, QWidget* parent = nullptr);

    explicit TFormDefCertPay(const AddAnother& addAnother, QWidget* parent = nullptr);
    void Fill(const TUserInput& payment);
    // The working copy with the controls written into it.
    TUserInput Entered() const;

    void btnOKClick();
    void btnContinueClick();
    void ChoosePayer();
    void ChoosePayee();
    void ChooseAddInfo();

private:
    QGroupBox* addGroup(const QString& name, const QString& title, QFormLayout*& form);
    bool checked();

    AddAnother m_addAnother;
    TUserInput m_work;
    QLineEdit* edt1;
    QLineEdit* edt2;
    QLineEdit* edt4;
    QLineEdit* edt5;
    QLineEdit* edt6;
    QLineEdit* edt7;
    QLineEdit* edt8;
    QLineEdit* edt9;
    QLineEdit* edt10;
    QLineEdit* edt11;
    QLineEdit* edt12;
    QLineEdit* edt13;
    QLineEdit* edt14;
    QLineEdit* edt15;
    QLineEdit* edt16;
    QLineEdit* edt17;
    QLineEdit* edt18;
    QComboBox* cbb1;
    QComboBox* cbb2;
};
