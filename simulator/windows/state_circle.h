// A small filled circle in the colour of a core state; its tooltip and its accessible
// description name the state, so that the colour is not the only sign of it.
#pragma once

#include <QWidget>

#include "simulator/machine/machine.h"

namespace windows {

class StateCircle : public QWidget {
    Q_OBJECT
  public:
    explicit StateCircle(QWidget* parent = nullptr, int diameter = 20);
    void SetState(machine::CoreState state);
    // The catalog the state's name comes from (the machine's texts of the language chosen).
    void SetTexts(const machine::MachineTexts& texts);
    // A line shown in the tooltip below the state's name.
    void SetHint(const QString& hint);
    machine::CoreState State() const { return state_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowStateText();

    QString hint_;
    const machine::MachineTexts* texts_ = &machine::TextsFor(machine::Language::Russian);
    machine::CoreState state_ = machine::CoreState::NoProgram;
    int diameter_;
};

}  // namespace windows
