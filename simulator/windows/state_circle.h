// A small filled circle in the colour of a core state; screen readers read the state's
// caption as its description.
#pragma once

#include <QWidget>

#include "simulator/machine/machine.h"

namespace windows {

class StateCircle : public QWidget {
    Q_OBJECT
  public:
    explicit StateCircle(QWidget* parent = nullptr, int diameter = 20);
    void SetState(machine::CoreState state);
    machine::CoreState State() const { return state_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    machine::CoreState state_ = machine::CoreState::NoProgram;
    int diameter_;
};

}  // namespace windows
