#pragma once

#include "records/branchchoices.h"

#include <QDialog>

class QComboBox;

// "联行号选择": the clerk picks province, city, bank and outlet; the result is the outlet's
// inter-bank number. Made for one use.
class TFormSelectUBankNo final : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSelectUBankNo(const QString& paramDir, QWidget* owner = nullptr);

    // The chosen outlet's inter-bank number; empty when no outlet is chosen.
    QString ChosenUBankNo() const;

    // Shows the dialog modally; the chosen inter-bank number when closed with OK, else empty.
    static QString SelectUBankNo(const QString& paramDir, QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadChoices();
    void provinceChanged();
    void cityOrBankChanged();
    int chosenOutlet() const;

    QString m_paramDir;
    TBankChoices m_choices;
    std::vector<TOutletChoice> m_outlets;
    QComboBox* m_province = nullptr;
    QComboBox* m_city = nullptr;
    QComboBox* m_bank = nullptr;
    QComboBox* m_outlet = nullptr;
};
