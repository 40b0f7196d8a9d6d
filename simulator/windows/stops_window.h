// The stops ("Остановы"): every breakpoint, breakpoint with a condition, condition without an
// address ("остановиться, когда ...") and watched range of RAM in one list, each with its
// switch, where it is, its condition and how often it was hit. Watched ranges and conditions are
// added here through small dialogs (or from the memory window), any row is deleted with "удалить"
// or the Delete key. The list is the machine's: the windows and the run see the same stops.
#pragma once

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulator/machine/machine.h"

class QDialog;
class QFormLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace windows {

// Shared by the small dialogs of the stops and of "назад до записи...".
// An address as a student writes it: decimal, or hexadecimal with 0x; -1 when it is no number.
int64_t ParseAddress(const QString& text);
// The language of the machine's texts.
machine::Language LanguageOf(const machine::Machine& m);
// OK and Cancel as the last row of a dialog's form.
void AddOkCancel(QDialog& dialog, QFormLayout& form);

class Dialogs;

class StopsWindow : public QWidget {
    Q_OBJECT
  public:
    StopsWindow(machine::Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);

    // The list again from the machine (after a run: the hits).
    void Refresh();
    // Adds a watched range; a range with no byte in RAM is refused with a message (false).
    bool AddWatch(int64_t address, int bytes, machine::WatchKind kind);
    // "наблюдать за памятью...": address, bytes and kind asked in a dialog.
    void AskWatch();
    // "условие...": a condition, at an address (a breakpoint that stops only when it holds) or
    // checked after every instruction, with the hit from which it stops.
    void AskCondition();
    // "удалить": the selected rows.
    void DeleteSelected();

    QTableWidget* List() const { return list_; }

    // The columns of the list.
    enum Column { On, Kind, Where, Condition, Hits, ColumnCount };

  signals:
    // A breakpoint was deleted here (the code's margin repaints) or a stop changed.
    void changed();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // What a row of the list stands for.
    struct Row {
        enum class What { Break, Conditional, Watch } what;
        size_t index = 0;     // in the machine's list of its kind
        int64_t address = 0;  // a breakpoint's
    };
    void Retranslate();
    void Toggled(int row, bool on);

    machine::Machine& m_;
    Dialogs& dialogs_;
    std::vector<Row> rows_;
    QTableWidget* list_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* watch_ = nullptr;
    QPushButton* condition_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool filling_ = false;
};

}  // namespace windows
