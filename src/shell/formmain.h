#pragma once

#include "shell/mainconfig.h"
#include "shell/screenentry.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QDialog;
class QSplitter;
class QToolButton;
class QTreeWidget;

// The main window: the banner with the five buttons, the function menu, and the work area that
// shows one screen at a time. It also holds the server settings read from ClientSys.ini.
class TFormMain : public QWidget
{
    Q_OBJECT
public:
    // Reads param/ClientSys.ini and param/Menu.ini under dataDir.
    explicit TFormMain(const QString& dataDir, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Server settings.
    QString URL;
    QString VerTime;
    QString WebSite;
    const QString MainPlatV5Path = QStringLiteral("/NQRB/NECV5B2BMainPlat");
    const QString MainPlatV6Path = QStringLiteral("/NQRB/NECV6B2BMainPlat");

    // Seams that the parts built elsewhere fill in at start-up; each may stay empty.
    std::span<const TScreenEntry> Screens;      // what each menu code opens
    std::function<void()> Logon;                // the interactive logon behind btnEnterClick
    std::function<void()> ResetPayFileOnLogoff; // the pay-and-deduct file screen forgets its server lists
    std::function<void()> BlankTransport;       // logoff: the browser transport drops its page
    std::function<void()> SaveWorkOnClose;      // closing: the batch screen saves PayInfo.tmp
    std::function<void(QDialog&)> RunModal;     // shows a modal screen; exec() unless replaced

    // Shows screen in the work area as the single current screen; false when it already is.
    bool ShowScreen(QWidget* screen);
    QWidget* CurrentScreen() const { return m_currentScreen; }
    // The kept work-area screen of a menu code, or nullptr when it was never opened.
    QWidget* ExistingScreen(int screenCode) const;
    // Runs what the menu leaf of screenCode does.
    void OpenScreen(int screenCode);
    // The work area's background picture, in global coordinates.
    QRect WorkAreaRect() const;

    void btnEnterClick();
    void btnQuitWYClick();
    void btnLinkWYClick();
    void btnOperBookClick();
    void btnExitClick();
    void TreeMenuClick();
    void RzShapeButton2Click();
    void FormCanResize();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createBanner();
    QWidget* createMenuPanel();
    QWidget* createWorkArea();
    void buildMenu();
    bool ensureOnline();
    void runModalScreen(const TScreenEntry& entry);
    QWidget* keptScreen(const TScreenEntry& entry);
    QString paramFile(const QString& name) const;

    QString m_dataDir;
    QTreeWidget* TreeMenu = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* pnlMenus = nullptr;
    QWidget* RzPanel16 = nullptr;
    QToolButton* RzShapeButton2 = nullptr;
    QWidget* pnlWork = nullptr;
    QWidget* Image = nullptr;
    int m_menusWidth = 0; // the menu panel's width as created, for the toggle
    QPointer<QWidget> m_currentScreen;
    QHash<int, QPointer<QWidget>> m_screens;
};

// The main window while it exists, for the screens; nullptr before and after.
TFormMain* FormMain();
