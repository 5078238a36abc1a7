#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Plays the clerk in the next modal dialog of type Dialog: once the dialog runs its own event
// loop, act is called with it and must close it. A required dialog that never comes fails the
// test when the script goes out of scope, and a dialog act leaves open is rejected, so no test
// hangs. An optional dialog (a notice the bank may or may not send) is answered when it comes
// within the wait and otherwise left alone.
template <class Dialog> class ModalScript
{
public:
    enum class Expect
    {
        Required,
        Optional
    };

    // waitMs only bounds how long a wrong modal may block before it is closed; a dialog that comes
    // is answered at once, so the wait is long enough that a busy machine never runs it out.
    explicit ModalScript(std::function<void(Dialog&)> act, Expect expect = Expect::Required,
                         int waitMs = 60000)
        : m_act(std::move(act)), m_expect(expect), m_waitMs(waitMs)
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ~ModalScript()
    {
        m_timer.stop();
        if (!m_ran && m_expect == Expect::Required)
            ADD_FAILURE() << "the expected dialog " << Dialog::staticMetaObject.className()
                          << " was not shown";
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
                static_cast<QDialog*>(dialog)->reject();
            }
        } else if (m_clock.elapsed() > m_waitMs) {
            m_timer.stop();
            // A required dialog that did not come: close whatever blocks instead, so the test ends.
            if (modal && m_expect == Expect::Required)
                modal->close();
        }
    }

    std::function<void(Dialog&)> m_act;
    Expect m_expect;
    int m_waitMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_ran = false;
};
