// The program's windows on a real (virtual) display, in the language named third (ru when none):
// loads the code file named first, runs it, takes a screenshot of the whole screen into the
// file named second, and checks that every window rendered: its region of the screenshot is not
// blank, and the texts it must show are there, none cut; then a breakpoint's red mark and a run
// watched at 10 instructions per second, then each dialog and menu, with screenshots beside the
// first. Exit status 0 when all is well.
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "desktop/language.h"
#include "simulator/machine/machine.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/code_text.h"
#include "simulator/windows/console_window.h"
#include "simulator/windows/core_help_window.h"
#include "simulator/windows/register_help_window.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/orvanta.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/report_view.h"
#include "simulator/windows/watch_window.h"

#include "tests/support/clipped_texts.h"
#include "tests/support/user_folders.h"

namespace {

class PrintedMessages : public machine::MessageBoxes {
  public:
    void Error(std::string_view t) override { Print("error", t); }
    void Warning(std::string_view t) override { Print("warning", t); }
    void Information(std::string_view t) override { Print("information", t); }
    bool Confirm(std::string_view t) override {
        Print("question", t);
        return false;
    }
    void Plain(std::string_view t) override { Print("message", t); }
    int count = 0;

  private:
    void Print(const char* kind, std::string_view t) {
        ++count;
        std::cerr << kind << ": " << t << '\n';
    }
};

class OneFile : public windows::Dialogs {
  public:
    explicit OneFile(std::string path) : path_(std::move(path)) {}
    std::string OpenFile(const QString&, const QString&) override { return path_; }
    std::string SaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}

  private:
    std::string path_;
};

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Paints every window now and gives the X server a moment, so that a busy machine does not
// leave a window unpainted in the screenshot.
void PaintAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) w->repaint();
    }
    QApplication::processEvents();
    Wait(300);
}

int failures = 0;

void Expect(bool ok, const QString& what) {
    std::cout << (ok ? "ok    " : "FAIL  ") << what.toStdString() << '\n';
    if (!ok) ++failures;
}

