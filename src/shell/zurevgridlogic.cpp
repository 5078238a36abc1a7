/*
 * Implements the grid helpers that need no widget: find matching, overflow marks counted in GBK
 * bytes, and the horizontal span of a heading band. The span is worked out only from the
 * per-column extents and the scroll state held in TBandView.
 */
#include "shell/zurevgridlogic.h"

#include "platform/gbk.h"

bool SearchMatches(const QString& text, const QString& searchText, TMatchMode mode)
{
    switch (mode) {
    case TMatchMode::StartsWith:
        return text.startsWith(searchText, Qt::CaseSensitive);
    case TMatchMode::Contains:
        return text.contains(searchText, Qt::CaseSensitive);
    case TMatchMode::Exact:
        return text == searchText;
    }
    // Reached only for a mode value outside the three named ones.
    return false;
}

QString OverflowMarks(QStringView text)
{
    return QString(Gbk::byteLength(text), u'#');
}

static int extentsBetween(const QList<int>& extents, int first, int last)
{
    int sum = 0;
    for (int col = first; col <= last; ++col)
        sum += extents[col];
    return sum;
}

std::optional<TBandSpan> HeadBandSpan(const TColumnHead& band, const TBandView& view)
{
    if (!band.IsValid() || band.Col2 >= view.extents.size() || band.Col2 < view.leftCol)
        return std::nullopt;
    int left = view.leftColX;
    // A band that starts among scrolled-away columns begins their extents left of leftColX; with
    // extents of 50, a leftColX of 30 and Col1 two columns before leftCol, left is -70.
    if (band.Col1 < view.leftCol)
        left -= extentsBetween(view.extents, band.Col1, view.leftCol - 1);
    else
        left += extentsBetween(view.extents, view.leftCol, band.Col1 - 1);
    if (left >= view.paintRight)
        return std::nullopt;
    // The width is the sum of the band's extents minus one grid line, so the band stops short of
    // its last column's line.
    return TBandSpan{left, extentsBetween(view.extents, band.Col1, band.Col2) - view.lineWidth};
}
