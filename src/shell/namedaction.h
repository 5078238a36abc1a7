#pragma once

#include <QAction>
#include <QWidget>

#include <utility>

// Adds an action to a toolbar or a widget's context menu under the object name that tests and
// assistive technology find it by; `run` is what QWidget::addAction connects to triggered (a
// receiver and its slot, or a context and a function).
template <typename... Run>
QAction* AddNamedAction(QWidget* owner, const QString& name, const QString& caption, Run&&... run)
{
    QAction* action = owner->addAction(caption, std::forward<Run>(run)...);
    action->setObjectName(name);
    return action;
}
