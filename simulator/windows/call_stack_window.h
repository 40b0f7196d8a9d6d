// The call stack ("Стек вызовов"): the calls not yet returned from, the innermost first, each
// with its function (the label of the call's target in the source beside the code file, else
// its address), the address it returns to and sp when it was made. Worked out from the history
// when the window is shown and after every command.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "simulator/machine/call_stack.h"

class QLabel;
class QTableWidget;

namespace windows {

class CallStackWindow : public QWidget {
    Q_OBJECT
  public:
    // `nameOf` gives the label of an address, or an empty text.
    explicit CallStackWindow(std::function<QString(int64_t)> nameOf, QWidget* parent = nullptr);
    void Show(const machine::CallStackResult& stack, int width);
    QTableWidget* List() const { return list_; }
    QLabel* Note() const { return note_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    std::function<QString(int64_t)> nameOf_;
    QTableWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    machine::CallStackResult shown_;
    int width_ = 32;
};

}  // namespace windows
