// Breakpoints and step back on the machine: a run stops before the instruction at a
// breakpoint and goes on from there; a history undoes cycles one at a time, and a random
// program stepped back N cycles equals the same program run N cycles less.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_program.h"
#include "simulator/machine/history.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/run_loop.h"
#include "test_machine.h"

namespace machine {
namespace {

using namespace testing;

// Everything of a machine a window or the report shows, after some cycle.
struct Shot {
    std::array<Core, CoreCount> cores;
    std::array<uint8_t, RamSize> ram;
    std::string errorText;
    bool abnormal = false;
    std::vector<std::string> report;
};

Shot Take(Machine& m) {
    return {m.cores, m.RAM, std::string(m.ErrorText), m.AbnormalFlag, m.report.Lines()};
}

void ExpectLike(const Shot& s, Machine& m, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(StateName(s.cores[0].state), std::string(StateName(m.cores[0].state)));
    ASSERT_EQ(s.cores[0].PC, m.cores[0].PC);
    for (int r = 0; r < 32; ++r) ASSERT_EQ(s.cores[0].x[r], m.cores[0].x[r]) << "x" << r;
    ASSERT_EQ(s.ram, m.RAM);
    ASSERT_EQ(s.errorText, std::string(m.ErrorText));
    ASSERT_EQ(s.abnormal, m.AbnormalFlag);
    ASSERT_EQ(s.report, m.report.Lines());
}

struct Flags {
    bool report;
    bool clear;
    bool rvc;
};

// A random program from the seed, as the fast loop's test places it: code from 0, data at
// 1024, x4 at the last bytes of RAM (stores and loads across its end fault).
void PlaceProgram(Machine& m, uint32_t seed, int width, Flags flags) {
    WordMaker make(seed);
    SetUpMachine(m);
    ClearRam(m);
    if (width == 64) SetBitMode(m, 64);
    m.ReportFlag[0] = flags.report;
    m.ClearFlag = flags.clear;
    m.Rvc = flags.rvc;
    const int words = 8 + int(make.Pick(40));
    for (int i = 0, at = 0; i < words; ++i) {
        const bool half = flags.rvc && make.Pick(2) == 0;
        const uint32_t w = half ? make.NextHalf() : make.Next();
        for (int k = 0; k < (half ? 2 : 4); ++k) m.RAM[size_t(at + k)] = uint8_t(w >> (8 * k));
        at += half ? 2 : 4;
    }
    for (size_t a = 1024; a < 1024 + 256; ++a) m.RAM[a] = uint8_t(make.Pick(256));
    for (int r = 1; r < 32; ++r)
        m.cores[0].x[r] = r == 2 ? 1024 : r == 3 ? 0 : r == 4 ? 4080 : make.Value();
    if (flags.rvc) {
        for (int r = 8; r <= 11; ++r) m.cores[0].x[r] = 1024 + 32 * (r - 8);
        m.cores[0].x[12] = 0;
    }
    SetStart(m, 0, 0);
    ResetPC(m);
}

// Runs the program with a history in stretches of the fast loop and single steps, switching
// the report's flags and compressed code between them now and then, beside a plain machine
// stepped cycle by cycle; then steps back to the start, comparing after every step.
void RunAndStepBack(uint32_t seed, int width, Flags flags) {
    Machine a, b;
    History history;
    PlaceProgram(a, seed, width, flags);
    PlaceProgram(b, seed, width, flags);
    a.history = &history;
    WordMaker make(seed * 7919u);
    std::vector<Shot> shots{Take(b)};  // shots[n]: after n cycles
    uint64_t cycles = 0;
    while (cycles < 250 && AnyCoreActive(a)) {
        const uint64_t n = 1 + make.Pick(make.Pick(2) ? 5 : 120);
        const uint64_t ran = make.Pick(4) == 0 ? (StepAll(a), 1) : RunCycles(a, n);
        for (uint64_t i = 0; i < ran; ++i) {
            StepAll(b);
            shots.push_back(Take(b));
        }
        cycles += ran;
        ASSERT_EQ(history.Cycles(), cycles);
        ExpectLike(shots.back(), a, "forward, seed " + std::to_string(seed));
        if (::testing::Test::HasFatalFailure()) return;
        if (make.Pick(10) == 0) a.ReportFlag[0] = b.ReportFlag[0] = !a.ReportFlag[0];
        if (make.Pick(10) == 0) a.ClearFlag = b.ClearFlag = !a.ClearFlag;
        if (flags.rvc && make.Pick(10) == 0) a.Rvc = b.Rvc = !a.Rvc;
    }
    for (uint64_t n = cycles; n > 0; --n) {
        ASSERT_TRUE(history.CanStepBack(a));
        ASSERT_TRUE(history.StepBack(a));
        ExpectLike(shots[n - 1], a,
                   "seed " + std::to_string(seed) + ", width " + std::to_string(width) +
                       ", back to cycle " + std::to_string(n - 1) + " of " +
                       std::to_string(cycles));
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_FALSE(history.CanStepBack(a));
    EXPECT_FALSE(history.StepBack(a));
}

struct Case {
    const char* name;
    int width;
    Flags flags;
};

class StepBackAgainstShorterRuns : public ::testing::TestWithParam<Case> {};

TEST_P(StepBackAgainstShorterRuns, RandomProgramsStepBackToEveryEarlierCycle) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        RunAndStepBack(seed, GetParam().width, GetParam().flags);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, StepBackAgainstShorterRuns,
                         ::testing::Values(Case{"rv32_report_cleared", 32, {true, true, false}},
                                           Case{"rv64_report_kept", 64, {true, false, false}},
                                           Case{"rv32_report_off", 32, {false, true, false}},
                                           Case{"rv32_rvc_report_cleared", 32, {true, true, true}},
                                           Case{"rv64_rvc_report_kept", 64, {true, false, true}}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

// ADDI x5, x5, 1; SW x5, 0(x6) with x6 at the last word of RAM; JAL x0, -8.
void PlaceCountingLoop(TestMachine& t) {
    t.Program({IType(1, 5, 0, 5, 0x13), SType(0, 5, 6, 2), JType(-8, 0)});
    t.x(6) = 4092;
}

// Far more cycles than one copy of the machine covers, at full speed (report off) or with a
// long report kept: the last 10,000 can be undone, each landing where a run that many cycles
// shorter ends, with that run's report.
TEST(History, StepsBackTenThousandCyclesOfALongRun) {
    for (bool report : {false, true}) {
        SCOPED_TRACE(report ? "report kept" : "report off");
        TestMachine t;
        t.m.display = nullptr;
        t.m.ReportFlag[0] = report;
        t.m.ClearFlag = !report;
        History history;
        t.m.history = &history;
        PlaceCountingLoop(t);
        constexpr uint64_t kRun = 3 * History::kCheckpointCycles + 1234;
        ASSERT_EQ(RunCycles(t.m, kRun), kRun);
        for (uint64_t back = 1; back <= History::kKeptCycles; ++back) {
            ASSERT_TRUE(history.CanStepBack(t.m)) << back;
            ASSERT_TRUE(history.StepBack(t.m)) << back;
            const uint64_t at = kRun - back;
            // Cycle n is the ADDI, SW or JAL of iteration n / 3.
            const auto iterations = static_cast<int64_t>(at / 3);
            const int64_t x5 = iterations + (at % 3 >= 1 ? 1 : 0);
            ASSERT_EQ(t.x(5), x5) << back;
            ASSERT_EQ(t.core().PC, static_cast<int64_t>(4 * (at % 3))) << back;
            const int64_t stored = at % 3 == 2 ? x5 : (at % 3 == 0 ? iterations : x5 - 1);
            ASSERT_EQ(ReadMem(t.m, 4092, 4, ReadKind::Signed), stored) << back;
            ASSERT_EQ(t.core().state, CoreState::Running);
            // The title, then five lines of each instruction.
            if (report) {
                ASSERT_EQ(t.m.report.Size(), 1 + 5 * at) << back;
            }
        }
        EXPECT_EQ(history.Cycles(), kRun - History::kKeptCycles);
        if (report) {
            EXPECT_EQ(t.m.report.LineAt(1), "PC=0000, инструкция ADDI x5, x5, 1");
        }
    }
}

TEST(History, RestartForgetsTheCyclesRunSoFar) {
    TestMachine t;
    History history;
    t.m.history = &history;
    PlaceCountingLoop(t);
    StepAll(t.m);
    EXPECT_TRUE(history.CanStepBack(t.m));
    history.Restart();
    EXPECT_FALSE(history.CanStepBack(t.m));
    EXPECT_FALSE(history.StepBack(t.m));
    EXPECT_EQ(t.x(5), 1);
    // A step back ends the stepping of an ended core too: ECALL undone, the core runs again.
    TestMachine e;
    e.m.history = &history;
    history.Restart();
    e.Program({0x00100293u, 0x00000073u});  // ADDI x5, x0, 1; ECALL
    RunProgram(e.m);
    ASSERT_EQ(e.core().state, CoreState::NormalEnd);
    ASSERT_TRUE(history.StepBack(e.m));
    EXPECT_EQ(e.core().state, CoreState::Running);
    EXPECT_EQ(e.core().PC, 4);
    ASSERT_TRUE(history.StepBack(e.m));
    EXPECT_EQ(e.core().state, CoreState::ReadyToStart);
    EXPECT_EQ(e.x(5), 0);
    EXPECT_FALSE(history.CanStepBack(e.m));
}

// Breakpoints.

TEST(Breakpoints, SetToggleAndClearCountAddressesInRamOnly) {
    Breakpoints b;
    EXPECT_FALSE(b.Any());
    EXPECT_TRUE(b.Toggle(8));
    b.Set(4095, true);
    b.Set(4096, true);
    b.Set(-4, true);
    b.Set(8, true);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Addresses(), (std::vector<int64_t>{8, 4095}));
    EXPECT_FALSE(b.Has(~uint64_t{0}));
    EXPECT_FALSE(b.Toggle(8));
    b.Clear();
    EXPECT_FALSE(b.Any());
    EXPECT_FALSE(b.Has(4095));
}

// A loop with a breakpoint on its SW: every run stops before it, the core still running, and
// a run that passes the breakpoint it starts on goes round once more.
TEST(Breakpoints, ARunStopsBeforeTheInstructionAndGoesOnFromIt) {
    for (bool display : {false, true}) {
        TestMachine t;
        if (!display) t.m.display = nullptr;
        t.m.ReportFlag[0] = false;
        PlaceCountingLoop(t);
        t.m.breakpoints.Set(4, true);
        RunProgram(t.m);
        EXPECT_TRUE(t.m.AtBreakpoint);
        EXPECT_EQ(t.core().PC, 4);
        EXPECT_EQ(t.x(5), 1);
        EXPECT_EQ(ReadMem(t.m, 4092, 4, ReadKind::Signed), 0);  // the SW has not run
        EXPECT_EQ(t.core().state, CoreState::Running);
        RunProgram(t.m);  // as "с начала" from here would: stops at once
        EXPECT_EQ(t.x(5), 1);
        for (int round = 2; round <= 4; ++round) {
            RunProgram(t.m, true);
            EXPECT_TRUE(t.m.AtBreakpoint);
            EXPECT_EQ(t.core().PC, 4);
            EXPECT_EQ(t.x(5), round);
            EXPECT_EQ(ReadMem(t.m, 4092, 4, ReadKind::Signed), round - 1);
        }
        StepAll(t.m);  // one instruction goes on from a breakpoint too
        EXPECT_EQ(t.core().PC, 8);
    }
}

// Set and removed between runs, after the fast loop has worked out the loop's words.
TEST(Breakpoints, TakeEffectWhenSetOrRemovedBetweenRuns) {
    TestMachine t;
    t.m.display = nullptr;
    t.m.ReportFlag[0] = false;
    PlaceCountingLoop(t);
    ASSERT_EQ(RunCycles(t.m, 300), 300u);
    t.m.breakpoints.Set(8, true);
    RunProgram(t.m);
    EXPECT_TRUE(t.m.AtBreakpoint);
    EXPECT_EQ(t.core().PC, 8);
    EXPECT_EQ(t.x(5), 101);
    t.m.breakpoints.Set(8, false);
    EXPECT_EQ(RunCycles(t.m, 300), 300u);
    EXPECT_FALSE(t.m.AtBreakpoint);
    EXPECT_EQ(t.x(5), 201);
    t.m.breakpoints.Set(0, true);
    t.m.breakpoints.Clear();
    EXPECT_EQ(RunCycles(t.m, 30), 30u);
}

TEST(Breakpoints, OnTheFirstInstructionTheCoreStaysReadyToStart) {
    TestMachine t;
    t.Program({0x00100293u, 0x00000073u});  // ADDI x5, x0, 1; ECALL
    t.m.breakpoints.Set(0, true);
    RunProgram(t.m);
    EXPECT_TRUE(t.m.AtBreakpoint);
    EXPECT_EQ(t.core().state, CoreState::ReadyToStart);
    EXPECT_EQ(t.x(5), 0);
    RunProgram(t.m, true);
    EXPECT_FALSE(t.m.AtBreakpoint);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_EQ(t.x(5), 1);
}

// Random programs with a breakpoint somewhere in the code: the run stops exactly where a plain
// machine stepped cycle by cycle first reaches it, or never when it does not.
TEST(Breakpoints, RandomProgramsStopWhereTheyFirstReachTheBreakpoint) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        for (int width : {32, 64}) {
            const Flags flags{seed % 2 == 0, true, seed % 3 == 0};
            Machine a, b;
            PlaceProgram(a, seed, width, flags);
            PlaceProgram(b, seed, width, flags);
            const int64_t at = 2 * int64_t(seed % 40);
            a.breakpoints.Set(at, true);
            uint64_t plain = 0;
            while (plain < 400 && AnyCoreActive(b) && !(plain > 0 && b.cores[0].PC == at)) {
                StepAll(b);
                ++plain;
            }
            // The first instruction is passed, as "продолжить" passes it.
            const bool first = AtBreakpointNow(a);
            if (first) StepAll(a);
            const uint64_t fast = RunCycles(a, 400 - (first ? 1 : 0)) + (first ? 1 : 0);
            const std::string where =
                "seed " + std::to_string(seed) + ", width " + std::to_string(width);
            ASSERT_EQ(fast, plain) << where;
            ASSERT_EQ(a.AtBreakpoint, AnyCoreActive(b) && plain < 400) << where;
            ExpectLike(Take(b), a, where);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace machine
