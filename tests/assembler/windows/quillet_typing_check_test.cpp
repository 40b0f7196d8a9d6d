// The check as the student types: the errors it reads from a translation, the marks that
// appear and vanish with the text, what it leaves alone (the error list, the indicator, the code
// window, the use counters, the "unsaved" state and the undo history), a keystroke during a
// check, the wait after every edit, and the switch in "Компиляция" kept in the user's settings.
#include <QHelpEvent>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

#include "assembler/windows/code_window.h"
#include "assembler/windows/grid.h"
#include "assembler/windows/menu.h"
#include "assembler/windows/preprocessing_window.h"
#include "assembler/windows/typing_check.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

const QString Const5000 = "недопустимая const: \"5000>2047\"";
const QString RegisterQ7 = "недопустимое имя регистра \"Q7\"";

TypingCheck& Check(Program& p) {
    return *p.source().typingCheck;
}

QList<int> MarkedLines(Editor& editor) {
    QList<int> lines;
    for (const LineMessage& mark : editor.CheckMarks()) lines << mark.line;
    return lines;
}

QString MessageOf(Editor& editor, int line) {
    for (const LineMessage& mark : editor.CheckMarks()) {
        if (mark.line == line) return mark.message;
    }
    return {};
}

void PutCaretAtEndOf(Editor& editor, int line) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
}

// The middle of line n in the editor's viewport.
QPoint PointIn(Editor& editor, int line) {
    QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
    return editor.cursorRect(cursor).center() + QPoint(4, 0);
}

// Pixels of exactly this colour in the margin's band of line n.
int MarginPixels(Editor& editor, int line, const QColor& colour) {
    QWidget* margin = nullptr;
    for (QWidget* child : editor.findChildren<QWidget*>()) {
        if (child->accessibleName() == "Номера строк") margin = child;
    }
    if (!margin) return -1;
    const QImage image = margin->grab().toImage();
    const QRect line_ =
        editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line - 1)));
    int count = 0;
    for (int y = std::max(0, line_.top()); y <= line_.bottom() && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
        }
    }
    return count;
}

// What the window shows and keeps besides the check's marks.
struct Visible {
    QString errors, listing, title, text;
    ErrorIndicator::State indicator;
    QStringList labels, counters;
    std::vector<int> errorLines;
    bool modified, errorLineCommand;
    int undoSteps, caret, anchor;
    std::vector<std::string> errorList, codeListing, preprocessed, pass1;
    std::vector<int32_t> substitutionUses, pseudoUses;
    int32_t firstErrorLine;
    QStringList boxes;
    bool operator==(const Visible&) const = default;
};

QStringList Cells(const QTableWidget* grid) {
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            cells << CellText(grid, row, column);
        }
    }
    return cells;
}

Visible Look(Program& p) {
    Visible v;
    SourceEditorWindow& w = p.source();
    const translation::Assembler& a = p.q->assembler;
    v.errors = w.errorText->toPlainText();
    v.listing = p.q->codeWindow->codeText->toPlainText();
    v.title = w.windowTitle();
    v.text = p.editor().toPlainText();
    v.indicator = w.errorIndicator->GetState();
    v.labels = Cells(p.q->codeWindow->labelGrid);
    v.counters = Cells(p.q->preprocessingWindow->change) + Cells(p.q->preprocessingWindow->pseudo);
    v.errorLines = p.editor().ErrorLines();
    v.modified = p.editor().document()->isModified();
    v.errorLineCommand = w.menu.errorline1->isEnabled();
    v.undoSteps = p.editor().document()->availableUndoSteps();
    v.caret = p.editor().textCursor().position();
    v.anchor = p.editor().textCursor().anchor();
    v.errorList = a.ErrorList;
    v.codeListing = a.CodeListing;
    v.preprocessed = a.PreprocessedText;
    v.pass1 = a.Pass1Text;
    v.substitutionUses.assign(std::begin(a.substitutionTable.SubstitutionUses),
                              std::end(a.substitutionTable.SubstitutionUses));
    v.pseudoUses.assign(std::begin(a.pseudoOpTable.PseudoOpUses),
                        std::end(a.pseudoOpTable.PseudoOpUses));
    v.firstErrorLine = a.FirstErrorLine;
    v.boxes = p.dialogs.boxes;
    return v;
}

}  // namespace

class TypingCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Every program of this test starts with the check on, as a new user's does.
        QSettings().remove(TypingCheckSetting);
        QVERIFY(QSettings().fileName().startsWith(SettingsFolder));
    }

    void errorsReadFromTheTranslation_data() {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QStringList>("messages");

        QTest::addRow("none") << QStringList{"LOOP: ADDI X1, X1, 1", "  J LOOP"} << QList<int>{}
                              << QStringList{};
        QTest::addRow("operands in pass 2")
            << QStringList{"ADDI X1, X1, 1", "ADDI X1, X1, 5000", "ADD X1, Q7, X2"}
            << QList<int>{2, 3} << QStringList{Const5000, RegisterQ7};
        QTest::addRow("a mnemonic in pass 1 stops the passes there")
            << QStringList{"ADDI X1, X1, 5000", "  FOO X1  # no such", "BAR"} << QList<int>{2, 3}
            << QStringList{"операция \"FOO\" не найдена", "операция \"BAR\" не найдена"};
        QTest::addRow("an LI constant in preprocessing")
            << QStringList{"  li t0, 12z", "NOP"} << QList<int>{1}
            << QStringList{"недопустимая const: \"12Z\""};
        QTest::addRow("a label defined twice") << QStringList{"L: NOP", "L: NOP"} << QList<int>{2}
                                               << QStringList{"метка \"L\" уже определена"};
        QTest::addRow("backslashes in the line and in the message")
            << QStringList{"NOP # a\\b", "ADD X1, Q\\7, X2 # c\\d"} << QList<int>{2}
            << QStringList{"недопустимое имя регистра \"Q\\7\""};
        QTest::addRow("the same error twice")
            << QStringList{"ADDI X1, X1, 5000", "ADDI X1, X1, 5000"} << QList<int>{1, 2}
            << QStringList{Const5000, Const5000};
    }

    void errorsReadFromTheTranslation() {
        QFETCH(QStringList, source);
        QFETCH(QList<int>, lines);
        QFETCH(QStringList, messages);
        Program p;
        std::vector<std::string> text;
        for (const QString& line : source) text.push_back(line.toStdString());
        const Visible before = Look(p);
        const std::vector<LineError> errors = CheckSource(p.q->assembler, text);
        QList<int> gotLines;
        QStringList gotMessages;
        for (const LineError& error : errors) {
            gotLines << error.line;
            gotMessages << QString::fromStdString(error.message);
        }
        QCOMPARE(gotLines, lines);
        QCOMPARE(gotMessages, messages);
        QVERIFY(Look(p) == before);  // the program's own translation state is untouched
    }

    void marksAppearAndVanish() {
        Program p;
        Editor& editor = p.editor();
        p.SetSource({"ADDI X1, X1, 1", "ADDI X1, X1, 5000", "ADD X1, Q7, X2"});
        QVERIFY(MarkedLines(editor).isEmpty());  // not at once: after the wait
        QTRY_COMPARE(MarkedLines(editor), (QList<int>{2, 3}));
        QCOMPARE(MessageOf(editor, 2), Const5000);
        QCOMPARE(MessageOf(editor, 3), RegisterQ7);

        // A wavy underline under each faulty line's text.
        QStringList underlined;
        for (const QTextEdit::ExtraSelection& s : editor.extraSelections()) {
            QCOMPARE(s.format.underlineStyle(), QTextCharFormat::WaveUnderline);
            underlined << s.cursor.selectedText();
        }
        QCOMPARE(underlined, (QStringList{"ADDI X1, X1, 5000", "ADD X1, Q7, X2"}));
        // The mark in the margin, beside the faulty lines only.
        const QColor mark = ThemeColour(editor.palette(), 0, 200);
        QVERIFY(MarginPixels(editor, 2, mark) > 0);
        QCOMPARE(MarginPixels(editor, 1, mark), 0);
        // The message is the line's tooltip.
        QCOMPARE(editor.CheckMessageAt(PointIn(editor, 2)), Const5000);
        QCOMPARE(editor.CheckMessageAt(PointIn(editor, 1)), QString());
        QHelpEvent help(QEvent::ToolTip, PointIn(editor, 3),
                        editor.viewport()->mapToGlobal(PointIn(editor, 3)));
        QApplication::sendEvent(editor.viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), RegisterQ7);
        QToolTip::hideText();

        // Mended as typed: "5000" becomes "5".
        PutCaretAtEndOf(editor, 2);
        for (int i = 0; i < 3; ++i) QTest::keyClick(&editor, Qt::Key_Backspace);
        QTRY_COMPARE(MarkedLines(editor), (QList<int>{3}));
        // Until the next check the marks travel with their lines.
        editor.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&editor, "NOP");
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(MarkedLines(editor), (QList<int>{4}));
        QTRY_COMPARE(Check(p).checksShown, 3);
        QCOMPARE(MarkedLines(editor), (QList<int>{4}));
        QTextCursor q7 = editor.document()->find("Q7");
        editor.setTextCursor(q7);
        QTest::keyClicks(&editor, "X7");
        QTRY_VERIFY(MarkedLines(editor).isEmpty());
        QVERIFY(editor.extraSelections().isEmpty());
        QTRY_COMPARE(MarginPixels(editor, 4, mark), 0);
        QVERIFY(p.dialogs.boxes.isEmpty());
    }

    // The margin mark of a full compilation goes from a line once the check finds it good; the
    // marks of lines still wrong stay.
    void aMendedLineLosesTheMarkOfTheCompilation() {
        Program p;
        Editor& editor = p.editor();
        p.SetSource({"ADDI X1, X1, 1", "ADDI X1, X1, 5000", "ADD X1, Q7, X2"});
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(editor.ErrorLines(), (std::vector<int>{2, 3}));
        QTRY_COMPARE(MarkedLines(editor), (QList<int>{2, 3}));
        QCOMPARE(editor.ErrorLines(), (std::vector<int>{2, 3}));
        PutCaretAtEndOf(editor, 2);
        for (int i = 0; i < 3; ++i) QTest::keyClick(&editor, Qt::Key_Backspace);
        QTRY_COMPARE(MarkedLines(editor), (QList<int>{3}));
        QCOMPARE(editor.ErrorLines(), (std::vector<int>{3}));
    }

    void theCheckChangesNothingElse() {
        Program p;
        p.source().menu.preprocandpass1window1->trigger();
        p.SetSource({"LOOP: MV A0, A1", "  LI T0, 5", "  NOP", "  ADDI SP, SP, 5000", "  J LOOP"});
        p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(p.source().errorIndicator->GetState(), ErrorIndicator::State::Errors);
        QVERIFY(p.q->assembler.pseudoOpTable.PseudoOpUses[1] > 0);  // LI was counted
        QCOMPARE(p.editor().ErrorLines(), (std::vector<int>{4}));
        p.dialogs.boxes.clear();

        // An edit that brings more of every kind: substitutions, pseudo-operations, labels,
        // errors. What the window shows after it is what it shows after the check.
        p.editor().moveCursor(QTextCursor::End);
        QTest::keyClick(&p.editor(), Qt::Key_Return);
        QTest::keyClicks(&p.editor(), "NEXT: MV T1, T2");
        QTest::keyClick(&p.editor(), Qt::Key_Return);
        QTest::keyClicks(&p.editor(), "  NOT A2, Q9");
        const Visible before = Look(p);
        const int checks = Check(p).checksShown;
        QTRY_COMPARE(Check(p).checksShown, checks + 1);
        QCOMPARE(MarkedLines(p.editor()), (QList<int>{4, 7}));
        const Visible after = Look(p);
        QCOMPARE(after.errors, before.errors);
        QCOMPARE(after.listing, before.listing);
        QCOMPARE(after.counters, before.counters);
        QCOMPARE(after.labels, before.labels);
        QCOMPARE(after.undoSteps, before.undoSteps);
        QCOMPARE(after.title, before.title);
        QVERIFY(after == before);
    }

    void theUnsavedQuestionIsNotAffected() {
        Program p;
        p.dialogs.unsavedAnswer = UnsavedAnswer::Cancel;
        // A text as loaded: nothing to save, also after its check.
        p.SetSource({"ADDI X1, X1, 5000"});
        QTRY_COMPARE(MarkedLines(p.editor()), (QList<int>{1}));
        QVERIFY(!p.editor().document()->isModified());
        QVERIFY(p.source().MayDiscardEdits());
        QCOMPARE(p.dialogs.unsavedQuestions, 0);
        QVERIFY(!p.source().windowTitle().endsWith('*'));

        // Typed: unsaved, also after its check; the check puts nothing on the undo history.
        PutCaretAtEndOf(p.editor(), 1);
        QTest::keyClicks(&p.editor(), "0");
        const int undoSteps = p.editor().document()->availableUndoSteps();
        const int checks = Check(p).checksShown;
        QTRY_COMPARE(Check(p).checksShown, checks + 1);
        QVERIFY(p.editor().document()->isModified());
        QCOMPARE(p.editor().document()->availableUndoSteps(), undoSteps);
        QVERIFY(!p.source().MayDiscardEdits());
        QCOMPARE(p.dialogs.unsavedQuestions, 1);
        // One undo takes back the keystroke, and the text is as loaded again.
        p.editor().undo();
        QCOMPARE(p.editor().toPlainText(), QString("ADDI X1, X1, 5000"));
        QVERIFY(!p.editor().document()->isModified());
        QVERIFY(p.source().MayDiscardEdits());
        QCOMPARE(p.dialogs.unsavedQuestions, 1);
    }

    void aKeystrokeDuringACheck() {
        Program p;
        Editor& editor = p.editor();
        TypingCheck& check = Check(p);
        p.SetSource({"ADDI X1, X1, 1"});
        QTRY_COMPARE(check.checksShown, 1);
        PutCaretAtEndOf(editor, 1);
        QTest::keyClicks(&editor, "0000");  // 10000: out of range
        check.timer.stop();
        // The check lets the window system work at every line; the student types meanwhile,
        // and the end of the wait comes again while the check still runs.
        check.pump.slice = std::chrono::microseconds(0);
        check.pump.checkEvery = 1;
        bool typed = false;
        bool nestedRan = false;
        check.pump.processEvents = [&] {
            if (typed) return;
            typed = true;
            QVERIFY(check.Running());
            for (int i = 0; i < 4; ++i) QTest::keyClick(&editor, Qt::Key_Backspace);
            const int shown = check.checksShown;
            check.Run();
            nestedRan = check.checksShown != shown || !check.Running();
        };
        check.Run();
        QVERIFY(typed);
        QVERIFY(!nestedRan);  // no check inside a check
        QCOMPARE(editor.toPlainText(), QString("ADDI X1, X1, 1"));
        // The result for "10000" is stale: it is dropped, and the new text is checked after the
        // wait that the keystroke started.
        QCOMPARE(check.checksShown, 1);
        QVERIFY(MarkedLines(editor).isEmpty());
        QVERIFY(check.timer.isActive());
        QTRY_COMPARE(check.checksShown, 2);
        QVERIFY(MarkedLines(editor).isEmpty());
        // And a text typed faulty during a check is marked by the check after it.
        typed = false;
        check.pump.processEvents = [&] {
            if (typed) return;
            typed = true;
            PutCaretAtEndOf(editor, 1);
            QTest::keyClicks(&editor, "0000");
        };
        check.Run();
        QCOMPARE(check.checksShown, 2);
        QTRY_COMPARE(MarkedLines(editor), (QList<int>{1}));
        QCOMPARE(MessageOf(editor, 1), QString("недопустимая const: \"10000>2047\""));
    }

    void theWaitStartsAgainWithEveryEdit() {
        Program p;
        TypingCheck& check = Check(p);
        QVERIFY(check.timer.isSingleShot());
        QCOMPARE(check.timer.interval(), 500);
        p.SetSource({"NOP"});
        QTRY_COMPARE(check.checksShown, 1);
        QVERIFY(!check.timer.isActive());
        p.editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&p.editor(), " ");
        QVERIFY(check.timer.isActive());
        QTest::qWait(150);
        QTest::keyClicks(&p.editor(), "#");
        QVERIFY(check.timer.remainingTime() > 400);
        // Moving the caret is no edit.
        QTest::qWait(150);
        QTest::keyClick(&p.editor(), Qt::Key_Home);
        QVERIFY(check.timer.remainingTime() < 400);
        QTRY_COMPARE(check.checksShown, 2);
    }

    void theCheckWaitsForALoadOrATranslation() {
        Program p;
        TypingCheck& check = Check(p);
        p.SetSource({"ADDI X1, X1, 5000", "NOP"});
        QTRY_COMPARE(check.checksShown, 1);
        PutCaretAtEndOf(p.editor(), 2);
        QTest::keyClicks(&p.editor(), " # edited");
        EventPump& pump = p.source().pump;
        pump.slice = std::chrono::microseconds(0);
        pump.checkEvery = 1;
        bool ran = false, refused = false;
        pump.processEvents = [&] {
            if (ran) return;
            ran = true;
            check.Run();  // the end of the wait, during F9
            refused = check.checksShown == 1 && !check.Running() && check.timer.isActive();
        };
        p.source().menu.Fullcompilation1->trigger();
        QVERIFY(ran);
        QVERIFY(refused);
        QTRY_COMPARE(check.checksShown, 2);
        QCOMPARE(MarkedLines(p.editor()), (QList<int>{1}));
    }

    void offIsRememberedInTheUsersSettings() {
        Program p;
        QAction* item = p.source().menu.typingCheck1;
        QVERIFY(item->isCheckable());
        QVERIFY(item->isChecked());
        QCOMPARE(item->text(), QString("проверка при вводе"));
        p.SetSource({"ADDI X1, X1, 5000"});
        QTRY_COMPARE(MarkedLines(p.editor()), (QList<int>{1}));

        item->trigger();  // off
        QVERIFY(!item->isChecked());
        QVERIFY(MarkedLines(p.editor()).isEmpty());
        QVERIFY(p.editor().extraSelections().isEmpty());
        QCOMPARE(QSettings().value(TypingCheckSetting).toBool(), false);
        PutCaretAtEndOf(p.editor(), 1);
        QTest::keyClicks(&p.editor(), "0");
        QVERIFY(!Check(p).timer.isActive());
        {
            Program second;  // the next start
            QVERIFY(!second.source().menu.typingCheck1->isChecked());
            second.SetSource({"ADDI X1, X1, 5000"});
            QVERIFY(!Check(second).timer.isActive());
        }
        item->trigger();  // on again: the text is checked
        QCOMPARE(QSettings().value(TypingCheckSetting).toBool(), true);
        QTRY_COMPARE(MarkedLines(p.editor()), (QList<int>{1}));
        QCOMPARE(MessageOf(p.editor(), 1), QString("недопустимая const: \"50000>2047\""));
        Program third;
        QVERIFY(third.source().menu.typingCheck1->isChecked());
    }

    void aVeryLongTextIsNotChecked() {
        Program p;
        TypingCheck& check = Check(p);
        p.SetSource({"ADDI X1, X1, 5000"});
        QTRY_COMPARE(MarkedLines(p.editor()), (QList<int>{1}));
        p.SetSource(std::vector<std::string>(TypingCheck::MaxLines + 1, "ADDI X1, X1, 5000"));
        check.Run();
        QVERIFY(MarkedLines(p.editor()).isEmpty());
        QCOMPARE(check.checksShown, 1);
    }
};

QTEST_MAIN(TypingCheckTest)
#include "quillet_typing_check_test.moc"
