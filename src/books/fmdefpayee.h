#pragma once

#include "books/payeecheck.h"
#include "records/branch.h"
#include "records/branchchoices.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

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
    void BuildQrbPanel();
    void BuildOtherBankPanel();
    QComboBox* AddList(QFormLayout* form, QWidget* owner, const QString& name, const QString& label);
    void ShowKind();
    void LoadBranches();
    void FillCounters();
    void LoadBankLists();
    void ProvinceChanged();
    void FillOutlets();
    void SetHandMode(bool hand);
    void SelectOtherBank(const TPayeeInfo& payee);
    void SelectBranch(const TPayeeInfo& payee);
    bool IsQrbKind() const;
    PayeeDialogInput Input() const;
    PayeeDialogChoice Choice() const;

    QRadioButton* m_rbQrb;
    QRadioButton* m_rbOther;
    QLineEdit* m_accNo;
    QLineEdit* m_name;
    QWidget* m_qrbPanel;
    QComboBox* m_branch;
    QComboBox* m_counter;
    QWidget* m_otherPanel;
    QLineEdit* m_oldCounter;
    QComboBox* m_area;
    QComboBox* m_city;
    QComboBox* m_bank;
    QRadioButton* m_rbQuick;
    QRadioButton* m_rbHand;
    QComboBox* m_outlet;
    QPlainTextEdit* m_memo;
    QComboBox* m_group;
    QComboBox* m_alias;

    TBranchList m_branches;
    bool m_branchesLoaded = false;
    TBankChoices m_choices;
    std::vector<TOutletChoice> m_outlets;
    QString m_handOutlet; // the outlet name of hand mode
    TPayeeInfo* m_payee = nullptr;
    bool m_editable = true;
    QString m_openedAccNo;
    bool m_openedAsQrb = true;
};
