// The whole program: every window, created in the order the program relies on
// (main window, core window 0, report window, memory window, watch window, address
// dialog, the two help windows), with the machine's hooks pointing at them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simulator/machine/machine.h"
#include "simulator/windows/display.h"
#include "simulator/windows/seams.h"

namespace windows {

class TForm1;
class TSelectAddr;
class TWatchWin;
class Thelp_c;
class Thelp_r;
class Tmemory;
class Tproc;
class Tyadro;

class Orvanta {
  public:
    // Without an event pump of its own the program lets the window system work on a
    // time slice of a few milliseconds during a run.
    Orvanta(machine::Machine& m, machine::MessageBoxes& messages, Dialogs& dialogs,
            machine::EventPump* events = nullptr, const std::string& registerHelp = "regs_rus.rtf");
    ~Orvanta();

    // Shows the main window, which shows the tool windows the first time.
    void Show();
    // Shows every pending change of the machine.
    void Flush() { display_.Flush(); }

    machine::Machine& machine() { return m_; }
    TForm1& Form1() { return *form1_; }
    Tyadro& yadro() { return *cores_[0]; }
    Tproc& proc() { return *proc_; }
    Tmemory& memory() { return *memory_; }
    TWatchWin& WatchWin() { return *watch_; }
    TSelectAddr& SelectAddr() { return *selectAddr_; }
    Thelp_r& help_r() { return *helpRegisters_; }
    Thelp_c& help_c() { return *helpCore_; }

  private:
    machine::Machine& m_;
    WindowsDisplay display_;
    std::unique_ptr<SlicedEventPump> ownPump_;
    std::unique_ptr<TForm1> form1_;
    std::vector<Tyadro*> cores_;
    std::vector<std::unique_ptr<Tyadro>> ownCores_;
    std::unique_ptr<Tproc> proc_;
    std::unique_ptr<Tmemory> memory_;
    std::unique_ptr<TWatchWin> watch_;
    std::unique_ptr<TSelectAddr> selectAddr_;
    std::unique_ptr<Thelp_r> helpRegisters_;
    std::unique_ptr<Thelp_c> helpCore_;
};

}  // namespace windows
