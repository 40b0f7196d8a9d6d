/*
 * Turns numbers into texts of '0' and '1' with a fixed width. The signed form is built on the
 * unsigned one, and the register form picks an operand and passes it on with width 5. A value too
 * large for its field becomes all '?' instead of losing its high bits.
 */
#include "assembler/translation/bit_text.h"

namespace translation {

std::string UnsignedBits(int64_t value, int width) {
    if (width <= 0) return "";
    std::string bits(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0; --i) {
        if (value % 2 != 0) bits[static_cast<std::size_t>(i)] = '1';
        value /= 2;
    }
    if (value != 0) return std::string(static_cast<std::size_t>(width), '?');
    return bits;
}

std::string SignedBits(int64_t value, int width) {
    if (width <= 0) return "";
    if (width > 63) width = 63;
    const int64_t high = (int64_t{1} << (width - 1)) - 1;
    const int64_t low = -high - 1;
    if (value < low || value > high) return std::string(static_cast<std::size_t>(width), '?');
    std::string bits;
    bits.reserve(static_cast<std::size_t>(width));
    if (value >= 0) {
        bits += '0';
        bits += UnsignedBits(value, width - 1);
        return bits;
    }
    // For -3 in width 4, -(-3 + 1) = 2 gives 010, flipped 101, so the text is 1101. Adding 1 first
    // keeps the negation in range.
    bits += '1';
    bits += UnsignedBits(-(value + 1), width - 1);
    for (std::size_t k = 1; k < bits.size(); ++k) bits[k] = bits[k] == '0' ? '1' : '0';
    return bits;
}

std::string RegisterBits(const Operands& ops, int selector) {
    switch (selector) {
        case SelectRs2Imm:
            return UnsignedBits(ops.rs2imm, 5);
        case SelectRs1:
            return UnsignedBits(ops.rs1, 5);
        case SelectRd:
            return UnsignedBits(ops.rd, 5);
        default:
            return "?????";
    }
}

}  // namespace translation
