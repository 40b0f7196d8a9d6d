// Step back: the history of the execution cycles run since it was last started, so that
// the last cycles can be undone one at a time. The history keeps a copy of the machine (RAM,
// registers, PC, state, error text, the report, how far the services' input and output had
// come) every kCheckpointCycles cycles and whenever a switch the cycles depend on changed (width,
// compressed code, multiply and divide, services, the report's flags); a step back
// puts the newest copy before the cycle to undo back and runs the cycles after it again,
// quietly, with the ordinary cycle. A run at full speed pays only for a copy every few
// ten thousand cycles.
//
// A machine takes part when its `history` points at one (the windows attach theirs; the
// headless runner has none). Whatever changes the machine outside the execution cycles (a
// load, the width switch, "Input" in a core window) must call Restart.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/machine.h"

namespace machine {

class History : public CycleHistory {
  public:
    static constexpr uint64_t kCheckpointCycles = 65536;
    // A step back that runs many cycles again keeps a copy every so many of them, so that the
    // steps back after it run few.
    static constexpr uint64_t kReplayCheckpointCycles = 1024;
    // At least so many of the last cycles can be undone.
    static constexpr uint64_t kKeptCycles = 10000;
    // A limit on the copies kept when the switches change every few cycles.
    static constexpr size_t kMaxCheckpoints = 160;

    // Forgets everything: the cycles run so far can no longer be undone.
    void Restart() override;
    // The cycles run since the history started.
    uint64_t Cycles() const { return cycles_; }
    // False as well when the report the last cycle started from is gone: a long report that
    // was not copied and has been cleared since (the report's "очищать" switched on).
    bool CanStepBack(const Machine& m) const;
    // How many cycles may run before the next copy is due.
    uint64_t CyclesBeforeCheckpoint(const Machine& m) const override;

    // Called by the run control around the cycles: before a cycle (takes a copy when one is
    // due) and after `n` cycles ran.
    void BeforeCycle(const Machine& m) override;
    void CyclesRan(uint64_t n) override { cycles_ += n; }

    // The memory the copies take.
    size_t Bytes() const;

    // Undoes the last cycle and tells the display what changed; false when nothing to undo.
    bool StepBack(Machine& m);
    // Puts the machine as it was after `cycle` cycles (before cycle number `cycle`, counted from
    // 0), re-running quietly from the newest copy at or before it, and tells the display what
    // changed; the cycles after it are forgotten. False (nothing changes) when `cycle` is not
    // before the present or the history does not reach back so far.
    bool GoBackTo(Machine& m, uint64_t cycle);
    // Puts into `scratch`, a machine apart from `m`, the oldest copy of `m` a step back could
    // start from: registers, PC, state, RAM, the switches, how far the services' input had
    // come (in scratch.io, when it has one); and gives that copy's cycle. False when there is
    // none. Running Cycles() - cycle cycles on `scratch` then brings it to the present: what
    // looks back over the history (reverse.h, call_stack.h) runs them there.
    bool PutOldestInto(const Machine& m, Machine& scratch, uint64_t& cycle) const;

    // For running the cycles of the history again on another machine (the trace): puts the
    // machine as it was before the first cycle since the start, under the switches that cycle
    // ran with, into `copy`; false when no cycle has run since the start.
    bool PutStart(Machine& copy) const;
    // Puts the switches the cycle after `cycle` cycles ran under (width, compressed code,
    // multiply and divide, services) into `copy`.
    void PutSwitchesAt(Machine& copy, uint64_t cycle) const;

  private:
    struct Switches {
        int bitMode = 32;
        bool rvc = false;
        bool extensionM = false;
        bool services = false;
        bool clear = true;
        std::array<bool, CoreCount> report{};
        bool operator==(const Switches&) const = default;
    };
    struct Checkpoint {
        uint64_t cycle = 0;
        Switches switches;
        std::array<Core, CoreCount> cores{};
        std::array<uint8_t, RamSize> ram{};
        std::string_view errorText;
        bool abnormal = false;
        int currentCore = 0;
        ExecutionRecord record;
        // The report: its lines when it is short, otherwise its length (it only grows while
        // it is not cleared before each cycle, so cutting it back restores it until it is cleared).
        bool reportCopied = false;
        std::vector<std::string> reportLines;
        size_t reportSize = 0;
        uint64_t reportDrops = 0;
        // The services' input and output, which only grow between two restarts: how far each
        // had come, the exit, and a service's fault text.
        size_t inputRead = 0;
        size_t outputSize = 0;
        bool exited = false;
        int64_t exitCode = 0;
        std::string serviceFault;
        bool faultIsService = false;  // errorText is the service's fault
    };
    // The copy to start from to undo the last cycle, or null.
    const Checkpoint* Base(const Machine& m) const;
    // The newest copy at or before `cycle`, when it can be put back (its report too), or null.
    const Checkpoint* BaseFor(const Machine& m, uint64_t cycle) const;
    // Whether the copy's report can be put back.
    static bool Usable(const Machine& m, const Checkpoint& c);
    static Switches SwitchesOf(const Machine& m);
    void Take(const Machine& m);
    void Put(Machine& m, const Checkpoint& c) const;

    std::deque<Checkpoint> checkpoints_;
    uint64_t cycles_ = 0;
    // The copy taken before the first cycle, kept when the others go, and every change of the
    // switches since, with the cycle from which it held.
    std::optional<Checkpoint> start_;
    std::vector<std::pair<uint64_t, Switches>> switchChanges_;
};

}  // namespace machine
