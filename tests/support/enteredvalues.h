#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// What the clerk has entered on a screen, one "objectName=value" per named edit, list and
// button, so that a test can tell that a failed request lost none of it.
inline QStringList EnteredValues(const QWidget& screen)
{
    QStringList values;
    for (const QLineEdit* edit : screen.findChildren<QLineEdit*>()) {
        // A combo box's own line edit is the combo box's value.
        if (!edit->objectName().isEmpty() && !qobject_cast<QComboBox*>(edit->parentWidget()))
            values.append(edit->objectName() + u'=' + edit->text());
    }
    for (const QComboBox* combo : screen.findChildren<QComboBox*>()) {
        if (!combo->objectName().isEmpty())
            values.append(combo->objectName() + u'=' + QString::number(combo->currentIndex()) + u'/' +
                          QString::number(combo->count()));
    }
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>()) {
        if (!button->objectName().isEmpty() && button->isCheckable())
            values.append(button->objectName() + u'=' + (button->isChecked() ? u'1' : u'0'));
    }
    return values;
}
