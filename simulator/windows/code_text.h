// The main window's code text: the code file as the user may edit it, and beside each line
// that holds an instruction the instruction as assembly text (decoded by the machine in the
// current width) and, when the code file's source lies beside it, the source line that the
// line's "# Line N" comment names. The column is painted, not part of the text: "код ==> ОЗУ"
// never reads it, and it follows the text as it is edited or scrolled.
// A margin on the left shows the breakpoints (a red mark on the line of a breakpoint's address);
// a click in it asks for the breakpoint on that line to be toggled.
// Hovering over a line, or Ctrl+I on the line of the cursor, shows its instruction explained in a
// tooltip (machine::Explain: its fields, assembly text and meaning, in the machine's language).
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "simulator/machine/disassemble.h"
#include "simulator/machine/machine.h"

namespace windows {

class CodeText : public QPlainTextEdit {
    Q_OBJECT
  public:
    CodeText(const machine::Machine& m, QWidget* parent = nullptr);

    void SetRegisterNames(machine::RegisterNames names);
    machine::RegisterNames RegisterNamesShown() const { return names_; }
    // The lines of the loaded program's source, or none.
    void SetSourceLines(std::vector<std::string> lines);
    bool HasSource() const { return !source_.empty(); }

    // What the column shows beside line n (from 0): empty for a line without an instruction.
    QString Instruction(int line) const;
    QString SourceLine(int line) const;
    // The label the source gives the instruction of line n: on its own source line ("sum: add
    // ...") or on the lines just before it that hold a label alone; empty when there is none.
    QString LabelAt(int line) const;
    // The instruction of line n explained, as lines of plain text; empty for a line without one.
    QString Explanation(int line) const;

    // The RAM address a line (from 0) loads to, or -1; the margin marks a line whose address
    // holds a breakpoint.
    void SetLineAddress(std::function<int64_t(int line)> address);
    bool HasBreakpointMark(int line) const;
    // The line (from 0) at a point of the viewport, or -1.
    int LineAt(int viewportY) const;
    QWidget* Margin() const { return margin_; }
    // Scrolls line n (from 0) into view, whole, when it is not; a third of the lines in view
    // stand above it then. The cursor stays where the user left it.
    void ShowLineWhole(int line);
    // True when line n (from 0) is wholly in view.
    bool LineWhollyInView(int line) const;
    // The column's colours: navy for the instruction, grey for the source, or what reads on a
    // dark palette's background instead.
    QColor InstructionColour() const;
    QColor SourceColour() const;
    // What the column shows beside line n (from 0), in full: the instruction and the source.
    QString ColumnText(int line) const;
    // The column is painted, so assistive tools hear it from the code text's description: that
    // of the line with the cursor, kept up to date as the cursor moves.
    void DescribeCursorLine();
    int MarginWidth() const;
    void PaintMargin(QPaintEvent* event);

  signals:
    // A click in the margin beside the line (from 0).
    void MarginClicked(int line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The pointer on a line shows the column's whole text (it is cut short where the window is
    // too narrow for it) and the instruction explained; Ctrl+I explains the cursor's line.
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The word of a code line that holds one whole 16-bit or 32-bit instruction.
    bool WordOf(int line, uint32_t& word) const;
    void ShowExplanation(int line, const QPoint& globalPos);

    QWidget* margin_ = nullptr;
    std::function<int64_t(int line)> lineAddress_;
    const machine::Machine& m_;
    machine::RegisterNames names_ = machine::RegisterNames::Numbers;
    std::vector<std::string> source_;
};

// The number N of a code line's "# Line N" comment, or 0.
int SourceLineNumber(const QString& codeLine);

// The source file beside a code file: the same name with .ASM (or .asm); empty when there is none.
QString SourceFileBeside(const QString& codeFile);

}  // namespace windows
