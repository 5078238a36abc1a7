/*
 * A modal dialog that defines or edits one payee: the 澄行 and other-bank radio buttons switch which
 * detail panel is shown, and the group and alias combos offer the values already used in both
 * payee books. Fill must run first to point the dialog at the record. The clerk's input is then
 * checked by CheckPayeeDialog, and only when it passes is the record written through
 * WritePayeeBack and the dialog accepted. EditPayee wraps that sequence, so a cancelled or failed
 * edit leaves the record unchanged.
 */
#include "books/fmdefpayee.h"

#include "books/accountcolumns.h"
#include "books/formparts.h"
#include "books/payeepanels.h"
#include "platform/dialogs.h"
#include "shell/datamain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Limits handed to MakeEdit for the account number and account name fields.
constexpr int MaxAccNoLength = 32;
constexpr int MaxNameLength = 60;
} // namespace

TFormDefPayee::TFormDefPayee(QWidget* parent)
    : QDialog(parent), m_rbQrb(MakeRadio(QStringLiteral("rbQRB"), QStringLiteral("澄行账户"), this)),
      m_rbOther(MakeRadio(QStringLiteral("rbOther"), QStringLiteral("他行账户"), this)),
      m_accNo(MakeEdit(QStringLiteral("EditAccNo"), MaxAccNoLength, this)),
      m_name(MakeEdit(QStringLiteral("EditName"), MaxNameLength, this)), m_qrbPanel(new TQrbPanel(this)),
      m_otherPanel(new TOtherBankPanel(this)), m_group(MakeNameCombo(QStringLiteral("ComGroup"), this)),
      m_alias(MakeNameCombo(QStringLiteral("ComAlias"), this))
{
    setObjectName(QStringLiteral("TFormDefPayee"));
    setWindowTitle(QStringLiteral("定义收款帐户"));
    // The button group makes the two kinds exclusive, so each switch of kind toggles m_rbQrb and
    // runs ShowKind once.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_rbQrb);
    kinds->addButton(m_rbOther);
    connect(m_rbQrb, &QRadioButton::toggled, this, [this] { ShowKind(); });

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_rbQrb);
    kindRow->addWidget(m_rbOther);
    kindRow->addStretch();
    auto* top = new QFormLayout;
    AddLabelled(top, QStringLiteral("收款账号："), m_accNo);
    AddLabelled(top, QStringLiteral("账户名称："), m_name);
    auto* bottom = new QFormLayout;
    AddLabelled(bottom, QStringLiteral("分组名称："), m_group);
    AddLabelled(bottom, QStringLiteral("账户别名："), m_alias);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // the hidden panel's height is given back
    layout->addLayout(kindRow);
    layout->addLayout(top);
    layout->addWidget(m_qrbPanel);
    layout->addWidget(m_otherPanel);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    // Enter walks the same chain as Tab: top to bottom through whichever panel is shown.
    const QList<QWidget*> chain = QList<QWidget*>{m_rbQrb, m_rbOther, m_accNo, m_name} +
                                  m_qrbPanel->Controls() + m_otherPanel->Controls() +
                                  QList<QWidget*>{m_group, m_alias, ok, cancel};
    // Each pair links one widget to the next; both panels' controls are in the chain, and those of
    // the hidden panel are passed over by Qt's focus navigation.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

bool TFormDefPayee::IsQrbKind() const
{
    return m_rbQrb->isChecked();
}

void TFormDefPayee::ShowKind()
{
    // Only the panel about to be shown is loaded, before it becomes visible; the other is just
    // hidden.
    const bool qrb = IsQrbKind();
    if (qrb)
        m_qrbPanel->Load();
    else
        m_otherPanel->Load();
    m_qrbPanel->setVisible(qrb);
    m_otherPanel->setVisible(!qrb);
}

