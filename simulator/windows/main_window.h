// The main window: the menu and every command, the code text, the system information
// and the width switch. Each command is a short, fixed sequence of calls into the machine;
// the run commands end with a refresh of the watch window.
#pragma once

#include <QMainWindow>
#include <QSize>
#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "common/program_needs.h"
#include "simulator/machine/history.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/reverse.h"
#include "simulator/windows/call_stack_window.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace windows {

class CodeText;
class ConsoleWindow;
class Dialogs;
class NeedsNotice;
class WatchWindow;
class CoreHelpWindow;
class RegisterHelpWindow;
class MemoryWindow;
class ReportWindow;
class CoreWindow;
class WindowsDisplay;

// The texts below are Russian, as the code writes every text; tr() gives them in the language
// installed (desktop/language.h).
inline constexpr const char* kCaption =
    QT_TRANSLATE_NOOP("windows::MainWindow", " Учебный симулятор RISC-V. (c) разработчики Orvanta");
inline constexpr const char* kDefaultLayout =
    QT_TRANSLATE_NOOP("windows::MainWindow", "расположение по умолчанию");
// The main window's size before it is placed.
inline constexpr QSize kMainWindowSize(640, 280);
// The code box shows at least so many lines wherever the screen has room (a laptop's 1366x768
// included), and is as wide as a code line with its instruction and a source line beside it.
inline constexpr int kCodeLines = 18;
inline constexpr int kCodeHeight = 320;  // pixels at least, whatever the font
inline constexpr int kCodeChars = 96;
inline constexpr const char* kCodeFilter =
    QT_TRANSLATE_NOOP("windows::MainWindow", "файлы с кодом|*.COD|все файлы|*.*");
inline constexpr const char* kWatchOpenFilter = QT_TRANSLATE_NOOP(
    "windows::MainWindow", "файлы настройки (*.wat)|*.wat|все файлы (*.*)|*.*");
inline constexpr const char* kWatchSaveFilter = QT_TRANSLATE_NOOP(
    "windows::MainWindow", "файлы настроки (*.wat)|*.wat|все файлы (*.*)|*.*");
inline constexpr const char* kTraceFilter = QT_TRANSLATE_NOOP(
    "windows::MainWindow", "трасса (*.jsonl)|*.jsonl|все файлы (*.*)|*.*");
// A saved trace stops at this size, as orvanta-cli's --trace does by default.
inline constexpr uint64_t kTraceLimit = 64u << 20;
// A settings file has eleven short lines; a file far larger is not read.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = 64u << 10;
// A long code text goes into the code memo in slices of at most so many lines and characters,
// with an event pass after each.
inline constexpr size_t kFillSliceLines = 1000;
inline constexpr size_t kFillSliceChars = 64u << 10;

// The address of the first byte each line of a code text loads to, or -1 for a line that
// loads nothing; as the loader counts, and stopping where it would stop. `end` receives
// the address after the last byte loaded.
std::vector<int64_t> LineAddresses(const std::vector<std::string>& prog, int64_t* end = nullptr);

