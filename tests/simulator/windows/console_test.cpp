// The console and the ECALL choice: a program that reads waits for the student's line without
// holding the windows, goes on when Enter sends it, and prints into the console; step back takes
// the output back, "с начала" empties it, "остановить" ends a program that waits; the choices
// "ECALL: ... сервисы" and "M" are remembered.
#include <QSettings>

#include "fixture.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/console_window.h"
#include "simulator/windows/ecall_choice.h"
#include "simulator/windows/needs_notice.h"

using machine::CoreState;

namespace {

// a7 = 5, ECALL (read integer); a0 += 1; a7 = 1, ECALL (print integer); a7 = 10, ECALL (exit).
const std::vector<std::string> kReadPrint = {
    "00 50 08 93", "00 00 00 73", "00 15 05 13", "00 10 08 93",
    "00 00 00 73", "00 A0 08 93", "00 00 00 73",
};

class ConsoleTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;

    // A program with the services on and the reading program loaded.
    std::unique_ptr<fixture::Program> Loaded() {
        auto p = std::make_unique<fixture::Program>();
        p->app->consoleWindow().Ecall()->SetServices(true);
        p->dialogs.openAnswers = {fixture::WriteFile(dir_, "read.COD", kReadPrint)};
        p->Trigger("загрузить...");
        return p;
    }

  private slots:
    void cleanup() {
        // The choices are remembered: the next test starts from the defaults again.
        QSettings().remove(windows::kServicesSetting);
        QSettings().remove("machine/m");
    }

    void aReadWaitsForTheLineAndTheRunGoesOnWhenItIsSent() {
        auto p = Loaded();
        windows::ConsoleWindow& console = p->app->consoleWindow();
        QVERIFY(console.isVisible());
        QCOMPARE(p->core0().x[2], machine::RamSize);  // sp at the end of RAM

        p->Trigger("с начала");
        QVERIFY(p->m->WaitingForInput);
        QCOMPARE(p->core0().state, CoreState::Running);
        QCOMPARE(p->core0().PC, 4);
        p->app->Flush();
        QVERIFY2(console.Status()->text().contains("ждет ввода"),
                 qPrintable(console.Status()->text()));
        // The windows are not held: another command still works meanwhile.
        p->Trigger("showMemory");
        QVERIFY(p->app->memoryWindow().isVisible());

        console.Input()->setText("41");
        QTest::keyClick(console.Input(), Qt::Key_Return);
        QCOMPARE(p->core0().state, CoreState::NormalEnd);
        QCOMPARE(p->m->io->output, std::string("42"));
        QVERIFY(console.Input()->text().isEmpty());
        // The typed line shows where it was typed, then what the program wrote.
        QCOMPARE(console.Output()->toPlainText(), QString("41\n42"));
        QVERIFY2(console.Status()->text().contains("кодом 0"),
                 qPrintable(console.Status()->text()));

        // Step back takes the printed number back (the exit, a7 = 10, the print).
        for (int i = 0; i < 3; ++i) p->Trigger("шаг назад");
        QCOMPARE(p->m->io->output, std::string());
        QCOMPARE(console.Output()->toPlainText(), QString("41\n"));
        // A console closed meanwhile comes back when the program writes.
        console.close();
        p->Trigger("продолжить");
        QVERIFY(console.isVisible());
        QCOMPARE(console.Output()->toPlainText(), QString("41\n42"));

        // "с начала" empties the console, and the program waits again.
        p->Trigger("с начала");
        QVERIFY(p->m->WaitingForInput);
        QCOMPARE(console.Output()->toPlainText(), QString());
        // "остановить" ends a program that waits.
        p->Trigger("остановить");
        QCOMPARE(p->core0().state, CoreState::AbnormalEnd);
        p->app->Flush();
        QVERIFY(!console.Status()->text().contains("ждет ввода"));
    }

