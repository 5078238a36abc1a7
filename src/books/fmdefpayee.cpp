#include "books/fmdefpayee.h"

#include "books/accountcolumns.h"
#include "platform/dialogs.h"
#include "shell/datamain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int MaxAccNoLength = 32;
constexpr int MaxNameLength = 60;
constexpr int MaxGroupLength = 20;

QLabel* Buddy(const QString& label, QWidget* input, QWidget* owner)
{
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(input);
    return caption;
}

QLineEdit* MakeEdit(const QString& name, int maxLength, QWidget* owner)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* MakeEditableCombo(const QString& name, QWidget* owner)
{
    auto* box = new QComboBox(owner);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(MaxGroupLength);
    return box;
}

QRadioButton* MakeRadio(const QString& name, const QString& caption, QWidget* owner)
{
    auto* radio = new QRadioButton(caption, owner);
    radio->setObjectName(name);
    return radio;
}

void Refill(QComboBox* box, const QStringList& items, int current)
{
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

} // namespace

TFormDefPayee::TFormDefPayee(QWidget* parent)
    : QDialog(parent), m_rbQrb(MakeRadio(QStringLiteral("rbQRB"), QStringLiteral("澄行账户"), this)),
      m_rbOther(MakeRadio(QStringLiteral("rbOther"), QStringLiteral("他行账户"), this)),
      m_accNo(MakeEdit(QStringLiteral("EditAccNo"), MaxAccNoLength, this)),
      m_name(MakeEdit(QStringLiteral("EditName"), MaxNameLength, this)),
      m_group(MakeEditableCombo(QStringLiteral("ComGroup"), this)),
      m_alias(MakeEditableCombo(QStringLiteral("ComAlias"), this))
{
    setObjectName(QStringLiteral("TFormDefPayee"));
    setWindowTitle(QStringLiteral("定义收款帐户"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_rbQrb);
    kinds->addButton(m_rbOther);
    connect(m_rbQrb, &QRadioButton::toggled, this, [this] { ShowKind(); });

    BuildQrbPanel();
    BuildOtherBankPanel();

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_rbQrb);
    kindRow->addWidget(m_rbOther);
    kindRow->addStretch();
    auto* top = new QFormLayout;
    top->addRow(Buddy(QStringLiteral("收款账号："), m_accNo, this), m_accNo);
    top->addRow(Buddy(QStringLiteral("账户名称："), m_name, this), m_name);
    auto* bottom = new QFormLayout;
    bottom->addRow(Buddy(QStringLiteral("分组名称："), m_group, this), m_group);
    bottom->addRow(Buddy(QStringLiteral("账户别名："), m_alias, this), m_alias);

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
    const QList<QWidget*> chain = {m_rbQrb,      m_rbOther, m_accNo, m_name, m_branch,  m_counter,
                                   m_oldCounter, m_area,    m_city,  m_bank, m_rbQuick, m_rbHand,
                                   m_outlet,     m_group,   m_alias, ok,     cancel};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TFormDefPayee::BuildQrbPanel()
{
    m_qrbPanel = new QWidget(this);
    m_qrbPanel->setObjectName(QStringLiteral("pnlQRB"));
    auto* form = new QFormLayout(m_qrbPanel);
    form->setContentsMargins(0, 0, 0, 0);
    m_branch = AddList(form, m_qrbPanel, QStringLiteral("comBranch"), QStringLiteral("一级分行："));
    m_counter = AddList(form, m_qrbPanel, QStringLiteral("ComCounter"), QStringLiteral("开户机构："));
    connect(m_branch, &QComboBox::currentIndexChanged, this, [this] { FillCounters(); });
}

void TFormDefPayee::BuildOtherBankPanel()
{
    m_otherPanel = new QWidget(this);
    m_otherPanel->setObjectName(QStringLiteral("pnlOther"));
    auto* form = new QFormLayout(m_otherPanel);
    form->setContentsMargins(0, 0, 0, 0);
    m_oldCounter = MakeEdit(QStringLiteral("EdtOldCounter"), 32767, m_otherPanel);
    m_oldCounter->setReadOnly(true);
    form->addRow(Buddy(QStringLiteral("原开户机构："), m_oldCounter, m_otherPanel), m_oldCounter);
    m_area = AddList(form, m_otherPanel, QStringLiteral("ComArea"), QStringLiteral("所属省市："));
    m_city = AddList(form, m_otherPanel, QStringLiteral("ComCity"), QStringLiteral("所属城市："));
    m_bank = AddList(form, m_otherPanel, QStringLiteral("comUBranch"), QStringLiteral("所属银行："));

    m_rbQuick = MakeRadio(QStringLiteral("rbQuick"), QStringLiteral("快速选择"), m_otherPanel);
    m_rbHand = MakeRadio(QStringLiteral("rbHand"), QStringLiteral("手工输入"), m_otherPanel);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_rbQuick);
    modes->addButton(m_rbHand);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_rbQuick);
    modeRow->addWidget(m_rbHand);
    modeRow->addStretch();
    form->addRow(modeRow);
    m_outlet = AddList(form, m_otherPanel, QStringLiteral("comUCounter"), QStringLiteral("开户机构："));

    m_memo = new QPlainTextEdit(m_otherPanel);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setPlainText(
        QStringLiteral("提示：尊敬的客\n户，为加快您的\n账务处理速度，\n建议您在快速选\n择中重新选择收\n"
                       "款账户开户行信\n息。"));
    m_memo->setStyleSheet(QStringLiteral("color: red;"));
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 8);
    m_memo->setVisible(false);
    form->addRow(m_memo);

    connect(m_area, &QComboBox::currentIndexChanged, this, [this] { ProvinceChanged(); });
    connect(m_city, &QComboBox::currentIndexChanged, this, [this] { FillOutlets(); });
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this] { FillOutlets(); });
    connect(m_rbHand, &QRadioButton::toggled, this, [this](bool hand) { SetHandMode(hand); });
}

