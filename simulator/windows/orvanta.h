// The whole program: every window, created in the order the program relies on
// (main window, core window 0, report window, memory window, watch window, address
// dialog, the two help windows, the console, the stops), with the machine's hooks pointing at them.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/shipped.h"
#include "desktop/beside.h"
#include "desktop/handoff.h"
#include "simulator/machine/machine.h"
#include "simulator/windows/display.h"
#include "simulator/windows/seams.h"
#include "simulator/windows/window_layout.h"

namespace windows {

class MainWindow;
class AddressDialog;
class WatchWindow;
class CoreHelpWindow;
class RegisterHelpWindow;
class MemoryWindow;
class ReportWindow;
class CoreWindow;
class ConsoleWindow;
class StopsWindow;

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

    // Puts the windows in their places (the remembered ones, else the layout of
    // window_layout.h) and shows the main window, which shows the tool windows the first time.
    void Show();
    // "расположение по умолчанию": every window in the layout of window_layout.h, the tool
    // windows shown.
    void DefaultLayout();
    // After the width switch: when core window 0, at its new size, covers another window (or
    // leaves the screen) that it did not cover before, every window goes to its place in the
    // layout of window_layout.h (the closed ones stay closed), unless the screen is too small
    // for the windows side by side.
    void LayOutAgainIfCovering();
    // The windows' sizes the layout works with.
    WindowSizes Sizes() const;

    // What the program remembers between starts (desktop/remembered.h): the places and sizes of
    // the windows, which tool windows are open and the RV64I choice. RestoreSettings comes before
    // Show; a place that lies on no current screen is not used. SaveSettings runs as the main
    // window closes, before the end of the program closes the tool windows.
    void RestoreSettings();
    void SaveSettings() const;

    // A code file handed to the program (its command line, Quillet's "в симулятор"): the main
    // window comes to the front and loads it as "загрузить..." would.
    void OpenCodeFile(const QString& path);
    // Loads every file the server is asked to load (Quillet's "в симулятор").
    void Serve(desktop::HandoffServer& server);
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
    ConsoleWindow& consoleWindow() { return *console_; }
    StopsWindow& stopsWindow() { return *stops_; }

    // Every window of the program, in creation order.
    QList<const QWidget*> Windows() const;

  private:
    void PlaceWindows();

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
    std::unique_ptr<ConsoleWindow> console_;
    desktop::BesideOthers* consolePlace_ = nullptr;
    std::unique_ptr<StopsWindow> stops_;
    desktop::BesideOthers* stopsPlace_ = nullptr;
    // Remembered frames, used by the first placing.
    std::map<const QWidget*, QRect> remembered_;
    std::vector<desktop::BesideOthers*> helpPlaces_;
    // Core window 0's size when last placed or switched, to tell what the width switch changed.
    QSize coreSize_;
};

// The language of the machine's texts (report, state words, faults, messages) that goes with the
// windows' language: Russian for "ru", English for any other.
machine::Language MachineLanguage(const QString& code);

// Installs language `code` (desktop/language.h) and the machine's texts that go with it, as the
// menu "Язык / Language" does; every window writes its texts again at the next event pass. False
// when the program has no such language (nothing changes then).
bool SwitchLanguage(machine::Machine& m, const QString& code);

// The settings key of the RV64I choice.
inline constexpr const char* kRv64Setting = "machine/rv64i";

}  // namespace windows
