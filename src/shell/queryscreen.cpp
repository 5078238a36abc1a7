/*
 * Holds two helpers for the query screens. ResetOnShow clears a screen on a show the program makes
 * and defers its load to the next turn of the event loop, skipping it if the screen was hidden in
 * the meantime. MakeCriteriaBar builds the thin full-width button that sits under the criteria
 * box.
 */
#include "shell/queryscreen.h"

#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

void ResetOnShow(QWidget* screen, const QShowEvent* event, const std::function<void()>& reset,
                 std::function<void()> load)
{
    if (event->spontaneous())
        return;
    reset();
    // The zero-delay timer is tied to screen, so the load is dropped if the screen is destroyed
    // before it runs.
    QTimer::singleShot(0, screen, [screen, load = std::move(load)] {
        if (screen->isVisible())
            load();
    });
}

QToolButton* MakeCriteriaBar(QWidget* screen)
{
    auto* bar = new QToolButton(screen);
    bar->setObjectName(QStringLiteral("RzShapeButton2"));
    bar->setAccessibleName(QStringLiteral("显示或隐藏查询条件"));
    bar->setToolTip(bar->accessibleName());
    bar->setFixedHeight(8);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return bar;
}
