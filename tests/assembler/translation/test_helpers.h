// Small helpers shared by the translation tests.
#pragma once

#include <string>
#include <vector>

#include "assembler/translation/common.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"

namespace translation_test {

// The entry one line of Instr_Set.txt gives.
inline translation::InstructionEntry EntryFromLine(const std::string& line) {
    translation::InstructionSetTable table;
    std::vector<std::string> messages;
    translation::LoadInstructionSet(table, {line}, messages);
    return translation::Entry(table, 1);
}

// Hex pairs of a bit text the way the code listing prints them.
inline std::string HexOfBits(const std::string& bits) {
    return translation::ListingHex(bits);
}

// A bit text written with blanks between its fields, without them.
inline std::string Bits(const std::string& spaced) {
    std::string packed;
    for (char c : spaced) {
        if (c != ' ') packed += c;
    }
    return packed;
}

inline translation::Operands Ops(int rd, int rs1, int rs2imm, int scale = 0) {
    translation::Operands ops;
    ops.rd = rd;
    ops.rs1 = rs1;
    ops.rs2imm = rs2imm;
    ops.scale = scale;
    return ops;
}

}  // namespace translation_test
