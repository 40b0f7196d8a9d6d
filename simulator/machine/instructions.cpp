/*
 * Finds the table row of a 32-bit instruction word, gathers its immediate, and builds words back
 * from their fields. The list in instructions.def is expanded once into kRows, in the same order
 * as the Instruction enum, so RowOf is a plain index while FindRow searches by masked bits. The
 * row FindRow returns tells ImmediateOf how the immediate is scattered, and EncodeRow scatters it
 * again by the same format letter. The table is constant and checked while compiling, so calls
 * share no changing state.
 */
#include "simulator/machine/instructions.h"

namespace machine {
namespace {

// Values for the widths and shift columns, which MACHINE_ROW copies straight into the bool fields
// only64 and shamt6.
constexpr bool Both = false, Only64 = true;
constexpr bool Plain = false, Shamt6 = true;

// wordOp is not a column of the list but is read off the mnemonic: a final W, as in "ADDW", sets
// it. LW and SW end in W too but are a load and a store of every width, so they are excluded by
// name.
constexpr InstructionRow kRows[] = {
#define MACHINE_ROW(name, mnemonic, match, mask, format, op, widths, extension, shift)          \
    {Instruction::name, #name,    mnemonic, match,          mask, (#format)[0], Op::op, widths, \
     std::string_view(mnemonic).size() > 1 && std::string_view(mnemonic).back() == 'W' &&       \
         std::string_view(mnemonic) != "SW" && std::string_view(mnemonic) != "LW",              \
     Extension::extension, shift},
    MACHINE_INSTRUCTIONS(MACHINE_ROW)
#undef MACHINE_ROW
};

// No two rows take the same word: each row's match holds only bits of its own mask, and the
// fixed bits of two rows differ somewhere both fix.
constexpr bool RowsApart() {
    for (const auto& a : kRows) {
        if ((a.match & ~a.mask) != 0) return false;
        for (const auto& b : kRows) {
            // Zero means the rows agree in every bit both fix, so some word would fit both and the
            // order of the table would decide.
            if (&a != &b && ((a.match ^ b.match) & a.mask & b.mask) == 0) return false;
        }
    }
    return true;
}
static_assert(RowsApart(), "two rows of instructions.def take the same word");

// Expects value to have no bits at or above width. With width 12, 0x7FF stays 2047, 0x800 gives
// 2048 - 4096 = -2048 and 0xFFF gives -1.
constexpr int64_t SignExtend(uint32_t value, int width) {
    const auto v = static_cast<int64_t>(value);
    return (v & (int64_t{1} << (width - 1))) ? v - (int64_t{1} << width) : v;
}

}  // namespace

std::span<const InstructionRow> InstructionRows() {
    return kRows;
}

const InstructionRow& RowOf(Instruction id) {
    return kRows[static_cast<size_t>(id)];
}

// Does not look at only64: a row of RV64 alone is returned in 32-bit mode too, and the caller has
// to refuse it.
const InstructionRow* FindRow(uint32_t word, int bitMode, bool extensionM) {
    if ((word & 3) != 3 || (word & 0x1C) == 0x1C) return nullptr;  // not a 32-bit instruction
    for (const InstructionRow& row : kRows) {
        if (row.extension == Extension::M && !extensionM) continue;
        // In 64-bit mode a shift amount of the full width takes bit 25 from the fixed bits.
        const uint32_t mask = row.shamt6 && bitMode == 64 ? row.mask & ~(1u << 25) : row.mask;
        if ((word & mask) == row.match) return &row;
    }
    return nullptr;
}

int64_t ImmediateOf(const InstructionRow& row, uint32_t w, int bitMode) {
    switch (row.format) {
        case 'I':
            if (row.op == Op::SLL || row.op == Op::SRL || row.op == Op::SRA)  // its amount
                return static_cast<int64_t>((w >> 20) & (row.shamt6 && bitMode == 64 ? 63u : 31u));
            return SignExtend(w >> 20, 12);
        case 'S':
            return SignExtend((w >> 25) << 5 | ((w >> 7) & 31), 12);
        // Example for B: 0xFE000EE3 gives 4096 + 2048 + 2016 + 28 = 8188, and sign extension from
        // 13 bits takes away 8192, leaving -4. Bit 0 is not stored in the word and comes out as
        // zero.
        case 'B':
            return SignExtend((w >> 31) << 12 | ((w >> 7) & 1) << 11 | ((w >> 25) & 63) << 5 |
                                  ((w >> 8) & 15) << 1,
                              13);
        case 'J':
            return SignExtend((w >> 31) << 20 | ((w >> 12) & 255) << 12 | ((w >> 20) & 1) << 11 |
                                  ((w >> 21) & 1023) << 1,
                              21);
        case 'U':
            return static_cast<int64_t>(w >> 12);
        default:
            return 0;
    }
}

// Nothing is range-checked: register numbers are cut to 5 bits, and immediate bits the format has
// no room for are dropped, bit 0 of a B or J offset included. For U the immediate is the 20 bits
// themselves, as ImmediateOf returns them, not the shifted value.
uint32_t EncodeRow(Instruction id, int rd, int rs1, int rs2, int64_t imm) {
    const InstructionRow& row = RowOf(id);
    const auto u = static_cast<uint32_t>(imm);
    const uint32_t rdBits = static_cast<uint32_t>(rd & 31) << 7;
    const uint32_t rs1Bits = static_cast<uint32_t>(rs1 & 31) << 15;
    const uint32_t rs2Bits = static_cast<uint32_t>(rs2 & 31) << 20;
    switch (row.format) {
        case 'R':
            return row.match | rdBits | rs1Bits | rs2Bits;
        // For a shift the amount shares these 12 bits with fixed bits of match, so it must already
        // be within its width or it would alter them.
        case 'I':
            return row.match | (u & 0xFFFu) << 20 | rs1Bits | rdBits;
        case 'S':
            return row.match | (u >> 5 & 0x7Fu) << 25 | rs2Bits | rs1Bits | (u & 0x1Fu) << 7;
        case 'B':
            return row.match | (u >> 12 & 1u) << 31 | (u >> 5 & 0x3Fu) << 25 | rs2Bits | rs1Bits |
                   (u >> 1 & 0xFu) << 8 | (u >> 11 & 1u) << 7;
        case 'J':
            return row.match | (u >> 20 & 1u) << 31 | (u >> 1 & 0x3FFu) << 21 |
                   (u >> 11 & 1u) << 20 | (u >> 12 & 0xFFu) << 12 | rdBits;
        case 'U':
            return row.match | (u & 0xFFFFFu) << 12 | rdBits;
        default:
            return row.match;
    }
}

// Each test relies on the ones before it: 0x01 gives 2, 0x13 gives 4, 0x1F gives 6, 0x3F gives 8
// and 0x7F gives 0.
int InstructionBytes(uint8_t first) {
    if ((first & 0x03) != 0x03) return 2;
    if ((first & 0x1C) != 0x1C) return 4;
    if ((first & 0x20) == 0) return 6;
    if ((first & 0x40) == 0) return 8;
    return 0;
}

}  // namespace machine
