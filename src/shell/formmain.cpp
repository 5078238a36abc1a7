/*
 * Builds and drives the client's main window: a fixed-height banner of action buttons above a
 * horizontal splitter that holds the menu tree and the work area. The constructor registers the
 * window as the global returned by FormMain(), reads ClientSys.ini and Menu.ini from the param
 * directory, and fills the tree. A leaf picked by a left-button release, by Enter or through the
 * accessibility interface reaches OpenScreen. OpenScreen looks the code up in Screens, asks for a
 * logon when the entry needs one, and then either runs a fresh modal dialog that is deleted
 * afterwards or shows a kept instance stacked in the work area. Logon, SaveWorkOnClose,
 * ResetPayFileOnLogoff and BlankTransport are callbacks that are skipped while empty.
 */
#include "shell/formmain.h"

#include "platform/dialogs.h"
#include "platform/version.h"
#include "shell/accessiblevalue.h"
#include "shell/artwork.h"
#include "shell/menutree.h"
#include "shell/queuedpress.h"
#include "shell/session.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// Set by the constructor and cleared by the destructor only while it still points at the window
// being destroyed; FormMain() may therefore return null.
TFormMain* g_formMain = nullptr;

constexpr int kBannerHeight = 51;
// Starting width of the menu pane; m_menusWidth starts at this value, and RzShapeButton2Click
// restores the menu to m_menusWidth.
constexpr int kMenusDesignWidth = 197;
constexpr int kToggleStripWidth = 6;
constexpr int kToggleHeight = 184;                // FormCanResize centres it on the strip
constexpr int kScreenCodeRole = Qt::UserRole + 1; // set on leaves only

// Only key presses count, and both the main Return key and the keypad Enter match.
bool isEnterKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFormMain* FormMain()
{
    return g_formMain;
}

// Assistive technology sees the main window as the application's frame (a plain top-level widget
// would be a "client" area).
QAccessibleInterface* mainWindowAccessible(const QString&, QObject* object)
{
    // Returning nullptr for any other object lets Qt fall back to its default accessible
    // interfaces.
    if (auto* main = qobject_cast<TFormMain*>(object))
        return new QAccessibleWidget(main, QAccessible::Window);
    return nullptr;
}

TFormMain::TFormMain(const QString& dataDir, QWidget* parent) : QWidget(parent), m_dataDir(dataDir)
{
    // The static initialiser runs once per process, so constructing a second window does not
    // install the factory again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    InstallQueuedButtonPresses();
    InstallAccessibleValues();
    g_formMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("中国澄岚银行网银企业客户端V") + QLatin1String(kProgramVersion));
    resize(1024, 720);
    // RunModal is a member that can be replaced after construction; runModalScreen always goes
    // through it.
    RunModal = [](QDialog& dialog) { dialog.exec(); };

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->addWidget(createMenuPanel());
    Splitter1->addWidget(createWorkArea());
    Splitter1->setStretchFactor(1, 1);
    m_menusWidth = kMenusDesignWidth;
    // width() is already 1024 from the resize above, so the work pane asks for 1024 - 197 = 827,
    // which the splitter then fits to its actual width.
    Splitter1->setSizes({m_menusWidth, width() - m_menusWidth});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createBanner());
    layout->addWidget(Splitter1, 1);

    // Places the toggle button once now; eventFilter repeats this whenever the strip is resized.
    FormCanResize();
    // The values are copied into public fields for the banner buttons; WebSite is checked only
    // when the link button is pressed.
    const TClientSys clientSys = ReadClientSys(paramFile(QStringLiteral("ClientSys.ini")));
    URL = clientSys.URL;
    VerTime = clientSys.VerTime;
    WebSite = clientSys.WebSite;
    ServicePhone = clientSys.ServicePhone;
    buildMenu();
}

TFormMain::~TFormMain()
{
    if (g_formMain == this)
        g_formMain = nullptr;
}

