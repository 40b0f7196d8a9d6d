/*
 * Builds the report view with a column of switches and core slots beside it, then places the
 * windows, creates those of further cores and sets the machine up. The check boxes write straight
 * into the machine's flags, while the circles change only when ShowState is called. Slots are made
 * for all MaxCores and the absent ones hidden, so loops over the arrays meet no null pointers.
 * Texts are set only in Retranslate, which runs once during construction and again at each
 * language change.
 */
#include "simulator/windows/report_window.h"

#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "simulator/machine/processor.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/report_view.h"
#include "simulator/windows/state_circle.h"

namespace windows {

// `cores` must already hold window 0, which is moved here and whose parent the further windows
// share. The machine is kept by reference and has to outlive this window.
ReportWindow::ReportWindow(machine::Machine& m, QWidget& mainWindow, std::vector<CoreWindow*>& cores, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_(m) {
    setObjectName("proc");
    // Comes before the view is made, so the factory is in place when Qt first asks for its
    // accessible object.
    InstallReportAccessibility();
    auto* top = new QHBoxLayout(this);
    report_ = new ReportView(m.report, this);
    report_->setObjectName("IReport");
    top->addWidget(report_, 1);

    auto* side = new QVBoxLayout;
    clear_ = new QCheckBox(this);
    clear_->setObjectName("CB_Clear");
    // Set before connecting, so showing the flag's present value does not write it back.
    clear_->setChecked(m.ClearFlag);
    connect(clear_, &QCheckBox::toggled, this, [this](bool on) { m_.ClearFlag = on; });
    side->addWidget(clear_);
    for (int core = 0; core < machine::MaxCores; ++core) {
        auto* slot = new QGroupBox(this);
        auto* row = new QHBoxLayout(slot);
        auto* box = new QCheckBox(slot);
        box->setObjectName(QString("cbC%1").arg(core));
        auto* circle = new StateCircle(slot);
        // Boxes are numbered from 0 and circles from 1: core 0 has cbC0 and Shape1.
        circle->setObjectName(QString("Shape%1").arg(core + 1));
        row->addWidget(box);
        row->addWidget(circle);
        side->addWidget(slot);
        slots_[static_cast<size_t>(core)] = slot;
        reportBoxes_[static_cast<size_t>(core)] = box;
        circles_[static_cast<size_t>(core)] = circle;
        if (core < machine::CoreCount) {
            box->setChecked(m.ReportFlag[static_cast<size_t>(core)]);
            connect(box, &QCheckBox::toggled, this,
                    [this, core](bool on) { m_.ReportFlag[static_cast<size_t>(core)] = on; });
        } else {
            slot->hide();  // no such core
        }
    }
    side->addStretch();
    help_ = new QPushButton(this);
    help_->setObjectName("BitBtn1");
    // Needs every widget it labels, so it follows the last of them. It also precedes the sizing
    // below, because the texts decide how wide the size hints are.
    Retranslate();
    connect(help_, &QPushButton::clicked, this, &ReportWindow::helpRequested);
    side->addWidget(help_);
    top->addLayout(side);
    // Its natural size where the screen has room; smaller on a small screen (window_layout.h).
    setMinimumSize(minimumSizeHint().expandedTo(QSize(300, 180)));
    resize(sizeHint());

    // Right edge of the screen, just below the main window; core window 0 at the left
    // edge at the same height, the windows of further cores 40 right and 30 down each.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1600, 1000);
    const int below = mainWindow.geometry().top() + mainWindow.height();
    // QRect::right() is the last pixel inside, hence the 1: on a screen from 0 to 1599, a window
    // 500 wide goes to x 1100. The width is final only after the resize above.
    move(screen.right() + 1 - width(), below);
    cores[0]->move(screen.left(), screen.top() + mainWindow.height());
    for (int core = 1; core < machine::CoreCount; ++core) {
        auto* w = new CoreWindow(m, core, cores[0]->parentWidget());
        // Each offset is taken from the window added last, so core 2 lies 80 right and 60 down
        // from core 0.
        w->move(cores.back()->pos() + QPoint(40, 30));
        cores.push_back(w);
    }
    machine::SetUpMachine(m);
    // Follows SetUpMachine so that the circles start from the state it leaves.
    for (int core = 0; core < machine::CoreCount; ++core) ShowState(core);
}

void ReportWindow::changeEvent(QEvent* event) {
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void ReportWindow::Retranslate() {
    setWindowTitle(tr(" Ход выполнения инструкций"));
    report_->setAccessibleName(tr("Ход выполнения инструкций"));
    clear_->setText(tr("очистка"));
    clear_->setToolTip(tr("удалять ли данные о предыдущих инструкциях"));
    for (int core = 0; core < machine::MaxCores; ++core) {
        const auto i = static_cast<size_t>(core);
        slots_[i]->setTitle(tr(" ядро %1 ").arg(core));
        reportBoxes_[i]->setText(tr("+в отчет"));
        reportBoxes_[i]->setToolTip(tr("добавлять ли данные о работе ядра (см. Help)"));
        circles_[i]->SetTexts(*m_.texts);
        circles_[i]->SetHint(tr("состояние ядра (см. Help)"));
        circles_[i]->setAccessibleName(tr("состояние ядра %1").arg(core));
    }
    help_->setText(tr("Help"));
    // The report's last lines in the language chosen; the lines already written stay as they are.
    report_->viewport()->update();
}

// Has to be called again after a core's state changes, as nothing here watches the machine.
void ReportWindow::ShowState(int core) {
    circles_[static_cast<size_t>(core)]->SetState(m_.cores[static_cast<size_t>(core)].state);
}

}  // namespace windows
