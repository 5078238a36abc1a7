#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class TZurevGrid;

// One column of a callback grid. Every change goes through a setter, which tells the grid: a
// change of alignment, title, Half or Clip repaints the column, a change of width re-lays the
// grid out and fires OnWidthChange.
class TZurevColumn
{
public:
    static constexpr int DefaultVisibleWidth = 64;

    int Index() const { return m_index; }

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter (the default) for the data cells.
    Qt::AlignmentFlag Alignment() const { return m_alignment; }
    void SetAlignment(Qt::AlignmentFlag alignment);
    // Kept and copied for the screens; painting uses OnGetCellColor.
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }
    // The longest text an edit of this column's cells accepts (0 = no limit).
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // The title, or "Column" + index when there is none.
    QString DisplayName() const;
    // The bound dataset's field shown in this column; "#" shows the row number.
    QString Field() const { return m_field; }
    void SetField(const QString& field);

    // Width in pixels; -1 while the column is hidden.
    int Width() const { return m_width; }
    void SetWidth(int width);
    // A column is visible while its width is above 0. Hiding keeps the width in VisibleWidth,
    // showing again puts it back.
    bool Visible() const { return m_width > 0; }
    void SetVisible(bool visible);
    int VisibleWidth() const { return m_visibleWidth; }
    void SetVisibleWidth(int width) { m_visibleWidth = width; }

    // Widens the column so that text, in a data cell or as the title, shows whole with the
    // grid's font; a narrower text leaves the width alone.
    void FitText(const QString& text);
    // Widens it so that a number of count digits shows whole, an account of 19 digits say.
    void FitDigits(int count);

    // The title keeps to the lower half of the title row; the upper half is a heading band's.
    bool Half() const { return m_half; }
    void SetHalf(bool half);
    // A text too wide for its cell shows as one "#" per GBK byte instead of being cut off.
    bool Clip() const { return m_clip; }
    void SetClip(bool clip);

    // Copies colour, alignment, title and field; the width stays the grid's.
    void Assign(const TZurevColumn& source);

private:
    friend class TZurevColumns;
    TZurevColumn(TZurevGrid* grid, int index) : m_grid(grid), m_index(index) {}
    void repaint() const;

    TZurevGrid* m_grid;
    int m_index;
    Qt::AlignmentFlag m_alignment = Qt::AlignHCenter;
    QColor m_color = Qt::white;
    int m_size = 0;
    QString m_title;
    QString m_field;
    int m_width = DefaultVisibleWidth;
    int m_visibleWidth = DefaultVisibleWidth;
    bool m_half = false;
    bool m_clip = false;
};

// The grid's columns; the grid has exactly as many columns as this collection holds. Adding or
// removing one re-lays the grid out and fires OnWidthChange.
class TZurevColumns
{
public:
    int Count() const { return int(m_items.size()); }
    TZurevColumn& operator[](int index) { return *m_items.at(std::size_t(index)); }
    const TZurevColumn& operator[](int index) const { return *m_items.at(std::size_t(index)); }

    TZurevColumn& Add();
    TZurevColumn& Add(const QString& title, int width, Qt::AlignmentFlag alignment = Qt::AlignHCenter);
    TZurevColumn& Insert(int index);
    void Delete(int index);
    void Clear();

private:
    friend class TZurevGrid;
    explicit TZurevColumns(TZurevGrid* grid) : m_grid(grid) {}
    TZurevColumn& place(int index, std::unique_ptr<TZurevColumn> column);
    void renumber();

    TZurevGrid* m_grid;
    std::vector<std::unique_ptr<TZurevColumn>> m_items;
};
