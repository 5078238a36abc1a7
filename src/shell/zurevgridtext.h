#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

// How the callback grid draws a text in a cell: word-wrapped, tabs expanded, an ampersand drawn
// as it is; the wrapped block moved down to sit in the middle of the cell; and, with clip, a text
// whose widest line is wider than the cell (a word that cannot wrap) replaced by its "#" marks.
struct TCellTextLayout
{
    QString text;
    QRect rect;    // where to draw: the cell moved down by half the spare height
    int flags = 0; // for QPainter::drawText
};

TCellTextLayout LayoutCellText(const QFontMetrics& metrics, const QRect& cell, const QString& text,
                               Qt::AlignmentFlag alignment, bool clip);
