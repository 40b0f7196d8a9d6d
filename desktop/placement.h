// Where windows go on the screen, as pure geometry: frame rectangles (the window with its title
// bar and borders) in an available area, so that the programs' layouts can be worked out and
// tested without a real screen. A window is moved by its frame's top-left corner and sized by its
// client area; FrameOf and ClientOf turn one into the other.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace desktop {

// The title bar and borders a window manager adds, when nothing better is known: the usual
// desktops' title bar and thin borders.
inline constexpr QMargins kUsualFrame(1, 30, 1, 1);

// A window's frame from its client rectangle, and back.
QRect FrameOf(const QRect& client, const QMargins& frame);
QRect ClientOf(const QRect& frameRect, const QMargins& frame);
QSize FrameSize(const QSize& client, const QMargins& frame);

// True when two frames share a pixel.
bool Overlap(const QRect& a, const QRect& b);

// True when `frame` overlaps any of `others`.
bool OverlapsAny(const QRect& frame, const QList<QRect>& others);

// `frame` moved (not resized unless it is larger than the area) so that it lies wholly in `area`.
QRect MovedInside(const QRect& frame, const QRect& area);

// The top-left corner nearest to `preferred` at which a frame of `size` lies wholly in `area`
// and overlaps none of `taken`: beside a taken frame, against an edge of the area, or at the
// preferred place itself. None when the area has no such place.
std::optional<QPoint> FreePlace(const QSize& size, const QRect& area, const QList<QRect>& taken,
                                const QPoint& preferred);

// Where a window opened later goes: its current frame when that lies in `area` and overlaps
// none of `taken`; else the free place nearest to `preferred`; else, when the screen has no room
// beside the others, the place inside the area that covers least of them, clear of the first of
// `taken` (the program's main window, where the student types) wherever the area allows.
QRect PlaceBeside(const QRect& current, const QPoint& preferred, const QRect& area,
                  const QList<QRect>& taken);

// True when a remembered frame can be used again: it lies wholly in one of the screens'
// available areas (a frame on a monitor that is gone, or half off the screen, is not used).
bool OnAScreen(const QRect& frame, const QList<QRect>& availableAreas);

}  // namespace desktop
