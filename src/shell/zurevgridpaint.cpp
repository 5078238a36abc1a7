// Painting of the callback grid: only the cells inside the viewport are visited, so a repaint
// asks for one screenful of texts whatever the row count.
#include "shell/zurevgrid.h"
#include "shell/zurevgridtext.h"

#include <QPaintEvent>
#include <QPainter>

#include <vector>

// The text is returned unchanged when its advance fits the cell width. Otherwise a clip column
// gets OverflowMarks(text) and any other column gets the text elided at the right to the cell
// width. For example, a 40-pixel cell holding text 55 pixels wide gets an ellipsis form no wider
// than 40. The rect is always the cell itself.
TCellTextLayout LayoutCellText(const QFontMetrics& metrics, const QRect& cell, const QString& text,
                               Qt::AlignmentFlag alignment, bool clip)
{
    const int flags = alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    if (metrics.horizontalAdvance(text) <= cell.width())
        return {text, cell, flags};
    if (clip)
        return {OverflowMarks(text), cell, flags};
    return {metrics.elidedText(text, Qt::ElideRight, cell.width()), cell, flags};
}

// Lives for a single paint pass and holds references to the grid and the QPainter, so it must not
// outlive either. collectColumns fills m_columns before any row is painted.
class TZurevGrid::Painter
{
public:
    // The selection is taken once here, so every cell of the pass is tested against the same
    // snapshot. The data grid line is Midlight darkened with factor 115.
    Painter(const TZurevGrid& grid, QPainter& painter)
        : m_grid(grid), m_painter(painter), m_selection(grid.Selection()),
          m_dataLine(grid.palette().color(QPalette::Midlight).darker(115)),
          m_fixedLine(grid.palette().color(QPalette::Mid))
    {}

    // The order matters. The background comes first, and the columns are collected before the rows
    // because paintRow walks m_columns. Fixed rows are painted before the scrollable rows from
    // TopRow, and the bands come after all rows so they lie over the title cells. The focus frame
    // is drawn last so nothing covers it.
    void paint(const QRect& area)
    {
        m_painter.fillRect(area, m_grid.m_color);
        collectColumns();
        for (int row = 0; row < m_grid.m_fixedRows; ++row)
            paintRow(row, area);
        const int lastRow = lastVisibleRow();
        for (int row = m_grid.TopRow(); row <= lastRow; ++row)
            paintRow(row, area);
        paintBands();
        if (m_grid.hasFocus() || m_grid.Editing())
            paintFocus();
    }

private:
    // A visible column: its index, its left edge in viewport pixels, and the width its cell is
    // painted with.
    struct Span
    {
        int col;
        int x;
        int width;
    };

    // The fixed columns, then the scrollable ones from LeftCol up to the right edge; hidden
    // columns take no room and are left out.
    void collectColumns()
    {
        const int right = m_grid.viewport()->width();
        int x = 0;
        // A column with a negative Width is not painted, but x still advances by columnExtent. The
        // next column's position therefore comes from columnExtent alone.
        const auto take = [&](int col) {
            const int width = m_grid.m_columns[col].Width();
            if (width >= 0)
                m_columns.push_back({col, x, width});
            x += m_grid.columnExtent(col);
        };
        // The ColCount bound keeps a fixed-column count larger than the column count from indexing
        // past m_columns.
        for (int col = 0; col < m_grid.m_fixedCols && col < m_grid.ColCount(); ++col)
            take(col);
        // The loop stops at the first column starting at or past the right edge, so a column cut
        // by the edge is still painted.
        for (int col = m_grid.LeftCol(); col < m_grid.ColCount() && x < right; ++col)
            take(col);
    }

    int lastVisibleRow() const
    {
        const int step = m_grid.m_rowHeight + GridLineWidth;
        // This is a ceiling division, so a partly shown row counts. For example, with a step of 18
        // and 170 pixels below the fixed rows, (170 + 17) / 18 gives 10 rows. The result is capped
        // at the last row, and with no rows it is -1, so the loop does not run.
        const int rows = (m_grid.viewport()->height() - m_grid.fixedRowsHeight() + step - 1) / step;
        return std::min(m_grid.m_rowCount - 1, m_grid.TopRow() + rows - 1);
    }

    void paintRow(int row, const QRect& area)
    {
        const int y = m_grid.rowY(row);
        const int height = m_grid.rowHeight(row);
        // Rows outside the dirty area are skipped. The bottom grid line is included in the test,
        // so a row whose line alone lies in the area is still repainted.
        if (y > area.bottom() || y + height + GridLineWidth <= area.top())
            return;
        for (const Span& span : m_columns)
            paintCell(span.col, row, QRect(span.x, y, span.width, height));
    }

    void paintCell(int col, int row, const QRect& cell)
    {
        const bool fixed = row < m_grid.m_fixedRows || col < m_grid.m_fixedCols;
        // Fixed cells are never highlighted, and selected cells are highlighted only when
        // m_drawSelectColor is set.
        const bool highlighted = !fixed && m_grid.m_drawSelectColor && m_selection.Contains(col, row);
        const QPalette& palette = m_grid.palette();
        if (highlighted) {
            m_painter.fillRect(cell, palette.color(QPalette::Highlight));
            m_painter.setPen(palette.color(QPalette::HighlightedText));
        } else {
            m_painter.fillRect(cell,
                               m_grid.GetCellColor(col, row, fixed ? m_grid.m_fixedColor : m_grid.m_color));
            m_painter.setPen(palette.color(fixed ? QPalette::ButtonText : QPalette::Text));
        }
        // Only title rows take the title path. Fixed columns in data rows go through paintData
        // like any other cell.
        if (row < m_grid.m_fixedRows)
            paintTitle(col, row, cell);
        else
            paintData(col, row, cell);
        paintLines(cell, fixed ? m_fixedLine : m_dataLine);
    }

