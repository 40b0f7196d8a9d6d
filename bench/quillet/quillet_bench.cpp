// Speed of the desktop assembler: the full compilation (F9) of a 1,000-instruction program with
// every window open and painted, and one keystroke with syntax colouring in a 2,000-line source
// (the key, the colouring of the line, the margin and the repaint), with the check as you type
// off and on, and the check that follows a keystroke; and "Load..." followed by the full
// compilation of a long source, with the longest stretch the windows went without an event pass
// and the program's peak memory. The program's settings live in a temporary folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assembler/windows/dialogs.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/menu.h"
#include "assembler/windows/quillet.h"
#include "assembler/windows/typing_check.h"

namespace {

using namespace quillet;

// Counts the boxes instead of showing them.
class SilentDialogs final : public Dialogs {
  public:
    int boxes = 0;
    void Box(QWidget*, BoxKind, const QString&) override { ++boxes; }
    bool Confirm(QWidget*, const QString&) override { return false; }
    UnsavedAnswer AskUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::Cancel; }
    QString openName;  // what the open dialog answers
    QString OpenFileName(QWidget*, const FileDialogOptions&) override { return openName; }
    QString SaveFileName(QWidget*, const FileDialogOptions&) override { return {}; }
    int Exec(QDialog&) override { return 0; }
    void SetClipboardText(const QString&) override {}
    QString ClipboardText() override { return {}; }
};

// Ten lines of one instruction each, the first with a label: ABI names, LI, loads and stores,
// a pseudo-operation, compressed instructions and a branch back.
std::vector<std::string> Program(int lines) {
    std::vector<std::string> source;
    for (int block = 0; source.size() < static_cast<std::size_t>(lines); ++block) {
        const std::string label = "L" + std::to_string(block);
        const std::string back = block == 0 ? label : "L" + std::to_string(block - 1);
        for (const std::string& line :
             {label + ":  addi t0, t0, 1      # count", std::string("    li a0, 100"),
              std::string("    add a1, a0, t0"), std::string("    sw a1, 8(sp)"),
              std::string("    lw a2, 8(sp)"), std::string("    slli a3, a2, 3"),
              std::string("    mv s1, a3"), std::string("    c.addi s1, 4"),
              std::string("    c.lw a4, 4(s0)"), "    bnez t0, " + back}) {
            source.push_back(line);
        }
    }
    source.resize(static_cast<std::size_t>(lines));
    return source;
}

struct OpenProgram {
    SilentDialogs dialogs;
    std::unique_ptr<Quillet> q;
    explicit OpenProgram(int lines) {
        TablePaths paths{SOURCE_DIR "/data/change.txt", SOURCE_DIR "/data/pseudo.txt",
                         SOURCE_DIR "/data/Instr_Set.txt"};
        q = std::make_unique<Quillet>(dialogs, paths);
        q->sourceWindow->show();
        q->preprocessingWindow->show();
        q->codeWindow->show();
        q->constructorWindow->show();
        q->sourceWindow->sourceText->SetLines(Program(lines));
        QApplication::processEvents();
    }
};

void FullCompilationAllWindowsOpen(benchmark::State& state) {
    OpenProgram p(1000);
    for (auto _ : state) {
        p.q->sourceWindow->FullCompile();
        QApplication::processEvents();
    }
    if (p.q->codeWindow->codeText->LineCount() != 1000 || p.dialogs.boxes != 0 ||
        p.q->assembler.ErrorList.size() != 1) {
        state.SkipWithError("the program did not compile to 1000 lines without errors");
    }
}
BENCHMARK(FullCompilationAllWindowsOpen)->Unit(benchmark::kMillisecond);

