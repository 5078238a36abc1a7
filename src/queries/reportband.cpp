#include "queries/reportband.h"

#include <algorithm>

namespace {

constexpr double kRulingClearanceMm = 0.3; // beside half the line's width

bool overlaps(double low, double high, double from, double to)
{
    const auto [start, end] = std::minmax(from, to);
    return low < end && high > start;
}

// The box cut back to the side of the ruling that holds its centre, room away from it, when the
// ruling crosses it or passes closer than room.
void clearOf(const PrintLine& ruling, QRectF& box)
{
    const double room = ruling.widthMm / 2 + kRulingClearanceMm;
    if (ruling.fromMm.y() == ruling.toMm.y()) {
        const double y = ruling.fromMm.y();
        if (!overlaps(box.left(), box.right(), ruling.fromMm.x(), ruling.toMm.x()) ||
            !overlaps(box.top() - room, box.bottom() + room, y, y))
            return;
        if (box.center().y() < y)
            box.setBottom(std::min(box.bottom(), y - room));
        else
            box.setTop(std::max(box.top(), y + room));
    } else if (ruling.fromMm.x() == ruling.toMm.x()) {
        const double x = ruling.fromMm.x();
        if (!overlaps(box.top(), box.bottom(), ruling.fromMm.y(), ruling.toMm.y()) ||
            !overlaps(box.left() - room, box.right() + room, x, x))
            return;
        if (box.center().x() < x)
            box.setRight(std::min(box.right(), x - room));
        else
            box.setLeft(std::max(box.left(), x + room));
    }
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
