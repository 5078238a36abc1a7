#pragma once

#include "paydeduct/fmpayfile.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/testworld.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh data directory and data service per test, the boxes answered from the script.
class PayFileTest : public ::testing::Test
{
protected:
    TestWorld world;
    TempDataDir& dir = world.dir;
    ScriptedDialogs& dialogs = world.dialogs;
    // In the constructor, so that screens held by derived fixtures find the data service.
    TDataMain* data = &world.startDataService();

    TPayDeductWork& work() { return data->Work.PayDeduct; }

    static QAction* action(QWidget& screen, const QString& name)
    {
        auto* found = screen.findChild<QAction*>(name);
        EXPECT_TRUE(found) << qPrintable(name);
        return found;
    }
    static void trigger(QWidget& screen, const QString& name)
    {
        QAction* found = action(screen, name);
        ASSERT_TRUE(found && found->isEnabled()) << qPrintable(name);
        found->trigger();
    }

    // Types text into cell (col, row) of the grid in place, as the clerk does: F2, the text, Enter.
    static void typeInCell(TZurevGrid& grid, int col, int row, const QString& text)
    {
        grid.FocusCell(col, row);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = grid.findChild<QLineEdit*>(u"InplaceEditor"_s);
        ASSERT_TRUE(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static TZurevGrid* grid(QWidget& screen, const QString& name)
    {
        auto* found = screen.findChild<TZurevGrid*>(name);
        EXPECT_TRUE(found) << qPrintable(name);
        return found;
    }
    static QStringList titles(const TZurevGrid& grid)
    {
        QStringList result;
        for (int c = 0; c < grid.ColCount(); ++c)
            result.append(grid.Columns()[c].Title());
        return result;
    }
    // The text of the last box shown, and that it was the only one since the last look.
    QString lastShown()
    {
        const QString text = dialogs.shown().isEmpty() ? QString() : dialogs.shown().constLast().text;
        dialogs.clear();
        return text;
    }
};
