// A window interface for the translation tests: serves the source lines it is given and
// records everything the translation asks of the windows.
#pragma once

#include <string>
#include <vector>

#include "assembler/translation/assembler.h"

namespace translation {

class RecordingWindow final : public SourceWindow {
  public:
    std::vector<std::string> source;  // the editor's lines
    std::vector<std::string> errorList;
    std::vector<int> goToLines;
    std::vector<std::string> boxes;  // every message box, prefixed by its kind
    bool errorLineEnabled = false;
    int substitutionShows = 0;
    int pseudoOpShows = 0;
    int labelShows = 0;
    int labelClears = 0;
    int codeWindowShows = 0;
    std::vector<std::string> codeListing;  // as last shown
    std::vector<bool> indicator;           // every colour given: true for red

    std::string SourceLine(int n) override {
        return n >= 1 && n <= static_cast<int>(source.size()) ? source[n - 1] : std::string();
    }
    void AppendErrorLine(const std::string& line) override { errorList.push_back(line); }
    void ClearErrorList() override { errorList.clear(); }
    void EnableErrorLineCommand(bool enabled) override { errorLineEnabled = enabled; }
    void GoToLine(int n) override { goToLines.push_back(n); }
    void BringToFront() override {}
    void ShowSubstitutionTable(const SubstitutionTable&) override { ++substitutionShows; }
    void ShowPseudoOpTable(const PseudoOpTable&) override { ++pseudoOpShows; }
    void ClearLabelGrid() override { ++labelClears; }
    void ShowLabelTable(const LabelTable&) override { ++labelShows; }
    void MessageBox(const std::string& text) override { boxes.push_back("plain: " + text); }
    void ErrorBox(const std::string& text) override { boxes.push_back("error: " + text); }
    void WarningBox(const std::string& text) override { boxes.push_back("warning: " + text); }
    void InformationBox(const std::string& text) override { boxes.push_back("info: " + text); }
    void ShowCodeWindow() override { ++codeWindowShows; }
    void ShowCodeListing(const std::vector<std::string>& lines) override { codeListing = lines; }
    void SetErrorIndicator(bool errors) override { indicator.push_back(errors); }
    bool ConfirmationBox(const std::string& text) override {
        boxes.push_back("confirm: " + text);
        return true;
    }
};

// An assembler wired to a recording window, with the source text given to both.
struct TestAssembler {
    RecordingWindow window;
    Assembler assembler;

    TestAssembler() { assembler.window = &window; }
    void SetSource(const std::vector<std::string>& lines) {
        window.source = lines;
        assembler.SourceText = lines;
    }
};

// Appends an instruction set entry; a last layout field ending in "11" makes it 4 bytes long.
inline void AddInstruction(InstructionSetTable& table, const std::string& mnemonic,
                           const std::string& format, const std::string& layout6) {
    InstructionEntry& entry = table.entries[table.count];
    entry = InstructionEntry{};
    entry.subset = "RV32I";
    entry.mnemonic = mnemonic;
    entry.format = format;
    entry.layout6 = layout6;
    ++table.count;
}

}  // namespace translation
