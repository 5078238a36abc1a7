#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

// The room kept between a data cell's text and each side of the cell.
constexpr int kCellTextPadding = 4;

// How the callback grid draws a text in a cell: on one line, in the middle of the cell's height,
// tabs expanded, an ampersand drawn as it is. A text wider than the cell is cut short with an
// ellipsis, or with clip replaced by its "#" marks.
struct TCellTextLayout
{
    QString text;
    QRect rect;    // where to draw: the cell
    int flags = 0; // for QPainter::drawText
};

TCellTextLayout LayoutCellText(const QFontMetrics& metrics, const QRect& cell, const QString& text,
                               Qt::AlignmentFlag alignment, bool clip);
