#pragma once

#include "fiscal/fiscalform.h"
#include "records/fiscal.h"

#include <QDialog>

#include <functional>
#include <optional>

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
    // The button that fills a group's edits from a book.
    struct Chooser
    {
        const char16_t* name;
        const char16_t* caption;
        void (TFormDefCertPay::*choose)();
    };
    // A group holding the next count edits, under its chooser when it has one; form is its layout.
    QGroupBox* addGroup(const QString& name, const QString& title, const std::optional<Chooser>& chooser,
                        std::size_t edits, QFormLayout*& form);
    bool checked();

    AddAnother m_addAnother;
    TUserInput m_work;
    FiscalEdits<TUserInput> m_edits{CertPayFields()};
    QComboBox* cbb1;
    QComboBox* cbb2;
};