// The speeds of a run a student can watch, in instructions per second, and the run at full
// speed ("макс.", the last choice; remembered by this Russian name whatever the language).
inline constexpr int kWatchedSpeeds[] = {1, 2, 5, 10, 25, 100};
inline constexpr const char* kFullSpeed = QT_TRANSLATE_NOOP("windows::MainWindow", "макс.");

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(machine::Machine& m, Dialogs& dialogs, WindowsDisplay& display,
           QWidget* parent = nullptr);
    ~MainWindow() override;

    struct Tools {
        std::vector<CoreWindow*> cores;
        ReportWindow* reportWindow = nullptr;
        MemoryWindow* memoryWindow = nullptr;
        WatchWindow* watchWindow = nullptr;
        RegisterHelpWindow* helpRegisters = nullptr;
        CoreHelpWindow* helpCore = nullptr;
        ConsoleWindow* console = nullptr;
        // The tool windows the first showing leaves closed (closed when the program last ended).
        std::vector<const QWidget*> closedAtStart;
    };
    // The windows created after this one.
    void Attach(const Tools& tools);
    // The tool windows the first showing leaves closed.
    void KeepClosedAtStart(std::vector<const QWidget*> windows) {
        tools_.closedAtStart = std::move(windows);
    }

    // The commands.
    void LoadCodeFile();
    // Loads the code file as "загрузить..." does after its dialog (the .wat of the same name
    // offered). A run going on ends first, as for "загрузить..."; while a load or a modal window
    // is going on, the file waits until they are over.
    void OpenCodeFile(const std::string& path);
    void CopyCodeToRam();
    void LoadWatchFile();
    void SaveWatchFile();
    // "сохранить трассу...": every instruction run since the start of the run (the load,
    // "с начала", a change made by hand), one JSON object a line, as orvanta-cli --trace
    // writes it; run again from the history's first copy, so the machine is not touched.
    void SaveTrace();
    // "шаг с обходом" (F8): a call runs to its return as one step; "выполнить до возврата"
    // (Shift+F8): the function the PC is in runs until it returns. Both stop early where a run
    // would, and "пауза" ends them.
    void StepOverCall();
    void StepOutOfCall();
    // "назад до остановки" (Ctrl+Shift+F9): back to the last point where a run would have
    // stopped; "назад до записи..." (Ctrl+Shift+F7): back to the instruction that last wrote a
    // register or a cell asked for (BackToWrite: reg 1..31, or -1 and the cell). The status
    // line says where they went.
    void ReverseContinue();
    void AskBackToWrite();
    void BackToWrite(int reg, int64_t address, int bytes);
    // "стек вызовов" (Ctrl+Shift+K): the calls not yet returned from, in a window of their own.
    void ShowCallStack();
    CallStackWindow* CallStack() const { return callStack_.get(); }
    void RunFromStart();
    void Continue();
    void StepOne();
    void Stop();
    // "пауза": a run going on stops after the instruction it is at; the cores stay ready, and
    // "продолжить", "1 инструкция" and "шаг назад" go on from there.
    void Pause();
    // "шаг назад": undoes the last execution cycle (the history keeps the last 10,000 or more).
    void StepBack();
    // "точка останова": toggles the breakpoint on the code text's line under the cursor.
    void ToggleBreakpoint();
    // The same for line n (from 0), when it holds an instruction; a click in the margin.
    void ToggleBreakpointAt(int line);
    // "убрать все точки".
    void ClearBreakpoints();
    void ResetProgramCounter();
    // "сброс машины": every register and all of RAM zero, the report emptied, and the code
    // text loaded again, as for a clean start. Values kept across loads and runs are gone.
    void ResetMachine();
    void SwitchWidth(bool to64);
    void ShowCoreWindow(int core);
    void ShowAllCores();
    void ShowTool(QWidget* window);
    void ShowRegisterHelp();
    void ShowCoreHelp();
    void About();
    void Author();
    // "Выход": closes the main window, which ends the program.
    void Quit();

    // The actions, by their Russian menu text or name ("с начала", "Action0", "ActionAll", ...),
    // whatever the language shown.
    QAction* Find(const QString& name) const;
    QPlainTextEdit* Prog() const;
    // The client size at which the code box shows `lines` lines of `chars` characters (and is
    // kCodeHeight high at least).
    QSize SizeForCode(int lines, int chars) const;
    CodeText* Code() const { return prog_; }
    QPlainTextEdit* SystemInfo() const { return systemInfo_; }
    QCheckBox* Rv64Box() const { return rv64_; }
    QCheckBox* Rv32Box() const { return rv32_; }
    // Compressed code runs while it is ticked (a remembered choice).
    QCheckBox* RvcBox() const { return rvc_; }
    // Multiply and divide run while it is ticked (a remembered choice).
    QCheckBox* MBox() const { return extensionM_; }
    // The notice over the code text when a loaded program needs a choice that is off.
    NeedsNotice* Needs() const { return needs_; }
    // Turns on the choices a program needs (the notice's button, a file handed over with its
    // needs); the ECALL services set sp of a program that has not started yet.
    void TurnOn(const common::ProgramNeeds& needs);
    QLabel* WidthLabel() const { return widthLabel_; }
    QPushButton* LoadButton() const { return load_; }
    QPushButton* RunButton() const { return run_; }
    QPushButton* PauseButton() const { return pause_; }
    // The status line: the state in words, the PC, the instructions run since the start and why
    // the program stopped.
    QLabel* StatusLine() const { return status_; }
    // The status line and the pause button from the machine's state (after every command and
    // every change the windows show; during a run it says only that the program runs).
    void UpdateStatus();
    // Why a watched range, a condition or a breakpoint stopped the last run, in words.
    QString StopText() const;
    void AfterBackwards(const machine::ReverseResult& r);
    void Stepping(bool out);
    void RefreshCallStack();
    // The speed of a run: instructions per second, or "макс." (a remembered choice).
    QComboBox* SpeedBox() const { return speed_; }
    // Instructions per second of the chosen speed; 0 for full speed.
    int Speed() const;
    const machine::History& RunHistory() const { return history_; }
    // Whatever changed the machine outside the execution cycles: the cycles before it can no
    // longer be undone.
    void NewHistory();
    std::vector<std::string> ProgLines() const;
    // The code text line (from 0) highlighted, or -1: the line of the instruction at core 0's
    // PC, or of the instruction that ended the program (ECALL or a fault).
    int HighlightedLine() const { return highlighted_; }
    // True while a loaded code file goes into the code memo.
    bool Loading() const { return loading_; }

  signals:
    // The program starts again from its beginning ("с начала", "сброс машины", a load): the
    // console empties.
    void programRestarted();
    // The main window closes and the program ends; the tool windows are still as the user left
    // them.
    void closing();
    // The width switched: the core window has its new size.
    void widthSwitched();
    // A command ended or a breakpoint changed: the stops' hits and list may be new.
    void stopsChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the window in the installed language; the title from the file loaded.
    void Retranslate();
    QAction* AddAction(QMenu* menu, const char* text, const QKeySequence& key,
                       void (MainWindow::*command)());
    // Before and after a run command: the marks of changed registers and the PC line.
    void BeginCommand();
    void EndCommand();
    void HighlightPcLine();
    // RunProgram (or a watched run at the chosen speed), then the refresh of the watch window
    // and the marks. passBreakpoint: a breakpoint at the PC does not stop the run at once.
    void Run(bool passBreakpoint = false);
    // A run at a speed a student can follow: one cycle, shown as a step is, then event passes
    // until the next is due. Returns when no core is left to run, at a breakpoint, when the
    // speed is set to full (the rest runs at full speed) or when the window closes.
    void WatchedRun(bool passBreakpoint);
    // "шаг назад" is enabled while there is a cycle to undo.
    void UpdateStepBack();
    // The address line n (from 0) of the code text loads to, or -1.
    int64_t LineAddress(int line);
    // Ends a run in progress: Running cores as "остановить" ends them, and a core that waits
    // for its first cycle is not started.
    void EndRun();
    // Puts the lines into the code memo a slice at a time with an event pass after each.
    // False when the main window was closed meanwhile (the rest is left out).
    bool FillProg(const std::vector<std::string>& lines);
    // An event pass between two slices of work, through the pump the run loop uses.
    void PassEvents();
    // The source lines of the .ASM beside a loaded code file, for the instruction column.
    void ShowSourceBeside(const QString& codeFile);
    // The instruction column's register names (a remembered choice).
    void ShowAbiNames(bool abi);
    // Reads a settings file into the watch window and applies it.
    void ReadSettings(const std::string& path);
    // "загрузить..." after its dialog.
    void LoadCodeFrom(const std::string& path);

    machine::Machine& m_;
    machine::History history_;
    Dialogs& dialogs_;
    WindowsDisplay& display_;
    Tools tools_;
    std::vector<std::array<int64_t, 33>> before_;
    bool shown_ = false;
    bool running_ = false;       // inside RunProgram: a further run command does not nest
    bool loading_ = false;       // inside FillProg: commands that touch the program are ignored
    bool loadAfterRun_ = false;  // a load was asked for during a run: it follows the run
    bool resetAfterRun_ = false;  // likewise "сброс машины"
    std::string fileAfterRun_;   // the file of that load; empty: the dialog asks
    std::string waitingFile_;    // a file to open once a load or a modal window is over
    bool closed_ = false;        // the main window was closed: the program is ending
    int highlighted_ = -1;
    // LineAddresses of the code text, worked out again only after it changed.
    std::vector<int64_t> lineStarts_;
    int64_t codeEnd_ = 0;
    bool lineStartsValid_ = false;
    QPlainTextEdit* systemInfo_ = nullptr;
    CodeText* prog_ = nullptr;
    QCheckBox* rv32_ = nullptr;
    QCheckBox* rv64_ = nullptr;
    QCheckBox* rvc_ = nullptr;
    QCheckBox* extensionM_ = nullptr;
    NeedsNotice* needs_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* pause_ = nullptr;
    QLabel* status_ = nullptr;
    std::unique_ptr<CallStackWindow> callStack_;
    QComboBox* speed_ = nullptr;
    QMenu* file_ = nullptr;
    QMenu* runMenu_ = nullptr;
    QMenu* windows_ = nullptr;
    QMenu* info_ = nullptr;
    std::vector<QAction*> coreItems_;  // "ядро N" in the windows menu
    QString loadedFile_;               // the name of the code file loaded, for the title
};

}  // namespace windows
