#pragma once

#include "fiscal/fiscalchecks.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class QComboBox;
class QFormLayout;
class QPushButton;
class QWidget;

// Builders for the fiscal dialogs' controls: named as the screens name them, each input with
// its label as buddy.
QLineEdit* AddFiscalEdit(QFormLayout* form, const QString& name, const QString& label);
QComboBox* AddFiscalChoice(QFormLayout* form, const QString& name, const QString& label,
                           const QStringList& choices);
QPushButton* MakeFiscalButton(const QString& name, const QString& caption, QWidget* owner);

// Shows a refused OK through PromptIf and focuses its control inside dialog; true when there
// was a problem.
bool PromptProblem(QWidget* dialog, const std::optional<FiscalEntryProblem>& problem);

// The edits of a dialog over a record's field table: one labelled edit a field, in the table's
// order, filled from the record and read back into it.
template <class Record> class FiscalEdits
{
public:
    explicit FiscalEdits(std::span<const EntryField<Record>> fields) : m_fields(fields) {}

    // Adds the edits of the next count fields to form.
    void Add(QFormLayout* form, std::size_t count)
    {
        for (const EntryField<Record>& field : m_fields.subspan(std::size_t(m_edits.size()), count))
            m_edits.append(AddFiscalEdit(form, QString::fromUtf16(field.control),
                                         QString::fromUtf16(field.label) + QStringLiteral("：")));
    }
    // Takes the edit of the next field, which the dialog built itself.
    void Take(QLineEdit* edit) { m_edits.append(edit); }

    void Show(const Record& record) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            m_edits[qsizetype(i)]->setText(record.*m_fields[i].member);
    }
    void Read(Record& record) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            record.*m_fields[i].member = m_edits[qsizetype(i)]->text();
    }

private:
    std::span<const EntryField<Record>> m_fields;
    QList<QLineEdit*> m_edits;
};
