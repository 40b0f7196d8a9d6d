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
        watchSmallest, console, consoleSmallest;
    int scrollBar;
};

Frames FramesOf(const WindowSizes& s, const QMargins& f) {
    return {FrameSize(s.main, f),   FrameSize(s.mainSmallest, f),   FrameSize(s.core, f),
            FrameSize(s.report, f), FrameSize(s.reportSmallest, f), FrameSize(s.memory, f),
            FrameSize(s.memorySmallest, f), FrameSize(s.watch, f), FrameSize(s.watchSmallest, f),
            FrameSize(s.console, f), FrameSize(s.consoleSmallest, f), s.scrollBar};
}

int Right(const QRect& r) {
    return r.x() + r.width();
}
int Bottom(const QRect& r) {
    return r.y() + r.height();
}

// Where a form puts the console: in a free place; under core window 0 (the three columns); in
// the lower row (the two rows); or, where no form has room for it, where it covers least.
enum class ConsolePlace { Free, UnderCore, InRow, Covering };

// `console`: the console counts too.
bool Fits(const WindowLayout& l, const QRect& area, bool console = true) {
    QList<QRect> all = {l.main, l.core, l.report, l.memory, l.watch};
    if (console) all << l.console;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!area.contains(all[i])) return false;
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            if (desktop::Overlap(all[i], all[j])) return false;
        }
    }
    return true;
}

// `r` grown a pixel at a time on each side while it stays in the area, clear of `taken` and no
// larger than `most`.
QRect Grown(QRect r, const QRect& a, const QList<QRect>& taken, const QSize& most) {
    const auto free = [&](const QRect& c) {
        return a.contains(c) && !desktop::OverlapsAny(c, taken) && c.width() <= most.width() &&
               c.height() <= most.height();
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (const QMargins& side : {QMargins(1, 0, 0, 0), QMargins(0, 0, 1, 0),
                                     QMargins(0, 1, 0, 0), QMargins(0, 0, 0, 1)}) {
            if (free(r + side)) {
                r += side;
                grew = true;
            }
        }
    }
    return r;
}

// The console in the largest free place of the area, up to its natural size and no smaller than
// its smallest; of places as large, the one nearest to the bottom right corner.
// `covering`: where no place is free, its smallest size where it covers least of the others and
// never the main window where the area allows.
bool PlaceConsole(WindowLayout& l, const QRect& a, const Frames& s, bool covering) {
    const QList<QRect> taken = {l.main, l.core, l.report, l.memory, l.watch};
    const QSize big = s.console, small = s.consoleSmallest;
    const QSize mid = (big + small) / 2;
    const QSize tries[] = {big,
                           {big.width(), mid.height()},
                           {mid.width(), big.height()},
                           mid,
                           {big.width(), small.height()},
                           {small.width(), big.height()},
                           {mid.width(), small.height()},
                           {small.width(), mid.height()},
                           small};
    const auto area = [](const QRect& r) { return r.width() * r.height(); };
    std::optional<QRect> best;
    for (const QSize& size : tries) {
        // The free place nearest to each corner of the area, the bottom right one first.
        const int right = Right(a) - size.width(), bottom = Bottom(a) - size.height();
        for (const QPoint& corner : {QPoint(right, bottom), QPoint(a.x(), bottom),
                                     QPoint(right, a.y()), a.topLeft()}) {
            const auto at = desktop::FreePlace(size, a, taken, corner);
            if (!at) continue;
            const QRect place = Grown(QRect(*at, size), a, taken, big);
            if (!best || area(place) > area(*best)) best = place;
        }
    }
    if (!best && covering) {
        const QPoint corner(Right(a) - small.width(), Bottom(a) - small.height());
        best = desktop::PlaceBeside(QRect(corner, small), corner, a, taken);
    }
    if (!best) return false;
    l.console = *best;
    return true;
}

// The report window reaches left to the nearest window beside it (it has the room of the free
// place there, wider than its natural width where the screen has it).
void WidenReport(WindowLayout& l, const QRect& a) {
    int left = a.x();
    for (const QRect& r : {l.main, l.core, l.memory, l.watch, l.console}) {
        const bool beside = r.y() < Bottom(l.report) && Bottom(r) > l.report.y();
        if (beside && Right(r) <= l.report.x()) left = std::max(left, Right(r));
    }
    l.report.setLeft(left);
}

