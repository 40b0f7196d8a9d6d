/*
 * Turns watched memory accesses and conditions into reasons to halt a run. NoteLoad and NoteStore
 * leave a hit in Machine::watchpoints, and StopAtWatchHit moves it into Machine::stop. StopBefore
 * judges conditions that have an address, StopAfter those without. StartChecks has to come first,
 * because StopAfter compares each condition with the `held` flag from the previous check.
 */
#include "simulator/machine/stops.h"

#include "simulator/machine/machine.h"

namespace machine {
namespace {

// The bytes at the address in RAM, little-endian (the caller checked they lie in RAM).
int64_t Peek(const Machine& m, int64_t address, int size) {
    uint64_t v = 0;
    // Starts at the highest address, so the bytes 34 12 give 0x1234; the result is not
    // sign-extended.
    for (int k = size - 1; k >= 0; --k) v = (v << 8) | m.RAM[static_cast<size_t>(address + k)];
    return static_cast<int64_t>(v);
}

bool InRam(int64_t address, int size) {
    return address >= 0 && address + size <= RamSize;
}

int64_t Cut(int64_t value, int size) {
    // A shift by 64 would be undefined, so 8 bytes pass unchanged. With size 1, -1 becomes 255,
    // comparable with what Peek returns.
    if (size >= 8) return value;
    return static_cast<int64_t>(static_cast<uint64_t>(value) & ((uint64_t{1} << (8 * size)) - 1));
}

void Note(Machine& m, bool write, int64_t pc, int64_t address, int size, int64_t newValue) {
    Watchpoints& w = m.watchpoints;
    // A pending hit is kept until StopAtWatchHit takes it. The RAM check has to precede Peek,
    // which indexes RAM directly.
    if (w.hit || !InRam(address, size) || !w.Sees(address, size, write)) return;
    w.hit = true;
    w.last = WatchHit{write, pc, address, size, Peek(m, address, size), Cut(newValue, size)};
}

}  // namespace

const char* StopWhyName(StopWhy why) {
    switch (why) {
        case StopWhy::Write:
            return "write";
        case StopWhy::Read:
            return "read";
        case StopWhy::Break:
            return "break";
        case StopWhy::Condition:
            return "condition";
        case StopWhy::None:
            break;
    }
    return "";
}

void ConditionalBreaks::Add(ConditionalBreak b) {
    if (b.hitCount < 1) b.hitCount = 1;
    list_.push_back(std::move(b));
    Count();
}

void ConditionalBreaks::Remove(std::size_t index) {
    if (index >= list_.size()) return;
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
    Count();
}

void ConditionalBreaks::Enable(std::size_t index, bool on) {
    if (index >= list_.size()) return;
    list_[index].enabled = on;
    Count();
}

void ConditionalBreaks::Clear() {
    list_.clear();
    Count();
}

void ConditionalBreaks::ResetHits() {
    for (ConditionalBreak& b : list_) b.hits = 0;
}

bool ConditionalBreaks::At(int64_t address) const {
    for (const ConditionalBreak& b : list_) {
        // Without the sign test, asking for -1 would match the conditions that have no address.
        if (b.enabled && b.address >= 0 && b.address == address) return true;
    }
    return false;
}

// Any() reads this cached number, so Add, Remove, Enable and Clear each end with a recount.
void ConditionalBreaks::Count() {
    enabled_ = 0;
    for (const ConditionalBreak& b : list_) enabled_ += b.enabled ? 1 : 0;
}

void NoteLoad(Machine& m, int64_t pc, int64_t address, int size, int64_t value) {
    Note(m, false, pc, address, size, value);
    // A read leaves the value as it was.
    if (m.watchpoints.hit && !m.watchpoints.last.write) m.watchpoints.last.newValue =
        m.watchpoints.last.oldValue;
}

void NoteStore(Machine& m, int64_t pc, int64_t address, int size, int64_t value) {
    Note(m, true, pc, address, size, value);
}

void StartChecks(Machine& m) {
    m.watchpoints.hit = false;
    for (ConditionalBreak& b : m.conditions.List()) {
        // A condition that already holds at the start must turn false before it can count as a
        // hit.
        if (b.enabled && b.address < 0) b.held = Holds(b.condition, m);
    }
}

bool StopBefore(Machine& m) {
    const int64_t pc = m.cores[0].PC;
    bool stop = false;
    for (ConditionalBreak& b : m.conditions.List()) {
        if (!b.enabled || b.address != pc || !Holds(b.condition, m)) continue;
        // No early exit, so every matching entry counts this arrival. With hitCount 3, arrivals 1
        // and 2 pass and the third stops.
        if (++b.hits >= b.hitCount) stop = true;
    }
    if (stop) m.stop = StopReason{StopWhy::Break, pc, pc, 0, 0, 0};
    return stop;
}

bool StopAtWatchHit(Machine& m) {
    if (!m.watchpoints.hit) return false;
    const WatchHit& h = m.watchpoints.last;
    m.watchpoints.hit = false;
    m.stop = StopReason{h.write ? StopWhy::Write : StopWhy::Read,
                        h.pc,
                        h.address,
                        h.size,
                        h.oldValue,
                        h.newValue};
    return true;
}

bool StopAfter(Machine& m, int64_t pcBefore) {
    // A watch hit takes precedence in Machine::stop, but the loop still runs to keep `held` and
    // `hits` current.
    bool stop = StopAtWatchHit(m);
    for (ConditionalBreak& b : m.conditions.List()) {
        if (!b.enabled || b.address >= 0) continue;
        const bool was = b.held;
        b.held = Holds(b.condition, m);
        // Only a change to true counts: false, true, true, false, true makes two hits.
        if (!b.held || was) continue;
        if (++b.hits >= b.hitCount && !stop) {
            m.stop = StopReason{StopWhy::Condition, m.cores[0].PC, pcBefore, 0, 0, 0};
            stop = true;
        }
    }
    return stop;
}

}  // namespace machine
