/*
 * Builds a modal dialog that shows one payer record read-only except for its group and alias
 * boxes, whose drop-downs list the values already used across the payer book. EditPayer runs the
 * steps in order: construct, Fill from the record and DataMain().PayerBook, exec, and WriteBack
 * only after OK, so a cancelled dialog never touches the record. The returned flag tells the
 * caller whether anything changed.
 */
#include "books/fmdefpayer.h"

#include "books/accountcolumns.h"
#include "records/amounts.h"
#include "shell/datamain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Typed-length limit for both the group name and the alias, set on each combo box's line edit.
constexpr int MaxNameLength = 20;
}

TFormDefPayer::TFormDefPayer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormDefPayer"));
    setWindowTitle(QStringLiteral("付款账户"));
    auto* form = new QFormLayout;
    m_accNo = AddReadOnly(form, QStringLiteral("EditPayAccNo"), QStringLiteral("付款账号："));
    m_accName = AddReadOnly(form, QStringLiteral("EditPayAccName"), QStringLiteral("账户名称："));
    m_branch = AddReadOnly(form, QStringLiteral("EditBranchName"), QStringLiteral("一级分行："));
    m_counter = AddReadOnly(form, QStringLiteral("EditCounterName"), QStringLiteral("开户机构："));
    m_rightType = AddReadOnly(form, QStringLiteral("EditRightType"), QStringLiteral("账户类别："));
    m_balance = AddReadOnly(form, QStringLiteral("EditBalance"), QStringLiteral("上次余额："));
    m_balanceDate = AddReadOnly(form, QStringLiteral("EditBalanceDate"), QStringLiteral("余额日期："));
    m_group = AddChoice(form, QStringLiteral("ComGroup"), QStringLiteral("分组名称："));
    m_alias = AddChoice(form, QStringLiteral("ComAlias"), QStringLiteral("账户别名："));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // OK and Cancel go straight to accept and reject; nothing is checked before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QLineEdit* TFormDefPayer::AddReadOnly(QFormLayout* form, const QString& name, const QString& label)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

QComboBox* TFormDefPayer::AddChoice(QFormLayout* form, const QString& name, const QString& label)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    // Editable with NoInsert: the clerk may type a new name, but Enter does not add it to the
    // list; currentText still carries it to WriteBack.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(MaxNameLength);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(box);
    form->addRow(caption, box);
    return box;
}

void TFormDefPayer::Fill(const TPayerInfo& payer, const PayerList& book)
{
    m_accNo->setText(payer.PayAccNo);
    m_accName->setText(payer.PayAccName);
    m_branch->setText(payer.BranchName);
    m_counter->setText(payer.CounterName);
    m_rightType->setText(RightTypeText(payer));
    m_balance->setText(FormatAmount(payer.Balance, true));
    m_balanceDate->setText(payer.BalanceDate);
    // The choices are the distinct group names already in the whole book. The payer's own group is
    // then put in the edit text even when it is empty or not among them.
    m_group->addItems(DistinctValues({&book}, &TPayerInfo::SortId));
    m_group->setEditText(payer.SortId);
    m_alias->addItems(DistinctValues({&book}, &TPayerInfo::AccAlias));
    m_alias->setEditText(payer.AccAlias);
    m_group->setFocus();
}

bool TFormDefPayer::WriteBack(TPayerInfo& payer) const
{
    const QString group = m_group->currentText();
    const QString alias = m_alias->currentText();
    // If the clerk left or retyped the same group and alias, nothing is written and EditPayer
    // reports no change.
    if (group == payer.SortId && alias == payer.AccAlias)
        return false;
    payer.SortId = group;
    payer.AccAlias = alias;
    return true;
}

bool TFormDefPayer::EditPayer(TPayerInfo& payer, QWidget* parent)
{
    TFormDefPayer dialog(parent);
    dialog.Fill(payer, DataMain().PayerBook);
    // The && short-circuits, so WriteBack runs only on Accepted; a rejected dialog returns false
    // with the payer untouched.
    return dialog.exec() == QDialog::Accepted && dialog.WriteBack(payer);
}
