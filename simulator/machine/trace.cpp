#include "simulator/machine/trace.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/json_text.h"
#include "simulator/machine/disassemble.h"
#include "simulator/machine/history.h"
#include "simulator/machine/processor.h"

namespace machine {

namespace {

// Notes the registers an instruction writes (every write-back, the same value again too) and
// whether it stored anything.
class WriteNotes : public MachineDisplay {
  public:
    void RegisterChanged(int, int reg, int64_t value) override {
        for (auto& [r, v] : regs) {
            if (r == reg) {
                v = value;
                return;
            }
        }
        regs.emplace_back(reg, value);
    }
    void PcChanged(int, int64_t) override {}
    void StateChanged(int, CoreState) override {}
    void MemoryChanged() override { stored = true; }
    void BitModeChanged() override {}
    void ReportChanged() override {}
    std::vector<std::pair<int, int64_t>> regs;
    bool stored = false;
};

int StoreBytes(Op op) {
    switch (op) {
        case Op::SB:
            return 1;
        case Op::SH:
            return 2;
        case Op::SW:
            return 4;
        case Op::SD:
            return 8;
        default:
            return 0;
    }
}

}  // namespace

void TraceOutput::Line(const std::string& json) {
    if (cut_) return;
    std::string line = json + "\n";
    if (written_ + line.size() > limit_) {
        cut_ = true;
        line = "{\"cut\": " + std::to_string(limit_) + "}\n";
    }
    written_ += line.size();
    file_.Write(line);
}

namespace {

// How a traced run goes: its cycle limit, who gives input when a read waits, who is told
// before each cycle (with the cycles run so far), and whether it ends where the trace is cut.
struct TraceLoop {
    uint64_t maxCycles = 0;
    std::function<void()> inputWanted;
    std::function<void(uint64_t)> beforeCycle;
    bool endWhenCut = false;
    bool output = false;  // each line says what the instruction wrote to the program's output
};

TracedRun Trace(Machine& m, TraceOutput& trace, const TraceLoop& loop);

}  // namespace

TracedRun RunTraced(Machine& m, uint64_t maxCycles, TraceOutput& trace,
                    const std::function<void()>& inputWanted) {
    return Trace(m, trace, TraceLoop{maxCycles, inputWanted, {}, false, m.io != nullptr});
}

TracedRun TraceHistory(const Machine& m, const History& history, TraceOutput& trace) {
    auto copy = std::make_unique<Machine>();
    copy->texts = m.texts;
    SetUpMachine(*copy);
    ProgramIO io;
    if (m.io) {
        io.input = m.io->input;
        io.inputClosed = m.io->inputClosed;
        copy->io = &io;
    }
    if (!history.PutStart(*copy)) return {};
    copy->ClearFlag = true;
    copy->ReportFlag.fill(false);
    Machine& c = *copy;
    // The output in each line when the services ran, as orvanta-cli --services writes it.
    const bool output = m.io && (c.Services || m.Services);
    return Trace(c, trace,
                 TraceLoop{history.Cycles(), {},
                           [&history, &c](uint64_t cycle) { history.PutSwitchesAt(c, cycle); },
                           true, output});
}

namespace {

TracedRun Trace(Machine& m, TraceOutput& trace, const TraceLoop& loop) {
    TracedRun run;
    WriteNotes notes;
    MachineDisplay* const display = m.display;
    m.display = &notes;
    std::array<uint8_t, RamSize> before{};
    std::vector<char> written(RamSize);
    while (AnyCoreActive(m)) {
        if (run.cycles >= loop.maxCycles) {
            StopCores(m);
            run.stopped = true;
            break;
        }
        const int64_t pc = m.cores[0].PC;
        const bool tracing = !trace.Cut();
        if (!tracing && loop.endWhenCut) break;
        if (loop.beforeCycle) loop.beforeCycle(run.cycles);
        if (tracing) before = m.RAM;
        const size_t outputBefore = m.io ? m.io->output.size() : 0;
        notes.regs.clear();
        notes.stored = false;
        StepAll(m);
        if (m.WaitingForInput) {
            if (loop.inputWanted) {
                loop.inputWanted();
            } else if (m.io) {
                m.io->inputClosed = true;
            }
            continue;
        }
        ++run.cycles;
        if (!tracing) continue;

        // The word as it was fetched: a store may have written over it since.
        uint32_t word = 0;
        for (int b = 3; b >= 0; --b) {
            const int64_t a = pc + b;
            word = word << 8 | (a >= 0 && a < RamSize ? before[static_cast<size_t>(a)] : 0u);
        }
        std::string line = "{\"cycle\": " + std::to_string(run.cycles) +
                           ", \"pc\": " + std::to_string(pc) + ", \"instruction\": " +
                           common::JsonString(pc >= 0 && pc < RamSize ? Disassemble(word, m.BitMode) : "") +
                           ", \"regs\": {";
        std::sort(notes.regs.begin(), notes.regs.end());
        for (size_t i = 0; i < notes.regs.size(); ++i) {
            if (i) line += ", ";
            line += "\"x" + std::to_string(notes.regs[i].first) +
                    "\": " + std::to_string(notes.regs[i].second);
        }
        line += "}, \"memory\": [";
        // The bytes a store wrote (the same value again too), and any other byte that changed.
        std::fill(written.begin(), written.end(), 0);
        const ExecutionRecord& r = m.record;
        const int store = notes.stored && r.Slot ? StoreBytes(r.Slot->op) : 0;
        if (store > 0) {
            const int64_t address = static_cast<int32_t>(static_cast<uint32_t>(
                static_cast<uint64_t>(r.Operand1) + static_cast<uint64_t>(r.Operand2)));
            for (int64_t a = address; a < address + store; ++a)
                if (a >= 0 && a < RamSize) written[static_cast<size_t>(a)] = 1;
        }
        for (size_t a = 0; a < RamSize; ++a)
            if (m.RAM[a] != before[a]) written[a] = 1;
        bool first = true;
        for (size_t a = 0; a < RamSize;) {
            if (!written[a]) {
                ++a;
                continue;
            }
            line += first ? "" : ", ";
            first = false;
            line += "{\"address\": " + std::to_string(a) + ", \"bytes\": [";
            for (const size_t start = a; a < RamSize && written[a]; ++a)
                line += (a == start ? "" : ", ") + std::to_string(m.RAM[a]);
            line += "]}";
        }
        line += "]";
        // With the services, what the instruction wrote to the program's output.
        if (loop.output && m.io) {
            const std::string& output = m.io->output;
            line +=
                ", \"output\": " +
                common::JsonString(std::string_view(output).substr(std::min(outputBefore, output.size())));
        }
        line += "}";
        trace.Line(line);
    }
    m.display = display;
    return run;
}

}  // namespace

}  // namespace machine
