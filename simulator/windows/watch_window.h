// The watch window: up to eight chosen registers and eight memory cells, filled by
// RefreshWatch when a run command has finished, and the settings file (.wat) that keeps
// the choice: eight lines "core register flag", "===", then "A1 C1" and "A2 C2".
// Reading a cell never changes the machine: a cell outside RAM shows a mark.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "simulator/machine/machine.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace windows {

class Dialogs;
class AddressDialog;

// Russian, as every text of the code; tr() gives it in the language installed.
inline constexpr const char* kOutsideRam = QT_TRANSLATE_NOOP("windows::WatchWindow", "вне ОЗУ");

struct WatchBlocks {
    int A1 = 0, C1 = 0, A2 = 0, C2 = 0;
};

class WatchWindow : public QWidget {
    Q_OBJECT
  public:
    // Creation places the window at the left edge, its bottom 40 pixels above the
    // bottom of the screen.
    WatchWindow(machine::Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);
    // The address dialog is created after the window; its creation refreshes the window.
    void AttachDialog(AddressDialog& dialog);

    void RefreshWatch();
    // The dialog's input as the blocks; false, with an error box, when an address is refused.
    bool ApplyWatchBlocks();
    void WriteWatchSettings();
    // Applies `cfg`; `fileName` names the file in the messages. False when it stopped at a
    // missing line or a bad value (what was set before that stays, no refresh).
    bool ReadWatchSettings(const QString& fileName);
    // The "ввод адр." button.
    void ChooseAddresses();

    std::vector<std::string>& Cfg() { return cfg_; }
    const WatchBlocks& Blocks() const { return blocks_; }
    QTableWidget* Registers() const { return sg1_; }
    QTableWidget* Memory() const { return sg2_; }
    QComboBox* CoreList(int row) const { return cores_[static_cast<size_t>(row)]; }
    QComboBox* RegisterList(int row) const { return registers_[static_cast<size_t>(row)]; }
    QCheckBox* OnBox(int row) const { return on_[static_cast<size_t>(row)]; }
    QPushButton* AddressButton() const { return address_; }
    AddressDialog* Dialog() const { return dialog_; }

    // The size that shows everything, which the window takes where the screen has room; on a
    // small screen it may be smaller and scrolls.
    QSize NaturalSize() const;

    // The address of row `row` (0 to 7) of the memory table, -1 when it lies outside RAM.
    int64_t MemoryRowAddress(int row) const;
    // "следить за записью" / "... за чтением" / "... за записью и чтением" on a row of the memory
    // table (its context menu): its cell becomes a watched range.
    void Watch(int row, machine::WatchKind kind);

  signals:
    void watchRequested(qint64 address, int bytes, int kind);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the window in the installed language; the cells outside RAM say so in it.
    void Retranslate();
    // Whether the first cell of a block at `address` lies wholly in RAM.
    bool CellFits(int64_t address) const;
    bool Fail(const QString& fileName, int line, const QString& what);
    // The lines after the eleven: the program's breakpoints, watched ranges and conditions
    // ("=== stops", then "break A", "watch A BYTES w|r|rw ON", "condition A HITS ON TEXT").
    static constexpr const char* kStopsHeading = "=== stops";
    bool ReadStops(const QString& fileName);

    machine::Machine& m_;
    QWidget* content_ = nullptr;  // everything, in a scroll area
    Dialogs& dialogs_;
    AddressDialog* dialog_ = nullptr;
    WatchBlocks blocks_;
    std::vector<std::string> cfg_;
    std::array<QComboBox*, 8> cores_{};
    std::array<QComboBox*, 8> registers_{};
    std::array<QCheckBox*, 8> on_{};
    QTableWidget* sg1_ = nullptr;
    QTableWidget* sg2_ = nullptr;
    QPushButton* address_ = nullptr;
    QGroupBox* choice_ = nullptr;
    std::array<QLabel*, 3> choiceHeads_{};  // "Ядро", "Регистр", "Вкл."
    QLabel* registersTitle_ = nullptr;
    QLabel* memoryTitle_ = nullptr;
    QLabel* fileNote_ = nullptr;
    std::array<bool, 8> outside_{};  // the memory rows whose cell lies outside RAM
};

}  // namespace windows