    void paintTitle(int col, int row, const QRect& cell)
    {
        const TZurevColumn& column = m_grid.m_columns[col];
        const QString text = m_grid.TitleText(col, row);
        QRect textRect = cell;
        // A Half title gets a divider at mid-height and its text in the lower half, which leaves
        // the upper half for paintBands. A 40-pixel cell at top 0 divides at 20.
        if (column.Half()) {
            const int middle = cell.top() + cell.height() / 2;
            m_painter.fillRect(QRect(cell.left(), middle, cell.width(), GridLineWidth), m_fixedLine);
            textRect.setTop(middle + GridLineWidth);
        }
        drawText(textRect, text, Qt::AlignHCenter, false);
    }

    void paintData(int col, int row, const QRect& cell)
    {
        const QString text = m_grid.GetCellText(col, row);
        if (text.isEmpty())
            return;
        const TZurevColumn& column = m_grid.m_columns[col];
        // The padding narrows the text rect by twice kCellTextPadding. For a cell no wider than
        // that, drawText sees a width of zero or less and draws nothing.
        drawText(cell.adjusted(kCellTextPadding, 0, -kCellTextPadding, 0), text, column.Alignment(),
                 column.Clip());
    }

    void drawText(const QRect& rect, const QString& text, Qt::AlignmentFlag alignment, bool clip)
    {
        if (text.isEmpty() || rect.width() <= 0)
            return;
        const TCellTextLayout layout = LayoutCellText(m_painter.fontMetrics(), rect, text, alignment, clip);
        // save and restore keep this cell's clip from applying to the next cell drawn.
        m_painter.save();
        m_painter.setClipRect(rect);
        m_painter.drawText(layout.rect, layout.flags, layout.text);
        m_painter.restore();
    }

    void paintLines(const QRect& cell, const QColor& color)
    {
        // The right line runs GridLineWidth further down than the cell so it also fills the corner
        // where it meets the bottom line.
        m_painter.fillRect(QRect(cell.right() + 1, cell.top(), GridLineWidth, cell.height() + GridLineWidth),
                           color);
        m_painter.fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width(), GridLineWidth), color);
    }

    // The bands lie over the upper half of the title row, over the scrollable columns only.
    void paintBands()
    {
        // Without a title row or any column heads there is nothing for the bands to cover.
        if (m_grid.m_fixedRows == 0 || m_grid.m_columnHeads.isEmpty())
            return;
        TBandView view;
        for (int col = 0; col < m_grid.ColCount(); ++col)
            view.extents.append(m_grid.columnExtent(col));
        view.lineWidth = GridLineWidth;
        view.leftCol = m_grid.LeftCol();
        view.leftColX = m_grid.fixedColsWidth();
        view.paintRight = m_grid.viewport()->width();
        const int height = m_grid.m_fixRowHeight / 2;
        m_painter.save();
        // The clip starts at the fixed columns' right edge, so bands scrolled left are not drawn
        // over the fixed columns.
        m_painter.setClipRect(QRect(view.leftColX, 0, view.paintRight - view.leftColX, height));
        m_painter.setPen(m_grid.palette().color(QPalette::ButtonText));
        for (int band = 0; band < m_grid.m_columnHeads.size(); ++band) {
            // HeadBandSpan places a band from the extents of all columns and LeftCol. Bands it
            // returns no span for are skipped.
            const std::optional<TBandSpan> span = HeadBandSpan(m_grid.m_columnHeads[band], view);
            if (!span)
                continue;
            const QRect rect(span->Left, 0, span->Width, height);
            m_painter.fillRect(rect, m_grid.m_fixedColor);
            QString text = m_grid.m_columnHeads[band].Caption;
            // The callback may replace each band's caption before it is drawn.
            if (m_grid.OnGetColumnHeadText)
                m_grid.OnGetColumnHeadText(band, text);
            m_painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        m_painter.restore();
    }

    // Around the current cell, or the current row's scrollable part when whole rows are selected.
    void paintFocus()
    {
        const Cell current = m_grid.m_current;
        // No frame is drawn when the current row is above TopRow or below the last visible row.
        if (current.row < m_grid.TopRow() || current.row > lastVisibleRow())
            return;
        const int left = m_grid.fixedColsWidth();
        const QRect rect = m_grid.m_rowSelect
                               ? QRect(left, m_grid.rowY(current.row), m_grid.viewport()->width() - left,
                                       m_grid.rowHeight(current.row))
                               : m_grid.CellRect(current.col, current.row);
        if (rect.isEmpty())
            return;
        // A cell that can be edited in place wears a red frame.
        m_painter.setPen(m_grid.m_editing ? QPen(Qt::red, 2)
                                          : QPen(m_grid.palette().color(QPalette::Text), 1, Qt::DotLine));
        m_painter.setBrush(Qt::NoBrush);
        // The rect is shrunk by one pixel at the right and bottom so the frame stays inside the
        // cell.
        m_painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }

    const TZurevGrid& m_grid;
    QPainter& m_painter;
    const TGridRect m_selection;
    const QColor m_dataLine;
    const QColor m_fixedLine;
    std::vector<Span> m_columns;
};

void TZurevGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The widget font is set here so that fontMetrics in LayoutCellText measure with the same font
    // that draws the text.
    painter.setFont(font());
    Painter(*this, painter).paint(event->rect());
}
