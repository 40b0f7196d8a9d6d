// The two user-editable tables of preprocessing: substitutions read from change.txt
// (find text => replace text, e.g. a register's other name) and pseudo-operations read from
// pseudo.txt (a mnemonic with a rule that rewrites it into a real instruction), each with a
// use counter per row. Row 0 of each table is its header; row 1 of the pseudo-operation table
// is the built-in LI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace translation {

struct Assembler;

struct SubstitutionRow {
    std::string find;
    std::string replace;
};

struct SubstitutionTable {
    static constexpr int VocSize = 40;
    SubstitutionRow rows[VocSize + 1];  // row 0 is the header, rows 1..count are in use
    int32_t count = 0;
    int32_t SubstitutionUses[VocSize + 1] = {};  // per row 1..VocSize, from the last preprocessing
};

struct PseudoOpRow {
    std::string name;
    std::string text;  // the operands, for the reader only
    std::string rule;  // "@1", "@2", "@3" stand for the operands of the source line
};

struct PseudoOpTable {
    static constexpr int PseudoSize = 50;
    PseudoOpRow rows[PseudoSize + 1];  // row 0 header, row 1 LI, rows 2..count from pseudo.txt
    int32_t count = 0;
    int32_t PseudoOpUses[PseudoSize + 1] = {};  // per row 1..PseudoSize; row 1 counts LI lines
};

// Fills the table from the lines of change.txt, shows it in its grid, and shows
// "VocSize is too small!" once when lines were left over.
void LoadSubstitutionTable(Assembler& assembler, const std::vector<std::string>& lines);

// Fills rows 2 onward from the lines of pseudo.txt, shows the table in its grid, and shows
// "PseudoSize is too small!" once when lines were left over. A line whose rule holds an "@"
// that is not followed by 1, 2 or 3 is refused with a message naming it.
void LoadPseudoOpTable(Assembler& assembler, const std::vector<std::string>& lines);

// Read the file (change.txt, pseudo.txt) and load it. When the file cannot be read, an error
// box tells why (`missingText` for a missing file), the table keeps only its header row
// (the pseudo-operation table its header and LI rows) and the result is false.
inline constexpr const char* FileNotFoundText = "File not found";
bool LoadSubstitutionFile(Assembler& assembler, const std::string& path,
                          const std::string& missingText = FileNotFoundText);
bool LoadPseudoOpFile(Assembler& assembler, const std::string& path,
                      const std::string& missingText = FileNotFoundText);

// One line of change.txt, already upper-cased, as a row.
SubstitutionRow SubstitutionRowOf(const std::string& line);
// One line of pseudo.txt, already upper-cased, as a row.
PseudoOpRow PseudoOpRowOf(const std::string& line);
// True when every "@" of the rule is followed by 1, 2 or 3.
bool IsValidRule(const std::string& rule);

}  // namespace translation
