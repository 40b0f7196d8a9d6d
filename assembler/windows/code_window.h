// The code window: the code listing (editable: what the user types into it is what
// "Save .COD..." and "Copy code" take) and the label grid of the last pass 1 without errors.
#pragma once

#include <QTableWidget>
#include <QWidget>
#include <string>
#include <vector>

namespace translation {
struct LabelTable;
}

namespace quillet {

class Editor;
class EventPump;

class CodeWindow final : public QWidget {
  public:
    // Placed 250 pixels from the top of the screen, its left edge at `left`.
    CodeWindow(QWidget* parent, int left);

    // With a pump, the window system works while a long listing goes in.
    void ShowCodeListing(const std::vector<std::string>& lines, EventPump* pump = nullptr);
    // Empties the cells of every row below the header.
    void ClearLabelGrid();
    // The header and one row per label, growing the grid as needed.
    void ShowLabelTable(const translation::LabelTable& table);

    Editor* codeText;
    QTableWidget* labelGrid;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The window's texts in the installed language.
    void Retranslate();
    bool labelsShown_ = false;  // the label grid has its header
};

}  // namespace quillet
