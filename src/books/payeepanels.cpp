/*
 * Builds the two bank panels of the payee dialog and turns their combo selections into payee
 * fields. Each panel fills its lists from reference files on its first Load, then cascades: a
 * change in an upper list refills the lists below it. The panel keeps loaded records whose order
 * matches the combo entries, so a combo index can be read back as a record. The other-bank panel
 * also has a hand mode, in which the outlet combo becomes editable and the typed name is kept
 * apart from the listed outlets. Select fills each panel from a stored payee, in cascade order.
 */
#include "books/payeepanels.h"

#include "books/formparts.h"
#include "shell/datamain.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Names the panel and gives it a form layout with no margins, so the panel's rows line up with the
// dialog's own form.
QFormLayout* PanelForm(QWidget* panel, const QString& name)
{
    panel->setObjectName(name);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

// Linear search from index from; returns the first matching position as int, or -1 when none
// matches or from is past the end.
template <class Entries, class Match> int IndexWhere(const Entries& entries, Match match, size_t from = 0)
{
    for (size_t i = from; i < entries.size(); ++i) {
        if (match(entries[i]))
            return int(i);
    }
    return -1;
}

} // namespace

TQrbPanel::TQrbPanel(QWidget* parent) : QWidget(parent)
{
    QFormLayout* form = PanelForm(this, QStringLiteral("pnlQRB"));
    m_branch = AddList(form, QStringLiteral("comBranch"), QStringLiteral("一级分行："));
    m_counter = AddList(form, QStringLiteral("ComCounter"), QStringLiteral("开户机构："));
    // Any change of branch, including a change to no branch, rebuilds the counter list for the new
    // branch.
    connect(m_branch, &QComboBox::currentIndexChanged, this, [this] { FillCounters(); });
}

QList<QWidget*> TQrbPanel::Controls() const
{
    return {m_branch, m_counter};
}

// The flag is set before the file is read, so a read that yields no branches is not tried again on
// later calls.
void TQrbPanel::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_branches.LoadFromFile(DataMain().ParamFile(QStringLiteral("branch.xml")));
    QStringList names;
    for (int i = 0; i < m_branches.Count(); ++i)
        names.append(m_branches.Items(i).BranchName);
    // Starts with no branch chosen, so the FillCounters call below leaves the counter list empty.
    Refill(m_branch, names, -1);
    FillCounters();
}

// With no branch chosen the counter list is emptied; in both cases no counter is left chosen.
void TQrbPanel::FillCounters()
{
    QStringList names;
    if (const int branch = m_branch->currentIndex(); branch >= 0) {
        for (int i = 0; i < m_branches.Items(branch).Count(); ++i)
            names.append(m_branches.Items(branch).Items(i).CounterName);
    }
    Refill(m_counter, names, -1);
}

// Setting the branch fires FillCounters when the index changes, so the counter list belongs to the
// payee's branch before its counter is looked up there. An unknown code gives -1 and leaves both
// lists unchosen.
void TQrbPanel::Select(const TPayeeInfo& payee, bool showStored)
{
    m_branch->setCurrentIndex(m_branches.IndexOfCode(payee.BranchCode));
    if (const int branch = m_branch->currentIndex(); branch >= 0)
        m_counter->setCurrentIndex(m_branches.Items(branch).IndexOfCounterNo(payee.CounterNo));
    // A combo shows its placeholder only while nothing is chosen, so the stored names show up only
    // where no list entry matched.
    if (showStored) {
        m_branch->setPlaceholderText(payee.BranchName);
        m_counter->setPlaceholderText(payee.CounterName);
    }
}

void TQrbPanel::SetLocked(bool locked)
{
    m_branch->setEnabled(!locked);
    m_counter->setEnabled(!locked);
}

bool TQrbPanel::BranchChosen() const
{
    return m_branch->currentIndex() >= 0;
}

bool TQrbPanel::CounterChosen() const
{
    return m_counter->currentIndex() >= 0;
}

// Combo positions are positions in m_branches because Load and FillCounters fill the combos in
// list order.
std::optional<BranchChoice> TQrbPanel::Branch() const
{
    if (!BranchChosen())
        return std::nullopt;
    const TBranch& branch = m_branches.Items(m_branch->currentIndex());
    return BranchChoice{branch.BranchName, branch.BranchCode};
}

std::optional<CounterChoice> TQrbPanel::Counter() const
{
    if (!BranchChosen() || !CounterChosen())
        return std::nullopt;
    const TCounter& counter = m_branches.Items(m_branch->currentIndex()).Items(m_counter->currentIndex());
    return CounterChoice{counter.CounterName, counter.CounterNo, counter.UBankNo};
}

