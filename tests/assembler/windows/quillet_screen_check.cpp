// The program in a real window: run under Xvfb in a working folder laid out as the program
// expects (change.txt and pseudo.txt here, Instr_Set.txt in ../info/). It loads the example
// named on the command line through the "Load..." command, compiles it, opens every window,
// takes a screenshot of the screen with ImageMagick's import, and checks what the user sees:
// the windows' texts, the listing against the example's code file, and that every window
// rendered (not blank) in the screenshot. Then it adds a faulty line, opens the find bar on a
// word and takes a second screenshot (SHOT_find.png) once the check as you type has marked the
// line: the bar, the highlighted matches and the mark in the margin; and a third
// (SHOT_replace.png) with the replacement row and the pointer on the faulty line, whose message
// shows as tooltip; and a fourth (SHOT_dialogs.png) with the go-to-line dialog, a file dialog
// and the unsaved-edits question. A fourth argument names the language the program speaks (as
// --lang does; Russian without it). Exit status 0 when all holds.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

#include "assembler/windows/captions.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/go_to_line_dialog.h"
#include "assembler/windows/find_bar.h"
#include "assembler/windows/grid.h"
#include "assembler/windows/quillet.h"
#include "assembler/windows/typing_check.h"
#include "common/textfile.h"
#include "desktop/language.h"

#include "tests/support/clipped_texts.h"
#include "tests/support/user_folders.h"

namespace {

using namespace quillet;

// The desktop's dialogs, except that the open dialog chooses the example and every box is
// printed instead of waiting for a click.
class ScriptedDialogs final : public Dialogs {
  public:
    QString example;
    QStringList boxes;
    void Box(QWidget*, BoxKind, const QString& text) override { boxes << text; }
    bool Confirm(QWidget*, const QString& text) override {
        boxes << text;
        return false;
    }
    UnsavedAnswer AskUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::Discard; }
    QString OpenFileName(QWidget*, const FileDialogOptions&) override { return example; }
    QString SaveFileName(QWidget*, const FileDialogOptions&) override { return {}; }
    int Exec(QDialog&) override { return 0; }
    void SetClipboardText(const QString&) override {}
    QString ClipboardText() override { return {}; }
};

int failures = 0;

void Check(bool ok, const QString& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", qPrintable(what));
    if (!ok) ++failures;
}

// Distinct colours in the window's part of the screenshot (given in logical pixels; the
// screenshot has the device's): a blank window has one or two.
int Colours(const QImage& shot, const QRect& area) {
    QSet<QRgb> colours;
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect device(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                       QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    const QRect r = device.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        for (int x = r.left(); x <= r.right(); x += 2) colours.insert(shot.pixel(x, y));
    }
    return int(colours.size());
}

