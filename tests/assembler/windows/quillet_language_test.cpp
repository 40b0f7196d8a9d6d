// The assembler in another language: started in English, a whole session shows no Russian text
// in any window, menu, hint or box; the English captions are those the windows were built with;
// a switch back and forth with a program loaded and translated keeps every state and gives the
// Russian texts back exactly; Qt's own dialogs speak the chosen language too.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include "assembler/windows/captions.h"
#include "assembler/windows/find_bar.h"
#include "assembler/windows/grid.h"
#include "desktop/language.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

bool HasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

// Every text of a window and of the windows and widgets it owns that a user reads (titles,
// menus, actions and their hints, labels, buttons, group boxes, placeholders, table headings,
// what assistive tools say), each named by where it is, in the order of the widgets. The contents
// of the editors (the user's program, the listing) and the names of the languages in their own
// language are left out.
using Texts = QList<QPair<QString, QString>>;
Texts TextsOf(const QWidget& window) {
    Texts texts;
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<const QWidget*>()) widgets << child;
    for (const QWidget* w : widgets) {
        const QString at = w->window()->objectName() + "/" + w->metaObject()->className() + ":" +
                           w->objectName();
        const auto add = [&](const QString& what, const QString& text) {
            if (!text.isEmpty()) texts.append({at + "/" + what, text});
        };
        if (w->isWindow()) add("title", w->windowTitle());
        add("name", w->accessibleName());
        add("description", w->accessibleDescription());
        add("tip", w->toolTip());
        if (auto* label = qobject_cast<const QLabel*>(w)) add("text", label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) add("text", button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(w)) add("text", group->title());
        if (auto* field = qobject_cast<const QLineEdit*>(w)) add("placeholder", field->placeholderText());
        if (auto* menu = qobject_cast<const QMenu*>(w)) add("text", menu->title());
        if (auto* grid = qobject_cast<const QTableWidget*>(w)) {
            for (int column = 0; column < grid->columnCount(); ++column)
                add("heading" + QString::number(column), HeaderText(grid, column));
        }
    }
    for (const QAction* action : window.findChildren<const QAction*>()) {
        if (action->objectName().startsWith("language_")) continue;
        const QString at = "action:" + action->objectName();
        if (!action->text().isEmpty()) texts.append({at + "/text", action->text()});
        if (!action->toolTip().isEmpty()) texts.append({at + "/tip", action->toolTip()});
        if (!action->statusTip().isEmpty()) texts.append({at + "/status", action->statusTip()});
    }
    return texts;
}

// The texts with Russian letters, one a line; the title of the language menu, the same in every
// language, is no Russian text.
QString RussianIn(const Texts& texts) {
    QStringList found;
    for (const auto& [where, text] : texts) {
        if (HasCyrillic(text) && text != desktop::kLanguageMenuTitle) found << where + " = " + text;
    }
    return found.join('\n');
}

QStringList PlacesOf(const Texts& texts) {
    QStringList places;
    for (const auto& text : texts) places << text.first;
    return places;
}

QStringList ValuesOf(const Texts& texts) {
    QStringList values;
    for (const auto& text : texts) values << text.second;
    return values;
}

QStringList ToQStringList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list;
}

QString RussianIn(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        if (HasCyrillic(text)) found << text;
    }
    return found.join('\n');
}

// Chooses a language in the menu "Язык / Language", as a user does.
void Choose(Program& p, const QString& code) {
    QAction* item = p.source().menuBar()->findChild<QAction*>("language_" + code);
    QVERIFY(item);
    item->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(desktop::InstalledLanguage(), code);
}

// Everything a switch of language must not touch.
struct State {
    std::vector<std::string> source, errors, listing;
    bool modified, undo;
    int selectionStart, selectionEnd, firstErrorLine;
    QColor indicator;
    QStringList labels;
    QString findText, constructorLine, mnemonic, fileName;
    QList<bool> visible;
    QList<QPoint> places;

