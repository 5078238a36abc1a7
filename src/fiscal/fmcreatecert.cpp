#include "fiscal/fmcreatecert.h"

#include "fiscal/fiscalform.h"
#include "records/fmselectubankno.h"
#include "shell/datamain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's new record, or none when cancelled.
template <class Dialog, class Record> std::optional<Record> newRecord(QWidget* parent)
{
    Dialog dialog(parent);
    dialog.Fill(Record());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Entered();
}

template <class Dialog, class Record> bool editRecord(Record& record, QWidget* parent)
{
    Dialog dialog(parent);
    dialog.Fill(record);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.Entered();
    return true;
}

} // namespace

TFormCreateCert::TFormCreateCert(const QString& name, const QString& caption, const QString& okCaption,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* ok = MakeFiscalButton(QStringLiteral("btnOK"), okCaption, this);
    ok->setDefault(true);
    auto* cancel = MakeFiscalButton(QStringLiteral("btnCancel"), QStringLiteral("取 消"), this);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Check())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

TFormCreateCertPayee::TFormCreateCertPayee(QWidget* parent)
    : TFormCreateCert(QStringLiteral("TFormCreateCertPayee"), QStringLiteral("中央财政支付收款人录入"),
                      QStringLiteral("确 定"), parent)
{
    QFormLayout* form = Form();
    edtAccNo = AddFiscalEdit(form, QStringLiteral("edtAccNo"), QStringLiteral("收款账号："));
    edtAccName = AddFiscalEdit(form, QStringLiteral("edtAccName"), QStringLiteral("收款账户名称："));
    edtCounterName =
        AddFiscalEdit(form, QStringLiteral("edtCounterName"), QStringLiteral("收款账号开户行名称："));
    // The button sits beside the number it fills.
    edtUBankNo = new QLineEdit(this);
    edtUBankNo->setObjectName(QStringLiteral("edtUBankNo"));
    auto* query = MakeFiscalButton(QStringLiteral("btnQueryUBankNo"), QStringLiteral("查询联行号"), this);
    auto* ubankLine = new QHBoxLayout;
    ubankLine->addWidget(edtUBankNo, 1);
    ubankLine->addWidget(query);
    auto* ubankLabel = new QLabel(QStringLiteral("他行人行联行号："), this);
    ubankLabel->setBuddy(edtUBankNo);
    form->addRow(ubankLabel, ubankLine);
    connect(query, &QPushButton::clicked, this, [this] {
        const QString chosen = TFormSelectUBankNo::SelectUBankNo(DataMain().ParamDir(), this);
        if (!chosen.isEmpty())
            edtUBankNo->setText(chosen);
    });
    cbb1 = AddFiscalChoice(form, QStringLiteral("cbb1"), QStringLiteral("收款账号是否他行标识："),
                           {OurBankFlag(), OtherBankFlag()});
    cbb2 = AddFiscalChoice(form, QStringLiteral("cbb2"), QStringLiteral("对公对私标志："),
                           {CorporateKind(), PersonalKind()});
}

std::optional<TCertPayee> TFormCreateCertPayee::NewRecord(QWidget* parent)
{
    return newRecord<TFormCreateCertPayee, TCertPayee>(parent);
}

bool TFormCreateCertPayee::EditRecord(TCertPayee& payee, QWidget* parent)
{
    return editRecord<TFormCreateCertPayee>(payee, parent);
}

void TFormCreateCertPayee::Fill(const TCertPayee& payee)
{
    edtAccNo->setText(payee.AccNo);
    edtAccName->setText(payee.AccName);
    edtCounterName->setText(payee.CounterName);
    edtUBankNo->setText(payee.UBankNo);
    cbb1->setCurrentIndex(payee.IsQRB == u"0" ? 1 : 0);
    cbb2->setCurrentIndex(payee.IsPsnAcc == u"P" ? 1 : 0);
}

TCertPayee TFormCreateCertPayee::Entered() const
{
    TCertPayee entered;
    entered.AccNo = edtAccNo->text();
    entered.AccName = edtAccName->text();
    entered.CounterName = edtCounterName->text();
    entered.UBankNo = edtUBankNo->text();
    entered.IsQRB = cbb1->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0");
    entered.IsPsnAcc = cbb2->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("U");
    return entered;
}

