#include "assembler/translation/passes.h"

#include <cstdint>
#include <string_view>

#include "assembler/translation/assembler.h"
#include "assembler/translation/directives.h"
#include "assembler/translation/encode.h"
#include "assembler/translation/expressions.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/operands.h"
#include "assembler/translation/preprocess.h"

namespace translation {

using namespace std::string_view_literals;

namespace {

constexpr const char* ErrorMark = "???? ";

// A run of the digits 0..9 as a number; -1 when it is empty, holds anything else or does not
// fit in 32 bits.
int64_t DigitsValue(std::string_view text) {
    if (text.empty()) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return -1;
    }
    return value;
}

void AddListingLine(Assembler& assembler, TextLines& text, std::string line) {
    if (line.empty()) return;
    if (!assembler.LastErrorText.empty()) line = ErrorMark + line;
    text.push_back(line);
}

// An AUIPC with %PCREL_HI(target): its address and target, for the %PCREL_LO that names it.
void NotePcrelHigh(Assembler& assembler, const std::string& operands, int32_t pc) {
    const std::size_t at = operands.find("%PCREL_HI(");
    if (at == std::string::npos) return;
    std::string inner = operands.substr(at + 10);
    while (!inner.empty() && inner.back() == ' ') inner.pop_back();
    if (inner.empty() || inner.back() != ')') return;
    inner.pop_back();
    int64_t target = 0;
    std::string piece;
    if (EvaluateExpression(assembler, inner, {true, pc}, target, piece) == ExpressionStatus::Value)
        assembler.pcrelHigh.push_back({pc, target});
}

// The source line number of a listing line's comment; "0" when it has none.
std::string ListingLineNumber(const std::string& line) {
    const std::size_t hash = line.find('#');
    if (hash == std::string::npos) return "0";
    std::string number = MarkerLineNumber(line.substr(hash));
    const std::size_t end = number.find(';');
    return end == std::string::npos ? number : number.substr(0, end);
}

// Pass 2 over the whole Pass1Text: each section's listing lines in source order, then the
// CodeListing in address order: the code, NOPs to the code's alignment, zeros up to each data
// section, the data sections in turn. Returns the address after the last byte.
int32_t RunPass2(Assembler& assembler) {
    SourceWindow& window = *assembler.window;
    Sections& sections = assembler.sections;
    TextLines listing[SectionCount];
    for (std::size_t i = 0; i < assembler.Pass1Text.size(); ++i) {
        const std::string& line = assembler.Pass1Text[i];
        const int section = i < assembler.Pass1Sections.size() ? assembler.Pass1Sections[i] : 0;
        window.ProcessEvents();
        assembler.LastErrorText.clear();
        if (IsDirective(line)) {
            sections.current = section;
            for (const std::string& l : DirectiveListing(assembler, line))
                AddListingLine(assembler, listing[section], l);
        } else {
            AddListingLine(assembler, listing[section], Pass2Line(assembler, line));
        }
    }
    assembler.CodeListing = std::move(listing[TextSection]);
    int32_t end = sections.counter[TextSection];
    bool code = true;
    for (int k = DataSection; k < SectionCount; ++k) {
        // An empty section still counts once it asked for an alignment: the data before it
        // is then filled up to that alignment.
        if (listing[k].empty() && sections.align[k] <= 1) continue;
        const std::string lineNumber =
            listing[k].empty()
                ? ListingLineNumber(assembler.CodeListing.empty() ? std::string()
                                                                  : assembler.CodeListing.back())
                : ListingLineNumber(listing[k].front());
        if (code) {
            const int32_t codeEnd = (end + sections.align[TextSection] - 1) /
                                    std::max(sections.align[TextSection], 1) *
                                    std::max(sections.align[TextSection], 1);
            for (std::string& l : FillingLines(end, codeEnd, true, lineNumber))
                assembler.CodeListing.push_back(std::move(l));
            end = codeEnd;
            code = false;
        }
        for (std::string& l : FillingLines(end, sections.base[k], false, lineNumber))
            assembler.CodeListing.push_back(std::move(l));
        for (std::string& l : listing[k]) assembler.CodeListing.push_back(std::move(l));
        end = sections.base[k] + sections.counter[k];
    }
    return end;
}

}  // namespace

std::string ListingHex(const std::string& bits) {
    // The bits without their blanks, zeros in front up to a multiple of four, read four at a
    // time; a blank after every second digit.
    std::size_t count = 0;
    for (char c : bits) {
        if (c != ' ') ++count;
    }
    std::size_t taken = count % 4 == 0 ? 0 : 4 - count % 4;
    std::string hex;
    hex.reserve((count + taken) / 4 * 3 / 2 + 1);
    int digit = 0;
    std::size_t digits = 0;
    for (char c : bits) {
        if (c == ' ') continue;
        digit = digit * 2 + (c == '1' ? 1 : 0);
        if (++taken % 4 != 0) continue;
        hex += "0123456789ABCDEF"[digit];
        if (digits++ % 2 == 1) hex += ' ';
        digit = 0;
    }
    return hex;
}

