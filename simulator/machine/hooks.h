// The machine's seams to the outside world. The windows implement them to show the
// machine; the headless runner implements them differently. The machine never uses a
// hook's result, and a null pointer means "nobody is watching".
#pragma once

#include <cstdint>
#include <string_view>

namespace machine {

enum class CoreState : int;
struct Machine;

// Display hooks: called after the change has been made.
class MachineDisplay {
  public:
    virtual ~MachineDisplay() = default;
    virtual void RegisterChanged(int core, int reg, int64_t value) = 0;
    virtual void PcChanged(int core, int64_t value) = 0;
    virtual void StateChanged(int core, CoreState state) = 0;
    // RefreshMemoryContents: RAM changed (a completed write, the end of a load).
    virtual void MemoryChanged() = 0;
    // The width switched: core windows take the new layout.
    virtual void BitModeChanged() = 0;
    // Lines were appended to the execution report, or it was cleared.
    virtual void ReportChanged() = 0;
    // True for a display that shows the machine only when events are processed (it notes
    // what changed and paints it then). The run loop may then tell it the changes of a
    // stretch of cycles once, at the stretch's end: every register written, the PC, memory
    // and the report, each once, instead of once per instruction.
    virtual bool ShowsAtEventsOnly() const { return false; }
};

// Modal message boxes. A headless implementation prints and answers at once.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual void Error(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Information(std::string_view text) = 0;
    virtual bool Confirm(std::string_view text) = 0;
    virtual void Plain(std::string_view text) = 0;
};

// "Process pending user-interface events", called by the run loop after every cycle.
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void ProcessEvents() = 0;
    // How many cycles may run before the next ProcessEvents call, because the calls after
    // the cycles before it would do nothing (a time slice that has not run out, a cycle
    // limit not yet reached). The run loop asks before every stretch of cycles, runs that
    // many, or fewer when no core is left to run, tells how many ran (CyclesRan; 0 in the
    // last pass, when no core was left) and then calls ProcessEvents once.
    virtual uint64_t CyclesUntilEvents() { return 1; }
    virtual void CyclesRan(uint64_t cycles) { (void)cycles; }
};

// The record of the cycles run, kept for step back (history.h). The run control tells it about
// every cycle; it is declared here so that the run control needs nothing of how it keeps them.
class CycleHistory {
  public:
    virtual ~CycleHistory() = default;
    // Forgets everything: the cycles run so far can no longer be undone.
    virtual void Restart() = 0;
    // Before a cycle (takes a copy of the machine when one is due) and after `n` cycles ran.
    virtual void BeforeCycle(const Machine& m) = 0;
    virtual void CyclesRan(uint64_t n) = 0;
    // How many cycles may run before the next copy is due.
    virtual uint64_t CyclesBeforeCheckpoint(const Machine& m) const = 0;
};

}  // namespace machine
