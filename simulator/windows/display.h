// The machine's display hooks for the windows. A hook only marks what changed; Flush
// shows it all at once, when the window system gets its turn (after a command, and
// between two time slices of a run), so a run pays next to nothing for its windows.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <cstdint>
#include <vector>

#include "simulator/machine/hooks.h"
#include "simulator/machine/machine.h"

namespace windows {

class ConsoleWindow;
class CoreWindow;
class MemoryWindow;
class ReportWindow;

class WindowsDisplay : public machine::MachineDisplay {
  public:
    WindowsDisplay();
    ~WindowsDisplay() override;

    // The windows, as they are created; a window not yet created is skipped.
    std::vector<CoreWindow*> cores;
    MemoryWindow* memoryWindow = nullptr;
    ReportWindow* reportWindow = nullptr;
    ConsoleWindow* console = nullptr;  // looks for new output and the waiting itself
    // Called at the end of every Flush (the main window's status line).
    std::function<void()> flushed;

    void RegisterChanged(int core, int reg, int64_t value) override;
    void PcChanged(int core, int64_t value) override;
    void StateChanged(int core, machine::CoreState state) override;
    void MemoryChanged() override;
    void BitModeChanged() override;
    void ReportChanged() override;
    bool ShowsAtEventsOnly() const override { return true; }  // it paints in Flush

    // Shows every change marked since the last call.
    void Flush();

  private:
    void Post();

    QObject context_;
    bool posted_ = false;
    std::array<uint64_t, machine::CoreCount> fields_{};  // bits 1..31 registers, bit 32 the PC
    uint32_t states_ = 0;
    bool memory_ = false;
    bool report_ = false;
};

}  // namespace windows
