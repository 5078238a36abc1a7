#pragma once

#include "shell/formmain.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

// Widgets disabled for as long as something runs, however it ends (a return or an exception).
// Guards nest: a widget held off by several of them is enabled again only when the last one
// ends, and only when it was enabled before the first began. A request that starts another
// (a logon run from a screen's request) therefore never switches its caller's window back on.
// A widget deleted meanwhile is skipped when the others are released.
class DisabledWhile
{
public:
    DisabledWhile(std::initializer_list<QWidget*> widgets);
    ~DisabledWhile();
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

    // How many guards hold the widget off now; 0 when none.
    static int Holds(const QWidget& widget);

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
