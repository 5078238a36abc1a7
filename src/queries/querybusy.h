#pragma once

#include "shell/formmain.h"

#include <QPointer>
#include <QWidget>

// While a query request runs, the screen and the main window take no input, so that no second
// request starts from the event loop the wait keeps running. Enabled again however it ends.
class TQueryBusy
{
public:
    explicit TQueryBusy(QWidget* screen) : m_screen(screen), m_main(FormMain()) { setEnabled(false); }
    ~TQueryBusy() { setEnabled(true); }
    TQueryBusy(const TQueryBusy&) = delete;
    TQueryBusy& operator=(const TQueryBusy&) = delete;

private:
    void setEnabled(bool enabled)
    {
        if (m_main)
            m_main->setEnabled(enabled);
        if (m_screen)
            m_screen->setEnabled(enabled);
    }

    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_main;
};
