// The whole program: every window, created in the order the program relies on
// (main window, core window 0, report window, memory window, watch window, address
// dialog, the two help windows), with the machine's hooks pointing at them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/shipped.h"
#include "simulator/machine/machine.h"
#include "simulator/windows/display.h"
#include "simulator/windows/seams.h"

namespace windows {

class MainWindow;
class AddressDialog;
class WatchWindow;
class CoreHelpWindow;
class RegisterHelpWindow;
class MemoryWindow;
class ReportWindow;
class CoreWindow;

class Orvanta {
  public:
    // Without an event pump of its own the program lets the window system work on a
    // time slice of a few milliseconds during a run. The register help is read from
    // `registerHelp`, or where nothing is there, from the first of `shippedData` that holds it.
    Orvanta(machine::Machine& m, machine::MessageBoxes& messages, Dialogs& dialogs,
            machine::EventPump* events = nullptr, const std::string& registerHelp = "regs_rus.rtf",
            const std::vector<std::string>& shippedData =
                common::ShippedDataCandidates(common::ExecutableFolder()));
    ~Orvanta();

    // Shows the main window, which shows the tool windows the first time.
    void Show();
    // Shows every pending change of the machine.
    void Flush() { display_.Flush(); }

    machine::Machine& machine() { return m_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    CoreWindow& coreWindow() { return *cores_[0]; }
    ReportWindow& reportWindow() { return *reportWindow_; }
    MemoryWindow& memoryWindow() { return *memoryWindow_; }
    WatchWindow& watchWindow() { return *watchWindow_; }
    AddressDialog& addressDialog() { return *addressDialog_; }
    RegisterHelpWindow& registerHelpWindow() { return *registerHelpWindow_; }
    CoreHelpWindow& coreHelpWindow() { return *coreHelpWindow_; }

  private:
    machine::Machine& m_;
    WindowsDisplay display_;
    std::unique_ptr<SlicedEventPump> ownPump_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::vector<CoreWindow*> cores_;
    std::vector<std::unique_ptr<CoreWindow>> ownCores_;
    std::unique_ptr<ReportWindow> reportWindow_;
    std::unique_ptr<MemoryWindow> memoryWindow_;
    std::unique_ptr<WatchWindow> watchWindow_;
    std::unique_ptr<AddressDialog> addressDialog_;
    std::unique_ptr<RegisterHelpWindow> registerHelpWindow_;
    std::unique_ptr<CoreHelpWindow> coreHelpWindow_;
};

}  // namespace windows
