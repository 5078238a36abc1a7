/*
 * Passes each accessibility event first to one optional observer, then to Qt; setting an observer
 * returns the one it replaces.
 */
#include "shell/accessiblenotice.h"

#include <utility>

namespace {

TAccessibleObserver g_observer = nullptr;

} // namespace

TAccessibleObserver SetAccessibleObserver(TAccessibleObserver observer)
{
    return std::exchange(g_observer, observer);
}

void TellAssistiveTechnology(QAccessibleEvent& event)
{
    if (g_observer)
        g_observer(&event);
    QAccessible::updateAccessibility(&event);
}
