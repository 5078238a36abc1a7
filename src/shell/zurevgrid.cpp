/*
 * Keeps the grid's counts, current cell and selection consistent and answers cell texts when they
 * are asked for. Every count or size setter ends in relayout or a repaint, and relayout clamps the
 * current cell and anchor before recomputing the scroll bars, so a shrinking list never leaves
 * them outside the grid. Every move goes through moveCurrent, which checks bounds and SelectCell,
 * updates the anchor, scrolls, and only then tells assistive technology and emits the change
 * signals. GetCellText draws first on the bound dataset, then lets OnGetFieldText and
 * OnGetCellText adjust the text; Search and FindNext walk rows through that same lookup.
 */
#include "shell/zurevgrid.h"

#include "platform/dialogs.h"
#include "shell/formsearch.h"

#include <climits>

// Data rows are one text line plus 8 pixels high, and the fixed rows start at the same height;
// both colours come from the palette in use at construction.
TZurevGrid::TZurevGrid(QWidget* parent)
    : QAbstractScrollArea(parent), m_columns(this), m_rowHeight(fontMetrics().height() + 8),
      m_fixRowHeight(m_rowHeight), m_color(palette().color(QPalette::Base)),
      m_fixedColor(palette().color(QPalette::Button))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    InstallAccessibility();
    // Two columns match the defaults of one fixed column and current cell (1, 1): column 0 fixed,
    // column 1 selectable.
    m_columns.Add();
    m_columns.Add();
}

TZurevGrid::~TZurevGrid() = default;

// --- Columns and rows ------------------------------------------------------------------------

void TZurevGrid::SetFixedCols(int count)
{
    // Clamping to ColCount keeps the fixed columns within the columns there are; relayout then
    // pulls the current cell and anchor out of any newly fixed column.
    m_fixedCols = std::clamp(count, 0, ColCount());
    relayout();
}

void TZurevGrid::SetColumnHeads(const QList<TColumnHead>& heads)
{
    m_columnHeads = heads;
    viewport()->update();
}

void TZurevGrid::SetRowCount(int count)
{
    const int oldRowCount = m_rowCount;
    // At least one data row always stays under the fixed rows: with one fixed row, SetRowCount(0)
    // gives 2 rows.
    m_rowCount = std::max(count, m_fixedRows + 1);
    relayout();
    notifyAccessibleRows(oldRowCount); // also at the same count: screens call this when their list changes
}

void TZurevGrid::SetFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    // Re-applying the count lets the one-data-row minimum follow the new fixed count: 2 fixed rows
    // on a 2-row grid grow it to 3.
    SetRowCount(m_rowCount);
}

void TZurevGrid::SetTotalRowCount(int n)
{
    // With one fixed row, n = 5 gives 6 rows and n = 0 gives 2, the fixed row and one empty data
    // row.
    SetRowCount(n > 0 ? n + m_fixedRows : m_fixedRows + 1);
}

void TZurevGrid::SetRow_Safe(int row)
{
    // The count grows by 10, not up to row, so a row more than 10 past the end stays out of range
    // and moveCurrent ignores the move.
    if (row >= m_rowCount)
        SetRowCount(m_rowCount + 10);
    SetRow(row);
}

void TZurevGrid::SetFixRowHeight(int height)
{
    m_fixRowHeight = height;
    // The fixed rows' height changes the scrollable extent, so the scroll bars are recomputed
    // before the repaint.
    updateScrollBars();
    viewport()->update();
}

void TZurevGrid::SetDefaultRowHeight(int height)
{
    m_rowHeight = height;
    updateScrollBars();
    viewport()->update();
}

void TZurevGrid::ColumnChanged(int col)
{
    const int x = columnX(col);
    // Only that column's strip and its right grid line are repainted; nothing is done for a
    // negative width or a column scrolled out to the left.
    if (m_columns[col].Width() >= 0 && x != INT_MIN)
        viewport()->update(x, 0, m_columns[col].Width() + GridLineWidth, viewport()->height());
}

void TZurevGrid::ColWidthsChanged()
{
    relayout();
    if (OnWidthChange)
        OnWidthChange();
}

void TZurevGrid::relayout()
{
    clampToCounts();
    updateScrollBars();
    viewport()->update();
}

