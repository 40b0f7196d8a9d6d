#include "simulator/windows/orvanta.h"

#include "simulator/windows/Dlg_SelAdr.h"
#include "simulator/windows/core.h"
#include "simulator/windows/help_core.h"
#include "simulator/windows/help_regX.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/mem.h"
#include "simulator/windows/proc.h"
#include "simulator/windows/watch.h"

namespace windows {

Orvanta::Orvanta(machine::Machine& m, machine::MessageBoxes& messages, Dialogs& dialogs,
                 machine::EventPump* events, const std::string& registerHelp)
    : m_(m) {
    if (!events) {
        ownPump_ = std::make_unique<SlicedEventPump>([this] { display_.Flush(); });
        events = ownPump_.get();
    }
    m.display = &display_;
    m.messages = &messages;
    m.events = events;

    form1_ = std::make_unique<TForm1>(m, dialogs, display_);
    ownCores_.push_back(std::make_unique<Tyadro>(m, 0));
    cores_.push_back(ownCores_.back().get());
    display_.cores = cores_;
    // Places the core windows (creating those of further cores) and sets the machine up.
    proc_ = std::make_unique<Tproc>(m, *form1_, cores_);
    for (size_t i = ownCores_.size(); i < cores_.size(); ++i) ownCores_.emplace_back(cores_[i]);
    display_.cores = cores_;
    display_.proc = proc_.get();
    memory_ = std::make_unique<Tmemory>(m);  // clears RAM
    display_.memory = memory_.get();
    watch_ = std::make_unique<TWatchWin>(m, dialogs);
    selectAddr_ = std::make_unique<TSelectAddr>(m);
    watch_->AttachDialog(*selectAddr_);  // refreshes the watch window
    helpRegisters_ = std::make_unique<Thelp_r>(messages, registerHelp);
    helpCore_ = std::make_unique<Thelp_c>();

    form1_->Attach(
        {cores_, proc_.get(), memory_.get(), watch_.get(), helpRegisters_.get(), helpCore_.get()});
    for (Tyadro* core : cores_) {
        QObject::connect(core, &Tyadro::helpRequested, form1_.get(), &TForm1::ShowRegisterHelp);
    }
    QObject::connect(proc_.get(), &Tproc::helpRequested, form1_.get(), &TForm1::ShowCoreHelp);
    display_.Flush();
}

Orvanta::~Orvanta() {
    // The machine outlives the windows: nobody is watching any more.
    m_.display = nullptr;
    m_.events = nullptr;
    m_.messages = nullptr;
}

void Orvanta::Show() {
    form1_->show();
}

}  // namespace windows
