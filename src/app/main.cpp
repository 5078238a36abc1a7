#include "app/clientapplication.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/memorytuning.h"
#include "platform/programinfo.h"
#include "platform/qtdialogs.h"
#include "platform/qtprintservice.h"
#include "platform/version.h"
#include "shell/appfonts.h"
#include "shell/datadir.h"
#include "shell/datamain.h"
#include "shell/formmain.h"

#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {

QString helpText()
{
    return QStringLiteral(
        "用法: chenglan-client [--data-dir 目录]\n"
        "中国澄岚银行网银企业客户端：批量转账、代发代扣、中央财政支付文件、联机查询与电子回单。\n"
        "\n"
        "  --data-dir 目录  数据目录（param、dfdk、BatchLog 所在的目录）。不给时，安装的客户端用\n"
        "                   ~/.local/share/chenglan-client（首次启动时放入参数文件和演示数据），\n"
        "                   构建目录里的客户端用程序所在的目录。\n"
        "  --version        显示版本\n"
        "  --help           显示本说明\n"
        "\n"
        "银行服务器的地址是数据目录下 param/ClientSys.ini 中 [B2B] 节的 URL。\n");
}

// For the package test: once the main window is up, say what the client works on and end.
void quitOnceShownIfAsked(TFormMain& formMain, const QString& dataDir)
{
    if (qEnvironmentVariableIsEmpty("CHENGLAN_QUIT_WHEN_SHOWN"))
        return;
    WhenFirstExposed(formMain.windowHandle(), [&formMain, dataDir] {
        std::printf("data folder: %s\nwindow: %s\npayers: %d\n", qUtf8Printable(dataDir),
                    qUtf8Printable(formMain.windowTitle()), int(DataMain().PayerBook.size()));
        std::fflush(stdout);
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerVersionOrHelp(argc, argv, "chenglan-client", helpText()))
        return *answered;
    KeepFreedMemoryForReuse();
    TClientApplication app(argc, argv);
    // The application title. Not the display name: Qt would append that to every window caption.
    QApplication::setApplicationName(Caption::application());
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    // The menu entry and icon of an installed client (packaging/); from the build folder there is
    // no icon to look up.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.chenglan.Client"));
    if (!InstalledFilesDir().isEmpty())
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("chenglan-client")));
    InstallChineseFonts();
    QtDialogService dialogs;
    SetDialogService(&dialogs);
    QtPrintService printing;
    SetPrintService(&printing);
    QString seedError;
    const QString dataDir = ClientDataDir(QApplication::arguments().mid(1), &seedError);
    if (!seedError.isEmpty())
        ShowError(seedError);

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
    quitOnceShownIfAsked(*formMain, dataDir);

    const int rc = QApplication::exec();
    formMain.reset(); // its screens may still use the data service while they go
    SetDataMain(nullptr);
    SetPrintService(nullptr);
    SetDialogService(nullptr);
    return rc;
}
