#include "cli/commands.h"

#include <QGuiApplication>

// `chenglan-cli receipt ...` runs as this program: drawing a receipt needs fonts, which only a GUI
// application has; it shows nothing.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunReceipt(QCoreApplication::arguments().mid(1));
}
