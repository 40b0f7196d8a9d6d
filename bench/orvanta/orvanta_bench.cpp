// Orvanta with every window shown (offscreen) and the default settings (report on,
// "очистка" ticked), on a loop with a store in every round:
//   BM_RunFromStart      "с начала" on about 10 million instructions: instructions per second;
//   BM_RunFromStartCalls "с начала" on bench/workloads/calls.COD (calls, loads, stores,
//                        branches taken and not; about 100 million instructions), each run
//                        after a headless one: of_headless is the speed with the windows as a
//                        share of the headless speed;
//   BM_StopEndlessLoop   "остановить" sent during an endless loop: time until the run returns;
//   BM_MillionLineReport "очистка" unticked, a million instructions reported, then the view
//                        scrolled to places all over the report: time per scroll and paint,
//                        and the peak memory of the whole process;
//   BM_LoadLargestCodeFile "загрузить..." of the largest code file Orvanta accepts (65536 lines,
//                        4 MB, 1024 instructions and comment lines): the time, and the longest
//                        stretch without an event pass, seen by a timer that fires at every pass.
//   BM_WatchedRunAt100   a run at "скорость" 100 for a second, stopped by "остановить": the
//                        instructions it ran and the longest stretch without an event pass.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/run_loop.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/orvanta.h"
#include "simulator/windows/report_view.h"
#include "simulator/windows/report_window.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentMessages : public machine::MessageBoxes {
  public:
    void Error(std::string_view) override { ++shown; }
    void Warning(std::string_view) override { ++shown; }
    void Information(std::string_view) override { ++shown; }
    bool Confirm(std::string_view) override { return false; }
    void Plain(std::string_view) override { ++shown; }
    int shown = 0;
};

class NoDialogs : public windows::Dialogs {
  public:
    std::string openName;  // what the open dialog answers
    std::string OpenFile(const QString&, const QString&) override { return openName; }
    std::string SaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}
};

// LUI x5, rounds>>12 ... : x5 counts the rounds down; each round ADDI x6, x6, 1;
// SW x6, 0x40(x0); ADDI x5, x5, -1; BNE x5, x0, -12. Then ECALL.
std::vector<std::string> Loop(uint32_t rounds) {
    // rounds is a multiple of 4096 so that LUI alone loads it.
    const uint32_t lui = (rounds & 0xFFFFF000u) | (5u << 7) | 0x37u;
    char first[16];
    std::snprintf(first, sizeof first, "%02X %02X %02X %02X", lui >> 24, (lui >> 16) & 0xFF,
                  (lui >> 8) & 0xFF, lui & 0xFF);
    return {first, "00 13 03 13", "04 60 20 23", "FF F2 82 93", "FE 02 9A E3", "00 00 00 73"};
}

// ADDI x6, x6, 1; SW x6, 0x40(x0); JAL x0, -8
const std::vector<std::string> kEndless = {"00 13 03 13", "04 60 20 23", "FF 9F F0 6F"};

