/*
 * Builds a modal dialog that shares eight memory cells between two blocks, each with a start
 * address and a count. Choosing block 1's count goes through SetCount1, which gives the remainder
 * to block 2 or hides that block when nothing remains. Retranslate rewrites the texts and then
 * fixes the dialog's size from them, while UpdateTexts alone runs again at each showing.
 */
#include "simulator/windows/address_dialog.h"

#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "simulator/machine/hex.h"
#include "simulator/windows/seams.h"

namespace windows {
namespace {

// A block's box; its texts are written by the dialog's Retranslate.
QGroupBox* Block(QLineEdit*& address, QComboBox*& count, std::array<QLabel*, 4>& heads,
                 QWidget* parent) {
    auto* box = new QGroupBox(parent);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        heads[static_cast<size_t>(i)] = new QLabel(box);
        // i % 2 is the row and i / 2 the column, so heads 0 and 1 stand above the address field
        // and heads 2 and 3 above the count.
        grid->addWidget(heads[static_cast<size_t>(i)], i % 2, i / 2);
    }
    address = new QLineEdit(box);
    count = new QComboBox(box);
    for (int i = 1; i <= 8; ++i) count->addItem(QString::number(i));
    grid->addWidget(address, 2, 0);
    grid->addWidget(count, 2, 1);
    return box;
}

}  // namespace

// The machine is kept by reference and read again at each showing, so it must outlive the dialog.
AddressDialog::AddressDialog(const machine::Machine& m, QWidget* parent) : QDialog(parent), m_(m) {
    setWindowTitle("SelectAddr");
    setObjectName("SelectAddr");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    cells_ = new QLabel(this);
    range_ = new QLabel(this);
    top->addWidget(cells_);
    top->addWidget(range_);
    auto* blocks = new QHBoxLayout;
    block1_ = Block(address1_, count1_, heads_[0], this);
    blocks->addWidget(block1_);
    block2_ = Block(address2_, count2_, heads_[1], this);
    blocks->addWidget(block2_);
    top->addLayout(blocks);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok_, 0, Qt::AlignHCenter);

    address1_->setText("0");
    address2_->setText("40");
    // The user cannot set block 2's count: it follows from block 1's.
    count2_->setEnabled(false);
    // activated comes only from the user's choice, so the setCurrentIndex in SetCount1 does not
    // lead back here.
    connect(count1_, &QComboBox::activated, this, [this](int index) { SetCount1(index + 1); });
    SetCount1(4);
    Retranslate();
}

void AddressDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

void AddressDialog::Retranslate() {
    setWindowTitle(tr("SelectAddr"));
    block1_->setTitle(tr(" Блок 1 "));
    block2_->setTitle(tr(" Блок 2"));
    for (auto& heads : heads_) {
        heads[0]->setText(tr("Начальный"));
        heads[1]->setText(tr("адрес"));
        heads[2]->setText(tr("Кол-во"));
        heads[3]->setText(tr("ячеек"));
    }
    address1_->setAccessibleName(tr(" Блок 1 ").trimmed() + tr(": начальный адрес"));
    count1_->setAccessibleName(tr(" Блок 1 ").trimmed() + tr(": кол-во ячеек"));
    address2_->setAccessibleName(tr(" Блок 2").trimmed() + tr(": начальный адрес"));
    count2_->setAccessibleName(tr(" Блок 2").trimmed() + tr(": кол-во ячеек"));
    UpdateTexts();
    // Block 2 counts in the size even while hidden, so that the dialog never changes size.
    const bool hidden = block2_->isHidden();
    block2_->setVisible(true);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(sizeHint());
    // The state was read with isHidden because isVisible is also false for a block that is merely
    // waiting for its dialog to be shown.
    block2_->setHidden(hidden);
}

int AddressDialog::ChosenCount1() const {
    return count1_->currentIndex() + 1;
}

void AddressDialog::SetCount1(int n) {
    if (n < 1 || n > 8) return;
    count1_->setCurrentIndex(n - 1);
    // Item i reads i + 1, so 8 - n stands at index 8 - n - 1: for n = 3, index 4 reads 5. For n =
    // 8 there is no such item, and the list keeps its value behind the hidden block.
    if (n < 8) count2_->setCurrentIndex(8 - n - 1);
    block2_->setVisible(n < 8);
}

void AddressDialog::SetCount2(int n) {
    if (n >= 1 && n <= 8) count2_->setCurrentIndex(n - 1);
}

void AddressDialog::UpdateTexts() {
    cells_->setText(machine::CellSize(m_) == 4 ? tr("Выберите 8 ячеек по 4 байта")
                                               : tr("Выберите 8 ячеек по 8 байтов"));
    range_->setText(tr("Адреса ОЗУ: 0<= A <%1h").arg(Q(machine::HexMin(machine::RamSize, 4))));
}

void AddressDialog::showEvent(QShowEvent* event) {
    UpdateTexts();
    QDialog::showEvent(event);
}

}  // namespace windows
