// The execution report window: its start-up state, the check boxes, the state circles
// through a program's life, and a view that renders only the lines on screen.
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

#include "fixture.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/report_view.h"
#include "simulator/windows/state_circle.h"

using machine::CoreState;

class ReportWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void StartUp() {
        fixture::Program p;
        windows::ReportWindow& proc = p.app->reportWindow();
        QCOMPARE(proc.windowTitle(), QString(" Ход выполнения инструкций"));
        QCOMPARE(proc.Report()->VisibleLines(), QStringList({"Отчет о выполнении инструкций"}));
        QVERIFY(proc.ClearBox()->isChecked());
        QVERIFY(proc.ReportBox(0)->isChecked());
        QCOMPARE(proc.Circle(0)->State(), CoreState::NoProgram);
        QCOMPARE(proc.Circle(0)->accessibleDescription(), QString("нет программы"));
        QVERIFY(!proc.Slot(0)->isHidden());
        for (int core = 1; core < machine::MaxCores; ++core) {
            QVERIFY(proc.Slot(core)->isHidden());
            QCOMPARE(proc.Slot(core)->title(), QString(" ядро %1 ").arg(core));
        }
        QCOMPARE(proc.Report()->focusPolicy(), Qt::ClickFocus);  // not reached by tab
    }

    void CirclesFollowTheCore() {
        QTemporaryDir dir;
        fixture::Program p;
        windows::StateCircle* circle = p.app->reportWindow().Circle(0);
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QCOMPARE(circle->State(), CoreState::ReadyToStart);
        CoreState during = CoreState::NoProgram;
        p.pump.onCall = [&](long) {
            if (during == CoreState::NoProgram) {
                p.app->Flush();
                during = circle->State();
            }
        };
        p.Trigger("с начала");
        QCOMPARE(during, CoreState::Running);
        QCOMPARE(circle->State(), CoreState::NormalEnd);
        QCOMPARE(circle->accessibleDescription(), QString("нормальное завершение"));
        // The report of the last cycle only ("очистка" ticked): the ECALL.
        QVERIFY(
            p.app->reportWindow().Report()->VisibleLines().first().startsWith("PC=0008, инструкция ECALL"));
        // The state in words, not by colour alone: a stop and a fault read differently.
        QCOMPARE(circle->toolTip(), QString("нормальное завершение\nсостояние ядра (см. Help)"));
        p.Trigger("сброс PC");
        p.Trigger("1 инструкция");
        p.Trigger("остановить");
        QCOMPARE(circle->toolTip(), QString("аварийное завершение\nсостояние ядра (см. Help)"));
    }

    void CheckBoxesSetTheFlags() {
        QTemporaryDir dir;
        fixture::Program p;
        windows::ReportWindow& proc = p.app->reportWindow();
        // At its natural size: the small offscreen screen gives it less room at start.
        proc.resize(proc.sizeHint());
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        proc.ClearBox()->click();
        QVERIFY(!p.m->ClearFlag);
        p.Trigger("с начала");
        const QStringList lines = proc.Report()->VisibleLines();
        QCOMPARE(lines.first(), QString("Отчет о выполнении инструкций"));
        QVERIFY(lines.contains("PC=0000, инструкция ADDI x6, x0, 5"));
        QVERIFY(lines.contains("PC=0004, инструкция SW x6, 256(x0)"));
        // Core 0 not reported: only the abnormal ends would show.
        proc.ReportBox(0)->click();
        QVERIFY(!p.m->ReportFlag[0]);
        proc.ClearBox()->click();
        p.form().Prog()->setPlainText("FF FF FF FF");
        p.Trigger("код ==> ОЗУ");
        p.Trigger("с начала");
        QCOMPARE(proc.Report()->VisibleLines(),
                 QStringList({"##### ядро 0: неверный код инструкции"}));
        QCOMPARE(proc.Circle(0)->State(), CoreState::AbnormalEnd);
    }

    void HelpIsModal() {
        fixture::Program p;
        bool modalWhenShown = false;
        p.dialogs.onModal = [&](QDialog& d) { modalWhenShown = d.isModal(); };
        p.app->reportWindow().HelpButton()->click();
        QCOMPARE(p.dialogs.modal, QStringList({"help_c"}));
        QVERIFY(modalWhenShown);
    }

    void AMillionInstructionReportShowsOnlyWhatIsOnScreen() {
        fixture::Program p;
        windows::ReportWindow& proc = p.app->reportWindow();
        proc.ClearBox()->click();
        machine::ClearProgram(*p.m);
        machine::LoadCode(*p.m, fixture::kEndless);
        machine::ResetPC(*p.m);
        p.pump.onCall = [&](long calls) {
            if (calls == 300000) machine::StopCores(*p.m);
        };
        p.Trigger("с начала");
        windows::ReportView* view = proc.Report();
        // 1 title line, then per instruction 4 lines and a separator.
        QCOMPARE(view->LineCount(), size_t{1 + 300000 * 5});
        const QStringList last = view->VisibleLines();
        QVERIFY(!last.isEmpty());
        QCOMPARE(last.last(), QString(last.last().size(), '='));  // follows the end
        view->verticalScrollBar()->setValue(1);
        QCOMPARE(view->VisibleLines().first(), QString("PC=0000, инструкция ADDI x6, x6, 1"));
        // Screen readers read the visible lines.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
        QVERIFY(a);
        QVERIFY(a->text(QAccessible::Value).startsWith("PC=0000, инструкция ADDI x6, x6, 1\n"));
        // ...through the text interface too, as screen readers on Linux ask for text.
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        const QString shown = view->VisibleLines().join('\n');
        QCOMPARE(text->characterCount(), int(shown.size()));
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QCOMPARE(text->text(0, 7), QString("PC=0000"));
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end),
                 QString("PC=0000, инструкция ADDI x6, x6, 1\n"));
        // The same lines as the rendered report.
        const std::vector<std::string>& all = p.m->report.Lines();
        QCOMPARE(all.size(), view->LineCount());
        QCOMPARE(view->VisibleLines()[1], QString::fromStdString(all[2]));
    }
};

QObject* NewReportWindowTest() {
    return new ReportWindowTest;
}

#include "report_window_test.moc"
