/*
 * A modal dialog in which the clerk narrows province, city and bank down to a list of outlets and
 * picks one; that outlet's inter-bank number is the result. The choices are loaded from paramDir
 * the first time the dialog is shown, not in the constructor. A province change refills the city
 * box and then the outlet box, while a city or bank change refills only the outlet box. m_outlets
 * is kept in the same order as the outlet box's items, so a box index picks the matching outlet
 * record.
 */
#include "records/fmselectubankno.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

namespace {

// The outlet box takes typed letters in lower case.
class LowerCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // Always returns Acceptable: typed text is only lowered, never refused, so any name can be
    // typed and is matched later by chosenOutlet.
    State validate(QString& input, int&) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// The object name lets the box be found by name, and the caption is made the box's buddy.
QComboBox* addChoiceBox(QWidget* parent, QFormLayout* form, const char* name, const QString& label)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setMinimumContentsLength(24);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(box);
    form->addRow(caption, box);
    return box;
}

} // namespace

TFormSelectUBankNo::TFormSelectUBankNo(const QString& paramDir, QWidget* owner)
    : QDialog(owner), m_paramDir(paramDir)
{
    setWindowTitle(QStringLiteral("联行号选择"));
    auto* form = new QFormLayout(this);
    m_province = addChoiceBox(this, form, "ComArea", QStringLiteral("所属省市："));
    m_city = addChoiceBox(this, form, "ComCity", QStringLiteral("所属城市："));
    m_bank = addChoiceBox(this, form, "comUBranch", QStringLiteral("所属银行："));
    m_outlet = addChoiceBox(this, form, "comUCounter", QStringLiteral("开户机构："));
    // The box is editable so the clerk can type an outlet name. NoInsert keeps typed text out of
    // the item list, so the items stay parallel to m_outlets.
    m_outlet->setEditable(true);
    m_outlet->setInsertPolicy(QComboBox::NoInsert);
    m_outlet->setValidator(new LowerCaseValidator(m_outlet));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_province, &QComboBox::currentIndexChanged, this, &TFormSelectUBankNo::provinceChanged);
    connect(m_city, &QComboBox::currentIndexChanged, this, &TFormSelectUBankNo::cityOrBankChanged);
    connect(m_bank, &QComboBox::currentIndexChanged, this, &TFormSelectUBankNo::cityOrBankChanged);
}

QString TFormSelectUBankNo::SelectUBankNo(const QString& paramDir, QWidget* owner)
{
    // The dialog lives on the stack, so the number is read before the dialog is destroyed.
    TFormSelectUBankNo dialog(paramDir, owner);
    return dialog.exec() == QDialog::Accepted ? dialog.ChosenUBankNo() : QString();
}

QString TFormSelectUBankNo::ChosenUBankNo() const
{
    const int outlet = chosenOutlet();
    // chosenOutlet returns -1 when the typed text names no outlet, and that gives an empty number.
    return outlet < 0 ? QString() : m_outlets[std::size_t(outlet)].UBankNo;
}

void TFormSelectUBankNo::showEvent(QShowEvent* event)
{
    loadChoices();
    QDialog::showEvent(event);
}

void TFormSelectUBankNo::loadChoices()
{
    // A non-empty bank list means the choices were loaded at an earlier show. If loading gave no
    // banks, it is tried again on the next show.
    if (!m_choices.Banks.empty())
        return;
    LoadBankChoices(m_choices, m_paramDir);
    // The blockers keep the change handlers from running while the boxes are filled and their
    // first entries selected.
    const QSignalBlocker provinceBlocker(m_province);
    const QSignalBlocker bankBlocker(m_bank);
    for (const TBankChoice& bank : m_choices.Banks)
        m_bank->addItem(bank.Name);
    for (const TProvinceChoice& province : m_choices.Provinces)
        m_province->addItem(province.Name);
    m_bank->setCurrentIndex(0);
    m_province->setCurrentIndex(0);
}

void TFormSelectUBankNo::provinceChanged()
{
    {
        // City signals are blocked so the outlet box is refilled once, by the explicit call below,
        // rather than once for each city added.
        const QSignalBlocker blocker(m_city);
        m_city->clear();
        const int province = m_province->currentIndex();
        // The index is -1 when the province box is empty, and then the city box stays empty.
        if (province >= 0) {
            const TProvinceChoice& chosen = m_choices.Provinces[std::size_t(province)];
            for (const TCityChoice& city : chosen.Cities)
                m_city->addItem(city.Name);
            m_city->setCurrentIndex(PreselectedCity(chosen));
        }
    }
    cityOrBankChanged();
}

void TFormSelectUBankNo::cityOrBankChanged()
{
    m_outlet->clear();
    // The indices may be -1 when a box is empty; OutletsForChoice receives them as they are.
    m_outlets = OutletsForChoice(m_choices, m_province->currentIndex(), m_city->currentIndex(),
                                 m_bank->currentIndex(), m_paramDir);
    for (const TOutletChoice& outlet : m_outlets)
        m_outlet->addItem(outlet.Name);
    m_outlet->setCurrentIndex(PreselectedOutlet(m_outlets));
}

// The entry shown in the outlet box, also when the clerk typed its name. The box shows its text
// in lower case, so names compare regardless of case.
int TFormSelectUBankNo::chosenOutlet() const
{
    const QString shown = m_outlet->currentText();
    const int current = m_outlet->currentIndex();
    // The current item wins when its text equals the shown text regardless of case. Otherwise
    // findText with MatchFixedString looks for the first item with that text, ignoring case, and
    // gives -1 when no item has it.
    if (current >= 0 && m_outlet->itemText(current).compare(shown, Qt::CaseInsensitive) == 0)
        return current;
    return m_outlet->findText(shown, Qt::MatchFixedString);
}
