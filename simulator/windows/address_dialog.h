// The address dialog of the watch window: the memory cells to watch, as two blocks of
// a start address (hexadecimal) and a count of cells, eight cells in all.
#pragma once

#include <QDialog>
#include <array>

#include "simulator/machine/machine.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace windows {

class AddressDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AddressDialog(const machine::Machine& m, QWidget* parent = nullptr);

    QLineEdit* Address1() const { return address1_; }
    QLineEdit* Address2() const { return address2_; }
    QComboBox* Count1() const { return count1_; }
    QComboBox* Count2() const { return count2_; }
    QGroupBox* Block2() const { return block2_; }
    QLabel* CellsLabel() const { return cells_; }
    QLabel* RangeLabel() const { return range_; }
    QPushButton* OkButton() const { return ok_; }

    int ChosenCount1() const;  // 1..8
    // Block 1's count n: block 2's list shows 8 - n, and block 2 is hidden when n is 8.
    void SetCount1(int n);
    void SetCount2(int n);
    // The texts that depend on the width; set each time the dialog is shown.
    void UpdateTexts();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the dialog in the installed language; its size from them.
    void Retranslate();

    const machine::Machine& m_;
    QLabel* cells_ = nullptr;
    QLabel* range_ = nullptr;
    QLineEdit* address1_ = nullptr;
    QLineEdit* address2_ = nullptr;
    QComboBox* count1_ = nullptr;
    QComboBox* count2_ = nullptr;
    QGroupBox* block1_ = nullptr;
    QGroupBox* block2_ = nullptr;
    // Per block: "Начальный", "адрес", "Кол-во", "ячеек".
    std::array<std::array<QLabel*, 4>, 2> heads_{};
    QPushButton* ok_ = nullptr;
};

}  // namespace windows
