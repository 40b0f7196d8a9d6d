// The assembler's whole translation state in one object: the error state, the substitution
// and pseudo-operation tables, the instruction set, the label table and address counter, the
// operand values, the texts of every step, and the window interface it reports through.
// The program creates one; every test creates its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/translation/common.h"
#include "assembler/translation/messages.h"
#include "assembler/translation/preprocess.h"
#include "assembler/translation/source_window.h"
#include "assembler/translation/tables.h"

namespace translation {

// An ordered list of text lines; line n of the text is element n - 1.
using TextLines = std::vector<std::string>;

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

    // Pass state.
    int32_t PC = 0;
    Operands operands;

    // The texts of the translation steps.
    TextLines SourceText;
    TextLines PreprocessedText;
    TextLines Pass1Text;
    TextLines CodeListing;
};

}  // namespace translation
