/*
 * Builds a fixed-size dialog with a note and a legend that pairs a circle for each core state with
 * its caption. The constructor makes the widgets without their wording; Retranslate fills in the
 * texts and fits the size to them, at first and again on each language change.
 */
#include "simulator/windows/core_help_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "simulator/windows/state_circle.h"

namespace windows {

CoreHelpWindow::CoreHelpWindow(const machine::Machine& m, QWidget* parent)
    : QDialog(parent), m_(m) {
    setWindowTitle("help");
    setObjectName("help_c");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    note_ = new QPlainTextEdit(this);
    note_->setReadOnly(true);
    top->addWidget(note_);

    states_ = new QGroupBox(this);
    auto* grid = new QGridLayout(states_);
    using machine::CoreState;
    const CoreState kStates[] = {CoreState::NoProgram, CoreState::ReadyToStart, CoreState::Running,
                                 CoreState::NormalEnd, CoreState::AbnormalEnd};
    int row = 0;
    for (CoreState s : kStates) {
        auto* circle = new StateCircle(states_);
        circle->SetState(s);
        auto* caption = new QLabel(states_);
        grid->addWidget(circle, row, 0);
        grid->addWidget(caption, row, 1);
        // Circle and caption share an index in the two vectors; Retranslate relies on that to pair
        // them.
        circles_.push_back(circle);
        captions_.push_back(caption);
        ++row;
    }
    top->addWidget(states_);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(ok_, 0, Qt::AlignHCenter);
    Retranslate();
}

void CoreHelpWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

void CoreHelpWindow::Retranslate() {
    setWindowTitle(tr("help"));
    note_->setPlainText(
        tr("Флажок позволяет разрешить\n(или запретить) добавления\nк отчету о ходе выполнения\n"
           "программы.\nЕсли программы нет, то\nдобавлений не будет\nнезависимо от флажка."));
    note_->setAccessibleName(tr("флажок +в отчет"));
    // As wide and as high as the note's lines: they differ from one language to another.
    int widest = 0, lines = 0;
    for (const QString& line : note_->toPlainText().split('\n')) {
        widest = std::max(widest, note_->fontMetrics().horizontalAdvance(line));
        ++lines;
    }
    // One spare line and 12 pixels are added: seven lines at a spacing of 16 give 16 * 8 + 12 =
    // 140. The width likewise adds the frame and document margin on both sides and 8 pixels.
    note_->setFixedHeight(note_->fontMetrics().lineSpacing() * (lines + 1) + 12);
    note_->setMinimumWidth(widest + 2 * (note_->frameWidth() +
                                         static_cast<int>(note_->document()->documentMargin())) + 8);
    states_->setTitle(tr(" состояния ядра: "));
    for (size_t i = 0; i < circles_.size(); ++i) {
        // The machine's texts are read afresh here, so they must already be in the new language
        // when the LanguageChange event arrives.
        circles_[i]->SetTexts(*m_.texts);
        const QString caption = machine::StateLookOf(circles_[i]->State(), *m_.texts).caption;
        circles_[i]->setAccessibleName(caption);
        captions_[i]->setText(caption);
    }
    // setFixedSize pins both limits, so those left from the previous language are released before
    // the new size is taken.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(sizeHint());
}

}  // namespace windows
