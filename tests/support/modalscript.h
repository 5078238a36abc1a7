#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Plays the clerk in the next modal dialog of type Dialog: once the dialog runs its own event
// loop, act is called with it and must close it. A dialog that never comes fails the test when
// the script goes out of scope, and a dialog act leaves open is rejected, so no test hangs.
template <class Dialog> class ModalScript
{
public:
    explicit ModalScript(std::function<void(Dialog&)> act) : m_act(std::move(act))
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ~ModalScript()
    {
        m_timer.stop();
        if (!m_ran)
            ADD_FAILURE() << "the expected dialog was not shown";
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    bool ran() const { return m_ran; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            m_timer.stop();
            m_ran = true;
            m_act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        } else if (m_clock.elapsed() > 5000) {
            m_timer.stop();
            if (modal)
                modal->close();
        }
    }

    std::function<void(Dialog&)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_ran = false;
};
