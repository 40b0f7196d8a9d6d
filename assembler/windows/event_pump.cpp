/*
 * Spends a clock reading only after enough counted work, and an event pass only after enough time.
 */
#include "assembler/windows/event_pump.h"

#include <QCoreApplication>

namespace quillet {

EventPump::EventPump()
    : processEvents([] { QCoreApplication::processEvents(); }),
      last_(std::chrono::steady_clock::now()) {}

void EventPump::Tick(unsigned work) {
    work_ += work;
    if (work_ < checkEvery) return;
    work_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < slice) return;
    ++passes;
    processEvents();
    // Read anew, so that the time spent in the events does not count towards the slice.
    last_ = std::chrono::steady_clock::now();
}

void EventPump::Restart() {
    work_ = 0;
    last_ = std::chrono::steady_clock::now();
}

}  // namespace quillet
