/*
 * Builds the named controls of the payee dialog and adds them to form layouts, each input with its
 * label as buddy. Every widget is parented to the given owner or to the form's widget, so it is
 * deleted with the dialog. Refill swaps a combo box's items without emitting its change signals.
 */
#include "books/formparts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
constexpr int MaxGroupLength = 20;
}

QLineEdit* MakeEdit(const QString& name, int maxLength, QWidget* owner)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QRadioButton* MakeRadio(const QString& name, const QString& caption, QWidget* owner)
{
    auto* radio = new QRadioButton(caption, owner);
    radio->setObjectName(name);
    return radio;
}

QComboBox* MakeNameCombo(const QString& name, QWidget* owner)
{
    auto* box = new QComboBox(owner);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Same 20-character limit as the payer dialog's group and alias boxes.
    box->lineEdit()->setMaxLength(MaxGroupLength);
    return box;
}

void AddLabelled(QFormLayout* form, const QString& label, QWidget* input)
{
    // The label shares the input's parent, so the input must already have one.
    auto* caption = new QLabel(label, input->parentWidget());
    caption->setBuddy(input);
    form->addRow(caption, input);
}

QComboBox* AddList(QFormLayout* form, const QString& name, const QString& label)
{
    // The form must already be installed on a widget, or parentWidget is null and the box has no
    // owner.
    auto* box = new QComboBox(form->parentWidget());
    box->setObjectName(name);
    box->setMinimumContentsLength(24);
    AddLabelled(form, label, box);
    return box;
}

void Refill(QComboBox* box, const QStringList& items, int current)
{
    // The blocker silences clear, addItems and setCurrentIndex, and lifts at the end of the scope.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}
