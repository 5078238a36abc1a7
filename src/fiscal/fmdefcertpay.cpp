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
void showChosen(const Record& chosen, std::initializer_list<std::pair<QLineEdit*, QString Record::*>> edits)
{
    for (const auto& [edit, member] : edits)
        edit->setText(chosen.*member);
}

} // namespace

TFormDefCertPay::TFormDefCertPay(const AddAnother& addAnother, QWidget* parent)
    : QDialog(parent), m_addAnother(addAnother)
{
    setObjectName(QStringLiteral("TFormDefCertPay"));
    setWindowTitle(QStringLiteral("中央财政支付单据"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    QFormLayout* form = nullptr;
    QGroupBox* payer = addGroup(QStringLiteral("gbPayer"), QStringLiteral("付款账号信息"), form);
    auto* selectPayer =
        MakeFiscalButton(QStringLiteral("btnSelectPayer"), QStringLiteral("选择付款账号"), payer);
    form->addRow(selectPayer);
    edt1 = AddFiscalEdit(form, QStringLiteral("edt1"), QStringLiteral("付款帐号："));
    edt2 = AddFiscalEdit(form, QStringLiteral("edt2"), QStringLiteral("付款账户名称："));
    edt6 = AddFiscalEdit(form, QStringLiteral("edt6"), QStringLiteral("付款账户开户行名称："));

    QGroupBox* payee = addGroup(QStringLiteral("gbPayee"), QStringLiteral("收款账号信息"), form);
    auto* selectPayee =
        MakeFiscalButton(QStringLiteral("btnSelectPayee"), QStringLiteral("选择收款账号"), payee);
    form->addRow(selectPayee);
    edt4 = AddFiscalEdit(form, QStringLiteral("edt4"), QStringLiteral("收款账号："));
    edt5 = AddFiscalEdit(form, QStringLiteral("edt5"), QStringLiteral("收款账户名称："));
    edt7 = AddFiscalEdit(form, QStringLiteral("edt7"), QStringLiteral("收款账户开户行名称："));
    edt8 = AddFiscalEdit(form, QStringLiteral("edt8"), QStringLiteral("他行人行联行号："));
    cbb1 = AddFiscalChoice(form, QStringLiteral("cbb1"), QStringLiteral("收款账号是否他行标识："),
                           {OurBankFlag(), OtherBankFlag()});
    cbb2 = AddFiscalChoice(form, QStringLiteral("cbb2"), QStringLiteral("对公对私标志："),
                           {CorporateKind(), PersonalKind()});

    QGroupBox* addInfo = addGroup(QStringLiteral("gbAddInfo"), QStringLiteral("附加信息"), form);
    auto* selectAddInfo =
        MakeFiscalButton(QStringLiteral("btnSelectAddInfo"), QStringLiteral("选择附加信息"), addInfo);
    form->addRow(selectAddInfo);
    edt9 = AddFiscalEdit(form, QStringLiteral("edt9"), QStringLiteral("预算管理："));
    edt10 = AddFiscalEdit(form, QStringLiteral("edt10"), QStringLiteral("功能分类："));
    edt11 = AddFiscalEdit(form, QStringLiteral("edt11"), QStringLiteral("经济分类："));
    edt12 = AddFiscalEdit(form, QStringLiteral("edt12"), QStringLiteral("支出类型："));
    edt13 = AddFiscalEdit(form, QStringLiteral("edt13"), QStringLiteral("预算来源："));
    edt14 = AddFiscalEdit(form, QStringLiteral("edt14"), QStringLiteral("关联号："));

    QGroupBox* other = addGroup(QStringLiteral("gbOther"), QStringLiteral("其他信息"), form);
    edt18 = AddFiscalEdit(form, QStringLiteral("edt18"), QStringLiteral("金额："));
    edt16 = AddFiscalEdit(form, QStringLiteral("edt16"), QStringLiteral("用途："));
    edt15 = AddFiscalEdit(form, QStringLiteral("edt15"), QStringLiteral("专用凭单号码："));
    edt17 = AddFiscalEdit(form, QStringLiteral("edt17"), QStringLiteral("备注："));

    auto* ok = MakeFiscalButton(QStringLiteral("btnOK"), QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* cancel = MakeFiscalButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), this);
    auto* next = MakeFiscalButton(QStringLiteral("btnContinue"), QStringLiteral("继续新增"), this);
    connect(ok, &QPushButton::clicked, this, &TFormDefCertPay::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, &TFormDefCertPay::btnContinueClick);
    connect(selectPayer, &QPushButton::clicked, this, &TFormDefCertPay::ChoosePayer);
    connect(selectPayee, &QPushButton::clicked, this, &TFormDefCertPay::ChoosePayee);
    connect(selectAddInfo, &QPushButton::clicked, this, &TFormDefCertPay::ChooseAddInfo);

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

QGroupBox* TFormDefCertPay::addGroup(const QString& name, const QString& title, QFormLayout*& form)
{
    auto* group = new QGroupBox(title, this);
    group->setObjectName(name);
    form = new QFormLayout(group);
    return group;
}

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
    m_work = payment;
    edt1->setText(payment.PayAccNo);
    edt2->setText(payment.PayAccName);
    edt4->setText(payment.RcvAccNo);
    edt5->setText(payment.RcvAccName);
    edt6->setText(payment.PayBankName);
    edt7->setText(payment.RcvBankName);
    edt8->setText(payment.RcvUBankNo);
    edt9->setText(payment.BudgetManage);
    edt10->setText(payment.FuncType);
    edt11->setText(payment.EconomyType);
    edt12->setText(payment.PayoutType);
    edt13->setText(payment.BudgetSource);
    edt14->setText(payment.ProjectId);
    edt15->setText(payment.VoucherNo);
    edt16->setText(payment.Usage);
    edt17->setText(payment.Remark);
    edt18->setText(payment.Amount);
    // Anything but 澄行 is another bank: an imported "2-他行" shows as "0-他行", which writes the
    // same "2" into the file.
    cbb1->setCurrentIndex(payment.RcvBankFlag == OurBankFlag() || payment.RcvBankFlag.isEmpty() ? 0 : 1);
    cbb2->setCurrentIndex(payment.AccKind == PersonalKind() ? 1 : 0);
}

TUserInput TFormDefCertPay::Entered() const
{
    TUserInput entered = m_work;
    entered.PayAccNo = edt1->text();
    entered.PayAccName = edt2->text();
    entered.RcvBankFlag = cbb1->currentText();
    entered.RcvAccNo = edt4->text();
    entered.RcvAccName = edt5->text();
    entered.PayBankName = edt6->text();
    entered.RcvBankName = edt7->text();
    entered.RcvUBankNo = edt8->text();
    entered.BudgetManage = edt9->text();
    entered.FuncType = edt10->text();
    entered.EconomyType = edt11->text();
    entered.PayoutType = edt12->text();
    entered.BudgetSource = edt13->text();
    entered.ProjectId = edt14->text();
    entered.VoucherNo = edt15->text();
    entered.Usage = edt16->text();
    entered.Remark = edt17->text();
    entered.Amount = edt18->text();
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
    m_work = Entered();
    if (m_addAnother)
        m_addAnother(m_work);
}

void TFormDefCertPay::ChoosePayer()
{
    if (const std::optional<TCertPayer> payer = SelectCertPayer(this))
        showChosen(
            *payer,
            {{edt1, &TCertPayer::AccNo}, {edt2, &TCertPayer::AccName}, {edt6, &TCertPayer::CounterName}});
}

void TFormDefCertPay::ChoosePayee()
{
    const std::optional<TCertPayee> payee = SelectCertPayee(this);
    if (!payee)
        return;
    showChosen(*payee, {{edt4, &TCertPayee::AccNo},
                        {edt5, &TCertPayee::AccName},
                        {edt7, &TCertPayee::CounterName},
                        {edt8, &TCertPayee::UBankNo}});
    cbb1->setCurrentIndex(payee->IsQRB == u"1" ? 0 : 1);
    cbb2->setCurrentIndex(payee->IsPsnAcc == u"P" ? 1 : 0);
}

void TFormDefCertPay::ChooseAddInfo()
{
    if (const std::optional<TCertAddInfo> info = SelectCertPayAddInfo(this))
        showChosen(*info, {{edt9, &TCertAddInfo::BudgetManage},
                           {edt10, &TCertAddInfo::FuncType},
                           {edt11, &TCertAddInfo::EconomyType},
                           {edt12, &TCertAddInfo::PayoutType},
                           {edt13, &TCertAddInfo::BudgetSource},
                           {edt14, &TCertAddInfo::ProjectId}});
}
