// Speed of the simulated machine, headless, on a loop of about 10 million instructions, on a
// ten-instruction loop of loads, stores and arithmetic, and on a program that is no tight loop
// (bench/workloads/calls.COD: calls, loads, stores, branches taken and not); orvanta-cli as a
// whole process on a 100-million-instruction version of the first loop, and the peak memory of
// orvanta-cli streaming the whole report of the short loop to a file.
// The machines are shared: the figures are CPU time (user time of the child process).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "simulator/machine/call_stack.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/history.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/reverse.h"
#include "simulator/machine/run_loop.h"
#include "simulator/machine/services.h"

namespace {

using namespace machine;

// LUI x5, 833 (x5 = 3411968); loop: ADDI x6, x6, 1; ADDI x5, x5, -1; BNE x5, x0, loop; ECALL.
const std::vector<std::string> kLoop = {
    "00 34 12 B7", "00 13 03 13", "FF F2 82 93", "FE 02 9C E3", "00 00 00 73",
};
constexpr int64_t kInstructions = 1 + 3 * 3411968 + 1;

// The same loop in compressed instructions, run with compressed code on (words of the GNU
// assembler): LUI x8, 833; loop: C.ADDI x6, 1; C.ADDI x8, -1; C.BNEZ x8, loop; ECALL.
const std::vector<std::string> kCompressedLoop = {
    "00 34 14 37", "03 05", "14 7D", "FC 75", "00 00 00 73",
};

// Ten instructions a round, 1,000,000 rounds: ADD, XOR, SLLI, ANDI, ADD, LW, ADD, SW, ADDI,
// BNE taken, with the counter in x9 and an eight-word buffer at 512; 10,000,006 instructions.
const std::vector<std::string> kTenLoop = {
    "20 00 04 13", "00 0F 44 B7", "24 04 84 93", "00 00 02 93", "00 10 03 13", "00 62 82 B3",
    "00 92 C3 B3", "00 23 9E 13", "01 CE 7E 93", "01 D4 0F 33", "00 0F 2F 83", "00 5F 8F B3",
    "01 FF 20 23", "FF F4 84 93", "FC 04 9E E3", "00 00 00 73",
};
constexpr int64_t kTenLoopInstructions = 5 + 10 * 1000000 + 1;

// What a debugging session adds to a run: breakpoints that are never hit, a history, a watched
// word that is never written (its loads and stores are looked up in the watchpoints' maps).
struct Debugging {
    int breakpoints = 0;
    bool history = false;
    // The ECALL services on (a course's setting), the program ending through service 10: the
    // loop itself has no ECALL, so it should run as fast as without them.
    bool services = false;
    bool watchedWord = false;
};

void RunLoop(benchmark::State& state, bool reportOn, int width = 32,
             const std::vector<std::string>& program = kLoop, bool rvc = false,
             Debugging debugging = {}) {
    size_t historyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto history = std::make_unique<History>();
        Machine m;
        SetUpMachine(m);
        if (width == 64) SetBitMode(m, 64);
        m.ReportFlag[0] = reportOn;
        m.Rvc = rvc;
        ClearProgram(m);
        LoadCode(m, program);
        ResetPC(m);
        // Past the end of the code: never reached.
        for (int k = 0; k < debugging.breakpoints; ++k) m.breakpoints.Set(40 + 40 * k, true);
        if (debugging.history) m.history = history.get();
        if (debugging.watchedWord) m.watchpoints.Add({2048, 4, WatchKind::Write});
        state.ResumeTiming();
        RunProgram(m);
        historyBytes = history->Bytes();
        if (m.cores[0].state != CoreState::NormalEnd || m.cores[0].x[6] != 3411968) {
            state.SkipWithError("the loop did not end as expected");
        }
        // The report a window would show after the run: the last instruction's lines.
        benchmark::DoNotOptimize(m.report.Lines().size());
    }
    state.counters["instructions_per_second"] = benchmark::Counter(
        static_cast<double>(kInstructions), benchmark::Counter::kIsIterationInvariantRate);
    if (debugging.history) state.counters["history_bytes"] = static_cast<double>(historyBytes);
}

