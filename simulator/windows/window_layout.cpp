#include "simulator/windows/window_layout.h"

#include <QList>
#include <algorithm>
#include <optional>

#include "desktop/placement.h"

namespace windows {

namespace {

using desktop::FrameSize;

// The sizes as frames.
struct Frames {
    QSize main, mainSmallest, core, report, reportSmallest, memory, memorySmallest, watch,
        watchSmallest;
    int scrollBar;
};

Frames FramesOf(const WindowSizes& s, const QMargins& f) {
    return {FrameSize(s.main, f),   FrameSize(s.mainSmallest, f),   FrameSize(s.core, f),
            FrameSize(s.report, f), FrameSize(s.reportSmallest, f), FrameSize(s.memory, f),
            FrameSize(s.memorySmallest, f), FrameSize(s.watch, f), FrameSize(s.watchSmallest, f),
            s.scrollBar};
}

int Right(const QRect& r) {
    return r.x() + r.width();
}
int Bottom(const QRect& r) {
    return r.y() + r.height();
}

bool Fits(const WindowLayout& l, const QRect& area) {
    const QList<QRect> all = {l.main, l.core, l.report, l.memory, l.watch};
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!area.contains(all[i])) return false;
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            if (desktop::Overlap(all[i], all[j])) return false;
        }
    }
    return true;
}

std::optional<WindowLayout> AsDesigned(const QRect& a, const Frames& s) {
    WindowLayout l;
    l.form = WindowLayout::Form::AsDesigned;
    // As tall as the memory window's 16 rows, so that the report window below it is clear of
    // the memory window; taller where the core and watch windows leave room below: the main
    // window's code takes the free height, and the free width left of the memory window up to
    // its natural width.
    const int below = Bottom(a) - kWatchAboveBottom - s.watch.height() - s.core.height();
    const int top = std::min(std::max({s.main.height(), s.memorySmallest.height(), below - a.y()}),
                             a.height() - s.report.height());
    if (top < s.main.height()) return std::nullopt;
    const int mainWidth = std::min(s.main.width(), a.width() - s.memory.width());
    l.memory = QRect(Right(a) - s.memory.width(), a.y(), s.memory.width(), top);
    l.main = QRect(l.memory.x() - mainWidth, a.y(), mainWidth, top);
    l.core = QRect(QPoint(a.x(), a.y() + top), s.core);
    l.report = QRect(QPoint(Right(a) - s.report.width(), a.y() + top), s.report);
    l.watch = QRect(QPoint(a.x(), Bottom(a) - kWatchAboveBottom - s.watch.height()), s.watch);
    if (!Fits(l, a)) return std::nullopt;
    return l;
}

std::optional<WindowLayout> ThreeColumns(const QRect& a, const Frames& s) {
    WindowLayout l;
    l.form = WindowLayout::Form::ThreeColumns;
    l.core = QRect(a.topLeft(), s.core);

    // The right column: the memory window over the report window.
    const int rightWidth = std::max(s.memory.width(), s.reportSmallest.width());
    const int reportHeight =
        std::min(s.report.height(), a.height() - s.memorySmallest.height());
    if (reportHeight < s.reportSmallest.height()) return std::nullopt;
    const int rightLeft = Right(a) - rightWidth;
    l.memory = QRect(rightLeft, a.y(), rightWidth, a.height() - reportHeight);
    l.report = QRect(rightLeft, Bottom(l.memory), rightWidth, reportHeight);

    // The watch window along the bottom, under the core window and the main window; lower than
    // its controls where the main window's code needs the height (it scrolls then).
    const int middle = rightLeft - Right(l.core);
    const int mainWidth = std::min(s.main.width(), middle);
    if (mainWidth < s.mainSmallest.width()) return std::nullopt;
    int watchHeight = std::min(s.watch.height(), a.height() - s.core.height());
    if (a.height() - watchHeight < s.main.height())
        watchHeight = std::max(s.watchSmallest.height(), a.height() - s.main.height());
    const int watchWanted = s.watch.width() + (watchHeight < s.watch.height() ? s.scrollBar : 0);
    const int watchWidth = std::min(watchWanted, rightLeft - a.x());
    if (watchHeight < s.watchSmallest.height() || watchWidth < s.watchSmallest.width())
        return std::nullopt;
    l.watch = QRect(a.x(), Bottom(a) - watchHeight, watchWidth, watchHeight);

    // The main window in the middle, from the top down to the watch window (or the bottom).
    const int mainLeft = Right(l.core);
    const int mainBottom = Right(l.watch) > mainLeft ? l.watch.y() : Bottom(a);
    const int mainHeight = mainBottom - a.y();
    if (mainHeight < s.mainSmallest.height()) return std::nullopt;
    l.main = QRect(mainLeft, a.y(), mainWidth, mainHeight);
    if (!Fits(l, a)) return std::nullopt;
    return l;
}

