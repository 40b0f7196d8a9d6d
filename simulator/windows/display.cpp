/*
 * Turns the machine's change notices into marks and shows them together in one Flush. The
 * register, PC, state, memory and report hooks set a bit or a flag and call Post, which queues a
 * single Flush on the event loop. A register written a hundred times before that is therefore
 * shown once. A change of width is the exception: it goes to the core windows at once.
 */
#include "simulator/windows/display.h"

#include "simulator/windows/console_window.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/report_view.h"

namespace windows {

WindowsDisplay::WindowsDisplay() = default;

WindowsDisplay::~WindowsDisplay() = default;

void WindowsDisplay::Post() {
    // One queued call serves all marks until Flush clears posted_.
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { Flush(); }, Qt::QueuedConnection);
}

void WindowsDisplay::RegisterChanged(int core, int reg, int64_t) {
    fields_[static_cast<size_t>(core)] |= uint64_t{1} << reg;
    Post();
}

void WindowsDisplay::PcChanged(int core, int64_t) {
    fields_[static_cast<size_t>(core)] |= uint64_t{1} << CoreWindow::kPc;
    Post();
}

void WindowsDisplay::StateChanged(int core, machine::CoreState) {
    states_ |= 1u << core;
    Post();
}

void WindowsDisplay::MemoryChanged() {
    memory_ = true;
    Post();
}

void WindowsDisplay::BitModeChanged() {
    for (CoreWindow* w : cores) w->TakeBitMode();
}

void WindowsDisplay::ReportChanged() {
    report_ = true;
    Post();
}

void WindowsDisplay::Flush() {
    posted_ = false;
    for (size_t core = 0; core < cores.size() && core < fields_.size(); ++core) {
        uint64_t bits = fields_[core];
        fields_[core] = 0;
        // Starts at 1, since x0 has no field, and ends early once no bits are left.
        for (int reg = 1; bits != 0 && reg <= CoreWindow::kPc; ++reg) {
            if (!(bits & (uint64_t{1} << reg))) continue;
            bits &= ~(uint64_t{1} << reg);
            if (reg == CoreWindow::kPc) {
                cores[core]->ShowPc();
            } else {
                cores[core]->ShowRegister(reg);
            }
        }
    }
    // Without the window the mark stays set for a later Flush.
    if (memory_ && memoryWindow) {
        memory_ = false;
        memoryWindow->RefreshMemoryContents();
    }
    if (reportWindow) {
        if (report_) {
            report_ = false;
            reportWindow->Report()->Refresh();
        }
        for (int core = 0; core < machine::CoreCount; ++core) {
            if (states_ & (1u << core)) reportWindow->ShowState(core);
        }
        states_ = 0;
    }
    if (console) console->Refresh();
    if (flushed) flushed();
}

}  // namespace windows