void BM_RunReportOff(benchmark::State& state) {
    RunLoop(state, false);
}
void BM_RunDefaultFlags(benchmark::State& state) {
    RunLoop(state, true);
}
void BM_RunReportOffRv64(benchmark::State& state) {
    RunLoop(state, false, 64);
}
// Compressed code through the fast loop.
void BM_RunReportOffRvc(benchmark::State& state) {
    RunLoop(state, false, 32, kCompressedLoop, true);
}
BENCHMARK(BM_RunReportOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunReportOffRv64)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunDefaultFlags)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunReportOffRvc)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The fast loop with three breakpoints that are never hit, and with the history for step back.
void BM_RunReportOffThreeBreakpoints(benchmark::State& state) {
    RunLoop(state, false, 32, kLoop, false, {3, false});
}
void BM_RunReportOffHistory(benchmark::State& state) {
    RunLoop(state, false, 32, kLoop, false, {0, true});
}
void BM_RunDefaultFlagsHistory(benchmark::State& state) {
    RunLoop(state, true, 32, kLoop, false, {0, true});
}
// One watched word, never written: the loop that looks up loads and stores runs.
void BM_RunReportOffWatchedWord(benchmark::State& state) {
    RunLoop(state, false, 32, kLoop, false, {.watchedWord = true});
}
BENCHMARK(BM_RunReportOffThreeBreakpoints)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunReportOffWatchedWord)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunReportOffHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RunDefaultFlagsHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Loads `program` into m, ready to run from its start, with the flags and the debugging asked.
void PrepareRun(Machine& m, History& history, const std::vector<std::string>& program,
                bool reportOn, Debugging debugging) {
    SetUpMachine(m);
    m.ReportFlag[0] = reportOn;
    ClearProgram(m);
    LoadCode(m, program);
    static ProgramIO io;
    ClearProgramIO(io);
    m.Services = debugging.services;
    m.io = &io;
    ResetPC(m);
    if (debugging.services) m.cores[0].x[17] = 10;  // the last ECALL exits
    // At the last words of RAM: never reached.
    for (int k = 0; k < debugging.breakpoints; ++k) m.breakpoints.Set(RamSize - 4 - 8 * k, true);
    if (debugging.history) m.history = &history;
    if (debugging.watchedWord) m.watchpoints.Add({2048, 4, WatchKind::Write});
}

// Runs a whole program to its normal end: `instructions` is how many it runs.
void RunToEnd(benchmark::State& state, const std::vector<std::string>& program,
              int64_t instructions, bool reportOn, Debugging debugging = {}) {
    for (auto _ : state) {
        state.PauseTiming();
        auto history = std::make_unique<History>();
        Machine m;
        PrepareRun(m, *history, program, reportOn, debugging);
        state.ResumeTiming();
        RunProgram(m);
        if (m.cores[0].state != CoreState::NormalEnd)
            state.SkipWithError("the program did not end normally");
    }
    state.counters["instructions_per_second"] = benchmark::Counter(
        static_cast<double>(instructions), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TenLoopReportOff(benchmark::State& state) {
    RunToEnd(state, kTenLoop, kTenLoopInstructions, false);
}
void BM_TenLoopDefaultFlags(benchmark::State& state) {
    RunToEnd(state, kTenLoop, kTenLoopInstructions, true);
}
void BM_TenLoopDebugging(benchmark::State& state) {
    RunToEnd(state, kTenLoop, kTenLoopInstructions, false, {3, true});
}
BENCHMARK(BM_TenLoopReportOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TenLoopDefaultFlags)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_TenLoopWatchedWord(benchmark::State& state) {
    RunToEnd(state, kTenLoop, kTenLoopInstructions, false, {.watchedWord = true});
}
BENCHMARK(BM_TenLoopDebugging)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TenLoopWatchedWord)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// bench/workloads/calls.COD, read once.
const std::vector<std::string>& CallsProgram() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> l;
        std::string error;
        if (!ReadCodeFile(std::string(SOURCE_DIR) + "/bench/workloads/calls.COD", l, error))
            l.clear();
        return l;
    }();
    return lines;
}
// How many instructions calls.COD runs (counted by the machine itself, once).
int64_t CallsInstructions() {
    static const int64_t count = [] {
        Machine m;
        SetUpMachine(m);
        m.ReportFlag[0] = false;
        ClearProgram(m);
        LoadCode(m, CallsProgram());
        ResetPC(m);
        int64_t n = 0;
        while (AnyCoreActive(m)) n += static_cast<int64_t>(RunCycles(m, 1u << 20));
        return n;
    }();
    return count;
}

