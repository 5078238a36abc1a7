#pragma once

#include "shell/datamain.h"
#include "support/scripteddialogs.h"
#include "support/testworld.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

// Each screen test runs on a fresh data directory with its own data service, the dialogs
// answered from the script.
class ScreenTest : public ::testing::Test
{
protected:
    TestWorld world;
    TempDataDir& dir = world.dir;
    std::unique_ptr<TDataMain>& data = world.data;
    ScriptedDialogs& dialogs = world.dialogs;

    void SetUp() override { Restart(); }

    // A new data service over the same directory: what is on disk.
    void Restart() { world.startDataService(); }

    template <class Child> static Child* Find(QWidget& parent, const QString& name)
    {
        auto* child = parent.findChild<Child*>(name);
        EXPECT_TRUE(child) << qPrintable(name);
        return child;
    }

    static void Trigger(QWidget& screen, const QString& name)
    {
        QAction* action = Find<QAction>(screen, name);
        ASSERT_TRUE(action && action->isEnabled()) << qPrintable(name);
        action->trigger();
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
