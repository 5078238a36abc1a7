#pragma once

#include "shell/zurevgridcolumns.h"
#include "shell/zurevgridlogic.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLineEdit;

// The bound-dataset path of a callback grid: records read by number. The grid holds only a weak
// reference; when the dataset is destroyed the grid drops it and shows what OnGetCellText gives.
class TZurevDataSet : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool Active() const { return true; }
    virtual int RecordCount() const = 0;
    // The display text of a field of record recNo (1-based); nothing when there is no such field.
    virtual std::optional<QString> FieldText(int recNo, const QString& field) const = 0;
};

// A block of cells, bounds included.
struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const
    {
        return col >= Left && col <= Right && row >= Top && row <= Bottom;
    }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// The list grid of every book and list screen. It stores no cell text: a cell's text is asked
// for when the cell is painted (or searched), from OnGetCellText or the bound dataset, so a list
// of any length costs only its row count, and a repaint costs one screenful of questions.
//
// Rows and columns are numbered as on a draw grid: the fixed (title) rows come first, so with
// one fixed row the list's record i (0-based) is grid row i + 1. Column 0 is a fixed column
// unless FixedCols is set to 0. The grid scrolls by whole rows and columns.
class TZurevGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // text comes in as the dataset gave it (empty without one); the handler sets or changes it.
    // Rows from TotalRowCount on (the one empty row of an empty list, rows added by Row_Safe)
    // are asked for too: answer by index with a bounds check.
    using TGetCellTextEvent = std::function<void(int col, int row, QString& text)>;
    using TGetFieldTextEvent = std::function<void(const QString& field, int recNo, QString& text)>;
    using TGetCellColorEvent = std::function<void(int col, int row, QColor& color)>;
    using TGetColumnHeadTextEvent = std::function<void(int band, QString& text)>;
    using TNotifyEvent = std::function<void()>;

    explicit TZurevGrid(QWidget* parent = nullptr);
    ~TZurevGrid() override;

    // --- Columns: a new grid has two, column 0 fixed.
    TZurevColumns& Columns() { return m_columns; }
    const TZurevColumns& Columns() const { return m_columns; }
    int ColCount() const { return m_columns.Count(); }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    // Second-level headings; only valid bands are drawn. Any change repaints the grid.
    const QList<TColumnHead>& ColumnHeads() const { return m_columnHeads; }
    void SetColumnHeads(const QList<TColumnHead>& heads);

    // --- Rows.
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    // n data rows under the fixed rows; 0 leaves one empty data row.
    void SetTotalRowCount(int n);
    // Moves to row, first growing the row count by 10 when row is beyond it (callers move at
    // most to the next row).
    void SetRow_Safe(int row);
    // Height of the fixed rows (a title row with heading bands wants about two text lines).
    int FixRowHeight() const { return m_fixRowHeight; }
    void SetFixRowHeight(int height);
    int DefaultRowHeight() const { return m_rowHeight; }
    void SetDefaultRowHeight(int height);
    static constexpr int GridLineWidth = 1;

    // --- Current cell and selection.
    int Col() const { return m_current.col; }
    int Row() const { return m_current.row; }
    void SetCol(int col) { FocusCell(col, m_current.row); }
    void SetRow(int row) { FocusCell(m_current.col, row); }
    // Makes (col, row) the current cell and the selection, scrolled into view, when
    // SelectCell allows it.
    void FocusCell(int col, int row);
    // With RowSelect the selection spans every scrollable column; with RangeSelect it is the
    // block between the anchor (where a plain click or move left it) and the current cell.
    TGridRect Selection() const;
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool on);
    bool RangeSelect() const { return m_rangeSelect; }
    void SetRangeSelect(bool on);
    // Column borders in the title rows can be dragged.
    bool ColSizing() const { return m_colSizing; }
    void SetColSizing(bool on) { m_colSizing = on; }
    // Selected cells painted in the highlight colours.
    bool DrawSelectColor() const { return m_drawSelectColor; }
    void SetDrawSelectColor(bool on);

    // --- Scrolling and geometry (viewport coordinates).
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    // Data rows that fit wholly in the viewport.
    int VisibleRowCount() const;
    // The cell's rectangle without its grid lines; empty for a hidden column and for a cell
    // scrolled out above or to the left.
    QRect CellRect(int col, int row) const;
    // The cell under a point, or (-1, -1).
    QPoint MouseCoord(const QPoint& pos) const;

    // --- Colours: the data cells' background and the fixed cells'.
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor& color);

    // --- Cell texts.
    TZurevDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TZurevDataSet* dataSet);
    QString GetCellText(int col, int row) const;
    // A title cell's text: the column's Title as OnGetColumnText gives it.
    QString TitleText(int col, int row) const;
    QColor GetCellColor(int col, int row, const QColor& defaultColor) const;

    TGetCellTextEvent OnGetCellText;
    TGetFieldTextEvent OnGetFieldText;
    TGetCellColorEvent OnGetCellColor;
    TGetCellTextEvent OnGetColumnText; // the title of a column; text comes in as its Title
    TGetColumnHeadTextEvent OnGetColumnHeadText;
    TNotifyEvent OnWidthChange;

    // --- Find. Screens bind their find command to Search and find-next to FindNext(true).
    const TZurevGridSearchData& SearchData() const { return m_search; }
    void SetSearchData(const TZurevGridSearchData& search) { m_search = search; }
    void Search();
    void FindNext(bool fromNextRow);

    // --- Column widths as Grid.xml keeps them: from column 1 on (the leading column is never
    // kept). Applying skips zeros, which keep the column's width, and hides a column saved hidden.
    QList<int> SavedWidths() const;
    void ApplySavedWidths(const QList<int>& widths);

    // --- In-place editing (zurevgridedit.cpp). While Editing is on, typing, F2 or a double click
    // opens an editor on the current cell; Enter and Tab store its text through OnSetEditText and
    // move to the next cell, Escape drops it. The current cell carries a red frame meanwhile.
    using TSetEditTextEvent = std::function<void(int col, int row, const QString& text)>;
    TSetEditTextEvent OnSetEditText;
    bool Editing() const { return m_editing; }
    void SetEditing(bool on);
    bool EditorOpen() const;
    QLineEdit* Editor() const; // the open editor, or nullptr
    // Opens the editor on the current cell holding text, or the cell's own text when nullopt.
    void OpenEditor(const std::optional<QString>& text = std::nullopt);
    // Stores (commit) or drops the open editor's text and closes it; true when a text was stored.
    bool CloseEditor(bool commit);

