// The core state help: what the report check boxes do and what the colours of the
// state circles mean. Modal.
#pragma once

#include <QDialog>

class QPushButton;

namespace windows {

class CoreHelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CoreHelpWindow(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }

  private:
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
