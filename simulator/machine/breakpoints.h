// Breakpoints: the RAM addresses before whose instruction a run stops. A bitmap over the
// whole RAM, so that the run loop tests an address with one load, and a count, so that a
// run without breakpoints tests nothing at all. The version changes with every change, so
// that the fast loop knows when to work out its slots again (a breakpoint's slot hands its
// instruction to the ordinary cycle, where the run stops).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace machine {

inline constexpr int kBreakpointBytes = 4096;  // RamSize

class Breakpoints {
  public:
    bool Any() const { return count_ > 0; }
    int Count() const { return count_; }
    uint32_t Version() const { return version_; }
    // True for an address in RAM with a breakpoint; false for any other value of a PC.
    bool Has(uint64_t address) const {
        return address < kBreakpointBytes && ((bits_[address >> 6] >> (address & 63)) & 1) != 0;
    }
    // Addresses outside RAM are ignored.
    void Set(int64_t address, bool on);
    // Sets or removes the breakpoint at the address; returns whether it is set now.
    bool Toggle(int64_t address);
    void Clear();
    std::vector<int64_t> Addresses() const;

  private:
    std::array<uint64_t, kBreakpointBytes / 64> bits_{};
    int count_ = 0;
    uint32_t version_ = 0;
};

}  // namespace machine
