/*
 * Gives Tab focus to each non-separator button added to the toolbar, once the base handler has
 * made its widget.
 */
#include "shell/toolbar.h"

#include <QAction>
#include <QActionEvent>

void TToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded || event->action()->isSeparator())
        return;
    if (QWidget* button = widgetForAction(event->action()))
        button->setFocusPolicy(Qt::TabFocus);
}
