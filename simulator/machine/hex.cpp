/*
 * Writes numbers as hexadecimal and reads them back from typed text. The two writers share one
 * digit table and work on the unsigned form of the value, so negatives appear in two's complement.
 */
#include "simulator/machine/hex.h"

namespace machine {
namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

std::string HexBytes(int n, int64_t value) {
    if (n <= 0) return {};
    if (n > 8) n = 8;
    const auto u = static_cast<uint64_t>(value);
    std::string out;
    out.reserve(static_cast<size_t>(n) * 3 + 1);
    // For n = 5 the pairs 3 to 7 are written, so HexBytes(5, 1) is "00. 00 00 00 01".
    for (int pair = 8 - n; pair < 8; ++pair) {  // pair 0 holds bits 56..63
        if (!out.empty()) out += ' ';
        const auto byte = static_cast<unsigned>((u >> (8 * (7 - pair))) & 0xFF);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
        if (pair == 3) out += '.';
    }
    return out;
}

ParsedHex ParseHex(std::string_view text) {
    std::string digits;
    bool dotRemoved = false;
    for (char c : text) {
        if (c == ' ') continue;
        if (c == '.' && !dotRemoved) {
            dotRemoved = true;
            continue;
        }
        // Not checked yet: a second "." lands here and is refused below.
        digits += c;
    }
    // Keeps the sum within 32 bits; leading zeros count too.
    if (digits.size() > 8) return {false, 0};
    uint32_t value = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9') {
            d = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            d = static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            d = static_cast<unsigned>(c - 'a' + 10);
        } else {
            return {false, 0};
        }
        value = value * 16 + d;
    }
    return {true, value};
}

std::string HexMin(int64_t value, int digits) {
    auto u = static_cast<uint64_t>(value);
    // Sixteen digits hold 64 bits; they are stored lowest first and reversed at the end.
    char buf[16];
    int n = 0;
    // Runs at least once, so that 0 gets a digit.
    do {
        buf[n++] = kDigits[u & 0xF];
        u >>= 4;
    } while (u != 0);
    while (n < digits && n < 16) buf[n++] = '0';
    std::string out;
    while (n > 0) out += buf[--n];
    return out;
}

}  // namespace machine