// `squeeze`: every window at its smallest, moved inside the area whatever it overlaps.
std::optional<WindowLayout> TwoRows(const QRect& a, const Frames& s, bool squeeze) {
    WindowLayout l;
    l.form = squeeze ? WindowLayout::Form::Squeezed : WindowLayout::Form::TwoRows;
    l.core = QRect(a.topLeft(), s.core);
    const int top = std::max(s.core.height(), s.memorySmallest.height());
    l.memory = QRect(Right(a) - s.memory.width(), a.y(), s.memory.width(), top);
    const int between = l.memory.x() - Right(l.core);
    const bool mainOnTop = !squeeze && between >= s.mainSmallest.width() &&
                           top >= s.mainSmallest.height();
    if (mainOnTop) {
        const QSize main(std::min(s.main.width(), between), std::min(s.main.height(), top));
        l.main = QRect(QPoint(l.memory.x() - main.width(), a.y()), main);
    }

    // The row below: the watch window, the main window (when it is not on top), the report window.
    struct Cell {
        QRect* rect;
        QSize natural, smallest;
    };
    QList<Cell> row = {{&l.watch, s.watch, s.watchSmallest}};
    if (!mainOnTop) row.push_back({&l.main, s.main, s.mainSmallest});
    row.push_back({&l.report, s.report, s.reportSmallest});
    const int y = a.y() + top;
    const int height = Bottom(a) - y;
    int smallest = 0, natural = 0;
    for (const Cell& c : row) {
        smallest += c.smallest.width();
        natural += c.natural.width();
        if (!squeeze && height < c.smallest.height()) return std::nullopt;
    }
    if (!squeeze && smallest > a.width()) return std::nullopt;
    // Each window gets the same share of what the area has beyond the smallest widths.
    const double share = squeeze || natural <= smallest
                             ? 0.0
                             : std::clamp(double(a.width() - smallest) / (natural - smallest), 0.0, 1.0);
    int x = a.x();
    for (qsizetype i = 0; i < row.size(); ++i) {
        const Cell& c = row[i];
        const int w = c.smallest.width() + int((c.natural.width() - c.smallest.width()) * share);
        const int h = squeeze ? c.smallest.height() : std::min(c.natural.height(), height);
        // The last window of the row stands against the right edge.
        const int left = i + 1 == row.size() ? std::max(x, Right(a) - w) : x;
        *c.rect = QRect(left, y, w, h);
        x = left + w;
    }
    if (squeeze) {
        for (QRect* r : {&l.main, &l.core, &l.report, &l.memory, &l.watch})
            *r = desktop::MovedInside(*r, a);
        return l;
    }
    if (!Fits(l, a)) return std::nullopt;
    return l;
}

}  // namespace

WindowLayout LayOutWindows(const QRect& area, const QMargins& frame, const WindowSizes& sizes) {
    const Frames s = FramesOf(sizes, frame);
    if (auto l = AsDesigned(area, s)) return *l;
    if (auto l = ThreeColumns(area, s)) return *l;
    if (auto l = TwoRows(area, s, false)) return *l;
    return *TwoRows(area, s, true);
}

}  // namespace windows
