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

namespace {

// How much of the taken frames `r` covers; a pixel of the first, the program's main window
// (where the student types), counts more than all the others together.
long long Covered(const QRect& r, const QList<QRect>& taken) {
    constexpr long long kMainWindowWeight = 1LL << 32;
    long long area = 0;
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const QRect common = r.intersected(taken[i]);
        area += static_cast<long long>(common.width()) * common.height() *
                (i == 0 ? kMainWindowWeight : 1);
    }
    return area;
}

// Among the places inside the area beside a taken frame (right of it, left of it, below it,
// above it), against an edge of the area or in line with the preferred place: the one that
// covers least of the taken frames, the nearest to the preferred place among those.
std::optional<QPoint> BestPlace(const QSize& size, const QRect& area, const QList<QRect>& taken,
                                const QPoint& preferred, long long* coveredOut) {
    const int w = size.width(), h = size.height();
    QList<int> xs = {preferred.x(), area.x(), area.x() + area.width() - w};
    QList<int> ys = {preferred.y(), area.y(), area.y() + area.height() - h};
    for (const QRect& t : taken) {
        xs << t.x() + t.width() << t.x() - w << t.x();
        ys << t.y() + t.height() << t.y() - h << t.y();
    }
    std::optional<QPoint> best;
    long long bestCovered = 0, bestDistance = 0;
    for (int x : xs) {
        for (int y : ys) {
            const QRect r(x, y, w, h);
            if (!area.contains(r)) continue;
            const long long covered = Covered(r, taken);
            const long long dx = x - preferred.x(), dy = y - preferred.y();
            const long long distance = dx * dx + dy * dy;
            if (!best || covered < bestCovered ||
                (covered == bestCovered && distance < bestDistance)) {
                best = QPoint(x, y);
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    if (coveredOut) *coveredOut = best ? bestCovered : std::numeric_limits<long long>::max();
    return best;
}

}  // namespace

std::optional<QPoint> FreePlace(const QSize& size, const QRect& area, const QList<QRect>& taken,
                                const QPoint& preferred) {
    long long covered = 0;
    const auto place = BestPlace(size, area, taken, preferred, &covered);
    if (!place || covered > 0) return std::nullopt;
    return place;
}

QRect PlaceBeside(const QRect& current, const QPoint& preferred, const QRect& area,
                  const QList<QRect>& taken) {
    if (area.contains(current) && !OverlapsAny(current, taken)) return current;
    if (const auto place = BestPlace(current.size(), area, taken, preferred, nullptr))
        return QRect(*place, current.size());
    // Larger than the area: as much of it as fits, from the preferred place.
    return MovedInside(QRect(preferred, current.size()), area);
}

bool OnAScreen(const QRect& frame, const QList<QRect>& availableAreas) {
    if (!frame.isValid()) return false;
    return std::any_of(availableAreas.begin(), availableAreas.end(),
                       [&](const QRect& area) { return area.contains(frame); });
}

}  // namespace desktop
