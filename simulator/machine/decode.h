// The decoder: the bytes of one instruction, as a bit text, to a DecodedInstruction
// with its format letter, mnemonic, assembler text, registers and immediate.
// Only 32-bit base instructions (RV32I, RV64I) decode; everything else is invalid, words
// whose fixed fields (funct7, the bits above a shift amount, funct3 of JALR) hold other values
// than the base ISA's included: such a word belongs to another extension or is reserved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

struct DecodedInstruction {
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

// Decodes a bit text; `bitMode` (32 or 64) selects the shift-amount mask.
DecodedInstruction DecodeInstruction(std::string_view bits, int bitMode);

// The bit text of a 32-bit instruction word, as the fetch forms it.
std::string WordBits(uint32_t word);

}  // namespace machine
