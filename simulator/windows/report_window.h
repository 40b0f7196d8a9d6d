// The execution report window: the report run control writes, the "очистка" and
// "+в отчет" choices, and each core's state as a coloured circle. Its creation places
// the core windows and sets the machine up.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "simulator/machine/machine.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace windows {

class ReportView;
class StateCircle;
class CoreWindow;

class ReportWindow : public QWidget {
    Q_OBJECT
  public:
    // `mainWindow` gives the placement; `cores` holds core window 0 and receives the
    // windows of further present cores.
    ReportWindow(machine::Machine& m, QWidget& mainWindow, std::vector<CoreWindow*>& cores,
          QWidget* parent = nullptr);

    ReportView* Report() const { return report_; }
    QCheckBox* ClearBox() const { return clear_; }
    QCheckBox* ReportBox(int core) const { return reportBoxes_[static_cast<size_t>(core)]; }
    QGroupBox* Slot(int core) const { return slots_[static_cast<size_t>(core)]; }
    StateCircle* Circle(int core) const { return circles_[static_cast<size_t>(core)]; }
    QPushButton* HelpButton() const { return help_; }

    // The circle of a core shows its current state.
    void ShowState(int core);

  signals:
    void helpRequested();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the window in the installed language, the state words in the machine's.
    void Retranslate();

    machine::Machine& m_;
    ReportView* report_ = nullptr;
    QCheckBox* clear_ = nullptr;
    std::array<QGroupBox*, machine::MaxCores> slots_{};
    std::array<QCheckBox*, machine::MaxCores> reportBoxes_{};
    std::array<StateCircle*, machine::MaxCores> circles_{};
    QPushButton* help_ = nullptr;
};

}  // namespace windows
