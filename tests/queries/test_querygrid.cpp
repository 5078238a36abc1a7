/*
 * Tests TQueryGrid bound to a TRecordSet: header clicks that sort and mark the title, row colours
 * and money formatting, and Ctrl-click selection that follows records through a sort. It also
 * covers the accessible table interface, an emptied set, and column widths and order kept per
 * screen key in param/Grid.xml. The fixture fills three records, binds the grid to them and shows
 * it. Mouse clicks are computed from real header and cell geometry.
 */
#include "shell/datamain.h"
#include "shell/querygrid.h"
#include "shell/recordset.h"
#include "support/tempdir.h"

#include <QAccessible>
#include <QColor>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each column gives a title, an empty second value and a design width. The layout test expects 100
// for 金额 while nothing is saved.
QList<TQueryColumn> dealColumns()
{
    return {{QStringLiteral("凭证号"), {}, 80},
            {QStringLiteral("金额"), {}, 100},
            {QStringLiteral("币种"), {}, 80}};
}

class QueryGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        set.AddTextField(QStringLiteral("凭证号"));
        set.AddCurrencyField(QStringLiteral("金额"));
        set.AddTextField(QStringLiteral("币种"));
        set.DisableControls();
        // Amounts 300, 1234.5 and 20 sort ascending as A003, A001, A002. Currency codes 14, 01 and
        // 33 sort as A002, A001, A003.
        set.AppendTexts({QStringLiteral("A001"), QStringLiteral("300"), QStringLiteral("14")});
        set.AppendTexts({QStringLiteral("A002"), QStringLiteral("1234.5"), QStringLiteral("01")});
        set.AppendTexts({QStringLiteral("A003"), QStringLiteral("20"), QStringLiteral("33")});
        set.First();
        set.EnableControls();
        // The grid is bound only after the set is filled and placed on its first record.
        grid.SetDataSet(&set);
        grid.SetColumns(dealColumns());
        grid.resize(500, 300);
        grid.show();
        // Waiting for the window to be exposed makes header positions and visualRect valid for the
        // clicks below.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    void clickTitle(int column)
    {
        QHeaderView* header = grid.horizontalHeader();
        // Aims at the middle of the section in viewport coordinates taken from
        // sectionViewportPosition, so the click hits the right title wherever the section sits.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Clicks the centre of the row's first cell.
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    QStringList vouchers() const
    {
        QStringList values;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            values.append(grid.model()->index(row, 0).data().toString());
        return values;
    }

    TRecordSet set;
    TQueryGrid grid;
};

TEST_F(QueryGridTest, TitleClicksToggleTheSortAndItsMarkers)
{
    // The first click sorts ascending with ▲ and the second descending with ▼. Clicking another
    // column moves the marker there and restores the old title.
    clickTitle(1);
    EXPECT_EQ(grid.Title(1), QStringLiteral("▲金额"));
    EXPECT_EQ(vouchers(), QStringList({u"A003"_qs, u"A001"_qs, u"A002"_qs}));
    clickTitle(1);
    EXPECT_EQ(grid.Title(1), QStringLiteral("▼金额"));
    EXPECT_EQ(vouchers(), QStringList({u"A002"_qs, u"A001"_qs, u"A003"_qs}));
    clickTitle(2);
    EXPECT_EQ(grid.Title(2), QStringLiteral("▲币种"));
    EXPECT_EQ(grid.Title(1), QStringLiteral("金额"));
    // The model's header data carries the marker too, not only Title.
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("▲币种"));
    EXPECT_EQ(vouchers(), QStringList({u"A002"_qs, u"A001"_qs, u"A003"_qs}));

    grid.ClearSortMarkers();
    EXPECT_EQ(grid.Title(2), QStringLiteral("币种"));
}

TEST_F(QueryGridTest, PaintsAlternateRowsBlueOnBlue)
{
    const QAbstractItemModel* model = grid.model();
    // Rows 0 and 1 have different blue backgrounds, alternating. Row 2 of the amount column has a
    // blue foreground.
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(231, 243, 255));
    EXPECT_EQ(model->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(214, 231, 255));
    EXPECT_EQ(model->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // The currency field is shown with a thousands separator and two decimals: 1234.5 becomes
    // "1,234.50".
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("1,234.50"));
    EXPECT_EQ(grid.toolTip(), QStringLiteral("按住Ctrl,选择要打印的数据或单击右键选择打印全部数据"));
}

