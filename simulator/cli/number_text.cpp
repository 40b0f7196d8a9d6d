#include "simulator/cli/number_text.h"

#include <charconv>

namespace headless {

bool ParseWholeNumber(std::string_view text, int64_t& value) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // Decimal stays within the signed range, -9223372036854775808..9223372036854775807; a
    // hexadecimal pattern may fill all 64 bits, and with "-" goes as far as decimal.
    if (negative && magnitude > uint64_t{1} << 63) return false;
    if (!negative && base == 10 && magnitude > (uint64_t{1} << 63) - 1) return false;
    value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

}  // namespace headless
