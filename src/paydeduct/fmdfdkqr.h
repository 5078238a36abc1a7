#pragma once

#include "paydeduct/payconfirm.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

// 代发代扣确认: the batch the bank accepted, the next reviewer and the transaction password.
class TfmDfdkqr : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDfdkqr(const TPayConfirmation& batch, QWidget* parent = nullptr);

    void btnOkClick();

private:
    QLineEdit* addField(QFormLayout* form, const QString& label, const char* name, const QString& value);
    void sendConfirmation(const QString& password);

    TPayConfirmation m_batch;
    QGroupBox* grpAccount;
    QLineEdit* edtAccName;
    QLineEdit* edtAccNo;
    QLineEdit* edtBank;
    QLineEdit* edtPayNum;
    QLineEdit* edtPayTime;
    QLineEdit* edtMount;
    QLineEdit* edtMtNum;
    QLineEdit* edtUse;
    QLineEdit* edtMaker;
    QLabel* lblChecker;
    QComboBox* cmbChecker;
    QLineEdit* edtPwd;
};

// Reads the upload reply, shows the confirmation modally and frees it. A reply that lacks an
// element is reported as "加载失败，…".
void ShowConfirmation(bool isDeduct, const QString& ectip, const QString& replyText);
