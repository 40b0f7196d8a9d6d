// The stops a run checks as it goes: watchpoints (watchpoints.h), breakpoints that carry a
// condition or a hit count, and conditions without an address ("stop when"). While none is
// set the run loop never looks at them. While watchpoints alone are set, the fast loop looks up
// every load and store in the watchpoints' maps and the run stops after one that touched a
// range (StopAtWatchHit); while a condition is set, the run goes cycle by cycle through the
// ordinary cycle and asks StopBefore and StopAfter around each one (run_loop.cpp).
//
// A conditional breakpoint stops before the instruction at its address, as a breakpoint does,
// when its condition holds there, from its hitCount-th such arrival on. A condition without an
// address stops after the instruction after which it has become true (it did not hold before
// that instruction), from its hitCount-th such change on. Why the last run stopped is kept in
// Machine::stop for the report line and the status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulator/machine/condition.h"

namespace machine {

struct Machine;

enum class StopWhy { None, Write, Read, Break, Condition };

// "write", "read", "break", "condition"; "" for None.
const char* StopWhyName(StopWhy why);

// Why a run stopped. pc: for a watchpoint the instruction that wrote or read, for a breakpoint
// its address, for a condition the PC of the state in which it first held. address: the
// access's address, the breakpoint's address, or for a condition without an address the
// instruction after which it held.
struct StopReason {
    StopWhy why = StopWhy::None;
    int64_t pc = 0;
    int64_t address = 0;
    int size = 0;           // a watchpoint's access: its bytes
    int64_t oldValue = 0;   // ... the value there before and after (equal for a read)
    int64_t newValue = 0;
};

struct ConditionalBreak {
    int64_t address = -1;  // -1: none; checked after every instruction
    Condition condition;   // empty: always holds
    int hitCount = 1;      // stops from the hitCount-th hit on
    bool enabled = true;
    int hits = 0;
    bool held = false;  // a condition without an address: held after the last instruction
};

class ConditionalBreaks {
  public:
    bool Any() const { return enabled_ > 0; }
    std::vector<ConditionalBreak>& List() { return list_; }
    const std::vector<ConditionalBreak>& List() const { return list_; }
    void Add(ConditionalBreak b);
    void Remove(std::size_t index);
    void Enable(std::size_t index, bool on);
    void Clear();
    // Counts every hit anew (a run from the start).
    void ResetHits();
    // True when an enabled one has this address.
    bool At(int64_t address) const;

  private:
    void Count();
    std::vector<ConditionalBreak> list_;
    int enabled_ = 0;
};

// A load or store that may touch a watched range, while watchpoints are set (before the store
// writes): the ordinary cycle's, and the fast loop's that touch a byte marked in the maps.
void NoteLoad(Machine& m, int64_t pc, int64_t address, int size, int64_t value);
void NoteStore(Machine& m, int64_t pc, int64_t address, int size, int64_t value);

// Before a run's cycles: notes which conditions without an address hold now.
void StartChecks(Machine& m);
// Before the instruction at the PC: true (and Machine::stop set) when a conditional breakpoint
// there stops the run.
bool StopBefore(Machine& m);
// After a cycle: true (and Machine::stop set) when it touched a watched range or made a
// condition without an address true.
bool StopAfter(Machine& m, int64_t pcBefore);
// After a cycle: true (and Machine::stop set) when it touched a watched range.
bool StopAtWatchHit(Machine& m);

}  // namespace machine
