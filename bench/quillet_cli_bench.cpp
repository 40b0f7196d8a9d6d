// quillet-cli against GNU as on a 1,000-line program, whole processes, in interleaved pairs:
// each iteration starts quillet-cli and then riscv64-unknown-elf-as on the same source and
// times each from start to exit. The counters give both medians and their ratio (quillet-cli
// over GNU as); the code file is written into a temporary folder, as a user's would be.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The course-style program of the comparison: blocks of ten lines with a label, ABI names,
// LI, a load and a store, a multiply and a branch back.
std::string Program(int lines) {
    std::string text;
    int written = 0;
    for (int block = 0; written < lines; ++block) {
        const std::string label = "L" + std::to_string(block);
        const std::string back = block == 0 ? label : "L" + std::to_string(block - 1);
        const std::vector<std::string> body = {label + ":  addi t0, t0, 1      # count",
                                               "    li a0, 100",
                                               "    add a1, a0, t0",
                                               "    sw a1, 8(sp)",
                                               "    lw a2, 8(sp)",
                                               "    slli a3, a2, 3",
                                               "    mv s1, a3",
                                               "    mul s1, s1, a0",
                                               "    lw a4, 4(s0)",
                                               "    bnez t0, " + back};
        for (const std::string& line : body) {
            if (written++ == lines) break;
            text += line + "\n";
        }
    }
    return text;
}

// Seconds from the start of the command to its exit; negative when it failed.
double Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void QuilletCliAgainstGnuAs1000Lines(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() /
                         ("quillet_cli_bench_" + std::to_string(static_cast<long>(getpid())));
    fs::create_directories(dir);
    const std::string source = (dir / "program.s").string();
    std::ofstream(source) << Program(1000);
    const std::vector<std::string> quillet = {
        QUILLET_CLI, "--tables", SOURCE_DIR "/data", "-o", (dir / "program.COD").string(), source};
    const std::vector<std::string> gnu = {
        "riscv64-unknown-elf-as",     "-march=rv32im", "-mno-relax", "-o",
        (dir / "program.o").string(), source};
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state) {
        const double q = Run(quillet);
        const double g = Run(gnu);
        if (q < 0 || g < 0) {
            state.SkipWithError("quillet-cli or riscv64-unknown-elf-as failed (is it installed?)");
            break;
        }
        ours.push_back(q);
        theirs.push_back(g);
    }
    fs::remove_all(dir);
    state.counters["quillet_ms"] = Median(ours) * 1e3;
    state.counters["gnu_as_ms"] = Median(theirs) * 1e3;
    state.counters["ratio"] = Median(theirs) > 0 ? Median(ours) / Median(theirs) : 0;
}

}  // namespace

BENCHMARK(QuilletCliAgainstGnuAs1000Lines)->Iterations(60)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
