#include "app/startup.h"

#include "app/screentable.h"
#include "app/serverlink.h"
#include "shell/formmain.h"

void WireMainWindow(TFormMain& formMain)
{
    formMain.Screens = ScreenTable();
    ConnectServerLink(formMain);
}