bool TFormCreateCertPayee::Check()
{
    return !PromptProblem(this, CheckCertPayeeEntry(Entered(), cbb1->currentIndex() == 0));
}

TFormCreateCertPayer::TFormCreateCertPayer(QWidget* parent)
    : TFormCreateCert(QStringLiteral("TFormCreateCertPayer"), QStringLiteral("中央财政支付付款人录入"),
                      QStringLiteral("确 认"), parent)
{
    QFormLayout* form = Form();
    edtAccNo = AddFiscalEdit(form, QStringLiteral("edtAccNo"), QStringLiteral("付款账号："));
    edtAccName = AddFiscalEdit(form, QStringLiteral("edtAccName"), QStringLiteral("付款账户名称："));
    edtCounterName =
        AddFiscalEdit(form, QStringLiteral("edtCounterName"), QStringLiteral("付款账户开户行名称："));
}

std::optional<TCertPayer> TFormCreateCertPayer::NewRecord(QWidget* parent)
{
    return newRecord<TFormCreateCertPayer, TCertPayer>(parent);
}

bool TFormCreateCertPayer::EditRecord(TCertPayer& payer, QWidget* parent)
{
    return editRecord<TFormCreateCertPayer>(payer, parent);
}

void TFormCreateCertPayer::Fill(const TCertPayer& payer)
{
    edtAccNo->setText(payer.AccNo);
    edtAccName->setText(payer.AccName);
    edtCounterName->setText(payer.CounterName);
}

TCertPayer TFormCreateCertPayer::Entered() const
{
    TCertPayer entered;
    entered.AccNo = edtAccNo->text();
    entered.AccName = edtAccName->text();
    entered.CounterName = edtCounterName->text();
    return entered;
}

bool TFormCreateCertPayer::Check()
{
    return !PromptProblem(this, CheckCertPayerEntry(Entered()));
}

TFormCreateCertPayAddInfo::TFormCreateCertPayAddInfo(QWidget* parent)
    : TFormCreateCert(QStringLiteral("TFormCreateCertPayAddInfo"), QStringLiteral("中央财政支付附加信息"),
                      QStringLiteral("确 认"), parent)
{
    QFormLayout* form = Form();
    edtBudgetManage = AddFiscalEdit(form, QStringLiteral("edtBudgetManage"), QStringLiteral("预算管理："));
    edtFuncType = AddFiscalEdit(form, QStringLiteral("edtFuncType"), QStringLiteral("功能分类："));
    edtEconomyType = AddFiscalEdit(form, QStringLiteral("edtEconomyType"), QStringLiteral("经济分类："));
    edtPayoutType = AddFiscalEdit(form, QStringLiteral("edtPayoutType"), QStringLiteral("支出类型："));
    edtBudgetSource = AddFiscalEdit(form, QStringLiteral("edtBudgetSource"), QStringLiteral("预算来源："));
    edtProjectId = AddFiscalEdit(form, QStringLiteral("edtProjectId"), QStringLiteral("关联号："));
}

std::optional<TCertAddInfo> TFormCreateCertPayAddInfo::NewRecord(QWidget* parent)
{
    return newRecord<TFormCreateCertPayAddInfo, TCertAddInfo>(parent);
}

bool TFormCreateCertPayAddInfo::EditRecord(TCertAddInfo& info, QWidget* parent)
{
    return editRecord<TFormCreateCertPayAddInfo>(info, parent);
}

void TFormCreateCertPayAddInfo::Fill(const TCertAddInfo& info)
{
    edtBudgetManage->setText(info.BudgetManage);
    edtFuncType->setText(info.FuncType);
    edtEconomyType->setText(info.EconomyType);
    edtPayoutType->setText(info.PayoutType);
    edtBudgetSource->setText(info.BudgetSource);
    edtProjectId->setText(info.ProjectId);
}

TCertAddInfo TFormCreateCertPayAddInfo::Entered() const
{
    TCertAddInfo entered;
    entered.BudgetManage = edtBudgetManage->text();
    entered.FuncType = edtFuncType->text();
    entered.EconomyType = edtEconomyType->text();
    entered.PayoutType = edtPayoutType->text();
    entered.BudgetSource = edtBudgetSource->text();
    entered.ProjectId = edtProjectId->text();
    return entered;
}

bool TFormCreateCertPayAddInfo::Check()
{
    return !PromptProblem(this, CheckCertAddInfoEntry(Entered()));
}
