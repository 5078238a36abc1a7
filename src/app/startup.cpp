/*
 * Fills in the main window's screen table and server link, and gives a one-shot hook that runs a
 * callback on a window's first real exposure.
 */
#include "app/startup.h"

#include "app/screentable.h"
#include "app/serverlink.h"
#include "shell/formmain.h"

#include <QEvent>
#include <QWindow>

namespace {

class TFirstExposure final : public QObject
{
public:
    TFirstExposure(QWindow* window, std::function<void()> then) : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Acts only on an Expose that leaves the window exposed; the filter comes off before the
        // callback, so the callback runs once.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            m_then();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void WireMainWindow(TFormMain& formMain)
{
    formMain.Screens = ScreenTable();
    ConnectServerLink(formMain);
}

void WhenFirstExposed(QWindow* window, std::function<void()> then)
{
    new TFirstExposure(window, std::move(then));
}
