#include "simulator/windows/orvanta.h"

#include "simulator/windows/address_dialog.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/core_help_window.h"
#include "simulator/windows/register_help_window.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/watch_window.h"

namespace windows {

Orvanta::Orvanta(machine::Machine& m, machine::MessageBoxes& messages, Dialogs& dialogs,
                 machine::EventPump* events, const std::string& registerHelp,
                 const std::vector<std::string>& shippedData)
    : m_(m) {
    if (!events) {
        ownPump_ = std::make_unique<SlicedEventPump>([this] { display_.Flush(); });
        events = ownPump_.get();
    }
    m.display = &display_;
    m.messages = &messages;
    m.events = events;

    mainWindow_ = std::make_unique<MainWindow>(m, dialogs, display_);
    ownCores_.push_back(std::make_unique<CoreWindow>(m, 0));
    cores_.push_back(ownCores_.back().get());
    display_.cores = cores_;
    // Places the core windows (creating those of further cores) and sets the machine up.
    reportWindow_ = std::make_unique<ReportWindow>(m, *mainWindow_, cores_);
    for (size_t i = ownCores_.size(); i < cores_.size(); ++i) ownCores_.emplace_back(cores_[i]);
    display_.cores = cores_;
    display_.reportWindow = reportWindow_.get();
    memoryWindow_ = std::make_unique<MemoryWindow>(m);  // clears RAM
    display_.memoryWindow = memoryWindow_.get();
    watchWindow_ = std::make_unique<WatchWindow>(m, dialogs);
    addressDialog_ = std::make_unique<AddressDialog>(m);
    watchWindow_->AttachDialog(*addressDialog_);  // refreshes the watch window
    registerHelpWindow_ = std::make_unique<RegisterHelpWindow>(messages, registerHelp, shippedData);
    coreHelpWindow_ = std::make_unique<CoreHelpWindow>();

    mainWindow_->Attach(
        {cores_, reportWindow_.get(), memoryWindow_.get(), watchWindow_.get(), registerHelpWindow_.get(), coreHelpWindow_.get()});
    for (CoreWindow* core : cores_) {
        QObject::connect(core, &CoreWindow::helpRequested, mainWindow_.get(), &MainWindow::ShowRegisterHelp);
    }
    QObject::connect(reportWindow_.get(), &ReportWindow::helpRequested, mainWindow_.get(), &MainWindow::ShowCoreHelp);
    display_.Flush();
}

Orvanta::~Orvanta() {
    // The machine outlives the windows: nobody is watching any more.
    m_.display = nullptr;
    m_.events = nullptr;
    m_.messages = nullptr;
}

void Orvanta::Show() {
    mainWindow_->show();
}

}  // namespace windows
