#include "simulator/machine/watchpoints.h"

namespace machine {

namespace {
constexpr int64_t kRamBytes = 4096;  // RamSize (machine.h includes this header)
}

bool Watchpoints::Add(const WatchRange& range) {
    if (range.bytes <= 0 || range.bytes > kRamBytes) return false;
    if (range.address < 0 || range.address >= kRamBytes) return false;
    ranges_.push_back(range);
    Count();
    return true;
}

void Watchpoints::Remove(std::size_t index) {
    if (index >= ranges_.size()) return;
    ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(index));
    Count();
}

void Watchpoints::Enable(std::size_t index, bool on) {
    if (index >= ranges_.size()) return;
    ranges_[index].enabled = on;
    Count();
}

void Watchpoints::Clear() {
    ranges_.clear();
    hit = false;
    Count();
}

bool Watchpoints::Sees(int64_t address, int size, bool write) const {
    for (const WatchRange& r : ranges_) {
        if (!r.enabled) continue;
        if (write && r.kind == WatchKind::Read) continue;
        if (!write && r.kind == WatchKind::Write) continue;
        if (address < r.address + r.bytes && r.address < address + size) return true;
    }
    return false;
}

void Watchpoints::Count() {
    enabled_ = 0;
    for (const WatchRange& r : ranges_) enabled_ += r.enabled ? 1 : 0;
}

}  // namespace machine