struct Program {
    explicit Program(machine::EventPump* pump = nullptr)
        : m(std::make_unique<machine::Machine>()),
          app(std::make_unique<windows::Orvanta>(*m, messages, dialogs, pump,
                                                 SOURCE_DIR "/data/regs_rus.rtf")) {
        app->Show();
        QApplication::processEvents();
    }
    void Load(const std::vector<std::string>& code) {
        machine::ClearProgram(*m);
        machine::LoadCode(*m, code);
        machine::ResetPC(*m);
        app->Flush();
        QApplication::processEvents();
    }
    SilentMessages messages;
    NoDialogs dialogs;
    std::unique_ptr<machine::Machine> m;
    std::unique_ptr<windows::Orvanta> app;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RunFromStart(benchmark::State& state) {
    constexpr uint32_t kRounds = 2500u * 1024u;  // 4 instructions a round
    Program p;
    p.Load(Loop(kRounds));
    QAction* run = p.app->mainWindow().Find("с начала");
    for (auto _ : state) {
        state.PauseTiming();
        machine::SetValue(*p.m, 0, 6, 0);
        state.ResumeTiming();
        run->trigger();
        if (p.m->cores[0].state != machine::CoreState::NormalEnd ||
            p.m->cores[0].x[6] != int64_t{kRounds} || p.messages.shown != 0)
            state.SkipWithError("the loop did not end as expected");
    }
    state.counters["instructions_per_second"] = benchmark::Counter(
        1.0 + 4.0 * kRounds + 1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RunFromStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RunFromStartCalls(benchmark::State& state) {
    std::vector<std::string> code;
    std::string error;
    if (!machine::ReadCodeFile(SOURCE_DIR "/bench/workloads/calls.COD", code, error)) {
        state.SkipWithError("calls.COD cannot be read");
        return;
    }
    Program p;
    p.Load(code);
    // A headless machine of its own with the program loaded, report off.
    const auto loadAlone = [&](machine::Machine& alone) {
        machine::SetUpMachine(alone);
        alone.ReportFlag[0] = false;
        machine::ClearProgram(alone);
        machine::LoadCode(alone, code);
        machine::ResetPC(alone);
    };
    // How many instructions the program runs: counted by a machine of its own.
    machine::Machine counter;
    loadAlone(counter);
    double instructions = 0;
    while (machine::AnyCoreActive(counter))
        instructions += static_cast<double>(machine::RunCycles(counter, 1u << 20));
    QAction* run = p.app->mainWindow().Find("с начала");
    // Each run with the windows comes after a headless run of the same program (report off,
    // no display), so that a shared machine's changing speed moves both alike.
    std::vector<double> windowed, headless;
    for (auto _ : state) {
        machine::Machine alone;
        loadAlone(alone);
        auto start = Clock::now();
        machine::RunProgram(alone);
        headless.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        p.Load(code);  // the table as it was
        start = Clock::now();
        run->trigger();
        windowed.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.SetIterationTime(windowed.back());
        if (p.m->cores[0].state != machine::CoreState::NormalEnd || p.messages.shown != 0)
            state.SkipWithError("the program did not end as expected");
    }
    state.counters["instructions_per_second"] =
        benchmark::Counter(instructions, benchmark::Counter::kIsIterationInvariantRate);
    // The speed with the windows as a share of the headless speed, by medians.
    std::sort(windowed.begin(), windowed.end());
    std::sort(headless.begin(), headless.end());
    state.counters["of_headless"] = headless[headless.size() / 2] / windowed[windowed.size() / 2];
}
BENCHMARK(BM_RunFromStartCalls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_StopEndlessLoop(benchmark::State& state) {
    Program p;
    p.Load(kEndless);
    QAction* run = p.app->mainWindow().Find("с начала");
    QAction* stop = p.app->mainWindow().Find("остановить");
    double worst = 0;
    for (auto _ : state) {
        std::atomic<int64_t> sent{0};
        // The stop command arrives from outside the run, like a key press: a queued call.
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            sent = Clock::now().time_since_epoch().count();
            QMetaObject::invokeMethod(
                stop, [stop] { stop->trigger(); }, Qt::QueuedConnection);
        });
        run->trigger();
        const auto ended = Clock::now().time_since_epoch().count();
        user.join();
        const double ms = static_cast<double>(ended - sent.load()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        if (p.m->cores[0].state != machine::CoreState::AbnormalEnd)
            state.SkipWithError("the run did not stop");
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_StopEndlessLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_MillionLineReport(benchmark::State& state) {
    constexpr uint32_t kRounds = 250u * 1024u;  // about a million instructions
    Program p;
    p.app->reportWindow().ClearBox()->click();
    p.Load(Loop(kRounds));
    const auto start = Clock::now();
    p.app->mainWindow().Find("с начала")->trigger();
    const double runSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    QApplication::processEvents();
    windows::ReportView* view = p.app->reportWindow().Report();
    QScrollBar* bar = view->verticalScrollBar();
    int k = 0;
    for (auto _ : state) {
        // Scroll somewhere else in the report and paint it now.
        k = (k * 7919 + 104729) % 1000;
        bar->setValue(static_cast<int>(static_cast<int64_t>(bar->maximum()) * k / 999));
        view->viewport()->repaint();
    }
    state.counters["report_lines"] = static_cast<double>(view->LineCount());
    state.counters["run_seconds"] = runSeconds;
    state.counters["peak_memory_MB"] = PeakMegabytes();
}
BENCHMARK(BM_MillionLineReport)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_LoadLargestCodeFile(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvanta_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "largest.COD";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string comment = "# " + std::string(58, '-') + "\r\n";
        for (int line = 0; line < 65536; ++line) {
            if (line < 1024) {
                out << " 00 00 00 13 # Line " << line + 1 << "; PC=" << line * 4
                    << std::string(30, ' ') << "\r\n";
            } else {
                out << comment;
            }
        }
    }
    Program p;
    p.dialogs.openName = file.string();
    QAction* load = p.app->mainWindow().Find("загрузить...");
    Clock::time_point last;
    Clock::duration longest{};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
    });
    timer.start(0);
    for (auto _ : state) {
        last = Clock::now();
        load->trigger();
        longest = std::max(longest, Clock::now() - last);
    }
    timer.stop();
    if (p.messages.shown != 0 || p.m->cores[0].state != machine::CoreState::ReadyToStart) {
        state.SkipWithError("the code file did not load");
    }
    state.counters["longest_gap_ms"] = std::chrono::duration<double, std::milli>(longest).count();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLargestCodeFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WatchedRunAt100(benchmark::State& state) {
    Program p;
    p.Load(kEndless);
    QComboBox* speed = p.app->mainWindow().SpeedBox();
    speed->setCurrentIndex(speed->findText("100"));
    QAction* run = p.app->mainWindow().Find("с начала");
    QAction* stop = p.app->mainWindow().Find("остановить");
    Clock::time_point last;
    Clock::duration longest{};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
    });
    int64_t instructions = 0;
    for (auto _ : state) {
        QTimer::singleShot(1000, stop, [stop] { stop->trigger(); });
        timer.start(0);
        last = Clock::now();
        run->trigger();
        timer.stop();
        // x6 counts the rounds of three instructions.
        instructions += 3 * p.m->cores[0].x[6];
        machine::SetValue(*p.m, 0, 6, 0);
        if (p.m->cores[0].state != machine::CoreState::AbnormalEnd)
            state.SkipWithError("the run did not stop");
    }
    speed->setCurrentIndex(speed->findText(windows::kFullSpeed));
    state.counters["instructions_per_run"] =
        static_cast<double>(instructions) / static_cast<double>(state.iterations());
    state.counters["longest_gap_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}
BENCHMARK(BM_WatchedRunAt100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The speed chosen goes to settings of the benchmark's own, not the user's.
    char settings[] = "/tmp/orvanta_bench_settings_XXXXXX";
    if (mkdtemp(settings)) qputenv("XDG_CONFIG_HOME", settings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
    return 0;
}
