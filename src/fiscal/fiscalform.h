#pragma once

#include "fiscal/fiscalchecks.h"

#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QFormLayout;
class QLineEdit;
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
