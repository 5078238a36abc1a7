/*
 * Tests the in-place editor of TZurevGrid on a grid whose texts live in the fixture's cells: the
 * grid reads them through OnGetCellText and writes an edit back through OnSetEditText. Editing
 * must be switched on with SetEditing. After that, F2, typing or a double click opens the editor,
 * Return and Tab commit and move on, and Escape drops the edit.
 */
#include "shell/zurevgrid.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A 3 × 2 grid of texts held by the test, as a screen holds its records.
class GridEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetFixedCols(0);
        grid.Columns().Clear();
        // SetSize(6) caps 姓名 at 6 GBK bytes.
        grid.Columns().Add(u"姓名"_s, 100).SetSize(6);
        grid.Columns().Add(u"账号"_s, 100);
        grid.Columns().Add(u"金额"_s, 100);
        grid.SetTotalRowCount(2);
        // Data rows start at 1, hence row - 1 into cells.
        grid.OnGetCellText = [this](int col, int row, QString& text) { text = cells[row - 1][col]; };
        grid.OnSetEditText = [this](int col, int row, const QString& text) { cells[row - 1][col] = text; };
        grid.resize(400, 200);
        grid.show();
        grid.activateWindow();
        // The window must be active so that key clicks reach the grid.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }

    QLineEdit* editor() { return grid.findChild<QLineEdit*>(u"InplaceEditor"_s); }

    QList<QStringList> cells{{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s, u"e"_s, u"f"_s}};
    TZurevGrid grid;
};

} // namespace

TEST_F(GridEdit, EditorOpensOnlyWhileEditingIsAllowed)
{
    // Cell (column 1, row 1) holds "b"; without SetEditing, F2 opens nothing.
    grid.FocusCell(1, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_FALSE(grid.EditorOpen());

    grid.SetEditing(true);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), u"b");
    // The editor is named after the column's title.
    EXPECT_EQ(editor()->accessibleName(), u"账号");
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorOpen());

    const QPoint middle = grid.CellRect(2, 2).center();
    grid.FocusCell(2, 2);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), u"f");
}

TEST_F(GridEdit, TypingReplacesTheCellAndEnterAndTabMoveOnEscapeDrops)
{
    grid.SetEditing(true);
    grid.FocusCell(1, 1);
    // A typed key opens the editor with that key as the new text; 8 then Return gives 98 and moves
    // to column 2.
    QTest::keyClick(&grid, Qt::Key_9);
    ASSERT_TRUE(editor());
    QTest::keyClick(editor(), Qt::Key_8);
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(cells[0][1], u"98");
    EXPECT_EQ(grid.Col(), 2);

    QTest::keyClick(&grid, Qt::Key_5);
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(cells[0][2], u"5");
    EXPECT_EQ(grid.Col(), 0) << "past the last column the next row begins";
    EXPECT_EQ(grid.Row(), 2);

    QTest::keyClick(&grid, Qt::Key_X);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(cells[1][0], u"d");
    EXPECT_TRUE(grid.hasFocus());
}

TEST_F(GridEdit, SizeLimitsTheTextInGbkBytes)
{
    grid.SetEditing(true);
    grid.FocusCell(0, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(editor());
    editor()->clear();
    QTest::keyClicks(editor(), u"abcd"_s);
    // GBK takes 1 byte for each of abcd and 2 for 東, 4 + 2 = 6, so 誠 would reach 8 and is refused.
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, u"東"_s, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, u"誠"_s, Qt::NoModifier);
    EXPECT_EQ(editor()->text(), u"abcd東") << "a character that would pass the limit is not taken";
    grid.CloseEditor(true);
    EXPECT_EQ(cells[0][0], u"abcd東");
}

TEST_F(GridEdit, CellThatCanBeEditedWearsARedFrame)
{
    // Counts red pixels along the top edge of cell (1,1), mapping viewport points into the grid's
    // image.
    const auto redPixels = [this] {
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        const QRect cell = grid.CellRect(1, 1);
        int red = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            red += image.pixelColor(grid.viewport()->mapTo(&grid, QPoint(x, cell.top()))) == QColor(Qt::red);
        return red;
    };
    grid.FocusCell(1, 1);
    EXPECT_EQ(redPixels(), 0);
    grid.SetEditing(true);
    // The cell is 100 pixels wide, so more than 50 red pixels means most of its top edge is
    // framed.
    EXPECT_GT(redPixels(), 50);
}