void TFormDefPayee::Fill(TPayeeInfo& payee, bool editable)
{
    m_payee = &payee;
    m_editable = editable;
    m_openedAccNo = payee.RcvAccNo;
    // Anything but exactly "0", an empty field included, opens the record as the 澄行 kind.
    m_openedAsQrb = payee.IsQRB != u"0";
    const TDataMain& service = DataMain();
    m_group->addItems(DistinctValues({&service.PayeeBook, &service.LocalPayeeBook}, &TPayeeInfo::SortID));
    m_alias->addItems(DistinctValues({&service.PayeeBook, &service.LocalPayeeBook}, &TPayeeInfo::AccAlias));
    m_otherPanel->SetStoredOutlet(payee.CounterName);

    (m_openedAsQrb ? m_rbQrb : m_rbOther)->setChecked(true);
    // Called directly because checking m_rbOther on a fresh dialog does not toggle m_rbQrb, so the
    // signal alone would not show the other-bank panel.
    ShowKind();
    m_accNo->setText(payee.RcvAccNo);
    m_name->setText(payee.RcvAccName);
    m_group->setEditText(payee.SortID);
    m_alias->setEditText(payee.AccAlias);

    // Only an existing account is locked: with editable false, a record that already has an
    // account number becomes read-only, while a new one with an empty number stays open.
    const bool locked = !editable && !payee.RcvAccNo.isEmpty();
    m_accNo->setReadOnly(locked);
    m_name->setReadOnly(locked);
    m_rbQrb->setEnabled(!locked);
    m_rbOther->setEnabled(!locked);
    m_qrbPanel->SetLocked(locked);

    if (m_openedAsQrb)
        m_qrbPanel->Select(payee, !editable);
    else
        m_otherPanel->Select(payee);
}

// Input is what CheckPayeeDialog checks, while Choice is what WritePayeeBack writes; both read the
// kind from the radio button at the moment of the call.
PayeeDialogInput TFormDefPayee::Input() const
{
    PayeeDialogInput input;
    input.kind = IsQrbKind() ? PayeeKind::Qrb : PayeeKind::OtherBank;
    input.accNo = m_accNo->text();
    input.name = m_name->text();
    input.editable = m_editable;
    input.openedAccNo = m_openedAccNo;
    input.openedAsQrb = m_openedAsQrb;
    input.branchChosen = m_qrbPanel->BranchChosen();
    input.counterChosen = m_qrbPanel->CounterChosen();
    input.quickMode = m_otherPanel->QuickMode();
    input.outletChosen = m_otherPanel->OutletChosen();
    input.typedOutlet = m_otherPanel->OutletText();
    return input;
}

PayeeDialogChoice TFormDefPayee::Choice() const
{
    PayeeDialogChoice choice;
    choice.kind = IsQrbKind() ? PayeeKind::Qrb : PayeeKind::OtherBank;
    choice.accNo = m_accNo->text();
    choice.name = m_name->text();
    choice.group = m_group->currentText();
    choice.alias = m_alias->currentText();
    choice.branch = m_qrbPanel->Branch();
    choice.counter = m_qrbPanel->Counter();
    m_otherPanel->FillChoice(choice);
    return choice;
}

bool TFormDefPayee::TryAccept()
{
    // Without Fill there is no record to write, so the dialog cannot be accepted.
    if (!m_payee)
        return false;
    const std::optional<DialogProblem> problem = CheckPayeeDialog(
        Input(), [](const QString& accNo) -> const TPayeeInfo* { return DataMain().FindPayeeAny(accNo); });
    if (problem) {
        Inform(problem->message, Caption::hint());
        // problem->focus names a control by object name, which is why the controls are created
        // with object names.
        if (auto* control = findChild<QWidget*>(problem->focus)) {
            control->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(control); edit && problem->selectText)
                edit->selectAll();
        }
        return false;
    }
    // Writing happens only on this path, so a true result from EditPayee means the record was
    // written.
    WritePayeeBack(*m_payee, Choice());
    accept();
    return true;
}

void TFormDefPayee::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a button is left to QDialog so the button still responds; anywhere else it moves
    // focus like Tab.
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormDefPayee::EditPayee(TPayeeInfo& payee, bool editable, QWidget* parent)
{
    // The dialog runs modally, and accept is reached only through TryAccept, after the payee has
    // been written back.
    TFormDefPayee dialog(parent);
    dialog.Fill(payee, editable);
    return dialog.exec() == QDialog::Accepted;
}
