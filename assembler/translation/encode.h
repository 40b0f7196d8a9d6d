// Encoding of one instruction into its bit text (bit_text.h): the dispatch by mnemonic and
// format, and the encoders of the base formats R, I, S, B, U, J and of fixed codes ("NO"); the
// compressed formats are encode_compressed.h's. The encoders are pure functions of the entry
// and the operands and never report: values that do not fit come out as "?" bits.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/translation/bit_text.h"
#include "assembler/translation/common.h"

namespace translation {

// Bit text of the instruction described by `entry` for the operands `ops`; empty when no
// encoder knows the entry's format.
std::string EncodeInstruction(const InstructionEntry& entry, const Operands& ops);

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
