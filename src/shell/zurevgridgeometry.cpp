// Where rows and columns of a callback grid lie. Rows have one height for the fixed rows and
// one for the data rows, so a row's place is arithmetic and nothing is kept per row.
#include "shell/zurevgrid.h"

#include <QScrollBar>

#include <climits>

int TZurevGrid::columnExtent(int col) const
{
    // A hidden column has width -1, so its extent is 0 and it takes no room; a visible column adds
    // one grid line.
    return std::max(0, m_columns[col].Width() + GridLineWidth);
}

int TZurevGrid::rowHeight(int row) const
{
    return row < m_fixedRows ? m_fixRowHeight : m_rowHeight;
}

int TZurevGrid::fixedRowsHeight() const
{
    return m_fixedRows * (m_fixRowHeight + GridLineWidth);
}

int TZurevGrid::fixedColsWidth() const
{
    int width = 0;
    for (int col = 0; col < m_fixedCols && col < ColCount(); ++col)
        width += columnExtent(col);
    return width;
}

int TZurevGrid::TopRow() const
{
    // The vertical scroll bar's value counts data rows scrolled away, so 0 puts the first data row
    // just under the fixed rows.
    return m_fixedRows + verticalScrollBar()->value();
}

void TZurevGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row - m_fixedRows);
}

int TZurevGrid::LeftCol() const
{
    return m_fixedCols + horizontalScrollBar()->value();
}

void TZurevGrid::SetLeftCol(int col)
{
    horizontalScrollBar()->setValue(col - m_fixedCols);
}

int TZurevGrid::VisibleRowCount() const
{
    // Only whole data rows below the fixed rows are counted; a partly shown last row is not.
    return std::max(0, (viewport()->height() - fixedRowsHeight()) / (m_rowHeight + GridLineWidth));
}

int TZurevGrid::rowY(int row) const
{
    if (row < m_fixedRows)
        return row * (m_fixRowHeight + GridLineWidth);
    // Rows above TopRow get a negative y; CellRect turns those into an empty rectangle.
    return fixedRowsHeight() + (row - TopRow()) * (m_rowHeight + GridLineWidth);
}

int TZurevGrid::columnX(int col) const
{
    if (col < m_fixedCols) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += columnExtent(c);
        return x;
    }
    // INT_MIN marks a scrollable column scrolled out to the left; CellRect tests for it.
    if (col < LeftCol())
        return INT_MIN;
    int x = fixedColsWidth();
    for (int c = LeftCol(); c < col; ++c)
        x += columnExtent(c);
    return x;
}

QRect TZurevGrid::CellRect(int col, int row) const
{
    // Out-of-range cells, hidden columns and data rows scrolled above the top get an empty
    // rectangle; rows below the viewport still get one.
    if (col < 0 || col >= ColCount() || row < 0 || row >= m_rowCount || m_columns[col].Width() < 0 ||
        (row >= m_fixedRows && row < TopRow()))
        return {};
    const int x = columnX(col);
    if (x == INT_MIN)
        return {};
    return {x, rowY(row), m_columns[col].Width(), rowHeight(row)};
}

int TZurevGrid::rowAt(int y) const
{
    if (y < 0)
        return -1;
    // Example with a row pitch of 21 pixels for both kinds and one fixed row: y 50 gives TopRow()
    // + (50 - 21) / 21, which is TopRow() + 1.
    const int row = y < fixedRowsHeight()
                        ? y / (m_fixRowHeight + GridLineWidth)
                        : TopRow() + (y - fixedRowsHeight()) / (m_rowHeight + GridLineWidth);
    return row < m_rowCount ? row : -1;
}

int TZurevGrid::colAt(int x) const
{
    if (x < 0)
        return -1;
    int right = 0;
    // right keeps growing across both loops, so the scrollable columns continue from the fixed
    // columns' right edge; a hidden column adds 0 and so is never hit.
    const auto hit = [&](int col) { return x < (right += columnExtent(col)); };
    for (int col = 0; col < m_fixedCols && col < ColCount(); ++col) {
        if (hit(col))
            return col;
    }
    for (int col = LeftCol(); col < ColCount(); ++col) {
        if (hit(col))
            return col;
    }
    return -1;
}

QPoint TZurevGrid::MouseCoord(const QPoint& pos) const
{
    const int col = colAt(pos.x());
    const int row = rowAt(pos.y());
    if (col < 0 || row < 0)
        return {-1, -1};
    return {col, row};
}

int TZurevGrid::sizingBorderAt(const QPoint& pos) const
{
    constexpr int grip = 3;
    // Only the title rows have sizing grips, within 3 pixels of a visible column's right edge; the
    // leftmost match wins.
    if (pos.y() < 0 || pos.y() >= fixedRowsHeight())
        return -1;
    for (int col = 0; col < ColCount(); ++col) {
        const QRect cell = CellRect(col, 0);
        if (cell.isNull() || !m_columns[col].Visible())
            continue;
        if (std::abs(pos.x() - (cell.x() + cell.width())) <= grip)
            return col;
    }
    return -1;
}

int TZurevGrid::nextVisibleCol(int from, int step) const
{
    // Fixed columns are never returned. With no visible column in that direction, from itself
    // comes back, which callers compare against to find the edge.
    for (int col = from + step; col >= m_fixedCols && col < ColCount(); col += step) {
        if (m_columns[col].Visible())
            return col;
    }
    return from;
}

int TZurevGrid::maxTopRow() const
{
    // At least one row stays on screen, and the top never goes above the first data row.
    return std::max(m_fixedRows, m_rowCount - std::max(1, VisibleRowCount()));
}

// The leftmost column from which the remaining columns all fit in the viewport.
int TZurevGrid::maxLeftCol() const
{
    const int room = viewport()->width() - fixedColsWidth();
    int col = ColCount() - 1;
    if (col < m_fixedCols)
        return m_fixedCols;
    int used = columnExtent(col);
    // Columns are taken from the right while they still fit; when even the last one does not fit
    // alone, it is still returned.
    while (col - 1 >= m_fixedCols && used + columnExtent(col - 1) <= room)
        used += columnExtent(--col);
    return col;
}

void TZurevGrid::updateScrollBars()
{
    // The ranges count the rows and columns scrolled away, the same units TopRow and LeftCol read
    // from the values.
    verticalScrollBar()->setRange(0, maxTopRow() - m_fixedRows);
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    horizontalScrollBar()->setRange(0, maxLeftCol() - m_fixedCols);
    horizontalScrollBar()->setPageStep(1);
}

void TZurevGrid::scrollIntoView(Cell cell)
{
    if (cell.row >= m_fixedRows) {
        const int visible = std::max(1, VisibleRowCount());
        if (cell.row < TopRow())
            SetTopRow(cell.row);
        else if (cell.row >= TopRow() + visible)
            SetTopRow(cell.row - visible + 1);
    }
    if (cell.col >= m_fixedCols) {
        if (cell.col < LeftCol())
            SetLeftCol(cell.col);
        // Scrolls one column at a time until the cell's right edge fits; when LeftCol stops
        // changing, the scroll bar is at its maximum and the loop ends.
        while (LeftCol() < cell.col && columnX(cell.col) + columnExtent(cell.col) > viewport()->width()) {
            const int before = LeftCol();
            SetLeftCol(before + 1);
            if (LeftCol() == before)
                break;
        }
    }
}

void TZurevGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TZurevGrid::scrollContentsBy(int, int)
{
    // The offsets are not used: painting derives every position from the scroll bar values, so
    // repainting the whole viewport is enough.
    viewport()->update();
}
