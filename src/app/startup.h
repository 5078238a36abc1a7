#pragma once

#include <functional>

class QWindow;
class TFormMain;

// Fills in what the main window leaves to the layers above it: the screen each menu code opens
// and the bank server link (logon, logoff, server settings).
void WireMainWindow(TFormMain& formMain);

// Runs `then` once the window is first exposed on the screen: work started then takes nothing
// from putting the window up.
void WhenFirstExposed(QWindow* window, std::function<void()> then);
