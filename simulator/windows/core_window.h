// The core window: one core's registers x0..x31 and its PC, which the user may
// overwrite ("Input") at the chosen edit level. The machine rewrites the fields through
// the display (display.h); the registers that the last run command changed are marked.
#pragma once

#include <QWidget>
#include <array>

#include "simulator/machine/machine.h"

class QButtonGroup;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace windows {

class CoreWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPc = 32;  // Field(kPc) is EdPC

    enum EditLevel { T1T6 = 0, PlusA0A7 = 1, PlusS0S11T0 = 2, All = 3 };

    CoreWindow(machine::Machine& m, int core, QWidget* parent = nullptr);

    int Core() const { return core_; }
    QLineEdit* Field(int reg) const { return fields_[static_cast<size_t>(reg)]; }
    QLabel* NameLabel(int reg) const { return names_[static_cast<size_t>(reg)]; }
    QLabel* ZeroLabel() const { return zeroValue_; }
    QRadioButton* LevelButton(int level) const { return levels_[static_cast<size_t>(level)]; }
    QPushButton* InputButton() const { return input_; }
    QPushButton* HelpButton() const { return help_; }

    void SetEditLevel(int level);
    int EditLevelChosen() const { return level_; }
    // Whether typing into register reg's field (kPc for the PC) is allowed at a level.
    static bool OpenAt(int level, int reg);

    // Shows the machine's value in the field, rendered for the current width.
    void ShowRegister(int reg);
    void ShowPc();
    // The layout of the current BitMode; the x0 label shows zero in it.
    void TakeBitMode();

    // "Input": every field into the core, then the PC.
    void Input();

    // Marks the fields whose values differ from `before` (registers 0..31, then the PC).
    void MarkChanges(const std::array<int64_t, 33>& before);
    bool Marked(int reg) const { return marked_[static_cast<size_t>(reg)]; }
    std::array<int64_t, 33> Snapshot() const;

  signals:
    void helpRequested();

  private:
    void PlaceFields();

    machine::Machine& m_;
    int core_;
    int level_ = T1T6;
    std::array<QLineEdit*, 33> fields_{};  // [0] stays null: x0 has no field
    std::array<QLabel*, 33> names_{};
    std::array<bool, 33> marked_{};
    std::array<QRadioButton*, 4> levels_{};
    QLabel* zeroValue_ = nullptr;
    QGroupBox* registers_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QPushButton* input_ = nullptr;
    QPushButton* help_ = nullptr;
};

}  // namespace windows
