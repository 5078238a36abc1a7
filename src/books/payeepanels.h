#pragma once

#include "books/payeecheck.h"
#include "records/branch.h"
#include "records/branchchoices.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The payee dialog's 澄行 panel: first-level branch and outlet from branch.xml.
class TQrbPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TQrbPanel(QWidget* parent);
    QList<QWidget*> Controls() const;

    // Reads branch.xml on the first call.
    void Load();
    // Chooses the payee's branch and outlet; with showStored a stored name without a match in
    // the lists is shown as text.
    void Select(const TPayeeInfo& payee, bool showStored);
    void SetLocked(bool locked);

    bool BranchChosen() const;
    bool CounterChosen() const;
    std::optional<BranchChoice> Branch() const;
    std::optional<CounterChoice> Counter() const;

private:
    void FillCounters();

    QComboBox* m_branch;
    QComboBox* m_counter;
    TBranchList m_branches;
    bool m_loaded = false;
};

// The payee dialog's other-bank panel: province, city, bank and outlet from the reference files,
// or in hand mode an outlet name typed by the clerk.
class TOtherBankPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TOtherBankPanel(QWidget* parent);
    QList<QWidget*> Controls() const;

    // Reads the bank and province lists on the first call.
    void Load();
    // The outlet name hand mode starts with.
    void SetStoredOutlet(const QString& name) { m_handOutlet = name; }
    // Chooses the payee's province, city, bank and outlet; switches to hand mode when the outlet
    // is not in the list.
    void Select(const TPayeeInfo& payee);

    bool QuickMode() const;
    bool OutletChosen() const;
    QString OutletText() const;
    // The bank, outlet, province and city parts of the dialog's choice.
    void FillChoice(PayeeDialogChoice& choice) const;

private:
    void ProvinceChanged();
    void FillOutlets();
    void SetHandMode(bool hand);
    int IndexOfProvince(const QString& name) const;
    int IndexOfCity(int province, const QString& areaCode) const;
    int IndexOfBank(const QString& code) const;
    int IndexOfOutlet(const QString& ubankNo) const;

    QLineEdit* m_oldCounter;
    QComboBox* m_area;
    QComboBox* m_city;
    QComboBox* m_bank;
    QRadioButton* m_rbQuick;
    QRadioButton* m_rbHand;
    QComboBox* m_outlet;
    QPlainTextEdit* m_memo;
    TBankChoices m_choices;
    std::vector<TOutletChoice> m_outlets;
    QString m_handOutlet; // the outlet name of hand mode
};
