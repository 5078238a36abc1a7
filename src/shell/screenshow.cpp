/*
 * Resets a screen on each show the program causes and loads its data one event-loop pass later,
 * only if it is still visible.
 */
#include "shell/screenshow.h"

#include <QShowEvent>
#include <QTimer>
#include <QWidget>

void ResetOnShow(QWidget* screen, const QShowEvent* event, const std::function<void()>& reset,
                 std::function<void()> load)
{
    if (event->spontaneous())
        return;
    reset();
    QTimer::singleShot(0, screen, [screen, load = std::move(load)] {
        if (screen->isVisible())
            load();
    });
}
