// Whole numbers as a teacher writes them on the command line and in a checks file: decimal
// with an optional "-", or hexadecimal after "0x" (up to 16 digits, the 64-bit pattern).
#pragma once

#include <cstdint>
#include <string_view>

namespace headless {

// False for anything else: an empty text, a stray character, a decimal beyond 64 bits.
bool ParseWholeNumber(std::string_view text, int64_t& value);

}  // namespace headless
