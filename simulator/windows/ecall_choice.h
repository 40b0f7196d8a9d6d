// The choice "ECALL: конец программы / сервисы" in the main window: whether ECALL ends the
// program (as always) or asks for the service a7 names (machine::Machine::Services). Remembered;
// taken at the next ECALL, and sp is set at the next start.
#pragma once

#include <QWidget>

#include "simulator/machine/machine.h"

class QComboBox;
class QLabel;

namespace windows {

inline constexpr const char* kServicesSetting = "machine/services";

class EcallChoice : public QWidget {
    Q_OBJECT
  public:
    explicit EcallChoice(machine::Machine& m, QWidget* parent = nullptr);

    // Turns the services on or off, as choosing in the list does.
    void SetServices(bool on);
    QComboBox* List() const { return list_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    machine::Machine& m_;
    QLabel* label_ = nullptr;
    QComboBox* list_ = nullptr;
};

}  // namespace windows