QComboBox* TFormDefPayee::AddList(QFormLayout* form, QWidget* owner, const QString& name,
                                  const QString& label)
{
    auto* box = new QComboBox(owner);
    box->setObjectName(name);
    box->setMinimumContentsLength(24);
    form->addRow(Buddy(label, box, owner), box);
    return box;
}

bool TFormDefPayee::IsQrbKind() const
{
    return m_rbQrb->isChecked();
}

void TFormDefPayee::ShowKind()
{
    const bool qrb = IsQrbKind();
    if (qrb)
        LoadBranches();
    else
        LoadBankLists();
    m_qrbPanel->setVisible(qrb);
    m_otherPanel->setVisible(!qrb);
}

void TFormDefPayee::LoadBranches()
{
    if (m_branchesLoaded)
        return;
    m_branchesLoaded = true;
    m_branches.LoadFromFile(DataMain().ParamFile(QStringLiteral("branch.xml")));
    QStringList names;
    for (int i = 0; i < m_branches.Count(); ++i)
        names.append(m_branches.Items(i).BranchName);
    Refill(m_branch, names, -1);
    FillCounters();
}

void TFormDefPayee::FillCounters()
{
    QStringList names;
    if (const int branch = m_branch->currentIndex(); branch >= 0) {
        for (int i = 0; i < m_branches.Items(branch).Count(); ++i)
            names.append(m_branches.Items(branch).Items(i).CounterName);
    }
    Refill(m_counter, names, -1);
}

void TFormDefPayee::LoadBankLists()
{
    if (!m_choices.Banks.empty())
        return;
    LoadBankChoices(m_choices, DataMain().ParamDir());
    QStringList banks;
    for (const TBankChoice& bank : m_choices.Banks)
        banks.append(bank.Name);
    Refill(m_bank, banks, banks.isEmpty() ? -1 : 0);
    QStringList provinces;
    for (const TProvinceChoice& province : m_choices.Provinces)
        provinces.append(province.Name);
    Refill(m_area, provinces, provinces.isEmpty() ? -1 : 0);
    ProvinceChanged();
}

