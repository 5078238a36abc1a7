/*
 * Implements the grid's column objects and the collection that owns them. Each column keeps a
 * pointer to its grid and its own index, and its setters store the value and then call back into
 * the grid: ColumnChanged for a change of look, ColWidthsChanged for a change of width. The
 * collection owns its columns through unique_ptr in a vector. Every insert, delete or clear
 * renumbers all indexes and asks the grid to re-lay out, so a column's index always equals its
 * position.
 */
#include "shell/zurevgridcolumns.h"

#include "shell/zurevgrid.h"
#include "shell/zurevgridtext.h"

void TZurevColumn::repaint() const
{
    m_grid->ColumnChanged(m_index);
}

void TZurevColumn::SetAlignment(Qt::AlignmentFlag alignment)
{
    m_alignment = alignment;
    repaint();
}

void TZurevColumn::SetTitle(const QString& title)
{
    m_title = title;
    repaint();
}

QString TZurevColumn::DisplayName() const
{
    // The number is the zero-based position, so an untitled column at index 3 shows as "Column3".
    return m_title.isEmpty() ? QStringLiteral("Column") + QString::number(m_index) : m_title;
}

void TZurevColumn::SetField(const QString& field)
{
    m_field = field;
    repaint();
}

void TZurevColumn::SetWidth(int width)
{
    // An unchanged width returns early and skips the grid's re-layout.
    if (width == m_width)
        return;
    m_width = width;
    m_grid->ColWidthsChanged();
}

void TZurevColumn::FitText(const QString& text)
{
    const int needed = m_grid->fontMetrics().horizontalAdvance(text) + 2 * kCellTextPadding;
    // A hidden column is never widened, so fitting cannot make it visible again; the padding
    // counts once on each side.
    if (Visible() && needed > m_width)
        SetWidth(needed);
}

void TZurevColumn::FitDigits(int count)
{
    const QFontMetrics metrics = m_grid->fontMetrics();
    // In a proportional font the digits differ in width, so the widest of 0 to 9 is found and
    // repeated count times; for count 19 that gives a run of 19 of that digit, which is then
    // measured.
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    FitText(QString(count, widest));
}

void TZurevColumn::SetVisible(bool visible)
{
    if (visible == Visible())
        return;
    if (visible) {
        SetWidth(m_visibleWidth);
    } else {
        // The width is saved before hiding so that showing restores it; -1 makes Visible false
        // because it tests for a width above 0.
        m_visibleWidth = m_width;
        SetWidth(-1);
    }
}

void TZurevColumn::SetHalf(bool half)
{
    m_half = half;
    repaint();
}

void TZurevColumn::SetClip(bool clip)
{
    m_clip = clip;
    repaint();
}

void TZurevColumn::Assign(const TZurevColumn& source)
{
    m_color = source.m_color;
    m_alignment = source.m_alignment;
    m_title = source.m_title;
    m_field = source.m_field;
    repaint();
}

TZurevColumn& TZurevColumns::Add()
{
    return Insert(Count());
}

TZurevColumn& TZurevColumns::Add(const QString& title, int width, Qt::AlignmentFlag alignment)
{
    // The fields are set directly rather than through the setters, so nothing is repainted before
    // the column is in the collection; place then renumbers and re-lays out once.
    std::unique_ptr<TZurevColumn> column(new TZurevColumn(m_grid, Count()));
    column->m_title = title;
    column->m_width = width;
    column->m_alignment = alignment;
    return place(Count(), std::move(column));
}

TZurevColumn& TZurevColumns::Insert(int index)
{
    return place(index, std::unique_ptr<TZurevColumn>(new TZurevColumn(m_grid, index)));
}

TZurevColumn& TZurevColumns::place(int index, std::unique_ptr<TZurevColumn> column)
{
    // The reference is taken before the move empties column; the object itself stays put on the
    // heap, so the reference stays good after insertion.
    TZurevColumn& placed = *column;
    // index must lie between 0 and Count(); it is not checked here.
    m_items.insert(m_items.begin() + index, std::move(column));
    renumber();
    return placed;
}

void TZurevColumns::Delete(int index)
{
    // Erasing destroys the column, so any reference returned for it by Add or Insert dangles
    // afterwards.
    m_items.erase(m_items.begin() + index);
    renumber();
}

void TZurevColumns::Clear()
{
    m_items.clear();
    renumber();
}

void TZurevColumns::renumber()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->m_index = int(i);
    m_grid->ColWidthsChanged();
}