std::string Pass2Line(Assembler& assembler, const std::string& line) {
    assembler.CurrentLineNumber = "-1";
    // A directive's lines come from DirectiveListing (RunPasses).
    if (IsDirective(line)) return {};
    int32_t pc = 1;
    std::string_view text = line;
    std::string comment;
    std::size_t hash = text.find('#');
    if (hash != std::string::npos) {
        comment = text.substr(hash);
        text = text.substr(0, hash);
        std::size_t at = comment.find("PC=");
        if (at != std::string::npos) {
            int64_t value = DigitsValue(std::string_view(comment).substr(at + 3));
            if (value >= 0) pc = static_cast<int32_t>(value);
        }
        assembler.CurrentLineNumber = MarkerLineNumber(comment);
    }
    std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return std::string(text);
    assembler.pass2PC = pc;

    int count = 1;
    for (char c : text) {
        if (c == ',') ++count;
    }
    int64_t number = DigitsValue(text.substr(0, blank));
    std::string operands(text.substr(blank + 1));
    const InstructionEntry& entry =
        Entry(assembler.instructionSetTable, number < 0 ? 0 : static_cast<int>(number));

    if (entry.mnemonic == "AUIPC"sv) NotePcrelHigh(assembler, operands, pc);
    if (IsCompressedFormat(entry.format)) {
        ReadCompressedOperands(assembler, entry, count, operands, pc);
    } else {
        ReadOperands(assembler, entry.format, count, operands, pc, ShiftAmountWidth(entry));
    }
    std::string hex = ListingHex(EncodeInstruction(entry, assembler.operands));
    hex += comment;
    return hex;
}

void RunPasses(Assembler& assembler) {
    SourceWindow& window = *assembler.window;
    assembler.Pass1Text.clear();
    assembler.ErrorFlag = false;
    assembler.FirstErrorLine = -1;
    assembler.PC = 0;
    ClearLabelTable(assembler.labelTable);
    window.ClearLabelGrid();
    window.EnableErrorLineCommand(false);

    RunPass1(assembler);
    if (assembler.ErrorFlag) {
        window.ErrorBox(MessageText(assembler.language, 2));
        window.BringToFront();
        return;
    }
    window.ShowLabelTable(assembler.labelTable);

    assembler.CodeListing.clear();
    assembler.pcrelHigh.clear();
    assembler.programBytes = RunPass2(assembler);
    window.ShowCodeListing(assembler.CodeListing);
    if (assembler.ErrorFlag) {
        window.ErrorBox(MessageText(assembler.language, 3));
        window.BringToFront();
    }
}

bool FullCompilation(Assembler& assembler) {
    SourceWindow& window = *assembler.window;
    assembler.ErrorFlag = false;
    assembler.FirstErrorLine = -1;
    assembler.programBytes = 0;
    assembler.Warnings.clear();
    Preprocess(assembler);
    // Preprocessing reports only bad LI constants; the passes clear the error state for their
    // own errors, so keep what it found and put it back afterwards: such a compilation has
    // failed even when the passes find nothing else.
    const bool preprocessingFailed = !assembler.ErrorList.empty();
    const int32_t preprocessingFirstError = assembler.FirstErrorLine;

    window.ShowCodeWindow();
    RunPasses(assembler);

    if (preprocessingFailed) {
        const bool passesFailed = assembler.ErrorFlag;
        assembler.ErrorFlag = true;
        assembler.FirstErrorLine = preprocessingFirstError;
        window.EnableErrorLineCommand(true);
        window.GoToLine(preprocessingFirstError);
        if (!passesFailed) {
            window.ErrorBox(MessageText(assembler.language, 3));
            window.BringToFront();
        }
    }

    const bool success = assembler.ErrorList.empty();
    if (success && assembler.programBytes > SimulatorRamBytes) {
        const std::string warning =
            FillText(Text(assembler.language, TextId::BeyondSimulatorRam),
                     {std::to_string(assembler.programBytes), std::to_string(SimulatorRamBytes)});
        assembler.Warnings.push_back(warning);
    }
    if (success) {
        const std::string noErrors(Text(assembler.language, TextId::NoErrors));
        assembler.ErrorList.push_back(noErrors);
        window.AppendErrorLine(noErrors);
    }
    window.SetErrorIndicator(!success);
    return success;
}

}  // namespace translation