QWidget* TFormMain::createBanner()
{
    auto* pnlSys = new TBannerPanel(this);
    pnlSys->setObjectName(QStringLiteral("pnlSys"));
    pnlSys->setFixedHeight(kBannerHeight);

    auto* pnlSubSys = new QWidget(pnlSys);
    pnlSubSys->setObjectName(QStringLiteral("pnlSubSys"));
    pnlSubSys->setStyleSheet(
        QStringLiteral("QToolButton { color: white; font-size: 13px; padding: 4px 10px; border: none; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 45); border-radius: 3px; }"
                       "QToolButton:pressed { background: rgba(0, 0, 0, 40); }"));
    auto* buttons = new QHBoxLayout(pnlSubSys);
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->setSpacing(2);
    // Each entry binds an object name, a caption and a member slot, so the five buttons are
    // created in one loop in display order.
    const struct
    {
        const char* name;
        const char16_t* caption;
        void (TFormMain::*click)();
    } kButtons[] = {
        {"btnEnter", u"登陆企业网银", &TFormMain::btnEnterClick},
        {"btnQuitWY", u"退出企业网银", &TFormMain::btnQuitWYClick},
        {"btnLinkWY", u"企业网银链接", &TFormMain::btnLinkWYClick},
        {"btnOperBook", u"操作手册", &TFormMain::btnOperBookClick},
        {"btnExit", u"退出客户端", &TFormMain::btnExitClick},
    };
    for (const auto& b : kButtons) {
        auto* button = new QToolButton(pnlSubSys);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf16(b.caption));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, b.click);
        buttons->addWidget(button);
    }

    auto* banner = new QHBoxLayout(pnlSys);
    banner->setContentsMargins(0, 0, 0, 0);
    // The leading stretch pushes the buttons to the right edge of the banner.
    banner->addStretch(1);
    banner->addWidget(pnlSubSys);
    return pnlSys;
}

QWidget* TFormMain::createMenuPanel()
{
    // Created without a parent; Splitter1->addWidget reparents it, and the splitter then owns it.
    pnlMenus = new QWidget;
    pnlMenus->setObjectName(QStringLiteral("pnlMenus"));
    TreeMenu = new TMenuTree(pnlMenus);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    TreeMenu->setAccessibleName(QStringLiteral("功能菜单"));
    TreeMenu->setHeaderHidden(true);
    TreeMenu->setIndentation(19);
    TreeMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeMenu->header()->setStretchLastSection(false);
    // Every click inside the tree dispatches the selected leaf, also one that keeps the selection.
    TreeMenu->viewport()->installEventFilter(this);
    TreeMenu->installEventFilter(this); // Enter opens the selected leaf
    // Chosen goes through queueMenuClick, which defers the opening to the event loop instead of
    // opening at once.
    connect(TreeMenu, &TMenuTree::Chosen, this, &TFormMain::queueMenuClick);
    auto* layout = new QVBoxLayout(pnlMenus);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeMenu);
    return pnlMenus;
}

QWidget* TFormMain::createWorkArea()
{
    // Created without a parent; the splitter takes ownership when it is added.
    auto* right = new QWidget;
    RzPanel16 = new QWidget(right);
    RzPanel16->setObjectName(QStringLiteral("RzPanel16"));
    RzPanel16->setFixedWidth(kToggleStripWidth);
    // Watching the strip's Resize keeps the toggle button vertically centred as the window changes
    // height.
    RzPanel16->installEventFilter(this);
    RzShapeButton2 = new QToolButton(RzPanel16);
    RzShapeButton2->setObjectName(QStringLiteral("RzShapeButton2"));
    RzShapeButton2->setCursor(Qt::PointingHandCursor);
    RzShapeButton2->setToolTip(QStringLiteral("隐藏/显示菜单"));
    // Full strip width and fixed height; only its vertical position changes later.
    RzShapeButton2->setGeometry(0, 0, kToggleStripWidth, kToggleHeight);
    RzShapeButton2->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #c8323c, stop:1 #7a0c14); }"
        "QToolButton:hover { background: #e8c26a; }"));
    connect(RzShapeButton2, &QToolButton::clicked, this, &TFormMain::RzShapeButton2Click);

    pnlWork = new QWidget(right);
    pnlWork->setObjectName(QStringLiteral("pnlWork"));
    // A one-cell grid stacks the background and every shown screen in the same cell, so raise()
    // decides which one is visible.
    auto* stack = new QGridLayout(pnlWork);
    stack->setContentsMargins(0, 0, 0, 0);
    Image = new TWorkBackground(pnlWork);
    Image->setObjectName(QStringLiteral("Image"));
    stack->addWidget(Image, 0, 0);

    auto* layout = new QHBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RzPanel16);
    layout->addWidget(pnlWork, 1);
    return right;
}

