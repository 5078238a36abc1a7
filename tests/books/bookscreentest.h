#pragma once

#include "bookfixtures.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/testworld.h"

#include <QAction>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Each screen test runs on a fresh data directory with its own data service, the dialogs
// answered from the script.
class BookScreenTest : public ::testing::Test
{
protected:
    TestWorld world;
    TempDataDir& dir = world.dir;
    std::unique_ptr<TDataMain>& data = world.data;
    ScriptedDialogs& dialogs = world.dialogs;

    void SetUp() override { Restart(); }

    // A new data service over the same directory: the books as they are on disk.
    void Restart() { world.startDataService(); }

    static QAction* Action(QWidget& screen, const QString& name)
    {
        auto* action = screen.findChild<QAction*>(name);
        EXPECT_TRUE(action) << qPrintable(name);
        return action;
    }

    static void Trigger(QWidget& screen, const QString& name)
    {
        QAction* action = Action(screen, name);
        ASSERT_TRUE(action && action->isEnabled()) << qPrintable(name);
        action->trigger();
    }

    static TZurevGrid* Grid(QWidget& screen, const QString& name)
    {
        auto* grid = screen.findChild<TZurevGrid*>(name);
        EXPECT_TRUE(grid) << qPrintable(name);
        return grid;
    }

    // Clicks data row first and shift-moves down to last (1-based grid rows).
    static void SelectRows(TZurevGrid& grid, int first, int last)
    {
        grid.FocusCell(1, first);
        for (int row = first; row < last; ++row)
            QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    }

    template <class Record> std::vector<Record> OnDisk(const TInfoConfig& config) const
    {
        std::vector<Record> records;
        LoadList(records, config, data->ParamDir());
        return records;
    }

    template <class Record>
    QString AccountFile(const QString& name, const std::vector<Record>& records,
                        const TInfoConfig& layout) const
    {
        TInfoConfig config = layout;
        config.InParamDir = false;
        config.FileName = dir.file(name);
        EXPECT_TRUE(SaveList(records, config, QString()));
        return config.FileName;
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
