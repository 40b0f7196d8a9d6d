// What the translation needs of the assembler's windows: the text of a source line, the
// error list, the "error line" command, moving the editor to a line, bringing the source
// window to the front, the table grids and the message boxes. The windows implement it;
// a headless program implements it without windows; NullSourceWindow does nothing at all.
#pragma once

#include <string>
#include <vector>

namespace translation {

struct SubstitutionTable;
struct PseudoOpTable;
struct LabelTable;

class SourceWindow {
  public:
    virtual ~SourceWindow() = default;

    // Line n (from 1) of the source editor exactly as typed; empty when there is no line n.
    virtual std::string SourceLine(int n) = 0;
    // The error memo: append one line, or empty it.
    virtual void AppendErrorLine(const std::string& line) = 0;
    virtual void ClearErrorList() = 0;
    // The "error line" command of the source window.
    virtual void EnableErrorLineCommand(bool enabled) = 0;
    // Show and select line n of the editor and give the editor the focus.
    virtual void GoToLine(int n) = 0;
    virtual void BringToFront() = 0;

    // The grids: the substitution and pseudo-operation tables with their counters, and the
    // label grid of the code window. Called whenever their contents changed.
    virtual void ShowSubstitutionTable(const SubstitutionTable& table) = 0;
    virtual void ShowPseudoOpTable(const PseudoOpTable& table) = 0;
    // The label grid: ClearLabelGrid empties its rows below the header when the passes start;
    // ShowLabelTable writes the header and the labels after a pass 1 without errors.
    virtual void ClearLabelGrid() = 0;
    virtual void ShowLabelTable(const LabelTable& table) = 0;

    // Modal message boxes: plain, error, warning and information with an OK button; the
    // confirmation box answers true for Yes.
    virtual void MessageBox(const std::string& text) = 0;
    virtual void ErrorBox(const std::string& text) = 0;
    virtual void WarningBox(const std::string& text) = 0;
    virtual void InformationBox(const std::string& text) = 0;
    virtual bool ConfirmationBox(const std::string& text) = 0;

    // The code window and the error indicator of a full compilation. Windowless programs may
    // leave them as they are: they do nothing.
    virtual void ShowCodeWindow() {}
    // The CodeListing changed; `lines` is the whole new listing.
    virtual void ShowCodeListing(const std::vector<std::string>& lines) { (void)lines; }
    // The indicator turns red (errors) or green (none).
    virtual void SetErrorIndicator(bool errors) { (void)errors; }

    // Called once for every line the translation handles, so that a window can let the window
    // system work during a long translation. The window must not change the translation's
    // state or the source text from here.
    virtual void ProcessEvents() {}
};

// Does nothing; has no source lines and answers No to every question.
class NullSourceWindow : public SourceWindow {
  public:
    std::string SourceLine(int) override { return {}; }
    void AppendErrorLine(const std::string&) override {}
    void ClearErrorList() override {}
    void EnableErrorLineCommand(bool) override {}
    void GoToLine(int) override {}
    void BringToFront() override {}
    void ShowSubstitutionTable(const SubstitutionTable&) override {}
    void ShowPseudoOpTable(const PseudoOpTable&) override {}
    void ClearLabelGrid() override {}
    void ShowLabelTable(const LabelTable&) override {}
    void MessageBox(const std::string&) override {}
    void ErrorBox(const std::string&) override {}
    void WarningBox(const std::string&) override {}
    void InformationBox(const std::string&) override {}
    bool ConfirmationBox(const std::string&) override { return false; }
};

// One shared instance; it holds no state.
SourceWindow& NullWindow();

}  // namespace translation
