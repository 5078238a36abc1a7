#pragma once

#include <QAccessible>

// What the client's own accessible widgets (the callback grid, the menu tree) tell assistive
// technology goes through here. Qt drops such events while no reader is active, which is always
// so on the offscreen platform; an observer set here sees them regardless, as tests need.
using TAccessibleObserver = void (*)(QAccessibleEvent* event);
TAccessibleObserver SetAccessibleObserver(TAccessibleObserver observer); // returns the previous one
void TellAssistiveTechnology(QAccessibleEvent& event);
