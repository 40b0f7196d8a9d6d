// The check as the student types ("проверка при вводе"): half a second after the last edit of
// the source, the editor's text is translated on a throw-away copy of the translation state
// (the tables loaded at start-up, nothing else), through a window interface that only records
// the errors; each faulty line then gets its mark in the editor, with the messages as tooltip.
// Nothing else changes: the error list, the indicator, the code window and its listing, the
// tables' use counters, the text's undo history and its "unsaved" state stay as they are. The
// full compilation (F9) stays the translation that counts.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/windows/event_pump.h"

namespace quillet {

class Editor;

// One error a translation reported: the source line (from 1) and the message.
struct LineError {
    int line;
    std::string message;
};

// A window interface that records the errors of a translation and ignores everything else: no
// box, no grid, no line selected. The translation reads the source lines from it.
class ErrorRecorder final : public translation::NullSourceWindow {
  public:
    ErrorRecorder(const translation::Assembler& assembler, std::function<void()> processEvents);

    std::vector<LineError> errors;

    std::string SourceLine(int n) override;
    void AppendErrorLine(const std::string& line) override;
    void ClearErrorList() override {
        errors.clear();
        remaining_ = 0;
    }
    void ProcessEvents() override;

  private:
    const translation::Assembler& assembler_;
    std::function<void()> processEvents_;
    int remaining_ = 0;  // lines of the error block being appended that are still to come
};

// The full compilation of `lines` with a fresh copy of the tables of `tables` (its use counters
// move, those of `tables` do not): the errors it reports, in the order reported.
// `processEvents` runs once per line handled.
std::vector<LineError> CheckSource(const translation::Assembler& tables,
                                   std::vector<std::string> lines,
                                   const std::function<void()>& processEvents = {});

// The check of the source window's editor. Edited() starts the wait again; when it ends, the text
// is checked and the editor's check marks replaced. The windows answer during a long check; an
// edit meanwhile makes its result stale, and it is dropped for the check that follows the edit.
class TypingCheck final : public QObject {
  public:
    // `busy` says when a load or a translation is going on: the check then waits for its end.
    TypingCheck(const translation::Assembler& assembler, Editor& editor,
                std::function<bool()> busy);

    // Off: the wait stops and the marks go. On: the text is checked after the wait.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // The text was edited.
    void Edited();
    // Checks the text now (what the end of the wait does).
    void Run();
    bool Running() const { return running_; }

    // The wait after an edit, single shot.
    QTimer timer;
    // Lets the window system work during a long check.
    EventPump pump;
    // Checks whose marks were shown.
    int checksShown = 0;
    // A longer text is not checked as typed (F9 still translates it): its marks go.
    static constexpr int MaxLines = 20000;
    static constexpr int WaitMilliseconds = 500;

  private:
    const translation::Assembler& assembler_;
    Editor& editor_;
    std::function<bool()> busy_;
    bool enabled_ = true;
    bool running_ = false;
    std::uint64_t edits_ = 0;
};

}  // namespace quillet
