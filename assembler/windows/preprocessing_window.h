// The preprocessing window: the substitution and pseudo-operation tables with the
// use counters of the last preprocessing, the numbers of the mnemonics, and the texts of
// preprocessing and pass 1. Each time the commands show it from hidden its two texts are
// emptied.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "assembler/translation/messages.h"

namespace translation {
struct SubstitutionTable;
struct PseudoOpTable;
struct InstructionSetTable;
}  // namespace translation

namespace quillet {

class Editor;
class EventPump;

class PreprocessingWindow final : public QWidget {
  public:
    PreprocessingWindow(QWidget* parent, translation::Language language);
    // The language of the tables' headings (the translation's texts); the headings shown are
    // written again in it.
    void SetLanguage(translation::Language language);

    void ShowSubstitutionTable(const translation::SubstitutionTable& table);
    void ShowPseudoOpTable(const translation::PseudoOpTable& table);
    // One row per entry: its number and its mnemonic. Run once, after the instruction set is
    // loaded.
    void FillMnemonicGrid(const translation::InstructionSetTable& table);
    // With a pump, the window system works while a long text goes in.
    void ShowPreprocessedText(const std::vector<std::string>& lines, EventPump* pump = nullptr);
    void ShowPass1Text(const std::vector<std::string>& lines, EventPump* pump = nullptr);
    // Shows the window in front. From hidden, it empties both texts.
    void Open();

    QTableWidget* change;
    QTableWidget* pseudo;
    QTableWidget* mnemonic;
    Editor* preprocessedText;
    Editor* pass1Text;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FitTableGrid(QTableWidget* grid);
    // The window's texts in the installed language, the headings of the grids shown included.
    void Retranslate();

    translation::Language language_;
};

}  // namespace quillet
