// Shared pieces of the translation: the instruction set table's records and the
// operand values of the line being coded.
#pragma once

#include <cstdint>
#include <string>

namespace translation {

// One line of Instr_Set.txt: subset # mnemonic # format # layout1..layout6 // comment @@ note
struct InstructionEntry {
    std::string subset;
    std::string mnemonic;
    std::string format;
    std::string layout1;
    std::string layout2;
    std::string layout3;
    std::string layout4;
    std::string layout5;
    std::string layout6;
    std::string comment;
    std::string note;
};

// Entries are numbered 1..count in file order (entry n is line n of the file).
struct InstructionSetTable {
    static constexpr int Capacity = 150;
    InstructionEntry entries[Capacity];
    int32_t count = 0;
};

// The operand values of the line being coded. Register selectors: 1 = rs2imm, 2 = rs1, 3 = rd.
struct Operands {
    int32_t rs2imm = 0;
    int32_t rs1 = 0;
    int32_t rd = 0;
    int32_t scale = 0;
};

// Number syntax of the assembler.
// True when the text is one or more digits 0..9, after one leading "-" when allowMinus is set
// and the text begins with "-". A lone "-" is not a number.
bool IsDecimal(const std::string& text, bool allowMinus);
// A leading "0X" is ignored; true when what remains is not empty and holds only 0..9, A..F, a..f.
bool IsHexDigits(const std::string& text);

// Upper-cases the letters a to z; every other character (Cyrillic included) stays as it is.
std::string UpperCase(const std::string& text);

}  // namespace translation
