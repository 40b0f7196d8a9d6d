// Speed of the desktop assembler: the full compilation (F9) of a 1,000-instruction program with
// every window open and painted, and one keystroke with syntax colouring in a 2,000-line source
// (the key, the colouring of the line, the margin and the repaint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assembler/windows/dialogs.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/quillet.h"

namespace {

using namespace quillet;

// Counts the boxes instead of showing them.
class SilentDialogs final : public Dialogs {
  public:
    int boxes = 0;
    void Box(QWidget*, BoxKind, const QString&) override { ++boxes; }
    bool Confirm(QWidget*, const QString&) override { return false; }
    UnsavedAnswer AskUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::Cancel; }
    QString OpenFileName(QWidget*, const FileDialogOptions&) override { return {}; }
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
        q->F_source->show();
        q->F_preproc->show();
        q->F_code->show();
        q->F_input->show();
        q->F_source->M_source->SetLines(Program(lines));
        QApplication::processEvents();
    }
};

void FullCompilationAllWindowsOpen(benchmark::State& state) {
    OpenProgram p(1000);
    for (auto _ : state) {
        p.q->F_source->FullCompile();
        QApplication::processEvents();
    }
    if (p.q->F_code->M_code->LineCount() != 1000 || p.dialogs.boxes != 0 ||
        p.q->assembler.ErrorList.size() != 1) {
        state.SkipWithError("the program did not compile to 1000 lines without errors");
    }
}
BENCHMARK(FullCompilationAllWindowsOpen)->Unit(benchmark::kMillisecond);

void KeystrokeIn2000Lines(benchmark::State& state) {
    OpenProgram p(2000);
    Editor* editor = p.q->F_source->M_source;
    editor->setFocus();
    QTextCursor cursor(editor->document()->findBlockByNumber(1000));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        // Type a character, then take it back: the source stays the same size.
        const int key = typed ? Qt::Key_Backspace : Qt::Key_X;
        const QString text = typed ? QString() : QString("x");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &press);
        QApplication::sendEvent(editor, &release);
        QApplication::processEvents();
        typed = !typed;
    }
    if (editor->LineCount() != 2000) state.SkipWithError("the source changed its size");
}
BENCHMARK(KeystrokeIn2000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
