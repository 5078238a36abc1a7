#pragma once

#include "fiscalfixtures.h"

#include "shell/datamain.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/testworld.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Each screen test runs on a fresh data directory with its own data service, the dialogs
// answered from the script.
class FiscalScreenTest : public ::testing::Test
{
protected:
    TestWorld world;
    TempDataDir& dir = world.dir;
    std::unique_ptr<TDataMain>& data = world.data;
    ScriptedDialogs& dialogs = world.dialogs;

    void SetUp() override { Restart(); }

    // A new data service over the same directory: what is on disk.
    void Restart() { world.startDataService(); }

    template <class Widget> static Widget* Find(QWidget& parent, const QString& name)
    {
        auto* widget = parent.findChild<Widget*>(name);
        EXPECT_TRUE(widget) << qPrintable(name);
        return widget;
    }

    static void Trigger(QWidget& screen, const QString& name)
    {
        QAction* action = Find<QAction>(screen, name);
        ASSERT_TRUE(action && action->isEnabled()) << qPrintable(name);
        action->trigger();
    }

    static bool Enabled(QWidget& screen, const QString& name)
    {
        return Find<QAction>(screen, name)->isEnabled();
    }

    static void Type(QWidget& dialog, const QString& name, const QString& text)
    {
        Find<QLineEdit>(dialog, name)->setText(text);
    }

    static void Click(QWidget& dialog, const QString& name)
    {
        QTest::mouseClick(Find<QPushButton>(dialog, name), Qt::LeftButton);
    }

    // Clicks the dialog's button; the message it showed and the focused control, or "closed".
    QString PressAndRead(QWidget& dialog, const QString& button)
    {
        dialogs.clear();
        Click(dialog, button);
        if (!dialog.isVisible())
            return u"closed"_s;
        if (dialogs.shown().size() != 1)
            return u"no message"_s;
        const ScriptedDialogs::Shown& shown = dialogs.shown().at(0);
        EXPECT_EQ(shown.caption, u"系统提示");
        EXPECT_EQ(shown.icon, DialogIcon::Information);
        QWidget* focus = dialog.focusWidget();
        return shown.text + u" @" + (focus ? focus->objectName() : QString());
    }

    void ExpectShown(int index, const QString& caption, const QString& text, DialogIcon icon) const
    {
        ASSERT_LT(index, dialogs.shown().size()) << qPrintable(dialogs.texts().join(u'\n'));
        const ScriptedDialogs::Shown& shown = dialogs.shown().at(index);
        EXPECT_EQ(shown.caption, caption);
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.icon, icon);
    }
};