    static State Of(Program& p) {
        State s;
        s.source = p.editor().Lines();
        s.errors = p.Errors();
        s.listing = p.Listing();
        s.modified = p.editor().document()->isModified();
        s.undo = p.editor().document()->isUndoAvailable();
        s.selectionStart = p.editor().textCursor().selectionStart();
        s.selectionEnd = p.editor().textCursor().selectionEnd();
        s.firstErrorLine = p.q->assembler.FirstErrorLine;
        s.indicator = p.source().errorIndicator->Colour();
        const QTableWidget* grid = p.q->codeWindow->labelGrid;
        for (int row = 0; row < grid->rowCount(); ++row) s.labels << CellText(grid, row, 0);
        s.findText = p.source().findBar->findField->text();
        s.constructorLine = p.q->constructorWindow->lineField->text();
        s.mnemonic = p.q->constructorWindow->SelectedMnemonic;
        for (const QWidget* window : p.q->Windows()) {
            s.visible << window->isVisible();
            s.places << window->pos();
        }
        return s;
    }
    void Compare(const State& o) const {
        QCOMPARE(o.source, source);
        QCOMPARE(o.errors, errors);
        QCOMPARE(o.listing, listing);
        QCOMPARE(o.modified, modified);
        QCOMPARE(o.undo, undo);
        QCOMPARE(o.selectionStart, selectionStart);
        QCOMPARE(o.selectionEnd, selectionEnd);
        QCOMPARE(o.firstErrorLine, firstErrorLine);
        QCOMPARE(o.indicator, indicator);
        QCOMPARE(o.labels, labels);
        QCOMPARE(o.findText, findText);
        QCOMPARE(o.constructorLine, constructorLine);
        QCOMPARE(o.mnemonic, mnemonic);
        QCOMPARE(o.visible, visible);
        QCOMPARE(o.places, places);
    }
};

