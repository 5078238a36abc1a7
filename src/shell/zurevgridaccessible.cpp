// What a screen reader sees of a callback grid: a table whose cells are asked for their text
// through the same events that painting uses. Cells are made only when asked for, so a table of
// a million rows costs what the reader reads.
//
// Table rows are the grid's data rows (the title rows are the column headers); table columns are
// the grid's columns that are not hidden. Children are numbered row by row over the title rows
// and then the data rows.
#include "shell/zurevgrid.h"

#include "shell/accessiblenotice.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLineEdit>
#include <QPointer>

#include <limits>
#include <utility>

namespace {

// Declared ahead because the cell's owner() returns the table type defined below it.
class TZurevGridAccessible;

// One cell, title or data, named by its grid row and grid column.
class TZurevGridCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // A cell is fixed to one grid row and grid column for its life; object() is null, so only
    // these coordinates identify it.
    TZurevGridCellAccessible(TZurevGrid* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    // A cell stays valid only while the grid exists, its row and column are within the counts and
    // its column is shown.
    bool isValid() const override { return live(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    // The parent is the grid's own interface, which the factory below makes a
    // TZurevGridAccessible.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const TZurevGrid* grid = live();
        if (t != QAccessible::Name || !grid)
            return {};
        // Only the Name text is given: title rows answer with TitleText and data rows with
        // GetCellText, so the reader hears what is painted.
        return isTitle(*grid) ? grid->TitleText(m_col, m_row) : grid->GetCellText(m_col, m_row);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const TZurevGrid* grid = live();
        const QRect cell = grid ? grid->CellRect(m_col, m_row) : QRect();
        // A hidden column or a cell scrolled out above or to the left has an empty rectangle and
        // reports none; otherwise the viewport position is mapped to the screen.
        if (cell.isEmpty())
            return {};
        return {grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }

    QAccessible::Role role() const override
    {
        const TZurevGrid* grid = live();
        // An invalid cell reports itself as a column header.
        if (!grid || isTitle(*grid))
            return QAccessible::ColumnHeader;
        // Fixed columns in the data rows, such as a row number, act as row headers.
        return m_col < grid->FixedCols() ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const TZurevGrid* grid = live();
        if (!grid) {
            state.invalid = true;
            return state;
        }
        // An empty CellRect never intersects the viewport, so scrolled-out cells count as
        // offscreen too.
        if (!grid->viewport()->rect().intersects(grid->CellRect(m_col, m_row)) || !grid->isVisible()) {
            state.invisible = true;
            state.offscreen = true;
        }
        // Title cells are neither selectable nor focusable.
        if (isTitle(*grid))
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = grid->hasFocus() && grid->Row() == m_row && grid->Col() == m_col;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        const TZurevGrid* grid = live();
        // Only data cells expose the table cell interface; title cells are plain headers.
        if (t == QAccessible::TableCellInterface && grid && !isTitle(*grid))
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // --- QAccessibleTableCellInterface (data cells only).
    bool isSelected() const override
    {
        const TZurevGrid* grid = live();
        // Fixed-column cells are never reported selected, even when their row is in the selection.
        return grid && !isTitle(*grid) && m_col >= grid->FixedCols() &&
               grid->Selection().Contains(m_col, m_row);
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    int columnIndex() const override;
    int rowIndex() const override
    {
        const TZurevGrid* grid = live();
        // The table row number: with one fixed row, grid row 3 is table row 2, and title cells
        // come out negative.
        return grid ? m_row - grid->FixedRows() : -1;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    QAccessibleInterface* table() const override { return parent(); }

    int GridRow() const { return m_row; }
    int GridCol() const { return m_col; }

private:
    // The grid while the cell is still in it, else nullptr.
    const TZurevGrid* live() const
    {
        const TZurevGrid* grid = m_grid.data();
        // When the counts shrink or the column is hidden, the cell goes invalid rather than naming
        // another cell.
        if (!grid || m_row >= grid->RowCount() || m_col >= grid->ColCount() ||
            !grid->Columns()[m_col].Visible())
            return nullptr;
        return grid;
    }
    bool isTitle(const TZurevGrid& grid) const { return m_row < grid.FixedRows(); }
    TZurevGridAccessible* owner() const;

    QPointer<TZurevGrid> m_grid;
    const int m_row;
    const int m_col;
};

class TZurevGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TZurevGridAccessible(TZurevGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Every cell interface this table registered is deleted with it.
    ~TZurevGridAccessible() override { dropCells(); }

    TZurevGrid* grid() const { return static_cast<TZurevGrid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // --- Children: every cell, the title rows first.
    int childCount() const override
    {
        // The product is taken in 64 bits and capped at the int maximum: 1,000,001 rows by 3000
        // visible columns would pass it and give 2147483647.
        const qint64 count = qint64(grid()->RowCount()) * visibleColumns().size();
        return int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    }
    QAccessibleInterface* child(int index) const override
    {
        const QList<int> columns = visibleColumns();
        if (index < 0 || columns.isEmpty())
            return nullptr;
        // Children run row by row over the visible columns: with visible columns {0, 2, 3}, index
        // 7 is grid row 2, grid column 2.
        const int row = index / int(columns.size());
        if (row >= grid()->RowCount())
            return nullptr;
        return cell(row, columns[index % columns.size()]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The open in-place editor is counted as the current cell's child.
        if (child && child->object() && child->object() == grid()->Editor())
            return childIndex(grid()->Row(), grid()->Col());
        const auto* cell = dynamic_cast<const TZurevGridCellAccessible*>(child);
        // Stale cells and cells of another table are not children of this one.
        if (!cell || !cell->isValid() || cell->parent() != this)
            return -1;
        return childIndex(cell->GridRow(), cell->GridCol());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QPoint at = grid()->MouseCoord(local);
        // The point must be inside the viewport and over a cell; MouseCoord gives the column in x
        // and the row in y.
        if (at.x() < 0 || !grid()->viewport()->rect().contains(local))
            return nullptr;
        return cell(at.y(), at.x());
    }

    // --- QAccessibleTableInterface: rows are data rows, columns the visible columns.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Title rows are headers, not table rows.
    int rowCount() const override { return grid()->RowCount() - grid()->FixedRows(); }
    int columnCount() const override { return int(visibleColumns().size()); }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const QList<int> columns = visibleColumns();
        if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
            return nullptr;
        // Table row 0 is the first grid row under the titles.
        return cell(row + grid()->FixedRows(), columns[column]);
    }
    QString columnDescription(int column) const override
    {
        const QList<int> columns = visibleColumns();
        // The last title row names each column; a grid without title rows has no descriptions.
        if (column < 0 || column >= columns.size() || grid()->FixedRows() == 0)
            return {};
        return grid()->TitleText(columns[column], grid()->FixedRows() - 1);
    }
    QString rowDescription(int) const override { return {}; }

    // The selection: whole rows when the grid selects rows, otherwise a block of cells.
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        const TGridRect selection = grid()->Selection();
        QList<QAccessibleInterface*> cells;
        // Every selected row crossed with the visible columns inside Left..Right; hidden columns
        // are skipped.
        for (int row = selection.Top; row <= selection.Bottom; ++row) {
            for (int col : visibleColumns()) {
                if (col >= selection.Left && col <= selection.Right)
                    cells.append(cell(row, col));
            }
        }
        return cells;
    }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        // Rows count as selected only in row-select mode; a cell block selects no rows.
        if (!grid()->RowSelect())
            return rows;
        const TGridRect selection = grid()->Selection();
        for (int row = selection.Top; row <= selection.Bottom; ++row)
            rows.append(row - grid()->FixedRows());
        return rows;
    }
    bool isRowSelected(int row) const override
    {
        const TGridRect selection = grid()->Selection();
        const int gridRow = row + grid()->FixedRows();
        // In row-select mode the table row is selected when it lies between the selection's top
        // and bottom grid rows.
        return grid()->RowSelect() && gridRow >= selection.Top && gridRow <= selection.Bottom;
    }
    // Selecting a row moves the current cell to it, as a click does.
    bool selectRow(int row) override
    {
        const int gridRow = row + grid()->FixedRows();
        grid()->FocusCell(grid()->Col(), gridRow);
        // True only when the grid accepted the move; a row out of range or refused by SelectCell
        // gives false.
        return grid()->Row() == gridRow;
    }
    bool unselectRow(int) override { return false; } // there is always a current row
    // Columns are never selectable as a whole.
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Rows now stand for other records: the cells made so far are dropped.
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        // Inserted or removed rows shift which record a grid row shows, so the cached cells are
        // dropped; a DataChanged event, sent when the count stays the same, keeps them.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            dropCells();
    }

    // The current cell while the clerk types in it is the in-place editor: an editable text named
    // by the column, found wherever the cell is (child, cellAt, focus).
    QAccessibleInterface* cell(int row, int col) const
    {
        QLineEdit* editor = grid()->Editor();
        // While the editor is open it stands in for the current cell everywhere a cell is looked
        // up.
        if (editor && row == grid()->Row() && col == grid()->Col())
            return QAccessible::queryAccessibleInterface(editor);
        return madeCell(row, col);
    }
    QAccessibleInterface* focusChild() const override
    {
        // The current cell is the focus child while the editor is open or the grid has focus.
        if (grid()->Editor() || grid()->hasFocus())
            return cell(grid()->Row(), grid()->Col());
        return QAccessibleWidget::focusChild();
    }

    TZurevGridCellAccessible* madeCell(int row, int col) const
    {
        // The row fills the high 32 bits and the column the low ones: row 5, column 3 gives (5 <<
        // 32) | 3.
        const quint64 key = (quint64(quint32(row)) << 32) | quint32(col);
        // A cached cell is looked up by its id, so the same interface comes back each time;
        // QHash::value gives 0 for a missing key.
        if (const QAccessible::Id id = m_cells.value(key))
            return static_cast<TZurevGridCellAccessible*>(QAccessible::accessibleInterface(id));
        // At the cap the whole cache is dropped, deleting every cell handed out so far, before the
        // new one is made.
        if (m_cells.size() >= kMaxCells)
            dropCells();
        auto* made = new TZurevGridCellAccessible(grid(), row, col);
        // The cell is registered with QAccessible and kept by id; dropCells deletes it through
        // that id.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int childIndex(int row, int col) const
    {
        const QList<int> columns = visibleColumns();
        // A hidden column has no child index.
        const qsizetype column = columns.indexOf(col);
        if (column < 0)
            return -1;
        const qint64 index = qint64(row) * columns.size() + column;
        // An index past the int range is reported as none.
        return index > std::numeric_limits<int>::max() ? -1 : int(index);
    }

    QList<int> visibleColumns() const
    {
        QList<int> columns;
        // Recomputed on every call from the columns' Visible flags, so the list always matches the
        // grid at that moment.
        for (int col = 0; col < grid()->ColCount(); ++col) {
            if (grid()->Columns()[col].Visible())
                columns.append(col);
        }
        return columns;
    }

private:
    // A reader walking a long list would otherwise keep a cell for every row it passed.
    static constexpr qsizetype kMaxCells = 20000;

    void dropCells() const
    {
        // The member is emptied before any interface is deleted, so the loop works on its own
        // copy.
        const QHash<quint64, QAccessible::Id> cells = std::exchange(m_cells, {});
        for (const QAccessible::Id id : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    mutable QHash<quint64, QAccessible::Id> m_cells;
};

TZurevGridAccessible* TZurevGridCellAccessible::owner() const
{
    return dynamic_cast<TZurevGridAccessible*>(parent());
}

int TZurevGridCellAccessible::columnIndex() const
{
    const TZurevGridAccessible* table = owner();
    // The table position among the visible columns, or -1 without a table parent.
    return table ? int(table->visibleColumns().indexOf(m_col)) : -1;
}

QList<QAccessibleInterface*> TZurevGridCellAccessible::columnHeaderCells() const
{
    QList<QAccessibleInterface*> headers;
    const TZurevGrid* grid = live();
    const TZurevGridAccessible* table = owner();
    if (!grid || !table)
        return headers;
    // Every title row over this column, top first.
    for (int row = 0; row < grid->FixedRows(); ++row)
        headers.append(table->cell(row, m_col));
    return headers;
}

// The fixed columns (a row number, say) head the rows of the scrollable ones.
QList<QAccessibleInterface*> TZurevGridCellAccessible::rowHeaderCells() const
{
    QList<QAccessibleInterface*> headers;
    const TZurevGrid* grid = live();
    const TZurevGridAccessible* table = owner();
    // Cells of the fixed columns have no row headers of their own.
    if (!grid || !table || m_col < grid->FixedCols())
        return headers;
    for (int col = 0; col < grid->FixedCols(); ++col) {
        if (grid->Columns()[col].Visible())
            headers.append(table->cell(m_row, col));
    }
    return headers;
}

QAccessibleInterface* gridAccessibleFactory(const QString&, QObject* object)
{
    // Only grids get this table; returning null for any other object leaves it to other factories.
    if (auto* grid = qobject_cast<TZurevGrid*>(object))
        return new TZurevGridAccessible(grid);
    return nullptr;
}

// The child index of the current cell, for focus and selection events.
int currentChildIndex(TZurevGrid* grid)
{
    auto* table = dynamic_cast<TZurevGridAccessible*>(QAccessible::queryAccessibleInterface(grid));
    // -1 when the grid's interface is not this table or the current column is hidden.
    return table ? table->childIndex(grid->Row(), grid->Col()) : -1;
}

} // namespace

void TZurevGrid::InstallAccessibility()
{
    // The static local installs the factory once per process, though every grid constructor calls
    // this.
    static const bool installed = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Sent whether or not a reader is active: the events are cheap and the table interface is made once.
void TZurevGrid::notifyAccessibleRows(int oldRowCount)
{
    using Change = QAccessibleTableModelChangeEvent;
    const int fixed = m_fixedRows;
    Change event(this, Change::DataChanged);
    if (m_rowCount > oldRowCount) {
        // In table rows: with one fixed row, growing from 2 to 6 rows reports rows 1 to 4
        // inserted.
        event.setModelChangeType(Change::RowsInserted);
        event.setFirstRow(oldRowCount - fixed);
        event.setLastRow(m_rowCount - 1 - fixed);
    } else if (m_rowCount < oldRowCount) {
        // Shrinking from 6 to 2 rows with one fixed row reports table rows 1 to 4 removed.
        event.setModelChangeType(Change::RowsRemoved);
        event.setFirstRow(m_rowCount - fixed);
        event.setLastRow(oldRowCount - 1 - fixed);
    } else {
        // At an unchanged count the event stays DataChanged over all data rows, which modelChange
        // lets pass without dropping cells.
        event.setFirstRow(0);
        event.setLastRow(m_rowCount - 1 - fixed);
    }
    TellAssistiveTechnology(event);
}

void TZurevGrid::notifyAccessibleCurrent()
{
    const int child = currentChildIndex(this);
    // No event goes out when the current cell has no child index.
    if (child < 0)
        return;
    // A Selection event is sent on every move; Focus follows only while the grid has keyboard
    // focus.
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(child);
    TellAssistiveTechnology(selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(child);
        TellAssistiveTechnology(focus);
    }
}
