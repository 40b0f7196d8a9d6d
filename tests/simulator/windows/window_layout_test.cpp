// Where Orvanta's windows lie: the start-up layout over the screens of a classroom (a table of
// screen sizes, frames and widths, worked out without those screens and then put on the real
// windows), "расположение по умолчанию", the places, tool windows and width remembered between
// starts, and code files handed to the program (its command line, Quillet's "в симулятор").
#include "simulator/windows/window_layout.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include "desktop/placement.h"
#include "desktop/remembered.h"
#include "simulator/windows/console_window.h"
#include "fixture.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/file_dialog_answer.h"

using machine::CoreState;
using windows::WindowLayout;

namespace {

QList<QRect> Frames(const WindowLayout& l) {
    return {l.main, l.core, l.report, l.memory, l.watch, l.console};
}

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QSettings().clear(); }

    // The screens of a classroom: every window inside the available area, none over another
    // (the console among them), the core window whole and at least 16 rows of memory, whatever
    // the installed fonts make of the windows' sizes (which arrangement gets there depends on
    // them); as designed where the design is chosen, and always on a large screen. The report
    // window no narrower than it shows best where the screen has the room (full HD and more).
    void EveryScreen_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("large");
        const QMargins none(0, 0, 0, 0), usual = desktop::kUsualFrame, thick(4, 38, 4, 4);
        struct Row {
            const char* name;
            QRect area;
            QMargins frame;
            bool wide;
            bool large = false;
        };
        const Row rows[] = {
            {"2560x1440", {0, 0, 2560, 1440}, none, false, true},
            {"2560x1440 framed, 64-bit", {0, 0, 2560, 1440}, usual, true, true},
            {"1920x1080", {0, 0, 1920, 1080}, none, false},
            {"1920x1080 framed", {0, 0, 1920, 1080}, usual, false},
            {"1920x1080 64-bit", {0, 0, 1920, 1080}, usual, true},
            {"1600x900", {0, 0, 1600, 900}, usual, false},
            {"1600x900 64-bit", {0, 0, 1600, 900}, usual, true},
            {"1366x768", {0, 0, 1366, 768}, none, false},
            {"1366x768 framed", {0, 0, 1366, 768}, usual, false},
            {"1366x768 panel, thick frames", {0, 28, 1366, 740}, thick, false},
            {"1366x768 64-bit", {0, 0, 1366, 768}, usual, true},
            {"1280x800", {0, 0, 1280, 800}, usual, false},
            {"1024x768", {0, 0, 1024, 768}, none, false},
            {"1024x768 framed", {0, 0, 1024, 768}, usual, false},
            {"2560x1440 at scale 2", {0, 0, 1280, 720}, usual, false},
            {"second screen right of the first", {1920, 0, 1366, 768}, usual, false},
        };
        for (const Row& r : rows) QTest::newRow(r.name) << r.area << r.frame << r.wide << r.large;
    }
    void EveryScreen() {
        QFETCH(QRect, area);
        QFETCH(QMargins, frame);
        QFETCH(bool, wide);
        QFETCH(bool, large);
        fixture::Program p(false);
        if (wide) p.form().Rv64Box()->click();
        const windows::WindowSizes sizes = p.app->Sizes();
        const WindowLayout l = windows::LayOutWindows(area, frame, sizes);
        QVERIFY(l.form != WindowLayout::Form::Squeezed);
        if (large) QCOMPARE(static_cast<int>(l.form), static_cast<int>(WindowLayout::Form::AsDesigned));
        const QList<QRect> all = Frames(l);
        for (qsizetype i = 0; i < all.size(); ++i) {
            QVERIFY2(area.contains(all[i]), qPrintable(QString("window %1 outside").arg(i)));
            for (qsizetype j = i + 1; j < all.size(); ++j)
                QVERIFY2(!desktop::Overlap(all[i], all[j]),
                         qPrintable(QString("windows %1 and %2 overlap").arg(i).arg(j)));
        }
        // The core window whole; the others no smaller than they may be.
        QCOMPARE(l.core.size(), desktop::FrameSize(sizes.core, frame));
        const auto atLeast = [&](const QRect& r, const QSize& smallest) {
            const QSize s = desktop::FrameSize(smallest, frame);
            return r.width() >= s.width() && r.height() >= s.height();
        };
        QVERIFY(atLeast(l.main, sizes.mainSmallest));
        QVERIFY(atLeast(l.report, sizes.reportSmallest));
        QVERIFY(atLeast(l.memory, sizes.memorySmallest));
        QVERIFY(atLeast(l.watch, sizes.watchSmallest));
        QVERIFY(atLeast(l.console, sizes.consoleSmallest));
        if (!wide && area.width() >= 1920)
            QVERIFY2(atLeast(l.report, sizes.report), qPrintable(QString::number(l.report.width())));
        if (l.form == WindowLayout::Form::AsDesigned) {
            // The main window at the top, ending where the memory window in the top right
            // corner begins; core window 0 at the left edge and the report window at the right
            // edge, just below the main window; the watch window 40 above the bottom.
            const int right = area.x() + area.width(), bottom = area.y() + area.height();
            QCOMPARE(l.main.y(), area.y());
            QCOMPARE(l.main.x() + l.main.width(), l.memory.x());
            QCOMPARE(l.memory.topRight(), QPoint(right - 1, area.y()));
            QCOMPARE(l.core.topLeft(), QPoint(area.x(), l.main.y() + l.main.height()));
            QCOMPARE(l.report.topRight(), QPoint(right - 1, l.main.y() + l.main.height()));
            QCOMPARE(l.watch.x(), area.x());
            QCOMPARE(l.watch.y() + l.watch.height(), bottom - windows::kWatchAboveBottom);
        }

        // On the real windows: all 32 register fields and the PC, 16 rows of memory, no text cut.
        struct Put {
            QWidget* window;
            QRect frame;
        };
        const Put puts[] = {{&p.form(), l.main},
                            {&p.app->coreWindow(), l.core},
                            {&p.app->reportWindow(), l.report},
                            {&p.app->memoryWindow(), l.memory},
                            {&p.app->watchWindow(), l.watch},
                            {&p.app->consoleWindow(), l.console}};
        for (const Put& put : puts) {
            desktop::PutWindow(*put.window, put.frame, frame);
            put.window->show();
            QCOMPARE(put.window->pos(), put.frame.topLeft());
            QCOMPARE(put.window->size(), desktop::ClientOf(put.frame, frame).size());
        }
        QApplication::processEvents();
        windows::CoreWindow& core = p.app->coreWindow();
        for (int reg = 1; reg <= windows::CoreWindow::kPc; ++reg) {
            QLineEdit* field = core.Field(reg);
            const QRect inCore(field->mapTo(&core, QPoint(0, 0)), field->size());
            QVERIFY2(field->isVisible() && core.rect().contains(inCore),
                     qPrintable(field->objectName()));
        }
        QVERIFY2(p.app->memoryWindow().VisibleRows() >= windows::MemoryWindow::kRowsAtLeast,
                 qPrintable(QString::number(p.app->memoryWindow().VisibleRows())));
        // The code in sight: on a laptop's screen and larger, at least kCodeHeight pixels and
        // kCodeLines lines of it (in 32-bit mode, where the core window is narrower).
        if (!wide && area.width() >= 1280 && area.height() >= 740) {
            const QPlainTextEdit* code = p.form().Prog();
            const int high = code->viewport()->height();
            QVERIFY2(high >= windows::kCodeHeight, qPrintable(QString::number(high)));
            QVERIFY(high >= windows::kCodeLines * code->fontMetrics().lineSpacing());
        }
        // The system information keeps its six lines in sight.
        QPlainTextEdit* info = p.form().SystemInfo();
        QVERIFY(info->document()->size().height() <= info->viewport()->height());
        for (const Put& put : puts)
            QVERIFY2(
                ClippedTexts(*put.window).isEmpty(),
                qPrintable(put.window->objectName() + ": " + ClippedTexts(*put.window).join(", ")));
    }

    // When even two rows do not fit, every window still starts inside the area.
    void ATinyScreenKeepsEveryWindowInside() {
        fixture::Program p(false);
        p.form().Rv64Box()->click();
        const QRect area(0, 0, 800, 600);
        const WindowLayout l = windows::LayOutWindows(area, desktop::kUsualFrame, p.app->Sizes());
        QCOMPARE(l.form, WindowLayout::Form::Squeezed);
        for (const QRect& r : Frames(l)) QVERIFY(area.contains(r));
    }

    // A console too large for any free place (large fonts on a laptop's screen): the others keep
    // their form, and the console starts inside the area, clear of the main window.
    void AConsoleWithNoRoomCoversNeitherTheMainWindowNorTheOthersForm() {
        fixture::Program p(false);
        windows::WindowSizes sizes = p.app->Sizes();
        const QRect area(0, 0, 1366, 768);
        const WindowLayout roomy = windows::LayOutWindows(area, desktop::kUsualFrame, sizes);
        sizes.console = sizes.consoleSmallest = QSize(420, 300);
        const WindowLayout l = windows::LayOutWindows(area, desktop::kUsualFrame, sizes);
        QCOMPARE(l.form, roomy.form);
        QVERIFY(l.form != WindowLayout::Form::Squeezed);
        QVERIFY(area.contains(l.console));
        QCOMPARE(l.console.size(), desktop::FrameSize(sizes.console, desktop::kUsualFrame));
        QVERIFY(!desktop::Overlap(l.console, l.main));
        const QList<QRect> others = {l.main, l.core, l.report, l.memory, l.watch};
        for (qsizetype i = 0; i < others.size(); ++i)
            for (qsizetype j = i + 1; j < others.size(); ++j)
                QVERIFY(!desktop::Overlap(others[i], others[j]));
    }

    void DefaultLayoutPutsEveryWindowBack() {
        fixture::Program p;
        const QList<QWidget*> windows = {&p.form(), &p.app->coreWindow(), &p.app->reportWindow(),
                                         &p.app->memoryWindow(), &p.app->watchWindow()};
        // Once shown, the frame is known: the layout for it.
        p.Trigger("расположение по умолчанию");
        const WindowLayout l = windows::LayOutWindows(
            desktop::AvailableArea(&p.form()), desktop::FrameMargins(p.form()), p.app->Sizes());
        QCOMPARE(p.form().pos(), l.main.topLeft());
        QCOMPARE(p.app->watchWindow().pos(), l.watch.topLeft());
        QCOMPARE(p.app->consoleWindow().pos(), l.console.topLeft());
        QList<QRect> start;
        for (QWidget* w : windows) start << w->geometry();
        for (QWidget* w : windows) w->move(w->pos() + QPoint(37, 23));
        p.app->memoryWindow().resize(400, 500);
        p.app->watchWindow().close();
        p.app->consoleWindow().close();
        p.app->coreWindow().close();
        p.Trigger("расположение по умолчанию");
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QCOMPARE(windows[i]->geometry(), start[i]);
            QVERIFY(windows[i]->isVisible());
        }
        QVERIFY(p.app->consoleWindow().isVisible());
    }

    // Ticking RV64I widens the core window: where it would then cover another window, every
    // window goes to its place for the new width; where it covers none, nothing moves. (On a
    // screen too small for the windows side by side, they stay where they are.)
    void TheWidthSwitchLaysOutAgainWhereTheCoreWindowCovers() {
        fixture::Program p;
        windows::CoreWindow& core = p.app->coreWindow();
        const QMargins frame = desktop::FrameMargins(p.form());
        const auto frameOf = [&frame](const QWidget& w) {
            return QRect(w.pos(), desktop::FrameSize(w.size(), frame));
        };
        // The main window right beside the core window: covered once the core window widens.
        core.move(desktop::AvailableArea(&p.form()).topLeft());
        p.form().move(frameOf(core).topRight() + QPoint(1, 0));
        const QPoint mainBefore = p.form().pos();
        p.form().Rv64Box()->click();
        const WindowLayout l =
            windows::LayOutWindows(desktop::AvailableArea(&p.form()), frame, p.app->Sizes());
        if (l.form == WindowLayout::Form::Squeezed) {
            QCOMPARE(p.form().pos(), mainBefore);
            return;
        }
        QCOMPARE(core.pos(), l.core.topLeft());
        QCOMPARE(p.form().pos(), l.main.topLeft());
        QCOMPARE(p.app->watchWindow().pos(), l.watch.topLeft());
        // Back to 32 bits, the core window narrower: it covers nothing, nothing moves (where the
        // screen holds the windows side by side at all).
        const QPoint mainAt = p.form().pos(), coreAt = core.pos();
        p.form().Rv64Box()->click();
        QCOMPARE(p.form().pos(), mainAt);
        QCOMPARE(core.pos(), coreAt);
        // A window closed stays closed.
        p.app->memoryWindow().close();
        p.form().move(frameOf(core).topRight() + QPoint(1, 0));
        p.form().Rv64Box()->click();
        QCOMPARE(core.pos(), l.core.topLeft());
        QVERIFY(!p.app->memoryWindow().isVisible());
    }

    // Places and sizes, which tool windows are open, and RV64I, from one start to the next; a
    // place on a screen that is gone is not used.
    void PlacesToolWindowsAndWidthAreRemembered() {
        QRect memory;
        {
            fixture::Program p;
            p.app->memoryWindow().move(50, 60);
            p.app->memoryWindow().resize(330, 470);
            memory = p.app->memoryWindow().geometry();
            p.app->watchWindow().close();
            p.form().Rv64Box()->click();
            p.app->SaveSettings();
        }
        {
            fixture::Program p(false);
            p.app->RestoreSettings();
            p.app->Show();
            QCOMPARE(p.app->memoryWindow().geometry(), memory);
            QVERIFY(!p.app->watchWindow().isVisible());
            QVERIFY(p.app->reportWindow().isVisible());
            QVERIFY(p.form().Rv64Box()->isChecked());
            QCOMPARE(p.m->BitMode, 64);
            QCOMPARE(p.form().WidthLabel()->text(), QString("64-bit mode"));
            // Its place off every screen now (a monitor unplugged): the layout's place instead.
            p.app->memoryWindow().move(9000, 60);
            p.app->SaveSettings();
        }
        fixture::Program p(false);
        p.app->RestoreSettings();
        p.app->Show();
        const QWidget& mem = p.app->memoryWindow();
        QVERIFY(desktop::AvailableArea().contains(
            QRect(mem.pos(), desktop::FrameSize(mem.size(), desktop::FrameMargins(p.form())))));
    }

    // Closing the main window (its close box, Alt+F4 or "Выход") keeps the windows open as they
    // were, although the end of the program then closes the tool windows too; a tool window the
    // student closed stays closed.
    void ClosingTheProgramKeepsItsOpenWindows() {
        const auto closeProgram = [](fixture::Program& p, bool byExit) {
            if (byExit) {
                p.Trigger("Выход");
            } else {
                p.form().close();
            }
            QVERIFY(!p.form().isVisible());
            // As quitting does after the main window: every other window closes.
            for (const QWidget* w : p.app->Windows()) const_cast<QWidget*>(w)->close();
        };
        {
            fixture::Program p;
            closeProgram(p, false);
        }
        for (bool byExit : {false, true}) {
            fixture::Program p(false);
            p.app->RestoreSettings();
            p.app->Show();
            for (QWidget* w : {static_cast<QWidget*>(&p.form()), static_cast<QWidget*>(&p.app->coreWindow()),
                               static_cast<QWidget*>(&p.app->reportWindow()),
                               static_cast<QWidget*>(&p.app->memoryWindow()),
                               static_cast<QWidget*>(&p.app->watchWindow())})
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            if (byExit) p.app->memoryWindow().close();
            closeProgram(p, byExit);
        }
        fixture::Program p(false);
        p.app->RestoreSettings();
        p.app->Show();
        QVERIFY(!p.app->memoryWindow().isVisible());
        QVERIFY(p.app->watchWindow().isVisible() && p.app->coreWindow().isVisible());
        QCOMPARE(p.form().Find("Выход")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    // A file handed over is loaded as "загрузить..." loads the file it chose: the code text, the
    // program ready, the settings file of the same name offered; no dialog.
    void AFileHandedOverIsLoadedAsByLoad() {
        QTemporaryDir dir;
        fixture::Program p;
        const std::string cod = fixture::WriteFile(dir, "моя программа.COD", fixture::kSmall);
        fixture::WriteFile(dir, "моя программа.wat",
                           {"0 0 1", "0 6 1", "0 7 0", "0 28 0", "0 29 0", "0 10 0", "0 11 0",
                            "0 1 0", "===", "256 8", "0 0"});
        p.app->OpenCodeFile(QString::fromStdString(cod));
        QCOMPARE(p.form().ProgLines(), fixture::kSmall);
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QVERIFY(p.dialogs.openTitles.isEmpty());
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].text, std::string("Найден файл настроек .wat\nЗагрузить?"));
        QCOMPARE(p.app->watchWindow().Blocks().A1, 256);
        // A file that cannot be read: the message, and the program as it was.
        p.app->OpenCodeFile(dir.filePath("нет такого.COD"));
        QCOMPARE(p.messages.shown.size(), size_t{2});
        QVERIFY(p.messages.shown[1].text.find("Файл не прочитан.") == 0);
        QCOMPARE(p.form().ProgLines(), fixture::kSmall);
    }

    // During a run the run ends, as for "загрузить...", and the file is loaded without a dialog.
    void AFileHandedOverDuringARunEndsTheRun() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", fixture::kEndless)};
        p.Trigger("загрузить...");
        const QString small =
            QString::fromStdString(fixture::WriteFile(dir, "s.COD", fixture::kSmall));
        p.pump.onCall = [&](long calls) {
            if (calls == 20) p.app->OpenCodeFile(small);
        };
        p.Trigger("с начала");
        p.pump.onCall = nullptr;
        QCOMPARE(p.form().ProgLines(), fixture::kSmall);
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        QCOMPARE(p.core0().PC, int64_t{0});
        QCOMPARE(p.dialogs.openTitles, QStringList({"загрузить..."}));  // only the first load's
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
    }

    // While a modal window is open the file waits, and is loaded once it is closed.
    void AFileHandedOverWaitsForAModalWindow() {
        QTemporaryDir dir;
        fixture::Program p;
        const QString small =
            QString::fromStdString(fixture::WriteFile(dir, "s.COD", fixture::kSmall));
        QDialog modal(&p.form());
        modal.setModal(true);
        modal.show();
        QVERIFY(QApplication::activeModalWidget());
        p.app->OpenCodeFile(small);
        QTest::qWait(300);
        QVERIFY(p.form().ProgLines() != fixture::kSmall);
        modal.close();
        QTRY_COMPARE_WITH_TIMEOUT(p.form().ProgLines(), fixture::kSmall, 2000);
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
    }

    // The desktop's file dialogs open in the folder last used, remembered between starts, and
    // in the working folder before any was used.
    void FileDialogsOpenInTheFolderLastUsed() {
        QTemporaryDir dir;
        const std::string file = fixture::WriteFile(dir, "моя программа.COD", fixture::kSmall);
        QString shown;
        const auto answer = [&shown](const QString& chosen) { AnswerFileDialog(chosen, &shown); };
        {
            windows::QtDialogs dialogs;
            answer({});
            QCOMPARE(dialogs.OpenFile("загрузить...", windows::kCodeFilter), std::string());
            QCOMPARE(shown, QDir::currentPath());
            answer(QString::fromStdString(file));
            QCOMPARE(dialogs.OpenFile("загрузить...", windows::kCodeFilter), file);
        }
        windows::QtDialogs again;  // as after a new start
        answer({});
        again.SaveFile("сохранить .WAT ...", windows::kWatchSaveFilter, "wat");
        QCOMPARE(shown, dir.path());
    }
};

QObject* NewWindowLayoutTest() {
    return new WindowLayoutTest;
}

#include "window_layout_test.moc"
