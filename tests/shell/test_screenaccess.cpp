// Every screen of the function menu, and every dialog its tools open, as a clerk with a screen
// reader and a clerk at the keyboard meet them: each button, edit, combo box, check box and value
// has a name, the name is what the control shows (or what its label says), and Tab gets to it.
// A new screen is checked by being in the screen table.
#include "app/screentable.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "queries/fmdealbrowserfile.h"
#include "queries/fmdetailbrowserfile.h"
#include "shell/accessiblevalue.h"
#include "shell/formmain.h"
#include "shell/queuedpress.h"
#include "shell/session.h"
#include "support/clerklogon.h"
#include "support/testworld.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

using namespace Qt::StringLiterals;

// --- The check over one window ----------------------------------------------------------------

// What the control shows, as a reader should say it: the mnemonic marks dropped.
QString shownText(const QAbstractButton& button)
{
    QString text = button.text();
    if (const auto* tool = qobject_cast<const QToolButton*>(&button);
        tool && text.isEmpty() && tool->defaultAction())
        text = tool->defaultAction()->text();
    return text.remove(QRegularExpression(u"&(?!&)"_s));
}

QLabel* labelFor(const QWidget& window, const QWidget* control)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == control)
            return label;
    }
    return nullptr;
}

enum class Kind
{
    Other,
    Button, // push, tool, check and radio buttons
    Edit,   // line edits, spin boxes, combo boxes
    Value,  // a label another label captions
};

Kind kindOf(QAccessibleInterface* iface)
{
    switch (iface->role()) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        return Kind::Button;
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
        return Kind::Edit;
    case QAccessible::StaticText: {
        auto* label = qobject_cast<QLabel*>(iface->object());
        return label && CaptionOf(label) ? Kind::Value : Kind::Other;
    }
    default:
        return Kind::Other;
    }
}

// Roles whose children are items, not controls: their own tests read them.
bool holdsItems(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List ||
           role == QAccessible::ComboBox || role == QAccessible::SpinBox;
}

QString describe(const QWidget& control, const QString& name)
{
    return u"%1 \"%2\" (named \"%3\")"_s.arg(QString::fromLatin1(control.metaObject()->className()),
                                             control.objectName(), name);
}

