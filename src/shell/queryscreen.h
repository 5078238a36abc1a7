#pragma once

// Steps the query screens of several subsystems share.

#include <functional>

class QShowEvent;
class QToolButton;
class QWidget;

// A screen shown by the program (not by the window system, as when the window is restored):
// reset runs at once; load runs once the screen is on screen, so that the bank is asked only
// then, and only if the screen is still shown by that time.
void ResetOnShow(QWidget* screen, const QShowEvent* event, const std::function<void()>& reset,
                 std::function<void()> load);

// The thin bar under a screen's criteria box that shows and hides it ("RzShapeButton2").
QToolButton* MakeCriteriaBar(QWidget* screen);
