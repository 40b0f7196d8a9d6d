#include "simulator/windows/address_dialog.h"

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

QGroupBox* Block(const QString& title, QLineEdit*& address, QComboBox*& count, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Начальный", box), 0, 0);
    grid->addWidget(new QLabel("адрес", box), 1, 0);
    grid->addWidget(new QLabel("Кол-во", box), 0, 1);
    grid->addWidget(new QLabel("ячеек", box), 1, 1);
    address = new QLineEdit(box);
    address->setAccessibleName(title.trimmed() + ": начальный адрес");
    count = new QComboBox(box);
    count->setAccessibleName(title.trimmed() + ": кол-во ячеек");
    for (int i = 1; i <= 8; ++i) count->addItem(QString::number(i));
    grid->addWidget(address, 2, 0);
    grid->addWidget(count, 2, 1);
    return box;
}

}  // namespace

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
    blocks->addWidget(Block(" Блок 1 ", address1_, count1_, this));
    block2_ = Block(" Блок 2", address2_, count2_, this);
    blocks->addWidget(block2_);
    top->addLayout(blocks);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok_, 0, Qt::AlignHCenter);

    address1_->setText("0");
    address2_->setText("40");
    count2_->setEnabled(false);
    connect(count1_, &QComboBox::activated, this, [this](int index) { SetCount1(index + 1); });
    SetCount1(4);
    UpdateTexts();
    setFixedSize(sizeHint());
}

int AddressDialog::ChosenCount1() const {
    return count1_->currentIndex() + 1;
}

void AddressDialog::SetCount1(int n) {
    if (n < 1 || n > 8) return;
    count1_->setCurrentIndex(n - 1);
    if (n < 8) count2_->setCurrentIndex(8 - n - 1);
    block2_->setVisible(n < 8);
}

void AddressDialog::SetCount2(int n) {
    if (n >= 1 && n <= 8) count2_->setCurrentIndex(n - 1);
}

void AddressDialog::UpdateTexts() {
    cells_->setText(QString("Выберите 8 ячеек по ") +
                    (machine::CellSize(m_) == 4 ? "4 байта" : "8 байтов"));
    range_->setText(QString("Адреса ОЗУ: 0<= A <") + Q(machine::HexMin(machine::RamSize, 4)) + "h");
}

void AddressDialog::showEvent(QShowEvent* event) {
    UpdateTexts();
    QDialog::showEvent(event);
}

}  // namespace windows
