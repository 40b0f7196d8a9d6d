// Encoding of one instruction into its bit text: the dispatch by mnemonic and format, the
// bit-text helpers shared with the compressed encoders, and the encoders of the base formats
// R, I, S, B, U, J and of fixed codes ("NO").
//
// A bit text holds "0", "1" and "?" (a bit without a valid value, printed as 0), most
// significant bit first. The encoders are pure functions of the entry and the operands and
// never report: values that do not fit come out as "?" bits.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/translation/common.h"

namespace translation {

// Bit text of the instruction described by `entry` for the operands `ops`; empty when no
// encoder knows the entry's format.
std::string EncodeInstruction(const InstructionEntry& entry, const Operands& ops);

// Exactly `width` bits of the value; `width` "?" when it does not fit. A negative value gives
// the bits of its absolute value.
std::string UnsignedBits(int64_t value, int width);

// Exactly `width` bits of the value in two's complement; `width` "?" when it does not fit.
std::string SignedBits(int64_t value, int width);

// Register selectors name the operand a register field is filled from.
constexpr int SelectRs2Imm = 1;
constexpr int SelectRs1 = 2;
constexpr int SelectRd = 3;

// `UnsignedBits` of the selected operand, width 5; "?????" for a selector other than 1 to 3.
std::string RegisterBits(const Operands& ops, int selector);

// For a shift-immediate (format I, a mnemonic beginning SLLI, SRLI or SRAI, the W forms
// included): the width of its shift amount, 12 less the length of field 4, so 5 bits under a
// funct7 and 6 under a funct6. -1 for every other entry.
int ShiftAmountWidth(const InstructionEntry& entry);

std::string EncodeR(const InstructionEntry& entry, const Operands& ops);
std::string EncodeI(const InstructionEntry& entry, const Operands& ops);
std::string EncodeSB(const InstructionEntry& entry, const Operands& ops);
std::string EncodeUJ(const InstructionEntry& entry, const Operands& ops);
std::string EncodeFixed(const InstructionEntry& entry);

}  // namespace translation
