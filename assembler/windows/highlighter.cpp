/*
 * Colours the source one line at a time, with no state carried from one line to the next.
 * highlightBlock cuts off the comment, then the label, and passes each remaining word in upper
 * case to WordKind, whose answer is the index into formats_. SetWords and SetPalette replace the
 * word sets and the formats, and both colour the whole text again. The constructor fills the
 * formats from a default palette, so they are ready before any word set arrives.
 */
#include "assembler/windows/highlighter.h"

#include <QPalette>

#include "assembler/windows/editor.h"

namespace quillet {

namespace {

// The dot belongs to a word so that a name such as C.ADDI is looked up whole.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '.';
}

// One leading minus is allowed, but a minus alone is no number.
bool IsDecimalText(const QString& w) {
    qsizetype i = w.startsWith('-') ? 1 : 0;
    if (i >= w.size()) return false;
    for (; i < w.size(); ++i) {
        if (w[i] < '0' || w[i] > '9') return false;
    }
    return true;
}

bool IsHexChars(const QString& w, qsizetype from, qsizetype to) {
    if (from >= to) return false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = w[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Takes upper case only: 0X1F and 1FH are numbers, while 0X without digits is not.
bool IsNumberText(const QString& w) {
    if (IsDecimalText(w)) return true;
    if (w.startsWith("0X")) return IsHexChars(w, 2, w.size());
    // Hexadecimal digits followed by H, starting with a decimal digit (so that a name such as
    // ADDH stays a name).
    return w.size() >= 2 && w.endsWith('H') && w[0] >= '0' && w[0] <= '9' &&
           IsHexChars(w, 0, w.size() - 1);
}

// The test of w[1] is needed because toInt also accepts a sign, so that "X+5" would pass as
// register 5. X31 is accepted and X32 is not.
bool IsBaseRegister(const QString& w) {
    if (w.size() < 2 || w.size() > 3 || w[0] != 'X') return false;
    bool ok = false;
    const int n = w.mid(1).toInt(&ok);
    return ok && n >= 0 && n <= 31 && w[1] >= '0' && w[1] <= '9';
}

}  // namespace

Highlighter::Highlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    SetPalette(QPalette());
}

void Highlighter::SetWords(QSet<QString> mnemonics, QSet<QString> pseudoOps,
                           QSet<QString> registers) {
    mnemonics_ = std::move(mnemonics);
    pseudoOps_ = std::move(pseudoOps);
    registers_ = std::move(registers);
    rehighlight();
}

// Each format is reset before it is filled, so nothing of an earlier palette remains. The entry
// for Kind::Plain is never filled, as plain words get no format.
void Highlighter::SetPalette(const QPalette& palette) {
    auto& mnemonic = formats_[static_cast<int>(Kind::Mnemonic)];
    mnemonic = QTextCharFormat();
    mnemonic.setForeground(ThemeColour(palette, 215));
    mnemonic.setFontWeight(QFont::Bold);
    auto& pseudo = formats_[static_cast<int>(Kind::PseudoOp)];
    pseudo = QTextCharFormat();
    pseudo.setForeground(ThemeColour(palette, 185));
    pseudo.setFontWeight(QFont::Bold);
    auto& reg = formats_[static_cast<int>(Kind::Register)];
    reg = QTextCharFormat();
    reg.setForeground(ThemeColour(palette, 285));
    auto& number = formats_[static_cast<int>(Kind::Number)];
    number = QTextCharFormat();
    number.setForeground(ThemeColour(palette, 25));
    auto& label = formats_[static_cast<int>(Kind::Label)];
    label = QTextCharFormat();
    label.setForeground(ThemeColour(palette, 130));
    label.setFontWeight(QFont::Bold);
    auto& comment = formats_[static_cast<int>(Kind::Comment)];
    comment = QTextCharFormat();
    comment.setForeground(FaintColour(palette, QPalette::Base));
    comment.setFontItalic(true);
    if (document()) rehighlight();
}

// The order settles a word that fits several kinds: a number comes before a register, and a
// register before a mnemonic of the same name. The sets hold upper case, so a word in lower case
// would not be found.
Highlighter::Kind Highlighter::WordKind(const QString& w) const {
    if (IsNumberText(w)) return Kind::Number;
    if (IsBaseRegister(w) || registers_.contains(w)) return Kind::Register;
    if (mnemonics_.contains(w)) return Kind::Mnemonic;
    if (pseudoOps_.contains(w)) return Kind::PseudoOp;
    return Kind::Plain;
}

void Highlighter::highlightBlock(const QString& text) {
    qsizetype end = text.indexOf('#');
    // From here on end bounds the searches, so a ":" or a mnemonic inside the comment has no
    // effect.
    if (end < 0) end = text.size();
    if (end < text.size())
        setFormat(int(end), int(text.size() - end), formats_[int(Kind::Comment)]);

    // A label is everything before the first ":" of the line.
    qsizetype i = 0;
    const qsizetype colon = text.left(end).indexOf(':');
    if (colon >= 0) {
        setFormat(0, int(colon + 1), formats_[int(Kind::Label)]);
        i = colon + 1;
    }
    bool first = true;  // the first word after the label is the mnemonic
    while (i < end) {
        const QChar c = text[i];
        // A minus starts a word only directly before a digit. In "X5-3" the word X5 ends at the
        // minus, and "-3" is then read as a number of its own.
        if (!IsWordChar(c) && !(c == '-' && i + 1 < end && text[i + 1].isDigit())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        ++i;
        while (i < end && IsWordChar(text[i])) ++i;
        const QString word = text.mid(start, i - start).toUpper();
        Kind kind = WordKind(word);
        // Instruction names count only in first place: in "loop: ADDI X1, X2, -5" ADDI can be a
        // mnemonic, but the same name among the operands stays plain. An unknown first word uses
        // up the place too.
        if (!first && (kind == Kind::Mnemonic || kind == Kind::PseudoOp)) kind = Kind::Plain;
        first = false;
        if (kind != Kind::Plain) setFormat(int(start), int(i - start), formats_[int(kind)]);
    }
}

}  // namespace quillet
