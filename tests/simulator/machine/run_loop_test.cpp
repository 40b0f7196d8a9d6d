// The fast run loop against the ordinary one-instruction cycle: random programs of valid
// and invalid words, stores into the code and both widths run on two machines side by
// side, one cycle by cycle through StepAll, the other in stretches of RunCycles, and
// everything a window or the report could see is compared after every stretch. With compressed
// code on, the programs mix 16-bit and 32-bit instructions.
#include "simulator/machine/run_loop.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "random_program.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "test_machine.h"

namespace machine {
namespace {

using testing::RecordedMessages;
using namespace testing;

// A display like the windows': it notes what changed and shows it at the next event pass.
struct NotingDisplay : MachineDisplay {
    uint32_t registers = 0;
    bool pc = false, state = false, memory = false, report = false;
    void RegisterChanged(int, int reg, int64_t) override { registers |= uint32_t{1} << reg; }
    void PcChanged(int, int64_t) override { pc = true; }
    void StateChanged(int, CoreState) override { state = true; }
    void MemoryChanged() override { memory = true; }
    void BitModeChanged() override {}
    void ReportChanged() override { report = true; }
    bool ShowsAtEventsOnly() const override { return true; }
    std::string Noted() {
        std::string noted = std::to_string(registers) + (pc ? " pc" : "") +
                            (state ? " state" : "") + (memory ? " memory" : "") +
                            (report ? " report" : "");
        *this = NotingDisplay{};
        return noted;
    }
};

struct Side {
    Machine m;
    RecordedMessages messages;
    NotingDisplay display;
    Side() {
        m.messages = &messages;
        SetUpMachine(m);
        ClearRam(m);
    }
};

// Everything of the two machines a window, the report or the command line could see.
void ExpectSame(Side& plain, Side& fast, const std::string& where) {
    const Machine& a = plain.m;
    const Machine& b = fast.m;
    SCOPED_TRACE(where);
    ASSERT_EQ(a.cores[0].state, b.cores[0].state);
    ASSERT_EQ(a.cores[0].PC, b.cores[0].PC);
    for (int r = 0; r < 32; ++r) ASSERT_EQ(a.cores[0].x[r], b.cores[0].x[r]) << "x" << r;
    ASSERT_EQ(a.RAM, b.RAM);
    ASSERT_EQ(a.ErrorText, b.ErrorText);
    ASSERT_EQ(a.AbnormalFlag, b.AbnormalFlag);
    ASSERT_EQ(a.CurrentCore, b.CurrentCore);
    const ExecutionRecord& ra = a.record;
    const ExecutionRecord& rb = b.record;
    ASSERT_EQ(ra.Pc, rb.Pc);
    ASSERT_EQ(ra.NextPc, rb.NextPc);
    ASSERT_EQ(ra.Text(), rb.Text());
    ASSERT_EQ(ra.Format(), rb.Format());
    ASSERT_EQ(ra.Mnemonic(), rb.Mnemonic());
    ASSERT_EQ(ra.Operand1, rb.Operand1);
    ASSERT_EQ(ra.Operand2, rb.Operand2);
    ASSERT_EQ(ra.Result, rb.Result);
    ASSERT_EQ(ra.Jump, rb.Jump);
    ASSERT_EQ(ra.JumpOffset, rb.JumpOffset);
    ASSERT_EQ(plain.messages.boxes, fast.messages.boxes);
    ASSERT_EQ(plain.m.report.Lines(), fast.m.report.Lines());
    // What a display noted since the last look: the same registers, PC, state, memory, report.
    ASSERT_EQ(plain.display.Noted(), fast.display.Noted());
}

struct Flags {
    bool report;
    bool clear;
    bool display = false;  // a display that shows the machine at event passes
    bool rvc = false;      // compressed code runs, and the programs mix it in
    bool longStretches = false;  // stretches of up to a few thousand cycles
};

// One random program on both machines; stretches of random length, or of one cycle.
void RunBoth(uint32_t seed, int width, Flags flags, bool stepByStep) {
    WordMaker make(seed);
    Side plain, fast;
    for (Side* s : {&plain, &fast}) {
        if (width == 64) SetBitMode(s->m, 64);
        s->m.ReportFlag[0] = flags.report;
        s->m.ClearFlag = flags.clear;
        if (flags.display) s->m.display = &s->display;
        s->m.Rvc = flags.rvc;
    }
    const int words = 8 + int(make.Pick(40));
    for (int i = 0, at = 0; i < words; ++i) {
        const bool half = flags.rvc && make.Pick(2) == 0;
        const uint32_t w = half ? make.NextHalf() : make.Next();
        for (Side* s : {&plain, &fast}) {
            for (int k = 0; k < (half ? 2 : 4); ++k)
                s->m.RAM[size_t(at + k)] = uint8_t(w >> (8 * k));
        }
        at += half ? 2 : 4;
    }
    for (size_t a = 1024; a < 1024 + 256; ++a)
        plain.m.RAM[a] = fast.m.RAM[a] = uint8_t(make.Pick(256));
    for (int r = 1; r < 32; ++r) {
        const int64_t v = r == 2 ? 1024 : r == 3 ? 0 : r == 4 ? 4080 : make.Value();
        plain.m.cores[0].x[r] = fast.m.cores[0].x[r] = v;
    }
    if (flags.rvc) {  // the compressed loads and stores' registers at the data, and at the code
        for (int r = 8; r <= 11; ++r)
            plain.m.cores[0].x[r] = fast.m.cores[0].x[r] = 1024 + 32 * (r - 8);
        plain.m.cores[0].x[12] = fast.m.cores[0].x[12] = 0;
    }
    const int64_t start = make.Pick(16) == 0 ? 2 * make.Pick(8) + 1 : 0;  // odd starts too
    for (Side* s : {&plain, &fast}) {
        SetStart(s->m, 0, start);
        ResetPC(s->m);
    }

    // A program that ends is started again from where its code begins, as "с начала" does,
    // with the registers and RAM it left.
    int cycles = 0;
    while (cycles < 150) {
        if (!AnyCoreActive(plain.m)) {
            ASSERT_FALSE(AnyCoreActive(fast.m));
            ResetPC(plain.m);
            ResetPC(fast.m);
        }
        const uint64_t n = stepByStep             ? 1
                           : flags.longStretches ? 1 + make.Pick(make.Pick(2) ? 300 : 6000)
                                                 : 1 + make.Pick(make.Pick(2) ? 8 : 300);
        for (uint64_t i = 0; i < n && AnyCoreActive(plain.m); ++i, ++cycles) StepAll(plain.m);
        RunCycles(fast.m, n);
        ExpectSame(plain, fast,
                   "seed " + std::to_string(seed) + ", width " + std::to_string(width) +
                       ", after " + std::to_string(cycles) + " cycles");
        if (::testing::Test::HasFatalFailure()) return;
        // Between two stretches a window may switch the width or the report flags.
        if (make.Pick(40) == 0) {
            const int other = plain.m.BitMode == 32 ? 64 : 32;
            SetBitMode(plain.m, other);
            SetBitMode(fast.m, other);
        }
        if (make.Pick(40) == 0) {
            plain.m.ReportFlag[0] = fast.m.ReportFlag[0] = !plain.m.ReportFlag[0];
        }
        if (flags.rvc && make.Pick(40) == 0) plain.m.Rvc = fast.m.Rvc = !plain.m.Rvc;
    }
}

struct Case {
    const char* name;
    int width;
    Flags flags;
    bool stepByStep;
};

class RunLoopAgainstCycles : public ::testing::TestWithParam<Case> {};

TEST_P(RunLoopAgainstCycles, RandomProgramsBehaveAlike) {
    const Case& c = GetParam();
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        RunBoth(seed, c.width, c.flags, c.stepByStep);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, RunLoopAgainstCycles,
    ::testing::Values(
        Case{"rv32_report_off", 32, {false, true}, false},
        Case{"rv64_report_off", 64, {false, true}, false},
        Case{"rv32_report_on_cleared", 32, {true, true}, false},
        Case{"rv64_report_on_kept", 64, {true, false}, false},
        Case{"rv32_every_step", 32, {false, true}, true},
        Case{"rv64_every_step_report_on", 64, {true, true}, true},
        Case{"rv32_display_at_events", 32, {false, true, true}, false},
        Case{"rv64_display_at_events_report_on", 64, {true, true, true}, false},
        Case{"rv32_rvc_report_off", 32, {false, true, false, true}, false},
        Case{"rv64_rvc_report_off", 64, {false, true, false, true}, false},
        Case{"rv32_rvc_report_on_kept", 32, {true, false, false, true}, false},
        Case{"rv64_rvc_every_step_report_on", 64, {true, true, false, true}, true},
        Case{"rv32_rvc_display_at_events_report_on", 32, {true, true, true, true}, false},
        Case{"rv32_long_stretches", 32, {false, true, false, false, true}, false},
        Case{"rv64_rvc_long_stretches_report_on", 64, {true, true, false, true, true}, false}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// A pump that lets a fixed number of cycles run between two event passes and stops the
// program after a limit, as the command line's cycle limit does.
struct StretchPump : EventPump {
    Machine& m;
    uint64_t every, limit;
    uint64_t cycles = 0, calls = 0;
    StretchPump(Machine& machine, uint64_t n, uint64_t stopAt)
        : m(machine), every(n), limit(stopAt) {}
    uint64_t CyclesUntilEvents() override { return std::min(every, limit - cycles); }
    void CyclesRan(uint64_t n) override { cycles += n; }
    void ProcessEvents() override {
        ++calls;
        if (cycles >= limit) StopCores(m);
    }
};

TEST(RunLoop, APumpsStretchesEndExactlyWhereItAsked) {
    for (uint64_t every : {1u, 7u, 1000u}) {
        Side s;
        s.m.ReportFlag[0] = false;
        // ADDI x5, x5, 1; JAL x0, -4: x5 counts the ADDIs of the cycles run.
        const uint32_t code[] = {0x00128293u, 0xFFDFF06Fu};
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 4; ++k) s.m.RAM[size_t(4 * i + k)] = uint8_t(code[i] >> (8 * k));
        SetStart(s.m, 0, 0);
        ResetPC(s.m);
        StretchPump pump(s.m, every, 2001);
        s.m.events = &pump;
        RunProgram(s.m);
        EXPECT_EQ(s.m.cores[0].state, CoreState::AbnormalEnd) << every;
        EXPECT_EQ(s.m.cores[0].x[5], 1001) << every;  // ADDI, JAL, ..., ADDI: 2001 cycles
        EXPECT_EQ(pump.calls, (2001 + every - 1) / every + 1) << every;  // and the final pass
        EXPECT_EQ(pump.cycles, 2001u) << every;
    }
}

// RAM filled with one straight run of code that ends in a jump back to its start: stretches
// of thousands of cycles end exactly where they were asked to, also inside the run, and each
// one leaves the record of its last instruction, as cycle by cycle.
TEST(RunLoop, LongStretchesEndExactlyInsideAStraightRun) {
    struct Fill {
        const char* name;
        bool rvc;     // the run is of 16-bit words
        bool report;  // the report on, cleared before every cycle
        int width;
    };
    const Fill fills[] = {{"32-bit words", false, false, 32},
                          {"16-bit words", true, false, 32},
                          {"32-bit words, report on", false, true, 64},
                          {"16-bit words, report on", true, true, 64}};
    // Around one pass of the run (1024 or 2047 instructions), the most a run can hold, two passes.
    const uint64_t stretches[] = {2049, 2050, 2051, 1, 2047, 2048, 3000, 4093, 4094, 4095,
                                  5000, 2052, 7, 6143, 2049, 10000};
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.name);
        Side plain, fast;
        for (Side* s : {&plain, &fast}) {
            if (f.width == 64) SetBitMode(s->m, 64);
            s->m.ReportFlag[0] = f.report;
            s->m.ClearFlag = true;
            s->m.Rvc = f.rvc;
            if (f.rvc) {
                for (size_t a = 0; a + 4 < RamSize; a += 2) {  // C.ADDI x5, 1
                    s->m.RAM[a] = 0x85;
                    s->m.RAM[a + 1] = 0x02;
                }
            } else {
                for (size_t a = 0; a + 4 < RamSize; a += 4) {  // ADDI x5, x5, 1
                    const uint32_t w = 0x00128293u;
                    for (int k = 0; k < 4; ++k) s->m.RAM[a + size_t(k)] = uint8_t(w >> (8 * k));
                }
            }
            const uint32_t jump = 0x00000067u;  // JALR x0, 0(x0), in the last word
            for (int k = 0; k < 4; ++k) s->m.RAM[RamSize - 4 + k] = uint8_t(jump >> (8 * k));
            SetStart(s->m, 0, 0);
            ResetPC(s->m);
        }
        uint64_t cycles = 0;
        for (uint64_t n : stretches) {
            for (uint64_t i = 0; i < n; ++i) StepAll(plain.m);
            EXPECT_EQ(RunCycles(fast.m, n), n);
            cycles += n;
            ExpectSame(plain, fast, "after " + std::to_string(cycles) + " cycles");
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace machine

namespace machine {
namespace {

// A store that rewrites the next word inside one stretch: the new word runs at its fetch.
TEST(RunLoop, AStoreIntoTheCodeTakesEffectAtTheNextFetch) {
    Side s;
    s.m.ReportFlag[0] = false;
    const uint32_t code[] = {
        0x00A00513,  // ADDI x10, x0, 10
        0x00B02623,  // SW x11, 12(x0): the word at 12 becomes x11
        0x00000013,  // ADDI x0, x0, 0
        0x00100513,  // ADDI x10, x0, 1 (rewritten before it runs)
        0x00000073,  // ECALL
    };
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k) s.m.RAM[size_t(4 * i + k)] = uint8_t(code[i] >> (8 * k));
    s.m.cores[0].x[11] = 0x02A50513;  // ADDI x10, x10, 42
    SetStart(s.m, 0, 0);
    ResetPC(s.m);
    RunProgram(s.m);
    EXPECT_EQ(s.m.cores[0].state, CoreState::NormalEnd);
    EXPECT_EQ(s.m.cores[0].x[10], 52);
}

}  // namespace
}  // namespace machine

namespace machine {
namespace {

// Words written into the code while it runs, by the program or from outside, on both
// machines: the decoded slots that held the old words must not run again.
struct CodeChange {
    const char* name;
    std::vector<uint32_t> code;  // from address 0
    int64_t x11;                 // the value the program stores
    int64_t outsideAt = -1;      // after this many cycles a window writes...
    uint32_t outsideWord = 0;    // ...this word at address 0
    bool direct = false;         // straight into RAM (a load, a test) instead of WriteMem
};

void ExpectChangesAlike(const CodeChange& c, uint32_t seed) {
    WordMaker make(seed);
    Side plain, fast;
    const bool report = make.Pick(2) == 0;
    for (Side* s : {&plain, &fast}) {
        s->m.ReportFlag[0] = report;
        s->m.RAM[0] = 0x13;  // ADDI x0, x0, 0
        for (size_t i = 0; i < c.code.size(); ++i)
            for (int k = 0; k < 4; ++k)
                s->m.RAM[4 + 4 * i + size_t(k)] = uint8_t(c.code[i] >> (8 * k));
        s->m.cores[0].x[11] = c.x11;
        s->m.cores[0].x[12] = 5;  // rounds of the loops
        SetStart(s->m, 0, 0);
        ResetPC(s->m);
    }
    int cycles = 0;
    while (AnyCoreActive(plain.m) && cycles < 400) {
        if (cycles == c.outsideAt) {
            for (Side* s : {&plain, &fast}) {
                if (c.direct) {
                    for (int k = 0; k < 4; ++k)
                        s->m.RAM[size_t(4 + k)] = uint8_t(c.outsideWord >> (8 * k));
                } else {
                    WriteMem(s->m, 4, 4, c.outsideWord);
                }
            }
        }
        // Stretches that end anywhere, also in the middle of a straight run of code.
        uint64_t n = 1 + make.Pick(12);
        if (c.outsideAt > cycles) n = std::min<uint64_t>(n, uint64_t(c.outsideAt - cycles));
        for (uint64_t i = 0; i < n && AnyCoreActive(plain.m); ++i, ++cycles) StepAll(plain.m);
        RunCycles(fast.m, n);
        ExpectSame(plain, fast,
                   std::string(c.name) + ", seed " + std::to_string(seed) + ", after " +
                       std::to_string(cycles) + " cycles");
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_FALSE(AnyCoreActive(fast.m)) << c.name;
}

constexpr uint32_t kAddi10By1 = 0x00150513;    // ADDI x10, x10, 1
constexpr uint32_t kAddi10By100 = 0x06450513;  // ADDI x10, x10, 100
constexpr uint32_t kLoopBack12 = 0xFE061AE3;   // BNE x12, x0, -12
constexpr uint32_t kCountDown = 0xFFF60613;    // ADDI x12, x12, -1
constexpr uint32_t kEcall = 0x00000073;

class RunLoopCodeChanges : public ::testing::TestWithParam<CodeChange> {};

TEST_P(RunLoopCodeChanges, TheNewWordsRunAsTheOrdinaryCycleRunsThem) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ExpectChangesAlike(GetParam(), seed);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RunLoopCodeChanges,
    ::testing::Values(
        // The loop's first instruction, decoded and run in the first round, is rewritten by
        // the store after it: the other rounds add 100.
        CodeChange{"store_into_a_word_already_run",
                   {kAddi10By1, 0x00B02223 /* SW x11, 4(x0) */, kCountDown, kLoopBack12, kEcall},
                   kAddi10By100},
        // A store that rewrites itself: the next round runs what it wrote.
        CodeChange{"store_over_itself",
                   {kAddi10By1, 0x00B02423 /* SW x11, 8(x0) */, kCountDown, kLoopBack12, kEcall},
                   kAddi10By100},
        // A half-word store into the upper half of a word run before it (its immediate).
        CodeChange{"half_word_into_a_word_already_run",
                   {kAddi10By1, 0x00B01323 /* SH x11, 6(x0) */, kCountDown, kLoopBack12, kEcall},
                   0x0640},
        // A byte into the middle of a word run before it (its source register).
        CodeChange{"byte_into_a_word_already_run",
                   {kAddi10By1, 0x00B00323 /* SB x11, 6(x0) */, kCountDown, kLoopBack12, kEcall},
                   0x03},
        // A window writes the loop's first word between two stretches, through WriteMem or
        // straight into RAM (as a load does).
        CodeChange{"written_from_outside",
                   {kAddi10By1, 0x00000013, kCountDown, kLoopBack12, kEcall},
                   0,
                   6,
                   kAddi10By100},
        CodeChange{"written_straight_into_ram",
                   {kAddi10By1, 0x00000013, kCountDown, kLoopBack12, kEcall},
                   0,
                   6,
                   kAddi10By100,
                   true}),
    [](const ::testing::TestParamInfo<CodeChange>& param) {
        return std::string(param.param.name);
    });

// A slot run on into from the word before it takes the register that word wrote from its
// result (run_loop.h, Forward); reached any other way, or after the word before it changed,
// it reads the registers.
INSTANTIATE_TEST_SUITE_P(
    Forwarding, RunLoopCodeChanges,
    ::testing::Values(
        // ADDI x6, x5, 10 runs on from ADDI x5, x0, 1 in the first round, and is reached by
        // the branch back (whose own result is its offset) in the others.
        CodeChange{"reached_by_a_branch",
                   {0x00100293 /* ADDI x5, x0, 1 */, 0x00A28313 /* ADDI x6, x5, 10 */,
                    0x00200293 /* ADDI x5, x0, 2 */, kCountDown, kLoopBack12, kEcall},
                   0},
        // The word before ADDI x6, x5, 10 is rewritten to write x7: from the second round on
        // x6 takes x5 from the registers.
        CodeChange{"the_word_before_rewritten",
                   {0x00100293 /* ADDI x5, x0, 1 */, 0x00A28313 /* ADDI x6, x5, 10 */,
                    0x00B02223 /* SW x11, 4(x0) */, kCountDown,
                    0xFE0618E3 /* BNE x12, x0, -16 */, kEcall},
                   0x00300393 /* ADDI x7, x0, 3 */}),
    [](const ::testing::TestParamInfo<CodeChange>& param) {
        return std::string(param.param.name);
    });

// Branches and jumps whose target is outside RAM, taken or not, end as the ordinary cycle
// ends them.
TEST(RunLoop, JumpsOutOfRamEndAsCycleByCycle) {
    struct Jump {
        const char* name;
        int64_t at;     // where the word lies and the run starts
        uint32_t word;  // ECALL follows it
    } jumps[] = {
        {"BEQ x0, x0, +8 at the last word", RamSize - 4, 0x00000463},
        {"BEQ x0, x0, -8 at 0", 0, 0xFE000CE3},
        {"JAL x1, -4 at 0", 0, 0xFFDFF0EF},
        {"JAL x1, +4096 at 8", 8, 0x000010EF},
        {"BNE x0, x0, -2048 at 8, not taken", 8, 0x800010E3},
    };
    for (const Jump& c : jumps) {
        Side plain, fast;
        for (Side* s : {&plain, &fast}) {
            s->m.ReportFlag[0] = false;
            for (int k = 0; k < 4; ++k) {
                s->m.RAM[size_t(c.at + k)] = uint8_t(c.word >> (8 * k));
                if (c.at + 4 + k < RamSize)
                    s->m.RAM[size_t(c.at + 4 + k)] = uint8_t(kEcall >> (8 * k));
            }
            SetStart(s->m, 0, c.at);
            ResetPC(s->m);
        }
        for (int i = 0; i < 3 && AnyCoreActive(plain.m); ++i) StepAll(plain.m);
        RunCycles(fast.m, 3);
        ExpectSame(plain, fast, c.name);
        EXPECT_FALSE(AnyCoreActive(fast.m)) << c.name;
    }
}

// The loop runs decoded slots: after a few rounds the loop's words have handlers, not the
// ordinary cycle only.
TEST(RunLoop, DecodesTheLoopIntoSlots) {
    Side s;
    s.m.ReportFlag[0] = false;
    const uint32_t code[] = {kAddi10By1, kCountDown, 0xFE061CE3 /* BNE x12, x0, -8 */, kEcall};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) s.m.RAM[size_t(4 * i + k)] = uint8_t(code[i] >> (8 * k));
    s.m.cores[0].x[12] = 1000;
    SetStart(s.m, 0, 0);
    ResetPC(s.m);
    RunProgram(s.m);
    EXPECT_EQ(s.m.cores[0].x[10], 1000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(Unmarked(s.m.fastSlots[size_t(2 * i)].handler), Handler::Empty) << i;
        EXPECT_NE(Unmarked(s.m.fastSlots[size_t(2 * i)].handler), Handler::Ordinary) << i;
    }
}

}  // namespace
}  // namespace machine
