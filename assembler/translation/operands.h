// The operand readers of pass 2: they check and convert the register names, constants and
// branch targets of one pass-1 line into the Operands that the encoders read, and report every
// fault of the line through ReportError. Base formats R, I, S, B, U and J follow one table;
// compressed lines are read in the usual RISC-V syntax of their format (C.LW X9, 4(X8)).
//
// The operand text is the rest of a pass-1 line after the entry number, without its comment:
// upper case, operands separated by ", ", ending in one blank. The readers consume it.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/translation/common.h"

namespace translation {

struct Assembler;
struct LabelTable;

enum class ConstantKind {
    I,  // 12-bit signed immediates and offsets: -2048..2047, at most 3 hex digits
    U,  // 20-bit upper immediates: 0..1048575, at most 5 hex digits
};

// The next register operand: 0 to 31; -1 after reporting an invalid name (message 4); 0 after
// reporting a missing operand (message 7, the text unchanged).
int ReadRegister(Assembler& assembler, std::string& text);

// All the remaining text as a constant of the kind. Reports a missing, malformed or
// out-of-bounds constant (messages 7 and 5) and returns the value also after an error
// (0 for a text that is not a number).
int32_t ReadConstant(Assembler& assembler, std::string& text, ConstantKind kind);

// Offset in bytes from the instruction at `pc` to the target (a label, or a decimal number
// taken as the offset itself); 1 when the target is not usable or pc is 1 (no address).
int32_t BranchOffset(const Assembler& assembler, const std::string& target, int32_t pc);

// All the remaining text as the shift amount of a shift-immediate whose field is `width` bits
// wide: 0 to 2^width - 1, a hexadecimal text read as an unsigned number. Reports a missing,
// malformed or out-of-bounds amount (messages 7 and 5: "64>63", "-1<0") and returns the value
// also after an error (0 for a text that is not a number).
int32_t ReadShiftAmount(Assembler& assembler, std::string& text, int width);

// Address of the last label of that name; 1 when there is none.
int32_t LabelAddress(const LabelTable& labels, const std::string& name);

// Reads the operands of a base-format line ("R", "I", "S", "B", "U", "J") into the
// assembler's Operands. `count` is 1 plus the commas of the line; a count that differs from
// the format's is reported (message 8) and nothing is read. The reader stops after a register
// once an error was reported for the line (LastErrorText not empty). Other formats: nothing.
// `shiftWidth` of 0 or more makes an "I" line a shift-immediate whose amount has that many
// bits (ShiftAmountWidth of its entry). A branch target must lie within -4096..4094 bytes and
// a jump target within -1048576..1048574 (message 6 naming the bound).
void ReadOperands(Assembler& assembler, const std::string& format, int count, std::string& text,
                  int32_t pc, int shiftWidth = -1);

// True for the formats of the compressed encoders (CR..., CI, CI', CSS, CIW, CL, CS, CA, CB,
// CB', CJ).
bool IsCompressedFormat(const std::string& format);

// The byte scale of a compressed mnemonic's immediate: 8 for the double-word forms (C.LD,
// C.SD, C.LDSP, C.SDSP), 16 for the quad-word forms and C.ADDI16SP, 4 for every other.
int32_t CompressedScale(const std::string& mnemonic);

// Reads the operands of a compressed line for its entry, sets `scale`, and reports what breaks
// the format's rules: a register outside x8..x15 where the format has a 3-bit register field,
// x0 where the entry's marker forbids it, a base other than X2 for the stack-pointer forms, an
// offset that is not a multiple of its scale, an immediate or offset out of range, zero where
// the immediate must not be zero. Numbers and addresses are read as the base readers read
// them: a hexadecimal constant is unsigned (as a shift amount), an address needs its offset
// and nothing after its ")", a target out of reach is reported with its bound.
void ReadCompressedOperands(Assembler& assembler, const InstructionEntry& entry, int count,
                            std::string& text, int32_t pc);

}  // namespace translation
