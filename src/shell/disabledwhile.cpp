#include "shell/disabledwhile.h"

#include <QVariant>

namespace {

// Kept on the widget itself, so that they go with it and every guard sees the same count.
const char kHolds[] = "chenglanGuardHolds";
const char kOffBefore[] = "chenglanGuardOffBefore";

void hold(QWidget& widget)
{
    const int holds = DisabledWhile::Holds(widget);
    if (holds == 0) {
        // Its own code may have switched it off; the last guard must leave it so.
        widget.setProperty(kOffBefore, widget.testAttribute(Qt::WA_ForceDisabled));
        widget.setEnabled(false);
    }
    widget.setProperty(kHolds, holds + 1);
}

void release(QWidget& widget)
{
    const int holds = DisabledWhile::Holds(widget) - 1;
    if (holds > 0) {
        widget.setProperty(kHolds, holds);
        return;
    }
    const bool offBefore = widget.property(kOffBefore).toBool();
    widget.setProperty(kHolds, QVariant());
    widget.setProperty(kOffBefore, QVariant());
    if (!offBefore)
        widget.setEnabled(true);
}

} // namespace

DisabledWhile::DisabledWhile(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        // The same widget twice in one guard (a screen that is the main window) is held once.
        if (widget && !m_widgets.contains(widget)) {
            hold(*widget);
            m_widgets.append(widget);
        }
    }
}

DisabledWhile::~DisabledWhile()
{
    for (const QPointer<QWidget>& widget : m_widgets) {
        if (widget)
            release(*widget);
    }
}

int DisabledWhile::Holds(const QWidget& widget)
{
    return widget.property(kHolds).toInt();
}
