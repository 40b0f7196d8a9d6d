// The find bar of the source window as the user drives it: tables of searches (case, whole
// names, both directions, the wrap at either end) and of "заменить все" (one undoable edit, a
// replacement that holds the text searched for), "заменить", the keys of the bar and of the
// editor while the bar is open, and no two commands of the window on one key.
#include <QAccessible>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>

#include "assembler/windows/find_bar.h"
#include "assembler/windows/menu.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

// Drives the find bar over a real editor and checks what a user would notice: the selection, the
// text, the message in the bar and what undo gives back. The table tests set up each row through
// Prepare, while the longer tests walk one window through many steps, each starting from the caret
// and selection the step before left behind. Positions are character offsets from the start of the
// text, with a line break counted as one character, so changing a sample text means counting its
// offsets again.
std::vector<std::string> Split(const QString& text) {
    std::vector<std::string> lines;
    // split keeps empty parts, so a blank line stays a line and offsets counted in the sample text
    // hold in the document.
    for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
    return lines;
}

// The new cursor has no anchor elsewhere, so this also drops an earlier selection. textCursor()
// returns only a copy, so the caret moves when setTextCursor hands the cursor back.
void PutCaret(Editor& editor, int position) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    editor.setTextCursor(cursor);
}

// Lets a test write a shortcut as one value, such as Qt::CTRL | Qt::Key_F; keyClick wants the key
// and its modifiers apart.
void Press(QWidget* widget, QKeyCombination keys) {
    QTest::keyClick(widget, keys.key(), keys.keyboardModifiers());
}

