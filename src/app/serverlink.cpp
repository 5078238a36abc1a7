#include "app/serverlink.h"

#include "platform/dialogs.h"

#include "server/fmlogon.h"
#include "server/serverconfig.h"
#include "server/transport.h"
#include "shell/formmain.h"

void ConnectServerLink(TFormMain& formMain)
{
    Server() = {formMain.URL, formMain.VerTime,
                formMain.ServicePhone.isEmpty() ? DefaultServicePhone() : formMain.ServicePhone};
    // Requests carry passwords: an address that would send them in clear is refused at once.
    if (const QString notice = ServerUrlNotice(formMain.URL); !notice.isEmpty())
        Warn(notice, Caption::system());
    formMain.Logon = [form = &formMain] { RunLogon(form); };
    formMain.BlankTransport = [] { BlankBrowser(); };
}
