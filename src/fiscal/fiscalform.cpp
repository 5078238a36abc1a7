/*
 * Builds the named, labelled controls of the fiscal dialogs and shows a refused OK at its control.
 */
#include "fiscal/fiscalform.h"

#include "shell/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void addLabelled(QFormLayout* form, const QString& label, QWidget* input)
{
    // The label is parented to the form's widget and buddied to the input, so a shortcut in the
    // label focuses the input.
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(input);
    form->addRow(caption, input);
}

} // namespace

QLineEdit* AddFiscalEdit(QFormLayout* form, const QString& name, const QString& label)
{
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(name);
    edit->setMinimumWidth(240);
    addLabelled(form, label, edit);
    return edit;
}

QComboBox* AddFiscalChoice(QFormLayout* form, const QString& name, const QString& label,
                           const QStringList& choices)
{
    auto* box = new QComboBox(form->parentWidget());
    box->setObjectName(name);
    box->addItems(choices);
    addLabelled(form, label, box);
    return box;
}

QPushButton* MakeFiscalButton(const QString& name, const QString& caption, QWidget* owner)
{
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(name);
    // Not auto-default, so the button does not become the dialog's default button when it takes
    // the focus.
    button->setAutoDefault(false);
    return button;
}

bool PromptProblem(QWidget* dialog, const std::optional<FiscalEntryProblem>& problem)
{
    if (!problem)
        return false;
    // The control is looked up by object name among dialog's children; findChild gives null when
    // no child has that name. PromptIf's result is returned.
    return PromptIf(dialog->findChild<QWidget*>(problem->focus), true, problem->text, problem->asIs);
}
