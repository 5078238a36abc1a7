#include "app/clientapplication.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/memorytuning.h"
#include "platform/qtdialogs.h"
#include "platform/qtprintservice.h"
#include "shell/appfonts.h"
#include "shell/datadir.h"
#include "shell/datamain.h"
#include "shell/formmain.h"

#include <QScreen>

#include <memory>

int main(int argc, char* argv[])
{
    KeepFreedMemoryForReuse();
    TClientApplication app(argc, argv);
    // The application title. Not the display name: Qt would append that to every window caption.
    QApplication::setApplicationName(Caption::application());
    InstallChineseFonts();
    QtDialogService dialogs;
    SetDialogService(&dialogs);
    QtPrintService printing;
    SetPrintService(&printing);
    const QString dataDir = DataDirFromArguments(QApplication::arguments().mid(1));

    // The main window first, then the shared data service, then the long-lived screens and the
    // seams they fill in on formMain (Logon, ResetPayFileOnLogoff, BlankTransport, SaveWorkOnClose).
    auto formMain = std::make_unique<TFormMain>(dataDir);
    WireMainWindow(*formMain);
    TDataMain dataMain(dataDir, TDataMain::BookLoading::Later); // the window does not wait for the books
    SetDataMain(&dataMain);
    // Filling the screen first keeps the window whole where no window manager maximises it.
    formMain->setGeometry(formMain->screen()->availableGeometry());
    formMain->showMaximized();
    WhenFirstExposed(formMain->windowHandle(), [&dataMain] { dataMain.StartLoadingBooks(); });

    const int rc = QApplication::exec();
    formMain.reset(); // its screens may still use the data service while they go
    SetDataMain(nullptr);
    SetPrintService(nullptr);
    SetDialogService(nullptr);
    return rc;
}
