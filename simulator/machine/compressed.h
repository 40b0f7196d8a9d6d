// The 16-bit compressed instructions (RVC) of the integer sets RV32 and RV64, those the
// assembler writes (C.ADDI, C.LW, C.J, ...): which instruction a 16-bit word is in a given width,
// the base instruction it stands for (its expansion), and its text. The machine runs a compressed
// word as its expansion when compressed code is allowed (Machine::Rvc).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/machine/decode.h"

namespace machine {

// Register names to write an instruction with, x0 to x31 in order.
using RegisterNameTable = std::array<std::string_view, 32>;

// How a compressed instruction writes its operands, in the assembler's syntax.
enum class CompressedOperands : uint8_t {
    None,        // C.NOP, C.EBREAK
    Reg,         // C.JR X1: RegA
    RegReg,      // C.MV X5, X6 and C.SUB X8, X9: RegA, RegB
    RegImm,      // C.ADDI X8, -1, C.SRLI X8, 3, C.ADDI16SP X2, 32: RegA, Imm
    RegRegImm,   // C.ADDI4SPN X8, X2, 16: RegA, RegB, Imm
    RegAddress,  // C.LW X9, 4(X8) and C.SWSP X1, 8(X2): RegA, Imm(RegB)
    RegOffset,   // C.BEQZ X8, -4: RegA, the offset Imm
    Offset,      // C.J 8: the offset Imm
};

struct CompressedInstruction {
    std::string_view Mnemonic;  // "C.ADDI"; empty when the word is none in this width
    CompressedOperands Operands = CompressedOperands::None;
    int RegA = 0;
    int RegB = 0;
    int64_t Imm = 0;         // as the assembler takes it: bytes, a signed value, an offset
    uint32_t Expansion = 0;  // the base instruction word it stands for
};

// A word whose low two bits are not 11 starts a 16-bit instruction.
constexpr bool IsCompressedWord(uint32_t word) {
    return (word & 3u) != 3u;
}

// The compressed instruction the 16-bit word is in `bitMode` (32 or 64). Reserved words and those
// of other extensions (the floating-point loads and stores) are none. The forms that exist only in
// RV64 (C.LD, C.SD, C.LDSP, C.SDSP, C.SUBW, C.ADDW) are recognised in 32-bit mode too: their
// expansions are refused for the width, as the base LD, SD, SUBW and ADDW are. C.ADDIW (RV64) and
// C.JAL (RV32) share their code: the width decides.
CompressedInstruction DecodeCompressed(uint16_t half, int bitMode);

// The instruction's text with these register names: "C.ADDI X8, -1".
std::string CompressedText(const CompressedInstruction& c, const RegisterNameTable& names);

// What the machine runs for a compressed word: the decoding of its expansion, with a text naming
// both forms ("C.ADDI x8, -1 => ADDI x8, x8, -1"); the invalid record when the word is no
// compressed instruction in this width.
DecodedInstruction DecodeCompressedInstruction(uint16_t half, int bitMode);

}  // namespace machine
