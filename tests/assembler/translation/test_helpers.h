// Small helpers shared by the translation tests.
#pragma once

#include <string>
#include <vector>

#include "assembler/translation/common.h"
#include "assembler/translation/instruction_set.h"

namespace translation_test {

// The entry one line of Instr_Set.txt gives.
inline translation::InstructionEntry EntryFromLine(const std::string& line) {
    translation::InstructionSetTable table;
    std::vector<std::string> messages;
    translation::LoadInstructionSet(table, {line}, messages);
    return translation::Entry(table, 1);
}

// Hex pairs of a bit text the way the code listing prints them: blanks dropped, "0" put in
// front up to a multiple of 4, any character but "1" a 0 bit, one blank after each pair.
inline std::string HexOfBits(std::string bits) {
    std::string packed;
    for (char c : bits) {
        if (c != ' ') packed += c;
    }
    while (packed.size() % 4 != 0) packed.insert(packed.begin(), '0');
    std::string hex;
    for (std::size_t i = 0; i < packed.size(); i += 4) {
        int digit = 0;
        for (std::size_t k = 0; k < 4; ++k) digit = digit * 2 + (packed[i + k] == '1' ? 1 : 0);
        hex += "0123456789ABCDEF"[digit];
        if ((i / 4) % 2 == 1) hex += ' ';
    }
    return hex;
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
