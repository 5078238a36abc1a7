#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The parts of the callback grid that need no widget: find matching, the overflow marks of a
// clipped cell and the geometry of the heading bands above the column titles.

enum class TMatchMode
{
    StartsWith = 0,
    Contains = 1,
    Exact = 2
};

// What the find dialog last asked for; it lives as long as the grid, so a second search starts
// with the last text, mode and column.
struct TZurevGridSearchData
{
    QString SearchText;
    int SearchCol = -1; // -1: no column chosen yet, the dialog offers the current one
    TMatchMode MatchMode = TMatchMode::StartsWith;
};

// Case-sensitive. Compared on whole characters, so a match never starts or ends inside a
// double-byte character.
bool SearchMatches(const QString& text, const QString& searchText, TMatchMode mode);

// The "#" run that stands for a text too wide for its cell: one mark per GBK byte.
QString OverflowMarks(QStringView text);

// A second-level heading over the titles of columns Col1..Col2.
struct TColumnHead
{
    QString Caption;
    int Col1 = -1;
    int Col2 = -1;
    // A band spans at least two columns.
    bool IsValid() const { return Col1 >= 0 && Col2 >= 0 && Col1 < Col2; }
};

struct TBandSpan
{
    int Left = 0;
    int Width = 0;
};

// Where the grid is scrolled to, as the band geometry needs it. extents[i] is column i's width
// plus the grid line (0 for a hidden column, whose width is -1).
struct TBandView
{
    QList<int> extents;
    int lineWidth = 1;
    int leftCol = 0;    // first visible scrollable column
    int leftColX = 0;   // its left edge
    int paintRight = 0; // right edge of the painted area
};

// The horizontal span of a band, or nothing when it is not drawn: invalid, ending outside the
// columns or left of the visible ones, or starting at or beyond the painted area. A band that
// starts left of the visible columns reaches out to the left.
std::optional<TBandSpan> HeadBandSpan(const TColumnHead& band, const TBandView& view);
