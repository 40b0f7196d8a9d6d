#include "simulator/windows/display.h"

#include "simulator/windows/core.h"
#include "simulator/windows/mem.h"
#include "simulator/windows/proc.h"
#include "simulator/windows/report_view.h"

namespace windows {

WindowsDisplay::WindowsDisplay() = default;

WindowsDisplay::~WindowsDisplay() = default;

void WindowsDisplay::Post() {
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
    fields_[static_cast<size_t>(core)] |= uint64_t{1} << Tyadro::kPc;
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
    for (Tyadro* w : cores) w->TakeBitMode();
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
        for (int reg = 1; bits != 0 && reg <= Tyadro::kPc; ++reg) {
            if (!(bits & (uint64_t{1} << reg))) continue;
            bits &= ~(uint64_t{1} << reg);
            if (reg == Tyadro::kPc) {
                cores[core]->ShowPc();
            } else {
                cores[core]->ShowRegister(reg);
            }
        }
    }
    if (memory_ && memory) {
        memory_ = false;
        memory->RefreshMemoryContents();
    }
    if (proc) {
        if (report_) {
            report_ = false;
            proc->Report()->Refresh();
        }
        for (int core = 0; core < machine::CoreCount; ++core) {
            if (states_ & (1u << core)) proc->ShowState(core);
        }
        states_ = 0;
    }
}

}  // namespace windows