// --- Current cell and selection --------------------------------------------------------------

bool TZurevGrid::SelectCell(int col, int row)
{
    // Fixed rows, fixed columns and hidden columns can never hold the current cell; callers check
    // col against ColCount first because this indexes m_columns.
    return col >= m_fixedCols && row >= m_fixedRows && m_columns[col].Visible();
}

void TZurevGrid::FocusCell(int col, int row)
{
    moveCurrent({col, row}, false);
}

void TZurevGrid::moveCurrent(Cell target, bool extend)
{
    // Bounds come before SelectCell because SelectCell indexes m_columns[col] without a check.
    if (target.col < 0 || target.col >= ColCount() || target.row < 0 || target.row >= m_rowCount ||
        !SelectCell(target.col, target.row))
        return;
    const Cell old = m_current;
    m_current = target;
    // The anchor stays put only on an extending move with RangeSelect on, so the selection spans
    // anchor to target; any other move collapses the selection to the target.
    if (!(extend && m_rangeSelect))
        m_anchor = target;
    scrollIntoView(target);
    viewport()->update();
    // Signals go out only on a real change; a move within the same row emits CurrentCellChanged
    // but not CurrentRowChanged.
    if (old.col != target.col || old.row != target.row) {
        notifyAccessibleCurrent();
        Q_EMIT CurrentCellChanged(target.col, target.row);
    }
    if (old.row != target.row)
        Q_EMIT CurrentRowChanged(target.row);
}

TGridRect TZurevGrid::Selection() const
{
    // The corners are ordered whichever way the selection was made: anchor (3, 5) and current (1,
    // 2) give Left 1, Top 2, Right 3, Bottom 5.
    TGridRect rect{std::min(m_anchor.col, m_current.col), std::min(m_anchor.row, m_current.row),
                   std::max(m_anchor.col, m_current.col), std::max(m_anchor.row, m_current.row)};
    // In row-select mode the columns come from the scrollable range, whatever columns the anchor
    // and current cell are in.
    if (m_rowSelect) {
        rect.Left = m_fixedCols;
        rect.Right = ColCount() - 1;
    }
    return rect;
}

void TZurevGrid::SetRowSelect(bool on)
{
    m_rowSelect = on;
    viewport()->update();
}

void TZurevGrid::SetRangeSelect(bool on)
{
    m_rangeSelect = on;
    // Switching range selection off collapses the selection to the current cell at once.
    if (!on)
        m_anchor = m_current;
    viewport()->update();
}

void TZurevGrid::SetDrawSelectColor(bool on)
{
    m_drawSelectColor = on;
    viewport()->update();
}

// Row or column counts shrank: keep the current cell and the anchor inside the grid.
void TZurevGrid::clampToCounts()
{
    // Taking the max with m_fixedCols keeps clamp's low bound at or below its high bound when
    // there is no scrollable column; the row range is never empty because SetRowCount keeps a data
    // row.
    const int lastCol = std::max(ColCount() - 1, m_fixedCols);
    for (Cell* cell : {&m_current, &m_anchor}) {
        cell->col = std::clamp(cell->col, m_fixedCols, lastCol);
        cell->row = std::clamp(cell->row, m_fixedRows, m_rowCount - 1);
    }
}

// --- Colours and texts -----------------------------------------------------------------------

void TZurevGrid::SetColor(const QColor& color)
{
    m_color = color;
    viewport()->update();
}

void TZurevGrid::SetFixedColor(const QColor& color)
{
    m_fixedColor = color;
    viewport()->update();
}

void TZurevGrid::SetDataSet(TZurevDataSet* dataSet)
{
    // The previous dataset's connection to the viewport is cut so its later destruction no longer
    // repaints this grid.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, viewport(), nullptr);
    m_dataSet = dataSet;
    // When the dataset is destroyed the QPointer turns null and the repaint then shows only what
    // OnGetCellText gives.
    if (dataSet)
        connect(dataSet, &QObject::destroyed, viewport(), qOverload<>(&QWidget::update));
    viewport()->update();
}

