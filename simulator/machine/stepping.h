// "шаг с обходом" (step over: a call runs to its return as one step; any other instruction is
// one step) and "выполнить до возврата" (step out: run until the function the PC is in returns).
// Both run cycle by cycle through the ordinary cycle (StepAll, so the history keeps them) and
// stop early where a run would: before the instruction at a breakpoint or a conditional
// breakpoint that fires, after an instruction that touched a watched range or made a condition
// true (Machine::stop, AtBreakpoint, as after RunProgram); a pause asked for at an event pass
// ends them too. Calls and returns are those of the call stack (call_stack.h): the step ends at
// the return that closes the call it started in, counting the calls and returns in between.
#pragma once

#include <cstdint>

#include "simulator/machine/machine.h"

namespace machine {

enum class StepEnd {
    Returned,  // the call returned (step out), or the step is over (step over)
    Stopped,   // at a stop (Machine::stop says which)
    Ended,     // no core is left to run: the program ended (or faulted) on the way
    Waiting,   // an ECALL waits for input
    Paused,    // a pause was asked for (Machine::Paused)
};

struct StepResult {
    StepEnd end = StepEnd::Returned;
    uint64_t cycles = 0;  // the cycles run
};

// The instruction at the PC runs even with a breakpoint on it, as a step does.
StepResult StepOver(Machine& m);
StepResult StepOut(Machine& m);

}  // namespace machine
