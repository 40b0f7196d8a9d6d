/*
 * Shows a call stack as a read-only table, one row per frame, with a note below for a list that is
 * empty or cut short. Show keeps a copy of the stack and the register width it was given. A change
 * of language can therefore fill the table again through Retranslate without asking the caller for
 * the data.
 */
#include "simulator/windows/call_stack_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "simulator/machine/hex.h"

namespace windows {

namespace {

QString Address(int64_t a) {
    return QString("0x%1").arg(QString::fromStdString(machine::HexMin(a, 4)));
}

}  // namespace

CallStackWindow::CallStackWindow(std::function<QString(int64_t)> nameOf, QWidget* parent)
    : QWidget(parent, Qt::Window), nameOf_(std::move(nameOf)) {
    setObjectName("callStack");
    auto* layout = new QVBoxLayout(this);
    list_ = new QTableWidget(0, 3, this);
    list_->setObjectName("callStackList");
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(list_, 1);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    layout->addWidget(note_);
    // Retranslate ends in Show, so the list and the note must both exist by now.
    Retranslate();
    resize(420, 220);
}

void CallStackWindow::Show(const machine::CallStackResult& stack, int width) {
    // When the call comes from Retranslate, `stack` is shown_ itself and this assigns it to
    // itself.
    shown_ = stack;
    width_ = width;
    list_->setRowCount(0);
    // The innermost call first, as a debugger lists them.
    for (auto it = stack.frames.rbegin(); it != stack.frames.rend(); ++it) {
        const int r = list_->rowCount();
        list_->insertRow(r);
        const QString name = nameOf_ ? nameOf_(it->target) : QString();
        list_->setItem(r, 0, new QTableWidgetItem(name.isEmpty() ? Address(it->target)
                                                                 : name + "  (" + Address(it->target) + ")"));
        list_->setItem(r, 1, new QTableWidgetItem(Address(it->returnAddress)));
        // The width is in bits and HexBytes is given bytes: 32 makes 4.
        list_->setItem(r, 2, new QTableWidgetItem(
                                 QString::fromStdString(machine::HexBytes(width / 8, it->sp))));
    }
    list_->resizeColumnsToContents();
    // Tested before the empty list: with part of the history gone, no frames does not mean that no
    // calls were made.
    if (!stack.complete) {
        note_->setText(tr("Вызовы, сделанные раньше, чем помнит история шагов назад, не показаны."));
    } else if (stack.frames.empty()) {
        note_->setText(tr("Вызовов нет: выполняется код вне функций."));
    } else {
        note_->clear();
    }
}

void CallStackWindow::Retranslate() {
    setWindowTitle(tr("Стек вызовов"));
    list_->setHorizontalHeaderLabels({tr("функция"), tr("возврат на"), tr("sp при вызове")});
    list_->setAccessibleName(tr("Стек вызовов"));
    // Cell texts and the note are made in Show, so they change language only by being filled
    // again.
    Show(shown_, width_);
}

void CallStackWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

}  // namespace windows