void BM_CallsReportOff(benchmark::State& state) {
    RunToEnd(state, CallsProgram(), CallsInstructions(), false);
}
void BM_CallsDefaultFlags(benchmark::State& state) {
    RunToEnd(state, CallsProgram(), CallsInstructions(), true);
}
void BM_CallsDebugging(benchmark::State& state) {
    RunToEnd(state, CallsProgram(), CallsInstructions(), false, {3, true});
}
BENCHMARK(BM_CallsReportOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CallsDefaultFlags)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CallsDebugging)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Seconds of one run of `program` to its end, from its load on, the load not counted.
double SecondsToEnd(const std::vector<std::string>& program, bool reportOn, Debugging debugging) {
    History history;
    Machine m;
    PrepareRun(m, history, program, reportOn, debugging);
    const auto start = std::chrono::steady_clock::now();
    RunProgram(m);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A run with the windows' default flags (report on, cleared before every cycle) or in a
// debugging session (three breakpoints never hit, the history on) against the headless run
// (report off), run in turn, pair by pair, so that a shared machine's changing speed moves both
// alike: of_headless is its speed as a share of the headless speed, by medians;
// slowest_of_median is its slowest run's speed as a share of its median's.
void ShareOfHeadless(benchmark::State& state, const std::vector<std::string>& program,
                     bool reportOn, Debugging debugging) {
    std::vector<double> headless, measured;
    for (auto _ : state) {
        headless.push_back(SecondsToEnd(program, false, {}));
        measured.push_back(SecondsToEnd(program, reportOn, debugging));
        state.SetIterationTime(measured.back());
    }
    state.counters["of_headless"] = Median(headless) / Median(measured);
    state.counters["slowest_of_median"] =
        Median(measured) / *std::max_element(measured.begin(), measured.end());
}
void BM_TenLoopDefaultFlagsShare(benchmark::State& state) {
    ShareOfHeadless(state, kTenLoop, true, {});
}
void BM_TenLoopDebuggingShare(benchmark::State& state) {
    ShareOfHeadless(state, kTenLoop, false, {3, true});
}
void BM_TenLoopServicesShare(benchmark::State& state) {
    ShareOfHeadless(state, kTenLoop, false, {0, false, true});
}
// A display that notes changes and shows them at event passes, as the windows' does: the run
// takes the noting loop (the one that looks loads and stores up while watchpoints are set).
struct NotingDisplay : MachineDisplay {
    void RegisterChanged(int, int, int64_t) override {}
    void PcChanged(int, int64_t) override {}
    void StateChanged(int, CoreState) override {}
    void MemoryChanged() override {}
    void BitModeChanged() override {}
    void ReportChanged() override {}
    bool ShowsAtEventsOnly() const override { return true; }
};
void BM_TenLoopNotingDisplay(benchmark::State& state) {
    NotingDisplay display;
    for (auto _ : state) {
        state.PauseTiming();
        History history;
        Machine m;
        PrepareRun(m, history, kTenLoop, false, {});
        m.display = &display;
        state.ResumeTiming();
        RunProgram(m);
        if (m.cores[0].state != CoreState::NormalEnd)
            state.SkipWithError("the program did not end normally");
    }
    state.counters["instructions_per_second"] =
        benchmark::Counter(static_cast<double>(kTenLoopInstructions),
                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TenLoopNotingDisplay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One watched word, never written, the ten-instruction loop's load and store looked up in it.
void BM_TenLoopWatchedWordShare(benchmark::State& state) {
    ShareOfHeadless(state, kTenLoop, false, {.watchedWord = true});
}
void BM_CallsDefaultFlagsShare(benchmark::State& state) {
    ShareOfHeadless(state, CallsProgram(), true, {});
}
void BM_CallsDebuggingShare(benchmark::State& state) {
    ShareOfHeadless(state, CallsProgram(), false, {3, true});
}
BENCHMARK(BM_TenLoopDefaultFlagsShare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);
BENCHMARK(BM_TenLoopDebuggingShare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);
BENCHMARK(BM_TenLoopServicesShare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);
BENCHMARK(BM_TenLoopWatchedWordShare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);
BENCHMARK(BM_CallsDefaultFlagsShare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(BM_CallsDebuggingShare)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// The same run, one instruction per StepAll: the ordinary cycle the windows' single step uses.
void BM_StepAllReportOff(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Machine m;
        SetUpMachine(m);
        m.ReportFlag[0] = false;
        ClearProgram(m);
        LoadCode(m, kLoop);
        ResetPC(m);
        state.ResumeTiming();
        while (AnyCoreActive(m)) StepAll(m);
        if (m.cores[0].state != CoreState::NormalEnd) state.SkipWithError("the loop did not end");
    }
    state.counters["instructions_per_second"] = benchmark::Counter(
        static_cast<double>(kInstructions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StepAllReportOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What looking back over a full history costs (the run itself pays nothing for it): calls.COD
// run for a million cycles with the history on, then the call stack worked out, and "назад до
// остановки" with a breakpoint on the first instruction (the history's every cycle run again
// on a machine apart, then the step back to the point found).
void LookBack(benchmark::State& state, bool reverse) {
    for (auto _ : state) {
        state.PauseTiming();
        auto history = std::make_unique<History>();
        Machine m;
        PrepareRun(m, *history, CallsProgram(), false, {0, true});
        RunCycles(m, 1000000);
        if (reverse) m.breakpoints.Set(0, true);
        state.ResumeTiming();
        if (reverse) {
            benchmark::DoNotOptimize(ReverseContinue(m, *history).cycle);
        } else {
            benchmark::DoNotOptimize(CallStack(m, *history).frames.size());
        }
    }
}
void BM_CallStackOfAFullHistory(benchmark::State& state) {
    LookBack(state, false);
}
void BM_ReverseContinueOverAFullHistory(benchmark::State& state) {
    LookBack(state, true);
}
BENCHMARK(BM_CallStackOfAFullHistory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReverseContinueOverAFullHistory)->Unit(benchmark::kMillisecond)->MinTime(1.0);

std::filesystem::path MakeTempDir() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("machine_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

double ChildUserSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

// orvanta-cli --max-cycles 200000000 on the loop of about 100 million instructions, report
// off: the whole process, timed by its user CPU time.
void BM_CliLoop100M(benchmark::State& state) {
    const auto dir = MakeTempDir();
    const std::string cod = (dir / "loop100m.COD").string();
    {
        // LUI x5, 8138 (x5 = 33333248), then the same loop.
        std::ofstream out(cod, std::ios::binary);
        out << "01 FC A2 B7\r\n";
        for (size_t i = 1; i < kLoop.size(); ++i) out << kLoop[i] << "\r\n";
    }
    const std::string command =
        std::string(ORVANTA_CLI) + " --max-cycles 200000000 " + cod + " > /dev/null";
    for (auto _ : state) {
        const double before = ChildUserSeconds();
        const int status = std::system(command.c_str());
        state.SetIterationTime(ChildUserSeconds() - before);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("orvanta-cli failed");
    }
    state.counters["instructions_per_second"] = benchmark::Counter(
        static_cast<double>(1 + 3 * 33333248 + 1), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CliLoop100M)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// orvanta-cli --report FILE on the same loop, the whole report (past the default limit of
// 64 MB); reports the child's peak resident memory.
void BM_CliReportToFile(benchmark::State& state) {
    const auto dir = MakeTempDir();
    const std::string cod = (dir / "loop.COD").string();
    const std::string report = (dir / "report.txt").string();
    {
        std::ofstream out(cod, std::ios::binary);
        for (const auto& line : kLoop) out << line << "\r\n";
    }
    const std::string command = std::string(ORVANTA_CLI) + " --report " + report +
                                " --report-limit 4000000000 " + cod + " > /dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("orvanta-cli failed");
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_memory_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["report_MB"] = static_cast<double>(std::filesystem::file_size(report)) / 1e6;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CliReportToFile)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