std::optional<WindowLayout> AsDesigned(const QRect& a, const Frames& s, ConsolePlace console) {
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
    const bool covering = console == ConsolePlace::Covering;
    if (!PlaceConsole(l, a, s, covering) || !Fits(l, a, !covering)) return std::nullopt;
    return l;
}

// The console under core window 0 and the watch window beside it, under the main window only;
// else the watch window from the left edge and the console in a free place.
std::optional<WindowLayout> ThreeColumns(const QRect& a, const Frames& s, ConsolePlace console) {
    const bool consoleUnderCore = console == ConsolePlace::UnderCore;
    const bool covering = console == ConsolePlace::Covering;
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
    int watchLeft = a.x();
    if (consoleUnderCore) {
        // The console from the core window down to the bottom, no wider than the core window.
        const QSize size(std::min(s.console.width(), s.core.width()),
                         std::min(s.console.height(), Bottom(a) - Bottom(l.core)));
        if (size.width() < s.consoleSmallest.width() || size.height() < s.consoleSmallest.height())
            return std::nullopt;
        l.console = QRect(QPoint(a.x(), Bottom(l.core)), size);
        watchLeft = Right(l.core);
    }
    const int watchWanted = s.watch.width() + (watchHeight < s.watch.height() ? s.scrollBar : 0);
    const int watchWidth = std::min(watchWanted, rightLeft - watchLeft);
    if (watchHeight < s.watchSmallest.height() || watchWidth < s.watchSmallest.width())
        return std::nullopt;
    l.watch = QRect(watchLeft, Bottom(a) - watchHeight, watchWidth, watchHeight);

    // The main window in the middle, from the top down to the watch window (or the bottom).
    const int mainLeft = Right(l.core);
    const int mainBottom = Right(l.watch) > mainLeft ? l.watch.y() : Bottom(a);
    const int mainHeight = mainBottom - a.y();
    if (mainHeight < s.mainSmallest.height()) return std::nullopt;
    l.main = QRect(mainLeft, a.y(), mainWidth, mainHeight);
    WidenReport(l, a);
    if (!consoleUnderCore && !PlaceConsole(l, a, s, covering)) return std::nullopt;
    if (!Fits(l, a, !covering)) return std::nullopt;
    return l;
}

// `squeeze`: every window at its smallest, moved inside the area whatever it overlaps.
// The console in the lower row, between the main and the report window, or in a free place.
std::optional<WindowLayout> TwoRows(const QRect& a, const Frames& s, bool squeeze,
                                    ConsolePlace console) {
    const bool consoleInRow = console == ConsolePlace::InRow;
    const bool covering = console == ConsolePlace::Covering;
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
    if (consoleInRow) row.push_back({&l.console, s.console, s.consoleSmallest});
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
        if (!consoleInRow)
            l.console = QRect(QPoint(Right(a) - s.consoleSmallest.width(),
                                     Bottom(a) - s.consoleSmallest.height()),
                              s.consoleSmallest);
        for (QRect* r : {&l.main, &l.core, &l.report, &l.memory, &l.watch, &l.console})
            *r = desktop::MovedInside(*r, a);
        return l;
    }
    if (!consoleInRow && !PlaceConsole(l, a, s, covering)) return std::nullopt;
    if (!Fits(l, a, !covering)) return std::nullopt;
    return l;
}

}  // namespace

WindowLayout LayOutWindows(const QRect& area, const QMargins& frame, const WindowSizes& sizes) {
    const Frames s = FramesOf(sizes, frame);
    using enum ConsolePlace;
    if (auto l = AsDesigned(area, s, Free)) return *l;
    if (auto l = ThreeColumns(area, s, Free)) return *l;
    if (auto l = ThreeColumns(area, s, UnderCore)) return *l;
    if (auto l = TwoRows(area, s, false, Free)) return *l;
    if (auto l = TwoRows(area, s, false, InRow)) return *l;
    // No form has room for the console beside the others: the form for the others.
    if (auto l = AsDesigned(area, s, Covering)) return *l;
    if (auto l = ThreeColumns(area, s, Covering)) return *l;
    if (auto l = TwoRows(area, s, false, Covering)) return *l;
    return *TwoRows(area, s, true, Free);
}

}  // namespace windows
