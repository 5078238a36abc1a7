#include "queries/reportband.h"

#include <algorithm>

namespace {

constexpr double kRulingClearanceMm = 0.3; // beside half the line's width

bool overlaps(double low, double high, double from, double to)
{
    const auto [start, end] = std::minmax(from, to);
    return low < end && high > start;
}

// A box's span on one axis cut back from a ruling at `at` that runs across the box, to the side
// that holds the span's centre, room away from the ruling, when the ruling crosses the span or
// passes closer than room.
void cutBack(double& low, double& high, double at, double room, bool runsAcross)
{
    if (!runsAcross || low - room >= at || high + room <= at)
        return;
    if ((low + high) / 2 < at)
        high = std::min(high, at - room);
    else
        low = std::max(low, at + room);
}

void clearOf(const PrintLine& ruling, QRectF& box)
{
    const double room = ruling.widthMm / 2 + kRulingClearanceMm;
    const QPointF from = ruling.fromMm;
    const QPointF to = ruling.toMm;
    double left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
    if (from.y() == to.y())
        cutBack(top, bottom, from.y(), room, overlaps(left, right, from.x(), to.x()));
    else if (from.x() == to.x())
        cutBack(left, right, from.x(), room, overlaps(top, bottom, from.y(), to.y()));
    box = QRectF(QPointF(left, top), QPointF(right, bottom));
}

} // namespace

void KeepTextsClearOfRulings(PrintPage& page)
{
    QList<PrintLine> rulings;
    for (const PrintItem& item : page.items) {
        if (const auto* line = std::get_if<PrintLine>(&item))
            rulings.append(*line);
    }
    for (PrintItem& item : page.items) {
        auto* text = std::get_if<PrintText>(&item);
        if (!text || text->rotationDeg != 0)
            continue;
        for (const PrintLine& ruling : rulings)
            clearOf(ruling, text->boxMm);
    }
}
