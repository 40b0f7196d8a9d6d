#include "assembler/translation/preprocess.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/directives.h"
#include "assembler/translation/expressions.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/literals.h"

namespace translation {

using namespace std::string_view_literals;

namespace {

bool Contains(const std::string& text, const char* piece) {
    return text.find(piece) != std::string::npos;
}

bool StartsWith(const std::string& text, const char* piece) {
    return text.rfind(piece, 0) == 0;
}

std::string RemoveLeadingBlanksAndTabs(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

bool HasBlankOrTab(const std::string& text) {
    for (char c : text) {
        if (c == ' ' || c == '\t') return true;
    }
    return false;
}

std::string RemoveBlanksAndTabs(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t') result += c;
    }
    return result;
}

void DropBlanksAndTabs(std::string& text) {
    if (HasBlankOrTab(text)) text = RemoveBlanksAndTabs(text);
}

std::string TrimTrailingBlanks(const std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void ReplaceAll(std::string& text, char from, char to) {
    for (char& c : text) {
        if (c == from) c = to;
    }
}

bool IsLoad(const std::string& mnemonic) {
    return mnemonic == "LB"sv || mnemonic == "LH"sv || mnemonic == "LW"sv || mnemonic == "LD"sv ||
           mnemonic == "LBU"sv || mnemonic == "LHU"sv || mnemonic == "LWU"sv;
}

bool IsStore(const std::string& mnemonic) {
    return mnemonic == "SB"sv || mnemonic == "SH"sv || mnemonic == "SW"sv || mnemonic == "SD"sv;
}

// offset(base): base between the "(" and the first ")" after it (empty when none follows),
// offset before the "(". Text after that ")" stays with the base, so that the register reader
// refuses it ("X6)JUNK") instead of losing it.
void SplitAddress(const std::string& operand, std::string& base, std::string& offset) {
    // An offset that holds parentheses of its own (%LO(X)(A0)) ends at the last "(" when the
    // operand ends with ")".
    std::size_t open = operand.find('(');
    if (!operand.empty() && operand.back() == ')') open = operand.rfind('(');
    std::size_t close = operand.find(')', open + 1);
    offset = operand.substr(0, open);
    if (close == std::string::npos) {
        base.clear();
    } else if (close + 1 == operand.size()) {
        base = operand.substr(open + 1, close - open - 1);
    } else {
        base = operand.substr(open + 1);
    }
}

// The offset takes the third operand's place; operands written after the address follow it, so
// that pass 2 counts them and refuses the line (message 8) instead of dropping them.
std::string OffsetAndTheRest(const std::string& offset, const std::string& op3) {
    return op3.empty() ? offset : offset + "," + op3;
}

// The value of an LI constant that passed its syntax check; false when it does not fit in
// 32 bits (hexadecimal up to 0XFFFFFFFF, decimal -2147483648..2147483647).
bool ConstantValue(const std::string& constant, int32_t& value) {
    uint64_t magnitude = 0;
    if (StartsWith(constant, "0X")) {
        for (std::size_t i = 2; i < constant.size(); ++i) {
            char c = constant[i];
            int digit = c <= '9' ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
            magnitude = magnitude * 16 + static_cast<uint64_t>(digit);
            if (magnitude > 0xFFFFFFFFu) return false;
        }
        value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        return true;
    }
    bool negative = constant[0] == '-';
    for (std::size_t i = negative ? 1 : 0; i < constant.size(); ++i) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(constant[i] - '0');
        if (magnitude > 2147483648u) return false;
    }
    if (!negative && magnitude > 2147483647u) return false;
    int64_t signedValue =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    value = static_cast<int32_t>(signedValue);
    return true;
}

// The operands written on a source line: up to the last field that is not empty, the third
// counting every further operand it holds.
int GivenOperandCount(const LineFields& fields) {
    if (!fields.op3.empty())
        return 3 + static_cast<int>(std::count(fields.op3.begin(), fields.op3.end(), ','));
    if (!fields.op2.empty()) return 2;
    return fields.op1.empty() ? 0 : 1;
}

// The operands a pseudo-operation rule takes: the highest n of its "@n".
int RuleOperandCount(const std::string& rule) {
    int taken = 0;
    for (std::size_t i = 0; i + 1 < rule.size(); ++i) {
        if (rule[i] == '@' && rule[i + 1] >= '1' && rule[i + 1] <= '3')
            taken = std::max(taken, rule[i + 1] - '0');
    }
    return taken;
}

// More operands than the rule (or LI, which takes two) has room for would vanish without a
// trace: report them with the count the rule takes (message 8).
void CheckOperandCount(Assembler& assembler, const LineFields& fields, int taken, int i) {
    if (GivenOperandCount(fields) > taken)
        ReportError(assembler, std::to_string(taken), std::to_string(i), 8);
}

// Step 9 of preprocessing: the LI's first instruction line of two goes to the PreprocessedText
// at once; what is left for the line itself stands in the fields.
void EmitLI(Assembler& assembler, LineFields& fields) {
    ++assembler.pseudoOpTable.PseudoOpUses[1];
    ReplaceAll(fields.op1, '_', ' ');
    if (!fields.op2.empty()) {
        assembler.PreprocessedText.push_back(fields.label + fields.op1);
        ReplaceAll(fields.op2, '_', ' ');
        fields.label.clear();
        std::size_t blank = fields.op2.find(' ');
        fields.mnemonic = fields.op2.substr(0, blank);
        fields.op1 = blank == std::string::npos ? std::string() : fields.op2.substr(blank + 1);
        fields.op2.clear();
    } else {
        fields.mnemonic.clear();
    }
}

std::string AssembleLine(const LineFields& fields) {
    std::string line;
    line.reserve(fields.label.size() + fields.mnemonic.size() + fields.op1.size() +
                 fields.op2.size() + fields.op3.size() + 32);
    line += fields.label;
    line += fields.mnemonic;
    // An expansion that ends in an operand is followed by the marker's own blank only, so that
    // pass 2 sees exactly one blank after the last operand.
    if (!fields.mnemonic.empty() && !(fields.expansion && !Contains(fields.mnemonic, "#")))
        line += ' ';
    line += fields.op1;
    if (!fields.op1.empty() && !fields.op2.empty()) line += ", ";
    line += fields.op2;
    if (!fields.op2.empty() && !fields.op3.empty()) line += ", ";
    line += fields.op3;
    return line;
}

// The rows of the substitution table by their find text, in table order, so that a field is
// looked up once instead of compared with every row. Made at the start of each preprocessing;
// it points into the table, which does not change until the end of it.
// `lengthsOf` marks, per first character, the lengths of the find texts that begin with it (up
// to 63; longer ones are all marked by bit 63), so that most fields are passed over at once.
struct SubstitutionIndex {
    std::unordered_map<std::string_view, std::vector<int>> rowsOf;
    uint64_t lengthsOf[256] = {};
    bool findsEmpty = false;

