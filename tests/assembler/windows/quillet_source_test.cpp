// The source window driven as a user drives it: start-up, full compilation of good and faulty
// programs, the go-to-line dialog, loading and saving, the clipboard commands, the unsaved-edits
// question, the preprocessing window, and what the windows expose to assistive tools.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QFileInfo>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "assembler/windows/captions.h"
#include "assembler/windows/grid.h"
#include "assembler/windows/highlighter.h"
#include "assembler/windows/menu.h"
#include "desktop/contrast.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

// Gives the 1-based number of the line that holds the caret, since Qt counts text blocks from 0.
// With a selection this is the line of its moving end, so for a line selected whole and no further
// it is that line's own number.
int SelectedLine(Editor& editor) {
    return editor.textCursor().blockNumber() + 1;
}

// Qt puts U+2029 between the lines of selectedText(), not a newline. The comparisons below use one
// line at a time, so the difference does not show; a test with a longer selection would have to
// convert it.
QString Selected(Editor& editor) {
    return editor.textCursor().selectedText();
}

// Separators are actions too and come out as empty strings, which is why the expected lists below
// contain "" where a dividing line stands in the menu.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    return texts;
}

// Takes the combined form so that calls can read Qt::CTRL | Qt::Key_G, and splits it because
// keyClick wants key and modifiers apart. A plain Qt::Key_F9 converts as well, with no modifiers.
void Press(QWidget* widget, QKeyCombination keys) {
    QTest::keyClick(widget, keys.key(), keys.keyboardModifiers());
}

// Turns the assembler's UTF-8 strings into a type whose differences QCOMPARE can print, element by
// element, when a comparison fails.
QStringList ToList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list;
}

std::vector<std::string> TenLines() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 10; ++i) lines.push_back("ADDI X1, X1, " + std::to_string(i));
    return lines;
}

}  // namespace

