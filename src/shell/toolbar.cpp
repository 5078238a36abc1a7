#include "shell/toolbar.h"

#include <QActionEvent>

void TToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded)
        return;
    if (QWidget* button = widgetForAction(event->action()))
        button->setFocusPolicy(Qt::TabFocus);
}
