// The core state help: what the report check boxes do and what the colours of the
// state circles mean. Modal.
#pragma once

#include <QDialog>
#include <vector>

#include "simulator/machine/machine.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace windows {

class StateCircle;

class CoreHelpWindow : public QDialog {
    Q_OBJECT
  public:
    // The state words are those of `m`'s language.
    explicit CoreHelpWindow(const machine::Machine& m, QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    const machine::Machine& m_;
    QPlainTextEdit* note_ = nullptr;
    QGroupBox* states_ = nullptr;
    std::vector<StateCircle*> circles_;
    std::vector<QLabel*> captions_;
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
