#include "platform/dialogs.h"
#include "platform/qtdialogs.h"
#include "shell/datadir.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(Caption::application());
    QtDialogService dialogs;
    SetDialogService(&dialogs);
    const QString dataDir = DataDirFromArguments(QApplication::arguments().mid(1));
    QLabel window(QStringLiteral("中国澄岚银行网银企业客户端V8.2 — ") + dataDir);
    window.show();
    const int rc = QApplication::exec();
    SetDialogService(nullptr);
    return rc;
}
