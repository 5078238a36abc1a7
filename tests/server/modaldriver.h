#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Acts on modal windows as soon as they show, from polling timers, since exec() does not return
// until the window closes. A required window that never shows within the time fails the test.
// Whatever is still waiting when the driver goes stops with it, so nothing reaches a later test.
class ModalDriver
{
public:
    template <typename T>
    void whenShown(std::function<void(T*)> action, int timeoutMs = 10000, bool required = true)
    {
        auto* timer = new QTimer(&m_owner);
        QElapsedTimer elapsed;
        elapsed.start();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action, timeoutMs, required] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                T* window = qobject_cast<T*>(widget);
                if (window && window->isVisible()) {
                    timer->stop();
                    action(window);
                    return;
                }
            }
            if (elapsed.elapsed() > timeoutMs) {
                timer->stop();
                if (required)
                    ADD_FAILURE() << "expected window " << T::staticMetaObject.className() << " never showed";
            }
        });
        timer->start();
    }

private:
    QObject m_owner;
};
