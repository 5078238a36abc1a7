#pragma once

class TFormMain;

// Fills in what the main window leaves to the layers above it: the screen each menu code opens
// and the bank server link (logon, logoff, server settings).
void WireMainWindow(TFormMain& formMain);