QString TZurevGrid::GetCellText(int col, int row) const
{
    QString text;
    if (col < 0 || col >= ColCount())
        return text;
    const TZurevDataSet* dataSet = m_dataSet.get();
    // The grid row is passed to the dataset as its record number, so rows above RecordCount are
    // not asked of it.
    if (dataSet && dataSet->Active() && dataSet->RecordCount() >= row) {
        const QString field = m_columns[col].Field();
        // A "#" field shows the grid row number itself rather than a dataset value.
        if (field == u"#") {
            text = QString::number(row);
        } else if (!field.isEmpty()) {
            // OnGetFieldText runs only when the dataset has a value for that field.
            if (const std::optional<QString> value = dataSet->FieldText(row, field)) {
                text = *value;
                if (OnGetFieldText)
                    OnGetFieldText(field, row, text);
            }
        }
    }
    // OnGetCellText runs last on every call, even with no dataset or past the last record, so it
    // can supply or override any cell's text.
    if (OnGetCellText)
        OnGetCellText(col, row, text);
    return text;
}

QString TZurevGrid::TitleText(int col, int row) const
{
    // Unlike GetCellText there is no range check: col must name an existing column.
    QString text = m_columns[col].Title();
    if (OnGetColumnText)
        OnGetColumnText(col, row, text);
    return text;
}

QColor TZurevGrid::GetCellColor(int col, int row, const QColor& defaultColor) const
{
    QColor color = defaultColor;
    if (OnGetCellColor)
        OnGetCellColor(col, row, color);
    return color;
}

// --- Find ------------------------------------------------------------------------------------

void TZurevGrid::Search()
{
    QStringList titles;
    for (int col = 0; col < ColCount(); ++col)
        titles.append(m_columns[col].Title());
    TZurevGridSearchData start = m_search;
    // A negative SearchCol means no column has been chosen yet, so the dialog starts on the
    // current column.
    if (start.SearchCol < 0)
        start.SearchCol = Col();
    const std::optional<TZurevGridSearchData> chosen = TFormSearch::Execute(this, titles, start);
    // A cancelled dialog leaves the stored search as it was.
    if (!chosen)
        return;
    m_search = *chosen;
    // Passing false tests the current row itself first.
    FindNext(false);
}

void TZurevGrid::FindNext(bool fromNextRow)
{
    if (m_search.SearchText.isEmpty()) {
        Search();
        return;
    }
    const int col = m_search.SearchCol;
    // The search runs forward only, to the last row, with no wrap to the top.
    for (int row = Row() + (fromNextRow ? 1 : 0); row < m_rowCount; ++row) {
        const QString text = GetCellText(col, row);
        // Empty cells never match, whatever the match mode.
        if (!text.isEmpty() && SearchMatches(text, m_search.SearchText, m_search.MatchMode)) {
            // Focusing only on a different cell avoids repeating the change signals when the match
            // is already current.
            if (Col() != col || Row() != row)
                FocusCell(col, row);
            return;
        }
    }
    Inform(QStringLiteral("没有找到文字“") + m_search.SearchText + QStringLiteral("”!"),
           QStringLiteral("查找"));
}

// --- Saved widths ----------------------------------------------------------------------------

QList<int> TZurevGrid::SavedWidths() const
{
    QList<int> widths;
    // Column 0 is skipped, so entry k holds the width of column k + 1.
    for (int col = 1; col < ColCount(); ++col)
        widths.append(m_columns[col].Width());
    return widths;
}

void TZurevGrid::ApplySavedWidths(const QList<int>& widths)
{
    // The loop stops at the shorter of the columns and the list: {-1, 0, 80} hides column 1,
    // leaves column 2 as it is and sets column 3 to 80.
    for (int col = 1; col < ColCount() && col <= widths.size(); ++col) {
        const int width = widths[col - 1];
        if (width < 0)
            m_columns[col].SetVisible(false); // keeps the present width for showing it again
        else if (width > 0)
            m_columns[col].SetWidth(width);
    }
}

void SetGridRows(TZurevGrid& grid, int count)
{
    grid.SetTotalRowCount(count);
    grid.viewport()->update();
}

void LoadGridLayout(TZurevGrid& grid, const QString& key, const TLoadGridWidths& load)
{
    // The store is given the column count along with the key.
    grid.ApplySavedWidths(load(key, grid.ColCount()));
}

void SaveGridLayout(const TZurevGrid& grid, const QString& key, const TSaveGridWidths& save)
{
    save(key, grid.SavedWidths());
}
