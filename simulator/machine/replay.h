// A machine apart from the one shown, on which the cycles of the step-back history run again
// from its oldest copy, quietly (no display, boxes, pump, history or report), so that what looks
// back over the history (reverse.h, call_stack.h) can watch every cycle without touching the
// machine shown.
#pragma once

#include <cstdint>
#include <memory>

#include "simulator/machine/machine.h"

namespace machine {

class History;

struct Replay {
    std::unique_ptr<Machine> m;
    std::unique_ptr<ProgramIO> io;
    uint64_t cycle = 0;  // the history's cycle the machine apart is at
};

// Sets up `r` at the oldest copy of `shown` the history holds, with the shown machine's
// language, breakpoints, watchpoints and conditions; false when the history holds none.
bool StartReplay(const Machine& shown, const History& history, Replay& r);

}  // namespace machine