// Qt Test calls each private slot as a test of its own, and a slot named like a test plus _data
// supplies the rows it is repeated for. The tests build their own Program and so share no state,
// apart from the application palette, which one of them changes and puts back. Questions and
// messages are answered and recorded through p.dialogs: answers have to be set before the command
// that asks, and boxes collects messages until a test clears it. A failed QCOMPARE or QVERIFY
// returns from the function it stands in, so the checks stay in the slots themselves and not in
// value-returning lambdas.
class SourceWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpLoadsTablesAndRussianCaptions() {
        Program p;
        // Walks the caption table itself, so a caption added there is checked without a change
        // here.
        for (const Caption& caption : SourceCaptions()) {
            QCOMPARE(CaptionOf(p.source(), caption.element), QString(caption.russian));
        }
        QCOMPARE(p.q->codeWindow->windowTitle(), QString("Итоговый код RISC-V"));
        QCOMPARE(p.q->constructorWindow->windowTitle(), QString("Конструктор команды"));
        QCOMPARE(p.q->constructorWindow->inputButton->text(), QString("ввод"));
        QVERIFY(p.dialogs.boxes.isEmpty());
        // The state before the first compilation: no error line to go to, and a white indicator,
        // as distinct from the green and red that a compilation leaves.
        QVERIFY(!p.source().menu.errorline1->isEnabled());
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::white));

        PreprocessingWindow& pre = *p.q->preprocessingWindow;
        QCOMPARE(HeaderText(pre.change, 0), QString("НАЙТИ"));
        QCOMPARE(HeaderText(pre.change, 2), QString("счетчик"));
        QCOMPARE(CellText(pre.change, 0, 0), QString("ZERO"));
        QCOMPARE(CellText(pre.change, 0, 1), QString("X0"));
        QCOMPARE(HeaderText(pre.pseudo, 0), QString("ПСЕВ.ОП."));
        QCOMPARE(CellText(pre.pseudo, 0, 0), QString("LI"));
        QCOMPARE(CellText(pre.pseudo, 1, 0), QString("NOP"));
        // The row count must match the loaded table exactly, so neither a spare blank row nor a
        // missing last instruction would pass.
        QCOMPARE(pre.mnemonic->rowCount(), p.q->assembler.instructionSetTable.count);
        QCOMPARE(HeaderText(pre.mnemonic, 1), QString("МНЕМОН."));
        QCOMPARE(CellText(pre.mnemonic, 0, 0), QString("1"));
        QCOMPARE(CellText(pre.mnemonic, 0, 1), QString("LUI"));
        QCOMPARE(CellText(p.q->constructorWindow->mnemonicGrid, 0, 1), QString("LUI"));
        // The label grid's header stays blank until the first pass 1 without errors.
        QCOMPARE(HeaderText(p.q->codeWindow->labelGrid, 0), QString());
    }

    // The rows spell out the loading order: change.txt, pseudo.txt, then the instruction set. A
    // failure leaves the tables after it unloaded, so losing change.txt costs the
    // pseudo-instructions as well, while losing Instr_Set.txt leaves them loaded.
    void missingTableStopsTheLoadingThere_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("pseudoLoaded");
        QTest::addColumn<bool>("instructionsLoaded");
        QTest::newRow("change.txt") << "change" << false << false;
        QTest::newRow("pseudo.txt") << "pseudo" << false << false;
        QTest::newRow("Instr_Set.txt") << "instructions" << true << false;
        QTest::newRow("change.txt unreadable") << "change folder" << false << false;
    }
    void missingTableStopsTheLoadingThere() {
        QFETCH(QString, missing);
        QFETCH(bool, pseudoLoaded);
        QFETCH(bool, instructionsLoaded);
        // Built without being shown, because the files must be gone before Show() runs the
        // start-up that reads them.
        Program p(false);
        if (missing == "change") QFile::remove(p.folder.Work("change.txt"));
        if (missing == "pseudo") QFile::remove(p.folder.Work("pseudo.txt"));
        if (missing == "instructions") QFile::remove(p.folder.Root() + "/info/Instr_Set.txt");
        // A folder under the name of the file makes a path that exists but cannot be read as a
        // file. That takes a different route from a file that is absent, with a message of its
        // own.
        if (missing == "change folder") {
            QFile::remove(p.folder.Work("change.txt"));
            QDir().mkpath(p.folder.Work("change.txt"));
        }
        p.Show();
        // One message, even where two further tables stay unloaded as a consequence of the first
        // failure.
        QCOMPARE(p.dialogs.boxes.size(), 1);
        if (missing == "change folder") {
            // Here just the start of the message and the file name are compared, since the wording
            // differs from the fixed "File not found" text checked in the other branch.
            QVERIFY(p.dialogs.boxes[0].startsWith("error: "));
            QVERIFY(p.dialogs.boxes[0].contains("change.txt"));
        } else {
            // The old words first, then the file and the one place looked in (no shipped copy).
            const QString place = missing == "change"   ? p.folder.Work("change.txt")
                                  : missing == "pseudo" ? p.folder.Work("pseudo.txt")
                                                        : p.folder.Root() + "/info/Instr_Set.txt";
            QCOMPARE(p.dialogs.boxes,
                     QStringList{"error: File not found\n" + QFileInfo(place).fileName() +
                                 " не найден. Искали:\n" + place});
        }
        // Both sides are booleans: the row that should hold NOP is compared with whether this case
        // expects the table to have been read. The two checks after it treat the instruction table
        // the same way, once in each window that shows it.
        QCOMPARE(CellText(p.q->preprocessingWindow->pseudo, 1, 0) == "NOP", pseudoLoaded);
        QCOMPARE(p.q->preprocessingWindow->mnemonic->rowCount() > 0, instructionsLoaded);
        QCOMPARE(CellText(p.q->constructorWindow->mnemonicGrid, 0, 1).isEmpty(),
                 !instructionsLoaded);

        // The program runs on: a compilation reports the unknown mnemonic instead of crashing.
        p.SetSource({"ADDI X1, X0, 1"});
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::red));
    }

    // Started away from its working folder: each table missing there comes from the shipped
    // copy, a table in the working folder still wins, and a table found nowhere is named with
    // every place looked in.
    void missingTableIsTakenFromTheShippedCopy_data() {
        // An empty box means that start-up must succeed silently; otherwise it names the table
        // that the message has to report.
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<bool>("withShipped");
        QTest::addColumn<QString>("box");
        QTest::newRow("all three shipped")
            << QStringList{"change", "pseudo", "instructions"} << true << QString();
        QTest::newRow("only Instr_Set.txt shipped")
            << QStringList{"instructions"} << true << QString();
        QTest::newRow("found nowhere") << QStringList{"pseudo"} << false << "pseudo.txt";
    }
    void missingTableIsTakenFromTheShippedCopy() {
        QFETCH(QStringList, removed);
        QFETCH(bool, withShipped);
        QFETCH(QString, box);
        TableFolder folder;
        const QString shipped = folder.Shipped();
        // The working folder's own change.txt has a row of its own, which must win.
        folder.WriteFile("change.txt", {"TEACHER=X7"});
        if (removed.contains("change")) QFile::remove(folder.Work("change.txt"));
        if (removed.contains("pseudo")) QFile::remove(folder.Work("pseudo.txt"));
        if (removed.contains("instructions")) QFile::remove(folder.Root() + "/info/Instr_Set.txt");
        // The folder is deleted but its path is still handed over below, so it must still be
        // listed among the places searched.
        if (!withShipped) QDir(shipped).removeRecursively();
        // The order of these paths matters: the message at the end expects the working folder
        // first, then the shipped folder, then "none", a folder this test never creates.
        Program p(folder.Paths({shipped.toStdString(), (folder.Root() + "/none").toStdString()}));
        p.Show();
        if (box.isEmpty()) {
            QCOMPARE(p.dialogs.boxes, QStringList{});
            const bool teacher = !removed.contains("change");
            // The first row tells which copy was read: TEACHER stands only in the file written
            // above, while the shipped table begins with ZERO. Where change.txt was removed, ZERO
            // therefore has to appear.
            QCOMPARE(CellText(p.q->preprocessingWindow->change, 0, 0),
                     teacher ? QString("TEACHER") : QString("ZERO"));
            QVERIFY(p.q->preprocessingWindow->mnemonic->rowCount() > 40);
            // Reached with change.txt removed, which is the case where the three tables come from
            // the shipped copy. Compiling a program to green shows that they work for the
            // assembler and are not merely displayed.
            if (!teacher) {
                p.SetSource(ReadLines(Example("sum.ASM")));
                p.source().menu.Fullcompilation1->trigger();
                QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::green));
            }
            return;
        }
        QCOMPARE(p.dialogs.boxes.size(), 1);
        // With pseudo.txt as the missing table, the message carries three paths, one to a line, in
        // the order in which they were searched.
        QCOMPARE(p.dialogs.boxes[0], "error: File not found\n" + box + " не найден. Искали:\n" +
                                         folder.Work(box) + "\n" + shipped + "/" + box + "\n" +
                                         folder.Root() + "/none/" + box);
    }

    void fullCompilationOfACorrectProgram() {
        Program p;
        p.SetSource(ReadLines(Example("sum.ASM")));
        // Starts the compilation by its key, while most other tests trigger the menu action, so
        // the shortcut is covered here.
        Press(&p.editor(), Qt::Key_F9);
        QVERIFY(p.q->codeWindow->isVisible());
        QCOMPARE(ToList(p.Listing()), ToList(ReadLines(Example("sum.COD"))));
        QCOMPARE(ToList(p.Errors()), QStringList{"Ошибок нет"});
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::green));
        QVERIFY(p.dialogs.boxes.isEmpty());
        QTableWidget* labels = p.q->codeWindow->labelGrid;
        QCOMPARE(HeaderText(labels, 0), QString("МЕТКА"));
        QCOMPARE(HeaderText(labels, 1), QString("АДРЕС"));
        QCOMPARE(HeaderText(labels, 2), QString("СТРОКА"));
        QCOMPARE(CellText(labels, 0, 0), QString("LOOP"));
        QCOMPARE(CellText(labels, 0, 1), QString("8"));
        QCOMPARE(CellText(labels, 0, 2), QString("LOOP:ADD X10, X10, X5 # Line 5"));
        QVERIFY(p.editor().ErrorLines().empty());
    }

    void faultyProgramShowsItsErrors() {
        Program p;
        p.SetSource(ReadLines(Fixture("operand_errors.ASM")));  // errors on lines 5, 7, 9
        p.source().menu.Fullcompilation1->trigger();

        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::red));
        // The program has three faulty lines but raises a single box; the details go to the error
        // list.
        QCOMPARE(p.dialogs.boxes, QStringList{"error: Ошибки в операндах"});
        const QStringList errors = ToList(p.Errors());
        // An error takes four entries in the list: a heading with the line number, the source line
        // as typed, the reason, and a row of dashes. The indices 0 to 3 cover the first error
        // completely, and other tests read entry 2 to get at the reason.
        QCOMPARE(errors.value(0), QString("Ошибка в строке 5:"));
        QCOMPARE(errors.value(1), QString("        ADD X5, X32, X1"));
        QCOMPARE(errors.value(2), QString("недопустимое имя регистра \"X32\""));
        QCOMPARE(errors.value(3), QString("----------"));
        QVERIFY(!errors.contains("Ошибок нет"));
        int marked = 0;
        // rfind with position 0 can match only at the start of the string, so this is a prefix
        // test. Its result adds 0 or 1 to the count, giving one marked listing line for each of
        // the three errors.
        for (const std::string& line : p.Listing()) marked += line.rfind("???? ", 0) == 0;
        QCOMPARE(marked, 3);
        QCOMPARE(p.editor().ErrorLines(), (std::vector<int>{5, 7, 9}));
        // The editor stands on the first error line, selected whole.
        QCOMPARE(SelectedLine(p.editor()), 5);
        QCOMPARE(Selected(p.editor()), QString("        ADD X5, X32, X1"));

        // Zooming, recolouring and moving about are no edits.
        Press(&p.editor(), Qt::CTRL | Qt::Key_Plus);
        QPalette dark = p.editor().palette();
        dark.setColor(QPalette::Base, Qt::black);
        p.editor().setPalette(dark);
        // Checked after the zoom and the new palette, since either could set off a change signal
        // in the editor. If that counted as an edit, the command would be greyed out here.
        QVERIFY(p.source().menu.errorline1->isEnabled());
        p.source().menu.end1->trigger();
        p.source().menu.errorline1->trigger();
        QCOMPARE(SelectedLine(p.editor()), 5);

        // Typing one character disables "error line" until the next reported error.
        QTest::keyClick(&p.editor(), Qt::Key_Space);
        QVERIFY(!p.source().menu.errorline1->isEnabled());
        // -1 means that no error line is known. The menu item and this field have to change
        // together.
        QCOMPARE(p.q->assembler.FirstErrorLine, -1);
        // The marks travel with their lines.
        p.editor().moveCursor(QTextCursor::Start);
        // A line break at the very start pushes the text down by one, so marks on 5, 7 and 9 must
        // be found on 6, 8 and 10. This also shows that the earlier typing, which disabled the
        // command, left the marks in place.
        QTest::keyClick(&p.editor(), Qt::Key_Return);
        QCOMPARE(p.editor().ErrorLines(), (std::vector<int>{6, 8, 10}));
    }

    // A compilation that stops after pass 1 leaves no listing: the one of the source before
    // is neither shown nor saved.
    void mnemonicErrorLeavesNoStaleListing() {
        Program p;
        p.SetSource(ReadLines(Example("sum.ASM")));
        // A correct program is compiled first so that a listing exists which could wrongly survive
        // the failed compilation that follows.
        p.source().menu.Fullcompilation1->trigger();
        QVERIFY(!p.Listing().empty());
        p.SetSource(ReadLines(Fixture("mnemonic_errors.ASM")));  // errors on lines 4, 6
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(p.dialogs.boxes, QStringList{"error: Ошибки в мнемонике операций"});
        QVERIFY(p.Listing().empty());
        // The window and the assembler hold the listing separately, so both are checked: clearing
        // just the displayed text would leave the old code in CodeListing.
        QVERIFY(p.q->assembler.CodeListing.empty());
        // Drops the compilation's message so that the next comparison sees what the save command
        // alone reports.
        p.dialogs.boxes.clear();
        p.source().menu.SaveCOD1->trigger();
        QCOMPARE(p.dialogs.boxes, QStringList{"warning: Нечего сохранять!"});
        QCOMPARE(SelectedLine(p.editor()), 4);
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::red));
        QCOMPARE(CellText(p.q->codeWindow->labelGrid, 0, 0), QString());  // emptied by the passes
        QCOMPARE(p.editor().ErrorLines(), (std::vector<int>{4, 6}));
    }

    // "отменить" and "повторить" in the menu "Правка", greyed out while there is nothing to undo
    // or redo; Ctrl+N is "новый", Ctrl+G the line by number, Ctrl+Q "Выход".
    void undoRedoAndTheUsualKeys() {
        Program p;
        const MainMenu& m = p.source().menu;
        // The third entry is the separator behind the two commands.
        QCOMPARE(MenuTexts(m.Edit1).mid(0, 3), QStringList({"отменить", "повторить", ""}));
        // mid(4) runs to the end of the menu, so this also fixes "Выход" as its last entry.
        QCOMPARE(MenuTexts(m.File1).mid(4), QStringList({"", "Выход"}));
        const std::pair<QAction*, QKeySequence> keys[] = {
            {m.Undo1, QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {m.Redo1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            {m.New1, QKeySequence(Qt::CTRL | Qt::Key_N)},
            {m.lineN1, QKeySequence(Qt::CTRL | Qt::Key_G)},
            {m.Exit1, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        };
        for (const auto& [action, key] : keys) QCOMPARE(action->shortcut(), key);
        // A new document has no history, so both commands start greyed out. The steps below then
        // go through undo and redo once each, checking that a command is enabled before using it,
        // because triggering a disabled action does nothing.
        QVERIFY(!m.Undo1->isEnabled() && !m.Redo1->isEnabled());
        p.editor().setFocus();
        QTest::keyClicks(&p.editor(), "NOP");
        QVERIFY(m.Undo1->isEnabled());
        m.Undo1->trigger();
        QCOMPARE(p.editor().toPlainText(), QString());
        QVERIFY(m.Redo1->isEnabled());
        m.Redo1->trigger();
        QCOMPARE(p.editor().toPlainText(), QString("NOP"));
        // Ctrl+N: "новый", which asks about the unsaved edit first.
        p.dialogs.unsavedAnswer = UnsavedAnswer::Discard;
        Press(&p.editor(), Qt::CTRL | Qt::Key_N);
        // The redone "NOP" counts as an unsaved edit, so exactly one question is due; the answer
        // set above lets the command go on and empty the editor.
        QCOMPARE(p.dialogs.unsavedQuestions, 1);
        QCOMPARE(p.editor().toPlainText(), QString());
    }

    void errorLineWithoutErrors() {
        Program p;
        p.SetSource({"ADDI X1, X0, 1"});
        // Called directly because trigger() on a disabled action has no effect and the refusal
        // inside the command would never be reached.
        p.source().ErrorLine();  // the menu item is disabled; the command refuses on its own
        QCOMPARE(p.dialogs.boxes, QStringList{"error: No error line!"});
    }

    // The rows probe the edges of the range 1 to 10 and of number parsing. "12a" must be refused
    // as a whole and not read as 12, "007" is accepted as 7, and the huge value is too large even
    // for 64 bits, so it must be refused and neither wrapped nor cut down to the last line.
    void goToLineDialog_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");  // 0: refused
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus") << "-3" << 0;
        QTest::newRow("letters") << "12a" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("past the end") << "11" << 0;
        QTest::newRow("huge") << "99999999999999999999" << 0;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("last") << "10" << 10;
    }
    void goToLineDialog() {
        QFETCH(QString, text);
        QFETCH(int, line);
        Program p;
        p.SetSource(TenLines());
        p.editor().moveCursor(QTextCursor::End);
        QString label, caption;
        // The callback runs in place of the modal loop, while the command is waiting for its
        // dialog. It must be installed before the key is pressed. It copies label and caption into
        // locals, which are checked after the command has returned.
        p.dialogs.onExec = [&](QDialog&) {
            GoToLineDialog& d = *p.q->goToLineDialog;
            label = d.rangeLabel->text();
            caption = d.windowTitle();
            d.lineField->setText(text);
            return int(QDialog::Accepted);
        };
        Press(&p.editor(), Qt::CTRL | Qt::Key_G);
        QCOMPARE(caption, QString("Ввод номера строки"));
        QCOMPARE(label, QString("Строки: 1-10"));
        if (line == 0) {
            // The message repeats the text exactly as typed, so "-3" gives "Bad line number -3",
            // and the empty field leaves the message ending in a space.
            QCOMPARE(p.dialogs.boxes, QStringList{"error: Bad line number " + text});
            QCOMPARE(SelectedLine(p.editor()), 10);  // the caret did not move
        } else {
            QVERIFY(p.dialogs.boxes.isEmpty());
            QCOMPARE(SelectedLine(p.editor()), line);
            // Line numbers start at 1 and the vector at 0: for "007" the line is 7 and the
            // expected text is element 6.
            QCOMPARE(Selected(p.editor()), QString::fromStdString(TenLines()[line - 1]));
        }
        // The field keeps the last text for the next opening.
        QString kept;
        // The second opening is cancelled, so it only reads the field. The text must be kept even
        // where it was refused the first time.
        p.dialogs.onExec = [&](QDialog&) {
            kept = p.q->goToLineDialog->lineField->text();
            return int(QDialog::Rejected);
        };
        p.source().menu.lineN1->trigger();
        QCOMPARE(kept, text);
    }

    void emptyEditorLineCommands() {
        Program p;
        QString label;
        p.dialogs.onExec = [&](QDialog&) {
            label = p.q->goToLineDialog->rangeLabel->text();
            p.q->goToLineDialog->lineField->setText("1");
            return int(QDialog::Accepted);
        };
        p.source().menu.lineN1->trigger();
        QCOMPARE(label, QString("Строки: 1-0"));
        QCOMPARE(p.dialogs.boxes, QStringList{"error: Bad line number 1"});
        p.dialogs.boxes.clear();
        p.source().menu.end1->trigger();
        p.source().menu.home1->trigger();
        QVERIFY(p.dialogs.boxes.isEmpty());
        QCOMPARE(SelectedLine(p.editor()), 1);
    }

    void saveCode() {
        Program p;
        // Nothing compiled yet, then an empty source compiled: nothing to save, no dialog.
        p.source().menu.SaveCOD1->trigger();
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(ToList(p.Errors()), QStringList{"Ошибок нет"});
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::green));
        p.source().menu.SaveCOD1->trigger();
        QCOMPARE(p.dialogs.boxes,
                 QStringList({"warning: Нечего сохранять!", "warning: Нечего сохранять!"}));
        // Shows that the warning comes before the file dialog, which was never opened.
        QVERIFY(p.dialogs.saved.empty());

        p.SetSource(ReadLines(Example("sum.ASM")));
        p.source().menu.Fullcompilation1->trigger();
        // What the user typed into the code window is what is saved.
        p.q->codeWindow->codeText->moveCursor(QTextCursor::End);
        p.q->codeWindow->codeText->insertPlainText("\n# мой комментарий");
        const QString path = p.folder.Work("sum.COD");
        p.dialogs.saveAnswers = {path};
        // Pressed in the source editor, yet this key saves the compiled code and not the program
        // text; the suggested extension checked next confirms it.
        Press(&p.editor(), Qt::CTRL | Qt::Key_S);
        QCOMPARE(p.dialogs.saved.back().defaultExtension, QString("COD"));
        QCOMPARE(p.dialogs.saved.back().filter,
                 QString("файлы с кодом (*.COD)|*.COD|все файлы (*,*)|*.*"));
        std::vector<std::string> expected = ReadLines(Example("sum.COD"));
        expected.push_back("# мой комментарий");
        QCOMPARE(ToList(ReadLines(path)), ToList(expected));
        // Comparing lines does not reveal how they are ended, so the raw bytes are read too. The
        // file is opened without QIODevice::Text, which would translate the \r\n that is being
        // looked for.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("00 A0 02 93 # Line 3; PC=0\r\n"));

        // A cancelled dialog writes nothing; a folder as target is refused with a message.
        p.dialogs.boxes.clear();
        // A null string is what a cancelled file dialog returns.
        p.dialogs.saveAnswers = {QString()};
        p.source().menu.SaveCOD1->trigger();
        p.dialogs.saveAnswers = {p.folder.Work("")};
        p.source().menu.SaveCOD1->trigger();
        // Two save commands ran since the list was cleared and there is one message, so the
        // cancelled one stayed silent and the message belongs to the folder.
        QCOMPARE(p.dialogs.boxes.size(), 1);
        QVERIFY(p.dialogs.boxes[0].startsWith("error: "));
        // Neither attempt may have touched the file written earlier.
        QCOMPARE(ToList(ReadLines(path)), ToList(expected));
    }

    void copyCode() {
        Program p;
        p.source().menu.Copycode1->trigger();
        QCOMPARE(p.dialogs.boxes, QStringList{"info: Нет кода!"});
        QVERIFY(p.dialogs.clipboard.isEmpty());

        p.SetSource(ReadLines(Fixture("operand_errors.ASM")));
        // A program with faulty operands still gets a listing, in which the bad lines are marked,
        // and that listing can be copied like a correct one.
        p.source().menu.Fullcompilation1->trigger();
        p.dialogs.boxes.clear();
        Press(&p.editor(), Qt::CTRL | Qt::ALT | Qt::Key_P);
        QCOMPARE(p.dialogs.boxes, QStringList{"info: Весь код скопирован в буфер обмена"});
        // Lines are joined by a plain newline with none after the last, so a change in either
        // would fail here.
        QCOMPARE(p.dialogs.clipboard, ToList(p.Listing()).join('\n'));
        QVERIFY(p.dialogs.clipboard.contains("???? "));
        // Copying must not leave the text of the code window selected for the user to find
        // afterwards.
        QVERIFY(!p.q->codeWindow->codeText->textCursor().hasSelection());
    }

    void editCommandsGoThroughTheClipboard() {
        Program p;
        p.SetSource({"ADDI X1, X0, 1", "ECALL"});
        Press(&p.editor(), Qt::CTRL | Qt::Key_A);
        Press(&p.editor(), Qt::CTRL | Qt::Key_C);
        // The newline matters: Qt's own selected text would have U+2029 between the two lines, so
        // the command has to convert it before the text goes out.
        QCOMPARE(p.dialogs.clipboard, QString("ADDI X1, X0, 1\nECALL"));

        // They act on the source editor whichever control has the focus.
        p.editor().SelectLine(2);
        p.source().errorText->setFocus();
        // The key goes to the error list, which has the focus, but "ECALL" has to be cut from the
        // second line of the source editor.
        Press(p.source().errorText, Qt::CTRL | Qt::Key_X);
        QCOMPARE(p.dialogs.clipboard, QString("ECALL"));
        QCOMPARE(ToList(p.editor().Lines()), QStringList({"ADDI X1, X0, 1"}));
        p.dialogs.clipboard = "EBREAK";
        p.editor().moveCursor(QTextCursor::End);
        p.source().menu.Paste1->trigger();
        QCOMPARE(ToList(p.editor().Lines()), QStringList({"ADDI X1, X0, 1", "EBREAK"}));
    }

    void loadAndSaveSource() {
        Program p;
        p.SetSource(ReadLines(Example("sum.ASM")));
        p.source().menu.Fullcompilation1->trigger();
        QVERIFY(!p.Listing().empty());

        // Cancelled: nothing changes.
        p.dialogs.openAnswers = {QString()};
        Press(&p.editor(), Qt::CTRL | Qt::Key_L);
        QCOMPARE(p.dialogs.opened.back().filter,
                 QString("файлы с программами (*.ASM)|*.ASM|все файлы (*,*)|*.*"));
        // The listing must outlive the cancelled dialog: it may be emptied once a file has really
        // been loaded, not when the command starts.
        QVERIFY(!p.Listing().empty());

        // A file in the Windows Cyrillic code page; the code window is emptied, the errors stay.
        const std::vector<std::string> lines = {"# сумма", "  ADDI X1, X0, 1", "", "ECALL"};
        const QString path = p.folder.WriteFile("prog.ASM", lines);
        p.dialogs.openAnswers = {path};
        p.source().menu.Open1->trigger();
        QCOMPARE(ToList(p.editor().Lines()), ToList(lines));
        QVERIFY(p.Listing().empty());
        QCOMPARE(ToList(p.Errors()), QStringList{"Ошибок нет"});

        // An unreadable file: an error box, the editor as it was.
        p.dialogs.openAnswers = {p.folder.Work("missing.ASM")};
        p.source().menu.Open1->trigger();
        QCOMPARE(p.dialogs.boxes.size(), 1);
        QVERIFY(p.dialogs.boxes[0].startsWith("error: "));
        QCOMPARE(ToList(p.editor().Lines()), ToList(lines));

        // Saved as typed, in the code page, with the dialog's options.
        const QString copy = p.folder.Work("copy.ASM");
        p.dialogs.saveAnswers = {copy};
        p.source().menu.SaveASM1->trigger();
        QCOMPARE(p.dialogs.saved.back().defaultExtension, QString("ASM"));
        // The dialog suggests the file loaded before. The failed attempt to open missing.ASM must
        // not have replaced that name.
        QCOMPARE(p.dialogs.saved.back().fileName, path);
        QCOMPARE(ToList(ReadLines(copy)), ToList(lines));
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Nine bytes cover the first line: "# ", five Cyrillic letters at one byte each, and \r\n.
        // In UTF-8 the letters alone would take ten bytes.
        QCOMPARE(file.readAll().left(9), QByteArray("# \xF1\xF3\xEC\xEC\xE0\r\n"));

        // The text was just saved, so clearing it asks nothing, and the save that follows finds an
        // empty editor.
        p.source().menu.New1->trigger();
        p.dialogs.boxes.clear();
        p.source().menu.SaveASM1->trigger();
        QCOMPARE(p.dialogs.boxes, QStringList{"warning: Нечего сохранять!"});
    }

    void unsavedEditsAreNotLostSilently_data() {
        // The enumeration is passed as an int, which Qt Test can store in a column without a
        // metatype of its own, and is cast back in the test.
        QTest::addColumn<int>("answer");  // UnsavedAnswer
        QTest::addColumn<bool>("discarded");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel") << int(UnsavedAnswer::Cancel) << false << false;
        QTest::newRow("discard") << int(UnsavedAnswer::Discard) << true << false;
        QTest::newRow("save") << int(UnsavedAnswer::Save) << true << true;
    }
    void unsavedEditsAreNotLostSilently() {
        QFETCH(int, answer);
        QFETCH(bool, discarded);
        QFETCH(bool, written);
        const QStringList typed = {"ADDI X1, X0, 1"};
        for (const char* command : {"New", "Load", "close"}) {
            Program p;
            // Typed key by key because that counts as an edit by the user. SetSource leaves the
            // text unmodified, as the last part of this test shows, and would raise no question.
            QTest::keyClicks(&p.editor(), typed[0]);
            p.dialogs.unsavedAnswer = UnsavedAnswer(answer);
            const QString saved = p.folder.Work("kept.ASM");
            p.dialogs.saveAnswers = {saved};
            const QString other = p.folder.WriteFile("other.ASM", {"ECALL"});
            p.dialogs.openAnswers = {other};
            bool closed = false;
            if (QString(command) == "New") p.source().menu.New1->trigger();
            if (QString(command) == "Load") p.source().menu.Open1->trigger();
            if (QString(command) == "close") closed = p.source().close();
            QCOMPARE(p.dialogs.unsavedQuestions, 1);
            // The file appears for the answer "save" and for no other, so "discard" must not write
            // it behind the user's back.
            QCOMPARE(QFile::exists(saved), written);
            if (written) QCOMPARE(ToList(ReadLines(saved)), typed);
            if (QString(command) == "close") {
                // close() returns whether the window accepted it: false for "cancel", true for the
                // other two answers.
                QCOMPARE(closed, discarded);
            } else {
                // The typed text is gone exactly when the command went ahead: "New" leaves an
                // empty editor and "Load" the single line ECALL. After "cancel" it must still be
                // there.
                QCOMPARE(ToList(p.editor().Lines()) != typed, discarded);
                // The open dialog appears once, for "Load" and after an answer other than
                // "cancel". This fixes the order: first the question, then the choice of a file.
                QCOMPARE(p.dialogs.opened.size(),
                         std::size_t(QString(command) == "Load" && discarded));
            }
        }
        // Nothing to lose: no question.
        Program p;
        p.SetSource({"ECALL"});
        p.source().menu.New1->trigger();
        QCOMPARE(p.dialogs.unsavedQuestions, 0);
        QVERIFY(p.editor().Lines().empty());
    }

    void preprocessingWindow() {
        Program p;
        p.SetSource({"# sum", "start:  li   t0, 100     # counter", "loop:   addi t0, t0, -1",
                     "        bne  t0, zero, loop", "        ecall"});
        p.source().menu.preprocandpass11->trigger();
        PreprocessingWindow& pre = *p.q->preprocessingWindow;
        QVERIFY(pre.isVisible());
        QCOMPARE(pre.windowTitle(), QString("Препроцессинг и проход 1"));
        QCOMPARE(
            ToList(pre.preprocessedText->Lines()),
            QStringList({"START:ADDI X5, X0, 100 # LI # Line 2", "LOOP:ADDI X5, X5, -1 # Line 3",
                         "BNE X5, X0, LOOP # Line 4", "ECALL  # Line 5"}));
        // The command stops after preprocessing, so neither a text of pass 1 nor a listing may
        // appear yet.
        QVERIFY(pre.pass1Text->Lines().empty());
        QVERIFY(p.Listing().empty());
        // Counters of the last preprocessing: T0 four times, ZERO once, LI once.
        auto counter = [&](QTableWidget* grid, const QString& name) {
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (CellText(grid, row, 0) == name)
                    return CellText(grid, row, grid->columnCount() - 1);
            }
            // "?" means that the name has no row at all, which keeps that case apart from a row
            // whose counter is blank, as expected for RA below.
            return QString("?");
        };
        // Traced by hand: one t0 in the li line, two in the addi line and one in the bne line make
        // four.
        QCOMPARE(counter(pre.change, "T0"), QString("4"));
        QCOMPARE(counter(pre.change, "ZERO"), QString("1"));
        QCOMPARE(counter(pre.change, "RA"), QString());
        QCOMPARE(counter(pre.pseudo, "LI"), QString("1"));

        // A full compilation while the window is open shows both texts; hidden and shown
        // again, the window starts empty.
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(pre.pass1Text->LineCount(), 4);
        // LineText counts from 1. The fourth instruction stands after three others of four bytes,
        // hence PC=12, while its source line is 5.
        QVERIFY(pre.pass1Text->LineText(4).endsWith(" # Line 5; PC=12"));
        pre.hide();
        p.source().menu.preprocandpass1window1->trigger();
        QVERIFY(pre.preprocessedText->Lines().empty());
        QVERIFY(pre.pass1Text->Lines().empty());
    }

    void liErrorOfPreprocessingFailsTheCompilation() {
        Program p;
        p.SetSource(ReadLines(Fixture("li_error.ASM")));
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::red));
        // value() yields an empty string when the list is shorter than expected, so a missing
        // report fails the comparison and does not abort the program.
        QCOMPARE(ToList(p.Errors()).value(2), QString("недопустимая const: \"12Z\""));
        QVERIFY(p.source().menu.errorline1->isEnabled());
        QCOMPARE(SelectedLine(p.editor()), 4);
    }

    void directivesAndDataShowInEveryWindow() {
        Program p;
        p.SetSource({"        .data", "msg:    .string \"Hi\"", "        .text",
                     "main:   la a0, msg", "        ecall"});
        p.source().menu.preprocandpass11->trigger();
        PreprocessingWindow& pre = *p.q->preprocessingWindow;
        QCOMPARE(ToList(pre.preprocessedText->Lines()),
                 QStringList({".DATA # Line 1", "MSG:.STRING \"Hi\" # Line 2", ".TEXT # Line 3",
                              "MAIN:AUIPC X10, %PCREL_HI(MSG) # Line 4",
                              "ADDI X10, X10, %PCREL_LO(MSG) # Line 4", "ECALL  # Line 5"}));

        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::green));
        QTableWidget* labels = p.q->codeWindow->labelGrid;
        // The rows follow the source and not the addresses: MSG is declared first and comes first,
        // although its address is higher than that of MAIN.
        QCOMPARE(CellText(labels, 0, 0), QString("MSG"));
        QCOMPARE(CellText(labels, 0, 1), QString("16"));  // after 12 bytes of code
        QCOMPARE(CellText(labels, 1, 0), QString("MAIN"));
        QCOMPARE(CellText(labels, 1, 1), QString("0"));
        // The bytes are printed with the highest address first: the closing zero, then 69 for "i"
        // and 48 for "H".
        QCOMPARE(ToList(p.Listing()).last(), QString("00 69 48 # Line 2; PC=16; data .ascii"));
    }

    void labelGridGrowsAndKeepsItsRows() {
        Program p;
        std::vector<std::string> many;
        for (int i = 0; i < 7; ++i) many.push_back("L" + std::to_string(i) + ": ADDI X1, X1, 1");
        p.SetSource(many);
        p.source().menu.Fullcompilation1->trigger();
        QTableWidget* labels = p.q->codeWindow->labelGrid;
        // Seven labels on four-byte instructions give L6 the address 6 * 4 = 24, checked next.
        QCOMPARE(labels->rowCount(), 7);
        QCOMPARE(CellText(labels, 6, 1), QString("24"));
        p.SetSource({"ONLY: ECALL"});
        p.source().menu.Fullcompilation1->trigger();
        // The grid does not shrink for the shorter program. The rows left over must be blanked, or
        // labels of the earlier program would seem to belong to this one.
        QCOMPARE(labels->rowCount(), 7);
        QCOMPARE(CellText(labels, 0, 0), QString("ONLY"));
        QCOMPARE(CellText(labels, 6, 0), QString());
    }

    void accessibleTexts() {
        Program p;
        p.SetSource({"ADDI X1, X0, 1"});
        // The same interface object is asked before and after the compilation, so its texts have
        // to follow the indicator's present state and may not be fixed when it is created.
        QAccessibleInterface* shape =
            QAccessible::queryAccessibleInterface(p.source().errorIndicator);
        QVERIFY(shape);
        QCOMPARE(shape->text(QAccessible::Description), QString("компиляции не было"));
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(shape->text(QAccessible::Description), QString("ошибок нет"));
        QCOMPARE(shape->text(QAccessible::Value), QString("ошибок нет"));
        QCOMPARE(shape->role(), QAccessible::Indicator);

        for (QWidget* w : std::initializer_list<QWidget*>{
                 &p.editor(), p.source().errorText, p.q->codeWindow->codeText,
                 p.q->codeWindow->labelGrid, p.q->preprocessingWindow->change,
                 p.q->preprocessingWindow->preprocessedText, p.q->constructorWindow->mnemonicGrid,
                 p.q->constructorWindow->lineField}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            // A control without a name would be announced without saying what it is for. The
            // object name is printed on failure, as the loop itself does not tell which one was at
            // fault.
            QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(),
                     qPrintable(w->objectName()));
        }
        QAccessibleInterface* code =
            QAccessible::queryAccessibleInterface(p.q->codeWindow->codeText);
        QVERIFY(code->textInterface());
        QVERIFY(code->textInterface()
                    ->text(0, code->textInterface()->characterCount())
                    .startsWith("00 10 00 93 # Line 1; PC=0"));
    }

    void everyWindowFromTheKeyboard() {
        Program p;
        Press(&p.editor(), Qt::CTRL | Qt::Key_I);
        QVERIFY(p.q->constructorWindow->isVisible());
        Press(&p.editor(), Qt::CTRL | Qt::Key_R);
        QVERIFY(p.q->codeWindow->isVisible());
        // F10 opens the menu bar; the commands without a shortcut are reached through it.
        p.source().activateWindow();
        // The shortcuts above opened other windows, so the source window is made active and the
        // editor focused again before F10 is sent.
        p.editor().setFocus();
        Press(&p.editor(), Qt::Key_F10);
        QCOMPARE(p.source().menuBar()->activeAction(), p.source().menu.File1->menuAction());
    }

    void zoomAndColours() {
        Program p;
        Editor& editor = p.editor();
        const int size = editor.font().pointSize();
        Press(&editor, Qt::CTRL | Qt::Key_Plus);
        Press(&editor, Qt::CTRL | Qt::Key_Plus);
        QCOMPARE(editor.font().pointSize(), size + 2);
        Press(&editor, Qt::CTRL | Qt::Key_Minus);
        QCOMPARE(editor.font().pointSize(), size + 1);
        Press(&editor, Qt::CTRL | Qt::Key_0);
        QCOMPARE(editor.font().pointSize(), size);
        Editor* code = p.q->codeWindow->codeText;
        // An angle of 120 is one notch of an ordinary wheel, and with Ctrl held it must zoom by
        // one point. The event goes to the viewport, which is where a scroll area receives its
        // wheel events.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(code->viewport(), &wheel);
        // The code window starts at the same size as the editor, and the zoom steps made in the
        // editor must not have carried over to it.
        QCOMPARE(code->font().pointSize(), size + 1);

        // Each kind of word gets its own colour; a word that is not the mnemonic stays plain.
        p.SetSource({"LOOP: addi t0, t0, -1 # back", "  mv x5, 0x1F", "sext.w x32, c.addi"});
        // Looks up the colour that the highlighter laid over one character, with line and column
        // counted from 0. The colours live in the block's layout and not in the text's own format.
        // A character that no range covers gives an invalid colour.
        auto colourAt = [&](int line, int column) {
            const QTextBlock block = editor.document()->findBlockByNumber(line);
            for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
                if (column >= r.start && column < r.start + r.length) {
                    return r.format.foreground().color();
                }
            }
            return QColor();
        };
        // The columns point into the strings above: in the first line "addi" starts at 6, the
        // first "t0" at 11 and "-1" at 19, and 23 lies just behind the "#". In the second line
        // "mv" starts at 2 and "0x1F" at 9.
        const QColor label = colourAt(0, 0), mnemonic = colourAt(0, 6), reg = colourAt(0, 11),
                     number = colourAt(0, 19), comment = colourAt(0, 23), pseudo = colourAt(1, 2),
                     hex = colourAt(1, 9);
        const QList<QColor> all = {label, mnemonic, reg, number, comment, pseudo};
        // Compares each kind with those after it, so no two of the six may share a colour. The
        // hexadecimal number is left out because it must match the decimal one.
        for (int i = 0; i < all.size(); ++i) {
            QVERIFY(all[i].isValid());
            for (int j = i + 1; j < all.size(); ++j) QVERIFY(all[i] != all[j]);
        }
        QCOMPARE(hex, number);
        QCOMPARE(colourAt(1, 5), reg);         // x5
        QCOMPARE(colourAt(2, 5), pseudo);      // the W of SEXT.W
        // Column 8 falls inside "x32". Registers end at X31, so the word must not be coloured as
        // one.
        QVERIFY(colourAt(2, 8) != reg);        // X32 is no register
        QVERIFY(colourAt(2, 13) != mnemonic);  // a mnemonic in the operands is a name

        // A dark palette gives lighter colours than a light one.
        QPalette dark = editor.palette();
        dark.setColor(QPalette::Base, Qt::black);
        dark.setColor(QPalette::Text, Qt::white);
        editor.setPalette(dark);
        // The colour is looked up afresh right after setPalette(), so the editor has to recolour
        // its text by itself when the palette changes.
        QVERIFY(colourAt(0, 6).lightness() > mnemonic.lightness());
    }

    // Every colour painted by hand reads on a light and on a dark palette (a contrast of 4.5:1
    // at least): the colours of the words, the comments and the line numbers, with a dark
    // desktop palette whose faint text colour is nearly its background.
    void coloursReadOnALightAndADarkPalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x23, 0x26));
        dark.setColor(QPalette::WindowText, QColor(0xFC, 0xFC, 0xFC));
        dark.setColor(QPalette::Base, QColor(0x1B, 0x1E, 0x20));
        dark.setColor(QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
        dark.setColor(QPalette::Text, QColor(0xFC, 0xFC, 0xFC));
        dark.setColor(QPalette::PlaceholderText, QColor(0x0E, 0x10, 0x11));
        dark.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
        dark.setColor(QPalette::HighlightedText, QColor(0xFC, 0xFC, 0xFC));
        QTest::newRow("dark") << dark;
    }
    void coloursReadOnALightAndADarkPalette() {
        QFETCH(QPalette, palette);
        // The application palette is shared by the whole test run, so it is remembered here and
        // restored at the end. It is set before the Program is built, so that the windows start
        // out with it.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        {
            // The inner block destroys the windows before the old palette returns, so they never
            // see that second change.
            Program p;
            Editor& editor = p.editor();
            p.SetSource({"LOOP: addi t0, t0, -1 # back", "  mv x5, 0x1F"});
            const QColor base = editor.palette().color(QPalette::Base);
            QTextBlock block = editor.document()->firstBlock();
            int ranges = 0;
            for (; block.isValid(); block = block.next()) {
                for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
                    const QColor c = r.format.foreground().color();
                    QVERIFY2(desktop::ContrastRatio(c, base) >= 4.5,
                             qPrintable(block.text().mid(r.start, r.length) + " " + c.name()));
                    ++ranges;
                }
            }
            // Without this count the loop would also pass with no colours at all. The two lines
            // hold nine coloured words, six and three, so eight leaves a little room.
            QVERIFY(ranges >= 8);
            // The line numbers are measured against AlternateBase, the ground they are painted on,
            // and not against the background of the text.
            QVERIFY(desktop::ContrastRatio(FaintColour(editor.palette(), QPalette::AlternateBase),
                                           editor.palette().color(QPalette::AlternateBase)) >= 4.5);
            QVERIFY(desktop::ContrastRatio(ThemeColour(editor.palette(), 0, 200), base) >= 4.5);
        }
        QApplication::setPalette(before);
    }

    void titleNamesTheFileAndItsUnsavedEdits() {
        Program p;
        SourceEditorWindow& w = p.source();
        const QString caption = "Учебный ассемблер для RISC-V";
        QCOMPARE(w.windowTitle(), caption);
        QTest::keyClicks(&p.editor(), "NOP");
        QCOMPARE(w.windowTitle(), caption + " *");
        while (p.editor().document()->isUndoAvailable()) p.editor().undo();
        // Undoing goes on until nothing is left, as the typed letters may form one step or
        // several. Back at the initial state the text counts as unmodified and the star must go.
        QCOMPARE(w.windowTitle(), caption);

        p.dialogs.openAnswers = {p.folder.WriteFile("first.ASM", {"NOP"})};
        w.menu.Open1->trigger();
        QCOMPARE(w.windowTitle(), caption + " - first.ASM");
        p.editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&p.editor(), " # x");
        QCOMPARE(w.windowTitle(), caption + " - first.ASM *");
        // Saved under another name: the title follows it, without the mark.
        p.dialogs.saveAnswers = {p.folder.Work("second.ASM")};
        w.menu.SaveASM1->trigger();
        QCOMPARE(w.windowTitle(), caption + " - second.ASM");
        // An empty text leaves nothing to save, as the question on closing says.
        Press(&p.editor(), Qt::CTRL | Qt::Key_A);
        QTest::keyClick(&p.editor(), Qt::Key_Backspace);
        // Confirms that the document does count as modified, so the missing star in the next check
        // comes from the empty text. The star needs both an edit and something to save.
        QVERIFY(p.editor().document()->isModified());
        QCOMPARE(w.windowTitle(), caption + " - second.ASM");
        QTest::keyClicks(&p.editor(), "E");
        QCOMPARE(w.windowTitle(), caption + " - second.ASM *");
        // A save that fails keeps the mark.
        p.dialogs.saveAnswers = {p.folder.Root() + "/no such folder/third.ASM"};
        // The folder in this path does not exist, so the file cannot be created. The title must
        // keep the star and the old name: taking on third.ASM would claim a save that never
        // happened.
        w.menu.SaveASM1->trigger();
        QCOMPARE(w.windowTitle(), caption + " - second.ASM *");
        p.dialogs.unsavedAnswer = UnsavedAnswer::Discard;
        w.menu.New1->trigger();
        // "новый" also forgets the file name, which leaves the bare caption.
        QCOMPARE(w.windowTitle(), caption);
    }

    void tableGridsShowWholeTexts() {
        Program p;
        p.source().menu.preprocandpass1window1->trigger();
        PreprocessingWindow& pre = *p.q->preprocessingWindow;
        for (QTableWidget* grid : {pre.change, pre.pseudo}) {
            const QFontMetrics metrics(grid->font());
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int column = 0; column < grid->columnCount(); ++column) {
                    const QTableWidgetItem* cell = grid->item(row, column);
                    // A grid may have no item at all in a cell, so the pointer is tested before
                    // its text is used.
                    if (!cell || cell->text().isEmpty()) continue;
                    // No text of the shipped tables is cut ("SUBW @1, X0, @2 # NEGW").
                    QVERIFY2(
                        metrics.horizontalAdvance(cell->text()) + 6 <= grid->columnWidth(column),
                        qPrintable(cell->text()));
                    // The tooltip repeats the cell's text, so it can still be read in full where a
                    // column is too narrow, as with the long rule in the next test.
                    QCOMPARE(cell->toolTip(), cell->text());
                }
            }
            QVERIFY(grid->geometry().right() < pre.preprocessedText->geometry().left());
        }
        QCOMPARE(CellText(pre.pseudo, 5, 2), QString("SUBW @1, X0, @2 # NEGW"));
    }

    void aLongRuleStaysWithinTheWindow() {
        // Not shown yet, so that the longer pseudo.txt is in place when the tables are read.
        Program p(false);
        // 17 characters and 300 letters without a space between them: far wider than the column
        // can be, and with no place to break the line.
        const std::string rule = "ADDI @1, @1, 1 # " + std::string(300, 'Z');
        std::vector<std::string> pseudo = ReadLines(p.folder.Work("pseudo.txt"));
        // The part before "=>" holds the name and its operands, the part after it the rule. In the
        // grid the name lands in column 0 and the rule in column 2.
        pseudo.push_back("LONGOP RD=>" + rule);
        p.folder.WriteFile("pseudo.txt", pseudo);
        p.Show();
        p.source().menu.preprocandpass1window1->trigger();
        PreprocessingWindow& pre = *p.q->preprocessingWindow;
        QTableWidget* grid = pre.pseudo;
        // The rule was appended to the file, and the grid keeps the file's order, so it is in the
        // last row.
        const int row = grid->rowCount() - 1;
        QCOMPARE(CellText(grid, row, 0), QString("LONGOP"));
        QCOMPARE(CellText(grid, row, 2), QString::fromStdString(rule));
        QCOMPARE(grid->item(row, 2)->toolTip(), QString::fromStdString(rule));
        // The grid stays in the window and the texts beside it keep room to be read.
        QVERIFY(grid->geometry().right() < pre.width());
        QVERIFY(pre.preprocessedText->width() >= 150);
        // The window keeps this width whatever the tables hold; a long rule may not stretch it.
        QCOMPARE(pre.width(), 796);
        // The short columns still show their texts whole.
        const QFontMetrics metrics(grid->font());
        QCOMPARE(CellText(grid, 17, 1), QString("RS, RT, OFFSET"));
        // The same measure as in the test before: the width of the text plus 6 pixels must fit the
        // column. The room for the long rule may not be taken from the short columns.
        QVERIFY(metrics.horizontalAdvance(CellText(grid, 17, 1)) + 6 <= grid->columnWidth(1));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SourceWindowTest)
#include "quillet_source_test.moc"