Q_SIGNALS:
    void CurrentCellChanged(int col, int row);
    void CurrentRowChanged(int row);
    // A double click on a row below the titles.
    void CellDoubleClicked(int col, int row);

protected:
    // Refuses a hidden column or a fixed cell; a subclass may refuse more.
    virtual bool SelectCell(int col, int row);
    // The longest text, in GBK bytes, the in-place editor takes: the current column's Size, 0 = any.
    virtual int GetEditLimit() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TZurevColumn;
    friend class TZurevColumns;
    struct Cell
    {
        int col = 0;
        int row = 0;
    };
    class Painter;
    friend class Painter;

    // What assistive technology is told (zurevgridaccessible.cpp): every grid is an accessible table.
    static void InstallAccessibility();
    void notifyAccessibleRows(int oldRowCount);
    void notifyAccessibleCurrent();

    void ColumnChanged(int col);
    void ColWidthsChanged(); // re-lays out, then OnWidthChange
    void relayout();
    void moveCurrent(Cell target, bool extend);
    void scrollIntoView(Cell cell);
    void clampToCounts();
    void updateScrollBars();
    int fixedRowsHeight() const;
    int fixedColsWidth() const;
    int columnExtent(int col) const;
    int columnX(int col) const; // left edge, or INT_MIN when scrolled out to the left
    int rowY(int row) const;
    int rowHeight(int row) const;
    int rowAt(int y) const;
    int colAt(int x) const;
    int sizingBorderAt(const QPoint& pos) const; // column whose right border is under pos, or -1
    int nextVisibleCol(int from, int step) const;
    int maxTopRow() const;
    int maxLeftCol() const;
    bool editKey(QKeyEvent* event); // the keys of in-place editing; true when used
    void moveToNextEditCell();
    friend class TInplaceEdit;

    TZurevColumns m_columns;
    QList<TColumnHead> m_columnHeads;
    int m_rowCount = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_rowHeight;
    int m_fixRowHeight;
    Cell m_current{1, 1};
    Cell m_anchor{1, 1};
    bool m_rowSelect = false;
    bool m_rangeSelect = false;
    bool m_colSizing = true;
    bool m_drawSelectColor = false;
    QColor m_color;
    QColor m_fixedColor;
    QPointer<TZurevDataSet> m_dataSet;
    TZurevGridSearchData m_search;
    int m_sizingCol = -1;
    int m_sizingStartX = 0;
    int m_sizingStartWidth = 0;
    bool m_selecting = false;
    bool m_editing = false;
    QLineEdit* m_editor = nullptr;
};

// Sets the grid's data rows to count (see SetTotalRowCount) and repaints it.
void SetGridRows(TZurevGrid& grid, int count);

// Connect a grid's column widths to the Grid.xml store under key (the data service's
// LoadGridWidths / SaveGridWidths, or any pair of the same shape).
using TLoadGridWidths = std::function<QList<int>(const QString& key, int columnCount)>;
using TSaveGridWidths = std::function<void(const QString& key, const QList<int>& widths)>;
void LoadGridLayout(TZurevGrid& grid, const QString& key, const TLoadGridWidths& load);
void SaveGridLayout(const TZurevGrid& grid, const QString& key, const TSaveGridWidths& save);
