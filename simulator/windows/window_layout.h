// Where Orvanta's windows lie at start-up and after "расположение по умолчанию": a pure function
// of the screen's available area, the frame the window manager adds and the windows' sizes, so
// that it can be checked for any screen without one.
//
// The program being debugged is the biggest thing in view: the main window's code box shows at
// least kCodeLines lines wherever a form below can give it that height, and the main window takes
// the free height of its place (and up to its natural width, a code line with its instruction and
// source beside it).
//
// Where the area holds it, the arrangement stays the one of the program's design: the main
// window at the top, its right edge meeting the memory window in the top right corner; core
// window 0 at the left edge below the main window; the report window at the right edge below the
// main window; the watch window at the left edge, its bottom 40 pixels above the bottom of the
// area. Where it does not (laptop screens, HiDPI scaling), the same windows in a tighter form,
// and the windows that can be smaller than their natural size are made so:
//
//   three columns  core window 0 in the top left corner and the main window beside it, from the
//                  top of the area down to the watch window, which lies along the bottom under
//                  both (lower than its natural height, and scrolling, where the code needs the
//                  height); the memory window over the report window in the right column
//   two rows       core window 0 and the memory window side by side at the top (and the main
//                  window between them when it fits); the watch, main and report windows side by
//                  side below them
//
// The console (what a program writes through the ECALL services) goes into a free place of the
// form, as large as the place allows up to its natural size; in the three columns, where the
// left column has room under core window 0 and the watch window does not, the console lies
// under the core window and the watch window beside it, under the main window; in the two rows
// it takes a cell of the lower row when no place is free. The report window in the three columns
// reaches left to the nearest window beside it.
//
// The core window always keeps its size (all 32 register fields and the PC) and the memory
// window shows at least 16 rows. When even the two rows do not fit, the windows take their
// smallest sizes in the two-row order and are moved inside the area, overlapping as little as
// the area allows.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace windows {

// The client sizes of the windows: natural (what they show best) and smallest (what they may
// be shrunk to). The core window has one size.
struct WindowSizes {
    QSize main, mainSmallest;  // main: its code box shows kCodeLines lines of kCodeChars
    QSize core;
    QSize report, reportSmallest;
    QSize memory, memorySmallest;  // memorySmallest shows 16 rows
    QSize watch, watchSmallest;
    QSize console, consoleSmallest;
    int scrollBar = 0;  // the width of a scroll bar, which a watch window lower than its natural
                        // height needs beside its controls
};

// The frames of the windows (as the window manager draws them, title bar included).
struct WindowLayout {
    enum class Form { AsDesigned, ThreeColumns, TwoRows, Squeezed };
    Form form = Form::AsDesigned;
    QRect main, core, report, memory, watch, console;
};

// The bottom of the watch window stands this far above the bottom of the area where it can.
inline constexpr int kWatchAboveBottom = 40;

WindowLayout LayOutWindows(const QRect& area, const QMargins& frame, const WindowSizes& sizes);

}  // namespace windows
