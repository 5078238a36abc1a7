/*
 * Catches an EResponseError or std::exception thrown out of event delivery, shows it and reports
 * the event unhandled; exceptions of other types still propagate.
 */
#include "app/clientapplication.h"

#include "platform/dialogs.h"
#include "server/request.h"

#include <exception>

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