// Not blank: several colours, and no single colour covers nearly all of the region (given in
// the screen's logical pixels; the screenshot has the device's).
bool Rendered(const QImage& shot, const QRect& region) {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect device(QPoint(qRound(region.x() * ratio), qRound(region.y() * ratio)),
                       QSize(qRound(region.width() * ratio), qRound(region.height() * ratio)));
    const QRect r = device.intersected(shot.rect());
    if (r.width() < 20 || r.height() < 20) return false;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) ++counts[shot.pixel(x, y)];
    int total = 0, most = 0;
    for (int c : counts) {
        total += c;
        most = std::max(most, c);
    }
    return counts.size() >= 4 && most < total * 97 / 100;
}


}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: orvanta_screen_check FILE.COD SHOT.png [ru|en]\n";
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("riscv-toolset");
    QCoreApplication::setApplicationName("orvanta");
    const QString language = argc == 4 ? QString(argv[3]) : desktop::kRussian;
    const bool russian = language == desktop::kRussian;
    if (!desktop::InstallLanguage("orvanta", language)) {
        std::cerr << "no language " << argv[3] << '\n';
        return 2;
    }
    machine::Machine m;
    machine::SetLanguage(m, windows::MachineLanguage(language));
    PrintedMessages messages;
    OneFile dialogs(argv[1]);
    windows::Orvanta orvanta(m, messages, dialogs);
    orvanta.Show();
    Wait(800);

    // At start: every window inside the screen, none over another, all 32 registers and the PC,
    // 16 rows of memory, no text cut.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::cout << "screen " << area.width() << "x" << area.height() << " (logical), scale "
              << QGuiApplication::primaryScreen()->devicePixelRatio() << '\n';
    const QList<QWidget*> started = {&orvanta.mainWindow(), &orvanta.coreWindow(),
                                     &orvanta.reportWindow(), &orvanta.memoryWindow(),
                                     &orvanta.watchWindow(), &orvanta.consoleWindow()};
    for (qsizetype i = 0; i < started.size(); ++i) {
        QWidget* w = started[i];
        Expect(w->isVisible() && area.contains(w->frameGeometry()),
               w->objectName() + " inside the screen");
        for (qsizetype j = i + 1; j < started.size(); ++j) {
            Expect(!w->frameGeometry().intersects(started[j]->frameGeometry()),
                   w->objectName() + " clear of " + started[j]->objectName());
        }
        Expect(ClippedTexts(*w).isEmpty(), w->objectName() + ": no text cut " + ClippedTexts(*w).join(" "));
    }
    for (int reg = 1; reg <= windows::CoreWindow::kPc; ++reg) {
        QLineEdit* field = orvanta.coreWindow().Field(reg);
        if (!orvanta.coreWindow().rect().contains(
                QRect(field->mapTo(&orvanta.coreWindow(), QPoint(0, 0)), field->size())))
            Expect(false, field->objectName() + " in sight");
    }
    Expect(orvanta.memoryWindow().VisibleRows() >= windows::MemoryWindow::kRowsAtLeast,
           QString("memory window shows %1 rows").arg(orvanta.memoryWindow().VisibleRows()));

    orvanta.mainWindow().Find("загрузить...")->trigger();
    orvanta.mainWindow().Find("с начала")->trigger();
    Wait(1200);
    PaintAll();

    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const bool saved = shot.save(QString::fromLocal8Bit(argv[2]));
    Expect(saved && !shot.isNull(), QString("screenshot saved: %1").arg(argv[2]));

    Expect(messages.count == 0, "no message box at start-up, load or run (the register help found)");
    Expect(orvanta.mainWindow().windowTitle().startsWith(
               russian ? " Учебный симулятор RISC-V." : " RISC-V teaching simulator."),
           "main window caption");
    Expect(orvanta.mainWindow().HighlightedLine() == 5, "the ECALL line of the code is highlighted");
    Expect(orvanta.coreWindow().Field(10)->text() == "00 00 00 37", "core window: x10 = 55");
    const QStringList report = orvanta.reportWindow().Report()->VisibleLines();
    Expect(!report.isEmpty() && report.first().startsWith(russian ? "PC=0014, инструкция ECALL"
                                                                  : "PC=0014, instruction ECALL"),
           "report window: the ECALL");
    Expect(orvanta.memoryWindow().Model().ContentsText(0) == "00 A0 02 93 ", "memory window: the code");
    Expect(m.cores[0].state == machine::CoreState::NormalEnd, "the program ended normally");

    struct Shown {
        const char* name;
        QWidget* window;
    };
    for (Shown s :
         {Shown{"main window", &orvanta.mainWindow()}, Shown{"core window", &orvanta.coreWindow()},
          Shown{"report window", &orvanta.reportWindow()}, Shown{"memory window", &orvanta.memoryWindow()},
          Shown{"watch window", &orvanta.watchWindow()}}) {
        Expect(s.window->isVisible() && Rendered(shot, s.window->frameGeometry()),
               QString("%1 rendered at %2,%3 %4x%5")
                   .arg(s.name)
                   .arg(s.window->x())
                   .arg(s.window->y())
                   .arg(s.window->width())
                   .arg(s.window->height()));
    }

    // The 64-bit layout: the core window widens, and a step shows its values in 8 bytes.
    const int narrow = orvanta.coreWindow().width();
    orvanta.mainWindow().Rv64Box()->click();
    orvanta.mainWindow().Find("сброс PC")->trigger();
    orvanta.mainWindow().Find("1 инструкция")->trigger();
    orvanta.mainWindow().Find("1 инструкция")->trigger();
    Wait(800);
    PaintAll();
    QString wide = QString::fromLocal8Bit(argv[2]);
    wide.replace(".png", "_64.png");
    const QImage shot64 = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    Expect(shot64.save(wide), QString("screenshot saved: %1").arg(wide));
    Expect(orvanta.coreWindow().width() > narrow, "64-bit: the core window is wider");
    Expect(orvanta.coreWindow().Field(5)->text() == "00 00 00 00. 00 00 00 0A",
           "64-bit: x5 = 10 after two steps");
    Expect(Rendered(shot64, orvanta.coreWindow().frameGeometry()), "64-bit: core window rendered");

    // Debugging: a breakpoint on the BNE (line 4 of the code), a run at 10 instructions per
    // second watched half-way (a screenshot during the run), then stopped at the breakpoint.
    windows::MainWindow& form = orvanta.mainWindow();
    form.Rv64Box()->click();
    form.Prog()->setTextCursor(QTextCursor(form.Prog()->document()->findBlockByNumber(4)));
    form.Find("точка останова")->trigger();
    QComboBox* speed = form.SpeedBox();
    speed->setCurrentIndex(speed->findText("10"));
    QString watched = QString::fromLocal8Bit(argv[2]);
    watched.replace(".png", "_watched.png");
    int lineDuringRun = -1;
    bool watchedSaved = false;
    QTimer::singleShot(250, &form, [&] {
        lineDuringRun = form.HighlightedLine();
        PaintAll();
        watchedSaved = QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(watched);
    });
    form.Find("с начала")->trigger();
    Expect(watchedSaved, QString("screenshot during a watched run saved: %1").arg(watched));
    Expect(lineDuringRun >= 0 && lineDuringRun < 4,
           QString("watched run: line %1 highlighted during the run").arg(lineDuringRun));
    Expect(m.cores[0].PC == 16 && m.cores[0].state == machine::CoreState::Running,
           "watched run: stopped before the BNE, the core still running");
    Wait(300);
    PaintAll();
    QString debug = QString::fromLocal8Bit(argv[2]);
    debug.replace(".png", "_breakpoint.png");
    const QImage shotDebug = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    Expect(shotDebug.save(debug), QString("screenshot saved: %1").arg(debug));
    // The red mark in the margin, beside line 4.
    windows::CodeText* code = form.Code();
    const QRect line4 = code->cursorRect(QTextCursor(code->document()->findBlockByNumber(4)));
    const QPoint markAt = code->Margin()->mapToGlobal(QPoint(code->MarginWidth() / 2, line4.center().y()));
    // The screenshot counts device pixels: twice the window's at scale 2.
    const QPoint onScreen = markAt - QGuiApplication::primaryScreen()->geometry().topLeft();
    const QColor mark = shotDebug.pixelColor(onScreen * QGuiApplication::primaryScreen()->devicePixelRatio());
    Expect(mark.red() > 180 && mark.green() < 80 && mark.blue() < 80,
           QString("a red breakpoint mark beside line 4 (%1)").arg(mark.name()));

    // Each dialog on its own, and each menu opened: no text cut, a screenshot of each.
    const auto shotOf = [&](const QString& what) {
        QString name = QString::fromLocal8Bit(argv[2]);
        name.replace(".png", "_" + what + ".png");
        PaintAll();
        Expect(QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(name),
               QString("screenshot saved: %1").arg(name));
    };
    struct Dialog {
        const char* name;
        QDialog* dialog;
    };
    for (Dialog d : {Dialog{"registers", &orvanta.registerHelpWindow()},
                     Dialog{"states", &orvanta.coreHelpWindow()},
                     Dialog{"addresses", &orvanta.addressDialog()}}) {
        d.dialog->show();
        Wait(300);
        Expect(ClippedTexts(*d.dialog).isEmpty(),
               QString("%1: no text cut %2").arg(d.name, ClippedTexts(*d.dialog).join(" ")));
        Expect(area.contains(d.dialog->frameGeometry()), QString("%1 inside the screen").arg(d.name));
        shotOf(d.name);
        d.dialog->hide();
    }
    int menuNumber = 0;
    for (QAction* item : form.menuBar()->actions()) {
        QMenu* menu = item->menu();
        if (!menu) continue;
        menu->popup(form.mapToGlobal(form.menuBar()->actionGeometry(item).bottomLeft()));
        Wait(300);
        // An item's text and its key fit the menu's width.
        int widest = 0;
        for (QAction* a : menu->actions())
            widest = std::max(widest, menu->fontMetrics().horizontalAdvance(a->text() + "    " +
                                                                            a->shortcut().toString()));
        Expect(menu->width() >= widest, QString("menu %1 as wide as its items").arg(menuNumber));
        shotOf(QString("menu%1").arg(menuNumber++));
        menu->close();
    }
    return failures == 0 ? 0 : 1;
}
