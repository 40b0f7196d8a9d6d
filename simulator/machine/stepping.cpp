#include "simulator/machine/stepping.h"

#include "simulator/machine/call_stack.h"
#include "simulator/machine/processor.h"

namespace machine {
namespace {

// Cycles between two event passes while a step runs long.
constexpr uint64_t kCyclesBetweenEvents = 1u << 16;

// Runs at least one instruction, then until `open` calls have returned (1: the call the PC is
// in; 0 for a step over: the call about to be made, else none). The first instruction runs even
// at a breakpoint.
StepResult RunUntilReturned(Machine& m, int open) {
    StepResult result;
    m.stop = StopReason{};
    m.AtBreakpoint = false;
    m.Paused = false;
    m.PauseRequested = false;
    StartChecks(m);
    uint64_t untilEvents = kCyclesBetweenEvents;
    for (bool first = true; AnyCoreActive(m); first = false) {
        const int64_t pc = m.cores[0].PC;
        if (!first) {
            if (m.breakpoints.Has(static_cast<uint64_t>(pc))) {
                m.stop = StopReason{StopWhy::Break, pc, pc, 0, 0, 0};
                m.AtBreakpoint = true;
                result.end = StepEnd::Stopped;
                return result;
            }
            if (StopBefore(m)) {
                m.AtBreakpoint = true;
                result.end = StepEnd::Stopped;
                return result;
            }
        }
        const Transfer t = TransferAt(m);
        StepAll(m);
        if (m.WaitingForInput) {
            result.end = StepEnd::Waiting;
            return result;
        }
        ++result.cycles;
        const bool faulted = m.cores[0].state == CoreState::AbnormalEnd;
        if (t == Transfer::Call && !faulted) ++open;
        if (t == Transfer::Return && !faulted) --open;
        if (StopAfter(m, pc)) {
            result.end = StepEnd::Stopped;
            return result;
        }
        if (open <= 0) return result;
        if (m.events && --untilEvents == 0) {
            untilEvents = kCyclesBetweenEvents;
            m.events->CyclesRan(kCyclesBetweenEvents);
            m.events->ProcessEvents();
            if (m.PauseRequested) {
                m.PauseRequested = false;
                m.Paused = true;
                result.end = StepEnd::Paused;
                return result;
            }
        }
    }
    result.end = StepEnd::Ended;
    return result;
}

}  // namespace

StepResult StepOver(Machine& m) {
    if (!AnyCoreActive(m)) return {StepEnd::Ended, 0};
    // A call opens one more, which its return closes; any other instruction closes none.
    return RunUntilReturned(m, 0);
}

StepResult StepOut(Machine& m) {
    if (!AnyCoreActive(m)) return {StepEnd::Ended, 0};
    return RunUntilReturned(m, 1);
}

}  // namespace machine
