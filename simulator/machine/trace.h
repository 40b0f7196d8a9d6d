// --trace FILE.jsonl: the run one instruction at a time, each written as one JSON object on a
// line of its own: cycle, pc, instruction (its text, as the disassembler writes it), regs (the
// registers written, with their new values) and memory (the bytes written, from each address);
// with the ECALL services also output (what the instruction wrote to the program's output).
//
//   {"cycle": 1, "pc": 0, "instruction": "ADDI X5, X0, 10", "regs": {"x5": 10}, "memory": []}
//
// The file is saved as every file is (common/savefile.h) and bounded in size like the report:
// the line that would pass the limit is replaced by {"cut": LIMIT}, and nothing follows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/savefile.h"
#include "simulator/machine/machine.h"

namespace machine {

class TraceOutput {
  public:
    explicit TraceOutput(uint64_t limit) : limit_(limit) {}
    bool Open(const std::string& path, std::string& error) { return file_.Open(path, error); }
    // One line; dropped once the trace was cut.
    void Line(const std::string& json);
    bool Cut() const { return cut_; }
    bool Finish(std::string& error) { return file_.Finish(error); }

  private:
    uint64_t limit_;
    uint64_t written_ = 0;
    bool cut_ = false;
    common::SaveFile file_;
};

struct TracedRun {
    uint64_t cycles = 0;
    bool stopped = false;  // stopped at the cycle limit
};

// Runs the loaded program (after ResetPC) with the ordinary cycle, one instruction at a time,
// up to `maxCycles`, writing each to `trace` (once cut, the run goes on without it). When a
// service waits for input, `inputWanted` adds some or closes the input (none: it is closed);
// the waiting cycle is no cycle and has no line.
TracedRun RunTraced(Machine& m, uint64_t maxCycles, TraceOutput& trace,
                    const std::function<void()>& inputWanted = {});

class History;

// The trace of what a machine with a history has run since the history started (a load,
// "с начала", a change made by hand): the cycles run again from the history's first copy, on a
// machine of their own, under the switches each ran with and with the same input, up to the
// cycle the history has reached or until the trace is cut. `m` is left as it is. cycles is 0
// when nothing has run since the start.
TracedRun TraceHistory(const Machine& m, const History& history, TraceOutput& trace);

}  // namespace machine
