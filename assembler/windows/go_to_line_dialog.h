// The go-to-line dialog D_line_number of the "line N" command: a number field that keeps the
// last text typed between openings, the range of line numbers, and an OK button.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillet {

class TD_line_number final : public QDialog {
  public:
    explicit TD_line_number(QWidget* parent);

    // Sets the caption and the range for an editor of `lineCount` lines; run on every opening.
    void Prepare(int lineCount);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
};

// The line a text of the dialog names: its value when it is not empty, holds only the digits
// 0 to 9, and lies in 1..lineCount; otherwise 0.
int AcceptedLineNumber(const QString& text, int lineCount);

}  // namespace quillet
