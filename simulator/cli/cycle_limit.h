// The event pump of the headless runs: stops the program after a number of cycles, as the stop
// command does, and counts the cycles.
#pragma once

#include <cstdint>

#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

namespace headless {

class CycleLimit : public machine::EventPump {
  public:
    CycleLimit(machine::Machine& m, uint64_t limit) : m_(m), limit_(limit) {}
    // Nothing happens before the limit: the cycles up to it may run as one stretch.
    uint64_t CyclesUntilEvents() override { return cycles_ < limit_ ? limit_ - cycles_ : 1; }
    void CyclesRan(uint64_t cycles) override { cycles_ += cycles; }
    void ProcessEvents() override {
        if (cycles_ >= limit_ && machine::AnyCoreActive(m_)) {
            machine::StopCores(m_);
            hit = true;
        }
    }
    uint64_t Cycles() const { return cycles_; }
    bool hit = false;

  private:
    machine::Machine& m_;
    uint64_t limit_;
    uint64_t cycles_ = 0;
};

}  // namespace headless
