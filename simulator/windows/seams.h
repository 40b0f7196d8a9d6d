// What the windows need from the desktop beyond drawing: file dialogs, modal windows,
// message boxes and "process pending events". The program uses the Qt implementations
// below; tests give their own, so every command runs without a person.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <string>

#include "simulator/machine/hooks.h"

class QDialog;
class QWidget;

namespace windows {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // `filter` lists description and pattern pairs separated by "|". An empty result: cancelled.
    virtual std::string OpenFile(const QString& title, const QString& filter) = 0;
    // Asks before overwriting an existing file; `defaultSuffix` is added to a bare name.
    virtual std::string SaveFile(const QString& title, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // Shows a window modally and returns when it is closed.
    virtual void RunModal(QDialog& dialog) = 0;
};

// "a|b|c|d" -> "a (b);;c (d)" for QFileDialog, keeping descriptions that already name the pattern.
QString QtFilter(const QString& filter);

class QtDialogs : public Dialogs {
  public:
    std::string OpenFile(const QString& title, const QString& filter) override;
    std::string SaveFile(const QString& title, const QString& filter,
                         const QString& defaultSuffix) override;
    void RunModal(QDialog& dialog) override;
};

class QtMessageBoxes : public machine::MessageBoxes {
  public:
    void Error(std::string_view text) override;
    void Warning(std::string_view text) override;
    void Information(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    void Plain(std::string_view text) override;
};

// Lets the window system work between two execution cycles, but at most once per time
// slice: the pending changes are painted (`beforeEvents`) and the events processed once
// `slice` has passed. The clock is looked at every `checkEvery` calls at first; while the
// cycles run fast (the fast loop) the calls between two looks double, up to kMostBetweenLooks,
// so that the run goes in long stretches; a look that comes later than a quarter of a slice
// (the cycles turned slow: the report on, every step shown) brings them back to `checkEvery`.
class SlicedEventPump : public machine::EventPump {
  public:
    static constexpr unsigned kMostBetweenLooks = 8192;
    explicit SlicedEventPump(std::function<void()> beforeEvents,
                             std::chrono::microseconds slice = std::chrono::milliseconds(10),
                             unsigned checkEvery = 1024);
    void ProcessEvents() override;
    // Calls before the next look at the clock do nothing: those cycles may run as one stretch.
    uint64_t CyclesUntilEvents() override { return betweenLooks_ - calls_; }
    void CyclesRan(uint64_t cycles) override {
        if (cycles > 1) calls_ += static_cast<unsigned>(cycles - 1);  // ProcessEvents counts one
    }
    void ProcessNow();

  private:
    std::function<void()> beforeEvents_;
    std::chrono::microseconds slice_;
    unsigned checkEvery_;
    unsigned betweenLooks_;  // calls from one look at the clock to the next
    unsigned calls_ = 0;
    std::chrono::steady_clock::time_point last_;      // the last events processed
    std::chrono::steady_clock::time_point lastLook_;  // the last look at the clock
};

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace windows