// Focus moves by Tab from the window's first control round to it again; the widgets it visits.
// Followed through the window's own focus widget, so that a window the platform did not activate
// (a dialog over the main window, say) is walked all the same.
QList<QWidget*> tabRound(QWidget& window)
{
    QWidget* first = window.focusWidget();
    if (!first) {
        window.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        first = window.focusWidget();
    }
    QList<QWidget*> visited;
    for (QWidget* focus = first; focus && visited.size() < 1000;) {
        visited.append(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = window.focusWidget();
        if (focus == first || focus == visited.constLast())
            break; // round, or a control that keeps Tab for itself
    }
    return visited;
}

// Tab stops at one button of a group of radio buttons, and the arrows choose among them.
bool reached(const QList<QWidget*>& visited, const QWidget* control)
{
    const auto* radio = qobject_cast<const QRadioButton*>(control);
    return std::any_of(visited.cbegin(), visited.cend(), [control, radio](const QWidget* w) {
        if (w == control || control->isAncestorOf(w))
            return true;
        const auto* other = qobject_cast<const QRadioButton*>(w);
        return radio && other && radio->autoExclusive() && other->parentWidget() == radio->parentWidget();
    });
}

// A combo box is named by its current text on this platform; its caption reaches readers as the
// label relation.
bool labelledBy(QAccessibleInterface* iface, const QLabel* label)
{
    const auto relations = iface->relations(QAccessible::Label);
    return std::any_of(relations.cbegin(), relations.cend(),
                       [label](const auto& relation) { return relation.first->object() == label; });
}

// Every fault of the window's controls below root (the window when null), one line each.
QStringList accessProblems(QWidget& window, QWidget* root = nullptr)
{
    QStringList problems;
    QList<QWidget*> needTab;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
        auto* widget = qobject_cast<QWidget*>(iface->object());
        if (widget && !widget->isVisibleTo(&window))
            return;
        const Kind kind = widget ? kindOf(iface) : Kind::Other;
        if (kind != Kind::Other) {
            const QString name = iface->text(QAccessible::Name);
            if (name.isEmpty())
                problems.append(u"no name: "_s + describe(*widget, name));
            if (const auto* button = qobject_cast<QAbstractButton*>(widget); kind == Kind::Button && button) {
                const QString shown = shownText(*button);
                if (!shown.isEmpty() && name != shown)
                    problems.append(u"name is not its text \"%1\": "_s.arg(shown) + describe(*widget, name));
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                // Named by its current text, or by its caption while it shows none.
                const QLabel* label = labelFor(window, widget);
                const bool captioned = label && SpokenCaption(name).contains(SpokenCaption(label->text()));
                if (name != combo->currentText() && !captioned && (label || name.isEmpty()))
                    problems.append(u"name is neither its text nor its label: "_s + describe(*widget, name));
                if (label && !labelledBy(iface, label))
                    problems.append(u"no label relation: "_s + describe(*widget, name));
            } else if (const QLabel* label = labelFor(window, widget)) {
                const QString caption = SpokenCaption(label->text());
                if (!caption.isEmpty() && !SpokenCaption(name).contains(caption))
                    problems.append(u"name is not its label \"%1\": "_s.arg(caption) +
                                    describe(*widget, name));
            }
            if (auto* value = qobject_cast<QLabel*>(widget); kind == Kind::Value && value) {
                if (iface->text(QAccessible::Value) != value->text())
                    problems.append(u"value cannot be read as \"%1\": "_s.arg(value->text()) +
                                    describe(*widget, name));
            }
            if (widget->isEnabled())
                needTab.append(widget);
        }
        if (holdsItems(iface->role()))
            return;
        for (int i = 0; i < iface->childCount(); ++i) {
            if (QAccessibleInterface* child = iface->child(i))
                walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(root ? root : &window));
    const QList<QWidget*> visited = tabRound(window);
    for (const QWidget* control : std::as_const(needTab)) {
        if (!reached(visited, control))
            problems.append(u"Tab does not reach: "_s + describe(*control, control->objectName()));
    }
    return problems;
}

// --- Walking the screens -------------------------------------------------------------------------

// Answers every box the way that changes nothing: OK to a notice, cancel or no to a question, no
// file chosen. The tools are pressed for the dialogs they open, not for what they do.
class LeaveAsItIs final : public DialogService
{
public:
    LeaveAsItIs() : m_previous(&Dialogs()) { SetDialogService(this); }
    ~LeaveAsItIs() override { SetDialogService(m_previous); }
    DialogAnswer message(const MessageRequest& request) override
    {
        switch (request.buttons) {
        case DialogButtons::Ok:
            return DialogAnswer::Ok;
        case DialogButtons::OkCancel:
            return DialogAnswer::Cancel;
        default:
            return DialogAnswer::No;
        }
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const SaveFileRequest&) override { return {}; }
    bool openExternal(const QUrl&) override { return false; }

private:
    DialogService* m_previous;
};

// While it lives, every modal dialog that comes up is checked and closed.
class DialogChecker
{
public:
    DialogChecker()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    QStringList problems;
    QStringList checked; // the dialogs' captions

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        m_timer.stop();
        const QString caption = dialog->windowTitle();
        checked.append(caption);
        for (const QString& problem : accessProblems(*dialog))
            problems.append(caption + u": "_s + problem);
        dialog->reject();
        if (dialog->isVisible())
            dialog->close();
        m_timer.start(10);
    }
    QTimer m_timer;
};

