#pragma once

#include <QApplication>

// The application object of the client. It is the general handler: an error that a screen does
// not catch while handling an event is shown to the clerk, and the program carries on.
class TClientApplication final : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
