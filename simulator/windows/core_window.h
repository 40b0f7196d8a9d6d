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

// What "Input" says of fields that are not values, and how such a field is described.
// Russian, as every text of the code; tr() gives them in the language installed.
inline constexpr const char* kFieldsNotEntered = QT_TRANSLATE_NOOP(
    "windows::CoreWindow", "Значения не введены (не шестнадцатеричные числа, поля отмечены): ");
inline constexpr const char* kNotAValue =
    QT_TRANSLATE_NOOP("windows::CoreWindow", "не шестнадцатеричное значение: не введено");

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

    // "Input": every field into the core, then the PC. A field that is not a value (and does
    // not show the machine's value as it stands) is marked and keeps its text; a warning
    // names those fields. The mark goes when the field next
    // shows the machine's value.
    void Input();
    bool Invalid(int reg) const { return invalid_[static_cast<size_t>(reg)]; }

    // Marks the fields whose values differ from `before` (registers 0..31, then the PC).
    void MarkChanges(const std::array<int64_t, 33>& before);
    bool Marked(int reg) const { return marked_[static_cast<size_t>(reg)]; }
    std::array<int64_t, 33> Snapshot() const;

  signals:
    void helpRequested();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the window in the installed language; the fields' hints from their values.
    void Retranslate();
    void PlaceFields();
    // The field's text and its tooltip (the hint, then the value in decimal) from a value.
    void ShowField(int reg, int64_t value);
    QString DecimalHint(int reg, int64_t value) const;
    void MarkInvalid(int reg);
    bool ShowsMachineValue(int reg) const;
    // The field's colours and description from its marks.
    void PaintField(int reg);

    machine::Machine& m_;
    int core_;
    int level_ = T1T6;
    std::array<QLineEdit*, 33> fields_{};  // [0] stays null: x0 has no field
    std::array<QLabel*, 33> names_{};
    std::array<bool, 33> marked_{};
    std::array<bool, 33> invalid_{};
    std::array<QRadioButton*, 4> levels_{};
    QLabel* zeroValue_ = nullptr;
    QGroupBox* registers_ = nullptr;
    QGroupBox* levelBox_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QPushButton* input_ = nullptr;
    QPushButton* help_ = nullptr;
};

}  // namespace windows
