// The machine's table of instructions (instructions.def): one row per instruction with its match
// and mask, format, widths, extension and operation, and the operations themselves. The decoder
// finds a word's row by its bits; the executor, the fast loop, the report, the disassembly and the
// compressed expansion read the row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "simulator/machine/instructions.def"

namespace machine {

// What an instruction does (MACHINE_OPERATIONS); Invalid for a word that is no instruction.
enum class Op : uint8_t {
    Invalid,
#define MACHINE_OP_NAME(name, ...) name,
    MACHINE_OPERATIONS(MACHINE_OP_NAME)
#undef MACHINE_OP_NAME
};

// The kinds of operation, as instructions.def describes them.
enum class OperationKind : uint8_t {
    None,  // Invalid
    Alu,
    AluChecked,
    AluRegister,
    Load,
    Store,
    Branch,
    Jal,
    Jalr,
    Lui,
    Auipc,
    Ecall,
};

constexpr OperationKind KindOf(Op op) {
    constexpr OperationKind kinds[] = {
        OperationKind::None,
#define MACHINE_OP_KIND(name, kind, ...) OperationKind::kind,
        MACHINE_OPERATIONS(MACHINE_OP_KIND)
#undef MACHINE_OP_KIND
    };
    return kinds[static_cast<uint8_t>(op)];
}

// The instructions, by the assembler's names (MACHINE_INSTRUCTIONS).
enum class Instruction : uint8_t {
#define MACHINE_INSTRUCTION_NAME(name, ...) name,
    MACHINE_INSTRUCTIONS(MACHINE_INSTRUCTION_NAME)
#undef MACHINE_INSTRUCTION_NAME
};

enum class Extension : uint8_t { I, M };

struct InstructionRow {
    Instruction id;
    std::string_view name;      // the assembler's
    std::string_view mnemonic;  // the decoder's, as the report writes it
    uint32_t match;
    uint32_t mask;
    char format;  // 'R', 'I', 'S', 'B', 'U', 'J'
    Op op;
    bool only64;     // exists only in RV64: refused for the width in 32-bit mode
    bool wordOp;     // a W form: a 32-bit operation of RV64
    Extension extension;
    bool shamt6;     // a shift by an immediate whose amount takes bit 25 in 64-bit mode

    OperationKind kind() const { return KindOf(op); }
    bool writesRd() const { return format != 'B' && format != 'S' && op != Op::ECALL; }
};

// Every row, in the order of instructions.def.
std::span<const InstructionRow> InstructionRows();
const InstructionRow& RowOf(Instruction id);

// The row of a 32-bit instruction word in a width (32 or 64); null when the word is none.
// extensionM: the rows of the M extension count.
const InstructionRow* FindRow(uint32_t word, int bitMode, bool extensionM);

// Bytes of the instruction whose first byte is `first`, by the length its low bits announce:
// 2, 4, 6 or 8; 0 for the length that has no size (bits 6..0 all ones).
int InstructionBytes(uint8_t first);

// The fields of a 32-bit word, by the ISA's names.
constexpr uint32_t Opcode(uint32_t w) { return w & 0x7F; }
constexpr int Rd(uint32_t w) { return static_cast<int>((w >> 7) & 31); }
constexpr int Rs1(uint32_t w) { return static_cast<int>((w >> 15) & 31); }
constexpr int Rs2(uint32_t w) { return static_cast<int>((w >> 20) & 31); }
constexpr uint32_t Funct3(uint32_t w) { return (w >> 12) & 7; }
constexpr uint32_t Funct7(uint32_t w) { return w >> 25; }

// The immediate of a word of each format, as the report and the assembler take it: I, S, B and J
// signed, B and J in bytes; U the 20 bits themselves (unsigned); a shift's amount, masked to
// its width.
int64_t ImmediateOf(const InstructionRow& row, uint32_t word, int bitMode);

// A row's word from its fields (the compressed instructions' expansions): the immediate is placed
// as its format places it.
uint32_t EncodeRow(Instruction id, int rd, int rs1, int rs2, int64_t imm);

}  // namespace machine
