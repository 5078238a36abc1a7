#pragma once

#include <QApplication>

// The application object of the client. It is the general handler: an error that a screen does
// not catch while handling an event is shown to the clerk, and the program carries on.
class TClientApplication final : public QApplication
{
public:
    // Also puts Qt's own texts (standard buttons, file dialogs) into Chinese.
    TClientApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs Qt's Chinese translations from the system's Qt translations directory into the running
// application. False when they are not installed: Qt's texts then stay English.
bool InstallQtChinese();
