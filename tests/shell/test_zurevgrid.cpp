/*
 * Tests for TZurevGrid and its text layout helper, covering row counts, painting cost, columns,
 * colours, selection, keys, mouse sizing and saved widths. GridTest builds a three-column grid
 * whose OnGetCellText records every (col, row) it is asked for in asked. paintedRows grabs the
 * grid into image and reduces asked to distinct rows, so any test that reads pixels must call it
 * after its last change. Width layouts travel through save and load callbacks, either a test map
 * or TDataMain's Grid.xml store.
 */
#include "shell/datamain.h"
#include "shell/zurevgrid.h"
#include "shell/zurevgridtext.h"
#include "support/tempdir.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A grid as a book screen sets it up: a fixed "序号" column and two text columns over a list of
// accounts, every asked cell recorded.
class GridTest : public ::testing::Test
{
protected:
    // A fresh grid already has two columns (checked in the column test), so Clear comes first and
    // leaves exactly the three columns below.
    GridTest()
    {
        grid.Columns().Clear();
        grid.Columns().Add(QStringLiteral("序号"), 40);
        grid.Columns().Add(QStringLiteral("付款账号"), 150, Qt::AlignLeft);
        grid.Columns().Add(QStringLiteral("付款账户名称"), 150, Qt::AlignLeft);
        grid.resize(400, 300);
        // Row 0 is the title row, so data row r reads accounts[r - 1]; row 3 gives accounts[2].
        // Rows past the list leave text as it came, and column 0 gets the row number rather than
        // list data.
        grid.OnGetCellText = [this](int col, int row, QString& text) {
            asked.append({col, row});
            const int index = row - 1;
            if (index >= accounts.size())
                return;
            text = col == 0   ? QString::number(row)
                   : col == 1 ? accounts[index]
                              : QStringLiteral("户名") + accounts[index];
        };
    }

    // Keeps the grid's total in step with the list, so painting never asks for rows the callback
    // cannot fill.
    void setAccounts(const QStringList& list)
    {
        accounts = list;
        grid.SetTotalRowCount(int(accounts.size()));
    }

    // Paints the grid as it stands and returns the rows whose cells were asked for.
    QList<int> paintedRows()
    {
        // Clearing first makes asked hold only this paint's requests; grab renders the grid into
        // image even when it is not shown.
        asked.clear();
        image = grid.grab().toImage();
        QList<int> rows;
        for (const QPoint& cell : std::as_const(asked)) {
            // Rows keep the order they were first asked in, which is why the scrolling test can
            // read the top painted row from first().
            if (!rows.contains(cell.y()))
                rows.append(cell.y());
        }
        return rows;
    }

    TZurevGrid grid;
    QStringList accounts;
    QList<QPoint> asked; // (col, row)
    QImage image;
};

// Each entry is "6222" plus the index padded to six digits: index 7 gives "6222000007"; a count of
// zero gives an empty list.
QStringList numberedAccounts(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("6222%1").arg(i, 6, 10, QLatin1Char('0')));
    return list;
}

} // namespace

TEST_F(GridTest, RowCountFollowsTotalRowCount)
{
    struct Case
    {
        int fixedRows, total, rowCount;
    };
    // Row count is fixed rows plus total, except that an empty total still keeps one blank data
    // row: {1, 0} gives 2 and {2, 0} gives 3, while {1, 5} gives 6.
    for (const Case c : {Case{1, 0, 2}, Case{1, 5, 6}, Case{1, 1, 2}, Case{2, 0, 3}, Case{2, 5, 7}}) {
        grid.SetFixedRows(c.fixedRows);
        grid.SetTotalRowCount(c.total);
        EXPECT_EQ(grid.RowCount(), c.rowCount) << c.fixedRows << " fixed, " << c.total << " rows";
    }

    grid.SetFixedRows(1);
    setAccounts(numberedAccounts(10));
    grid.SetRow(9);
    // Shrinking to three data rows leaves 1 + 3 = 4 rows, so the current row 9 is pulled back to
    // the last row, 3.
    SetGridRows(grid, 3);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Row(), 3) << "the current row stays inside the grid";
}