void TFormDefPayee::ProvinceChanged()
{
    const int province = m_area->currentIndex();
    QStringList cities;
    int preselected = -1;
    if (province >= 0 && size_t(province) < m_choices.Provinces.size()) {
        for (const TCityChoice& city : m_choices.Provinces[size_t(province)].Cities)
            cities.append(city.Name);
        preselected = PreselectedCity(m_choices.Provinces[size_t(province)]);
    }
    Refill(m_city, cities, preselected);
    FillOutlets();
}

void TFormDefPayee::FillOutlets()
{
    m_outlets.clear();
    const int province = m_area->currentIndex();
    const int city = m_city->currentIndex();
    const int bank = m_bank->currentIndex();
    if (province >= 0 && city > 0 && bank > 0) {
        m_outlets = LoadOutlets(m_choices.Banks[size_t(bank)].Code,
                                m_choices.Provinces[size_t(province)].Cities[size_t(city)].AreaCode,
                                DataMain().ParamDir());
    }
    QStringList names;
    for (const TOutletChoice& outlet : m_outlets)
        names.append(outlet.Name);
    Refill(m_outlet, names, PreselectedOutlet(m_outlets));
    if (m_rbHand->isChecked())
        m_outlet->setEditText(m_handOutlet);
}

void TFormDefPayee::SetHandMode(bool hand)
{
    if (!hand && m_outlet->isEditable())
        m_handOutlet = m_outlet->currentText();
    const int chosen = m_outlet->currentIndex();
    m_outlet->setEditable(hand);
    m_memo->setVisible(hand);
    if (hand) {
        m_outlet->setInsertPolicy(QComboBox::NoInsert);
        m_outlet->setEditText(m_handOutlet);
        connect(m_outlet->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { m_handOutlet = m_outlet->currentText(); });
    } else {
        m_outlet->setCurrentIndex(chosen);
    }
}

void TFormDefPayee::Fill(TPayeeInfo& payee, bool editable)
{
    m_payee = &payee;
    m_editable = editable;
    m_openedAccNo = payee.RcvAccNo;
    m_openedAsQrb = payee.IsQRB != u"0";
    m_handOutlet = payee.CounterName;
    m_rbQuick->setChecked(true);
    m_group->addItems(
        DistinctValues({&DataMain().PayeeBook, &DataMain().LocalPayeeBook}, &TPayeeInfo::SortID));
    m_alias->addItems(
        DistinctValues({&DataMain().PayeeBook, &DataMain().LocalPayeeBook}, &TPayeeInfo::AccAlias));

    (m_openedAsQrb ? m_rbQrb : m_rbOther)->setChecked(true);
    ShowKind();
    m_accNo->setText(payee.RcvAccNo);
    m_name->setText(payee.RcvAccName);
    m_group->setEditText(payee.SortID);
    m_alias->setEditText(payee.AccAlias);

    const bool locked = !editable && !payee.RcvAccNo.isEmpty();
    m_accNo->setReadOnly(locked);
    m_name->setReadOnly(locked);
    for (QWidget* control : {static_cast<QWidget*>(m_rbQrb), static_cast<QWidget*>(m_rbOther),
                             static_cast<QWidget*>(m_branch), static_cast<QWidget*>(m_counter)})
        control->setEnabled(!locked);

    if (m_openedAsQrb)
        SelectBranch(payee);
    else
        SelectOtherBank(payee);
}

void TFormDefPayee::SelectBranch(const TPayeeInfo& payee)
{
    m_branch->setCurrentIndex(m_branches.IndexOfCode(payee.BranchCode));
    if (const int branch = m_branch->currentIndex(); branch >= 0)
        m_counter->setCurrentIndex(m_branches.Items(branch).IndexOfCounterNo(payee.CounterNo));
    if (!m_editable) {
        m_branch->setPlaceholderText(payee.BranchName);
        m_counter->setPlaceholderText(payee.CounterName);
    }
}

