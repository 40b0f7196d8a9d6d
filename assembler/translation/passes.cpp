#include "assembler/translation/passes.h"

#include <cstdint>

#include "assembler/translation/assembler.h"
#include "assembler/translation/encode.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/operands.h"
#include "assembler/translation/preprocess.h"

namespace translation {

namespace {

constexpr const char* ErrorMark = "???? ";

// A run of the digits 0..9 as a number; -1 when it is empty, holds anything else or does not
// fit in 32 bits.
int64_t DigitsValue(const std::string& text) {
    if (text.empty() || !IsDecimal(text, false)) return -1;
    int64_t value = 0;
    for (char c : text) {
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

}  // namespace

std::string ListingHex(const std::string& bits) {
    std::string packed;
    for (char c : bits) {
        if (c != ' ') packed += c;
    }
    if (packed.size() % 4 != 0) packed.insert(0, 4 - packed.size() % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < packed.size(); i += 4) {
        int digit = 0;
        for (std::size_t k = 0; k < 4; ++k) digit = digit * 2 + (packed[i + k] == '1' ? 1 : 0);
        hex += "0123456789ABCDEF"[digit];
        if ((i / 4) % 2 == 1) hex += ' ';
    }
    return hex;
}

std::string Pass2Line(Assembler& assembler, const std::string& line) {
    assembler.CurrentLineNumber = "-1";
    int32_t pc = 1;
    std::string text = line;
    std::string comment;
    std::size_t hash = text.find('#');
    if (hash != std::string::npos) {
        comment = text.substr(hash);
        text.resize(hash);
        std::size_t at = comment.find("PC=");
        if (at != std::string::npos) {
            int64_t value = DigitsValue(comment.substr(at + 3));
            if (value >= 0) pc = static_cast<int32_t>(value);
        }
        assembler.CurrentLineNumber = MarkerLineNumber(comment);
    }
    std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return text;

    int count = 1;
    for (char c : text) {
        if (c == ',') ++count;
    }
    int64_t number = DigitsValue(text.substr(0, blank));
    std::string operands = text.substr(blank + 1);
    const InstructionEntry& entry =
        Entry(assembler.instructionSetTable, number < 0 ? 0 : static_cast<int>(number));

    if (IsCompressedFormat(entry.format)) {
        ReadCompressedOperands(assembler, entry, count, operands, pc);
    } else {
        ReadOperands(assembler, entry.format, count, operands, pc, ShiftAmountWidth(entry));
    }
    return ListingHex(EncodeInstruction(entry, assembler.operands)) + comment;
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
    for (const std::string& line : assembler.Pass1Text) {
        window.ProcessEvents();
        assembler.LastErrorText.clear();
        AddListingLine(assembler, assembler.CodeListing, Pass2Line(assembler, line));
    }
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
    if (success) {
        const std::string noErrors(Text(assembler.language, TextId::NoErrors));
        assembler.ErrorList.push_back(noErrors);
        window.AppendErrorLine(noErrors);
    }
    window.SetErrorIndicator(!success);
    return success;
}

}  // namespace translation
