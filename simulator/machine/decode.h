// The decoder: a 32-bit instruction word to a DecodedInstruction with its row of the table
// (instructions.h), format letter, mnemonic, text for the report, registers and immediate.
// Only the table's rows decode (RV32I, RV64I, and RV32M/RV64M when asked for); everything else
// is invalid, words whose fixed fields (funct7, the bits above a shift amount, funct3 of JALR)
// hold other values than the rows' included: such a word belongs to another extension or is
// reserved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

struct InstructionRow;

struct DecodedInstruction {
    const InstructionRow* Row = nullptr;  // null when invalid
    std::string Format;    // "R", "I", "S", "B", "U", "J"; empty when invalid
    std::string Mnemonic;  // upper case; empty when invalid
    std::string Text;      // assembler notation; "???" when invalid
    int RegA = 0;
    int RegB = 0;
    int64_t Imm = 0;
};

// Length in bits (16, 32, 48, 64 or 0) from the text of bits 6..0 of the first byte.
int InstructionLength(std::string_view low7);

// Bit text of a hexadecimal text: padded to 8 digits, digits past the 8th become "????",
// four bits per digit followed by a blank.
std::string HexToBits(std::string_view hex);

// Characters of bits hi down to lo (bit 0 is the last character).
std::string_view BitField(std::string_view bits, int lo, int hi);

// Value of a text of "0" and "1", most significant first; 0 when empty or when any
// other character occurs.
uint64_t BinaryValue(std::string_view t);

// Decodes a word; `bitMode` (32 or 64) selects the shift-amount mask; extensionM: the rows of
// multiply and divide count.
DecodedInstruction DecodeWord(uint32_t word, int bitMode, bool extensionM = false);

// Decodes a bit text (bits 31..0, blanks ignored), without the M extension.
DecodedInstruction DecodeInstruction(std::string_view bits, int bitMode);

// The bit text of a 32-bit instruction word, as the fetch forms it.
std::string WordBits(uint32_t word);

}  // namespace machine