QString Lines(Editor* editor) {
    return editor->toPlainText();
}


}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("riscv-toolset");
    QCoreApplication::setApplicationName("quillet");
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: quillet_screen_check EXAMPLE.ASM EXAMPLE.COD SHOT.png [LANGUAGE]\n");
        return 2;
    }
    const QString language = argc == 5 ? QString(argv[4]) : desktop::kRussian;
    if (!desktop::InstallLanguage("quillet", language)) {
        std::fprintf(stderr, "no language %s\n", argv[4]);
        return 2;
    }
    const bool russian = language == desktop::kRussian;
    // What the windows say in Russian, and in any other language (English).
    const auto say = [russian](const char* ru, const char* en) {
        return QString::fromUtf8(russian ? ru : en);
    };
    ScriptedDialogs dialogs;
    dialogs.example = argv[1];
    Quillet q(dialogs);
    q.SetLanguage(language);
    q.AddLanguageMenu();
    q.Show();
    Check(QTest::qWaitForWindowExposed(q.sourceWindow.get()), "source window shown");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::printf("screen %dx%d (logical), scale %g\n", screen.width(), screen.height(),
                QGuiApplication::primaryScreen()->devicePixelRatio());
    Check(q.sourceWindow->frameGeometry().topLeft() == screen.topLeft(),
          "source window in the top left corner");
    // The constructor opens beside the source window, not over it.
    q.sourceWindow->menu.inputinstructionwindow1->trigger();
    Check(!q.constructorWindow->frameGeometry().intersects(q.sourceWindow->frameGeometry()),
          "constructor beside the source window");
    q.sourceWindow->menu.preprocandpass1window1->trigger();
    q.sourceWindow->menu.inputinstructionwindow1->trigger();
    q.sourceWindow->menu.Open1->trigger();
    q.sourceWindow->menu.Fullcompilation1->trigger();
    for (int row = 0; row < q.constructorWindow->mnemonicGrid->rowCount(); ++row) {
        for (int column = 1; column < q.constructorWindow->mnemonicGrid->columnCount(); ++column) {
            if (CellText(q.constructorWindow->mnemonicGrid, row, column) == "ADDI") {
                q.constructorWindow->SelectCell(row + 1, column);
            }
        }
    }
    QTest::qWait(1500);

    const QString shotPath = argv[3];
    const int status = QProcess::execute("import", {"-window", "root", shotPath});
    Check(status == 0, "import -window root " + shotPath);
    const QImage shot(shotPath);
    Check(!shot.isNull(), "screenshot readable");

    Check(dialogs.boxes.isEmpty(), "no message box: " + dialogs.boxes.join(" | "));
    Check(q.sourceWindow->windowTitle() ==
              say("Учебный ассемблер для RISC-V", " Educational RISC-V Assembler.  SOURCE") +
                  " - sum.ASM",
          "source window caption: " + q.sourceWindow->windowTitle());
    Check(q.codeWindow->windowTitle() == say("Итоговый код RISC-V", " CODE"),
          "code window caption");
    Check(q.preprocessingWindow->windowTitle() ==
              say("Препроцессинг и проход 1", " PREPROCESSING & PASS 1"),
          "preprocessing caption");
    Check(q.constructorWindow->windowTitle() ==
              say("Конструктор команды", "Instruction constructor"),
          "constructor caption");
    Check(q.sourceWindow->sourceText->LineCount() > 0, "example loaded into the editor");
    Check(Lines(q.sourceWindow->errorText) == say("Ошибок нет", "No errors"),
          "error list: " + Lines(q.sourceWindow->errorText));
    std::vector<std::string> expected;
    std::string error;
    common::ReadTextLines(argv[2], expected, error);
    Check(q.codeWindow->codeText->Lines() == expected, "listing equals the example's code file");
    Check(q.preprocessingWindow->pass1Text->LineCount() == int(expected.size()), "pass 1 text shown");
    Check(!q.constructorWindow->lineField->text().isEmpty(), "constructor line: " + q.constructorWindow->lineField->text());
    Check(q.sourceWindow->errorIndicator->Colour() == QColor(Qt::green), "indicator green");

    for (QWidget* window :
         std::initializer_list<QWidget*>{q.sourceWindow.get(), q.preprocessingWindow, q.codeWindow, q.constructorWindow}) {
        const QRect area = window->frameGeometry();
        const int colours = shot.isNull() ? 0 : Colours(shot, area);
        Check(window->isVisible() && colours > 8, QString("%1 rendered at %2,%3 %4x%5 (%6 colours)")
                                                      .arg(window->objectName())
                                                      .arg(area.x())
                                                      .arg(area.y())
                                                      .arg(area.width())
                                                      .arg(area.height())
                                                      .arg(colours));
    }
    for (QWidget* window :
         std::initializer_list<QWidget*>{q.sourceWindow.get(), q.preprocessingWindow, q.codeWindow, q.constructorWindow}) {
        Check(screen.contains(window->frameGeometry()), window->objectName() + " inside the screen");
        Check(ClippedTexts(*window).isEmpty(), window->objectName() + ": no text cut " + ClippedTexts(*window).join(" "));
    }
    // The indicator's pixels are green on the screen too.
    const QPoint centre =
        q.sourceWindow->errorIndicator->mapToGlobal(QPoint(10, 10)) *
        QGuiApplication::primaryScreen()->devicePixelRatio();
    Check(!shot.isNull() && QColor(shot.pixel(centre)) == QColor(Qt::green),
          "indicator green in the screenshot");

    // A faulty line typed at the end, and the find bar open on "X5".
    Editor* editor = q.sourceWindow->sourceText;
    editor->activateWindow();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "        ADDI X5, X5, 5000       # too big");
    q.sourceWindow->menu.find1->trigger();
    QTest::keyClicks(q.sourceWindow->findBar->findField, "X5");
    const int faulty = editor->LineCount();
    QTest::qWait(1500);
    Check(editor->CheckMarks().size() == 1 && editor->CheckMarks()[0].line == faulty,
          QString("the check marked line %1").arg(faulty));
    Check(q.sourceWindow->findBar->HighlightedMatches() >= 4,
          QString("%1 matches highlighted").arg(q.sourceWindow->findBar->HighlightedMatches()));
    Check(q.sourceWindow->windowTitle().endsWith(" *"), "title marks the unsaved edit");
    QString findShot = shotPath;
    findShot.replace(".png", "_find.png");
    Check(QProcess::execute("import", {"-window", "root", findShot}) == 0, "import " + findShot);
    const QImage second(findShot);
    const QRect bar(q.sourceWindow->findBar->mapToGlobal(QPoint(0, 0)),
                    q.sourceWindow->findBar->size());
    Check(!second.isNull() && Colours(second, bar) > 8, "find bar rendered");
    // The margin's mark beside the faulty line, on the screen.
    QTextCursor last(editor->document()->lastBlock());
    const QRect line = editor->cursorRect(last);
    const QPoint markAt = editor->viewport()->mapToGlobal(QPoint(0, line.center().y()));
    const QColor mark = ThemeColour(editor->palette(), 0, 200);
    int markPixels = 0;
    // The screenshot counts device pixels: twice the window's at scale 2.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const int markY = qRound(markAt.y() * ratio);
    for (int x = qRound((markAt.x() - editor->MarginWidth()) * ratio); x < qRound(markAt.x() * ratio);
         ++x) {
        if (!second.isNull() && second.valid(x, markY) && second.pixel(x, markY) == mark.rgb())
            ++markPixels;
    }
    Check(markPixels > 0, QString("the margin's mark on the screen (%1 pixels)").arg(markPixels));

    // The replacement row, and the pointer resting on the faulty line: its message as tooltip.
    q.sourceWindow->menu.replace1->trigger();
    q.sourceWindow->findBar->replaceField->setText("X6");
    QTest::mouseMove(editor->viewport(), line.center() + QPoint(40, 0));
    QTest::qWait(1500);
    const QString message = say("недопустимая const: \"5000>2047\"", "invalid const: \"5000>2047\"");
    Check(QToolTip::isVisible() && QToolTip::text() == message, "tooltip: " + QToolTip::text());
    QString replaceShot = shotPath;
    replaceShot.replace(".png", "_replace.png");
    Check(QProcess::execute("import", {"-window", "root", replaceShot}) == 0,
          "import " + replaceShot);

    // The dialogs: go-to-line, a file dialog and the unsaved-edits question, side by side.
    QToolTip::hideText();
    GoToLineDialog& lineDialog = *q.goToLineDialog;
    lineDialog.Prepare(editor->LineCount());
    lineDialog.move(screen.topLeft() + QPoint(20, 40));
    lineDialog.show();
    QFileDialog files(q.sourceWindow.get());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setOption(QFileDialog::HideNameFilterDetails);
    files.setNameFilters(NameFilters(Tr(SaveDialog2.filter.toUtf8().constData())));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.resize(680, 440);
    files.move(screen.topLeft() + QPoint(200, 40));
    files.show();
    QMessageBox question(QMessageBox::Warning, "Quillet", Tr(UnsavedQuestion),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                         q.sourceWindow.get());
    question.show();
    question.move(screen.topLeft() + QPoint(200, 500));
    QTest::qWait(1500);
    // The file dialog is Qt's own (its icon buttons are drawn smaller than their hint).
    for (QWidget* dialog : std::initializer_list<QWidget*>{&lineDialog, &question}) {
        Check(ClippedTexts(*dialog).isEmpty(),
              dialog->metaObject()->className() + QString(": no text cut ") +
                  ClippedTexts(*dialog).join(" "));
    }
    const QString lookIn = files.findChild<QLabel*>("lookInLabel")
                               ? files.findChild<QLabel*>("lookInLabel")->text()
                               : QString();
    Check(!lookIn.isEmpty() && (lookIn == "Look in:") == !russian,
          "the file dialog's \"Look in\": " + lookIn);
    QString dialogsShot = shotPath;
    dialogsShot.replace(".png", "_dialogs.png");
    Check(QProcess::execute("import", {"-window", "root", dialogsShot}) == 0,
          "import " + dialogsShot);
    return failures == 0 ? 0 : 1;
}