// Builds the other-bank panel: read-only old outlet, province, city and bank lists, the quick/hand
// choice, the outlet list and a hidden hint.
TOtherBankPanel::TOtherBankPanel(QWidget* parent) : QWidget(parent)
{
    QFormLayout* form = PanelForm(this, QStringLiteral("pnlOther"));
    m_oldCounter = MakeEdit(QStringLiteral("EdtOldCounter"), 32767, this);
    m_oldCounter->setReadOnly(true);
    AddLabelled(form, QStringLiteral("原开户机构："), m_oldCounter);
    m_area = AddList(form, QStringLiteral("ComArea"), QStringLiteral("所属省市："));
    m_city = AddList(form, QStringLiteral("ComCity"), QStringLiteral("所属城市："));
    m_bank = AddList(form, QStringLiteral("comUBranch"), QStringLiteral("所属银行："));

    m_rbQuick = MakeRadio(QStringLiteral("rbQuick"), QStringLiteral("快速选择"), this);
    m_rbHand = MakeRadio(QStringLiteral("rbHand"), QStringLiteral("手工输入"), this);
    // The button group makes the two radios exclusive; quick mode is the starting mode.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_rbQuick);
    modes->addButton(m_rbHand);
    m_rbQuick->setChecked(true);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_rbQuick);
    modeRow->addWidget(m_rbHand);
    modeRow->addStretch();
    form->addRow(modeRow);
    m_outlet = AddList(form, QStringLiteral("comUCounter"), QStringLiteral("开户机构："));

    // Read-only red hint, eight lines high, shown only in hand mode (see SetHandMode).
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setPlainText(
        QStringLiteral("提示：尊敬的客\n户，为加快您的\n账务处理速度，\n建议您在快速选\n择中重新选择收\n"
                       "款账户开户行信\n息。"));
    m_memo->setStyleSheet(QStringLiteral("color: red;"));
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 8);
    m_memo->setVisible(false);
    form->addRow(m_memo);

    // Province changes refill cities and then outlets; city or bank changes refill only outlets.
    connect(m_area, &QComboBox::currentIndexChanged, this, [this] { ProvinceChanged(); });
    connect(m_city, &QComboBox::currentIndexChanged, this, [this] { FillOutlets(); });
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this] { FillOutlets(); });
    // Because the group is exclusive, checking either radio toggles rbHand, so SetHandMode runs on
    // every mode switch.
    connect(m_rbHand, &QRadioButton::toggled, this, [this](bool hand) { SetHandMode(hand); });
}

QList<QWidget*> TOtherBankPanel::Controls() const
{
    return {m_oldCounter, m_area, m_city, m_bank, m_rbQuick, m_rbHand, m_outlet};
}

// The guard is an empty bank list, so a load that finds no banks is tried again on the next call.
// Non-empty lists start on their first entry.
void TOtherBankPanel::Load()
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

// Refills the cities of the chosen province, with the entry PreselectedCity gives, then the
// outlets; with no province, both lists end up empty.
void TOtherBankPanel::ProvinceChanged()
{
    const int province = m_area->currentIndex();
    QStringList cities;
    int preselected = -1;
    if (province >= 0) {
        for (const TCityChoice& city : m_choices.Provinces[size_t(province)].Cities)
            cities.append(city.Name);
        preselected = PreselectedCity(m_choices.Provinces[size_t(province)]);
    }
    Refill(m_city, cities, preselected);
    FillOutlets();
}

void TOtherBankPanel::FillOutlets()
{
    // Cleared first so m_outlets never holds outlets of an earlier choice; its positions must
    // match the outlet combo's entries, which FillChoice and IndexOfOutlet rely on.
    m_outlets.clear();
    const int province = m_area->currentIndex();
    const int city = m_city->currentIndex();
    const int bank = m_bank->currentIndex();
    // City and bank must be past their first entry. With a bank at index 0, for example, nothing
    // is loaded and the outlet list stays empty.
    if (province >= 0 && city > 0 && bank > 0) {
        m_outlets = LoadOutlets(m_choices.Banks[size_t(bank)].Code,
                                m_choices.Provinces[size_t(province)].Cities[size_t(city)].AreaCode,
                                DataMain().ParamDir());
    }
    QStringList names;
    for (const TOutletChoice& outlet : m_outlets)
        names.append(outlet.Name);
    Refill(m_outlet, names, PreselectedOutlet(m_outlets));
    // Refilling replaces the edit text of the editable combo, so the name typed in hand mode is
    // put back.
    if (m_rbHand->isChecked())
        m_outlet->setEditText(m_handOutlet);
}

