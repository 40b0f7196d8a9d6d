#include "desktop/placement.h"

#include <algorithm>
#include <limits>

namespace desktop {

QRect FrameOf(const QRect& client, const QMargins& frame) {
    return client.marginsAdded(frame);
}

QRect ClientOf(const QRect& frameRect, const QMargins& frame) {
    return frameRect.marginsRemoved(frame);
}

QSize FrameSize(const QSize& client, const QMargins& frame) {
    return client.grownBy(frame);
}

bool Overlap(const QRect& a, const QRect& b) {
    return a.intersects(b);
}

bool OverlapsAny(const QRect& frame, const QList<QRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const QRect& other) { return Overlap(frame, other); });
}

QRect MovedInside(const QRect& frame, const QRect& area) {
    QRect r(frame.topLeft(), frame.size().boundedTo(area.size()));
    const int right = area.x() + area.width(), bottom = area.y() + area.height();
    r.moveLeft(std::max(area.x(), std::min(r.x(), right - r.width())));
    r.moveTop(std::max(area.y(), std::min(r.y(), bottom - r.height())));
    return r;
}

std::optional<QPoint> FreePlace(const QSize& size, const QRect& area, const QList<QRect>& taken,
                                const QPoint& preferred) {
    const int w = size.width(), h = size.height();
    // Beside a taken frame (right of it, left of it, below it, above it), against an edge of
    // the area, or in line with the preferred place.
    QList<int> xs = {preferred.x(), area.x(), area.x() + area.width() - w};
    QList<int> ys = {preferred.y(), area.y(), area.y() + area.height() - h};
    for (const QRect& t : taken) {
        xs << t.x() + t.width() << t.x() - w << t.x();
        ys << t.y() + t.height() << t.y() - h << t.y();
    }
    std::optional<QPoint> best;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (int x : xs) {
        for (int y : ys) {
            const QRect r(x, y, w, h);
            if (!area.contains(r) || OverlapsAny(r, taken)) continue;
            const long long dx = x - preferred.x(), dy = y - preferred.y();
            const long long distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

QRect PlaceBeside(const QRect& current, const QPoint& preferred, const QRect& area,
                  const QList<QRect>& taken) {
    if (area.contains(current) && !OverlapsAny(current, taken)) return current;
    if (const auto place = FreePlace(current.size(), area, taken, preferred))
        return QRect(*place, current.size());
    return MovedInside(QRect(preferred, current.size()), area);
}

bool OnAScreen(const QRect& frame, const QList<QRect>& availableAreas) {
    if (!frame.isValid()) return false;
    return std::any_of(availableAreas.begin(), availableAreas.end(),
                       [&](const QRect& area) { return area.contains(frame); });
}

}  // namespace desktop
