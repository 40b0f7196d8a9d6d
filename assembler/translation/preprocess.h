// Preprocessing and pass 1. Preprocess turns the SourceText into the PreprocessedText: it cuts
// comments, upper-cases, splits each line into label, mnemonic and operands, applies the
// substitutions and pseudo-operations, expands LI, reorders load and store operands and appends
// the line marker " # Line n". Pass1Line numbers one preprocessed line against the instruction
// set, defines its label in the LabelTable and advances the address counter PC.
#pragma once

#include <cstdint>
#include <string>

namespace translation {

struct Assembler;
struct SubstitutionTable;
struct PseudoOpTable;

// A source line taken apart by preprocessing.
struct LineFields {
    std::string label;  // with its ":", or empty
    std::string mnemonic;
    std::string op1;
    std::string op2;
    std::string op3;
    bool expansion = false;  // the mnemonic holds a whole pseudo-operation expansion
};

struct LabelRecord {
    std::string name;
    int32_t address = 0;  // byte address from the program's first instruction
    std::string line;     // the whole preprocessed line that defined the label
    int section = 0;      // SectionId: the address counts from that section's start
};

struct LabelTable {
    static constexpr int LabelSize = 100;
    LabelRecord entries[LabelSize];  // entries 1..count are entries[0..count-1]
    int32_t count = 0;
    int32_t refused = 0;  // labels left out since the table was last cleared, for lack of room
};

// The line marker that carries the source line number through both passes.
inline constexpr const char* LineMarker = " # Line ";

// Preprocesses the whole SourceText into the PreprocessedText (see the module comment). Empties
// the ErrorList, counts the uses of the table rows and shows the counters in the grids.
void Preprocess(Assembler& assembler);

// Label, mnemonic and up to three operands of an upper-cased line without its comment. A tab
// counts as a blank.
LineFields SplitSourceLine(const std::string& text);

// Removes blanks and tabs from the field; when it then equals row k's find text, it becomes the
// row's replace text and the row's counter grows.
void ApplySubstitution(SubstitutionTable& table, int k, std::string& field);

// LI rd, constant on source line `lineNumber`: op1 and op2 become the one or two instruction
// texts (with "_" for blanks). A constant that is not a number or does not fit in 32 bits is
// reported with message 5 and taken as 0.
void ExpandLI(Assembler& assembler, LineFields& fields, int lineNumber);

// Expands pseudo-operation row k: the mnemonic becomes the row's rule with "@1", "@2", "@3"
// replaced by the operands (the operands' own text is not searched again), without trailing
// blanks; the operands become empty.
void ExpandPseudoOp(PseudoOpTable& table, int k, LineFields& fields);

// Empties the label table.
void ClearLabelTable(LabelTable& table);

// Pass 1 of one PreprocessedText line: sets CurrentLineNumber, defines the line's label at PC,
// looks the mnemonic up (message 1 when it is missing) and advances PC. Gives back the
// Pass1Text line, or an empty text for a line that holds only a label. When the label table is
// full, further labels are left out and "LabelSize is too small! (100)" is shown once.
// A mnemonic that is not found gives the number 0 and advances PC by 4.
std::string Pass1Line(Assembler& assembler, const std::string& line);

// The source line number of a marked line: the text after "Line" and its blank, up to the
// next ";" or the end; "-1" when the line has no marker.
std::string MarkerLineNumber(const std::string& line);

// Pass 1 over the whole PreprocessedText: empties the Pass1Text, clears ErrorFlag,
// FirstErrorLine, PC and the LabelTable, then runs Pass1Line on every line and appends its
// result, marked "???? " when an error was reported for the line.
void RunPass1(Assembler& assembler);

}  // namespace translation
