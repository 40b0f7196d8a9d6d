// The one-line notice over the code text when a loaded program needs a choice that is off
// (multiply and divide "M", compressed code "RVC", the ECALL services): what it needs, and a
// button that turns it on. Hidden otherwise; the window keeps its size while it is hidden.
#pragma once

#include <QFrame>

#include "common/program_needs.h"

class QLabel;
class QPushButton;

namespace windows {

class NeedsNotice : public QFrame {
    Q_OBJECT
  public:
    explicit NeedsNotice(QWidget* parent = nullptr);

    // Shows the notice for what is missing, or hides it when nothing is.
    void Offer(const common::ProgramNeeds& missing);
    const common::ProgramNeeds& Missing() const { return missing_; }
    QLabel* Text() const { return text_; }
    QPushButton* TurnOnButton() const { return turnOn_; }

  signals:
    // The button: turn these choices on.
    void turnOn(const common::ProgramNeeds& needs);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    common::ProgramNeeds missing_;
    QLabel* text_ = nullptr;
    QPushButton* turnOn_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace windows