// The controls that run a screen's commands: its toolbars' buttons and its push buttons.
QList<QPointer<QAbstractButton>> toolsOf(QWidget& screen)
{
    QList<QPointer<QAbstractButton>> tools;
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>()) {
        const bool inToolBar = qobject_cast<QToolBar*>(button->parentWidget()) != nullptr;
        const bool push =
            qobject_cast<QPushButton*>(button) && !qobject_cast<QDialogButtonBox*>(button->parentWidget());
        if (inToolBar || push)
            tools.append(button);
    }
    return tools;
}

class ScreenAccess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.startBank().isListening());
        world.dir.write(u"param/ClientSys.ini"_s,
                        (u"[B2B]\r\nURL="_s + world.bank->url() + u"\r\nVerTime=20261201\r\n"_s).toLatin1());
        world.startDataService();
        main = std::make_unique<TFormMain>(world.dir.path());
        WireMainWindow(*main);
        LogOnAsClerk({u"3201000001"_s, u"000001"_s, u"demo1234"_s}); // the demo bank's clerk
        ASSERT_TRUE(Session().Online);
        main->resize(1280, 1024);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override { main.reset(); }

    TestWorld world;
    LeaveAsItIs unchanged;
    std::unique_ptr<TFormMain> main;
};

} // namespace

TEST_F(ScreenAccess, EveryScreenAndTheDialogsItsToolsOpenNameEveryControlAndTabReachesIt)
{
    QStringList problems;
    for (const QString& problem : accessProblems(*main))
        problems.append(u"主窗口: "_s + problem);
    QStringList dialogs;
    for (const TScreenEntry& entry : ScreenTable()) {
        const QString caption = QString::fromUtf16(entry.Caption);
        if (entry.Show == ShowHow::Modal) {
            DialogChecker checker;
            main->OpenScreen(entry.ScreenCode);
            problems += checker.problems;
            dialogs += checker.checked;
            EXPECT_TRUE(checker.checked.contains(caption)) << qPrintable(caption);
            continue;
        }
        main->OpenScreen(entry.ScreenCode);
        QWidget* screen = main->CurrentScreen();
        ASSERT_NE(screen, nullptr) << qPrintable(caption);
        for (const QString& problem : accessProblems(*main, screen))
            problems.append(caption + u": "_s + problem);
        DialogChecker checker;
        for (const QPointer<QAbstractButton>& tool : toolsOf(*screen)) {
            // An earlier tool may have closed the screen and this one with it.
            QAbstractButton* button = tool.data();
            if (button && button->isVisible() && button->isEnabled())
                button->click();
            QTest::qWait(1);
        }
        for (const QString& problem : std::as_const(checker.problems))
            problems.append(caption + u" → "_s + problem);
        dialogs += checker.checked;
        main->OpenScreen(entry.ScreenCode); // a tool may have closed it; the next screen replaces it
    }
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(u'\n'));
    // The walk reached the dialogs behind the tools.
    for (const QString& dialog :
         {u"付款单据"_s, u"查找"_s, u"制定代发代扣模板"_s, u"定义收款帐户"_s, u"中央财政支付单据"_s})
        EXPECT_TRUE(dialogs.contains(dialog)) << qPrintable(dialog);
    std::cout << "dialogs checked: " << qPrintable(dialogs.join(u", "_s)) << '\n';
}

namespace {

// A button whose accessible object asks the base class for its name first, as the client's own
// object once did: inside a group box the base class answers with the group's title.
class GroupNamedButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
};

QAccessibleInterface* groupNamedFactory(const QString&, QObject* object)
{
    if (auto* button = dynamic_cast<GroupNamedButton*>(object))
        return new QAccessibleWidget(button, QAccessible::PushButton);
    return nullptr;
}

} // namespace