// The bar opened with these options and this text to find; then the caret is put at `caret`.
FindBar& Prepare(Program& p, const QString& text, const QString& pattern, bool caseSensitive,
                 bool wholeWord, int caret) {
    p.SetSource(Split(text));
    FindBar& bar = *p.source().findBar;
    p.source().menu.find1->trigger();
    bar.caseBox->setChecked(caseSensitive);
    bar.wordBox->setChecked(wholeWord);
    // Comes after the bar is opened, because opening it can put the editor's selected text into
    // this field.
    bar.findField->setText(pattern);
    // The caret goes last, so that nothing done to the text or the bar above decides where the
    // search starts.
    PutCaret(p.editor(), caret);
    return bar;
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for its namesake, which then runs once per row. Each test builds its own Program, so no text,
// option or clipboard passes from one to the next.
class FindTest : public QObject {
    Q_OBJECT

  private slots:
    void findCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("start");  // of the selected match; -1: none
        QTest::addColumn<QString>("status");

        // The first line has 14 characters and its line break is at 14, so the upper-case ADDI
        // starts at 15. With case ignored the match at 0 is taken, which also shows that a match
        // starting right at the caret counts.
        const QString cases = "addi x1, x1, 1\nADDI X2, X2, 2";
        QTest::addRow("any case") << cases << "ADDI" << false << false << 0 << false << 0 << "";
        QTest::addRow("case kept") << cases << "ADDI" << true << false << 0 << false << 15 << "";
        QTest::addRow("case kept, none")
            << cases << "Addi" << true << false << 0 << false << -1 << NotFound;
        // The caret at 1 is past the start of NOP; the comment's word starts at 6, after "NOP # ".
        QTest::addRow("Cyrillic in any case")
            << "NOP # Счётчик\nNOP # СЧЁТЧИК"
            << "счётчик" << false << false << 1 << false << 6 << "";

        // ADDI occurs at 2 inside C.ADDI, at 13 inside ADDIW, at 29 as a name and at 46 before a
        // full stop. So a full stop joins two parts of a name but does not belong to a name it
        // merely follows.
        const QString names = "C.ADDI X8, 4\nADDIW X1, X1, 1\nADDI X1, X1, 1 # ADDI.";
        QTest::addRow("inside names") << names << "ADDI" << false << false << 0 << false << 2 << "";
        QTest::addRow("whole name: not in C.ADDI nor ADDIW")
            << names << "ADDI" << false << true << 0 << false << 29 << "";
        // The caret at 31 is inside the match at 29, so the search has to go on to the one at 46.
        QTest::addRow("whole name: a full stop after it ends it")
            << names << "ADDI" << false << true << 31 << false << 46 << "";
        QTest::addRow("whole name with its inner full stop")
            << names << "C.ADDI" << false << true << 0 << false << 0 << "";
        // The L at 0 is part of L_1, so the first whole L is the operand at 7.
        QTest::addRow("whole name: _ joins") << "L_1: J L\nJ L_1"
                                             << "L" << false << true << 0 << false << 7 << "";

        // ADDI starts at 0 and 19, NOP at 15, X2 at 24 and 28, and the text ends at 33. From caret
        // 1 the match at 0 is already behind, so the next is 19; from caret 20 both are behind, so
        // the search wraps to 0 and says so.
        const QString three = "ADDI X1, X1, 1\nNOP\nADDI X2, X2, 2";
        QTest::addRow("next") << three << "ADDI" << false << false << 1 << false << 19 << "";
        QTest::addRow("wrap at the end")
            << three << "ADDI" << false << false << 20 << false << 0 << WrappedToStart;
        QTest::addRow("previous") << three << "ADDI" << false << false << 33 << true << 19 << "";
        // X2 covers 24 and 25, so it ends exactly at caret 26 and still counts as lying before it.
        QTest::addRow("previous: a match ending at the caret")
            << three << "X2" << false << false << 26 << true << 24 << "";
        QTest::addRow("wrap at the start, backward")
            << three << "ADDI" << false << false << 0 << true << 19 << WrappedToEnd;
        // A wrapped search covers the whole text, so a single match is found even when the caret
        // is past it.
        QTest::addRow("the only match, from behind it")
            << three << "NOP" << false << false << 33 << false << 15 << WrappedToStart;
        QTest::addRow("none") << three << "SUB" << false << false << 5 << false << -1 << NotFound;
    }

    void findCases() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(int, caret);
        QFETCH(bool, backward);
        QFETCH(int, start);
        QFETCH(QString, status);

        Program p;
        FindBar& bar = Prepare(p, text, pattern, caseSensitive, wholeWord, caret);
        // The result must agree with the selection: true with a match selected, false with the
        // caret untouched.
        const bool found = backward ? bar.FindPrevious() : bar.FindNext();
        const QTextCursor selection = p.editor().textCursor();
        QCOMPARE(found, start >= 0);
        if (start >= 0) {
            QCOMPARE(selection.selectionStart(), start);
            // Case is ignored here because a row may rightly select another spelling than the
            // pattern's; in the rows that keep case, the start offset tells the spellings apart.
            QCOMPARE(selection.selectedText().compare(pattern, Qt::CaseInsensitive), 0);
        } else {
            QVERIFY(!selection.hasSelection());  // the caret stays where it was
            QCOMPARE(selection.position(), caret);
        }
        QCOMPARE(bar.status->text(), status);
        // A screen reader reads the result itself.
        QCOMPARE(QAccessible::queryAccessibleInterface(bar.status)->text(QAccessible::Name), status);
        QVERIFY(p.dialogs.boxes.isEmpty());  // "не найдено" is said in the bar, never in a box
        QVERIFY(!p.editor().document()->isModified());
    }

    // The whole-name option leaves out X11 at 9, so the matches are at 0, 3, 6 and 13. Each call
    // starts from the selection of the one before and must move past it, or the same match would
    // be returned again.
    void nextAndPreviousVisitEveryMatchOnce() {
        Program p;
        FindBar& bar = Prepare(p, "X1 X1\nX1\nX11 X1", "X1", false, true, 0);
        QList<int> forward, backward;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(bar.FindNext());
            forward << p.editor().textCursor().selectionStart();
        }
        QCOMPARE(forward, (QList<int>{0, 3, 6, 13}));
        QVERIFY(bar.FindNext());  // round again
        QCOMPARE(p.editor().textCursor().selectionStart(), 0);
        for (int i = 0; i < 4; ++i) {
            // The selection is at 0 after the extra FindNext, so the first step back wraps to the
            // last match, 13.
            QVERIFY(bar.FindPrevious());
            backward << p.editor().textCursor().selectionStart();
        }
        QCOMPARE(backward, (QList<int>{13, 6, 3, 0}));
    }

    void replaceAllCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");

        // X11 holds X1 again, so a search that went back over inserted text would find more
        // matches without end; the count must stay at the 3 of the original text.
        QTest::addRow("the text found inside the replacement")
            << "ADD X1, X1, X2\nSW X1, 8(X2)"
            << "X1"
            << "X11" << false << false << "ADD X11, X11, X2\nSW X11, 8(X2)" << 3;
        // The four single letters, two of them side by side, each become two; the result has
        // eight.
        QTest::addRow("the replacement twice the text")
            << "A A\nAA"
            << "A"
            << "AA" << false << false << "AA AA\nAAAA" << 4;
        // The replacement goes in exactly as typed, whatever the case of the text it replaces.
        QTest::addRow("any case") << "addi x1\nADDI x2\nAddi x3"
                                  << "addi"
                                  << "SUB" << false << false << "SUB x1\nSUB x2\nSUB x3" << 3;
        QTest::addRow("case kept") << "addi x1\nADDI x2\nAddi x3"
                                   << "addi"
                                   << "SUB" << true << false << "SUB x1\nADDI x2\nAddi x3" << 1;
        QTest::addRow("whole names only")
            << "ADDI X1, X1, 1\nADDIW X1, X1, 1\nC.ADDI X8, 1"
            << "ADDI"
            << "XORI" << false << true << "XORI X1, X1, 1\nADDIW X1, X1, 1\nC.ADDI X8, 1" << 1;
        // A comma or a space is enough to part two names, so none of the three is skipped.
        QTest::addRow("whole names next to each other") << "T0,T0 T0"
                                                        << "T0"
                                                        << "A0" << false << true << "A0,A0 A0" << 3;
        // An empty replacement deletes the matches and leaves what stood between them: " # ", the
        // line break and nothing after it.
        QTest::addRow("replaced by nothing") << "NOP # NOP\nNOP"
                                             << "NOP"
                                             << "" << false << true << " # \n"
                                             << 3;
        QTest::addRow("no match") << "NOP\nNOP"
                                  << "ADDI"
                                  << "SUB" << false << false << "NOP\nNOP" << 0;
    }

    void replaceAllCases() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(QString, expected);
        QFETCH(int, count);

        Program p;
        FindBar& bar = Prepare(p, text, pattern, caseSensitive, wholeWord, 0);
        p.source().menu.replace1->trigger();
        QVERIFY(bar.ReplaceShown());
        bar.replaceField->setText(replacement);
        QTextDocument& document = *p.editor().document();
        // Taken before the click, as the level that undo must return to and that a search without
        // matches must not raise.
        const int undoSteps = document.availableUndoSteps();

        QTest::mouseClick(bar.replaceAllButton, Qt::LeftButton);
        QCOMPARE(p.editor().toPlainText(), expected);
        QCOMPARE(bar.status->text(),
                 count > 0 ? ReplacedCount + QString::number(count) : QString(NotFound));
        QCOMPARE(QAccessible::queryAccessibleInterface(bar.status)->text(QAccessible::Name),
                 bar.status->text());
        QVERIFY(p.dialogs.boxes.isEmpty());
        if (count == 0) {
            // A replacement that finds nothing must not leave an empty undo step or mark the text
            // as edited.
            QCOMPARE(document.availableUndoSteps(), undoSteps);
            QVERIFY(!document.isModified());
            return;
        }
        // One edit: one undo takes all of it back, one redo puts all of it in again.
        QVERIFY(document.isModified());
        p.editor().undo();
        QCOMPARE(p.editor().toPlainText(), text);
        QVERIFY(!document.isModified());
        QCOMPARE(document.availableUndoSteps(), undoSteps);
        p.editor().redo();
        QCOMPARE(p.editor().toPlainText(), expected);
    }

    // A0 and T0 have the same length, so the offsets 3, 17 and 24 of the first three A0 hold
    // through all the replacements.
    void replaceTakesTheSelectedMatchThenSelectsTheNext() {
        Program p;
        FindBar& bar = Prepare(p, "MV A0, A1\nMV A2, A0\nADD A0, A0, A1", "A0", false, true, 0);
        p.source().menu.replace1->trigger();
        bar.replaceField->setText("T0");
        // Clears any selection, so that the first call has no match in hand to replace.
        PutCaret(p.editor(), 0);
        // Nothing selected: "заменить" only finds the first match.
        bar.Replace();
        QCOMPARE(p.editor().toPlainText(), QString("MV A0, A1\nMV A2, A0\nADD A0, A0, A1"));
        QCOMPARE(p.editor().textCursor().selectionStart(), 3);
        bar.Replace();
        QCOMPARE(p.editor().toPlainText(), QString("MV T0, A1\nMV A2, A0\nADD A0, A0, A1"));
        QCOMPARE(p.editor().textCursor().selectedText(), QString("A0"));
        QCOMPARE(p.editor().textCursor().selectionStart(), 17);
        // Enter in the replacement field is "заменить".
        Press(bar.replaceField, Qt::Key_Return);
        QCOMPARE(p.editor().toPlainText(), QString("MV T0, A1\nMV A2, T0\nADD A0, A0, A1"));
        // A selection that is not a match is left alone.
        QTextCursor cursor = p.editor().textCursor();
        // Selects "MV" at 0 to 2, which is not the text to find.
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        p.editor().setTextCursor(cursor);
        bar.Replace();
        QCOMPARE(p.editor().toPlainText(), QString("MV T0, A1\nMV A2, T0\nADD A0, A0, A1"));
        // The A0 at 3 and 17 are T0 by now, so the next match is at 24.
        QCOMPARE(p.editor().textCursor().selectionStart(), 24);
        // Each replacement is an edit of its own.
        p.editor().undo();
        // Only the replacement at 17 is taken back; the one at 3 stays.
        QCOMPARE(p.editor().toPlainText(), QString("MV T0, A1\nMV A2, A0\nADD A0, A0, A1"));
    }

    void nothingIsReplacedWhileTheEditorIsReadOnly() {
        Program p;
        FindBar& bar = Prepare(p, "NOP\nNOP", "NOP", false, false, 0);
        p.source().menu.replace1->trigger();
        bar.replaceField->setText("ECALL");
        p.editor().setReadOnly(true);  // as during a load or a translation
        QCOMPARE(bar.ReplaceAll(), 0);
        // Searching still works on a read-only text. It also gives Replace a selected match,
        // without which that call would merely search and the check below would prove nothing.
        QVERIFY(bar.FindNext());
        bar.Replace();
        QCOMPARE(p.editor().toPlainText(), QString("NOP\nNOP"));
    }

    void keysOfTheBar() {
        Program p;
        p.SetSource(Split("ADDI X1, X1, 1\nNOP\naddi x2, x2, 2\nNOP"));
        FindBar& bar = *p.source().findBar;
        QVERIFY(bar.isHidden());
        // Ctrl+F in the editor opens the bar with the selected word and the focus in the field.
        p.editor().setFocus();
        // The cursor starts at the beginning of the second line, and moving to its end with the
        // anchor kept selects "NOP".
        QTextCursor cursor(p.editor().document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        p.editor().setTextCursor(cursor);
        Press(&p.editor(), Qt::CTRL | Qt::Key_F);
        QVERIFY(bar.isVisible());
        QVERIFY(!bar.ReplaceShown());
        QCOMPARE(bar.findField->text(), QString("NOP"));
        QVERIFY(bar.findField->hasFocus());
        // Typing searches as it goes; Enter goes on to the next match.
        PutCaret(p.editor(), 0);
        bar.findField->clear();
        QTest::keyClicks(bar.findField, "add");
        QCOMPARE(p.editor().textCursor().selectionStart(), 0);
        // With case ignored, "addi x" still fits the first line; only the final 2 moves the
        // selection on to 19.
        QTest::keyClicks(bar.findField, "i x2");
        QCOMPARE(p.editor().textCursor().selectionStart(), 19);
        QCOMPARE(p.editor().textCursor().selectedText(), QString("addi x2"));
        bar.findField->setText("ADDI");
        // The selection is at the last ADDI, 19, so going on from it wraps to 0.
        Press(bar.findField, Qt::Key_Return);
        QCOMPARE(p.editor().textCursor().selectionStart(), 0);
        QCOMPARE(bar.status->text(), QString(WrappedToStart));
        // F3 and Shift+F3 from the editor.
        p.editor().setFocus();
        Press(&p.editor(), Qt::Key_F3);
        QCOMPARE(p.editor().textCursor().selectionStart(), 19);
        Press(&p.editor(), Qt::SHIFT | Qt::Key_F3);
        QCOMPARE(p.editor().textCursor().selectionStart(), 0);
        QVERIFY(p.editor().hasFocus());
        // The matches in view are highlighted (the text stays as it was).
        QTRY_COMPARE(bar.HighlightedMatches(), 2);
        bar.findField->setText("NOP");
        QTRY_COMPARE(bar.HighlightedMatches(), 2);
        bar.findField->setText("SUB");
        QTRY_COMPARE(bar.HighlightedMatches(), 0);
        // With case ignored, X occurs in X1 twice and in x2 twice.
        bar.findField->setText("X");
        QTRY_COMPARE(bar.HighlightedMatches(), 4);
        QVERIFY(!p.editor().document()->isModified());
        // Ctrl+H shows the replacement row and takes the selected match as the text to find;
        // Escape closes the bar and returns to the editor.
        Press(&p.editor(), Qt::CTRL | Qt::Key_H);
        QVERIFY(bar.ReplaceShown());
        QVERIFY(bar.findField->hasFocus());
        // The field held "X" until now; "ADDI" comes from the match at 0 that Shift+F3 left
        // selected, which the setText calls above did not move.
        QCOMPARE(bar.findField->text(), QString("ADDI"));
        QCOMPARE(p.editor().toPlainText(), QString("ADDI X1, X1, 1\nNOP\naddi x2, x2, 2\nNOP"));
        Press(bar.replaceField, Qt::Key_Escape);
        QVERIFY(bar.isHidden());
        QVERIFY(p.editor().hasFocus());
        QTRY_COMPARE(bar.HighlightedMatches(), 0);
        // F3 with the bar closed opens it again with the last text.
        Press(&p.editor(), Qt::Key_F3);
        QVERIFY(bar.isVisible());
        // The last text is "ADDI" and the selection was still at 0, so the search goes on to 19.
        QCOMPARE(p.editor().textCursor().selectionStart(), 19);
    }

    // Undo, redo, select all and copy must act on whichever of the editor and the bar's field has
    // the focus, although the bar stays open throughout.
    void theEditorKeepsItsKeysWhileTheBarIsOpen() {
        Program p;
        p.SetSource(Split("NOP\nNOP"));
        FindBar& bar = *p.source().findBar;
        p.source().menu.replace1->trigger();
        bar.findField->setText("NOP");
        p.editor().setFocus();
        p.editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&p.editor(), " # x");
        QCOMPARE(p.editor().toPlainText(), QString("NOP\nNOP # x"));
        Press(&p.editor(), Qt::CTRL | Qt::Key_Z);
        QCOMPARE(p.editor().toPlainText(), QString("NOP\nNOP"));
        Press(&p.editor(), Qt::CTRL | Qt::Key_Y);
        QCOMPARE(p.editor().toPlainText(), QString("NOP\nNOP # x"));
        Press(&p.editor(), Qt::CTRL | Qt::Key_A);
        // Sizes are compared because selectedText() gives a line break as U+2029 where
        // toPlainText() gives '\n'; the lengths agree but the strings would not.
        QCOMPARE(p.editor().textCursor().selectedText().size(), p.editor().toPlainText().size());
        Press(&p.editor(), Qt::CTRL | Qt::Key_C);
        QCOMPARE(p.dialogs.clipboard, QString("NOP\nNOP # x"));
        QVERIFY(bar.isVisible());
        // The fields keep their own editing keys: Ctrl+A selects the field's text only.
        bar.findField->setFocus();
        Press(bar.findField, Qt::CTRL | Qt::Key_A);
        QCOMPARE(bar.findField->selectedText(), QString("NOP"));
        // The editor's own selection must survive Ctrl+A in the field.
        QCOMPARE(p.editor().textCursor().selectedText().size(), p.editor().toPlainText().size());
    }

    // Goes through the actions found under the window at any depth and remembers which one took
    // each key. The second action to claim a key fails the test with both names; an action without
    // shortcuts adds nothing.
    void noTwoCommandsOfTheWindowShareAKey() {
        Program p;
        QHash<QKeySequence, QString> seen;
        for (const QAction* action : p.source().findChildren<QAction*>()) {
            // shortcuts() gives the alternative keys too, where shortcut() would give only the
            // first.
            for (const QKeySequence& keys : action->shortcuts()) {
                const QString name = action->objectName();
                QVERIFY2(!seen.contains(keys),
                         qPrintable(keys.toString() + ": " + seen.value(keys) + " and " + name));
                seen.insert(keys, name);
            }
        }
        // The commands that were there before the bar keep their keys.
        const MainMenu& m = p.source().menu;
        QCOMPARE(m.Open1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(m.SaveCOD1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(m.lineN1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(m.Fullcompilation1->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(m.find1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(m.replace1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QCOMPARE(m.find1->text(), QString("найти..."));
        QCOMPARE(m.replace1->text(), QString("заменить..."));
    }
};

// The .moc include after this line supplies the meta-object code of a Q_OBJECT class defined in a
// .cpp file; without it the test does not link.
QTEST_MAIN(FindTest)
#include "quillet_find_test.moc"