    bool MayFind(const std::string& field) const {
        if (field.empty()) return findsEmpty;
        const uint64_t bit = uint64_t{1} << std::min<std::size_t>(field.size(), 63);
        return (lengthsOf[static_cast<unsigned char>(field[0])] & bit) != 0;
    }
};

SubstitutionIndex IndexOf(const SubstitutionTable& table) {
    SubstitutionIndex index;
    for (int k = 1; k <= table.count; ++k) {
        const std::string& find = table.rows[k].find;
        index.rowsOf[find].push_back(k);
        if (find.empty()) {
            index.findsEmpty = true;
        } else {
            index.lengthsOf[static_cast<unsigned char>(find[0])] |=
                uint64_t{1} << std::min<std::size_t>(find.size(), 63);
        }
    }
    return index;
}

// Every row of the table in turn applied to one field, as ApplySubstitution applies them:
// the same result and counts. Only the rows whose find text is the field's are visited: after
// row k has replaced the field, the next is the first row after k that finds the new text
// (a field has no blanks but those a replacement brought, which are removed when rows follow).
void SubstituteField(SubstitutionTable& table, const SubstitutionIndex& index, std::string& field) {
    DropBlanksAndTabs(field);
    int k = 0;
    for (;;) {
        if (!index.MayFind(field)) return;
        const auto found = index.rowsOf.find(field);
        if (found == index.rowsOf.end()) return;
        const std::vector<int>& rows = found->second;
        const auto next = std::upper_bound(rows.begin(), rows.end(), k);
        if (next == rows.end()) return;
        k = *next;
        field = table.rows[k].replace;
        ++table.SubstitutionUses[k];
        if (k < table.count) DropBlanksAndTabs(field);
    }
}

bool IsRegisterName(const std::string& text) {
    return text.size() >= 2 && text.size() <= 3 && text[0] == 'X' &&
           IsDecimal(text.substr(1), false);
}

bool IsSymbolName(const std::string& text) {
    if (text.empty() || IsRegisterName(text)) return false;
    const char c = text[0];
    if (!((c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$')) return false;
    return text.find_first_of("(),") == std::string::npos;
}

// An operand that is an expression of numbers and .equ names (4*N, -0X10, N+1) becomes its
// value in decimal; any other operand stays as it is, for pass 2.
void EvaluateOperand(const Assembler& assembler, std::string& operand) {
    if (operand.empty() || !LooksLikeExpression(assembler, operand)) return;
    int64_t value = 0;
    std::string piece;
    if (EvaluateExpression(assembler, operand, {}, value, piece) == ExpressionStatus::Value)
        operand = std::to_string(value);
}

// The instructions built in because they need an address from pass 2: LA and LLA (AUIPC and
// ADDI), CALL (AUIPC X1 and JALR X1), TAIL (AUIPC X6 and JALR X0), a load from a label
// (AUIPC and the load), a store to a label through a register (AUIPC and the store); and the
// short forms JAL label (X1) and JALR rs (X1, offset 0). The first line of two goes to the
// PreprocessedText at once; the last stays in the fields.
void ExpandBuiltIn(Assembler& assembler, LineFields& fields, int i) {
    const std::string& m = fields.mnemonic;
    const int given = GivenOperandCount(fields);
    std::string first;
    std::string rd, target, second;
    if ((m == "LA"sv || m == "LLA"sv) && given == 2) {
        rd = fields.op1;
        target = fields.op2;
        first = "AUIPC " + rd + ", %PCREL_HI(" + target + ")";
        second = "ADDI " + rd + ", " + rd + ", %PCREL_LO(" + target + ")";
    } else if ((m == "CALL"sv || m == "TAIL"sv) && given == 1) {
        rd = m == "CALL"sv ? "X1" : "X6";
        target = fields.op1;
        first = "AUIPC " + rd + ", %PCREL_HI(" + target + ")";
        second = "JALR " + std::string(m == "CALL"sv ? "X1" : "X0") + ", " + rd + ", %PCREL_LO(" +
                 target + ")";
    } else if (m == "JAL"sv && given == 1) {
        fields.op2 = fields.op1;
        fields.op1 = "X1";
        return;
    } else if (m == "JALR"sv && (given == 1 || given == 2) && fields.op3.empty()) {
        fields.op3 = "0";
        if (given == 1) {
            fields.op2 = fields.op1;
            fields.op1 = "X1";
        }
        return;
    } else if (IsLoad(m) && given == 2 && IsSymbolName(fields.op2)) {
        rd = fields.op1;
        target = fields.op2;
        first = "AUIPC " + rd + ", %PCREL_HI(" + target + ")";
        second = m + " " + rd + ", " + rd + ", %PCREL_LO(" + target + ")";
    } else if (IsStore(m) && given == 3 && IsSymbolName(fields.op2) && IsRegisterName(fields.op3)) {
        const std::string temp = fields.op3;
        target = fields.op2;
        first = "AUIPC " + temp + ", %PCREL_HI(" + target + ")";
        second = m + " " + temp + ", " + fields.op1 + ", %PCREL_LO(" + target + ")";
    } else {
        return;
    }
    assembler.PreprocessedText.push_back(fields.label + first + LineMarker + std::to_string(i));
    fields.label.clear();
    fields.mnemonic = second;
    fields.op1.clear();
    fields.op2.clear();
    fields.op3.clear();
    fields.expansion = true;
}

// A directive line: label (with its ":"), the directive's name and its operands; false for
// any other line. `text` is upper case outside quotes.
bool SplitDirectiveLine(const std::string& line, std::string& label, std::string& name,
                        std::string& operands) {
    std::string text = line;
    ReplaceAll(text, '\t', ' ');
    text = RemoveLeadingBlanksAndTabs(text);
    label.clear();
    const std::size_t colon = FindOutsideQuotes(text, ':');
    if (colon != std::string::npos) {
        const std::size_t quote = text.find('"');
        if (quote != std::string::npos && quote < colon) return false;
        label = text.substr(0, colon + 1);
        text = RemoveLeadingBlanksAndTabs(text.substr(colon + 1));
    }
    if (text.empty() || text[0] != '.') return false;
    const std::size_t blank = text.find(' ');
    name = text.substr(0, blank);
    operands = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    return true;
}

void PreprocessLine(Assembler& assembler, const SubstitutionIndex& index,
                    const std::string& sourceLine, int i) {
    SubstitutionTable& substitutions = assembler.substitutionTable;
    PseudoOpTable& pseudoOps = assembler.pseudoOpTable;

    std::string text = sourceLine.substr(0, FindOutsideQuotes(sourceLine, '#'));
    if (text.find('\'') != std::string::npos) {
        std::string bad;
        if (!ReplaceCharacterConstants(text, bad))
            ReportError(assembler, bad, std::to_string(i), 5);
    }
    const std::string upper = UpperCaseOutsideQuotes(text);
    // A directive's line holds its name's "."; most lines have none.
    if (upper.find('.') != std::string::npos) {
        std::string label, name, operands;
        if (SplitDirectiveLine(upper, label, name, operands)) {
            assembler.PreprocessedText.push_back(
                PreprocessDirective(assembler, label, name, operands, i) + LineMarker +
                std::to_string(i));
            return;
        }
    }
    LineFields fields = SplitSourceLine(upper);
    DropBlanksAndTabs(fields.mnemonic);
    DropBlanksAndTabs(fields.op1);
    DropBlanksAndTabs(fields.op2);
    DropBlanksAndTabs(fields.op3);

    SubstituteField(substitutions, index, fields.op1);
    SubstituteField(substitutions, index, fields.op2);
    SubstituteField(substitutions, index, fields.op3);
    SubstituteField(substitutions, index, fields.mnemonic);

    if (StartsWith(fields.mnemonic, "L")) {
        if (fields.mnemonic == "LI"sv) {
            CheckOperandCount(assembler, fields, 2, i);
            EvaluateOperand(assembler, fields.op2);
            ExpandLI(assembler, fields, i);
        }
        if (IsLoad(fields.mnemonic) && Contains(fields.op2, "(")) {
            std::string base;
            std::string offset;
            SplitAddress(fields.op2, base, offset);
            fields.op2 = base;
            fields.op3 = OffsetAndTheRest(offset, fields.op3);
        }
    }
    if (fields.mnemonic == "JALR"sv && Contains(fields.op2, "(") && fields.op3.empty()) {
        std::string base;
        std::string offset;
        SplitAddress(fields.op2, base, offset);
        fields.op2 = base;
        fields.op3 = offset;
    }
    if (IsStore(fields.mnemonic) && Contains(fields.op2, "(")) {
        std::string base;
        std::string offset;
        SplitAddress(fields.op2, base, offset);
        fields.op2 = fields.op1;
        fields.op1 = base;
        fields.op3 = OffsetAndTheRest(offset, fields.op3);
    }

    SubstituteField(substitutions, index, fields.op1);
    SubstituteField(substitutions, index, fields.op2);
    SubstituteField(substitutions, index, fields.op3);

    EvaluateOperand(assembler, fields.op1);
    EvaluateOperand(assembler, fields.op2);
    EvaluateOperand(assembler, fields.op3);

    if (fields.mnemonic == "LI"sv) EmitLI(assembler, fields);
    ExpandBuiltIn(assembler, fields, i);

    for (int k = 2; k <= pseudoOps.count; ++k) {
        if (fields.mnemonic == pseudoOps.rows[k].name) {
            CheckOperandCount(assembler, fields, RuleOperandCount(pseudoOps.rows[k].rule), i);
            ExpandPseudoOp(pseudoOps, k, fields);
        }
    }

    std::string line = AssembleLine(fields);
    if (!line.empty()) {
        line += LineMarker;
        line += std::to_string(i);
        assembler.PreprocessedText.push_back(std::move(line));
    }
}

}  // namespace

LineFields SplitSourceLine(const std::string& line) {
    LineFields fields;
    // A tab is a blank: every editor puts tabs between a mnemonic and its operands.
    std::string blanked = line;
    ReplaceAll(blanked, '\t', ' ');
    std::string_view text = blanked;
    const auto dropLeadingBlanks = [&text] {
        const std::size_t start = text.find_first_not_of(' ');
        text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    };
    dropLeadingBlanks();
    std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        fields.label = text.substr(0, colon + 1);
        text = text.substr(colon + 1);
    }
    dropLeadingBlanks();
    std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        fields.mnemonic = text;
        return fields;
    }
    fields.mnemonic = text.substr(0, blank);
    const std::string_view operands = text.substr(blank + 1);
    std::size_t comma = operands.find(',');
    if (comma == std::string_view::npos) {
        fields.op1 = operands;
        return fields;
    }
    fields.op1 = operands.substr(0, comma);
    const std::string_view rest = operands.substr(comma + 1);
    std::size_t second = rest.find(',');
    if (second == std::string_view::npos) {
        fields.op2 = rest;
    } else {
        fields.op2 = rest.substr(0, second);
        fields.op3 = rest.substr(second + 1);
    }
    return fields;
}

void ApplySubstitution(SubstitutionTable& table, int k, std::string& field) {
    if (field.find_first_of(" \t") != std::string::npos) field = RemoveBlanksAndTabs(field);
    if (field == table.rows[k].find) {
        field = table.rows[k].replace;
        ++table.SubstitutionUses[k];
    }
}

void ExpandLI(Assembler& assembler, LineFields& fields, int lineNumber) {
    std::string rd = fields.op1;
    std::string constant = fields.op2;
    if (!constant.empty() && (constant.back() == 'H' || constant.back() == 'h')) {
        constant.pop_back();
        constant = "0X" + constant;
    }
    bool valid = StartsWith(constant, "0X") ? IsHexDigits(constant) : IsDecimal(constant, true);
    int32_t v = 0;
    if (!valid || !ConstantValue(constant, v)) {
        ReportError(assembler, constant, std::to_string(lineNumber), 5);
        v = 0;
    }

    uint32_t bits = static_cast<uint32_t>(v);
    int32_t lo = static_cast<int32_t>(bits & 0xFFFu);
    uint32_t hi = bits >> 12;
    if (bits & 0x800u) {
        hi = (hi + 1) & 0xFFFFFu;
        lo -= 4096;
    }

    std::string first;
    std::string second;
    if (hi == 0) {
        first = "ADDI_" + rd + ",_X0,_" + std::to_string(lo) + "_#_LI";
    } else if (lo == 0) {
        first = "LUI_" + rd + ",_" + std::to_string(hi) + "_#_LI";
    } else {
        first = "LUI_" + rd + ",_" + std::to_string(hi) + "_#_LI_1" + "_#_Line_" +
                std::to_string(lineNumber);
        second = "ADDI_" + rd + ",_" + rd + ",_" + std::to_string(lo) + "_#_LI_2";
    }
    fields.op1 = first;
    fields.op2 = second;
}

void ExpandPseudoOp(PseudoOpTable& table, int k, LineFields& fields) {
    ++table.PseudoOpUses[k];
    const std::string& rule = table.rows[k].rule;
    std::string result;
    for (std::size_t i = 0; i < rule.size(); ++i) {
        char next = i + 1 < rule.size() ? rule[i + 1] : '\0';
        if (rule[i] == '@' && next >= '1' && next <= '3') {
            result += next == '1' ? fields.op1 : (next == '2' ? fields.op2 : fields.op3);
            ++i;
        } else {
            result += rule[i];
        }
    }
    fields.mnemonic = TrimTrailingBlanks(result);
    fields.op1.clear();
    fields.op2.clear();
    fields.op3.clear();
    fields.expansion = true;
}

void Preprocess(Assembler& assembler) {
    assembler.PreprocessedText.clear();
    assembler.ErrorList.clear();
    assembler.window->ClearErrorList();
    for (int32_t& uses : assembler.substitutionTable.SubstitutionUses) uses = 0;
    for (int32_t& uses : assembler.pseudoOpTable.PseudoOpUses) uses = 0;
    assembler.equTable.count = 0;

    const SubstitutionIndex index = IndexOf(assembler.substitutionTable);
    for (std::size_t i = 0; i < assembler.SourceText.size(); ++i) {
        PreprocessLine(assembler, index, assembler.SourceText[i], static_cast<int>(i + 1));
        assembler.window->ProcessEvents();
    }

    assembler.window->ShowSubstitutionTable(assembler.substitutionTable);
    assembler.window->ShowPseudoOpTable(assembler.pseudoOpTable);
}

void ClearLabelTable(LabelTable& table) {
    table.count = 0;
    table.refused = 0;
}

std::string MarkerLineNumber(const std::string& line) {
    // The marker is the last "Line" of a line (a string of a directive may hold the word).
    std::size_t at = line.rfind("Line");
    if (at == std::string::npos) return "-1";
    std::size_t start = at + 4;
    if (start < line.size() && line[start] == ' ') ++start;
    std::size_t end = line.find(';', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Pass1Line(Assembler& assembler, const std::string& line) {
    assembler.CurrentLineNumber = MarkerLineNumber(line);
    std::string_view text = line;

    std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        LabelTable& labels = assembler.labelTable;
        const std::string name(text.substr(0, colon));
        for (int k = 0; k < labels.count; ++k) {
            if (labels.entries[k].name == name) {
                ReportError(assembler, name, assembler.CurrentLineNumber, 9);
                break;
            }
        }
        if (labels.count < LabelTable::LabelSize) {
            labels.entries[labels.count] = {name, assembler.PC, line, assembler.sections.current};
            ++labels.count;
        } else if (++labels.refused == 1) {
            assembler.window->MessageBox("LabelSize is too small! (" +
                                         std::to_string(LabelTable::LabelSize) + ")");
        }
        text = text.substr(colon + 1);
    }
    if (text.substr(0, 2) == " #"sv) return {};
    if (IsDirective(text)) return Pass1Directive(assembler, std::string(text));

    std::size_t blank = text.find(' ');
    const std::string mnemonic(text.substr(0, blank));
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);

    // An empty mnemonic names no instruction, even though blank lines of the instruction set
    // file make entries with an empty mnemonic.
    int number = mnemonic.empty() ? 0 : FindInstruction(assembler.instructionSetTable, mnemonic);
    if (number == 0) ReportError(assembler, mnemonic, assembler.CurrentLineNumber, 1);

    std::string result = std::to_string(number);
    result.reserve(result.size() + rest.size() + 20);
    result += ' ';
    result += rest;
    result += "; PC=";
    result += std::to_string(assembler.PC);
    assembler.PC += number == 0 ? 4 : EntryByteLength(assembler.instructionSetTable, number);
    return result;
}

void RunPass1(Assembler& assembler) {
    assembler.Pass1Text.clear();
    assembler.ErrorFlag = false;
    assembler.FirstErrorLine = -1;
    assembler.PC = 0;
    assembler.sections = Sections{};
    assembler.Pass1Sections.clear();
    ClearLabelTable(assembler.labelTable);
    for (const std::string& line : assembler.PreprocessedText) {
        assembler.window->ProcessEvents();
        assembler.LastErrorText.clear();
        std::string result = Pass1Line(assembler, line);
        if (result.empty()) continue;
        if (!assembler.LastErrorText.empty()) result = "???? " + result;
        assembler.Pass1Text.push_back(result);
        assembler.Pass1Sections.push_back(assembler.sections.current);
    }
    PlaceSections(assembler);
}

}  // namespace translation