// The check fails on a button named after its group, and passes the client's own buttons there.
TEST(ScreenAccessCheck, FailsOnAButtonNamedByItsGroup)
{
    InstallQueuedButtonPresses();
    QAccessible::installFactory(groupNamedFactory);
    for (const bool groupNamed : {false, true}) {
        QDialog window;
        auto* group = new QGroupBox(u"付款人账户信息"_s, &window);
        auto* layout = new QVBoxLayout(group);
        QPushButton* button = groupNamed ? new GroupNamedButton(u"选择付款账户"_s, group)
                                         : new QPushButton(u"选择付款账户"_s, group);
        button->setObjectName(u"btnSelPayer"_s);
        // Qt made the button's accessible object while the button was being built; the factory
        // sees the finished button once that object is dropped.
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(button)));
        layout->addWidget(button);
        (new QVBoxLayout(&window))->addWidget(group);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList problems = accessProblems(window);
        if (groupNamed) {
            ASSERT_EQ(problems.size(), 1) << qPrintable(problems.join(u'\n'));
            EXPECT_TRUE(problems[0].contains(u"付款人账户信息"_s)) << qPrintable(problems[0]);
        } else {
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(u'\n'));
        }
    }
    QAccessible::removeFactory(groupNamedFactory);
}

namespace {

QString browseFile(const char* name)
{
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/queries/data/browse/") + QString::fromLatin1(name);
}

// What a reader hears of a value: its name, its value, and its text.
struct Heard
{
    QString name;
    QString value;
    QString text;
    friend bool operator==(const Heard&, const Heard&) = default;
};

Heard hear(QWidget& screen, const QString& objectName)
{
    auto* label = screen.findChild<QLabel*>(objectName);
    if (!label)
        return {u"(none)"_s, {}, {}};
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    QAccessibleTextInterface* text = iface->textInterface();
    return {iface->text(QAccessible::Name), iface->text(QAccessible::Value),
            text ? text->text(0, text->characterCount()) : QString()};
}

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << qPrintable(heard.name) << " = " << qPrintable(heard.value) << " / " << qPrintable(heard.text);
}

} // namespace

// The totals, the account line and the receipt's values are read as text under their captions; the
// flow browser's sum goes by the caption it shows, 合计金额.
TEST(BrowserValues, ReadAsTextNamedByTheirCaptions)
{
    TestWorld world;
    world.startDataService();
    InstallAccessibleValues();
    const struct
    {
        std::function<QWidget*()> make;
        const char* file;
        const char* openButton;
        QList<std::pair<const char16_t*, Heard>> values;
    } cases[] = {
        {[] { return new TfmDealBrowserFile; },
         "flow_basic/input.flow",
         "SpeedButton1",
         {{u"Label6", {u"合计金额"_s, u"￥1,234,579.84"_s, u"￥1,234,579.84"_s}},
          {u"lblcount", {u"总记录"_s, u"3"_s, u"3"_s}},
          {u"stxt12", {u"收款人账号"_s, u"6222999988887777"_s, u"6222999988887777"_s}}}},
        {[] { return new TfmDetailBrowserFile; },
         "detail_totals/input.detail",
         "FlatButton1",
         {{u"Label5", {u"借方合计"_s, u"￥30.00"_s, u"￥30.00"_s}},
          {u"Label6", {u"贷方金额"_s, u"￥5.00"_s, u"￥5.00"_s}},
          {u"statxtbfNo", {u"账号"_s, u"6222000011112222"_s, u"6222000011112222"_s}},
          {u"statxtbfName", {u"账户名称"_s, u"澄岚贸易有限公司"_s, u"澄岚贸易有限公司"_s}}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> screen(c.make());
        screen->show();
        world.dialogs.openFile(browseFile(c.file));
        screen->findChild<QPushButton*>(QString::fromLatin1(c.openButton))->click();
        for (const auto& [name, heard] : c.values)
            EXPECT_EQ(hear(*screen, QString::fromUtf16(name)), heard)
                << c.file << ' ' << qPrintable(QString::fromUtf16(name));
    }
}
