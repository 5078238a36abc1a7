/*
 * Points the shared server settings at the main window's URL and VerTime, and fills in its logon
 * and logoff-blanking callbacks.
 */
#include "app/serverlink.h"

#include "server/fmlogon.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/formmain.h"

void ConnectServerLink(TFormMain& formMain)
{
    Server() = {formMain.URL, formMain.VerTime};
    formMain.Logon = [form = &formMain] { RunLogon(form); };
    formMain.BlankTransport = [] { BlankBrowser(); };
}
