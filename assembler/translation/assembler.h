// The assembler's whole translation state in one object: the error state, the substitution
// and pseudo-operation tables, the instruction set, the label table and address counter, the
// operand values, the texts of every step, and the window interface it reports through.
// The program creates one; every test creates its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/translation/common.h"
#include "assembler/translation/directives.h"
#include "assembler/translation/messages.h"
#include "assembler/translation/preprocess.h"
#include "assembler/translation/source_window.h"
#include "assembler/translation/tables.h"

namespace translation {

// An ordered list of text lines; line n of the text is element n - 1.
using TextLines = std::vector<std::string>;

// The RAM of the simulator a code file is loaded into: a program whose code and data take more
// is still translated, with a warning.
inline constexpr int32_t SimulatorRamBytes = 4096;

struct Assembler {
    // The windows, or NullWindow() when there are none. Never null.
    SourceWindow* window = &NullWindow();
    Language language = Language::Russian;

    // Error state.
    TextLines ErrorList;
    bool ErrorFlag = false;
    int32_t FirstErrorLine = -1;
    std::string LastErrorText;
    std::string CurrentLineNumber = "-1";

    // Tables.
    SubstitutionTable substitutionTable;
    PseudoOpTable pseudoOpTable;
    InstructionSetTable instructionSetTable;
    LabelTable labelTable;

    // Constants of .equ and .set, defined by preprocessing in source order.
    EquTable equTable;

    // 32 or 64: the width of the machine the program is for (.dword needs 64).
    int32_t bitMode = 32;

    // Pass state. PC counts in the current section; Sections holds every section's counter,
    // alignment and (after pass 1) start address.
    int32_t PC = 0;
    Operands operands;
    Sections sections;
    // Section of each Pass1Text line.
    std::vector<int> Pass1Sections;
    // The address of the line pass 2 is reading, and each AUIPC's %PCREL_HI target.
    int32_t pass2PC = 0;
    std::vector<PcrelRecord> pcrelHigh;

    // The bytes from address 0 to the end of the last section, after pass 2.
    int32_t programBytes = 0;
    // The warnings of the last translation without errors (the error list keeps only errors).
    TextLines Warnings;

    // The source file was read as Windows-1251 (common::IsCp1251Text): the characters of its
    // strings are emitted as that code page's bytes, as they stand in the file.
    bool sourceCp1251 = false;

    // The texts of the translation steps.
    TextLines SourceText;
    TextLines PreprocessedText;
    TextLines Pass1Text;
    TextLines CodeListing;
};

}  // namespace translation