    void theEndOfInputEndsAReadIntegerWithItsMessage() {
        auto p = Loaded();
        windows::ConsoleWindow& console = p->app->consoleWindow();
        p->Trigger("с начала");
        QVERIFY(p->m->WaitingForInput);
        QTest::mouseClick(console.EndOfInput(), Qt::LeftButton);
        QCOMPARE(p->core0().state, CoreState::AbnormalEnd);
        QCOMPARE(std::string(p->m->ErrorText), std::string("ECALL, ввод целого: ввод кончился"));
    }

    void withoutServicesEcallEndsTheProgramAsBefore() {
        fixture::Program p;
        QCOMPARE(p.app->consoleWindow().Ecall()->List()->currentIndex(), 0);
        QVERIFY(!p.m->Services);
        p.dialogs.openAnswers = {fixture::WriteFile(dir_, "read.COD", kReadPrint)};
        p.Trigger("загрузить...");
        QCOMPARE(p.core0().x[2], 0);
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        QCOMPARE(p.core0().PC, 8);
        p.app->Flush();
        QVERIFY2(p.app->consoleWindow().Status()->text().contains("выключены"),
                 qPrintable(p.app->consoleWindow().Status()->text()));
    }

    void aLoadedProgramThatNeedsAChoiceIsOfferedItInOneLine() {
        fixture::Program p;
        windows::NeedsNotice* notice = p.form().Needs();
        // The reading program needs the services: offered, and the button turns them on.
        p.dialogs.openAnswers = {fixture::WriteFile(dir_, "read.COD", kReadPrint)};
        p.Trigger("загрузить...");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->Text()->text().contains("сервисы ECALL"),
                 qPrintable(notice->Text()->text()));
        QVERIFY(!notice->Text()->text().contains("(M)"));
        QVERIFY(p.messages.shown.empty());  // a line, not a box
        QTest::mouseClick(notice->TurnOnButton(), Qt::LeftButton);
        QVERIFY(!notice->isVisible());
        QVERIFY(p.m->Services);
        QCOMPARE(p.core0().x[2], machine::RamSize);  // the program starts with its stack
        // A program that needs nothing more is offered nothing; M and RVC are found too.
        p.dialogs.openAnswers = {fixture::WriteFile(dir_, "small.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QVERIFY(!notice->isVisible());
        // MUL a0, a0, t0; C.LI a7, 10; ECALL
        p.dialogs.openAnswers = {
            fixture::WriteFile(dir_, "mul.COD", {"02 55 05 33", "48 A9", "00 00 00 73"})};
        p.Trigger("загрузить...");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->Missing(), (common::ProgramNeeds{true, true, false}));
        QTest::mouseClick(notice->TurnOnButton(), Qt::LeftButton);
        QVERIFY(p.form().MBox()->isChecked() && p.m->ExtensionM);
        QVERIFY(p.form().RvcBox()->isChecked() && p.m->Rvc);
        QSettings().remove("machine/rvc");
    }

    void theChoicesAreRememberedAndTheConsoleIsAWindowOfTheProgram() {
        {
            fixture::Program p;
            p.app->consoleWindow().Ecall()->List()->setCurrentIndex(1);
            QVERIFY(p.m->Services);
            QVERIFY(!p.m->ExtensionM);
            p.form().MBox()->click();
            QVERIFY(p.m->ExtensionM);
            QVERIFY(p.app->Windows().contains(&p.app->consoleWindow()));
            p.app->consoleWindow().close();
            p.Trigger("showConsole");  // Ctrl+K
            QVERIFY(p.app->consoleWindow().isVisible());
        }
        fixture::Program again;
        QVERIFY(again.m->Services);
        QVERIFY(again.m->ExtensionM);
        QVERIFY(again.form().MBox()->isChecked());
        QCOMPARE(again.app->consoleWindow().Ecall()->List()->currentIndex(), 1);
    }
};

}  // namespace

QObject* NewConsoleTest() {
    return new ConsoleTest;
}

#include "console_test.moc"
