// Where Quillet's windows lie: the source window in the top left corner, the windows opened
// later (constructor, code window, preprocessing window) in their own places or beside the
// windows already open, over a table of classroom screens and on the real windows of a 1366x768
// screen; "расположение по умолчанию"; places and open windows remembered between starts.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "desktop/beside.h"
#include "desktop/placement.h"
#include "desktop/remembered.h"
#include "quillet_fixture.h"
#include "tests/support/file_dialog_answer.h"

using namespace quillet_test;

namespace {

QRect Frame(const QWidget& w) {
    return QRect(w.pos(), desktop::FrameSize(w.size(), desktop::FrameMargins(w)));
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName("riscv-toolset");
        QCoreApplication::setApplicationName("quillet");
    }
    void init() { QSettings().clear(); }

    // The constructor opens right of the source window; the code window, whose own place is
    // under the constructor's top, goes beside it; the preprocessing window in the bottom right
    // corner, or beside the others. Clear of the windows already open wherever the screen has
    // room, and always inside the screen.
    void windowsOpenedLaterGoBesideTheOthers_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("codeClear");
        QTest::addColumn<bool>("preprocessingClear");
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << true << true;
        QTest::newRow("1600x900") << QRect(0, 0, 1600, 900) << true << false;
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << true << false;
        QTest::newRow("1366x768 with a panel") << QRect(0, 28, 1366, 740) << true << false;
        QTest::newRow("1280x800") << QRect(0, 0, 1280, 800) << true << false;
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << false << false;
        QTest::newRow("2560x1440 at scale 2") << QRect(0, 0, 1280, 720) << true << false;
    }
    void windowsOpenedLaterGoBesideTheOthers() {
        QFETCH(QRect, area);
        QFETCH(bool, codeClear);
        QFETCH(bool, preprocessingClear);
        Program p(false);
        const QMargins frame = desktop::kUsualFrame;
        const auto size = [&](const QWidget* w) { return desktop::FrameSize(w->size(), frame); };
        const QRect source(area.topLeft(), size(p.q->sourceWindow.get()));
        const QPoint own = ConstructorPlace(area, source);
        const QRect constructor =
            desktop::PlaceBeside(QRect(own, size(p.q->constructorWindow)), own, area, {source});
        QCOMPARE(constructor.topLeft(), own);  // its own place is clear on every screen here
        const QPoint codeOwn = CodeWindowPlace(area, source);
        const QRect code = desktop::PlaceBeside(QRect(codeOwn, size(p.q->codeWindow)), codeOwn,
                                                area, {source, constructor});
        const QSize preSize = size(p.q->preprocessingWindow);
        const QPoint preOwn = PreprocessingPlace(area, preSize);
        const QRect pre =
            desktop::PlaceBeside(QRect(preOwn, preSize), preOwn, area, {source, constructor, code});
        for (const QRect& r : {source, constructor, code, pre}) QVERIFY(area.contains(r));
        // Clear where the screen is known to have room for it with any fonts; elsewhere the
        // fonts decide, and only the place inside the screen is asked for.
        if (codeClear) QVERIFY(!desktop::OverlapsAny(code, {source, constructor}));
        if (preprocessingClear) QVERIFY(!desktop::OverlapsAny(pre, {source, constructor, code}));
    }

    // On a 1366x768 screen, with the real windows and their real sizes.
    void onAClassroomScreen() {
        QCOMPARE(desktop::AvailableArea(), QRect(0, 0, 1366, 768));
        Program p;
        SourceEditorWindow& source = p.source();
        QCOMPARE(source.pos(), QPoint(0, 0));
        source.menu.inputinstructionwindow1->trigger();
        source.menu.codewindow1->trigger();
        QWidget* constructor = p.q->constructorWindow;
        QWidget* code = p.q->codeWindow;
        QVERIFY(constructor->isVisible() && code->isVisible());
        QVERIFY(!desktop::Overlap(Frame(*constructor), Frame(source)));
        QVERIFY(!desktop::OverlapsAny(Frame(*code), {Frame(source), Frame(*constructor)}));
        // Closed and opened again where the code window now stands clear of it: it comes back
        // to its place; a window moved over it is left, and it goes beside.
        constructor->close();
        source.menu.inputinstructionwindow1->trigger();
        QVERIFY(!desktop::OverlapsAny(Frame(*constructor), {Frame(source), Frame(*code)}));
        constructor->close();
        code->move(Frame(*constructor).topLeft());
        source.menu.inputinstructionwindow1->trigger();
        QVERIFY(!desktop::OverlapsAny(Frame(*constructor), {Frame(source), Frame(*code)}));
        for (QWidget* w : {static_cast<QWidget*>(&source), constructor, code})
            QVERIFY(desktop::AvailableArea().contains(Frame(*w)));
    }

    void defaultLayoutPutsTheWindowsBack() {
        Program p;
        SourceEditorWindow& source = p.source();
        source.menu.inputinstructionwindow1->trigger();
        source.menu.codewindow1->trigger();
        const QPoint constructorAt = p.q->constructorWindow->pos(), codeAt = p.q->codeWindow->pos();
        source.move(300, 200);
        p.q->constructorWindow->move(0, 0);
        p.q->codeWindow->move(10, 10);
        source.menu.DefaultLayout1->trigger();
        QCOMPARE(source.pos(), QPoint(0, 0));
        QCOMPARE(p.q->constructorWindow->pos(), constructorAt);
        QCOMPARE(p.q->codeWindow->pos(), codeAt);
        QVERIFY(!p.q->preprocessingWindow->isVisible());
    }

    // The places of the windows and which tool windows were open, from one start to the next;
    // a place that lies on no screen now is not used.
    void placesAndOpenWindowsAreRemembered() {
        {
            Program p;
            p.source().menu.inputinstructionwindow1->trigger();
            p.source().menu.codewindow1->trigger();
            p.q->codeWindow->move(900, 200);
            p.source().move(20, 10);
            p.q->SaveSettings();
        }
        {
            Program p(false);
            p.q->RestoreSettings();
            p.q->Show();
            QVERIFY(QTest::qWaitForWindowExposed(p.q->sourceWindow.get()));
            QCOMPARE(p.source().pos(), QPoint(20, 10));
            QVERIFY(p.q->constructorWindow->isVisible());
            QVERIFY(p.q->codeWindow->isVisible());
            QCOMPARE(p.q->codeWindow->pos(), QPoint(900, 200));
            QVERIFY(!p.q->preprocessingWindow->isVisible());
            p.q->codeWindow->move(5000, 300);  // on a monitor that will be gone
            p.q->SaveSettings();
        }
        Program p(false);
        p.q->RestoreSettings();
        p.q->Show();
        QVERIFY(p.q->codeWindow->isVisible());
        QVERIFY(desktop::AvailableArea().contains(Frame(*p.q->codeWindow)));
        QVERIFY(!desktop::OverlapsAny(Frame(*p.q->codeWindow),
                                      {Frame(p.source()), Frame(*p.q->constructorWindow)}));
    }

    // Closing the source window (its close box or "Выход", Ctrl+Q) keeps the tool windows that
    // were open, although the end of the program then closes them too.
    void closingTheProgramKeepsItsOpenWindows() {
        for (bool byExit : {false, true}) {
            {
                Program p;
                p.source().menu.inputinstructionwindow1->trigger();
                p.source().menu.codewindow1->trigger();
                if (byExit) {
                    QCOMPARE(p.source().menu.Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
                    p.source().menu.Exit1->trigger();
                } else {
                    p.source().close();
                }
                QVERIFY(!p.source().isVisible());
                for (QWidget* tool : p.q->ToolWindows()) tool->close();  // as quitting does
            }
            Program p(false);
            p.q->RestoreSettings();
            p.q->Show();
            QVERIFY(p.q->constructorWindow->isVisible());
            QVERIFY(p.q->codeWindow->isVisible());
            QVERIFY(!p.q->preprocessingWindow->isVisible());
            QSettings().clear();
        }
    }

    // The desktop's file dialogs open in the folder last used, remembered between starts, and
    // in the working folder before any was used.
    void fileDialogsOpenInTheFolderLastUsed() {
        QTemporaryDir dir;
        const QString file = dir.filePath("моя программа.ASM");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QString shown;
        const auto answer = [&shown](const QString& chosen) { AnswerFileDialog(chosen, &shown); };
        {
            QtDialogs dialogs;
            answer({});
            QCOMPARE(dialogs.OpenFileName(nullptr, OpenDialog1), QString());
            QCOMPARE(shown, QDir::currentPath());
            answer(file);
            QCOMPARE(dialogs.OpenFileName(nullptr, OpenDialog1), file);
        }
        QtDialogs again;  // as after a new start
        answer({});
        again.SaveFileName(nullptr, SaveDialog2);
        QCOMPARE(shown, dir.path());
    }
};

QTEST_MAIN(LayoutTest)
#include "quillet_layout_test.moc"