QString TFormMain::paramFile(const QString& name) const
{
    // m_dataDir is used exactly as given here, so this expects dataDir without a trailing
    // separator.
    return m_dataDir + QStringLiteral("/param/") + name;
}

void TFormMain::buildMenu()
{
    const TMenuBuild menu = BuildMenu(paramFile(QStringLiteral("Menu.ini")));
    // The items go into the tree in one insertion: the tree fits its column to the captions after
    // every insertion, which item by item costs a noticeable part of the start.
    QList<QTreeWidgetItem*> sections;
    for (const TMenuGroup& group : menu.Groups) {
        auto* node = new QTreeWidgetItem({group.Caption});
        for (const TMenu& leaf : group.Items) {
            auto* item = new QTreeWidgetItem(node, {leaf.MenuCaption});
            item->setData(0, kScreenCodeRole, leaf.ScreenCode);
        }
        sections.append(node);
    }
    TreeMenu->addTopLevelItems(sections);
    TreeMenu->expandAll();
    TreeMenu->FitColumnToCaptions();
    // Problems found while reading Menu.ini are shown in order only after the tree is filled.
    for (const QString& message : menu.Messages)
        ShowMessage(message);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    // Only left-button releases on the viewport count, and the selection has already moved on the
    // press. Enter is watched on the tree itself because key events go to the tree, not to its
    // viewport.
    if ((watched == TreeMenu->viewport() && event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ||
        (watched == TreeMenu && isEnterKey(event))) {
        TreeMenuClick();
    } else if (watched == RzPanel16 && event->type() == QEvent::Resize) {
        FormCanResize();
    }
    // The event is never consumed, so the tree still handles every click and key itself.
    return QWidget::eventFilter(watched, event);
}

std::optional<int> TFormMain::selectedScreenCode() const
{
    // In single selection mode at most one item is selected, and only the first is consulted.
    const QList<QTreeWidgetItem*> selected = TreeMenu->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Only leaves carry a code, so an invalid value means a section heading is selected.
    const QVariant screenCode = selected.front()->data(0, kScreenCodeRole);
    if (!screenCode.isValid())
        return std::nullopt; // a section
    return screenCode.toInt();
}

void TFormMain::TreeMenuClick()
{
    if (const std::optional<int> screenCode = selectedScreenCode())
        OpenScreen(*screenCode);
}

// A leaf chosen through the accessibility interface opens from the event loop, so that the press
// returns before a modal dialog or the logon it may open.
void TFormMain::queueMenuClick()
{
    // The code is captured by value, so the leaf opened is the one selected at the press, even if
    // the selection changes before the queued call runs.
    if (const std::optional<int> screenCode = selectedScreenCode())
        QMetaObject::invokeMethod(
            this, [this, code = *screenCode] { OpenScreen(code); }, Qt::QueuedConnection);
}

void TFormMain::OpenScreen(int screenCode)
{
    // An unknown code does nothing.
    const TScreenEntry* entry = FindScreenEntry(Screens, screenCode);
    if (!entry)
        return;
    // When the logon does not leave the session online, the screen is not opened.
    if (entry->NeedsLogon == Logon::Needed && !ensureOnline())
        return;
    if (entry->Show == ShowHow::Modal)
        runModalScreen(*entry);
    else
        ShowScreen(keptScreen(*entry));
}

bool TFormMain::ensureOnline()
{
    // Online is read again after btnEnterClick, so a logon that fails or is cancelled makes this
    // return false.
    if (!Session().Online)
        btnEnterClick();
    return Session().Online;
}

void TFormMain::runModalScreen(const TScreenEntry& entry)
{
    // The unique_ptr deletes the screen when this returns, so a modal screen is built fresh each
    // time; a created widget that is not a QDialog is deleted without being shown.
    const std::unique_ptr<QWidget> screen(CreateScreen(entry));
    if (auto* dialog = qobject_cast<QDialog*>(screen.get()))
        RunModal(*dialog);
}

QWidget* TFormMain::keptScreen(const TScreenEntry& entry)
{
    // operator[] inserts an empty QPointer for a new code; QPointer turns null when a kept screen
    // is deleted, so that screen is created again on its next use.
    QPointer<QWidget>& screen = m_screens[entry.ScreenCode];
    if (!screen)
        screen = CreateScreen(entry);
    return screen;
}

QWidget* TFormMain::ExistingScreen(int screenCode) const
{
    // value() inserts nothing; a screen never opened or since deleted gives nullptr.
    return m_screens.value(screenCode);
}

bool TFormMain::ShowScreen(QWidget* screen)
{
    // A current screen that closed itself is no longer shown, so choosing it again shows it.
    if (!screen || (screen == m_currentScreen && !screen->isHidden()))
        return false;
    if (m_currentScreen && m_currentScreen != screen)
        m_currentScreen->close(); // hides it; a screen may refuse and then stays under the new one
    m_currentScreen = screen;
    if (screen->parentWidget() != pnlWork) {
        screen->setParent(pnlWork, Qt::Widget); // no frame, no title bar, no window buttons
        // The screen goes into the same cell as the background; the cast relies on createWorkArea
        // having given pnlWork a QGridLayout.
        static_cast<QGridLayout*>(pnlWork->layout())->addWidget(screen, 0, 0);
    }
    screen->show();
    // raise() puts it above the background and above any screen left beneath it.
    screen->raise();
    return true;
}

QRect TFormMain::WorkAreaRect() const
{
    // Global screen coordinates and size of the background image, which fills the work cell.
    return {Image->mapToGlobal(QPoint(0, 0)), Image->size()};
}

void TFormMain::btnEnterClick()
{
    if (Session().Online) {
        Inform(QStringLiteral("客户端已与服务器联机，请先退出企业网银再进行登陆操作。"));
        return;
    }
    // With no Logon callback the button does nothing.
    if (Logon)
        Logon();
}

void TFormMain::btnQuitWYClick()
{
    if (!Session().Online) {
        Inform(QStringLiteral("未与服务器联机。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("是否需要断开客户端与网银的连接？"), QStringLiteral("退出联机")))
        return;
    // ClearLogon runs before the two callbacks.
    Session().ClearLogon();
    if (ResetPayFileOnLogoff)
        ResetPayFileOnLogoff();
    if (BlankTransport)
        BlankTransport();
}

void TFormMain::btnLinkWYClick()
{
    // StrictMode makes malformed text invalid instead of repairing it; an empty WebSite also
    // fails, and only http and https addresses are opened.
    const QUrl site(WebSite, QUrl::StrictMode);
    if (!site.isValid() || (site.scheme() != u"https" && site.scheme() != u"http")) {
        Inform(QStringLiteral("客户端参数文件 ClientSys.ini 中没有设置企业网银网址（[B2B] WebSite）。"),
               Caption::system());
        return;
    }
    Dialogs().openExternal(site);
}

void TFormMain::btnOperBookClick()
{
    const QString manual = paramFile(QStringLiteral("HELP.html"));
    // isFile is false both for a missing path and for a directory of that name.
    if (!QFileInfo(manual).isFile()) {
        Inform(QStringLiteral("找不到操作手册 %1，请重新安装客户端程序。").arg(manual), Caption::system());
        return;
    }
    Dialogs().openExternal(QUrl::fromLocalFile(manual));
}

void TFormMain::btnExitClick()
{
    close();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // Work is saved before the close is accepted; quit() then ends the event loop even if other
    // top-level windows are still open.
    if (SaveWorkOnClose)
        SaveWorkOnClose();
    event->accept();
    QCoreApplication::quit();
}

void TFormMain::RzShapeButton2Click()
{
    QList<int> sizes = Splitter1->sizes();
    // The two splitter panes are the menu panel and the work area.
    const int total = sizes[0] + sizes[1];
    // Toggles the menu: a visible menu collapses to 0 and a collapsed one returns to m_menusWidth;
    // e.g. sizes 197 and 827 become 0 and 1024, and then go back.
    sizes[0] = sizes[0] != 0 ? 0 : m_menusWidth;
    sizes[1] = std::max(0, total - sizes[0]);
    Splitter1->setSizes(sizes);
}

void TFormMain::FormCanResize()
{
    // Centres the 184-pixel button on the strip; e.g. a 600-pixel strip puts its top at 300 - 92 =
    // 208.
    RzShapeButton2->move(0, RzPanel16->height() / 2 - kToggleHeight / 2);
}
