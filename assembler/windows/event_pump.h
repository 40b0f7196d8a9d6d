// Keeps the windows answering during a long load or translation. The work calls Tick once per
// line it handles (or once per slice, with the slice's size); every `checkEvery` units of work
// the clock is looked at, and once `slice` has passed since the last event pass the pending
// events of the window system are processed. The work runs on the one user-interface thread
// to its end; the window that started it refuses the commands that would touch its texts
// meanwhile.
#pragma once

#include <chrono>
#include <functional>

namespace quillet {

class EventPump {
  public:
    EventPump();

    // `work` units of work were done.
    void Tick(unsigned work = 1);
    // The next event pass comes a whole slice from now.
    void Restart();

    std::chrono::microseconds slice{10000};
    unsigned checkEvery = 1024;
    // What an event pass does: processes the window system's pending events.
    std::function<void()> processEvents;
    // Event passes made so far.
    long passes = 0;

  private:
    unsigned work_ = 0;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace quillet
