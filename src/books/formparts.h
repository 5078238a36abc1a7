#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QRadioButton;
class QWidget;

// Small builders for the payee dialog's controls: named as the screens name them, each input
// with its label as buddy.
QLineEdit* MakeEdit(const QString& name, int maxLength, QWidget* owner);
QRadioButton* MakeRadio(const QString& name, const QString& caption, QWidget* owner);
// An editable box for a group name or an alias (20 characters).
QComboBox* MakeNameCombo(const QString& name, QWidget* owner);
void AddLabelled(QFormLayout* form, const QString& label, QWidget* input);
// A drop-down list added to form under label.
QComboBox* AddList(QFormLayout* form, const QString& name, const QString& label);
// Replaces the items without telling the box's listeners; current -1 chooses nothing.
void Refill(QComboBox* box, const QStringList& items, int current);
