#include "shell/queuedpress.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Qt's button interface clicks inside the press, so a reader pressing a button whose click opens
// a modal dialog waits until the dialog is closed. This one clicks from the event loop; a mouse
// click is unchanged.
class TQueuedPressAccessible final : public QAccessibleWidget
{
public:
    explicit TQueuedPressAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, hasMenu(button) ? QAccessible::ButtonMenu : QAccessible::PushButton)
    {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    // The button's own text, never the base class's guess: for a button without an accessible
    // name it reads the title of the group box around it.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!button()->accessibleName().isEmpty())
            return button()->accessibleName();
        QString text = button()->text();
        if (text.isEmpty()) {
            if (const auto* tool = qobject_cast<const QToolButton*>(button()); tool && tool->defaultAction())
                text = tool->defaultAction()->text();
        }
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return text.isEmpty() ? button()->toolTip() : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        state.hasPopup = hasMenu(button());
        if (const auto* push = qobject_cast<const QPushButton*>(button()))
            state.defaultButton = push->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (hasMenu(button()))
            names.append(showMenuAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!button()->isEnabled())
            return;
        if (action == pressAction())
            QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
        else if (action == showMenuAction())
            QMetaObject::invokeMethod(button(), "showMenu", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && !button()->shortcut().isEmpty())
            return {button()->shortcut().toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    static bool hasMenu(const QAbstractButton* button)
    {
        if (const auto* tool = qobject_cast<const QToolButton*>(button))
            return tool->menu() || (tool->defaultAction() && tool->defaultAction()->menu());
        if (const auto* push = qobject_cast<const QPushButton*>(button))
            return push->menu();
        return false;
    }
};

QAccessibleInterface* queuedPressFactory(const QString&, QObject* object)
{
    if (qobject_cast<QToolButton*>(object) || qobject_cast<QPushButton*>(object))
        return new TQueuedPressAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

void InstallQueuedButtonPresses()
{
    QAccessible::installFactory(queuedPressFactory); // Qt keeps one of each factory, however often installed
}
