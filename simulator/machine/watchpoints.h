// Watchpoints: ranges of RAM whose writes, reads or both stop a run right after the instruction
// that touched them. Only an instruction's own loads and stores count: fetches and the windows'
// reads through ReadMem do not. The ordinary cycle tells the ranges about every load and store
// while any is set (NoteLoad, NoteStore); the first touch of a cycle is kept as the hit, and the
// run control stops after that cycle (stops.h). The fast loop keeps loads and stores while
// ranges are set: it looks up each access in two maps of RAM's bytes (watched for reads, for
// writes) and goes the ordinary cycle's way (NoteLoad, NoteStore) only when one is marked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace machine {

// The bytes of RAM the maps cover (RamSize; machine.h includes this header and checks).
inline constexpr int kWatchMapBytes = 4096;

enum class WatchKind { Write, Read, Both };

struct WatchRange {
    int64_t address = 0;
    int bytes = 1;
    WatchKind kind = WatchKind::Write;
    bool enabled = true;
};

// What touched a watched range: the instruction's PC, the address and size of its access, and
// the value there before and after (equal for a read).
struct WatchHit {
    bool write = false;
    int64_t pc = 0;
    int64_t address = 0;
    int size = 0;
    int64_t oldValue = 0;
    int64_t newValue = 0;
};

class Watchpoints {
  public:
    // True while some enabled range is set: the ordinary cycle then reports its accesses.
    bool Any() const { return enabled_ > 0; }
    const std::vector<WatchRange>& Ranges() const { return ranges_; }
    // Adds a range; one of no bytes, or with no byte in RAM, is refused (false).
    bool Add(const WatchRange& range);
    void Remove(std::size_t index);
    void Enable(std::size_t index, bool on);
    void Clear();

    // Whether an enabled range of a kind that sees this access holds one of its bytes.
    bool Sees(int64_t address, int size, bool write) const;

    // One byte per RAM byte, not 0 where an enabled range sees a read (a write) of it.
    const uint8_t* ReadMap() const { return readMap_.data(); }
    const uint8_t* WriteMap() const { return writeMap_.data(); }

    // The first access of the current cycle that touched a range; taken (and forgotten) by the
    // run control after the cycle.
    bool hit = false;
    WatchHit last;

  private:
    void Count();
    std::vector<WatchRange> ranges_;
    int enabled_ = 0;
    std::array<uint8_t, kWatchMapBytes> readMap_{};
    std::array<uint8_t, kWatchMapBytes> writeMap_{};
};

}  // namespace machine
