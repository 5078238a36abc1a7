#pragma once

class TFormMain;

// Puts the bank server link behind the main window: its server settings become the ones every
// request uses, its logon button runs the logon dialog, and its logoff blanks the browser.
void ConnectServerLink(TFormMain& formMain);
