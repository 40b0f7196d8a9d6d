#include "assembler/windows/D_line_num.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

namespace quillet {

namespace {

constexpr int ClientWidth = 154;
constexpr int ClientHeight = 110;

}  // namespace

TD_line_number::TD_line_number(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("D_line_number");
    setWindowTitle(" Line number");
    setModal(true);
    Label1 = new QLabel("Label1", this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit("1", this);
    Edit1->setObjectName("Edit1");
    Edit1->setAccessibleName("номер строки");
    Label1->setBuddy(Edit1);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 1, 0);
    layout->addWidget(BitBtn1, 2, 0, Qt::AlignHCenter);
    setFixedSize(ClientWidth, ClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
    }
}

void TD_line_number::Prepare(int lineCount) {
    setWindowTitle("Ввод номера строки");
    Label1->setText("Строки: 1-" + QString::number(lineCount));
    Edit1->selectAll();
    Edit1->setFocus();
}

int AcceptedLineNumber(const QString& text, int lineCount) {
    if (text.isEmpty()) return 0;
    long long value = 0;
    for (QChar c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c.unicode() - '0');
        if (value > lineCount) return 0;
    }
    return static_cast<int>(value);
}

}  // namespace quillet
