// The disassembler: an instruction word as the assembly text a student writes, decoded by the
// machine's own decoder in a given width: ADDI X1, X0, 10, LW X5, 8(X6), BEQ X5, X6, -8 (branches
// and jumps with their offset), C.ADDI X8, -1 for a 16-bit compressed word; "???" for a word that
// is no instruction the machine knows in that width. Upper case, as the assembler's sources are
// written, with X numbers or the ABI names of change.txt (ZERO, RA, SP, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/machine/instructions.h"  // InstructionBytes

namespace machine {

enum class RegisterNames : uint8_t {
    Numbers,  // X0 to X31
    Abi,      // ZERO, RA, SP, GP, TP, T0 to T2, S0, S1, A0 to A7, S2 to S11, T3 to T6
};

// The text of the instruction that starts in `word` (its first byte is the lowest one): a 32-bit
// instruction, or a 16-bit one in the low half when the low two bits are not 11.
// Every word with the opcode of ECALL is written ECALL, as the machine runs it. extensionM: the
// words of multiply and divide are instructions (MUL X1, X2, X3), as the machine runs them with it.
std::string Disassemble(uint32_t word, int bitMode, RegisterNames names = RegisterNames::Numbers,
                        bool extensionM = false);

// The text of the instruction one line of the code text holds: empty for a line that puts no bytes
// into RAM (empty, a comment); "???" unless its bytes are exactly one 16-bit or 32-bit instruction.
// A data line (its comment ends in "; data " and the directive, as the assembler marks the data
// of .data, .rodata and .bss) is shown as that data: ".word 0x0000002A", ".ascii "Hi\n"",
// ".byte 0x01, 0x02", ".zero 4".
std::string DisassembleLine(std::string_view line, int bitMode,
                            RegisterNames names = RegisterNames::Numbers, bool extensionM = false);

}  // namespace machine
