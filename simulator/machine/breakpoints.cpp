/*
 * Edits the one-bit-per-address map and keeps its count and version in step with it, so every
 * change has to go through Set or Clear.
 */
#include "simulator/machine/breakpoints.h"

namespace machine {

void Breakpoints::Set(int64_t address, bool on) {
    if (address < 0 || address >= kBreakpointBytes) return;
    const auto a = static_cast<uint64_t>(address);
    const uint64_t bit = uint64_t{1} << (a & 63);
    uint64_t& word = bits_[a >> 6];
    // Setting what is already set returns here, so the flip below is right and neither count nor
    // version moves.
    if (((word & bit) != 0) == on) return;
    word ^= bit;
    count_ += on ? 1 : -1;
    ++version_;
}

bool Breakpoints::Toggle(int64_t address) {
    const bool on = !Has(static_cast<uint64_t>(address));
    Set(address, on);
    return Has(static_cast<uint64_t>(address));
}

void Breakpoints::Clear() {
    bits_.fill(0);
    count_ = 0;
    ++version_;
}

std::vector<int64_t> Breakpoints::Addresses() const {
    std::vector<int64_t> addresses;
    for (uint64_t a = 0; a < kBreakpointBytes; ++a) {
        if (Has(a)) addresses.push_back(static_cast<int64_t>(a));
    }
    return addresses;
}

}  // namespace machine
