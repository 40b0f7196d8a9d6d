// The trace of a history: the cycles a machine with a history has run since its start, run
// again on a machine of their own, give the same lines as a traced run of the program from its
// start, whatever stretches, steps and steps back brought the history where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "simulator/machine/history.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/run_loop.h"
#include "simulator/machine/trace.h"
#include "test_machine.h"

namespace machine {
namespace {

using namespace testing;

// x10 := 10 + 9 + ... + 1 in a loop, stored at 256, then ECALL: 34 cycles.
const std::vector<uint32_t> kSum = {0x00A00293, 0x00000513, 0x00550533, 0xFFF28293,
                                    0xFE029CE3, 0x10A02023, 0x00000073};

void Place(TestMachine& t, const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) t.PutWord(static_cast<int>(4 * i), words[i]);
    SetStart(t.m, 0, 0);
    ResetPC(t.m);
}

class TraceFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("trace_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The lines of the trace `write` makes, through a file as the programs write it.
    template <typename Write>
    std::vector<std::string> Lines(uint64_t limit, Write write) {
        const std::string path = (dir_ / "t.jsonl").string();
        TraceOutput trace(limit);
        std::string error;
        EXPECT_TRUE(trace.Open(path, error)) << error;
        write(trace);
        EXPECT_TRUE(trace.Finish(error)) << error;
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The first `cycles` lines of the program's trace from its start.
    std::vector<std::string> FromStart(const std::vector<uint32_t>& words, uint64_t cycles,
                                       bool m = false) {
        TestMachine fresh;
        fresh.m.ExtensionM = m;
        Place(fresh, words);
        return Lines(1 << 30, [&](TraceOutput& trace) { RunTraced(fresh.m, cycles, trace); });
    }

    std::filesystem::path dir_;
};

TEST_F(TraceFiles, TheHistorysTraceIsTheRunFromItsStart) {
    struct Case {
        const char* name;
        std::vector<uint64_t> stretches;  // run so many cycles (1: a single step)
        uint64_t stepsBack;
        uint64_t traced;  // the lines expected
    };
    const Case cases[] = {
        {"seven single steps", {1, 1, 1, 1, 1, 1, 1}, 0, 7},
        {"one run to the end", {1000}, 0, 34},
        {"stretches, then steps back", {4, 9, 1, 6}, 5, 15},
        {"back to the start", {3}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        History history;
        t.m.history = &history;
        Place(t, kSum);
        history.Restart();
        for (uint64_t n : c.stretches) n == 1 ? StepAll(t.m) : (void)RunCycles(t.m, n);
        for (uint64_t k = 0; k < c.stepsBack; ++k) ASSERT_TRUE(history.StepBack(t.m));
        const Core before = t.m.cores[0];
        const auto ram = t.m.RAM;

        TracedRun run;
        const auto lines =
            Lines(1 << 30, [&](TraceOutput& trace) { run = TraceHistory(t.m, history, trace); });
        EXPECT_EQ(run.cycles, c.traced);
        EXPECT_EQ(lines, FromStart(kSum, c.traced));
        // The machine traced is left as it was.
        EXPECT_EQ(t.m.cores[0].PC, before.PC);
        EXPECT_EQ(t.m.cores[0].x[10], before.x[10]);
        EXPECT_EQ(t.m.RAM, ram);
    }
}

TEST_F(TraceFiles, ASwitchChangedDuringTheRunIsChangedAtItsCycleAgain) {
    // x5 := 6; x6 := 7; x7 := x5 * x6; ECALL. Multiply is switched on after two cycles: the
    // trace multiplies too, where a run with the first switches alone would fault.
    const std::vector<uint32_t> words = {0x00600293, 0x00700313, 0x026283B3, 0x00000073};
    TestMachine t;
    History history;
    t.m.history = &history;
    Place(t, words);
    history.Restart();
    RunCycles(t.m, 2);
    t.m.ExtensionM = true;
    RunCycles(t.m, 10);
    ASSERT_EQ(t.m.cores[0].x[7], 42);
    const auto lines = Lines(1 << 30, [&](TraceOutput& trace) { TraceHistory(t.m, history, trace); });
    EXPECT_EQ(lines, FromStart(words, 4, true));
}

TEST_F(TraceFiles, ALongRunIsTracedFromItsStartUntilTheTraceIsCut) {
    // x5 := 100000; loop: x5 := x5 - 1 until 0 (200,001 cycles): far more than the copies kept.
    const std::vector<uint32_t> words = {0x000182B7, 0x6A028293, 0xFFF28293, 0xFE029EE3,
                                         0x00000073};
    TestMachine t;
    History history;
    t.m.history = &history;
    Place(t, words);
    history.Restart();
    RunCycles(t.m, 1000000);
    ASSERT_EQ(t.m.cores[0].state, CoreState::NormalEnd);
    TracedRun run;
    const auto lines = Lines(2000, [&](TraceOutput& trace) { run = TraceHistory(t.m, history, trace); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("{\"cycle\": 1, \"pc\": 0, \"instruction\": \"LUI X5, 0X18\"", 0), 0u)
        << lines.front();
    EXPECT_EQ(lines.back(), "{\"cut\": 2000}");
    // The copy stopped where the trace was cut, not at the end of the run.
    EXPECT_LT(run.cycles, 100u);
}

TEST_F(TraceFiles, NothingRunSinceTheStartGivesAnEmptyTrace) {
    TestMachine t;
    History history;
    t.m.history = &history;
    Place(t, kSum);
    history.Restart();
    TracedRun run;
    run.cycles = 99;
    EXPECT_TRUE(Lines(1 << 30, [&](TraceOutput& trace) { run = TraceHistory(t.m, history, trace); })
                    .empty());
    EXPECT_EQ(run.cycles, 0u);
}

}  // namespace
}  // namespace machine
