#include "simulator/machine/processor.h"

#include <cstdint>

#include "simulator/machine/do_op.h"
#include "simulator/machine/run_loop.h"

namespace machine {
namespace {

bool Active(CoreState s) {
    return s == CoreState::ReadyToStart || s == CoreState::Running;
}

inline void ReportChanged(Machine& m) {
    if (m.display) [[unlikely]]
        m.display->ReportChanged();
}

}  // namespace

void ClearProgram(Machine& m) {
    for (int core = 0; core < CoreCount; ++core) SetState(m, core, CoreState::NoProgram);
    for (int core = 0; core < CoreCount; ++core) SetStart(m, core, -1);
}

void ResetPC(Machine& m) {
    // The program starts again: the breakpoints' hits are counted anew.
    m.conditions.ResetHits();
    for (int core = 0; core < CoreCount; ++core) {
        const int64_t start = m.cores[static_cast<size_t>(core)].StartAddress;
        if (start == -1) {
            SetState(m, core, CoreState::NoProgram);
        } else {
            SetPC(m, core, start);
            // With the services, sp starts at the end of RAM, where a program's stack begins.
            if (m.Services) SetValue(m, core, 2, RamSize);
            SetState(m, core, CoreState::ReadyToStart);
        }
    }
}

bool NoProgramLoaded(const Machine& m) {
    for (const Core& c : m.cores) {
        if (c.state != CoreState::NoProgram) return false;
    }
    return true;
}

bool AnyCoreActive(const Machine& m) {
    for (const Core& c : m.cores) {
        if (Active(c.state)) return true;
    }
    return false;
}

void StopCores(Machine& m) {
    for (int core = 0; core < CoreCount; ++core) {
        if (m.cores[static_cast<size_t>(core)].state == CoreState::Running) {
            SetState(m, core, CoreState::AbnormalEnd);
        }
    }
}

void ReportInstruction(Machine& m, char separator) {
    const ExecutionRecord& r = m.record;
    if (!r.Slot) return;  // nothing has run yet
    ReportRecord rec;
    rec.Pc = r.Pc;
    rec.NextPc = r.NextPc;
    rec.Operand1 = r.Operand1;
    rec.Operand2 = r.Operand2;
    rec.Result = r.Result;
    rec.Word = r.Slot->word;
    rec.Decodable = r.Slot->decodable;
    rec.Jump = r.Jump;
    rec.DecodeMode = r.Slot->mode;
    rec.CellSize = static_cast<uint8_t>(CellSize(m));
    rec.Separator = separator;
    m.report.AppendInstruction(rec);
}

// One execution cycle, the ordinary one: StepAll, and every cycle the fast loop leaves to it.
[[gnu::always_inline]] inline void Cycle(Machine& m) {
    // The report window follows every change at once (a box raised inside the cycle shows
    // over the report as it stands).
    if (m.ClearFlag) {
        m.report.Clear();
        ReportChanged(m);
    }
    m.WaitingForInput = false;
    int lastReported = 0;
    for (int core = CoreCount - 1; core >= 0; --core) {
        if (m.ReportFlag[static_cast<size_t>(core)] &&
            Active(m.cores[static_cast<size_t>(core)].state)) {
            lastReported = core;
            break;
        }
    }
    for (int core = 0; core < CoreCount; ++core) {
        m.CurrentCore = core;
        m.AbnormalFlag = false;
        if (m.cores[static_cast<size_t>(core)].state == CoreState::ReadyToStart) {
            SetState(m, core, CoreState::Running);
        }
        if (m.cores[static_cast<size_t>(core)].state != CoreState::Running) continue;
        ExecuteOn(m, core);
        if (m.AbnormalFlag) {
            m.report.AppendLine(Fill(m.texts->coreFault, {std::to_string(core)}) +
                                std::string(m.ErrorText));
            ReportChanged(m);
        }
        if (m.ReportFlag[static_cast<size_t>(core)]) {
            ReportInstruction(m, core == lastReported ? '=' : '-');
            ReportChanged(m);
        }
    }
}

void StepAll(Machine& m) {
    if (m.history && AnyCoreActive(m)) [[unlikely]] {
        m.history->BeforeCycle(m);
        Cycle(m);
        // A cycle that waits for input did nothing: it runs again once the input came.
        m.history->CyclesRan(m.WaitingForInput ? 0 : 1);
        return;
    }
    Cycle(m);
}

bool AtBreakpointNow(const Machine& m) {
    for (const Core& c : m.cores) {
        if (!Active(c.state)) continue;
        if (m.breakpoints.Has(static_cast<uint64_t>(c.PC)) || m.conditions.At(c.PC)) return true;
    }
    return false;
}

void RunProgram(Machine& m, bool passBreakpoint) {
    m.AtBreakpoint = false;
    m.WaitingForInput = false;
    m.Paused = false;
    m.PauseRequested = false;
    if (NoProgramLoaded(m)) {
        ShowWarning(m, m.texts->noProgram);
        return;
    }
    // The breakpoint the run starts on (after a stop there) lets its instruction run.
    if (passBreakpoint && AtBreakpointNow(m)) StepAll(m);
    for (;;) {
        const bool any = AnyCoreActive(m);
        uint64_t ran = 0;
        if (any) {
            // The cycles after which processing events would do nothing run as one stretch.
            const uint64_t cycles = m.events ? m.events->CyclesUntilEvents() : UINT64_MAX;
            ran = RunCycles(m, cycles == 0 ? 1 : cycles);
        }
        if (m.events) {
            m.events->CyclesRan(ran);
            m.events->ProcessEvents();
        }
        if (m.PauseRequested && AnyCoreActive(m)) {
            m.PauseRequested = false;
            m.Paused = true;
            break;
        }
        if (!any || m.AtBreakpoint || m.WaitingForInput || m.stop.why != StopWhy::None) break;
    }
}

void SetUpMachine(Machine& m) {
    for (int core = 0; core < CoreCount; ++core) {
        for (int r = 1; r <= 31; ++r) SetValue(m, core, r, 0);
        SetPC(m, core, 0);
    }
    m.report.Clear();
    m.report.AppendLine(std::string(m.texts->reportTitle));
    ReportChanged(m);
    ClearProgram(m);
}

}  // namespace machine
