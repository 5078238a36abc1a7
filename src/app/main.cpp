#include "platform/dialogs.h"
#include "platform/qtdialogs.h"
#include "shell/appfonts.h"
#include "shell/datadir.h"
#include "shell/formmain.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The application title. Not the display name: Qt would append that to every window caption.
    QApplication::setApplicationName(Caption::application());
    InstallChineseFonts();
    QtDialogService dialogs;
    SetDialogService(&dialogs);
    const QString dataDir = DataDirFromArguments(QApplication::arguments().mid(1));

    TFormMain formMain(dataDir);
    // After the main window, in this order: the shared data service (TDataMain over dataDir),
    // then the long-lived screens and the seams they fill in on formMain (Logon,
    // ResetPayFileOnLogoff, BlankTransport, SaveWorkOnClose).
    // Filling the screen first keeps the window whole where no window manager maximises it.
    formMain.setGeometry(formMain.screen()->availableGeometry());
    formMain.showMaximized();

    const int rc = QApplication::exec();
    SetDialogService(nullptr);
    return rc;
}
