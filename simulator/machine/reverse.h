// Running backwards over the step-back history (history.h): "назад до остановки" goes back to
// the latest earlier point where a run going forwards would have stopped, "назад до записи" to
// the instruction that last wrote a register or a range of RAM. Each looks at every cycle the
// history holds by running them again on a machine apart (replay.h), then puts the machine shown
// at the point found with History::GoBackTo, as a step back does.
//
// The points a run would have stopped at: before the instruction at a breakpoint, or at a
// conditional breakpoint whose condition holds there (hit counts are not counted backwards:
// every arrival where the condition holds is a point); after an instruction that touched a
// watched range; after an instruction that made a condition without an address true.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/machine/machine.h"

namespace machine {

class History;

enum class ReverseOutcome {
    Stopped,         // at an earlier stop; `stop` says which, as Machine::stop does after a run
    StartOfHistory,  // no earlier stop: at the oldest point the history holds
    Written,         // at the instruction that last wrote (the state before it)
    NothingWrote,    // nothing in the history wrote it: the machine is as it was
};

struct ReverseResult {
    ReverseOutcome outcome = ReverseOutcome::StartOfHistory;
    StopReason stop;     // Stopped
    uint64_t cycle = 0;  // the history's cycle the machine is at now
    int64_t pc = 0;      // the PC there
    // What was asked about ("назад до записи"): register 1..31, or -1 and the RAM range.
    int reg = -1;
    int64_t address = 0;
    int bytes = 0;
};

// "назад до остановки". The machine's stop (Machine::stop, AtBreakpoint) is set as the forward
// run would have left it, so that "продолжить" goes on from there.
ReverseResult ReverseContinue(Machine& m, History& history);
// "назад до записи" of register x`reg` (1..31; x0 is never written).
ReverseResult BackToRegisterWrite(Machine& m, History& history, int reg);
// "назад до записи" of `bytes` bytes of RAM at `address` (a range outside RAM: nothing wrote it).
ReverseResult BackToMemoryWrite(Machine& m, History& history, int64_t address, int bytes);

// The sentence for the status line, in the language of `texts`.
std::string ReverseMessage(const ReverseResult& r, const ReverseTexts& texts);

}  // namespace machine
