// Hexadecimal texts shared by the machine and the windows: HexBytes renders a value
// as byte pairs, ParseHex reads what a user typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

// The last n (0..8) of the value's eight byte pairs, most significant first, joined by
// blanks; the pair of bits 32..39 is followed directly by ".". HexBytes(8, 1) is
// "00 00 00 00. 00 00 00 01".
std::string HexBytes(int n, int64_t value);

struct ParsedHex {
    bool valid;
    uint32_t value;
};

// Blanks removed, the first "." removed, then at most eight hex digits (either case).
// No digits at all is valid and gives 0; an invalid text gives 0.
ParsedHex ParseHex(std::string_view text);

// Upper-case hexadecimal with at least `digits` digits (two's complement for negatives).
std::string HexMin(int64_t value, int digits);

}  // namespace machine
