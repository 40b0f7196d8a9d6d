/*
 * Keeps a list of watched ranges together with the enabled total and two byte maps worked out from
 * it. Changes to the list end in Count, which rebuilds all three from nothing, so overlapping
 * ranges need no counters per byte. Sees does not use the maps: it tests an access against the
 * list.
 */
#include "simulator/machine/watchpoints.h"

#include <algorithm>

namespace machine {

namespace {
constexpr int64_t kRamBytes = kWatchMapBytes;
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
        // Each span must start before the other ends: for 4 bytes at 8 and an access of 4 at 10,
        // 10 < 12 and 8 < 14.
        if (address < r.address + r.bytes && r.address < address + size) return true;
    }
    return false;
}

void Watchpoints::Count() {
    enabled_ = 0;
    readMap_.fill(0);
    writeMap_.fill(0);
    for (const WatchRange& r : ranges_) {
        if (!r.enabled) continue;
        ++enabled_;
        // Add checks only where a range starts, so its end is cut here: 4 bytes at 4094 mark 4094
        // and 4095.
        const int64_t end = std::min(r.address + r.bytes, kRamBytes);
        for (int64_t a = r.address; a < end; ++a) {
            if (r.kind != WatchKind::Write) readMap_[static_cast<size_t>(a)] = 1;
            if (r.kind != WatchKind::Read) writeMap_[static_cast<size_t>(a)] = 1;
        }
    }
}

}  // namespace machine
