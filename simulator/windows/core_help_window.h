// The core state help: what the report check boxes do and what the colours of the
// state circles mean. Modal.
#pragma once

#include <QDialog>

class QPushButton;

namespace windows {

class Thelp_c : public QDialog {
    Q_OBJECT
  public:
    explicit Thelp_c(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }

  private:
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
