// From the keyboard to the machine: a program typed into the source editor, compiled with F9
// and saved with Ctrl+S runs in the simulator's machine with the expected registers.
#include <QTest>

#include "quillet_fixture.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

using namespace quillet_test;

// Types a short program into the editor, compiles it, saves the code and runs the saved file in a
// machine, so a break at one stage shows up as a wrong line count, error list, file or register.
// The stages depend on this order: the machine is given only what was read back from the file that
// Ctrl+S wrote.
class EndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void typedProgramRunsInTheMachine() {
        Program p;
        const QStringList program = {
            "# 5 + 4 + 3 + 2 + 1 with the other names of the registers",
            "        li   t0, 5        # counter",
            "        li   a0, 0",
            "loop:   add  a0, a0, t0",
            "        addi t0, t0, -1",
            "        bnez t0, loop",
            "        li   a1, 0x12345678",
            "        ecall",
        };
        for (const QString& line : program) {
            QTest::keyClicks(&p.editor(), line);
            QTest::keyClick(&p.editor(), Qt::Key_Return);
        }
        // Return ends each of the eight lines and leaves an empty ninth, which LineCount must not
        // count.
        QCOMPARE(p.editor().LineCount(), program.size());
        QTest::keyClick(&p.editor(), Qt::Key_F9);
        QCOMPARE(p.Errors(), std::vector<std::string>{"Ошибок нет"});

        const QString path = p.folder.Work("typed.COD");
        p.dialogs.saveAnswers = {path};
        QTest::keyClick(&p.editor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(p.dialogs.boxes.isEmpty());
        const std::vector<std::string> code = ReadLines(path);
        // The comment line gives no code, so the other seven give 6 + 2 = 8 lines.
        QCOMPARE(code.size(), std::size_t(8));  // the second LI needs two instructions

        auto m = std::make_unique<machine::Machine>();
        machine::ClearProgram(*m);
        QVERIFY(machine::LoadCode(*m, code));
        machine::ResetPC(*m);
        machine::RunProgram(*m);
        QCOMPARE(m->cores[0].state, machine::CoreState::NormalEnd);
        // Register 10 is a0, the sum 5 + 4 + 3 + 2 + 1 = 15; register 5 is t0, which is 0 once
        // bnez lets the loop end.
        QCOMPARE(machine::GetValue(*m, 0, 10), int64_t(15));
        QCOMPARE(machine::GetValue(*m, 0, 5), int64_t(0));
        QCOMPARE(machine::GetValue(*m, 0, 11), int64_t(0x12345678));
    }
};

QTEST_MAIN(EndToEndTest)
#include "quillet_end_to_end_test.moc"
