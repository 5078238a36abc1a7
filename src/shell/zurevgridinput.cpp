// Mouse and keyboard of the callback grid: clicks and keys move the current cell (Shift extends
// the selection when ranges are allowed), title borders are dragged to size columns.
#include "shell/zurevgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>

void TZurevGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    // With sizing on, m_sizingCol gets the grabbed column or -1 from sizingBorderAt; the start x
    // and start width let mouseMoveEvent size the column by the drag offset.
    if (m_colSizing && (m_sizingCol = sizingBorderAt(pos)) >= 0) {
        m_sizingStartX = pos.x();
        m_sizingStartWidth = m_columns[m_sizingCol].Width();
        return;
    }
    const QPoint cell = MouseCoord(pos);
    // Clicks on fixed cells or outside the cells (-1) leave the current cell where it is.
    if (cell.x() < m_fixedCols || cell.y() < m_fixedRows)
        return;
    moveCurrent({cell.x(), cell.y()}, event->modifiers().testFlag(Qt::ShiftModifier));
    // A following drag extends the selection only when ranges are allowed.
    m_selecting = m_rangeSelect;
}

void TZurevGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0) {
        // The width never drops below 1, so a drag cannot hide the column; from width 64 at x 100,
        // the pointer at x 80 gives 44.
        m_columns[m_sizingCol].SetWidth(std::max(1, m_sizingStartWidth + pos.x() - m_sizingStartX));
        return;
    }
    if (m_selecting && event->buttons().testFlag(Qt::LeftButton)) {
        const QPoint cell = MouseCoord(pos);
        if (cell.x() >= m_fixedCols && cell.y() >= m_fixedRows)
            moveCurrent({cell.x(), cell.y()}, true);
        return;
    }
    if (m_colSizing && sizingBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

void TZurevGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends any sizing drag or drag selection.
    m_sizingCol = -1;
    m_selecting = false;
    event->accept();
}

void TZurevGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint cell = MouseCoord(pos);
    // Double clicks on the title rows or on a sizing border are ignored. The editor opens only on
    // the current cell, while the signal fires for any data-row cell, fixed columns included.
    if (event->button() != Qt::LeftButton || cell.y() < m_fixedRows ||
        (m_colSizing && sizingBorderAt(pos) >= 0))
        return;
    if (m_editing && cell == QPoint(m_current.col, m_current.row))
        OpenEditor();
    Q_EMIT CellDoubleClicked(cell.x(), cell.y());
}

void TZurevGrid::keyPressEvent(QKeyEvent* event)
{
    // While editing, F2, Enter and printable keys open the editor and do not move the current
    // cell.
    if (m_editing && editKey(event))
        return;
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const int page = std::max(1, VisibleRowCount());
    const int firstRow = m_fixedRows;
    const int lastRow = m_rowCount - 1;
    Cell target = m_current;
    switch (event->key()) {
    case Qt::Key_Up:
        --target.row;
        break;
    case Qt::Key_Down:
        ++target.row;
        break;
    case Qt::Key_PageUp:
        target.row -= page;
        break;
    case Qt::Key_PageDown:
        target.row += page;
        break;
    case Qt::Key_Home:
        // In row-select mode Home and End always go to the first or last data row; otherwise they
        // go to the first or last visible scrollable column.
        if (control || m_rowSelect)
            target.row = firstRow;
        else
            target.col = nextVisibleCol(m_fixedCols - 1, 1);
        break;
    case Qt::Key_End:
        if (control || m_rowSelect)
            target.row = lastRow;
        else
            target.col = nextVisibleCol(ColCount(), -1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // In row-select mode Left and Right scroll the view and leave the current column alone.
        if (m_rowSelect)
            SetLeftCol(LeftCol() + step);
        else
            target.col = nextVisibleCol(target.col, step);
        break;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Clamping keeps every move inside the data rows, so PageDown near the end lands on the last
    // row.
    target.row = std::clamp(target.row, firstRow, lastRow);
    moveCurrent(target, event->modifiers().testFlag(Qt::ShiftModifier));
}

void TZurevGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    notifyAccessibleCurrent();
}

void TZurevGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