// Puts the caret at the end of line 1001 of the editor, in the middle of the view.
Editor* CaretInTheMiddle(OpenProgram& p) {
    Editor* editor = p.q->sourceWindow->sourceText;
    editor->setFocus();
    QTextCursor cursor(editor->document()->findBlockByNumber(1000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    QApplication::processEvents();
    return editor;
}

// Types a character, or takes it back: the source stays the same size over two calls.
void Keystroke(Editor* editor, bool& typed) {
    const int key = typed ? Qt::Key_Backspace : Qt::Key_X;
    const QString text = typed ? QString() : QString("x");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
    typed = !typed;
}

// The keystroke alone, with the check as you type off (0) or on (1): with it on, the keystroke
// also starts the wait again.
void KeystrokeIn2000Lines(benchmark::State& state) {
    OpenProgram p(2000);
    p.q->sourceWindow->SetTypingCheck(state.range(0) != 0);
    Editor* editor = CaretInTheMiddle(p);
    bool typed = false;
    for (auto _ : state) Keystroke(editor, typed);
    if (editor->LineCount() != 2000) state.SkipWithError("the source changed its size");
    if (p.q->sourceWindow->typingCheck->timer.isActive() != (state.range(0) != 0)) {
        state.SkipWithError("the wait of the check did not follow the keystrokes");
    }
    p.q->sourceWindow->SetTypingCheck(true);
}
BENCHMARK(KeystrokeIn2000Lines)->ArgName("check")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The check that follows a keystroke in a 2,000-line source (what the end of the wait does: the
// translation of the whole text on a copy of the tables, the marks and the repaint), for a
// program without errors (0) and one with an error in every 100th line (20).
void CheckAfterKeystrokeIn2000Lines(benchmark::State& state) {
    const int errors = static_cast<int>(state.range(0));
    OpenProgram p(2000);
    // The label table holds 100 labels: the branches go back by their offsets instead.
    std::vector<std::string> lines = p.q->sourceWindow->sourceText->Lines();
    for (std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (line[0] == 'L' && colon != std::string::npos) line = "   " + line.substr(colon + 1);
        const std::size_t branch = line.find("bnez t0, L");
        if (branch != std::string::npos) line = line.substr(0, branch) + "bnez t0, -32";
    }
    for (int i = 0; i < errors; ++i)
        lines[static_cast<std::size_t>(i) * 100 + 52] = "    addi t0, t0, 5000";
    p.q->sourceWindow->sourceText->SetLines(lines);
    Editor* editor = CaretInTheMiddle(p);
    TypingCheck& check = *p.q->sourceWindow->typingCheck;
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        Keystroke(editor, typed);
        state.ResumeTiming();
        check.timer.stop();
        check.Run();
        QApplication::processEvents();
    }
    if (static_cast<int>(editor->CheckMarks().size()) != errors || p.dialogs.boxes != 0) {
        state.SkipWithError("the check did not mark the faulty lines");
    }
}
BENCHMARK(CheckAfterKeystrokeIn2000Lines)
    ->ArgName("errors")
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

// "Load..." of a source of state.range(0) lines, then F9. The counters: the longest time between
// two event passes (the windows answer no later than that), the number of passes, and the peak
// memory of the whole program so far.
void LoadAndCompileLongSource(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillet_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "long.ASM";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < lines; ++i) out << "ADDI x1, x1, 1\r\n";
    }
    OpenProgram p(0);
    p.dialogs.openName = QString::fromStdString(file.string());
    SourceEditorWindow& source = *p.q->sourceWindow;
    source.sourceText->document()->setModified(false);  // nothing to ask about before the load
    using Clock = std::chrono::steady_clock;
    Clock::time_point last;
    Clock::duration longest{};
    long passes = 0;
    const auto pass = source.pump.processEvents;
    source.pump.processEvents = [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++passes;
        pass();
    };
    for (auto _ : state) {
        last = Clock::now();
        source.Load();
        source.FullCompile();
        longest = std::max(longest, Clock::now() - last);
        QApplication::processEvents();
    }
    if (p.q->codeWindow->codeText->LineCount() != lines || p.dialogs.boxes != 0) {
        state.SkipWithError("the source did not load and compile without errors");
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["longest_gap_ms"] = std::chrono::duration<double, std::milli>(longest).count();
    state.counters["event_passes"] = static_cast<double>(passes);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(LoadAndCompileLongSource)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The benchmark's settings (the check as you type) in a folder of its own, never the user's.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() /
                                           ("quillet_bench_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(settings);
    return 0;
}
