/*
 * Base for the book screen tests. It finds actions and grids by object name, selects grid rows
 * with the keyboard, and round-trips records through list files. OnDisk loads a book as saved
 * under the parameter directory, and AccountFile writes records to a full path in the temp
 * directory so an import can read them.
 */
#pragma once

#include "bookfixtures.h"
#include "shell/zurevgrid.h"
#include "support/modalscript.h"
#include "support/screentest.h"

#include <QTest>

class BookScreenTest : public ScreenTest
{
protected:
    static QAction* Action(QWidget& screen, const QString& name) { return Find<QAction>(screen, name); }

    static TZurevGrid* Grid(QWidget& screen, const QString& name) { return Find<TZurevGrid>(screen, name); }

    // Clicks data row first and shift-moves down to last (1-based grid rows).
    static void SelectRows(TZurevGrid& grid, int first, int last)
    {
        // Focusing the first row sets the anchor, and each Shift+Down extends the selection by one
        // row, so rows first through last end up selected.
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
        // InParamDir is turned off so that FileName is used as the full temp-directory path set
        // next.
        config.InParamDir = false;
        config.FileName = dir.file(name);
        EXPECT_TRUE(SaveList(records, config, QString()));
        return config.FileName;
    }
};
