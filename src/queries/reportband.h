#pragma once

#include "platform/printservice.h"

// The printed reports (receipts, vouchers) lay out their items as the bank's forms do: labels and
// rulings placed in millimetres from the corner of a band, in 宋体 9 pt unless a heading.

inline PrintFont ReportSongTi()
{
    return {QStringLiteral("宋体"), 9, false};
}

inline PrintFont ReportHeadingFont()
{
    return {QStringLiteral("楷体_GB2312"), 14, false};
}

// The smallest size a report's text shrinks to before it wraps: still legible on paper.
constexpr double ReportFloorPoints = 5.5;

// Text boxes that a ruling crosses are cut back to the side of the ruling that holds most of the
// box, with room for the line, so that the text fitted into them stays clear of it. A report's
// boxes are placed as the bank's forms place them, and some reach over a ruling.
void KeepTextsClearOfRulings(PrintPage& page);

// One band of a report, its corner at originMm on the page.
class TReportBand
{
public:
    static constexpr double kLabelHeightMm = 4.5;

    TReportBand(PrintPage& page, QPointF originMm) : m_page(page), m_origin(originMm) {}

    void text(const QString& name, double left, double top, double width, const QString& text,
              double height = kLabelHeightMm, const PrintFont& font = ReportSongTi())
    {
        PrintText item{
            QRectF(at(left, top), QSizeF(width, height)), text, font, PrintAlign::Left, true, name};
        item.minPointSize = ReportFloorPoints;
        m_page.items.append(item);
    }
    void caption(double left, double top, double width, const char16_t* text)
    {
        this->text({}, left, top, width, QString::fromUtf16(text));
    }
    // A vertical side caption such as 付 / 款 / 人, one character per label.
    void sideCaption(double left, const double (&tops)[3], double width, const char16_t* text)
    {
        const QString characters = QString::fromUtf16(text);
        for (int i = 0; i < 3; ++i)
            this->text({}, left, tops[i], width, characters.mid(i, 1));
    }
    void horizontal(double top, double left, double right)
    {
        m_page.items.append(PrintLine{at(left, top), at(right, top)});
    }
    void vertical(double left, double top, double bottom)
    {
        m_page.items.append(PrintLine{at(left, top), at(left, bottom)});
    }

private:
    QPointF at(double left, double top) const { return m_origin + QPointF(left, top); }

    PrintPage& m_page;
    QPointF m_origin;
};
