// The main window as a debugger: breakpoints on the code text's lines, a run at a speed a
// student can watch, and step back, driven through the menu, the margin and the speed box.
#include <QAccessible>
#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <chrono>

#include "fixture.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/code_text.h"
#include "simulator/windows/seams.h"
#include "simulator/windows/stops_window.h"

using machine::CoreState;

namespace {

// A comment line, then ADDI x6, x6, 1 (line 1, address 0); SW x6, 0x40(x0) (line 2, address 4);
// JAL x0, -8 (line 3, address 8): never ends.
const std::vector<std::string> kLoop = {"# loop", fixture::kEndless[0], fixture::kEndless[1],
                                        fixture::kEndless[2]};

void PutCursorOn(windows::MainWindow& w, int line) {
    w.Prog()->setTextCursor(QTextCursor(w.Prog()->document()->findBlockByNumber(line)));
}

// A left click in the breakpoint margin beside the line.
void ClickMargin(windows::MainWindow& w, int line) {
    windows::CodeText* code = w.Code();
    const QRect at = code->cursorRect(QTextCursor(code->document()->findBlockByNumber(line)));
    QTest::mouseClick(code->Margin(), Qt::LeftButton, {}, QPoint(5, at.center().y()));
}

int64_t Word40(fixture::Program& p) {
    return machine::ReadMem(*p.m, 0x40, 4, machine::ReadKind::Signed);
}

void SetSpeed(fixture::Program& p, const QString& text) {
    QComboBox* box = p.form().SpeedBox();
    box->setCurrentIndex(box->findText(text));
}

}  // namespace

