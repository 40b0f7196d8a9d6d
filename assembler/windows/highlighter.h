// Syntax colouring of the source editor: the mnemonics of the loaded instruction set and the
// pseudo-operations, register names, numbers, labels and comments. The colours come from the
// editor's palette, so they read well on a light and on a dark desktop theme.
#pragma once

#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace quillet {

class Highlighter final : public QSyntaxHighlighter {
  public:
    explicit Highlighter(QTextDocument* document);

    // The words to colour, upper case: instruction mnemonics, pseudo-operation names, and
    // register names besides X0 to X31 (the other names of change.txt). Colours the text again.
    void SetWords(QSet<QString> mnemonics, QSet<QString> pseudoOps, QSet<QString> registers);
    // Takes its colours from the palette and colours the text again.
    void SetPalette(const QPalette& palette);

    // What a word of the source is, as the colouring sees it.
    enum class Kind { Plain, Mnemonic, PseudoOp, Register, Number, Label, Comment };
    Kind WordKind(const QString& upperWord) const;

  protected:
    void highlightBlock(const QString& text) override;

  private:
    QSet<QString> mnemonics_;
    QSet<QString> pseudoOps_;
    QSet<QString> registers_;
    QTextCharFormat formats_[7];
};

}  // namespace quillet
