#pragma once

// From now on every push and tool button pressed through the accessibility interface (a screen
// reader, an automation tool) clicks from the event loop, so the press returns even when the
// click opens a modal dialog: the toolbar actions of every screen, the main window's buttons.
void InstallQueuedButtonPresses();
