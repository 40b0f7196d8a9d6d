/*
 * Turns the lines of the two table files into fixed-size row arrays and shows the result in the
 * window's grids. A file load reads the lines first; on success the matching table loader
 * upper-cases them, splits each into a row and zeroes that row's use counter, while on failure the
 * table falls back to its built-in rows. Boxes about left-out lines come before the grid is shown.
 * Rows past count may still hold text from an earlier load, so count is what bounds a table.
 */
#include "assembler/translation/tables.h"

#include <filesystem>

#include "assembler/translation/assembler.h"
#include "common/textfile.h"

namespace translation {

namespace {

std::string TextOf(const Assembler& assembler, TextId id) {
    return std::string(Text(assembler.language, id));
}

void SetSubstitutionHeaderRow(const Assembler& assembler, SubstitutionTable& table) {
    table.rows[0] = {TextOf(assembler, TextId::FindHeading),
                     TextOf(assembler, TextId::ReplaceHeading)};
}

// Also resets count to 1, because LI occupies row 1; rows from the file therefore start at 2, and
// a PseudoSize of 50 leaves room for 49 of them.
void SetPseudoOpHeaderRows(const Assembler& assembler, PseudoOpTable& table) {
    table.rows[0] = {TextOf(assembler, TextId::PseudoOpHeading),
                     TextOf(assembler, TextId::TextHeading),
                     TextOf(assembler, TextId::RuleHeading)};
    table.rows[1] = {"LI", "RD, const", "F(const)"};
    table.count = 1;
    table.PseudoOpUses[1] = 0;
}

// The lines of a table file; on failure an error box (`missingText` for a missing file).
bool ReadTableFile(Assembler& assembler, const std::string& path, std::vector<std::string>& lines,
                   const std::string& missingText) {
    // The error_code overload keeps exists from throwing; a path whose check fails gives false and
    // so is reported with missingText too.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        assembler.window->ErrorBox(missingText);
        return false;
    }
    std::string error;
    if (!common::ReadTextLines(path, lines, error)) {
        assembler.window->ErrorBox(error);
        return false;
    }
    return true;
}

}  // namespace

// Splits at the first "=", so a further one stays in the replace text: "A=B=C" gives find "A" and
// replace "B=C". Without "=", find is empty and the whole line is the replace text.
SubstitutionRow SubstitutionRowOf(const std::string& line) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return {"", line};
    return {line.substr(0, eq), line.substr(eq + 1)};
}

PseudoOpRow PseudoOpRowOf(const std::string& line) {
    // Positions as in the file format: p the first blank, q the first "=>" (npos when absent).
    std::size_t p = line.find(' ');
    std::size_t q = line.find("=>");
    PseudoOpRow row;
    row.name = p == std::string::npos ? "" : line.substr(0, p);
    if (q == std::string::npos) {
        row.rule = line.size() > 1 ? line.substr(1) : "";
    } else {
        row.rule = line.substr(q + 2);
        // For "NEG RD,RS=>SUB @1,$0,@2" p is 3 and q is 9, so the text is the 5 characters
        // "RD,RS". It stays empty unless a blank comes before the "=>".
        if (p != std::string::npos && p < q) row.text = line.substr(p + 1, q - p - 1);
    }
    return row;
}

bool IsValidRule(const std::string& rule) {
    // The search resumes one past each "@", so "@@1" fails on its first "@"; a rule without "@",
    // even an empty one, passes.
    for (std::size_t at = rule.find('@'); at != std::string::npos; at = rule.find('@', at + 1)) {
        if (at + 1 >= rule.size()) return false;
        char c = rule[at + 1];
        if (c != '1' && c != '2' && c != '3') return false;
    }
    return true;
}

void LoadSubstitutionTable(Assembler& assembler, const std::vector<std::string>& lines) {
    SubstitutionTable& table = assembler.substitutionTable;
    SetSubstitutionHeaderRow(assembler, table);
    table.count = 0;
    bool overflow = false;
    for (const std::string& line : lines) {
        // Tested before the increment, so count stops at 40, the last index of rows; a 41st line
        // only sets overflow.
        if (table.count == SubstitutionTable::VocSize) {
            overflow = true;
            continue;
        }
        ++table.count;
        table.rows[table.count] = SubstitutionRowOf(UpperCase(line));
        table.SubstitutionUses[table.count] = 0;
    }
    if (overflow) assembler.window->MessageBox(TextOf(assembler, TextId::VocSizeTooSmall));
    assembler.window->ShowSubstitutionTable(table);
}

// Refused pseudo.txt lines named one by one; the rest are counted in one further box, so that
// a file of any length asks for a bounded number of boxes.
constexpr std::size_t RefusedLinesNamed = 10;

void LoadPseudoOpTable(Assembler& assembler, const std::vector<std::string>& lines) {
    PseudoOpTable& table = assembler.pseudoOpTable;
    SetPseudoOpHeaderRows(assembler, table);
    bool overflow = false;
    std::vector<std::string> refused;
    std::size_t refusedUnnamed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Fullness is tested before the rule, so lines after that point are neither checked nor
        // reported as refused.
        if (table.count == PseudoOpTable::PseudoSize) {
            overflow = true;
            continue;
        }
        PseudoOpRow row = PseudoOpRowOf(UpperCase(lines[i]));
        if (!IsValidRule(row.rule)) {
            // With 13 refused lines, ten get a box each and the last three share one more. A
            // refused line takes no row, so accepted rows stay contiguous.
            if (refused.size() == RefusedLinesNamed) {
                ++refusedUnnamed;
                continue;
            }
            refused.push_back(FillText(Text(assembler.language, TextId::PseudoRuleRefused),
                                       {std::to_string(i + 1)}));
            continue;
        }
        ++table.count;
        table.rows[table.count] = row;
        table.PseudoOpUses[table.count] = 0;
    }
    for (const std::string& message : refused) assembler.window->MessageBox(message);
    if (refusedUnnamed > 0) {
        assembler.window->MessageBox(FillText(Text(assembler.language, TextId::PseudoMoreRefused),
                                              {std::to_string(refusedUnnamed)}));
    }
    if (overflow) assembler.window->MessageBox(TextOf(assembler, TextId::PseudoSizeTooSmall));
    assembler.window->ShowPseudoOpTable(table);
}

bool LoadSubstitutionFile(Assembler& assembler, const std::string& path,
                          const std::string& missingText) {
    std::vector<std::string> lines;
    if (!ReadTableFile(assembler, path, lines, missingText)) {
        SetSubstitutionHeaderRow(assembler, assembler.substitutionTable);
        assembler.substitutionTable.count = 0;
        assembler.window->ShowSubstitutionTable(assembler.substitutionTable);
        return false;
    }
    LoadSubstitutionTable(assembler, lines);
    return true;
}

bool LoadPseudoOpFile(Assembler& assembler, const std::string& path,
                      const std::string& missingText) {
    std::vector<std::string> lines;
    if (!ReadTableFile(assembler, path, lines, missingText)) {
        // This also sets count to 1, so LI keeps its row without a file.
        SetPseudoOpHeaderRows(assembler, assembler.pseudoOpTable);
        assembler.window->ShowPseudoOpTable(assembler.pseudoOpTable);
        return false;
    }
    LoadPseudoOpTable(assembler, lines);
    return true;
}

}  // namespace translation
