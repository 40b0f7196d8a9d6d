// The go-to-line dialog of the "line N" command: a number field that keeps the
// last text typed between openings, the range of line numbers, and an OK button.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillet {

class GoToLineDialog final : public QDialog {
  public:
    explicit GoToLineDialog(QWidget* parent);

    // Sets the caption and the range for an editor of `lineCount` lines; run on every opening.
    void Prepare(int lineCount);

    QLabel* rangeLabel;
    QLineEdit* lineField;
    QPushButton* okButton;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The caption and the range in the installed language, once the dialog was prepared.
    void Retranslate();
    int lineCount_ = -1;  // of the last Prepare; -1 before the first
};

// The line a text of the dialog names: its value when it is not empty, holds only the digits
// 0 to 9, and lies in 1..lineCount; otherwise 0.
int AcceptedLineNumber(const QString& text, int lineCount);

}  // namespace quillet