TEST_F(GridTest, RowSafeGrowsByTenOnlyWhenNeeded)
{
    setAccounts(numberedAccounts(5));
    // Five accounts plus the title row make rows 0 to 5, so row 3 is already inside and nothing
    // grows.
    grid.SetRow_Safe(3);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Row(), 3);
    // Row 6 is one past the end, so the count grows by ten, from 6 to 16, not just to 7.
    grid.SetRow_Safe(6);
    EXPECT_EQ(grid.RowCount(), 16);
    EXPECT_EQ(grid.Row(), 6);
}

TEST_F(GridTest, PaintingAsksOnlyForTheVisibleCells)
{
    setAccounts(numberedAccounts(100));
    const QList<int> rowsOfShortList = paintedRows();
    // The short list's rows and ask count are the baseline: a million-row total must cost the same
    // paint.
    const qsizetype asksOfShortList = asked.size();
    ASSERT_FALSE(rowsOfShortList.isEmpty());

    // The new callback answers any row, because rows far beyond the hundred accounts are asked
    // once the total grows.
    grid.OnGetCellText = [this](int col, int row, QString& text) {
        asked.append({col, row});
        text = QString::number(row);
    };
    grid.SetTotalRowCount(1'000'000);
    EXPECT_EQ(paintedRows(), rowsOfShortList);
    EXPECT_EQ(asked.size(), asksOfShortList);
    const int visible = grid.VisibleRowCount();
    EXPECT_GT(visible, 3);
    // One more than the visible count allows for a partly shown row at the bottom.
    EXPECT_LE(rowsOfShortList.size(), visible + 1);
    // Three columns, including the fixed number column, so each painted row costs exactly three
    // asks.
    EXPECT_EQ(asked.size(), rowsOfShortList.size() * grid.ColCount()) << "each visible cell asked once";

    grid.SetTopRow(500'000);
    const QList<int> scrolled = paintedRows();
    ASSERT_FALSE(scrolled.isEmpty());
    // After scrolling, painting starts at the new top row, and the last painted row stays within
    // one screen of it.
    EXPECT_EQ(scrolled.first(), 500'000);
    EXPECT_LE(scrolled.last(), 500'000 + visible);
}

TEST_F(GridTest, ColumnMembershipDrivesColumnCountAndWidthNotice)
{
    TZurevGrid fresh;
    EXPECT_EQ(fresh.ColCount(), 2);

    int notices = 0;
    grid.OnWidthChange = [&notices] { ++notices; };
    // Adding a column both raises ColCount and fires OnWidthChange once, so that notice also
    // covers membership changes.
    grid.Columns().Add(QStringLiteral("开户行全称"), 200);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(notices, 1);
    // Deleting index 1 shifts later columns down and renumbers their Index, and also sends a width
    // notice.
    grid.Columns().Delete(1);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.Columns()[1].Title(), QStringLiteral("付款账户名称"));
    EXPECT_EQ(grid.Columns()[1].Index(), 1);
    EXPECT_EQ(notices, 2);
    grid.Columns()[2].SetWidth(90);
    EXPECT_EQ(notices, 3);

    // With an empty title the display name falls back to a generated one, "Column2" for the column
    // at index 2.
    grid.Columns()[2].SetTitle(QString());
    EXPECT_EQ(grid.Columns()[2].DisplayName(), QStringLiteral("Column2"));
}

TEST_F(GridTest, AssignCopiesLookButNotWidth)
{
    TZurevColumn& source = grid.Columns()[1];
    source.SetColor(Qt::yellow);
    source.SetField(QStringLiteral("PayAccNo"));
    source.SetSize(20);
    TZurevColumn& target = grid.Columns()[2];
    target.SetWidth(77);
    // Assign takes title, alignment, colour and field from the source, but the target keeps its
    // own width 77 and reads Size 0, not the source's 20.
    target.Assign(source);
    EXPECT_EQ(target.Title(), source.Title());
    EXPECT_EQ(target.Alignment(), Qt::AlignLeft);
    EXPECT_EQ(target.Color(), QColor(Qt::yellow));
    EXPECT_EQ(target.Field(), QStringLiteral("PayAccNo"));
    EXPECT_EQ(target.Width(), 77);
    EXPECT_EQ(target.Size(), 0);
}

TEST_F(GridTest, HiddenColumnTakesNoRoomAndComesBackWithItsWidth)
{
    setAccounts(numberedAccounts(3));
    TZurevColumn& account = grid.Columns()[1];
    account.SetWidth(120);
    const int nameLeftBefore = grid.CellRect(2, 1).left();

    // Hidden, Width reads -1 while VisibleWidth keeps 120 for the return; the next column moves
    // left by 121, the 120 width plus one more pixel.
    account.SetVisible(false);
    EXPECT_FALSE(account.Visible());
    EXPECT_EQ(account.Width(), -1);
    EXPECT_EQ(account.VisibleWidth(), 120);
    EXPECT_EQ(grid.CellRect(2, 1).left(), nameLeftBefore - 121);
    EXPECT_TRUE(grid.CellRect(1, 1).isEmpty());
    grid.FocusCell(2, 2);
    // Focusing the hidden column is refused outright: neither Col nor Row moves, so the current
    // cell stays (2, 2).
    grid.FocusCell(1, 3);
    EXPECT_EQ(grid.Col(), 2) << "a hidden column cannot become current";
    EXPECT_EQ(grid.Row(), 2);
    paintedRows();
    for (const QPoint& cell : std::as_const(asked))
        EXPECT_NE(cell.x(), 1) << "a hidden column is not painted";

    // Showing the column restores the remembered 120 and puts the next column back where it
    // started.
    account.SetVisible(true);
    EXPECT_EQ(account.Width(), 120);
    EXPECT_EQ(grid.CellRect(2, 1).left(), nameLeftBefore);
}

// A text wider than its cell becomes "#" marks with Clip and is cut short with an ellipsis
// without; a text that fits stays as it is. Nothing wraps: a long name with spaces is one line.
TEST(ZurevGridText, OverwideTextsAreMarkedOrElidedOnOneLine)
{
    const QFontMetrics metrics(QApplication::font());
    const QString account = QStringLiteral("62220000111122223333");
    const QString words = QStringLiteral("ab cd ef");
    const QString name = QStringLiteral("澄岚市第一建筑工程有限责任公司 第二分公司");
    // Narrow is half the account's width, so it cannot fit; wide has ten pixels to spare.
    const QRect narrow(0, 0, metrics.horizontalAdvance(account) / 2, 24);
    const QRect wide(0, 0, metrics.horizontalAdvance(account) + 10, 24);
    // OneWord fits only "ab cd" but is 60 tall, room for more lines, so wrapping would show here
    // if it were allowed.
    const QRect oneWord(0, 0, metrics.horizontalAdvance(QStringLiteral("ab cd")), 60);
    const QRect halfName(0, 0, metrics.horizontalAdvance(name) / 2, 24);
    const QRect sliver(0, 0, 3, 24);
    const struct
    {
        QString text;
        QRect cell;
        bool clip;
        // The '#' count follows the text case by case: 20 for the twenty-digit account, 8 for "ab
        // cd ef", but 4 for the two Chinese characters.
        QString expected; // empty: elided
    } cases[] = {
        {account, narrow, true, QString(20, u'#')},
        {account, wide, true, account},
        {account, wide, false, account},
        {QStringLiteral("澄岚"), sliver, true, QStringLiteral("####")},
        {words, oneWord, true, QString(8, u'#')},
        {account, narrow, false, {}},
        {words, oneWord, false, {}},
        {name, halfName, false, {}},
    };
    for (const auto& c : cases) {
        const TCellTextLayout layout = LayoutCellText(metrics, c.cell, c.text, Qt::AlignLeft, c.clip);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(layout.rect, c.cell);
        EXPECT_TRUE(layout.flags & Qt::TextSingleLine);
        EXPECT_FALSE(layout.flags & Qt::TextWordWrap);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(layout.text, c.expected);
            continue;
        }
        // An elided text ends in an ellipsis, keeps a leading part of the original and fits the
        // cell's width.
        EXPECT_TRUE(layout.text.endsWith(u'…')) << layout.text.toStdString();
        EXPECT_TRUE(c.text.startsWith(layout.text.chopped(1)));
        EXPECT_LE(metrics.horizontalAdvance(layout.text), c.cell.width());
    }
}

TEST(ZurevGridText, LineIsCentredVertically)
{
    const QFontMetrics metrics(QApplication::font());
    const QRect cell(10, 100, 200, 40);
    // The ampersand must reach the cell as typed: no mnemonic flag is set, so "A&B" is drawn with
    // its "&".
    const TCellTextLayout layout =
        LayoutCellText(metrics, cell, QStringLiteral("A&B"), Qt::AlignHCenter, false);
    EXPECT_EQ(layout.rect, cell);
    EXPECT_EQ(layout.text, u"A&B");
    EXPECT_TRUE(layout.flags & Qt::AlignVCenter);
    EXPECT_TRUE(layout.flags & Qt::AlignHCenter);
    EXPECT_FALSE(layout.flags & Qt::TextShowMnemonic);
    EXPECT_TRUE(layout.flags & Qt::TextExpandTabs);
}

// With Half the title keeps below a line across the middle of the title cell.
TEST_F(GridTest, HalfTitleDrawsAMiddleLine)
{
    grid.SetFixRowHeight(40);
    // A known grey title colour lets line dots be counted as any pixel differing from it along the
    // middle row.
    grid.SetFixedColor(QColor(0xEE, 0xEE, 0xEE));
    grid.Columns()[2].SetHalf(true);
    paintedRows();
    const auto lineShare = [this](int col) {
        const QRect title = grid.CellRect(col, 0);
        const int y = title.top() + title.height() / 2;
        int lineDots = 0;
        for (int x = title.left(); x <= title.right(); ++x)
            lineDots += image.pixelColor(grid.viewport()->mapTo(&grid, QPoint(x, y))) != grid.FixedColor();
        return double(lineDots) / title.width();
    };
    EXPECT_GT(lineShare(2), 0.95);
    // Column 1 has no half line; its title text may still cross the middle, so it is only kept
    // under 60%.
    EXPECT_LT(lineShare(1), 0.6);
}

TEST_F(GridTest, OnlyValidBandsArePainted)
{
    grid.Columns().Add(QStringLiteral("账户别名"), 60);
    grid.SetFixRowHeight(40);
    // Each band is a title with first and last column; with four columns (0 to 3), only bands 0
    // and 5 are valid. Band 1 spans a single column, band 2 runs backwards, band 3 starts at -1
    // and band 4 ends past column 3.
    grid.SetColumnHeads({{QStringLiteral("付款人"), 1, 2},
                         {QStringLiteral("同一列"), 2, 2},
                         {QStringLiteral("倒置"), 3, 1},
                         {QStringLiteral("未设"), -1, 2},
                         {QStringLiteral("越界"), 1, 9},
                         {QStringLiteral("右侧"), 2, 3}});
    QList<int> bandsAsked;
    grid.OnGetColumnHeadText = [&bandsAsked](int band, QString& text) {
        bandsAsked.append(band);
        text += QStringLiteral("!");
    };
    paintedRows();
    EXPECT_EQ(bandsAsked, (QList<int>{0, 5}));
}

TEST_F(GridTest, CellColoursComeFromTheEvent)
{
    // Without a handler the default colour passed in comes back unchanged; the event only
    // overrides where it assigns.
    EXPECT_EQ(grid.GetCellColor(1, 1, Qt::white), QColor(Qt::white));
    grid.OnGetCellColor = [](int col, int row, QColor& color) {
        if (col == 1 && row == 2)
            color = Qt::red;
    };
    EXPECT_EQ(grid.GetCellColor(1, 2, Qt::white), QColor(Qt::red));
    EXPECT_EQ(grid.GetCellColor(2, 2, Qt::white), QColor(Qt::white));
}

TEST_F(GridTest, PaintedBackgrounds)
{
    setAccounts(numberedAccounts(5));
    grid.SetRowSelect(true);
    grid.SetRow(2);
    grid.OnGetCellColor = [](int col, int row, QColor& color) {
        if (col == 1 && row == 3)
            color = Qt::red;
    };
    const auto background = [this](int col, int row) {
        // The sample point is one pixel inside the cell's corner, so the grid line on the border
        // is not read.
        const QPoint corner = grid.CellRect(col, row).topLeft() + QPoint(1, 1);
        return image.pixelColor(grid.viewport()->mapTo(&grid, corner));
    };
    paintedRows();
    // RowSelect alone selects row 2 but paints it in the grid's plain colour; only DrawSelectColor
    // shows the highlight.
    EXPECT_EQ(background(2, 2), grid.Color()) << "selection unmarked without DrawSelectColor";
    EXPECT_EQ(background(1, 3), QColor(Qt::red));
    EXPECT_EQ(background(0, 3), grid.FixedColor());

    grid.SetDrawSelectColor(true);
    paintedRows();
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    EXPECT_EQ(background(1, 2), highlight);
    EXPECT_EQ(background(2, 2), highlight);
    // The highlight spans every non-fixed cell of the current row, while column 0 keeps
    // FixedColor.
    EXPECT_EQ(background(0, 2), grid.FixedColor()) << "fixed cells are never selected";
    EXPECT_EQ(background(2, 3), grid.Color());
}

TEST_F(GridTest, ClickShiftClickAndKeysSelectRowRanges)
{
    grid.SetRowSelect(true);
    grid.SetRangeSelect(true);
    setAccounts(numberedAccounts(20));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy rowChanges(&grid, &TZurevGrid::CurrentRowChanged);
    const auto centre = [this](int col, int row) { return grid.CellRect(col, row).center(); };

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(2, 3));
    // With RowSelect a click selects all non-fixed columns, 1 to 2, of the clicked row, whichever
    // column was hit.
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 3, 2, 3}));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(1, 7));
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 3, 2, 7}));
    EXPECT_EQ(grid.Row(), 7);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 3, 2, 8}));
    QTest::keyClick(&grid, Qt::Key_Up);
    // Up without Shift drops the range: the current row moves from 8 to 7, and the selection
    // shrinks to that row.
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 7, 2, 7}));
    // The four row changes are 3, 7, 8 and 7: the click, the shift-click, Shift+Down and Up.
    EXPECT_EQ(rowChanges.size(), 4);
    EXPECT_EQ(rowChanges.last().at(0).toInt(), 7);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(1, 0));
    EXPECT_EQ(grid.Row(), 7) << "a click on a title moves nothing";

    grid.SetRangeSelect(false);
    // With RangeSelect off, Shift is ignored and the click selects only row 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(1, 2));
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 2, 2}));
}

