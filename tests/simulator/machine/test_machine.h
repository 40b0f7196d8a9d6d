// A machine for tests: recording seams and small helpers to place instructions.
#pragma once

#include <string>
#include <vector>

#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

namespace machine::testing {

// Replaces the machine's two outward seams, message boxes and display, with recorders that turn
// calls into strings or counts, so a test can compare what the machine reported. TestMachine wires
// both recorders into a Machine, sets it up, and offers helpers that write instruction words into
// RAM and prepare core 0 to run them.
struct RecordedMessages : MessageBoxes {
    std::vector<std::string> boxes;  // "kind: text"
    void Error(std::string_view t) override { boxes.push_back("error: " + std::string(t)); }
    void Warning(std::string_view t) override { boxes.push_back("warning: " + std::string(t)); }
    void Information(std::string_view t) override {
        boxes.push_back("information: " + std::string(t));
    }
    // Answers yes at once, so code that asks goes on along its confirmed path.
    bool Confirm(std::string_view t) override {
        boxes.push_back("confirm: " + std::string(t));
        return true;
    }
    void Plain(std::string_view t) override { boxes.push_back("plain: " + std::string(t)); }
};

struct RecordedDisplay : MachineDisplay {
    int memoryRefreshes = 0;
    std::vector<std::string> events;
    void RegisterChanged(int core, int reg, int64_t v) override {
        events.push_back("x" + std::to_string(reg) + "@" + std::to_string(core) + "=" +
                         std::to_string(v));
    }
    void PcChanged(int core, int64_t v) override {
        events.push_back("pc@" + std::to_string(core) + "=" + std::to_string(v));
    }
    void StateChanged(int core, CoreState s) override {
        events.push_back(std::string("state@") + std::to_string(core) + "=" + StateName(s));
    }
    void MemoryChanged() override { ++memoryRefreshes; }
    void BitModeChanged() override { events.push_back("bitmode"); }
    int reportChanges = 0;
    void ReportChanged() override { ++reportChanges; }
};

// A machine as the simulator sets it up at start-up, with recording seams.
struct TestMachine {
    Machine m;
    RecordedMessages messages;
    RecordedDisplay display;
    TestMachine() {
        m.messages = &messages;
        m.display = &display;
        SetUpMachine(m);
        ClearRam(m);
        // Refreshes and events caused by the set-up above are dropped, so tests count from zero;
        // recorded message boxes are kept.
        display.memoryRefreshes = 0;
        display.events.clear();
    }
    void PutWord(int address, uint32_t word) {
        // Lowest byte first: 0x00500293 at address 0 is stored as 93 02 50 00. The caller keeps
        // address + 3 inside RAM.
        for (int k = 0; k < 4; ++k)
            m.RAM[static_cast<size_t>(address + k)] = static_cast<uint8_t>(word >> (8 * k));
    }
    // Places the words from `address` on and makes core 0 ready to start there.
    void Program(std::initializer_list<uint32_t> words, int address = 0) {
        // RAM after the last word keeps what an earlier program left there.
        int a = address;
        for (uint32_t w : words) PutWord(a, w), a += 4;
        SetStart(m, 0, address);
        ResetPC(m);
    }
    // A reference into the core, so a write through it raises no display event.
    int64_t& x(int r) { return m.cores[0].x[r]; }
    const Core& core() const { return m.cores[0]; }
};

}  // namespace machine::testing
