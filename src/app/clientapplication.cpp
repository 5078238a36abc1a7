#include "app/clientapplication.h"

#include "platform/dialogs.h"
#include "server/request.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

TClientApplication::TClientApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallQtChinese();
}

bool TClientApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EResponseError& error) {
        ShowResponseError(error);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

bool InstallQtChinese()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
