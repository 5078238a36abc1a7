#include "shell/formoriginal.h"

#include "shell/formmain.h"

#include <QEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

TFormOriginal::TFormOriginal(QWidget* parent) : QWidget(parent) {}

void TFormOriginal::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow() || !isMaximized() || m_toggleQueued)
        return;
    // Undone after the event: the window system still confirms the maximise it was asked for,
    // and that confirmation must find the window maximised already, not maximise it a second time.
    m_toggleQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_toggleQueued = false;
        if (!isMaximized())
            return;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        toggleOverWorkArea();
    });
}

void TFormOriginal::toggleOverWorkArea()
{
    if (m_savedBounds) {
        setGeometry(*m_savedBounds);
        m_savedBounds.reset();
        return;
    }
    const TFormMain* formMain = FormMain();
    if (!formMain)
        return;
    m_savedBounds = geometry();
    setGeometry(formMain->WorkAreaRect());
}
