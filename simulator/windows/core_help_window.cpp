#include "simulator/windows/core_help_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "simulator/windows/state_circle.h"

namespace windows {

CoreHelpWindow::CoreHelpWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("help");
    setObjectName("help_c");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* note = new QPlainTextEdit(this);
    note->setReadOnly(true);
    note->setPlainText(
        "Флажок позволяет разрешить\n(или запретить) добавления\nк отчету о ходе выполнения\n"
        "программы.\nЕсли программы нет, то\nдобавлений не будет\nнезависимо от флажка.");
    note->setAccessibleName("флажок +в отчет");
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 8 + 12);
    top->addWidget(note);

    auto* states = new QGroupBox(" состояния ядра: ", this);
    auto* grid = new QGridLayout(states);
    using machine::CoreState;
    const CoreState kStates[] = {CoreState::NoProgram, CoreState::ReadyToStart, CoreState::Running,
                                 CoreState::NormalEnd, CoreState::AbnormalEnd};
    int row = 0;
    for (CoreState s : kStates) {
        auto* circle = new StateCircle(states);
        circle->SetState(s);
        circle->setAccessibleName(machine::StateLookOf(s).caption);
        auto* caption = new QLabel(machine::StateLookOf(s).caption, states);
        grid->addWidget(circle, row, 0);
        grid->addWidget(caption, row, 1);
        ++row;
    }
    top->addWidget(states);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok_, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint());
}

}  // namespace windows