TEST_F(QueryGridTest, CtrlClicksKeepSeveralRowsThroughASort)
{
    int clicked = -1;
    // cellClicked reports the clicked row. A click also moves the set's current record, as the
    // CurrentText checks show.
    QObject::connect(&grid, &TQueryGrid::cellClicked, [&clicked](int row) { clicked = row; });
    clickRow(0);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(set.CurrentText(QStringLiteral("凭证号")), QStringLiteral("A001"));
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), QList<int>({0, 2}));
    EXPECT_EQ(set.CurrentText(QStringLiteral("凭证号")), QStringLiteral("A003"));

    // After sorting by amount, A003 (record 2) is in row 0 and A001 (record 0) in row 1.
    // SelectedRows gives {0, 1}; SelectedRecords maps them in row order to {2, 0}.
    grid.SortByTitle(1); // 金额 ascending: A003, A001, A002
    EXPECT_EQ(grid.SelectedRows(), QList<int>({0, 1}));
    EXPECT_EQ(grid.SelectedRecords(), QList<int>({2, 0})) << "the same records, in the rows' order";

    // Row 2 now holds A002, which is record 1.
    clickRow(2);
    EXPECT_EQ(grid.SelectedRecords(), QList<int>({1})) << "a plain click selects one row";
}

TEST_F(QueryGridTest, IsAnAccessibleTableOfRowsCellsAndSelection)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->columnCount(), 3);
    EXPECT_EQ(cells->columnDescription(1), QStringLiteral("金额"));
    QAccessibleInterface* cell = cells->cellAt(2, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("A003"));

    clickRow(1);
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(cells->selectedRowCount(), 2);
    // Rows 1 and 2 are A002 and A003 before any sort.
    EXPECT_EQ(cells->selectedRows(), QList<int>({1, 2}));

    grid.SortByTitle(1);
    // The accessible column description includes the sort marker. After the sort, cell 0,0 holds
    // A003.
    EXPECT_EQ(cells->columnDescription(1), QStringLiteral("▲金额"));
    EXPECT_EQ(cells->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("A003"));
}

TEST_F(QueryGridTest, EmptyingTheSetLeavesAnEmptyGrid)
{
    // Emptying the set leaves no rows. Sorting the empty grid still puts the marker on the title
    // and selects nothing.
    set.EmptyDataSet();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    grid.SortByTitle(0);
    EXPECT_EQ(grid.Title(0), QStringLiteral("▲凭证号"));
    EXPECT_TRUE(grid.SelectedRows().isEmpty());
}

TEST(QueryGridLayout, WidthsAndOrderComeBackInTheNextRun)
{
    TempDataDir dir;
    // A saved section of another grid exists beforehand, so saving must keep it untouched.
    dir.write(QStringLiteral("param/Grid.xml"), "<Grids><Batch><Col1>77</Col1></Batch></Grids>");
    TDataMain data(dir.path());
    TRecordSet set;
    {
        TQueryGrid grid;
        grid.SetDataSet(&set);
        grid.SetColumns(dealColumns());
        // Ties the grid's layout to the key "DealLink" in data's parameter files.
        grid.RememberLayout(data, QStringLiteral("DealLink"));
        EXPECT_EQ(grid.columnWidth(1), 100) << "the design width while nothing is saved";
        grid.setColumnWidth(1, 145);
        grid.horizontalHeader()->moveSection(2, 0); // 币种 first
    }                                               // saved as the grid goes
    const QByteArray saved = dir.read(QStringLiteral("param/Grid.xml"));
    EXPECT_TRUE(saved.contains("<Batch><Col1>77</Col1></Batch>")) << saved.constData();

    TQueryGrid grid;
    grid.SetDataSet(&set);
    grid.SetColumns(dealColumns());
    grid.RememberLayout(data, QStringLiteral("DealLink"));
    // Column 0 keeps its design width 80, and column 1 comes back as 145. Visual position 0 holds
    // logical column 2 and position 1 holds column 0.
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.columnWidth(1), 145);
    EXPECT_EQ(grid.horizontalHeader()->logicalIndex(0), 2);
    EXPECT_EQ(grid.horizontalHeader()->logicalIndex(1), 0);

    TQueryGrid other; // a grid of another screen keeps its own layout
    // This grid has no data set; SetColumns and RememberLayout still apply the design widths and
    // order.
    other.SetColumns(dealColumns());
    other.RememberLayout(data, QStringLiteral("DetailLink"));
    EXPECT_EQ(other.columnWidth(1), 100);
    EXPECT_EQ(other.horizontalHeader()->logicalIndex(0), 0);
}

} // namespace
