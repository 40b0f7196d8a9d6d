// An instruction explained: the bits of a word grouped into the fields of its format, each with
// its name, bit range, bits and value, the instruction in assembly, and one sentence of what it
// does ("x5 := x5 + 10"), in the language of the texts given. For the teaching views: the
// instruction column's tooltip and `orvanta-cli --explain`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/machine/texts.h"

namespace machine {

struct ExplainedField {
    std::string name;  // "imm[11:0]", "rs1", "funct3", "rd", "opcode"
    int high = 0;      // its bits, high..low
    int low = 0;
    std::string bits;  // the bits as "0" and "1", the highest first
    uint64_t value = 0;
};

struct Explanation {
    bool valid = false;  // the word is an instruction the machine knows in this mode
    int length = 32;     // bits explained: 32, or 16 for a compressed word
    std::vector<ExplainedField> fields;  // from the highest bits down
    std::string assembly;                // "ADDI X5, X5, 10"; "???" when invalid
    bool hasImmediate = false;
    int64_t immediate = 0;  // the immediate's value, as the instruction takes it (bytes for
                            // branches and jumps, the 20 bits of LUI and AUIPC)
    std::vector<std::string> meaning;  // sentences: what it does, and notes (the base instruction
                                       // of a compressed one, RV64 only, the M extension)
};

struct ExplainSwitches {
    int bitMode = 32;
    bool rvc = false;         // a 16-bit word is explained as a compressed instruction
    bool extensionM = false;  // multiply and divide are instructions
    int64_t pc = -1;          // the instruction's address, for a branch's target; -1: unknown
};

// The explanation of the instruction that starts in `word` (a 16-bit one in the low half).
Explanation Explain(uint32_t word, const ExplainSwitches& switches, const ExplainTexts& texts);

// The explanation as lines of text: the assembly, the fields in columns, the immediate and the
// meaning.
std::vector<std::string> ExplanationLines(const Explanation& e, const ExplainTexts& texts);

}  // namespace machine
