// The main window's commands, driven as a user would through the menu actions.
#include <QMap>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

#include "desktop/contrast.h"
#include "fixture.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/code_text.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/watch_window.h"

using machine::CoreState;

// Drives the whole program offscreen through its menu actions, buttons and keys, then compares the
// machine's state with what the windows show. Qt Test runs the private slots as tests, and a slot
// ending in _data supplies the rows for the slot of the same name. The usual path is to write a
// code file into a temporary folder, queue its path in dialogs.openAnswers, call Trigger by action
// name and check registers, RAM, window texts and recorded messages. Each Program has its own
// machine, but choices such as ABI names and RVC are remembered by the next one, so tests that
// change them toggle them back.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Nothing is triggered here: the checks cover what construction and the first showing leave
    // behind, including that no message box appeared. The menu lists are compared whole, so an
    // added, renamed or moved item must be changed here too.
    void StartUpShowsEveryWindowAndTheSystemInformation() {
        fixture::Program p;
        // The 26 characters include the leading space and the full stop; the rest of the caption
        // is left unchecked.
        QCOMPARE(p.form().windowTitle().left(26), QString(" Учебный симулятор RISC-V."));
        QCOMPARE(
            p.form().SystemInfo()->toPlainText().split('\n'),
            QStringList({"Системная информация:", " ", "макс. кол. ядер: 5", "ядер в наличии: 1",
                         "объем ОЗУ (байт): 4096", "макс. разряд. (бит): 64"}));
        QVERIFY(p.app->coreWindow().isVisible());
        QVERIFY(p.app->memoryWindow().isVisible());
        QVERIFY(p.app->watchWindow().isVisible());
        QVERIFY(p.app->reportWindow().isVisible());
        QVERIFY(!p.app->registerHelpWindow().isVisible());
        QCOMPARE(p.form().WidthLabel()->text(), QString("32-bit mode"));
        // The 32-bit box is ticked and disabled, so it only shows the mode. The width is switched
        // through the 64-bit box, as TheWidthSwitch does.
        QVERIFY(p.form().Rv32Box()->isChecked() && !p.form().Rv32Box()->isEnabled());
        // The first showing applied the dialog's blocks.
        const windows::WatchBlocks b = p.app->watchWindow().Blocks();
        // Each block is a start address and a cell count: four cells from 0 and four from 64. The
        // extra parentheses keep the macro from taking the commas inside the braces as argument
        // separators.
        QCOMPARE((std::vector<int>{b.A1, b.C1, b.A2, b.C2}), (std::vector<int>{0, 4, 64, 4}));
        QVERIFY(p.messages.shown.empty());
        // The menu in order, separators as empty texts.
        QCOMPARE(fixture::MenuTexts(p.form(), "Файл"),
                 QStringList({"загрузить...", "код ==> ОЗУ", "", "загрузить .WAT ...",
                              "сохранить .WAT ...", "", "сохранить трассу...", "", "Выход"}));
        QCOMPARE(fixture::MenuTexts(p.form(), "Запуск"),
                 QStringList(
                     {"с начала", "продолжить", "1 инструкция", "шаг назад", "",
                              "шаг с обходом", "выполнить до возврата", "назад до остановки",
                              "назад до записи...", "",
                      "точка останова", "убрать все точки", "", "пауза", "остановить", "",
                      "сброс PC", "сброс машины"}));
        QCOMPARE(fixture::MenuTexts(p.form(), "Окна"),
                 QStringList({"расположение по умолчанию", "", "наблюдение значений",
                              "выполнение инструкций", "", "память", "остановы", "стек вызовов", "",
                              "имена регистров ABI", "",
                              "ядро 0"}));
        QCOMPARE(
            fixture::MenuTexts(p.form(), "Инфо"),
            QStringList({"по регистрам", "по окну выполнения", "", "о программе", "об авторе"}));
    }

    // The first column is handed to Find as it stands, so it may hold a Russian command name or an
    // identifier such as showWatch. The row names only label the test output.
    void ShortcutsOfTheCommands_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("load") << "загрузить..." << QKeySequence(Qt::Key_F4);
        QTest::newRow("load wat") << "загрузить .WAT ..." << QKeySequence(Qt::Key_F5);
        QTest::newRow("run") << "с начала" << QKeySequence(Qt::Key_F9);
        QTest::newRow("continue") << "продолжить" << QKeySequence(Qt::SHIFT | Qt::Key_F9);
        QTest::newRow("step") << "1 инструкция" << QKeySequence(Qt::Key_F7);
        QTest::newRow("stop") << "остановить" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("watch") << "showWatch" << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("report") << "showProc" << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("memory") << "showMemory" << QKeySequence(Qt::CTRL | Qt::Key_M);
        QTest::newRow("core 0") << "Action0" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("all cores") << "ActionAll" << QKeySequence(Qt::Key_F12);
    }
    // Runs once for each row above, with a new Program every time. The pointer is checked before
    // its shortcut is read, so a name that Find does not know fails the row instead of crashing
    // the run.
    void ShortcutsOfTheCommands() {
        QFETCH(QString, action);
        QFETCH(QKeySequence, key);
        fixture::Program p;
        QAction* a = p.form().Find(action);
        QVERIFY(a);
        QCOMPARE(a->shortcut(), key);
    }

    // Two commands of the main window on one key: Qt runs neither of them.
    void NoTwoCommandsShareAKey() {
        fixture::Program p;
        // Maps a key's text to the object name of the action that took it first, so that a clash
        // can be reported with both names.
        QMap<QString, QString> taken;
        // findChildren searches the whole object tree below the main window, so actions owned by
        // menus and child widgets are checked as well.
        for (QAction* a : p.form().findChildren<QAction*>()) {
            // A menu item that only shows the key its action carries does not count.
            if (a->shortcut().isEmpty() || a->shortcutContext() == Qt::WidgetShortcut) continue;
            const QString key = a->shortcut().toString();
            QVERIFY2(!taken.contains(key), qPrintable(key + ": " + taken.value(key) + " / " +
                                                       a->objectName()));
            taken[key] = a->objectName();
        }
        // The menus' keys were all seen, the console's too.
        QVERIFY(taken.contains(QKeySequence(Qt::Key_F9).toString()));
        // The two lookups after the loop guard against an empty result: had the loop skipped the
        // actions, it would have found no clash and passed for the wrong reason.
        QVERIFY(taken.contains(QKeySequence(Qt::CTRL | Qt::Key_K).toString()));
    }

    // One file goes through four loads: cancelled, loaded alone, loaded with its settings refused,
    // and loaded with them accepted. The run in between leaves a 5 in x6 and at address 0x100,
    // which the later checks rely on.
    void LoadingACodeFileLoadsRunsAndOffersItsSettings() {
        QTemporaryDir dir;
        fixture::Program p;
        const std::string cod = fixture::WriteFile(dir, "prog.COD", fixture::kSmall);
        // Cancelled: nothing changes, nothing is offered.
        const QString before = p.form().Prog()->toPlainText();
        // No answer is queued, so the scripted dialog returns an empty path, which stands for a
        // cancel.
        p.Trigger("загрузить...");
        QCOMPARE(p.form().Prog()->toPlainText(), before);
        QCOMPARE(p.core0().state, CoreState::NoProgram);

        p.dialogs.openAnswers = {cod};
        p.Trigger("загрузить...");
        // The program passes its filters in the form with bars; turning them into Qt's form is
        // checked in FilterTextsForTheFileDialogs.
        QCOMPARE(p.dialogs.filters.last(), QString("файлы с кодом|*.COD|все файлы|*.*"));
        QCOMPARE(p.form().Prog()->toPlainText().split('\n').first(),
                 QString::fromStdString(fixture::kSmall[0]));
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        // A code line gives the word with its highest byte first, while RAM holds the lowest byte
        // first: "00 50 03 13" puts 0x13 at address 0.
        QCOMPARE(p.m->RAM[0], uint8_t{0x13});
        QVERIFY(p.messages.shown.empty());  // no prog.wat: nothing asked
        // Highlighted lines are counted from 0, and -1 means none.
        QCOMPARE(p.form().HighlightedLine(), 0);

        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        QCOMPARE(p.core0().x[6], int64_t{5});
        QCOMPARE(p.app->coreWindow().Field(6)->text(), QString("00 00 00 05"));
        // The mark covers the whole run command, not just its last instruction: x6 was set by the
        // first of three instructions and is still marked at the ECALL.
        QVERIFY(p.app->coreWindow().Marked(6));
        QVERIFY(!p.app->coreWindow().Marked(7));
        QCOMPARE(p.form().HighlightedLine(), 2);  // the ECALL
        // Rows of the memory model are four-byte words, so address 0x100 is row 64. The text ends
        // with a space, which belongs to the expected value.
        QCOMPARE(p.app->memoryWindow().Model().ContentsText(0x100 / 4), QString("00 00 00 05 "));
        // Row 1 of the watch table is x6, following the order of the settings file: x0, x6, x7,
        // x28, x29, x10, x11, x1. Column 3 holds the value.
        QCOMPARE(p.app->watchWindow().Registers()->item(1, 3)->text(), QString("00 00 00 05"));

        // With prog.wat beside it: the two-line question; No leaves the watch window alone.
        fixture::WriteFile(dir, "prog.wat",
                           {"0 0 1", "0 6 1", "0 7 0", "0 28 0", "0 29 0", "0 10 0", "0 11 0",
                            "0 1 0", "===", "256 8", "0 0"});
        // From here Confirm answers No. The question is still recorded, which is how the next
        // check can count it.
        p.messages.confirmAnswer = false;
        p.dialogs.openAnswers = {cod};
        p.Trigger("загрузить...");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].text, std::string("Найден файл настроек .wat\nЗагрузить?"));
        QCOMPARE(p.app->watchWindow().Blocks().A1, 0);
        QCOMPARE(p.app->watchWindow().Registers()->item(1, 3)->text(), QString("00 00 00 05"));
        // Yes applies it and refreshes: block 1 is now eight cells from 256.
        p.messages.confirmAnswer = true;
        // Each load takes its path off the queue, so the answer has to be queued again, even for
        // the same file.
        p.dialogs.openAnswers = {cod};
        p.Trigger("загрузить...");
        QCOMPARE(p.app->watchWindow().Blocks().A1, 256);
        QCOMPARE(p.app->watchWindow().Blocks().C1, 8);
        // The settings file gives the address in decimal, 256, and the table shows it in
        // hexadecimal.
        QCOMPARE(p.app->watchWindow().Memory()->item(0, 1)->text(), QString("0100"));
        // This 5 was stored by the run before the last two loads. Loading writes the program's own
        // bytes and leaves the rest of RAM alone.
        QCOMPARE(p.app->watchWindow().Memory()->item(0, 2)->text(), QString("00 00 00 05"));
        QVERIFY(p.app->watchWindow().Registers()->item(2, 3)->text().isEmpty());  // x7 row off
    }

    // A good file is loaded first so that there is a text, a core state and RAM content to lose.
    // The failed load must report the error before it touches any of them.
    void ACodeFileThatCannotBeReadChangesNothing() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "a.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        const QString text = p.form().Prog()->toPlainText();
        const std::string missing = dir.filePath("missing.COD").toStdString();
        p.dialogs.openAnswers = {missing};
        p.Trigger("загрузить...");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].kind, std::string("error"));
        // Only the file name is looked for, so the wording of the error may change without
        // breaking the test.
        QVERIFY(p.messages.shown[0].text.find("missing.COD") != std::string::npos);
        QCOMPARE(p.form().Prog()->toPlainText(), text);
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QCOMPARE(p.m->RAM[0], uint8_t{0x13});
    }

    // The third line, "0 7", lacks its last number, which makes the settings unreadable. The
    // program is already loaded when the settings are offered, so the error must leave the core
    // ready and RAM filled. The Cyrillic file name also checks that such paths survive the way
    // from the dialog to the message.
    void ABadSettingsFileAfterALoadKeepsTheProgram() {
        QTemporaryDir dir;
        fixture::Program p;
        const std::string cod = fixture::WriteFile(dir, "Программа.COD", fixture::kSmall);
        fixture::WriteFile(dir, "Программа.wat", {"0 0 1", "0 6 1", "0 7"});
        p.dialogs.openAnswers = {cod};
        p.Trigger("загрузить...");
        // Two messages in a fixed order: the question whether to load the settings, then the error
        // about them.
        QCOMPARE(p.messages.shown.size(), size_t{2});
        QCOMPARE(p.messages.shown[0].kind, std::string("confirm"));
        QCOMPARE(p.messages.shown[1].kind, std::string("error"));
        QVERIFY(p.messages.shown[1].text.find("Программа.wat") != std::string::npos);
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QCOMPARE(p.m->RAM[0], uint8_t{0x13});
        QCOMPARE(p.app->watchWindow().Blocks().A2, 64);
    }

    // All three run commands warn when no program is loaded, but they differ in one effect: a
    // refused step leaves the watch window as it was, while a refused run from the start still
    // refreshes it. Row 5 tells the two apart.
    void NoProgram() {
        fixture::Program p;
        p.app->watchWindow().OnBox(5)->setChecked(true);  // shows only after a refresh
        p.Trigger("1 инструкция");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].kind, std::string("warning"));
        QCOMPARE(p.messages.shown[0].text, std::string("Нет программы!"));
        // Still empty after the step: ticking the row alone does not fill in its value.
        QVERIFY(p.app->watchWindow().Registers()->item(5, 3)->text().isEmpty());
        p.Trigger("с начала");
        QCOMPARE(p.messages.shown.size(), size_t{2});
        QCOMPARE(p.messages.shown[1].text, std::string("Нет программы!"));
        // The refused run refreshed the table, so the row ticked above now shows the zero held in
        // x10.
        QCOMPARE(p.app->watchWindow().Registers()->item(5, 3)->text(), QString("00 00 00 00"));
        p.Trigger("продолжить");
        QCOMPARE(p.messages.shown.size(), size_t{3});
    }

    // Follows the first two instructions of kSmall one at a time: ADDI sets x6 and moves the PC to
    // 4, then SW writes address 0x100. Resetting the PC must take the core from Running back to
    // ReadyToStart.
    void StepsAndResetThePc() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        p.Trigger("1 инструкция");
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().PC, int64_t{4});
        QCOMPARE(p.app->coreWindow().Field(windows::CoreWindow::kPc)->text(), QString("00 00 00 04"));
        QCOMPARE(p.form().HighlightedLine(), 1);
        // The PC counts as a changed register and is marked like x6.
        QVERIFY(p.app->coreWindow().Marked(6) && p.app->coreWindow().Marked(windows::CoreWindow::kPc));
        p.Trigger("1 инструкция");
        QVERIFY(!p.app->coreWindow().Marked(6));  // the store changed no register
        QCOMPARE(p.app->memoryWindow().Model().ContentsText(0x100 / 4), QString("00 00 00 05 "));
        p.Trigger("сброс PC");
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QCOMPARE(p.core0().PC, int64_t{0});
        QCOMPARE(p.form().HighlightedLine(), 0);
        // Stop with nothing running only refreshes the watch window.
        p.Trigger("остановить");
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
    }

    // Dirties everything a reset must clear: a register the program never uses, a byte far beyond
    // its code, a stored result, a finished core and the report. The reset then loads the text in
    // the editor, not the file it came from.
    void ResetMachineGivesACleanStart() {
        QTemporaryDir dir;
        fixture::Program p;
        QCOMPARE(p.form().windowTitle(), QString(windows::kCaption));
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QCOMPARE(p.form().windowTitle(), QString(windows::kCaption) + " — s.COD");
        // Values a teacher typed in, a finished run, and bytes beyond the program.
        machine::SetValue(*p.m, 0, 20, 99);
        // 0x800 is 2048, inside the 4096 bytes of RAM and well past the program's 12, so loading
        // the code again would not overwrite it.
        p.m->RAM[0x800] = 0xAB;
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        QCOMPARE(p.m->RAM[0x100], uint8_t{5});
        // The student edits the code text, then asks for a clean start (Ctrl+F9).
        p.form().Prog()->setPlainText("00 70 03 13 # Line 1; PC=0\n00 00 00 73 # Line 2; PC=4");
        QCOMPARE(p.form().Find("сброс машины")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
        p.Trigger("сброс машины");
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QCOMPARE(p.core0().PC, int64_t{0});
        // Starts at 1 because x0 is zero in any state and would prove nothing.
        for (int reg = 1; reg < 32; ++reg) QCOMPARE(p.core0().x[reg], int64_t{0});
        QCOMPARE(p.m->RAM[0x800], uint8_t{0});
        QCOMPARE(p.m->RAM[0x100], uint8_t{0});
        QCOMPARE(p.m->RAM[0], uint8_t{0x13});  // the edited code text, loaded again
        QCOMPARE(p.app->coreWindow().Field(20)->text(), QString("00 00 00 00"));
        QCOMPARE(p.m->report.Lines().size(), size_t{1});  // the title alone
        p.Trigger("с начала");
        // The edited word 00 70 03 13 is ADDI x6, x0, 7 and the file has 5 there, so a 7 shows
        // that the reset took the text from the editor.
        QCOMPARE(p.core0().x[6], int64_t{7});
        QVERIFY(p.messages.shown.empty());
    }

    // Checks the column drawn beside the code text: the decoded instruction of each line and the
    // source line it came from. The code file deliberately has a comment, a word that is no
    // instruction and a reference to a source line that does not exist.
    void InstructionColumnShowsEachLineAsAssembly() {
        QTemporaryDir dir;
        fixture::Program p;
        // A source beside the code file: its lines are shown by the "# Line N" of each code line.
        fixture::WriteFile(dir, "s.ASM", {"# small", "LI X6, 5", "SW X6, 0X100(X0)", "ECALL"});
        p.dialogs.openAnswers = {fixture::WriteFile(
            dir, "s.COD",
            {"00 50 03 13 # Line 2; PC=0", "# a comment", "10 60 20 23 # Line 3; PC=4",
             "00 00 00 73 # Line 4; PC=8", "FF FF FF FF # Line 9; PC=12"})};
        p.Trigger("загрузить...");
        windows::CodeText* code = p.form().Code();
        // One entry for each line of the code text, not for each instruction: the comment line
        // gives an empty text and FF FF FF FF gives question marks.
        const QStringList expected = {"ADDI X6, X0, 5", "", "SW X6, 256(X0)", "ECALL", "???"};
        for (int line = 0; line < expected.size(); ++line)
            QCOMPARE(code->Instruction(line), expected[line]);
        QCOMPARE(code->SourceLine(0), QString("LI X6, 5"));
        QCOMPARE(code->SourceLine(3), QString("ECALL"));
        QCOMPARE(code->SourceLine(4), QString());  // line 9 is not in the source
        // The column is not part of the text: the code text and RAM are the file's.
        QCOMPARE(p.form().Prog()->document()->firstBlock().text(), QString("00 50 03 13 # Line 2; PC=0"));
        // It follows edits of the code text, and the ABI names are a remembered choice.
        QTextCursor first(p.form().Prog()->document()->firstBlock());
        // Selects the line from its start to its end, so the insertion replaces the bytes together
        // with their comment.
        first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        first.insertText("00 A0 05 13");
        // 00 A0 05 13 has 10 as its immediate and x10 as its target register, so both numbers in
        // the text must change.
        QCOMPARE(code->Instruction(0), QString("ADDI X10, X0, 10"));
        p.form().Find("имена регистров ABI")->trigger();
        QCOMPARE(code->Instruction(0), QString("ADDI A0, ZERO, 10"));
        // Built while the first Program is still open, so the choice must have been stored when
        // the action was triggered, not when the program closed.
        fixture::Program again;
        QCOMPARE(again.form().Code()->RegisterNamesShown(), machine::RegisterNames::Abi);
        // Switches back to numbered names, since the choice is remembered and would change the
        // texts other tests expect.
        again.form().Find("имена регистров ABI")->trigger();
        QCOMPARE(again.form().Code()->RegisterNamesShown(), machine::RegisterNames::Numbers);
        // Another file without a source beside it shows no source lines.
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "other.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        QVERIFY(!code->HasSource());
        QVERIFY(p.messages.shown.empty());
    }

    // Each line's instruction explained: its fields, meaning and, for a branch, its target by the
    // line's address; shown as a tooltip on hover and with Ctrl+I on the cursor's line.
    void TheInstructionColumnExplainsEachLine() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(
            dir, "e.COD", {"00 50 03 13", "# a comment", "FE 03 1E E3", "00 00 00 73"})};
        p.Trigger("загрузить...");
        windows::CodeText* code = p.form().Code();
        const QString addi = code->Explanation(0);
        // Bits 31 to 20 of 00 50 03 13 are 000000000101, which is 5. Only the beginning and the
        // end of the explanation are compared; the fields between them are left open.
        QVERIFY2(addi.startsWith("ADDI X6, X0, 5\n  imm[11:0]  31..20  000000000101  5\n"),
                 qPrintable(addi));
        QVERIFY2(addi.endsWith("  x6 := x0 + 5"), qPrintable(addi));
        QCOMPARE(code->Explanation(1), QString());
        // BNE X6, X0, -4 at address 4: its target is 0.
        QVERIFY2(code->Explanation(2).contains("если x6 ≠ x0, то PC := PC - 4 (адрес 0x0000)"),
                 qPrintable(code->Explanation(2)));
        // Blocks are counted from 0, so number 2 is the third line, the branch. The key explains
        // the line the cursor is on, so the cursor has to be moved first.
        QTextCursor third(p.form().Prog()->document()->findBlockByNumber(2));
        code->setTextCursor(third);
        code->setFocus();
        QTest::keyClick(code, Qt::Key_I, Qt::ControlModifier);
        // QToolTip::text gives the text of the tooltip now on screen and is empty when none is
        // shown, so this proves that the key opened one.
        QVERIFY2(QToolTip::text().contains("BNE X6, X0, -4"), qPrintable(QToolTip::text()));
        QVERIFY(p.messages.shown.empty());
    }

    // The two-byte first instruction puts the ECALL at address 2. The same file must end with an
    // error while the box is clear and finish normally once it is ticked, and the next Program
    // must start with the box still ticked.
    void CompressedCodeRunsWhenRvcIsTicked() {
        QTemporaryDir dir;
        // C.LI X6, 5, then ECALL at address 2.
        const std::string file = fixture::WriteFile(dir, "c.COD", {"43 15", "00 00 00 73"});
        {
            fixture::Program p;
            QVERIFY(!p.form().RvcBox()->isChecked());  // the rule of the base set by default
            p.dialogs.openAnswers = {file};
            p.Trigger("загрузить...");
            // The column decodes the compressed form even with the box clear: the setting governs
            // running, not what is displayed.
            QCOMPARE(p.form().Code()->Instruction(0), QString("C.LI X6, 5"));
            p.Trigger("с начала");
            QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
            QCOMPARE(std::string(p.m->ErrorText), std::string("неверный код инструкции"));
            p.form().RvcBox()->click();
            QVERIFY(p.m->Rvc);
            p.Trigger("с начала");
            QCOMPARE(p.core0().state, CoreState::NormalEnd);
            QCOMPARE(p.core0().x[6], int64_t{5});
        }
        fixture::Program again;  // remembered between starts
        QVERIFY(again.form().RvcBox()->isChecked() && again.m->Rvc);
        // Clears the remembered choice again, because the first check of this test expects the box
        // to be unticked in a new Program.
        again.form().RvcBox()->click();
        QVERIFY(!again.m->Rvc);
    }

    // The pump is called once for each cycle of the run loop, so its count serves as a clock:
    // stopping at a chosen call gives the same registers every time, however fast the computer is.
    void StopEndsAnEndlessLoop() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", fixture::kEndless)};
        p.Trigger("загрузить...");
        // The user presses Ctrl+S during the run, which arrives between two cycles.
        p.pump.onCall = [&](long calls) {
            if (calls == 1000) p.Trigger("остановить");
        };
        p.Trigger("с начала");
        QCOMPARE(p.pump.calls, 1001L);  // and the one that saw no core running
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        // 999 cycles are 333 full rounds of ADDI, SW and JAL; the 1000th is the ADDI of the next
        // round, which makes x6 334.
        QCOMPARE(p.core0().x[6], int64_t{334});  // 1000 cycles: three instructions a round
        // rfind with position 0 tests only the beginning of the line, so this says that no report
        // line starts with "#####".
        for (const std::string& line : p.Report()) QVERIFY(line.rfind("#####", 0) != 0);
        QCOMPARE(p.app->reportWindow().Circle(0)->State(), CoreState::AbnormalEnd);
        // "продолжить" after the end returns at once, without a message.
        p.pump.onCall = nullptr;
        p.Trigger("продолжить");
        QVERIFY(p.messages.shown.empty());
    }

    // The commands are triggered inside the pump callback, while the outer run is still on the
    // stack. A restart must only set the core back and let the running loop carry on; a second
    // loop inside the first would change the number of pump calls.
    void RunCommandsDuringARunDoNotNest() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", fixture::kEndless)};
        p.Trigger("загрузить...");
        int64_t pcAfterRestart = -1;
        p.pump.onCall = [&](long calls) {
            if (calls == 301) {  // after 301 cycles the PC is 4: restart from 0
                p.Trigger("с начала");
                // Read as soon as the command returns, before another cycle can move the PC. The
                // initial -1 would show that the callback never reached this point.
                pcAfterRestart = p.core0().PC;
            }
            if (calls == 400) p.Trigger("продолжить");
            if (calls == 1000) p.Trigger("остановить");
        };
        p.Trigger("с начала");
        QCOMPARE(pcAfterRestart, int64_t{0});
        // One loop all along: a nested run would have ended with a further call.
        QCOMPARE(p.pump.calls, 1001L);
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        // 301 cycles are 100 rounds and one more ADDI, so x6 is 101 at the restart, which does not
        // clear it. The remaining 699 cycles are 233 full rounds.
        QCOMPARE(p.core0().x[6], int64_t{101 + 233});  // rounds before and after the restart
    }

    // Sends real key events instead of triggering actions, so it also covers the shortcuts'
    // contexts and the handling of keys while the run loop is busy.
    void KeysReachTheCommandsDuringARun() {
        QTemporaryDir dir;
        fixture::Program p;
        p.form().activateWindow();
        // Qt delivers window shortcuts only to the active window, so the keys must wait until the
        // window system has made this one active.
        QVERIFY(QTest::qWaitForWindowActive(&p.form()));
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", fixture::kEndless)};
        QTest::keyClick(&p.form(), Qt::Key_F4);
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QTest::keyClick(&p.form(), Qt::Key_F7);
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().PC, int64_t{4});
        // F9 starts the endless loop; Ctrl+S typed while it runs ends it.
        p.pump.onCall = [&](long calls) {
            if (calls == 500) QTest::keyClick(&p.form(), Qt::Key_S, Qt::ControlModifier);
        };
        QTest::keyClick(&p.form(), Qt::Key_F9);
        // The key is sent at call 500, and one more call follows before the loop sees that no core
        // is running.
        QCOMPARE(p.pump.calls, 501L);
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        // Ctrl+O brings core window 0 back from another window too.
        p.app->coreWindow().close();
        // The key goes to the memory window, not the main one: the shortcut has to work across the
        // program's windows.
        QTest::keyClick(&p.app->memoryWindow(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(p.app->coreWindow().isVisible());
    }

    // The copy writes the edited bytes into RAM and nothing else. After one step the core is in
    // the middle of the program, and it must stay there with the same PC.
    void CopyingTheEditedCodeChangesRamButNotTheCore() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        p.Trigger("1 инструкция");
        p.form().Prog()->setPlainText("11 22 33 44\n55");
        p.Trigger("код ==> ОЗУ");
        QCOMPARE(p.m->RAM[0], uint8_t{0x44});
        // A line of a single byte fills only address 4, the lowest byte of the second word.
        QCOMPARE(p.m->RAM[4], uint8_t{0x55});
        QCOMPARE(p.m->RAM[8], uint8_t{0x73});  // beyond the new code: as it was
        QCOMPARE(p.app->memoryWindow().Model().ContentsText(0), QString("11 22 33 44 "));
        QCOMPARE(p.core0().state, CoreState::Running);
        QCOMPARE(p.core0().PC, int64_t{4});
    }

    // Switching the width clears the registers but keeps RAM and the state of the core. One box
    // serves both ways: the first click selects 64 bits and the second goes back to 32.
    void TheWidthSwitch() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        p.Trigger("с начала");
        // Taken before the switch, to show that the fields widen for eight bytes and return to
        // exactly the same size.
        const int narrow = p.app->coreWindow().Field(6)->width();
        p.form().Rv64Box()->click();
        QCOMPARE(p.form().WidthLabel()->text(), QString("64-bit mode"));
        QCOMPARE(p.m->BitMode, 64);
        QCOMPARE(p.core0().x[6], int64_t{0});
        // The finished state survives although the registers were cleared: the switch is not a
        // reset.
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        QCOMPARE(p.m->RAM[0], uint8_t{0x13});
        QCOMPARE(p.app->coreWindow().Field(6)->text(), QString("00 00 00 00. 00 00 00 00"));
        QCOMPARE(p.app->coreWindow().ZeroLabel()->text(), QString("00 00 00 00. 00 00 00 00"));
        QVERIFY(p.app->coreWindow().Field(6)->width() > narrow);
        p.form().Rv64Box()->click();
        QCOMPARE(p.form().WidthLabel()->text(), QString("32-bit mode"));
        QCOMPARE(p.app->coreWindow().Field(windows::CoreWindow::kPc)->text(), QString("00 00 00 00"));
        QCOMPARE(p.app->coreWindow().Field(6)->width(), narrow);
    }

    // Closing a window must only hide it, since the same objects are used again after each close.
    void WindowsComeBackAfterClosing() {
        fixture::Program p;
        windows::CoreWindow& core = p.app->coreWindow();
        for (const char* show : {"Action0", "ActionAll"}) {
            core.close();
            QVERIFY(!core.isVisible());
            p.Trigger(show);
            QVERIFY(core.isVisible());
        }
        // The actions for cores 1 to 4 exist, which Trigger checks, but the machine has one core,
        // so they must do nothing and leave the closed window of core 0 hidden.
        for (const char* none : {"Action1", "Action2", "Action3", "Action4"}) {
            core.close();
            p.Trigger(none);
            QVERIFY(!core.isVisible());
        }
        struct Tool {
            const char* action;
            QWidget* window;
        };
        for (Tool t : {Tool{"showWatch", &p.app->watchWindow()}, Tool{"showProc", &p.app->reportWindow()},
                       Tool{"showMemory", &p.app->memoryWindow()}}) {
            t.window->close();
            QVERIFY(!t.window->isVisible());
            p.Trigger(t.action);
            QVERIFY(t.window->isVisible());
        }
        // The windows menu ends with "ядро 0", bound to Action0.
        QAction* coreItem = fixture::MenuOf(p.form(), "Окна")->actions().last();
        QCOMPARE(coreItem->text(), QString("ядро 0"));
        // The menu item shows the key of Action0. NoTwoCommandsShareAKey leaves out items that
        // merely show a key in this way.
        QCOMPARE(coreItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        core.close();
        coreItem->trigger();
        QVERIFY(core.isVisible());
    }

    // Checks the buttons by their effect on the core, so it holds whether they share the menu's
    // actions or call the same code by another way.
    void ButtonsAreTheMenuCommands() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.form().LoadButton()->click();
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        p.form().RunButton()->click();
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
    }

    void HelpAndInformation() {
        fixture::Program p;
        p.Trigger("по регистрам");
        p.Trigger("по окну выполнения");
        p.app->coreWindow().HelpButton()->click();
        p.app->reportWindow().HelpButton()->click();
        // RunModal records the dialog's object name and returns at once, so nothing blocks here.
        // The order shows which help each button opens: the core window's opens the register help,
        // the report window's the other one.
        QCOMPARE(p.dialogs.modal, QStringList({"help_r", "help_c", "help_r", "help_c"}));
        p.Trigger("о программе");
        p.Trigger("об авторе");
        QCOMPARE(p.messages.shown.size(), size_t{2});
        QCOMPARE(p.messages.shown[1].kind, std::string("information"));
    }

    // Writes the settings, changes a row, cancels a second save and loads the file back. The exact
    // bytes are compared because they are the file format that later loads must read.
    void SavingAndLoadingSettings() {
        QTemporaryDir dir;
        fixture::Program p;
        const std::string path = dir.filePath("w.wat").toStdString();
        p.dialogs.saveAnswer = path;
        p.Trigger("сохранить .WAT ...");
        QCOMPARE(p.dialogs.suffixes.last(), QString("wat"));
        QCOMPARE(p.dialogs.filters.last(),
                 QString("файлы настроки (*.wat)|*.wat|все файлы (*.*)|*.*"));
        std::string bytes, error;
        QVERIFY(common::ReadFileBytes(path, bytes, error));
        // Lines end in CR LF. Eight register rows come first, with 1 or 0 last for shown or
        // hidden, then the separator, then the two memory blocks as address and count.
        QCOMPARE(bytes, std::string("0 0 1\r\n0 6 1\r\n0 7 1\r\n0 28 1\r\n0 29 1\r\n0 10 0\r\n"
                                    "0 11 0\r\n0 1 0\r\n===\r\n0 4\r\n64 4\r\n"));
        // Cancelling the save writes nothing.
        p.dialogs.saveAnswer.clear();
        // Row 0 now differs from the file, so a save that ignored the cancel would show as "0 0
        // 0", and the load below has something to restore.
        p.app->watchWindow().OnBox(0)->setChecked(false);
        p.Trigger("сохранить .WAT ...");
        QVERIFY(common::ReadFileBytes(path, bytes, error));
        QVERIFY(bytes.rfind("0 0 1\r\n", 0) == 0);
        // Loading it back restores the row.
        p.dialogs.openAnswers = {path};
        p.Trigger("загрузить .WAT ...");
        QVERIFY(p.app->watchWindow().OnBox(0)->isChecked());
        // A folder cannot be written as a settings file: a message naming it.
        p.dialogs.saveAnswer = dir.path().toStdString();
        p.Trigger("сохранить .WAT ...");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QVERIFY(p.messages.shown[0].text.find(dir.path().toStdString()) != std::string::npos);
    }

    // "сохранить трассу..." writes what ran since the start, as orvanta-cli --trace does, after
    // any steps and steps back, and leaves the machine where it is.
    void SavingTheTraceOfTheRun() {
        QTemporaryDir dir;
        fixture::Program p;
        const std::string path = dir.filePath("t.jsonl").toStdString();
        p.dialogs.saveAnswer = path;
        p.Trigger("сохранить трассу...");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QVERIFY(p.messages.shown[0].text.find("Трасса пуста") != std::string::npos);
        // With nothing run, the message comes before any file dialog, so the user is not asked for
        // a name in vain.
        QVERIFY(p.dialogs.saveTitles.isEmpty());

        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        p.Trigger("1 инструкция");
        p.Trigger("1 инструкция");
        // Stepping back takes the SW out of the trace and the next step puts it in again, so the
        // file has two lines, not three.
        p.Trigger("шаг назад");
        p.Trigger("1 инструкция");
        p.Trigger("сохранить трассу...");
        QCOMPARE(p.dialogs.suffixes.last(), QString("jsonl"));
        std::string bytes, error;
        QVERIFY(common::ReadFileBytes(path, bytes, error));
        // One JSON object for each cycle, each ended by a plain line feed. The store changes no
        // register, so its "regs" is empty, and its word 5 is listed as four bytes with the lowest
        // first.
        QCOMPARE(bytes, std::string("{\"cycle\": 1, \"pc\": 0, \"instruction\": \"ADDI X6, X0, 5\", "
                                    "\"regs\": {\"x6\": 5}, \"memory\": []}\n"
                                    "{\"cycle\": 2, \"pc\": 4, \"instruction\": \"SW X6, 256(X0)\", "
                                    "\"regs\": {}, \"memory\": [{\"address\": 256, \"bytes\": "
                                    "[5, 0, 0, 0]}]}\n"));
        QCOMPARE(p.core0().PC, int64_t{8});
        // Still the one message from the empty trace: a successful save says nothing.
        QCOMPARE(p.messages.shown.size(), size_t{1});

        // A folder cannot be written as a trace: a message naming it, nothing else changed.
        p.dialogs.saveAnswer = dir.path().toStdString();
        p.Trigger("сохранить трассу...");
        QCOMPARE(p.messages.shown.size(), size_t{2});
        QVERIFY(p.messages.shown[1].text.find(dir.path().toStdString()) != std::string::npos);
        QCOMPARE(p.core0().PC, int64_t{8});
    }

    // Reads the controls through Qt's accessibility interfaces, as a screen reader would, after a
    // finished run has filled the fields, tables, circle and report.
    void EveryControlIsReadByAccessibilityTools() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        p.Trigger("с начала");
        // Gives a marker text when an object has no interface, so the comparison fails with a
        // readable difference instead of a null pointer. The cell helper below does the same for
        // tables.
        auto text = [](QObject* o, QAccessible::Text t) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
            return a ? a->text(t) : QString("(no interface)");
        };
        // A register field: its name and its value.
        QLineEdit* x6 = p.app->coreWindow().Field(6);
        QCOMPARE(text(x6, QAccessible::Name), QString("X6 (t1)"));
        QCOMPARE(text(x6, QAccessible::Value), QString("00 00 00 05"));
        // A memory cell and a watch cell, through the tables' cell interfaces.
        auto cell = [](QAbstractItemView* view, int row, int column) {
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
            QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
            QAccessibleInterface* c = cells ? cells->cellAt(row, column) : nullptr;
            return c ? c->text(QAccessible::Name) : QString("(no cell)");
        };
        QCOMPARE(cell(p.app->memoryWindow().Grid(), 0x100 / 4, 1), QString("00 00 00 05 "));
        QCOMPARE(cell(p.app->watchWindow().Registers(), 1, 3), QString("00 00 00 05"));
        // The state circle: its state as text.
        QCOMPARE(text(p.app->reportWindow().Circle(0), QAccessible::Description),
                 QString("нормальное завершение"));
        // The report's text begins with the line for address 8, the ECALL that ended the run.
        QVERIFY(text(p.app->reportWindow().Report(), QAccessible::Value).startsWith("PC=0008"));
        // Marked registers say so.
        QCOMPARE(text(x6, QAccessible::Description), QString("изменен последней командой"));
    }

    void LabelColoursStayReadableOnADarkDesktop() {
        // The palette belongs to the whole application and not to one Program, so it is kept here
        // and put back for the tests that follow.
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        QApplication::setPalette(dark);
        {
            // Created without being shown: the label colours are already settled when the windows
            // are built, so the palette must be set before this line.
            fixture::Program p(false);
            for (int reg : {1, 9, 10})  // maroon, navy, blue on a dark window
                QVERIFY(p.app->coreWindow()
                            .NameLabel(reg)
                            ->palette()
                            .color(QPalette::WindowText)
                            .lightness() >= 160);
        }
        QApplication::setPalette(light);
        fixture::Program p(false);
        // On the light palette the colour must be the exact navy, so the adjustment for dark
        // desktops may not touch it.
        QCOMPARE(p.app->coreWindow().NameLabel(9)->palette().color(QPalette::WindowText),
                 QColor(0, 0, 0x80));
    }

    void TheMenuOpensFromTheKeyboard() {
        fixture::Program p;
        QAction* menuKey = nullptr;
        // Goes through the actions added to the main window itself and finds the one for F10 by
        // its key, so it does not depend on the action's name.
        for (QAction* a : p.form().actions()) {
            if (a->shortcut() == QKeySequence(Qt::Key_F10)) menuKey = a;
        }
        QVERIFY(menuKey);
        menuKey->trigger();
        QCOMPARE(p.form().menuBar()->activeAction()->text(), QString("Файл"));
    }

    // Each pair "name|pattern" becomes "name (pattern)", and pairs are joined by two semicolons. A
    // pattern with an extension is listed in both cases, because file names may be case sensitive;
    // "*.*" stays single.
    void FilterTextsForTheFileDialogs() {
        QCOMPARE(windows::QtFilter(windows::kCodeFilter),
                 QString("файлы с кодом (*.COD *.cod);;все файлы (*.*)"));
        QCOMPARE(windows::QtFilter(windows::kWatchOpenFilter),
                 QString("файлы настройки (*.wat *.WAT);;все файлы (*.*)"));
    }

    void CodeLineAddresses() {
        // Comments, empty lines and lines of two and four bytes, as the loader counts them.
        int64_t end = 0;
        // Lines without bytes get -1. The four-byte word is at 0, "45 01" at 4 and the next word
        // at 6, which ends at 10. "#++" stops the counting, so the word after it has no address
        // and does not add to the end.
        const std::vector<int64_t> starts =
            windows::LineAddresses({"# title", "00 31 81 B3 # Line 1; PC=0", "", "45 01", " # note",
                                    "00 00 00 73", "#++", "00 00 00 13"},
                                   &end);
        QCOMPARE(starts, (std::vector<int64_t>{-1, 0, -1, 4, -1, 6, -1, -1}));
        QCOMPARE(end, int64_t{10});
    }

    // Every colour painted by hand reads on a light and on a dark palette (a contrast of 4.5:1
    // at least): the instruction column, the source beside it, the registers' names.
    void ColoursReadOnALightAndADarkPalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x23, 0x26));
        dark.setColor(QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
        dark.setColor(QPalette::Base, QColor(0x00, 0x00, 0x00));
        dark.setColor(QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
        dark.setColor(QPalette::Text, QColor(0xFC, 0xFC, 0xFC));
        // Almost black on a black base: a colour taken straight from this role would fail the
        // contrast check, so the program has to derive a readable one.
        dark.setColor(QPalette::PlaceholderText, QColor(0x0E, 0x10, 0x11));
        QTest::newRow("dark") << dark;
    }
    void ColoursReadOnALightAndADarkPalette() {
        QFETCH(QPalette, palette);
        // Saved so that the last line can restore it. The inner block destroys the Program before
        // that happens.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        {
            fixture::Program p;
            windows::CodeText* code = p.form().Code();
            const QColor base = code->palette().color(QPalette::Base);
            QVERIFY(desktop::ContrastRatio(code->InstructionColour(), base) >= 4.5);
            QVERIFY(desktop::ContrastRatio(code->SourceColour(), base) >= 4.5);
            windows::CoreWindow& core = p.app->coreWindow();
            for (int reg = 0; reg <= windows::CoreWindow::kPc; ++reg) {
                const QLabel* name = core.NameLabel(reg);
                // NameLabel may return null for a register number in this range; such a number has
                // no colour to check.
                if (!name) continue;
                const QPalette& own = name->palette();
                // The background is read through the label's own role, so the contrast is measured
                // against what is really behind the text and not an assumed window colour.
                QVERIFY2(desktop::ContrastRatio(own.color(QPalette::WindowText),
                                                own.color(name->backgroundRole())) >= 4.5,
                         qPrintable(name->text()));
            }
        }
        QApplication::setPalette(before);
    }

    void TheHighlightedLine() {
        // The line at the PC while the program runs; the line of the instruction that ended
        // it (ECALL or a fault); none when the PC lies outside the code.
        fixture::Program p;
        p.form().Prog()->setPlainText("# x\n00 50 03 13\nFF FF FF FF\n00 00 00 73");
        p.Trigger("код ==> ОЗУ");
        p.Trigger("сброс PC");
        QCOMPARE(p.form().HighlightedLine(), 1);
        p.Trigger("1 инструкция");
        QCOMPARE(p.form().HighlightedLine(), 2);
        p.Trigger("1 инструкция");  // the invalid word ends the core
        QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
        QCOMPARE(p.form().HighlightedLine(), 2);
        p.Trigger("сброс PC");
        // The code fills addresses 0 to 11, so 0x200 matches no line of the text.
        machine::SetPC(*p.m, 0, 0x200);
        p.Trigger("1 инструкция");
        QCOMPARE(p.form().HighlightedLine(), -1);
    }
};

// The class is defined in this source file, so this function is how other code gets an instance.
// The object has no parent, and the caller has to delete it.
QObject* NewMainWindowTest() {
    return new MainWindowTest;
}

#include "main_window_test.moc"
