// The instruction constructor: the base and multiply instructions of the instruction set by subset
// in a grid; after a mnemonic is picked, exactly the operands its format needs (register
// numbers from lists, a constant or a label), the finished source line, and "input", which adds
// that line to the source.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>
#include <string>

#include "assembler/translation/common.h"

namespace quillet {

// What the operand controls show for a format, and the line built from them.
struct LineControls {
    QString label1, label2, label3, imm;  // captions of rdList, rs1List, rs2List and immediateField
    bool rd = false, rs1 = false, rs2 = false, constant = false, hex = false;  // shown controls
};

// The controls of a format ("R", "I", "U", "S", "B", "J"); false for any other format.
bool ControlsOf(const std::string& format, LineControls& controls);

// Where the constructor opens (the top left of its frame) on a screen whose area is `screen`:
// at the top, just right of the code window (`codeWindow`, its frame's area) so that it does
// not cover the code window's first lines; on a screen too narrow for that, as far right as the
// screen allows, but never left of `left` (the source window's width).
QPoint ConstructorPosition(const QRect& screen, const QRect& codeWindow, int width, int left);

// The constructor's line for a mnemonic of that format: rd, rs1, rs2 are the chosen register
// numbers (-1 when none is chosen), imm the constant or target as typed, hex whether "HEX" is
// chosen. Empty for a format without a line.
QString InstructionLine(const std::string& format, const QString& mnemonic, int rd, int rs1,
                        int rs2, const QString& imm, bool hex);

class ConstructorWindow final : public QDialog {
  public:
    // Placed at the top of the screen, its left edge at `left`. `input` receives the line of
    // the "input" command.
    ConstructorWindow(QWidget* parent, int left, std::function<void(const QString&)> input);

    // Fills mnemonicGrid from the instruction set, fifteen to a column in table order: the "RV32I"
    // entries from column 1 (columns 1 to 3 for the shipped set), then the "RV64I" entries, then
    // multiply and divide ("RV32M" and "RV64M", headed "M"), each group from the column after the
    // one before it; entries beyond column 5 are not listed.
    void FillConstructorGrid(const translation::InstructionSetTable& table);
    // Picks the mnemonic of a cell (row 1..15, column 1..5, as in the grid's numbering).
    void SelectCell(int row, int column);
    void BuildInstructionLine();
    // The "input" command.
    void Input();

    QString SelectedMnemonic;

    QTableWidget* mnemonicGrid;
    QLabel* rdLabel;
    QLabel* rs1Label;
    QLabel* rs2Label;
    QComboBox* rdList;
    QComboBox* rs1List;
    QComboBox* rs2List;
    QLabel* immediateLabel;
    QLineEdit* immediateField;
    QGroupBox* baseGroup;
    QRadioButton* decimalButton;
    QRadioButton* hexButton;
    QLineEdit* lineField;
    QPushButton* inputButton;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The window's texts in the installed language.
    void Retranslate();

    const translation::InstructionSetTable* table_ = nullptr;
    std::function<void(const QString&)> input_;
};

}  // namespace quillet