// Switches the outlet combo between a pick list (quick) and an editable field (hand), keeping the
// typed name in m_handOutlet.
void TOtherBankPanel::SetHandMode(bool hand)
{
    // On leaving hand mode, the typed text is kept so it comes back when hand mode is chosen
    // again.
    if (!hand && m_outlet->isEditable())
        m_handOutlet = m_outlet->currentText();
    // The index is read before setEditable and restored after it when leaving hand mode, so the
    // listed outlet stays chosen.
    const int chosen = m_outlet->currentIndex();
    m_outlet->setEditable(hand);
    m_memo->setVisible(hand);
    if (!hand) {
        m_outlet->setCurrentIndex(chosen);
        return;
    }
    // NoInsert keeps typed names out of the list, which must stay in step with m_outlets.
    m_outlet->setInsertPolicy(QComboBox::NoInsert);
    m_outlet->setEditText(m_handOutlet);
    // The typed name is stored each time editing ends, so a later refill or mode switch can put it
    // back.
    connect(m_outlet->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { m_handOutlet = m_outlet->currentText(); });
}

int TOtherBankPanel::IndexOfProvince(const QString& name) const
{
    // The empty first entry is not a province to find; no match leaves it chosen.
    const int found = IndexWhere(
        m_choices.Provinces, [&](const TProvinceChoice& p) { return p.Name == name; }, 1);
    // For example, an empty or unknown province name gives 0, and an empty province list gives -1.
    return found >= 0 ? found : (m_choices.Provinces.empty() ? -1 : 0);
}

int TOtherBankPanel::IndexOfCity(int province, const QString& areaCode) const
{
    if (province < 0)
        return -1;
    return IndexWhere(m_choices.Provinces[size_t(province)].Cities,
                      [&](const TCityChoice& city) { return city.AreaCode == areaCode; });
}

int TOtherBankPanel::IndexOfBank(const QString& code) const
{
    return IndexWhere(m_choices.Banks, [&](const TBankChoice& bank) { return bank.Code == code; });
}

// Searches the current m_outlets, so it is only meaningful after FillOutlets has run for the
// payee's city and bank.
int TOtherBankPanel::IndexOfOutlet(const QString& ubankNo) const
{
    // An empty stored number matches nothing, even an outlet whose number is empty.
    if (ubankNo.isEmpty())
        return -1;
    return IndexWhere(m_outlets, [&](const TOutletChoice& outlet) { return outlet.UBankNo == ubankNo; });
}

// Signals are blocked while indexes are set, so each list below is refilled once, explicitly and
// in cascade order, rather than once per change.
void TOtherBankPanel::Select(const TPayeeInfo& payee)
{
    m_oldCounter->setText(payee.CounterName);
    const int province = IndexOfProvince(payee.AreaProv);
    {
        const QSignalBlocker blocker(m_area);
        m_area->setCurrentIndex(province);
    }
    ProvinceChanged();
    {
        const QSignalBlocker cityBlocker(m_city);
        const QSignalBlocker bankBlocker(m_bank);
        m_city->setCurrentIndex(IndexOfCity(province, payee.AreaCode));
        m_bank->setCurrentIndex(IndexOfBank(payee.BankCode));
    }
    FillOutlets();
    const int outlet = IndexOfOutlet(payee.UbankNo);
    m_outlet->setCurrentIndex(outlet);
    // An outlet not in the list switches to hand mode, which shows the name given by
    // SetStoredOutlet; if hand mode is already on, nothing toggles.
    if (outlet < 0)
        m_rbHand->setChecked(true);
}

bool TOtherBankPanel::QuickMode() const
{
    return m_rbQuick->isChecked();
}

bool TOtherBankPanel::OutletChosen() const
{
    return m_outlet->currentIndex() >= 0;
}

QString TOtherBankPanel::OutletText() const
{
    return m_outlet->currentText();
}

// Writes only the fields that have a choice; the others keep what the caller put there.
void TOtherBankPanel::FillChoice(PayeeDialogChoice& choice) const
{
    if (const int bank = m_bank->currentIndex(); bank >= 0)
        choice.bankCode = m_choices.Banks[size_t(bank)].Code;
    choice.outletName = OutletText();
    // The outlet's bank number is taken only from a listed outlet in quick mode; in hand mode only
    // the typed name goes out.
    if (const int outlet = m_outlet->currentIndex(); QuickMode() && outlet >= 0)
        choice.outletUbank = m_outlets[size_t(outlet)].UBankNo;
    choice.province = m_area->currentText();
    const int province = m_area->currentIndex();
    if (const int city = m_city->currentIndex(); province >= 0 && city >= 0)
        choice.cityCode = m_choices.Provinces[size_t(province)].Cities[size_t(city)].AreaCode;
}
