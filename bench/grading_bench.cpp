// Grading a course's lab: 1,000 submissions of a 100,000-cycle exercise, graded against a checks
// file (a register, a memory word, the final state) on 2 threads, as `orvanta-cli --check -j 2`
// grades them: each submission read from its code file and run on a machine of its own. And
// the whole command, orvanta-cli as a process, on the same folder.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/cli/checks_file.h"
#include "simulator/cli/grading.h"

namespace {

namespace fs = std::filesystem;

// x5 counts to 25,000 while x10 sums the counts and x11 XORs them: four instructions a round,
// 100,005 cycles; the sum (312,512,500) is stored at 0x100.
const char* const kExercise =
    "00 00 02 93\r\n00 00 63 37\r\n1A 83 03 13\r\n00 12 82 93\r\n00 55 05 33\r\n"
    "00 55 C5 B3\r\nFE 62 9A E3\r\n10 A0 20 23\r\n00 00 00 73\r\n";
constexpr int64_t kCyclesEach = 100005;
constexpr int kSubmissions = 1000;

const char* const kChecks =
    "[program]\n"
    "max_cycles = 1000000\n"
    "[[check]]\nname = \"the sum\"\nregister = \"a0\"\nequals = 312512500\n"
    "[[check]]\nname = \"stored\"\nmemory = 0x100\nwords = [312512500]\n"
    "[[check]]\nname = \"ends\"\nstate = \"NormalEnd\"\n";

struct Lab {
    std::string folder;
    std::string checksPath;
    std::vector<std::string> files;
};

const Lab& TheLab() {
    static const Lab lab = [] {
        Lab l;
        l.folder =
            (fs::temp_directory_path() / ("grading_bench_" + std::to_string(getpid()))).string();
        fs::create_directories(l.folder);
        l.checksPath = l.folder + "/checks.toml";
        std::ofstream(l.checksPath) << kChecks;
        for (int i = 0; i < kSubmissions; ++i) {
            l.files.push_back(l.folder + "/s" + std::to_string(i) + ".COD");
            std::ofstream(l.files.back(), std::ios::binary) << kExercise;
        }
        return l;
    }();
    return lab;
}

void BM_Grade1000On2Threads(benchmark::State& state) {
    const Lab& lab = TheLab();
    headless::ChecksFile checks;
    std::string error;
    if (!headless::ReadChecksFile(lab.checksPath, checks, error, machine::Language::English)) {
        state.SkipWithError(error.c_str());
        return;
    }
    headless::GradingSetup setup;
    setup.checks = &checks;
    int passed = 0;
    for (auto _ : state) {
        passed = 0;
        headless::GradeAll(setup, lab.files, 2, [&](const headless::SubmissionResult& r) {
            passed += r.status == 0 ? 1 : 0;
        });
    }
    if (passed != kSubmissions) state.SkipWithError("a submission failed its checks");
    state.counters["submissions"] = kSubmissions;
    state.counters["cycles_per_s"] =
        benchmark::Counter(static_cast<double>(kCyclesEach) * kSubmissions,
                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Grade1000On2Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The command as a teacher runs it, JSON lines and gradebook written, wall-clock time.
void BM_Cli1000On2Threads(benchmark::State& state) {
    const Lab& lab = TheLab();
    const std::string command = "cd " + lab.folder + " && " + std::string(ORVANTA_CLI) +
                                " --check checks.toml --gradebook book.csv -j 2 s*.COD > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("orvanta-cli --check failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_Cli1000On2Threads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(TheLab().folder, ec);
    return 0;
}
