#pragma once

#include "shell/formmain.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

// Widgets disabled for as long as something runs, however it ends (a return or an exception).
// A widget deleted meanwhile is skipped when the others are enabled again.
class DisabledWhile
{
public:
    DisabledWhile(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets) {
            if (widget) {
                widget->setEnabled(false);
                m_widgets.append(widget);
            }
        }
    }
    ~DisabledWhile()
    {
        for (const QPointer<QWidget>& widget : m_widgets) {
            if (widget)
                widget->setEnabled(true);
        }
    }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QList<QPointer<QWidget>> m_widgets;
};

// The main window and the screen, disabled while a request to the bank runs: the link carries one
// request at a time, so nothing the clerk clicks meanwhile may start another.
class TRequestGuard : public DisabledWhile
{
public:
    explicit TRequestGuard(QWidget* screen) : DisabledWhile{FormMain(), screen} {}
};
