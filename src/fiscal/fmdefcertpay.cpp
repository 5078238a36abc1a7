/*
 * Builds and runs the fiscal payment entry dialog. Four groups in a two-by-two grid each take the
 * next run of edits from one FiscalEdits over the payment fields, in the order the groups are
 * built. Three of the groups carry a button that copies a record chosen from a book into named
 * edits. Fill keeps the payment as a working copy, and Entered writes the edits and both choices
 * into a copy of it, so members without a control come back unchanged. "确定" and "继续新增" both check
 * the entry first: the first closes the dialog, and the second hands the entry to the AddAnother
 * callback and keeps the dialog open.
 */
#include "fiscal/fmdefcertpay.h"

#include "fiscal/fiscalform.h"
#include "fiscal/fmselectcert.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

// Writes the fields of a record chosen from a book into the edits that show them.
template <class Record>
void showChosen(const QWidget* dialog, const Record& chosen,
                std::initializer_list<std::pair<const char16_t*, QString Record::*>> edits)
{
    // Looks each edit up by object name among the dialog's children and sets its text from the
    // record member paired with it.
    for (const auto& [control, member] : edits)
        dialog->findChild<QLineEdit*>(QString::fromUtf16(control))->setText(chosen.*member);
}

} // namespace

TFormDefCertPay::TFormDefCertPay(const AddAnother& addAnother, QWidget* parent)
    : QDialog(parent), m_addAnother(addAnother)
{
    setObjectName(QStringLiteral("TFormDefCertPay"));
    setWindowTitle(QStringLiteral("中央财政支付单据"));
    // Together with the fixed-size constraint on the layout, keeps the dialog from being resized.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // addGroup points form at each new group's layout in turn, so after the payee group the two
    // choices below land in that group, under its four edits.
    QFormLayout* form = nullptr;
    QGroupBox* payer =
        addGroup(QStringLiteral("gbPayer"), QStringLiteral("付款账号信息"),
                 Chooser{u"btnSelectPayer", u"选择付款账号", &TFormDefCertPay::ChoosePayer}, 3, form);
    QGroupBox* payee =
        addGroup(QStringLiteral("gbPayee"), QStringLiteral("收款账号信息"),
                 Chooser{u"btnSelectPayee", u"选择收款账号", &TFormDefCertPay::ChoosePayee}, 4, form);
    cbb1 = AddFiscalChoice(form, QStringLiteral("cbb1"), QStringLiteral("收款账号是否他行标识："),
                           {OurBankFlag(), OtherBankFlag()});
    cbb2 = AddFiscalChoice(form, QStringLiteral("cbb2"), QStringLiteral("对公对私标志："),
                           {CorporateKind(), PersonalKind()});
    QGroupBox* addInfo =
        addGroup(QStringLiteral("gbAddInfo"), QStringLiteral("附加信息"),
                 Chooser{u"btnSelectAddInfo", u"选择附加信息", &TFormDefCertPay::ChooseAddInfo}, 6, form);
    // Edits are handed out 3, 4, 6 and 4 in this order, so reordering these calls moves fields
    // between groups.
    QGroupBox* other = addGroup(QStringLiteral("gbOther"), QStringLiteral("其他信息"), std::nullopt, 4, form);

    auto* ok = MakeFiscalButton(QStringLiteral("btnOK"), QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* cancel = MakeFiscalButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), this);
    auto* next = MakeFiscalButton(QStringLiteral("btnContinue"), QStringLiteral("继续新增"), this);
    connect(ok, &QPushButton::clicked, this, &TFormDefCertPay::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, &TFormDefCertPay::btnContinueClick);

    auto* groups = new QGridLayout;
    groups->addWidget(payer, 0, 0);
    groups->addWidget(payee, 1, 0);
    groups->addWidget(addInfo, 0, 1);
    groups->addWidget(other, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(next);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* TFormDefCertPay::addGroup(const QString& name, const QString& title,
                                     const std::optional<Chooser>& chooser, std::size_t edits,
                                     QFormLayout*& form)
{
    auto* group = new QGroupBox(title, this);
    group->setObjectName(name);
    form = new QFormLayout(group);
    // The chooser's button becomes the group's first row, above its edits, and calls the given
    // member of this dialog.
    if (chooser) {
        auto* button =
            MakeFiscalButton(QString::fromUtf16(chooser->name), QString::fromUtf16(chooser->caption), group);
        connect(button, &QPushButton::clicked, this, chooser->choose);
        form->addRow(button);
    }
    m_edits.Add(form, edits);
    return group;
}

// Payment changes only on "确定"; any entries already handed over by "继续新增" stay in the list even if
// the dialog is then cancelled.
bool TFormDefCertPay::Edit(TUserInput& payment, const AddAnother& addAnother, QWidget* parent)
{
    TFormDefCertPay dialog(addAnother, parent);
    dialog.Fill(payment);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    payment = dialog.Entered();
    return true;
}

void TFormDefCertPay::Fill(const TUserInput& payment)
{
    // Kept so that Entered can start from every member of the payment, not just those with edits.
    m_work = payment;
    m_edits.Show(payment);
    // Anything but 澄行 is another bank: an imported "2-他行" shows as "0-他行", which writes the
    // same "2" into the file.
    cbb1->setCurrentIndex(payment.RcvBankFlag == OurBankFlag() || payment.RcvBankFlag.isEmpty() ? 0 : 1);
    // Anything but the personal kind, empty included, shows as corporate.
    cbb2->setCurrentIndex(payment.AccKind == PersonalKind() ? 1 : 0);
}

TUserInput TFormDefCertPay::Entered() const
{
    TUserInput entered = m_work;
    m_edits.Read(entered);
    // Stores the choice's text, not its index, so the flag becomes exactly OurBankFlag() or
    // OtherBankFlag().
    entered.RcvBankFlag = cbb1->currentText();
    entered.AccKind = cbb2->currentText();
    return entered;
}

bool TFormDefCertPay::checked()
{
    return !PromptProblem(this, CheckCertPayEntry(Entered()));
}

void TFormDefCertPay::btnOKClick()
{
    if (checked())
        accept();
}

void TFormDefCertPay::btnContinueClick()
{
    if (!checked())
        return;
    // The working copy becomes the checked entry before it is handed over, so the dialog keeps
    // showing it whatever the callback returns.
    m_work = Entered();
    // The callback may be empty, in which case only the working copy changes.
    if (m_addAnother)
        m_addAnother(m_work);
}

void TFormDefCertPay::ChoosePayer()
{
    // A cancelled chooser leaves the edits as they were.
    if (const std::optional<TCertPayer> payer = SelectCertPayer(this))
        showChosen(this, *payer,
                   {{u"edt1", &TCertPayer::AccNo},
                    {u"edt2", &TCertPayer::AccName},
                    {u"edt6", &TCertPayer::CounterName}});
}

void TFormDefCertPay::ChoosePayee()
{
    const std::optional<TCertPayee> payee = SelectCertPayee(this);
    if (!payee)
        return;
    showChosen(this, *payee,
               {{u"edt4", &TCertPayee::AccNo},
                {u"edt5", &TCertPayee::AccName},
                {u"edt7", &TCertPayee::CounterName},
                {u"edt8", &TCertPayee::UBankNo}});
    // Here only IsQRB "1" selects our bank, so an empty IsQRB shows as the other bank; the payee
    // entry dialog maps that same empty value to our bank.
    cbb1->setCurrentIndex(payee->IsQRB == u"1" ? 0 : 1);
    cbb2->setCurrentIndex(payee->IsPsnAcc == u"P" ? 1 : 0);
}

void TFormDefCertPay::ChooseAddInfo()
{
    // Copies all six budget classifications of the chosen entry into the additional-info edits.
    if (const std::optional<TCertAddInfo> info = SelectCertPayAddInfo(this))
        showChosen(this, *info,
                   {{u"edt9", &TCertAddInfo::BudgetManage},
                    {u"edt10", &TCertAddInfo::FuncType},
                    {u"edt11", &TCertAddInfo::EconomyType},
                    {u"edt12", &TCertAddInfo::PayoutType},
                    {u"edt13", &TCertAddInfo::BudgetSource},
                    {u"edt14", &TCertAddInfo::ProjectId}});
}
