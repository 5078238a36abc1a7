#include "cli/commands.h"

#include <QGuiApplication>

// `chenglan-cli receipt ...` and `chenglan-cli browse ... --pdf ...` run as this program: drawing needs
// fonts, which only a GUI application has; it shows nothing.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == u"receipt")
        return RunReceipt(arguments.mid(1));
    if (command == u"browse")
        return RunBrowse(arguments.mid(1), WriteBrowseVouchers);
    PrintErr(QStringLiteral("未知命令: ") + command);
    return 2;
}