void TFormDefPayee::SelectOtherBank(const TPayeeInfo& payee)
{
    m_oldCounter->setText(payee.CounterName);
    int province = 0;
    for (size_t i = 1; i < m_choices.Provinces.size(); ++i) {
        if (m_choices.Provinces[i].Name == payee.AreaProv)
            province = int(i);
    }
    {
        const QSignalBlocker blocker(m_area);
        m_area->setCurrentIndex(m_choices.Provinces.empty() ? -1 : province);
    }
    ProvinceChanged();
    int city = -1;
    if (province >= 0 && size_t(province) < m_choices.Provinces.size()) {
        const std::vector<TCityChoice>& cities = m_choices.Provinces[size_t(province)].Cities;
        for (size_t i = 0; i < cities.size() && city < 0; ++i) {
            if (cities[i].AreaCode == payee.AreaCode)
                city = int(i);
        }
    }
    int bank = -1;
    for (size_t i = 0; i < m_choices.Banks.size() && bank < 0; ++i) {
        if (m_choices.Banks[i].Code == payee.BankCode)
            bank = int(i);
    }
    {
        const QSignalBlocker cityBlocker(m_city);
        const QSignalBlocker bankBlocker(m_bank);
        m_city->setCurrentIndex(city);
        m_bank->setCurrentIndex(bank);
    }
    FillOutlets();
    int outlet = -1;
    for (size_t i = 0; i < m_outlets.size() && outlet < 0; ++i) {
        if (!payee.UbankNo.isEmpty() && m_outlets[i].UBankNo == payee.UbankNo)
            outlet = int(i);
    }
    m_outlet->setCurrentIndex(outlet);
    if (outlet < 0)
        m_rbHand->setChecked(true);
}

PayeeDialogInput TFormDefPayee::Input() const
{
    PayeeDialogInput input;
    input.kind = IsQrbKind() ? PayeeKind::Qrb : PayeeKind::OtherBank;
    input.accNo = m_accNo->text();
    input.name = m_name->text();
    input.editable = m_editable;
    input.openedAccNo = m_openedAccNo;
    input.openedAsQrb = m_openedAsQrb;
    input.branchChosen = m_branch->currentIndex() >= 0;
    input.counterChosen = m_counter->currentIndex() >= 0;
    input.quickMode = m_rbQuick->isChecked();
    input.outletChosen = m_outlet->currentIndex() >= 0;
    input.typedOutlet = m_outlet->currentText();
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
    if (const int branch = m_branch->currentIndex(); branch >= 0) {
        const TBranch& chosen = m_branches.Items(branch);
        choice.branch = BranchChoice{chosen.BranchName, chosen.BranchCode};
        if (const int counter = m_counter->currentIndex(); counter >= 0) {
            const TCounter& outlet = chosen.Items(counter);
            choice.counter = CounterChoice{outlet.CounterName, outlet.CounterNo, outlet.UBankNo};
        }
    }
    if (const int bank = m_bank->currentIndex(); bank >= 0)
        choice.bankCode = m_choices.Banks[size_t(bank)].Code;
    choice.outletName = m_outlet->currentText();
    if (const int outlet = m_outlet->currentIndex(); m_rbQuick->isChecked() && outlet >= 0)
        choice.outletUbank = m_outlets[size_t(outlet)].UBankNo;
    choice.province = m_area->currentText();
    const int province = m_area->currentIndex();
    if (const int city = m_city->currentIndex(); province >= 0 && city >= 0)
        choice.cityCode = m_choices.Provinces[size_t(province)].Cities[size_t(city)].AreaCode;
    return choice;
}

bool TFormDefPayee::TryAccept()
{
    if (!m_payee)
        return false;
    const std::optional<DialogProblem> problem = CheckPayeeDialog(
        Input(), [](const QString& accNo) -> const TPayeeInfo* { return DataMain().FindPayeeAny(accNo); });
    if (problem) {
        Inform(problem->message, Caption::hint());
        if (auto* control = findChild<QWidget*>(problem->focus)) {
            control->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(control); edit && problem->selectText)
                edit->selectAll();
        }
        return false;
    }
    WritePayeeBack(*m_payee, Choice());
    accept();
    return true;
}

void TFormDefPayee::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormDefPayee::EditPayee(TPayeeInfo& payee, bool editable, QWidget* parent)
{
    TFormDefPayee dialog(parent);
    dialog.Fill(payee, editable);
    return dialog.exec() == QDialog::Accepted;
}
