#pragma once

#include "books/payeecheck.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class TOtherBankPanel;
class TQrbPanel;

// 定义收款帐户: defines or edits one payee, at 澄行 (branch and outlet from branch.xml) or at
// another bank (province, city, bank and outlet from the reference files, or the outlet typed by
// hand). Used by the payee books and by payment entry through EditPayee.
class TFormDefPayee : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog for payee (empty for a new one). With editable false an existing payee
    // keeps its account number, name and kind. True on OK, with the fields written back.
    static bool EditPayee(TPayeeInfo& payee, bool editable, QWidget* parent = nullptr);

    explicit TFormDefPayee(QWidget* parent = nullptr);
    // The payee is written back on an accepted OK; it must outlive the dialog.
    void Fill(TPayeeInfo& payee, bool editable);
    // What OK does: runs the checks; on success writes the dialog into the payee and closes it.
    bool TryAccept();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowKind();
    bool IsQrbKind() const;
    PayeeDialogInput Input() const;
    PayeeDialogChoice Choice() const;

    QRadioButton* m_rbQrb;
    QRadioButton* m_rbOther;
    QLineEdit* m_accNo;
    QLineEdit* m_name;
    TQrbPanel* m_qrbPanel;
    TOtherBankPanel* m_otherPanel;
    QComboBox* m_group;
    QComboBox* m_alias;

    TPayeeInfo* m_payee = nullptr;
    bool m_editable = true;
    QString m_openedAccNo;
    bool m_openedAsQrb = true;
};