TEST_F(GridTest, KeysMoveAndScrollToTheCurrentRow)
{
    grid.SetRowSelect(true);
    setAccounts(numberedAccounts(1000));
    // End goes to the last data row, 1000, and scrolls so that it shows within the visible rows.
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.Row(), 1000);
    EXPECT_LE(grid.TopRow(), 1000);
    EXPECT_GE(grid.TopRow() + grid.VisibleRowCount(), 1001);
    QTest::keyClick(&grid, Qt::Key_PageUp);
    // PageUp moves the current row up by one screen of visible rows.
    EXPECT_EQ(grid.Row(), 1000 - grid.VisibleRowCount());
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST_F(GridTest, DoubleClickOnARowIsReported)
{
    setAccounts(numberedAccounts(5));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy doubleClicks(&grid, &TZurevGrid::CellDoubleClicked);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 4).center());
    // A double click on the title row is not reported, so only the (2, 4) one arrives.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 0).center());
    ASSERT_EQ(doubleClicks.size(), 1);
    EXPECT_EQ(doubleClicks[0].at(0).toInt(), 2);
    EXPECT_EQ(doubleClicks[0].at(1).toInt(), 4);
}

TEST_F(GridTest, DraggingATitleBorderSizesTheColumn)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    int notices = 0;
    grid.OnWidthChange = [&notices] { ++notices; };
    const QRect title = grid.CellRect(1, 0);
    // The pixel just right of column 1's title cell is its border, where pressing starts a resize.
    const QPoint border(title.right() + 1, title.center().y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, border);
    // The move is built by hand so that it carries the held left button; dragging 30 pixels takes
    // 150 to 180.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(30, 0)),
                     grid.viewport()->mapToGlobal(border + QPoint(30, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(grid.Columns()[1].Width(), 180);
    EXPECT_GE(notices, 1);
}

TEST_F(GridTest, SavedWidthsRoundTripThroughTheStore)
{
    grid.Columns().Add(QStringLiteral("账户类别"), 80);
    grid.Columns()[3].SetVisible(false);
    QMap<QString, QList<int>> store;
    const TSaveGridWidths save = [&store](const QString& key, const QList<int>& widths) {
        store[key] = widths;
    };
    const TLoadGridWidths load = [&store](const QString& key, int columnCount) {
        QList<int> widths = store.value(key);
        // Resizing pads with zeros, so an unknown key returns columnCount - 1 zero widths, and the
        // grid must leave those columns alone.
        widths.resize(columnCount - 1);
        return widths;
    };

    SaveGridLayout(grid, QStringLiteral("Batch"), save);
    // Only columns 1 to 3 are saved, and a hidden column is stored as -1.
    EXPECT_EQ(store[QStringLiteral("Batch")], (QList<int>{150, 150, -1})) << "column 0 is never kept";

    grid.Columns()[1].SetWidth(20);
    grid.Columns()[3].SetVisible(true);
    grid.Columns()[3].SetWidth(85);
    // Loading puts back 150 and hides column 3 again from its -1, overriding the widths set after
    // the save.
    LoadGridLayout(grid, QStringLiteral("Batch"), load);
    EXPECT_EQ(grid.Columns()[1].Width(), 150);
    EXPECT_FALSE(grid.Columns()[3].Visible());
    grid.Columns()[3].SetVisible(true);
    // Hiding through a layout keeps the width the column had before, 85, for when it is shown
    // again.
    EXPECT_EQ(grid.Columns()[3].Width(), 85) << "a column hidden by the layout shows again at its own width";

    grid.Columns()[2].SetWidth(99);
    LoadGridLayout(grid, QStringLiteral("Other"), load);
    EXPECT_EQ(grid.Columns()[2].Width(), 99) << "nothing saved keeps the width";
}

// The batch screen's way: widths kept in Grid.xml by the data service, read by a grid made anew.
TEST(ZurevGridLayout, WidthsSurviveGridXml)
{
    TempDataDir dir;
    const TDataMain data(dir.path());
    const auto designed = [](TZurevGrid& grid) {
        grid.Columns().Clear();
        grid.Columns().Add(QStringLiteral("序号"), 40);
        grid.Columns().Add(QStringLiteral("付款人名称"), 100);
        grid.Columns().Add(QStringLiteral("付款人账号"), 100);
        grid.Columns().Add(QStringLiteral("金额"), 100);
    };
    TZurevGrid before;
    designed(before);
    before.Columns()[0].SetWidth(55);
    before.Columns()[1].SetWidth(210);
    before.Columns()[3].SetVisible(false);
    // The data service's save and load are bound as the callbacks, so the widths go through its
    // store, not a test map.
    SaveGridLayout(before, QStringLiteral("Batch"), std::bind_front(&TDataMain::SaveGridWidths, &data));

    TZurevGrid after;
    designed(after);
    LoadGridLayout(after, QStringLiteral("Batch"), std::bind_front(&TDataMain::LoadGridWidths, &data));
    // The 55 given to column 0 is not restored; the new grid keeps its designed 40.
    EXPECT_EQ(after.Columns()[0].Width(), 40) << "the leading column is never kept";
    EXPECT_EQ(after.Columns()[1].Width(), 210);
    EXPECT_EQ(after.Columns()[2].Width(), 100);
    EXPECT_FALSE(after.Columns()[3].Visible());
    after.Columns()[3].SetVisible(true);
    // A column hidden by the loaded layout shows again at its designed 100.
    EXPECT_EQ(after.Columns()[3].Width(), 100);
}