// Runs a modal dialog of Qt's that the code opens, and hands it to `look` before closing it.
void WhenModal(std::function<void(QWidget&)> look) {
    QTimer::singleShot(0, [look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        look(*modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
}

QStringList LabelsOf(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<const QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<const QAbstractButton*>())
        texts << button->text();
    return texts;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { QVERIFY(desktop::InstallLanguage("quillet", desktop::kRussian)); }

    // The English catalog gives the windows the English captions they were built with.
    void englishCaptionsAreTheBuiltInOnes() {
        QVERIFY(desktop::InstallLanguage("quillet", desktop::kEnglish));
        Program p(false);
        p.q->SetLanguage(desktop::kEnglish);
        const struct {
            const QWidget* window;
            const char* element;
            const char* english;
        } cases[] = {
            {&p.source(), "F_source", " Educational RISC-V Assembler.  SOURCE"},
            {&p.source(), "File1", "File"},
            {&p.source(), "New1", "New"},
            {&p.source(), "Open1", "Load..."},
            {&p.source(), "SaveASM1", "Save .ASM..."},
            {&p.source(), "SaveCOD1", "Save .COD..."},
            {&p.source(), "Edit1", "Edit"},
            {&p.source(), "Cut1", "Cut"},
            {&p.source(), "Copy1", "Copy"},
            {&p.source(), "Paste1", "Paste"},
            {&p.source(), "Selectall1", "Select all"},
            {&p.source(), "Copycode1", "Copy code"},
            {&p.source(), "Search1", "Search"},
            {&p.source(), "Linebynumber1", "Line by number"},
            {&p.source(), "home1", "home"},
            {&p.source(), "lineN1", "line N"},
            {&p.source(), "errorline1", "error line"},
            {&p.source(), "end1", "end"},
            {&p.source(), "find1", "Find..."},
            {&p.source(), "replace1", "Replace..."},
            {&p.source(), "Compile1", "Compile"},
            {&p.source(), "Fullcompilation1", "full compilation"},
            {&p.source(), "ToSimulator1", "to simulator"},
            {&p.source(), "preprocandpass11", "preproc. and pass1"},
            {&p.source(), "typingCheck1", "check as you type"},
            {&p.source(), "View1", "Window"},
            {&p.source(), "DefaultLayout1", "default layout"},
            {&p.source(), "inputinstructionwindow1", "input instruction window"},
            {&p.source(), "codewindow1", "code window"},
            {&p.source(), "preprocandpass1window1", "preproc. and pass1 window"},
            {&p.source(), "Info1", "Info"},
            {&p.source(), "aboutprogram1", "about program"},
            {&p.source(), "aboutauthor1", "about author"},
            {&p.source(), "BitBtn1", "constructor"},
            {&p.source(), "Label1", "Errors"},
            {p.q->codeWindow, "F_code", " CODE"},
            {p.q->preprocessingWindow, "F_preproc", " PREPROCESSING & PASS 1"},
            {p.q->constructorWindow, "BitBtn1", "input"},
            // Its built-in caption was its own name; students read this instead.
            {p.q->constructorWindow, "F_input", "Instruction constructor"},
        };
        for (const auto& c : cases) {
            QCOMPARE(CaptionOf(*c.window, c.element), QString(c.english));
        }
    }

    // A whole session in English: load, translate with errors and without, every window, the
    // go-to-line dialog, the find bar, saving, copying, the boxes on the way.
    void englishSessionShowsNoRussian() {
        QVERIFY(desktop::InstallLanguage("quillet", desktop::kEnglish));
        Program p(false);
        p.q->SetLanguage(desktop::kEnglish);
        p.q->AddLanguageMenu();
        p.Show();
        QStringList lineDialog;
        p.dialogs.onExec = [&lineDialog](QDialog& dialog) {
            lineDialog = ValuesOf(TextsOf(dialog));
            return int(QDialog::Rejected);
        };
        const QString faulty = p.folder.WriteFile("faulty.ASM", ReadLines(Fixture("operand_errors.ASM")));
        const QString unknown = p.folder.WriteFile("unknown.ASM", {"FOO X1, X2", "ECALL"});
        const MainMenu& m = p.source().menu;

        m.preprocandpass1window1->trigger();
        m.inputinstructionwindow1->trigger();
        p.q->constructorWindow->SelectCell(1, 1);
        p.dialogs.openAnswers = {unknown};
        m.Open1->trigger();
        m.preprocandpass11->trigger();
        m.Fullcompilation1->trigger();  // pass 1 fails
        p.dialogs.openAnswers = {faulty};
        m.Open1->trigger();
        m.Fullcompilation1->trigger();  // pass 2 fails
        m.errorline1->trigger();
        m.lineN1->trigger();
        m.find1->trigger();
        QTest::keyClicks(p.source().findBar->findField, "NOTHERE");
        p.source().findBar->FindNext();
        QCOMPARE(p.source().findBar->status->text(), QString("not found"));
        p.SetSource(ReadLines(Example("branches.ASM")));
        m.Fullcompilation1->trigger();  // no errors: the code window and its labels
        m.Copycode1->trigger();
        p.dialogs.saveAnswers = {p.folder.Work("saved.ASM"), p.folder.Work("saved.COD")};
        m.SaveASM1->trigger();
        m.SaveCOD1->trigger();
        p.SetSource({});
        m.SaveASM1->trigger();  // nothing to save
        m.aboutprogram1->trigger();
        m.aboutauthor1->trigger();
        QTest::qWait(700);  // the check as you type has run

        QVERIFY(p.q->codeWindow->isVisible());
        QVERIFY(p.q->preprocessingWindow->isVisible());
        QVERIFY(p.q->constructorWindow->isVisible());
        QVERIFY(!lineDialog.isEmpty());
        QVERIFY(QFileInfo::exists(p.folder.Work("saved.COD")));
        QCOMPARE(RussianIn(TextsOf(p.source())), QString());
        QCOMPARE(RussianIn(lineDialog), QString());
        QVERIFY(p.dialogs.boxes.contains("error: Error in operation mnemonics"));
        QVERIFY(p.dialogs.boxes.contains("error: Error in operands"));
        QVERIFY(p.dialogs.boxes.contains("warning: Nothing to save!"));
        QCOMPARE(RussianIn(p.dialogs.boxes), QString());
        QStringList filters;
        for (const auto* dialogs : {&p.dialogs.opened, &p.dialogs.saved}) {
            for (const FileDialogOptions& options : *dialogs) filters << options.filter;
        }
        QCOMPARE(filters.size(), 4);
        QCOMPARE(RussianIn(filters), QString());
        // The translation's texts follow the language: the error list and the grids' headings.
        QCOMPARE(RussianIn(ToQStringList(p.Errors())), QString());
        QCOMPARE(HeaderText(p.q->preprocessingWindow->change, 0), QString("FIND"));
        QCOMPARE(HeaderText(p.q->codeWindow->labelGrid, 0), QString("LABEL"));
    }

    // Russian, English, Russian again with a program loaded, translated with errors, its marks
    // and report filled and every window open: nothing changes but the texts, and the Russian
    // texts come back exactly as they were.
    void switchKeepsEveryState() {
        Program p(false);
        p.q->AddLanguageMenu();
        p.Show();
        const MainMenu& m = p.source().menu;
        m.preprocandpass1window1->trigger();
        m.inputinstructionwindow1->trigger();
        p.q->constructorWindow->SelectCell(2, 1);
        p.SetSource(ReadLines(Example("branches.ASM")));
        m.Fullcompilation1->trigger();
        p.SetSource(ReadLines(Fixture("operand_errors.ASM")));
        m.Fullcompilation1->trigger();
        p.editor().AppendLine("ECALL");  // an edit to undo, not saved
        m.find1->trigger();
        QTest::keyClicks(p.source().findBar->findField, "NOTHERE");
        p.source().findBar->FindNext();
        QTest::qWait(700);  // the check as you type has marked the faulty lines
        const std::vector<LineMessage> russianMarks = p.editor().CheckMarks();
        QVERIFY(!russianMarks.empty());
        const State before = State::Of(p);
        const Texts russian = TextsOf(p.source());
        QVERIFY(ValuesOf(russian).contains("не найдено"));
        QVERIFY(!p.dialogs.boxes.isEmpty());

        Choose(p, desktop::kEnglish);
        before.Compare(State::Of(p));
        const Texts english = TextsOf(p.source());
        QCOMPARE(RussianIn(english), QString());
        QCOMPARE(PlacesOf(english), PlacesOf(russian));
        QVERIFY(p.source().windowTitle().startsWith(" Educational RISC-V Assembler.  SOURCE"));
        QCOMPARE(p.q->assembler.language, translation::Language::English);
        // The check's hints are made again in English, on the same lines.
        QTest::qWait(700);
        const std::vector<LineMessage> englishMarks = p.editor().CheckMarks();
        QCOMPARE(englishMarks.size(), russianMarks.size());
        for (std::size_t i = 0; i < englishMarks.size(); ++i) {
            QCOMPARE(englishMarks[i].line, russianMarks[i].line);
            QCOMPARE(RussianIn(QStringList{englishMarks[i].message}), QString());
        }
        before.Compare(State::Of(p));

        Choose(p, desktop::kRussian);
        before.Compare(State::Of(p));
        QCOMPARE(TextsOf(p.source()), russian);
        QCOMPARE(p.q->assembler.language, translation::Language::Russian);
        QTest::qWait(700);
        const std::vector<LineMessage> marks = p.editor().CheckMarks();
        QCOMPARE(marks.size(), russianMarks.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
            QCOMPARE(marks[i].message, russianMarks[i].message);
        before.Compare(State::Of(p));
        QCOMPARE(desktop::RecallLanguage(), desktop::kRussian);
    }

    // Qt's own dialogs speak the installed language: the file dialog and the unsaved-edits
    // question with its buttons.
    void qtDialogsSpeakTheLanguage() {
        const struct {
            QString code;
            bool russian;
        } cases[] = {{desktop::kEnglish, false}, {desktop::kRussian, true}};
        for (const auto& c : cases) {
            QVERIFY(desktop::InstallLanguage("quillet", c.code));
            QtDialogs dialogs;
            QStringList fileDialog, question;
            WhenModal([&fileDialog](QWidget& dialog) { fileDialog = LabelsOf(dialog); });
            dialogs.OpenFileName(nullptr, OpenDialog1);
            WhenModal([&question](QWidget& box) { question = LabelsOf(box); });
            dialogs.AskUnsaved(nullptr, Tr(UnsavedQuestion));
            QVERIFY(!fileDialog.isEmpty());
            QVERIFY(!question.isEmpty());
            if (c.russian) {
                QVERIFY(!fileDialog.contains("Look in:"));
                QVERIFY(!RussianIn(fileDialog).isEmpty());
                QVERIFY(question.contains("Не сохранять"));
            } else {
                QVERIFY(fileDialog.contains("Look in:"));
                QCOMPARE(RussianIn(fileDialog), QString());
                QCOMPARE(RussianIn(question), QString());
                QVERIFY(question.contains("Don't Save"));
            }
        }
    }
};

QTEST_MAIN(LanguageTest)
#include "quillet_language_test.moc"