class DebuggerTest : public QObject {
    Q_OBJECT
  private slots:
    void TheMenuAndTheKeysOfTheNewCommands() {
        fixture::Program p;
        QCOMPARE(fixture::MenuTexts(p.form(), "Запуск"),
                 QStringList({"с начала", "продолжить", "1 инструкция", "шаг назад", "",
                              "шаг с обходом", "выполнить до возврата", "назад до остановки",
                              "назад до записи...", "",
                              "точка останова", "убрать все точки", "", "пауза", "остановить",
                              "", "сброс PC", "сброс машины"}));
        QCOMPARE(p.form().Find("пауза")->shortcut(), QKeySequence(Qt::Key_Pause));
        QCOMPARE(p.form().Find("шаг назад")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
        QCOMPARE(p.form().Find("точка останова")->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(p.form().Find("убрать все точки")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
        QVERIFY(!p.form().Find("шаг назад")->isEnabled());  // nothing to undo yet
    }

    // F2 and the margin toggle a breakpoint on a line with an instruction only; a run stops
    // before it with the core still running, and "продолжить" and F7 go on from there.
    void BreakpointsStopARunBeforeTheirInstruction() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", kLoop)};
        p.Trigger("загрузить...");
        windows::CodeText* code = p.form().Code();
        PutCursorOn(p.form(), 0);
        p.Trigger("точка останова");  // the comment: nothing
        QVERIFY(!p.m->breakpoints.Any());
        PutCursorOn(p.form(), 2);
        p.Trigger("точка останова");
        QVERIFY(p.m->breakpoints.Has(4));
        QVERIFY(code->HasBreakpointMark(2));
        QVERIFY(!code->HasBreakpointMark(1));
        ClickMargin(p.form(), 3);  // on, then off again by a second click
        QVERIFY(p.m->breakpoints.Has(8));
        ClickMargin(p.form(), 3);
        QVERIFY(!p.m->breakpoints.Has(8));
        QCOMPARE(p.m->breakpoints.Count(), 1);

        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().PC, int64_t{4});
        QCOMPARE(p.form().HighlightedLine(), 2);
        QCOMPARE(p.core0().x[6], int64_t{1});
        QCOMPARE(Word40(p), int64_t{0});  // the SW has not run
        QCOMPARE(p.app->coreWindow().Field(6)->text(), QString("00 00 00 01"));
        QVERIFY(p.app->coreWindow().Marked(6));
        p.Trigger("продолжить");  // round once more, stopping at the same breakpoint
        QCOMPARE(p.core0().PC, int64_t{4});
        QCOMPARE(p.core0().x[6], int64_t{2});
        QCOMPARE(Word40(p), int64_t{1});
        QCOMPARE(p.app->memoryWindow().Model().ContentsText(0x40 / 4), QString("00 00 00 01 "));
        p.Trigger("1 инструкция");
        QCOMPARE(p.core0().PC, int64_t{8});
        QCOMPARE(Word40(p), int64_t{2});
        QCOMPARE(p.form().HighlightedLine(), 3);

        // They stay with the program through "сброс PC", the width, "код ==> ОЗУ" and
        // "сброс машины", and go with another file.
        p.Trigger("сброс PC");
        p.form().Rv64Box()->setChecked(true);
        p.Trigger("код ==> ОЗУ");
        p.Trigger("сброс машины");
        QVERIFY(p.m->breakpoints.Has(4));
        QVERIFY(code->HasBreakpointMark(2));
        p.Trigger("с начала");
        QCOMPARE(p.core0().PC, int64_t{4});
        QCOMPARE(p.core0().state, CoreState::Running);
        p.Trigger("убрать все точки");
        QVERIFY(!p.m->breakpoints.Any());
        QVERIFY(!code->HasBreakpointMark(2));
        p.Trigger("точка останова");  // the cursor is still on line 2
        QVERIFY(p.m->breakpoints.Has(4));
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QVERIFY(!p.m->breakpoints.Any());
        p.Trigger("с начала");  // no breakpoint: the program ends
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        p.form().Rv64Box()->setChecked(false);
    }

    // Every step undone in turn: the machine, the report and the windows as before it; at the
    // start the command is disabled.
    void StepBackUndoesEachCycleAndWhatTheWindowsShow() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QAction* back = p.form().Find("шаг назад");
        QVERIFY(!back->isEnabled());
        std::vector<std::vector<std::string>> reports{p.Report()};
        for (int i = 0; i < 3; ++i) {
            p.Trigger("1 инструкция");
            reports.push_back(p.Report());
            QVERIFY(back->isEnabled());
        }
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        p.Trigger("шаг назад");  // the ECALL
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().PC, int64_t{8});
        QCOMPARE(p.form().HighlightedLine(), 2);
        QCOMPARE(p.Report(), reports[2]);
        p.Trigger("шаг назад");  // the SW
        QCOMPARE(p.m->RAM[0x100], uint8_t{0});
        QCOMPARE(p.app->memoryWindow().Model().ContentsText(0x100 / 4), QString("00 00 00 00 "));
        QCOMPARE(p.Report(), reports[1]);
        p.Trigger("шаг назад");  // the ADDI
        QCOMPARE(p.core0().x[6], int64_t{0});
        QCOMPARE(p.app->coreWindow().Field(6)->text(), QString("00 00 00 00"));
        QVERIFY(p.app->coreWindow().Marked(6));
        QCOMPARE(p.app->watchWindow().Registers()->item(1, 3)->text(), QString("00 00 00 00"));
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QCOMPARE(p.Report(), reports[0]);
        QVERIFY(!back->isEnabled());
        p.Trigger("шаг назад");  // disabled: nothing happens
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);

        // A fault is undone too: its error text and the report's "#####" line go.
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        p.Trigger("шаг назад");
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().x[6], int64_t{5});
    }

    void CommandsThatChangeTheMachineStartANewHistory() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QAction* back = p.form().Find("шаг назад");
        const std::vector<std::function<void()>> commands = {
            [&] { p.Trigger("сброс PC"); },
            [&] { p.form().Rv64Box()->setChecked(!p.form().Rv64Box()->isChecked()); },
            [&] { p.Trigger("код ==> ОЗУ"); },
            [&] { p.Trigger("сброс машины"); },
            [&] { p.app->coreWindow().Input(); },
            [&] {
                p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
                p.Trigger("загрузить...");
            },
        };
        for (size_t i = 0; i < commands.size(); ++i) {
            p.Trigger("сброс PC");
            p.Trigger("1 инструкция");
            QVERIFY(back->isEnabled());
            commands[i]();
            emit fixture::MenuOf(p.form(), "Запуск")->aboutToShow();
            QVERIFY2(!back->isEnabled(), std::to_string(i).c_str());
            const int64_t pc = p.core0().PC;
            p.Trigger("шаг назад");
            QCOMPARE(p.core0().PC, pc);
        }
        p.form().Rv64Box()->setChecked(false);
    }

    // "пауза" (its key, menu item or button) during a run at full speed and during a watched
    // run: the run returns after an instruction with the core still running, and "1 инструкция",
    // "шаг назад" and "продолжить" go on from there. The status line says what happened in words.
    void PauseStopsARunThatGoesOnLater() {
        for (const QString& speed : {QString("макс."), QString("100")}) {
            QTemporaryDir dir;
            fixture::Program p;
            p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", kLoop)};
            p.Trigger("загрузить...");
            SetSpeed(p, speed);
            QVERIFY(!p.form().PauseButton()->isEnabled());
            bool enabledDuringRun = false;
            p.pump.calls = 0;
            p.pump.onCall = [&](long calls) {
                if (calls != 30) return;
                enabledDuringRun = p.form().PauseButton()->isEnabled();
                p.form().PauseButton()->click();
            };
            p.Trigger("с начала");
            p.pump.onCall = nullptr;
            QVERIFY(enabledDuringRun);
            QCOMPARE(p.core0().state, CoreState::Running);
            QVERIFY(p.m->Paused);
            QVERIFY(!p.form().PauseButton()->isEnabled());
            const QString status = p.form().StatusLine()->text();
            QVERIFY2(status.startsWith("пауза"), qPrintable(status));
            QVERIFY2(status.contains("Shift+F9"), qPrintable(status));
            const int64_t pc = p.core0().PC, x6 = p.core0().x[6];
            p.Trigger("1 инструкция");
            QCOMPARE(p.core0().state, CoreState::Running);
            QCOMPARE(p.core0().PC, pc == 8 ? int64_t{0} : pc + 4);
            p.Trigger("шаг назад");
            QCOMPARE(p.core0().PC, pc);
            QCOMPARE(p.core0().x[6], x6);
            p.pump.calls = 0;
            p.pump.onCall = [&](long calls) {
                if (calls == 30) p.Trigger("пауза");
            };
            p.Trigger("продолжить");
            p.pump.onCall = nullptr;
            QCOMPARE(p.core0().state, CoreState::Running);
            QVERIFY(p.core0().x[6] > x6);
            // Without a run, "пауза" does nothing.
            p.Trigger("пауза");
            p.Trigger("1 инструкция");
            QCOMPARE(p.core0().state, CoreState::Running);
            SetSpeed(p, "макс.");  // the remembered choice as the other tests expect it
        }
    }

    // The status line of the main window: the state in words, the PC, the instructions run since
    // the start and why the program stopped.
    void TheStatusLineSaysTheStateInWords() {
        QTemporaryDir dir;
        fixture::Program p;
        const auto status = [&p] { return p.form().StatusLine()->text(); };
        QVERIFY2(status().startsWith("нет программы"), qPrintable(status()));
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QVERIFY2(status().startsWith("готово к старту"), qPrintable(status()));
        QVERIFY2(status().contains("PC: 00 00 00 00"), qPrintable(status()));
        p.Trigger("1 инструкция");
        QVERIFY2(status().startsWith("пауза"), qPrintable(status()));
        QVERIFY2(status().contains("PC: 00 00 00 04"), qPrintable(status()));
        QVERIFY2(status().contains("инструкций выполнено: 1"), qPrintable(status()));
        p.Trigger("продолжить");
        QVERIFY2(status().startsWith("нормальное завершение"), qPrintable(status()));
        QVERIFY2(status().contains("ECALL"), qPrintable(status()));
        QVERIFY2(status().contains("инструкций выполнено: 3"), qPrintable(status()));

        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", kLoop)};
        p.Trigger("загрузить...");
        PutCursorOn(p.form(), 2);
        p.Trigger("точка останова");
        p.Trigger("с начала");
        QVERIFY2(status().startsWith("остановлена на точке останова"), qPrintable(status()));
        QVERIFY2(status().contains("строка 3"), qPrintable(status()));
        p.Trigger("убрать все точки");
        p.pump.calls = 0;
        p.pump.onCall = [&](long calls) {
            if (calls == 20) p.form().Stop();
        };
        p.Trigger("продолжить");
        p.pump.onCall = nullptr;
        QVERIFY2(status().startsWith("аварийное завершение"), qPrintable(status()));
        QVERIFY2(status().contains("остановлена командой \"остановить\""), qPrintable(status()));
    }

    // The line of the PC is scrolled into view, whole, after a run to its end, a breakpoint, a
    // step back and a step, in a code box of a few lines; the cursor stays where it was.
    void ThePcLineIsAlwaysInViewWhole() {
        QTemporaryDir dir;
        std::vector<std::string> code = {"# a long run of ADDI x6, x6, 1"};
        for (int i = 0; i < 120; ++i) code.push_back("00 13 03 13");
        code.push_back("00 00 00 73");
        fixture::Program p;
        p.form().resize(640, 300);
        QApplication::processEvents();
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "long.COD", code)};
        p.Trigger("загрузить...");
        windows::CodeText* text = p.form().Code();
        const auto inView = [&] {
            const int line = p.form().HighlightedLine();
            return line >= 0 && text->LineWhollyInView(line);
        };
        PutCursorOn(p.form(), 1);
        p.Trigger("с начала");
        QCOMPARE(p.form().HighlightedLine(), 121);
        QVERIFY(inView());
        QCOMPARE(text->textCursor().blockNumber(), 1);
        for (int i = 0; i < 40; ++i) p.Trigger("шаг назад");
        QCOMPARE(p.form().HighlightedLine(), 82);
        QVERIFY(inView());
        PutCursorOn(p.form(), 110);
        p.Trigger("точка останова");
        text->verticalScrollBar()->setValue(0);
        p.Trigger("с начала");
        QCOMPARE(p.form().HighlightedLine(), 110);
        QVERIFY(inView());
        text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
        p.Trigger("сброс PC");
        QCOMPARE(p.form().HighlightedLine(), 1);
        QVERIFY(inView());
        for (int step = 0; step < 30; ++step) {
            p.Trigger("1 инструкция");
            QVERIFY2(inView(), qPrintable(QString::number(step)));
        }
    }

    // A run at full speed stopped by "остановить": the last cycles are undone one by one,
    // each leaving x6 and the stored word as the loop had them.
    void StepBackAfterARunAtFullSpeed() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", kLoop)};
        p.Trigger("загрузить...");
        p.pump.calls = 0;
        p.pump.onCall = [&](long calls) {
            if (calls == 2000) p.form().Stop();
        };
        p.Trigger("с начала");
        p.pump.onCall = nullptr;
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        for (int i = 0; i < 300; ++i) {
            p.Trigger("шаг назад");
            QCOMPARE(p.core0().state, CoreState::Running);
            const int64_t x6 = p.core0().x[6];
            switch (p.core0().PC) {
                case 0:  // before the ADDI: the SW of the round before stored x6
                case 8:
                    QCOMPARE(Word40(p), x6);
                    break;
                case 4:
                    QCOMPARE(Word40(p), x6 - 1);
                    break;
                default:
                    QFAIL("PC outside the loop");
            }
        }
        QVERIFY(p.form().Find("шаг назад")->isEnabled());
    }

    // The speed box: its choices, "макс." by default, remembered between starts.
    void TheSpeedChoiceIsRemembered() {
        {
            fixture::Program p;
            QComboBox* box = p.form().SpeedBox();
            QCOMPARE(box->accessibleName(), QString("скорость"));
            QStringList items;
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
            QCOMPARE(items, QStringList({"1", "2", "5", "10", "25", "100", "макс."}));
            QCOMPARE(box->currentText(), QString("макс."));
            QCOMPARE(p.form().Speed(), 0);
            SetSpeed(p, "25");
            QCOMPARE(p.form().Speed(), 25);
        }
        fixture::Program again;
        QCOMPARE(again.form().SpeedBox()->currentText(), QString("25"));
        SetSpeed(again, "макс.");
    }

    // At a watchable speed every cycle shows as a step does; breakpoints, "остановить",
    // "продолжить" and closing work as during any run.
    void AWatchedRunShowsEveryInstruction() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        SetSpeed(p, "100");
        // What the windows show at the event passes of the run.
        QStringList seen;
        p.pump.onCall = [&](long) {
            const QString line = QString::number(p.form().HighlightedLine());
            const QString x6 = p.app->coreWindow().Field(6)->text();
            const QString entry = line + " " + x6;
            if (seen.isEmpty() || seen.last() != entry) seen << entry;
        };
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        QCOMPARE(seen, QStringList({"1 00 00 00 05", "2 00 00 00 05"}));
        QCOMPARE(p.app->memoryWindow().Model().ContentsText(0x100 / 4), QString("00 00 00 05 "));

        // A breakpoint stops it; "продолжить" goes round once more; "остановить" ends it.
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", kLoop)};
        p.Trigger("загрузить...");
        PutCursorOn(p.form(), 2);
        p.Trigger("точка останова");
        p.pump.onCall = nullptr;
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().PC, int64_t{4});
        const int64_t first = p.core0().x[6];  // x6 goes on from what the last program left
        p.Trigger("продолжить");
        QCOMPARE(p.core0().x[6], first + 1);
        QCOMPARE(p.core0().PC, int64_t{4});
        p.Trigger("убрать все точки");
        p.pump.calls = 0;
        p.pump.onCall = [&](long calls) {
            if (calls == 60) p.form().Stop();
        };
        p.Trigger("продолжить");
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        const int64_t stoppedAt = p.core0().x[6];
        QVERIFY(stoppedAt > first + 2);
        // Each cycle of the watched run can be undone.
        p.pump.onCall = nullptr;
        p.Trigger("шаг назад");
        QCOMPARE(p.core0().state, CoreState::Running);

        // Switched to full speed during the run: the rest runs at full speed (here up to the
        // pump's stop).
        p.Trigger("сброс PC");
        p.pump.calls = 0;
        p.pump.onCall = [&](long calls) {
            if (calls == 3) SetSpeed(p, "макс.");
            if (calls == 10) p.form().Stop();
        };
        p.Trigger("продолжить");
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);

        // Closing the main window ends a watched run.
        SetSpeed(p, "1");
        p.Trigger("сброс PC");
        p.pump.calls = 0;
        p.pump.onCall = [&](long calls) {
            if (calls == 2) p.form().close();
        };
        p.Trigger("продолжить");
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        p.pump.onCall = nullptr;
        SetSpeed(p, "макс.");
    }

    // The run's event pump lets the events in once a slice whether a cycle is fast or slow:
    // fast cycles run in long stretches between two looks at the clock, and once a cycle turns
    // slow the looks come every few calls again.
    void TheEventPumpKeepsItsSliceFastOrSlow() {
        using namespace std::chrono;
        int passes = 0;
        windows::SlicedEventPump pump([&] { ++passes; }, milliseconds(10), 4);
        uint64_t longest = 0;
        auto start = steady_clock::now();
        while (steady_clock::now() - start < milliseconds(55)) {
            longest = std::max(longest, pump.CyclesUntilEvents());
            pump.ProcessEvents();
        }
        QCOMPARE(longest, uint64_t{windows::SlicedEventPump::kMostBetweenLooks});
        QVERIFY2(passes >= 1 && passes <= 6, qPrintable(QString::number(passes)));
        // Cycles of 5 microseconds (the report on): the first look comes late, after the
        // calls a fast run had earned, and brings the looks back to a quarter of a slice
        // apart at most (500 cycles).
        passes = 0;
        start = steady_clock::now();
        while (passes < 3 && steady_clock::now() - start < seconds(10)) {
            const auto cycle = steady_clock::now();
            while (steady_clock::now() - cycle < microseconds(5)) {
            }
            pump.ProcessEvents();
        }
        QCOMPARE(passes, 3);
        QVERIFY2(pump.CyclesUntilEvents() <= 512,
                 qPrintable(QString::number(pump.CyclesUntilEvents())));
    }

    // A cell of the memory window watched for writes stops a run, at full speed and at a
    // watchable one, right after the store; the status line says which instruction wrote what.
    // A condition from the stops window stops after the instruction that made it true; rows
    // are deleted, and the run then goes to its end.
    void WatchpointsAndConditionsFromTheWindows() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        windows::StopsWindow& stops = p.app->stopsWindow();
        QTableWidget* list = stops.List();
        QCOMPARE(list->rowCount(), 0);

        p.app->memoryWindow().Watch(0x100 / 4, machine::WatchKind::Write);  // W: row 64
        QVERIFY(stops.isVisible());
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, windows::StopsWindow::Kind)->text(), QString("запись в память"));
        QCOMPARE(list->item(0, windows::StopsWindow::Where)->text(),
                 QString("0x0100 (256), байт: 4"));
        // The second run finds the 5 the first one stored ("с начала" keeps RAM).
        const QString wrote = "инструкция по адресу 0x0004 (4) записала 4 байт в 0x0100 (256): "
                              "было 00 00 00 %1, стало 00 00 00 05 = 5";
        for (const char* speed : {"макс.", "100"}) {
            const QString was = QString(speed) == "100" ? "05 = 5" : "00 = 0";
            SetSpeed(p, speed);
            p.Trigger("с начала");
            QCOMPARE(p.core0().PC, int64_t{8});
            QCOMPARE(p.core0().state, CoreState::Running);
            QVERIFY2(p.form().StatusLine()->text().contains(wrote.arg(was)),
                     qPrintable(p.form().StatusLine()->text()));
            p.Trigger("продолжить");
            QCOMPARE(p.core0().state, CoreState::NormalEnd);
        }
        SetSpeed(p, "макс.");

        // Switched off in the list: the run does not stop.
        list->item(0, windows::StopsWindow::On)->setCheckState(Qt::Unchecked);
        QVERIFY(!p.m->watchpoints.Any());
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        list->selectRow(0);
        stops.DeleteSelected();
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(p.m->watchpoints.Ranges().empty());

        // A condition: a wrong one is refused with the parser's message; one that becomes true
        // with the ADDI (x6 is 5 already from the runs before) stops after it.
        auto answer = [&p](const QString& condition) {
            p.dialogs.onModal = [condition](QDialog& d) {
                d.findChild<QLineEdit*>("condition")->setText(condition);
                d.accept();
            };
        };
        answer("x6 ==");
        stops.AskCondition();
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(p.messages.shown.back().kind, std::string("error"));
        answer("pc == 4 && x6 == 5");
        stops.AskCondition();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, windows::StopsWindow::Kind)->text(), QString("остановиться, когда"));
        QCOMPARE(list->item(0, windows::StopsWindow::Condition)->text(),
                 QString("pc == 4 && x6 == 5"));
        p.Trigger("с начала");
        QCOMPARE(p.core0().PC, int64_t{4});
        QVERIFY2(p.form().StatusLine()->text().contains(
                     "условие выполнилось после инструкции по адресу 0x0000 (0)"),
                 qPrintable(p.form().StatusLine()->text()));
        QCOMPARE(list->item(0, windows::StopsWindow::Hits)->text(), QString("1"));
        // Deleted with its key; the breakpoints of the code are listed too and deleted alike.
        list->selectRow(0);
        stops.DeleteSelected();
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        ClickMargin(p.form(), 1);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, windows::StopsWindow::Kind)->text(), QString("точка останова"));
        list->selectRow(0);
        stops.DeleteSelected();
        QVERIFY(!p.m->breakpoints.Any());
        // The watch window's memory rows add watched cells too (its first block starts at 0).
        p.app->watchWindow().Watch(0, machine::WatchKind::Read);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, windows::StopsWindow::Kind)->text(), QString("чтение памяти"));
        QCOMPARE(list->item(0, windows::StopsWindow::Where)->text(), QString("0x0000 (0), байт: 4"));
    }

    // A call: step into it, the call stack names the function from the source beside the code
    // file, step out returns; step over runs the call as one step; "назад до записи" and "назад
    // до остановки" go back to where a value was written and to a breakpoint.
    void CallsStepsAndRunningBackwards() {
        QTemporaryDir dir;
        fixture::Program p;
        const std::vector<std::string> code = {
            "00 10 05 13 # Line 1; PC=0",  "00 C0 00 EF # Line 2; PC=4",
            "00 05 05 93 # Line 3; PC=8",  "00 00 00 73 # Line 4; PC=12",
            "00 55 05 13 # Line 5; PC=16", "00 00 80 67 # Line 6; PC=20"};
        fixture::WriteFile(dir, "c.ASM",
                           {"        ADDI x10, x0, 1", "        JAL x1, f", "        ADDI x11, x10, 0",
                            "        ECALL", "f:      ADDI x10, x10, 5", "        JALR x0, 0(x1)"});
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "c.COD", code)};
        p.Trigger("загрузить...");
        p.Trigger("1 инструкция");
        p.Trigger("1 инструкция");
        QCOMPARE(p.core0().PC, int64_t{16});
        p.Trigger("стек вызовов");
        QTableWidget* frames = p.form().CallStack()->List();
        QCOMPARE(frames->rowCount(), 1);
        QCOMPARE(frames->item(0, 0)->text(), QString("f  (0x0010)"));
        QCOMPARE(frames->item(0, 1)->text(), QString("0x0008"));
        p.Trigger("выполнить до возврата");
        QCOMPARE(p.core0().PC, int64_t{8});
        QCOMPARE(frames->rowCount(), 0);

        p.Trigger("с начала");
        p.Trigger("сброс PC");
        p.Trigger("1 инструкция");
        p.Trigger("шаг с обходом");
        QCOMPARE(p.core0().PC, int64_t{8});
        QCOMPARE(p.core0().x[10], int64_t{6});
        // Where did x10's 6 come from? The ADDI in f.
        p.dialogs.onModal = [](QDialog& d) {
            d.findChild<QLineEdit*>("what")->setText("a0");
            d.accept();
        };
        p.Trigger("назад до записи...");
        QCOMPARE(p.core0().PC, int64_t{16});
        QCOMPARE(p.core0().x[10], int64_t{1});

        // Run to the end, then back to the breakpoint put on f.
        p.Trigger("продолжить");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        ClickMargin(p.form(), 4);
        p.Trigger("назад до остановки");
        QCOMPARE(p.core0().PC, int64_t{16});
        QCOMPARE(p.core0().state, CoreState::Running);
        // Something that is neither a register nor an address: said, nothing moves.
        p.dialogs.onModal = [](QDialog& d) {
            d.findChild<QLineEdit*>("what")->setText("x99");
            d.accept();
        };
        const size_t boxes = p.messages.shown.size();
        p.Trigger("назад до записи...");
        QCOMPARE(p.messages.shown.size(), boxes + 1);
        QCOMPARE(p.core0().PC, int64_t{16});
    }

    // The stops are kept with the watch settings (.wat): after the eleven lines, only when there
    // are any; loading the file brings them back, and a damaged stop line changes nothing.
    void StopsAreSavedAndLoadedWithTheSettings() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        ClickMargin(p.form(), 1);
        p.app->memoryWindow().Watch(0x100 / 4, machine::WatchKind::Both);
        p.dialogs.onModal = [](QDialog& d) {
            d.findChild<QLineEdit*>("condition")->setText("x6 == 5");
            d.findChild<QSpinBox*>("hitCount")->setValue(3);
            d.accept();
        };
        p.app->stopsWindow().AskCondition();
        const std::string path = dir.filePath("s.wat").toStdString();
        p.dialogs.saveAnswer = path;
        p.Trigger("сохранить .WAT ...");
        std::vector<std::string> lines;
        std::string error;
        QVERIFY(common::ReadTextLines(path, lines, error));
        QCOMPARE(lines.size(), size_t{15});
        QCOMPARE(lines[11], std::string("=== stops"));
        QCOMPARE(lines[12], std::string("break 4"));
        QCOMPARE(lines[13], std::string("watch 256 4 rw 1"));
        QCOMPARE(lines[14], std::string("condition -1 3 1 x6 == 5"));

        p.Trigger("убрать все точки");
        p.m->watchpoints.Clear();
        p.m->conditions.Clear();
        p.dialogs.openAnswers = {path};
        p.Trigger("загрузить .WAT ...");
        QVERIFY(p.m->breakpoints.Has(4));
        QCOMPARE(p.m->watchpoints.Ranges().size(), size_t{1});
        QCOMPARE(p.m->conditions.List().size(), size_t{1});
        QCOMPARE(p.m->conditions.List()[0].hitCount, 3);
        QCOMPARE(p.app->stopsWindow().List()->rowCount(), 3);

        // A line that is no stop: said with its line, the stops as they were.
        lines[14] = "condition -1 3 1 x6 ==";
        QVERIFY(common::WriteTextLines(path, lines, error));
        p.m->watchpoints.Clear();
        const size_t boxes = p.messages.shown.size();
        p.dialogs.openAnswers = {path};
        p.Trigger("загрузить .WAT ...");
        QCOMPARE(p.messages.shown.size(), boxes + 1);
        QVERIFY(p.messages.shown.back().text.find("строка 15") != std::string::npos);
        QVERIFY(p.m->watchpoints.Ranges().empty());
        QCOMPARE(p.m->conditions.List().size(), size_t{1});
    }
};

QObject* NewDebuggerTest() {
    return new DebuggerTest;
}

#include "debugger_test.moc"
