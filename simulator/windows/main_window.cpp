/*
 * Builds the main window and turns its menus, keys and buttons into machine commands. A command
 * that changes registers usually works between BeginCommand, which takes a snapshot, and
 * EndCommand, which flushes the display, marks the differences and renews the PC line and the
 * status. A run and a long load pass events while they work, so running_, loading_ and closed_
 * tell a command arriving meanwhile to wait, to do less or to do nothing. A load or reset asked
 * for during a run ends it and follows once the machine has returned. Attach supplies the tool
 * windows.
 */
#include "simulator/windows/main_window.h"

#include <QEvent>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/textfile.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/call_stack.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/reverse.h"
#include "simulator/machine/stepping.h"
#include "simulator/machine/stops.h"
#include "simulator/machine/trace.h"
#include "simulator/windows/call_stack_window.h"
#include "simulator/windows/code_text.h"
#include "simulator/windows/stops_window.h"
#include "simulator/windows/console_window.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/display.h"
#include "simulator/windows/ecall_choice.h"
#include "simulator/windows/needs_notice.h"
#include "simulator/windows/core_help_window.h"
#include "simulator/windows/register_help_window.h"
#include "simulator/windows/look.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/seams.h"
#include "simulator/windows/watch_window.h"

namespace windows {

// Gives each line of the code text the RAM address where its bytes begin, or -1 if it has no bytes
// or lies past the point where the scan stops. Lines of 4, 0 and 2 bytes give 0, -1 and 4, and the
// end is 6. The end may be null when the caller does not need it.
std::vector<int64_t> LineAddresses(const std::vector<std::string>& prog, int64_t* end) {
    std::vector<int64_t> starts(prog.size(), -1);
    int64_t address = 0;
    for (size_t n = 0; n < prog.size(); ++n) {
        if (prog[n] == "#++") {
            if (machine::CoreCount == 1) break;  // the loader stops here
            continue;
        }
        const auto bytes = static_cast<int64_t>(machine::CodeLineBytes(prog[n]).size());
        if (bytes == 0) continue;
        if (address >= machine::RamSize) break;
        starts[n] = address;
        // The clamp keeps the end inside RAM. With 4096 bytes, a 4-byte line at 4094 leaves the
        // address at 4096, not 4098, and the next line with code ends the scan.
        address = std::min<int64_t>(address + bytes, machine::RamSize);
    }
    if (end) *end = address;
    return starts;
}

// Stored choices go into their widgets before the signals are connected, so restoring them writes
// no settings and calls no handler. That is why the machine's flags and the register names are
// also set here by hand. Most texts stay empty until Retranslate runs at the end.
MainWindow::MainWindow(machine::Machine& m, Dialogs& dialogs, WindowsDisplay& display, QWidget* parent)
    : QMainWindow(parent), m_(m), dialogs_(dialogs), display_(display) {
    setObjectName("Form1");
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    auto* upper = new QHBoxLayout;

    systemInfo_ = new QPlainTextEdit(central);
    systemInfo_->setObjectName("Memo1");
    systemInfo_->setReadOnly(true);
    // Height for the six lines that Retranslate writes, with 14 pixels to spare. The vertical
    // scroll bar is off, so a longer text needs a larger factor here.
    systemInfo_->setFixedHeight(systemInfo_->fontMetrics().lineSpacing() * 6 + 14);
    systemInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    upper->addWidget(systemInfo_, 1);

    auto* isa = new QGroupBox(" base ISA ", central);
    auto* isaLayout = new QVBoxLayout(isa);
    rv32_ = new QCheckBox("RV32I", isa);
    rv32_->setChecked(true);
    rv32_->setEnabled(false);
    rv64_ = new QCheckBox("RV64I", isa);
    rv64_->setObjectName("CheckBox2");
    rvc_ = new QCheckBox("RVC", isa);
    rvc_->setChecked(QSettings().value("machine/rvc", false).toBool());
    m_.Rvc = rvc_->isChecked();
    connect(rvc_, &QCheckBox::toggled, this, [this](bool on) {
        m_.Rvc = on;  // taken at the next fetch, during a run too
        QSettings().setValue("machine/rvc", on);
    });
    extensionM_ = new QCheckBox("M", isa);
    extensionM_->setObjectName("extensionM");
    extensionM_->setChecked(QSettings().value("machine/m", false).toBool());
    m_.ExtensionM = extensionM_->isChecked();
    connect(extensionM_, &QCheckBox::toggled, this, [this](bool on) {
        m_.ExtensionM = on;  // taken at the next fetch, during a run too
        QSettings().setValue("machine/m", on);
    });
    widthLabel_ = new QLabel(isa);
    isaLayout->addWidget(rv32_);
    isaLayout->addWidget(rv64_);
    // The extensions side by side, beside the width switch.
    auto* extensions = new QHBoxLayout;
    extensions->addWidget(rvc_);
    extensions->addWidget(extensionM_);
    extensions->addStretch();
    isaLayout->addLayout(extensions);
    isaLayout->addWidget(widthLabel_);
    connect(rv64_, &QCheckBox::toggled, this, &MainWindow::SwitchWidth);
    upper->addWidget(isa);

    auto* buttons = new QVBoxLayout;
    load_ = new QPushButton(central);
    run_ = new QPushButton(central);
    connect(load_, &QPushButton::clicked, this, &MainWindow::LoadCodeFile);
    connect(run_, &QPushButton::clicked, this, &MainWindow::RunFromStart);
    pause_ = new QPushButton(central);
    pause_->setEnabled(false);
    connect(pause_, &QPushButton::clicked, this, &MainWindow::Pause);
    speed_ = new QComboBox(central);
    speed_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int speed : kWatchedSpeeds) speed_->addItem(QString::number(speed));
    speed_->addItem(tr(kFullSpeed));
    // Remembered as the number, or as "макс." whatever the language shown.
    const QString remembered = QSettings().value("run/speed", kFullSpeed).toString();
    const int chosen = speed_->findText(remembered);
    // A stored number that is not in the list gives -1 from findText and falls back to the last
    // item, full speed. The stored word for full speed is tested by itself, because the item shows
    // its translation and findText may not find it.
    speed_->setCurrentIndex(chosen >= 0 && remembered != kFullSpeed ? chosen : speed_->count() - 1);
    connect(speed_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        QSettings().setValue("run/speed",
                             index == speed_->count() - 1 ? QString(kFullSpeed) : speed_->itemText(index));
    });
    // Beside the width switch, no higher than the system information: the height of the window
    // goes to the code.
    buttons->addWidget(load_);
    buttons->addWidget(run_);
    buttons->addWidget(pause_);
    buttons->addWidget(speed_);
    buttons->addStretch();
    upper->addLayout(buttons);
    top->addLayout(upper);
    needs_ = new NeedsNotice(central);
    top->addWidget(needs_);
    connect(needs_, &NeedsNotice::turnOn, this, &MainWindow::TurnOn);

    prog_ = new CodeText(m, central);
    prog_->setObjectName("Prog");
    prog_->setFont(FixedFont());
    prog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    prog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text a start shows; the user's own text afterwards, which a language switch leaves.
    prog_->setPlainText(tr("# Orvanta, учебный симулятор RISC-V\n# (c) разработчики Orvanta"));
    top->addWidget(prog_, 1);
    setCentralWidget(central);
    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(status_, 1);
    statusBar()->setSizeGripEnabled(false);
    // An edit only marks the address table as stale; LineAddress or HighlightPcLine rebuilds it
    // when next needed.
    connect(prog_->document(), &QTextDocument::contentsChanged, this,
            [this] { lineStartsValid_ = false; });
    prog_->SetLineAddress([this](int line) { return LineAddress(line); });
    connect(prog_, &CodeText::MarginClicked, this, &MainWindow::ToggleBreakpointAt);
    m_.history = &history_;

    // The menus' texts are written by Retranslate; an action keeps its Russian text as its name.
    file_ = menuBar()->addMenu(QString());
    QMenu* file = file_;
    AddAction(file, QT_TR_NOOP("загрузить..."), Qt::Key_F4, &MainWindow::LoadCodeFile);
    AddAction(file, QT_TR_NOOP("код ==> ОЗУ"), {}, &MainWindow::CopyCodeToRam);
    file->addSeparator();
    AddAction(file, QT_TR_NOOP("загрузить .WAT ..."), Qt::Key_F5, &MainWindow::LoadWatchFile);
    AddAction(file, QT_TR_NOOP("сохранить .WAT ..."), {}, &MainWindow::SaveWatchFile);
    file->addSeparator();
    AddAction(file, QT_TR_NOOP("сохранить трассу..."), {}, &MainWindow::SaveTrace);
    file->addSeparator();
    AddAction(file, QT_TR_NOOP("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::Quit);
    runMenu_ = menuBar()->addMenu(QString());
    QMenu* run = runMenu_;
    // A full-speed run executes cycles without passing through EndCommand, so whether a step back
    // is possible is asked again each time the menu opens.
    connect(run, &QMenu::aboutToShow, this, &MainWindow::UpdateStepBack);
    AddAction(run, QT_TR_NOOP("с начала"), Qt::Key_F9, &MainWindow::RunFromStart);
    AddAction(run, QT_TR_NOOP("продолжить"), QKeySequence(Qt::SHIFT | Qt::Key_F9),
              &MainWindow::Continue);
    AddAction(run, QT_TR_NOOP("1 инструкция"), Qt::Key_F7, &MainWindow::StepOne);
    AddAction(run, QT_TR_NOOP("шаг назад"), QKeySequence(Qt::SHIFT | Qt::Key_F7),
              &MainWindow::StepBack);
    run->addSeparator();
    AddAction(run, QT_TR_NOOP("шаг с обходом"), Qt::Key_F8, &MainWindow::StepOverCall);
    AddAction(run, QT_TR_NOOP("выполнить до возврата"), QKeySequence(Qt::SHIFT | Qt::Key_F8),
              &MainWindow::StepOutOfCall);
    AddAction(run, QT_TR_NOOP("назад до остановки"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9),
              &MainWindow::ReverseContinue);
    AddAction(run, QT_TR_NOOP("назад до записи..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7),
              &MainWindow::AskBackToWrite);
    run->addSeparator();
    AddAction(run, QT_TR_NOOP("точка останова"), Qt::Key_F2, &MainWindow::ToggleBreakpoint);
    AddAction(run, QT_TR_NOOP("убрать все точки"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2),
              &MainWindow::ClearBreakpoints);
    run->addSeparator();
    AddAction(run, QT_TR_NOOP("пауза"), QKeySequence(Qt::Key_Pause), &MainWindow::Pause);
    AddAction(run, QT_TR_NOOP("остановить"), QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::Stop);
    run->addSeparator();
    AddAction(run, QT_TR_NOOP("сброс PC"), {}, &MainWindow::ResetProgramCounter);
    AddAction(run, QT_TR_NOOP("сброс машины"), QKeySequence(Qt::CTRL | Qt::Key_F9),
              &MainWindow::ResetMachine);
    windows_ = menuBar()->addMenu(QString());
    // Connected by the program, which knows every window.
    AddAction(windows_, kDefaultLayout, {}, nullptr);
    windows_->addSeparator();
    // The object name set here replaces the Russian one given by AddAction. Attach finds the
    // action by it, and Retranslate needs a branch of its own for it, since the name is no longer
    // the text to translate.
    AddAction(windows_, QT_TR_NOOP("наблюдение значений"), QKeySequence(Qt::CTRL | Qt::Key_W),
              nullptr)
        ->setObjectName("showWatch");
    AddAction(windows_, QT_TR_NOOP("выполнение инструкций"), QKeySequence(Qt::CTRL | Qt::Key_E),
              nullptr)
        ->setObjectName("showProc");
    windows_->addSeparator();
    AddAction(windows_, QT_TR_NOOP("память"), QKeySequence(Qt::CTRL | Qt::Key_M), nullptr)
        ->setObjectName("showMemory");
    AddAction(windows_, QT_TR_NOOP("остановы"), QKeySequence(Qt::CTRL | Qt::Key_B), nullptr)
        ->setObjectName("showStops");
    AddAction(windows_, QT_TR_NOOP("стек вызовов"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
              &MainWindow::ShowCallStack);
    windows_->addSeparator();
    QAction* abi = AddAction(windows_, QT_TR_NOOP("имена регистров ABI"), {}, nullptr);
    abi->setCheckable(true);
    abi->setChecked(QSettings().value("code/abiNames", false).toBool());
    prog_->SetRegisterNames(abi->isChecked() ? machine::RegisterNames::Abi
                                             : machine::RegisterNames::Numbers);
    connect(abi, &QAction::toggled, this, &MainWindow::ShowAbiNames);
    windows_->addSeparator();
    info_ = menuBar()->addMenu(QString());
    QMenu* info = info_;
    AddAction(info, QT_TR_NOOP("по регистрам"), {}, &MainWindow::ShowRegisterHelp);
    AddAction(info, QT_TR_NOOP("по окну выполнения"), {}, &MainWindow::ShowCoreHelp);
    info->addSeparator();
    AddAction(info, QT_TR_NOOP("о программе"), {}, &MainWindow::About);
    AddAction(info, QT_TR_NOOP("об авторе"), {}, &MainWindow::Author);

    // Keyboard actions without a menu item of their own: Action0 shows core window 0,
    // Action1..Action4 stand for cores that are not present, ActionAll shows every core.
    for (int core = 0; core < machine::MaxCores; ++core) {
        auto* action = new QAction(QString("Action%1").arg(core), this);
        action->setObjectName(QString("Action%1").arg(core));
        // Core 0 answers to Ctrl+O. For the others the key is counted from F1: core 1 gives
        // Ctrl+F1 and core 4 gives Ctrl+F4. A number without a window is ignored by
        // ShowCoreWindow.
        action->setShortcut(core == 0 ? QKeySequence(Qt::CTRL | Qt::Key_O)
                                      : QKeySequence(Qt::CTRL | (Qt::Key_F1 + core - 1)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, [this, core] { ShowCoreWindow(core); });
        addAction(action);
    }
    for (int core = 0; core < machine::CoreCount; ++core) {
        // "ядро N" in the windows menu, bound to action N and showing its shortcut.
        QAction* bound = Find(QString("Action%1").arg(core));
        auto* item = new QAction(this);
        coreItems_.push_back(item);
        item->setShortcut(bound->shortcut());
        item->setShortcutContext(Qt::WidgetShortcut);  // the action itself carries the key
        connect(item, &QAction::triggered, bound, &QAction::trigger);
        windows_->addAction(item);
    }
    auto* all = new QAction("ActionAll", this);
    all->setObjectName("ActionAll");
    all->setShortcut(Qt::Key_F12);
    all->setShortcutContext(Qt::ApplicationShortcut);
    connect(all, &QAction::triggered, this, &MainWindow::ShowAllCores);
    addAction(all);
    // F10 opens the menu, so that every command can be reached from the keyboard.
    auto* menuKey = new QAction("menu", this);
    menuKey->setShortcut(Qt::Key_F10);
    connect(menuKey, &QAction::triggered, this, [this] {
        activateWindow();
        menuBar()->setFocus();
        menuBar()->setActiveAction(menuBar()->actions().first());
    });
    addAction(menuKey);

    // Comes after every menu, action and label has been created, because Retranslate uses them
    // without testing for null.
    Retranslate();
    UpdateStepBack();
    resize(kMainWindowSize);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), screen->availableGeometry().top());
}

MainWindow::~MainWindow() {
    // The machine holds a plain pointer to this window's history and may outlive the window, so
    // the pointer is taken back here. A history that someone else has set since is left alone.
    if (m_.history == &history_) m_.history = nullptr;
}

// Adds a menu action whose object name doubles as the key for Find and for the translation, so a
// changed text must also be changed wherever it is looked up. A null command leaves the action
// unconnected, for Attach or the program to connect. Shortcuts hold for the whole application and
// so work while a tool window has the focus.
QAction* MainWindow::AddAction(QMenu* menu, const char* text, const QKeySequence& key,
                           void (MainWindow::*command)()) {
    // The Russian text names the action in every language; Retranslate shows it translated.
    auto* action = menu->addAction(QString());
    action->setObjectName(QString::fromUtf8(text));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (command) connect(action, &QAction::triggered, this, command);
    return action;
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QMainWindow::changeEvent(event);
}

// Runs at the end of the constructor and again at each LanguageChange event. It must be
// repeatable, so it sets texts and adds nothing. The status line is composed anew as well, because
// its words are translated at the moment they are put together.
void MainWindow::Retranslate() {
    setWindowTitle(loadedFile_.isEmpty() ? tr(kCaption) : tr(kCaption) + " — " + loadedFile_);

    systemInfo_->setToolTip(tr("возможности имитатора"));
    systemInfo_->setAccessibleName(tr("Системная информация"));
    systemInfo_->setPlainText(tr("Системная информация:\n \nмакс. кол. ядер: %1\nядер в наличии: %2\n"
                                 "объем ОЗУ (байт): %3\nмакс. разряд. (бит): %4")
                                  .arg(machine::MaxCores)
                                  .arg(machine::CoreCount)
                                  .arg(machine::RamSize)
                                  .arg(machine::LargestWidth));
    // Wide enough for its longest line: the memo has no scroll bar, so a wrapped line would
    // push the last one out of sight in a narrow main window.
    int widest = 0;
    for (const QString& line : systemInfo_->toPlainText().split('\n'))
        widest = std::max(widest, systemInfo_->fontMetrics().horizontalAdvance(line));
    // Frame and document margin count on both sides, with 8 pixels to spare: a widest line of 200
    // with a frame of 1 and a margin of 4 gives 200 + 2 * 5 + 8 = 218.
    systemInfo_->setMinimumWidth(
        widest + 2 * (systemInfo_->frameWidth() +
                      static_cast<int>(systemInfo_->document()->documentMargin())) + 8);

    rv32_->setToolTip(tr("базовый набор выработает всегда!"));
    rv64_->setToolTip(tr("выполнять 64-битные команды"));
    rvc_->setToolTip(tr("выполнять 16-битные сжатые команды (C.ADDI, C.LW, ...)"));
    extensionM_->setToolTip(tr("выполнять умножение и деление (MUL, DIV, REM, ...)"));
    widthLabel_->setText(tr("%1-bit mode").arg(m_.BitMode));
    widthLabel_->setToolTip(tr("текущая разрядность вычислений"));
    load_->setText(tr(" Load"));
    load_->setToolTip(tr("загрузить программу и  доп. файлы к ней"));
    run_->setText(tr(" Run"));
    run_->setToolTip(tr("запустить программу в ОЗУ"));
    pause_->setText(tr("пауза"));
    pause_->setToolTip(tr("остановить выполнение после текущей инструкции; Shift+F9 продолжит (Pause)"));
    status_->setAccessibleName(tr("состояние"));
    speed_->setAccessibleName(tr("скорость"));
    speed_->setToolTip(tr("скорость выполнения: инструкций в секунду, или макс."));
    speed_->setItemText(speed_->count() - 1, tr(kFullSpeed));
    prog_->setToolTip(tr("код программы; можно править и  ввести в ОЗУ"));
    prog_->setAccessibleName(tr("код программы"));

    file_->setTitle(tr("Файл"));
    runMenu_->setTitle(tr("Запуск"));
    windows_->setTitle(tr("Окна"));
    info_->setTitle(tr("Инфо"));
    // For most actions the object name is the text to translate. The four tool windows carry
    // lookup names instead, so their texts are spelled out, and the core items have no name and
    // get their numbered texts after this loop.
    for (QMenu* menu : {file_, runMenu_, windows_, info_}) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu()) continue;
            if (action->objectName() == "showWatch") {
                action->setText(tr("наблюдение значений"));
            } else if (action->objectName() == "showProc") {
                action->setText(tr("выполнение инструкций"));
            } else if (action->objectName() == "showMemory") {
                action->setText(tr("память"));
            } else if (action->objectName() == "showStops") {
                action->setText(tr("остановы"));
            } else if (std::find(coreItems_.begin(), coreItems_.end(), action) == coreItems_.end()) {
                action->setText(tr(action->objectName().toUtf8().constData()));
            }
        }
    }
    for (size_t core = 0; core < coreItems_.size(); ++core)
        coreItems_[core]->setText(tr("ядро %1").arg(core));
    const auto tip = [this](const char* action, const QString& text) {
        if (QAction* a = Find(QString::fromUtf8(action))) a->setToolTip(text);
    };
    tip("код ==> ОЗУ", tr("копировать код программы в ОЗУ"));
    tip("шаг назад", tr("отменить последнюю выполненную инструкцию"));
    tip("точка останова", tr("поставить или убрать точку останова на строке с курсором"));
    tip("сброс машины", tr("обнулить регистры и ОЗУ и снова ввести код программы"));
    UpdateStatus();
    tip("имена регистров ABI", tr("в колонке инструкций: ZERO, RA, SP... вместо X0, X1, X2..."));
}

// Works out a window size that shows the given number of lines and characters of code. The width
// counts characters as wide as '0', which suits the fixed-pitch font, and adds the margin column,
// the frame and the scroll bar. The code area is not made lower than kCodeHeight, however few
// lines are asked for.
QSize MainWindow::SizeForCode(int lines, int chars) const {
    const QFontMetrics metrics(prog_->font());
    const int inside = 2 * (prog_->frameWidth() + static_cast<int>(prog_->document()->documentMargin()));
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize code(chars * metrics.horizontalAdvance('0') + prog_->MarginWidth() + inside + bar,
                     std::max(lines * metrics.lineSpacing(), kCodeHeight) + inside + bar);
    // Around the code box: the menu, the row above it, the status line and the margins, as the
    // layouts add them up for the size they prefer.
    const QSize whole = sizeHint();
    const QSize box = prog_->sizeHint();
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    // The surroundings are the preferred height of the window less that of the code box: a hint of
    // 500 with a box of 200 leaves 300, so code 600 high needs 900. The width does not go below
    // the window's own minimum.
    return {std::max(minimumSizeHint().width(), code.width() + margins.left() + margins.right()),
            whole.height() - box.height() + code.height()};
}

QPlainTextEdit* MainWindow::Prog() const {
    return prog_;
}

// Searches all descendants, which is needed because the menu actions belong to their menus and not
// to the window. The result is null when no action has the name.
QAction* MainWindow::Find(const QString& name) const {
    return findChild<QAction*>(name);
}

// Connects the actions that the constructor left open. The handlers read tools_ when they are
// triggered, and ShowTool ignores null, so an absent window merely makes its command do nothing.
// To be called once: a second call would connect the actions again and add a second console action
// with the same key.
void MainWindow::Attach(const Tools& tools) {
    tools_ = tools;
    connect(Find("showWatch"), &QAction::triggered, this, [this] { ShowTool(tools_.watchWindow); });
    connect(Find("showProc"), &QAction::triggered, this, [this] { ShowTool(tools_.reportWindow); });
    connect(Find("showMemory"), &QAction::triggered, this, [this] { ShowTool(tools_.memoryWindow); });
    // The console has a key of its own (it shows itself when the program writes or waits).
    auto* console = new QAction("showConsole", this);
    console->setObjectName("showConsole");
    console->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    console->setShortcutContext(Qt::ApplicationShortcut);
    connect(console, &QAction::triggered, this, [this] { ShowTool(tools_.console); });
    addAction(console);
}

// The first showing also opens the tool windows, except those listed in closedAtStart; of the core
// windows only the first is opened. Later showings just clear closed_, so that commands are
// accepted again.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    closed_ = false;
    if (shown_) return;
    shown_ = true;
    // The windows were placed by the program before (window_layout.h).
    const auto show = [this](QWidget* window) {
        const auto& closed = tools_.closedAtStart;
        if (window && std::find(closed.begin(), closed.end(), window) == closed.end())
            window->show();
    };
    if (!tools_.cores.empty()) show(tools_.cores[0]);
    show(tools_.memoryWindow);
    show(tools_.watchWindow);
    show(tools_.reportWindow);
    show(tools_.console);
    if (tools_.watchWindow) tools_.watchWindow->ApplyWatchBlocks();
    // The tool windows have just been shown and may have taken the focus, so the main window is
    // brought forward after them.
    activateWindow();
    raise();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, a run or a load in progress included: the
    // run loop and the load return, and the commands still to come are ignored.
    closed_ = true;
    if (running_) EndRun();
    event->accept();
    // Before the program ends, while the tool windows are still open: quitting closes them.
    emit closing();
    QCoreApplication::quit();
}

// Returns the memo's text as UTF-8 lines without their line ends. A text that ends in a newline
// keeps an empty last line, so the indexes here equal the block numbers of the document.
std::vector<std::string> MainWindow::ProgLines() const {
    std::vector<std::string> lines;
    const QStringList text = prog_->toPlainText().split('\n');
    lines.reserve(static_cast<size_t>(text.size()));
    for (const QString& line : text) lines.push_back(line.toStdString());
    // An empty memo holds no lines.
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

// Has to come before the machine is changed. A snapshot taken afterwards would already hold the
// new values, and EndCommand would find nothing to mark. The reason of the previous stop is
// dropped here too, so that UpdateStatus does not explain a new stop with an old cause.
void MainWindow::BeginCommand() {
    m_.stop = {};
    before_.clear();
    for (CoreWindow* core : tools_.cores) before_.push_back(core->Snapshot());
}

// The order matters: Flush brings the fields up to date before the changes are marked, and
// HighlightPcLine sets highlighted_, from which UpdateStatus takes the line number of a
// breakpoint. The second bound of the loop covers a core window that has no snapshot.
void MainWindow::EndCommand() {
    display_.Flush();
    for (size_t i = 0; i < tools_.cores.size() && i < before_.size(); ++i)
        tools_.cores[i]->MarkChanges(before_[i]);
    HighlightPcLine();
    UpdateStepBack();
    UpdateStatus();
    RefreshCallStack();
    emit stopsChanged();
}

void MainWindow::UpdateStepBack() {
    if (QAction* back = Find("шаг назад")) back->setEnabled(history_.CanStepBack(m_));
}

// Starts the history afresh after the code has been copied to RAM or the width switched, changes
// that are not made by an executed instruction.
void MainWindow::NewHistory() {
    history_.Restart();
    UpdateStepBack();
}

// Takes a line number counted from 0 and gives -1 for a line outside the text or without code. A
// stale table is rebuilt first, together with codeEnd_, so even a call with an invalid line brings
// both up to date.
int64_t MainWindow::LineAddress(int line) {
    if (!lineStartsValid_) {
        lineStarts_ = LineAddresses(ProgLines(), &codeEnd_);
        lineStartsValid_ = true;
    }
    if (line < 0 || static_cast<size_t>(line) >= lineStarts_.size()) return -1;
    return lineStarts_[static_cast<size_t>(line)];
}

// Gives instructions per second, or 0 for full speed. The items stand in the order of
// kWatchedSpeeds with full speed after them, so the last index lies just past the array and gives
// 0, as does -1 for no choice.
int MainWindow::Speed() const {
    const int index = speed_->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(kWatchedSpeeds))) return 0;
    return kWatchedSpeeds[index];
}

// Finds the line whose bytes contain the address and marks it. The search runs from the last line
// up, with lineEnd holding the start of the next line that has code. With starts 0, 4 and 6 and
// the end at 10, address 5 fails against 6, lineEnd becomes 6, and 4 <= 5 < 6 picks the middle
// line. An address at or past codeEnd_ marks no line.
void MainWindow::HighlightPcLine() {
    highlighted_ = -1;
    QList<QTextEdit::ExtraSelection> marks;
    const machine::Core& core = m_.cores[0];
    if (core.state != machine::CoreState::NoProgram) {
        if (!lineStartsValid_) {
            lineStarts_ = LineAddresses(ProgLines(), &codeEnd_);
            lineStartsValid_ = true;
        }
        // A program that ended by ECALL or a fault: the line of that instruction.
        const bool ended = core.state == machine::CoreState::NormalEnd ||
                           (core.state == machine::CoreState::AbnormalEnd && !m_.ErrorText.empty());
        // The record holds the instruction that ended the program. An end by the stop command
        // leaves ErrorText empty, so there the PC itself is used, as it is when the record has no
        // Slot.
        const int64_t address = ended && m_.record.Slot ? m_.record.Pc : core.PC;
        int64_t lineEnd = codeEnd_;
        for (size_t n = lineStarts_.size(); n-- > 0;) {
            // A line without code must not touch lineEnd: its -1 would cut off the line above it.
            if (lineStarts_[n] < 0) continue;
            if (lineStarts_[n] <= address && address < lineEnd) {
                highlighted_ = static_cast<int>(n);
                break;
            }
            lineEnd = lineStarts_[n];
        }
    }
    if (highlighted_ >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(prog_->document()->findBlockByNumber(highlighted_));
        mark.format.setBackground(palette().color(QPalette::Highlight));
        mark.format.setForeground(palette().color(QPalette::HighlightedText));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
        prog_->setExtraSelections(marks);
        // Scrolled to, not moved to: the cursor stays on the line the student is at.
        prog_->ShowLineWhole(highlighted_);
    } else {
        // The empty list takes away the mark of the previous command.
        prog_->setExtraSelections(marks);
    }
}

// Describes core 0 in one line: its state, the PC, the number of instructions executed and the
// reason for a stop. During a run it says only that the program is running. WatchedRun comes here
// after every cycle with running_ still true, so the fuller line appears once the run has ended.
void MainWindow::UpdateStatus() {
    if (!status_) return;
    pause_->setEnabled(running_);
    if (QAction* pause = Find("пауза")) pause->setEnabled(running_);
    if (running_) {
        status_->setText(tr("программа выполняется"));
        return;
    }
    const machine::Core& core = m_.cores[0];
    const auto state = static_cast<size_t>(core.state);
    QString words = Q(std::string(m_.texts->stateCaptions[state]));
    QString why;
    // This test stands before the one for a paused program, which would match the same states and
    // lose the reason. Break is left to the next branch, which gives the line of the breakpoint.
    if ((core.state == machine::CoreState::ReadyToStart || core.state == machine::CoreState::Running) &&
        m_.stop.why != machine::StopWhy::None &&
        m_.stop.why != machine::StopWhy::Break) {
        // Stopped by a watched range or a condition: what happened, in words.
        words = tr("остановлена");
        why = StopText() + ";  " + tr("Shift+F9 - продолжить, F7 - шаг");
    } else if (core.state == machine::CoreState::Running ||
        (core.state == machine::CoreState::ReadyToStart && m_.AtBreakpoint)) {
        // Between two commands a started program waits: at a breakpoint, after "пауза" or a step.
        if (m_.AtBreakpoint && machine::AtBreakpointNow(m_)) {
            words = tr("остановлена на точке останова");
            if (highlighted_ >= 0) why = tr("строка %1").arg(highlighted_ + 1);
        } else {
            words = tr("пауза");
        }
        why += (why.isEmpty() ? "" : ";  ") + tr("Shift+F9 - продолжить, F7 - шаг");
    } else if (core.state == machine::CoreState::NormalEnd) {
        why = QStringLiteral("ECALL");
    } else if (core.state == machine::CoreState::AbnormalEnd) {
        // An error text may hold line breaks; simplified turns them into single spaces so that it
        // fits the label's one line.
        why = m_.ErrorText.empty() ? tr("остановлена командой \"остановить\"")
                                   : Q(m_.ErrorText).simplified();
    }
    QStringList parts = {words};
    if (core.state != machine::CoreState::NoProgram) {
        // The PC is written in as many bytes as the width has: 32 / 8 asks for 4 and 64 / 8 for 8.
        parts << QString("PC: %1").arg(Q(machine::HexBytes(m_.BitMode / 8, core.PC)));
        parts << tr("инструкций выполнено: %1").arg(history_.Cycles());
    }
    if (!why.isEmpty()) parts << why;
    status_->setText(parts.join("   "));
    // The whole of it where a narrow window cuts the line.
    status_->setToolTip(parts.join("\n"));
}

// Puts m_.stop into words, for the status line and for the report. A value is given in hex at the
// size of the access and then in decimal. Without a stop the text is empty.
QString MainWindow::StopText() const {
    const machine::StopReason& s = m_.stop;
    const auto at = [](int64_t a) {
        return QString("0x%1 (%2)").arg(Q(machine::HexMin(a, 4))).arg(a);
    };
    const auto value = [&s](int64_t v) {
        return QString("%1 = %2").arg(Q(machine::HexBytes(s.size, v))).arg(v);
    };
    switch (s.why) {
        case machine::StopWhy::Write:
            return tr("инструкция по адресу %1 записала %2 байт в %3: было %4, стало %5")
                .arg(at(s.pc)).arg(s.size).arg(at(s.address)).arg(value(s.oldValue))
                .arg(value(s.newValue));
        case machine::StopWhy::Read:
            return tr("инструкция по адресу %1 прочитала %2 байт из %3: %4")
                .arg(at(s.pc)).arg(s.size).arg(at(s.address)).arg(value(s.newValue));
        case machine::StopWhy::Condition:
            return tr("условие выполнилось после инструкции по адресу %1").arg(at(s.address));
        case machine::StopWhy::Break:
            return tr("точка останова по адресу %1").arg(at(s.pc));
        case machine::StopWhy::None:
            break;
    }
    return {};
}

// During a run no file is asked for yet. The wish is noted, the run is told to end, and Run calls
// this method again when the machine has returned, with the dialog opening only then.
void MainWindow::LoadCodeFile() {
    if (loading_ || closed_) return;
    if (running_) {
        // The run ends first; the load follows when RunProgram has returned (see Run).
        loadAfterRun_ = true;
        // The empty name tells Run to ask for a file. A name left by an earlier OpenCodeFile would
        // otherwise be loaded without a question.
        fileAfterRun_.clear();
        EndRun();
        return;
    }
    const std::string path = dialogs_.OpenFile(tr("загрузить..."), tr(kCodeFilter));
    if (path.empty()) return;
    LoadCodeFrom(path);
}

// Takes a path at any time. It is loaded at once if the window is free, after the run if one is
// going, and otherwise by trying again every 200 ms until the load or the modal window is over.
// Only one path waits, so the latest one wins.
void MainWindow::OpenCodeFile(const std::string& path) {
    if (closed_ || path.empty()) return;
    if (loading_ || QApplication::activeModalWidget()) {
        // After the load, or once the modal window (a help, a question) is closed.
        const bool timerSet = !waitingFile_.empty();
        waitingFile_ = path;
        if (!timerSet) {
            QTimer::singleShot(200, this, [this] {
                // The name is taken out before the new attempt. If the window is still busy,
                // OpenCodeFile then finds no name waiting and starts another timer; with the name
                // left in place it would start none and the file would never load.
                const std::string file = std::exchange(waitingFile_, {});
                OpenCodeFile(file);
            });
        }
        return;
    }
    if (running_) {
        loadAfterRun_ = true;
        fileAfterRun_ = path;
        EndRun();
        return;
    }
    LoadCodeFrom(path);
}

// Reads the file, fills the memo and loads the same lines into the machine. A file that cannot be
// read leaves the memo and the machine as they were, and a window closed during the filling
// returns before the machine is touched. The old program is cleared before the new one is loaded,
// and the PC is reset after that. At the end the missing extensions and a settings file are
// offered.
void MainWindow::LoadCodeFrom(const std::string& path) {
    std::vector<std::string> lines;
    std::string error;
    if (!machine::ReadCodeFile(path, lines, error, *m_.texts)) {
        machine::ShowError(m_, tr("Файл не прочитан.\n").toStdString() + error);
        return;
    }
    if (!FillProg(lines)) return;
    loadedFile_ = QFileInfo(Q(path)).fileName();
    setWindowTitle(tr(kCaption) + " — " + loadedFile_);
    ShowSourceBeside(Q(path));
    BeginCommand();
    machine::ClearProgram(m_);
    machine::LoadCode(m_, lines);
    machine::ResetPC(m_);
    // Breakpoints belong to the program: another file starts without them.
    m_.breakpoints.Clear();
    history_.Restart();
    emit programRestarted();
    // The line addresses straight from the lines, without reading the memo back.
    lineStarts_ = LineAddresses(lines, &codeEnd_);
    // Filling the memo marked the table as stale. It is valid again before EndCommand, whose
    // search for the PC line would otherwise rebuild it from the text.
    lineStartsValid_ = true;
    EndCommand();
    // What the program needs of the choices that are off, offered in one line.
    std::vector<uint8_t> code;
    for (const std::string& line : lines) {
        // The code ends at a core separator, or where the assembler's data begins.
        if (line == "#++" || common::IsDataLine(line)) break;
        const std::vector<uint8_t> bytes = machine::CodeLineBytes(line);
        code.insert(code.end(), bytes.begin(), bytes.end());
    }
    const common::ProgramNeeds needs = common::NeedsOfCode(code);
    // Only needs whose switch is off are passed on: a program with multiplication and compressed
    // code, loaded while RVC is on, asks for M alone.
    needs_->Offer({needs.m && !m_.ExtensionM, needs.rvc && !m_.Rvc, needs.services && !m_.Services});

    // A settings file of the same name is offered: prog.COD gives prog.wat.
    const QString chosen = Q(path);
    if (chosen.size() < 3) return;
    // The last three characters are replaced and the dot before them stays, so this counts on an
    // extension of three letters.
    const QString watName = chosen.left(chosen.size() - 3) + "wat";
    const QFileInfo wat(watName);
    if (!wat.exists() || wat.isDir()) return;
    // Without a message service there is nobody to ask, and the settings file is not loaded.
    if (!m_.messages || !m_.messages->Confirm(tr("Найден файл настроек .wat\nЗагрузить?").toStdString())) return;
    ReadSettings(watName.toStdString());
}

// Passes on the lines of the source file found beside the code file. If there is none, or reading
// fails, an empty list is passed all the same, so the previous program's source is not kept for
// the new one.
void MainWindow::ShowSourceBeside(const QString& codeFile) {
    std::vector<std::string> source;
    const QString name = SourceFileBeside(codeFile);
    std::string error;
    if (!name.isEmpty() && !common::ReadTextLines(name.toStdString(), source, error)) source.clear();
    prog_->SetSourceLines(std::move(source));
}

void MainWindow::ShowAbiNames(bool abi) {
    prog_->SetRegisterNames(abi ? machine::RegisterNames::Abi : machine::RegisterNames::Numbers);
    QSettings().setValue("code/abiNames", abi);
}

// Fills the memo in slices and passes events between them, so that the window stays responsive
// with a long file. A slice ends after kFillSliceLines lines or once kFillSliceChars characters
// are reached; the count is tested before a line is added, so a very long line still goes in
// whole. Meanwhile loading_, the read-only memo and the disabled width box keep changes out. The
// result is false if the window was closed on the way.
bool MainWindow::FillProg(const std::vector<std::string>& lines) {
    loading_ = true;
    prog_->setReadOnly(true);
    rv64_->setEnabled(false);
    QTextDocument* doc = prog_->document();
    doc->setUndoRedoEnabled(false);  // a file's text is not an edit to undo
    size_t n = 0;
    while (!closed_) {
        QString slice;
        const size_t first = n;
        size_t chars = 0;
        for (; n < lines.size() && n - first < kFillSliceLines && chars < kFillSliceChars; ++n) {
            // The newline goes before each line except the first of the file, which joins the
            // slices correctly: a, b, c in slices of two become "a\nb" and "\nc".
            if (n > 0) slice += '\n';
            slice += Q(lines[n]);
            chars += lines[n].size();
        }
        // The first slice replaces the old text and the later ones are appended. An empty file
        // also comes through here, with an empty slice, and so clears the memo.
        if (first == 0) {
            prog_->setPlainText(slice);
        } else {
            QTextCursor end(doc);
            end.movePosition(QTextCursor::End);
            end.insertText(slice);
        }
        if (n >= lines.size()) break;
        PassEvents();
    }
    doc->setUndoRedoEnabled(true);
    prog_->setReadOnly(false);
    rv64_->setEnabled(true);
    loading_ = false;
    return !closed_;
}

void MainWindow::PassEvents() {
    machine::EventPump* pump = m_.events;
    if (!pump) return;
    // A slice of work counts as a stretch of cycles: the pump looks at its clock now.
    pump->CyclesRan(pump->CyclesUntilEvents());
    pump->ProcessEvents();
}

// Hands the lines of a settings file to the watch window, which applies them. A file that is too
// large or cannot be read is refused with a message before Cfg is touched, so the present settings
// stay.
void MainWindow::ReadSettings(const std::string& path) {
    if (!tools_.watchWindow) return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::vector<std::string> cfg;
    std::string error;
    // On failure file_size returns the largest possible number, which would look like an oversized
    // file. With ec tested first, such a file goes on to ReadTextLines, which reports the actual
    // error.
    if (!ec && size > kMaxSettingsFileBytes) {
        machine::ShowError(m_, tr("Файл не прочитан.\n%1: файл слишком велик (байт: %2); файл "
                                  "настроек может занимать не больше %3 КБ.")
                                   .arg(Q(path))
                                   .arg(size)
                                   .arg(kMaxSettingsFileBytes >> 10)
                                   .toStdString());
        return;
    }
    if (!common::ReadTextLines(path, cfg, error)) {
        machine::ShowError(m_, tr("Файл не прочитан.\n").toStdString() + error);
        return;
    }
    tools_.watchWindow->Cfg() = std::move(cfg);
    tools_.watchWindow->ReadWatchSettings(QFileInfo(Q(path)).fileName());
    // The stops the file brought.
    prog_->Margin()->update();
    emit stopsChanged();
}

// Enters the text as it stands in the memo, edits included, without calling ResetPC. No snapshot
// is taken, so the marks of the last command stay in the core windows.
void MainWindow::CopyCodeToRam() {
    if (loading_ || closed_) return;
    machine::LoadCode(m_, ProgLines());
    NewHistory();
    display_.Flush();
    HighlightPcLine();
}

void MainWindow::LoadWatchFile() {
    if (loading_ || closed_) return;
    const std::string path = dialogs_.OpenFile(tr("загрузить .WAT ..."), tr(kWatchOpenFilter));
    if (path.empty()) return;
    ReadSettings(path);
}

// The settings are gathered into Cfg before the dialog opens, so the file holds the state at the
// moment of the command. Cancelling the dialog writes nothing.
void MainWindow::SaveWatchFile() {
    if (!tools_.watchWindow) return;
    tools_.watchWindow->WriteWatchSettings();
    const std::string path = dialogs_.SaveFile(tr("сохранить .WAT ..."), tr(kWatchSaveFilter), "wat");
    if (path.empty()) return;
    std::string error;
    if (!common::WriteTextLines(path, tools_.watchWindow->Cfg(), error))
        machine::ShowError(m_, tr("Файл настроек не записан.\n").toStdString() + error);
}

// Writes the recorded history as a trace file, so it needs a program that is not running and at
// least one executed instruction. The size is bounded by kTraceLimit; when that is reached the
// first part is kept, and the message says how many instructions it covers.
void MainWindow::SaveTrace() {
    if (loading_ || closed_ || !m_.messages) return;
    if (running_) {
        m_.messages->Information(
            tr("Трасса сохраняется, когда программа не выполняется: \"пауза\" (Pause) "
               "остановит её, не завершая.")
                .toStdString());
        return;
    }
    if (history_.Cycles() == 0) {
        m_.messages->Information(tr("Трасса пуста: с загрузки программы или \"с начала\" не "
                                    "выполнено ни одной инструкции.")
                                     .toStdString());
        return;
    }
    const std::string path = dialogs_.SaveFile(tr("сохранить трассу..."), tr(kTraceFilter), "jsonl");
    if (path.empty()) return;
    machine::TraceOutput trace(kTraceLimit);
    std::string error;
    machine::TracedRun run;
    // A failed Open and a failed Finish both leave their text in error, so the one test after this
    // block covers both.
    if (trace.Open(path, error)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        run = machine::TraceHistory(m_, history_, trace);
        QApplication::restoreOverrideCursor();
        trace.Finish(error);
    }
    if (!error.empty()) {
        machine::ShowError(m_, tr("Трасса не записана.\n").toStdString() + error);
        return;
    }
    const QString saved = trace.Cut()
        ? tr("Трасса достигла предела в %1 байт: записаны первые %2 инструкций из %3.")
              .arg(kTraceLimit).arg(run.cycles).arg(history_.Cycles())
        : tr("Трасса записана: инструкций - %1.").arg(run.cycles);
    statusBar()->showMessage(saved + "  " + Q(path), 10000);
    // The status message disappears after ten seconds, so a trace that was cut is also announced
    // in a box.
    if (trace.Cut()) m_.messages->Information(saved.toStdString());
}

// Called during a run, this comes from one of the run's event passes, with the run loop still on
// the stack. It therefore only moves the machine back to the start, and the loop goes on from
// there; calling Run again would nest a second run inside the first.
void MainWindow::RunFromStart() {
    if (loading_ || closed_) return;
    if (running_) {
        // During a run: start again from the start address, in the run already going.
        machine::ResetPC(m_);
        history_.Restart();
        emit programRestarted();
        return;
    }
    BeginCommand();
    machine::ResetPC(m_);
    history_.Restart();
    emit programRestarted();
    Run();
}

void MainWindow::Continue() {
    if (running_ || loading_ || closed_) return;  // already running, or busy
    BeginCommand();
    // Lets the first instruction execute even if a breakpoint stands on it; otherwise a run
    // stopped there could not get past it.
    Run(true);
}

// Runs the program until it ends or stops, and returns only then; the caller has called
// BeginCommand. A reset or a load asked for meanwhile is carried out at the end, the reset first
// if both are wanted. Each flag is cleared before its command is called, so that the wish is met
// once.
void MainWindow::Run(bool passBreakpoint) {
    running_ = true;
    m_.Paused = false;
    UpdateStatus();
    if (Speed() > 0) {
        WatchedRun(passBreakpoint);
    } else {
        machine::RunProgram(m_, passBreakpoint);
    }
    // Cleared before EndCommand, so that UpdateStatus describes the stop and turns the pause
    // controls off. ResetMachine and LoadCodeFile below would also merely postpone themselves
    // again if it were still set.
    running_ = false;
    // A watched range or a condition stopped the run: said in the report too, when it is on.
    if (m_.stop.why != machine::StopWhy::None && m_.stop.why != machine::StopWhy::Break &&
        m_.ReportFlag[0]) {
        m_.report.AppendLine((tr("Останов: ") + StopText()).toStdString());
        if (m_.display) m_.display->ReportChanged();
    }
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
    if (resetAfterRun_) {
        resetAfterRun_ = false;
        ResetMachine();
    }
    if (loadAfterRun_) {
        loadAfterRun_ = false;
        const std::string file = std::exchange(fileAfterRun_, {});
        if (file.empty()) {
            LoadCodeFile();
        } else {
            LoadCodeFrom(file);
        }
    }
}

// Runs at the chosen speed and shows each instruction as a single step would. A turn looks first
// for a switch to full speed, a pause request and a stop before the instruction, then executes one
// cycle and asks for a stop after it. The rest of the time goes to events, and what they bring,
// such as a pause, a new speed or a closed window, is noticed at the next turn.
void MainWindow::WatchedRun(bool passBreakpoint) {
    m_.AtBreakpoint = false;
    m_.PauseRequested = false;
    m_.stop = {};
    machine::StartChecks(m_);
    if (machine::NoProgramLoaded(m_)) {
        machine::ShowWarning(m_, m_.texts->noProgram);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 due = 0;  // when the next cycle runs, in ms of the clock
    while (!closed_ && machine::AnyCoreActive(m_)) {
        const int speed = Speed();
        if (speed == 0) {  // switched to full speed meanwhile: the rest runs so
            // Here passBreakpoint is still true only if no cycle has run yet. Later the full-speed
            // run heeds a breakpoint on the very next instruction.
            machine::RunProgram(m_, passBreakpoint);
            return;
        }
        if (m_.PauseRequested) {
            m_.PauseRequested = false;
            m_.Paused = true;
            return;
        }
        const int64_t pc = m_.cores[0].PC;
        if (!passBreakpoint && (m_.breakpoints.Has(static_cast<uint64_t>(pc)) ||
                                (m_.conditions.Any() && machine::StopBefore(m_)))) {
            // StopBefore may have entered a reason of its own, which is kept. Otherwise the stop
            // is recorded as a breakpoint, with the PC as both the instruction and the address.
            if (m_.stop.why == machine::StopWhy::None)
                m_.stop = {machine::StopWhy::Break, pc, pc, 0, 0, 0};
            m_.AtBreakpoint = true;
            return;
        }
        // The exemption covers one instruction; from the second on, breakpoints count again,
        // including the one just passed when a loop returns to it.
        passBreakpoint = false;
        // One cycle, shown as a step shows it.
        BeginCommand();
        machine::StepAll(m_);
        const bool stopped = machine::StopAfter(m_, pc);
        if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
        EndCommand();
        if (stopped) return;
        // Event passes (through the run's pump) in short slices until the next cycle is due.
        due += 1000 / speed;
        for (;;) {
            // The pump hears of every pass (it may end the run); the events pass every time.
            if (m_.events) PassEvents();
            QCoreApplication::processEvents();
            const qint64 left = due - clock.elapsed();
            // A closed window, ended cores or a new speed cut the wait short, and the outer loop
            // decides what follows.
            if (left <= 0 || closed_ || !machine::AnyCoreActive(m_) || Speed() != speed) break;
            // Sleeps at most 5 ms at a time so that events are looked at often: 12 ms left are
            // slept as about 5, 5 and 2.
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
        }
        // A lag of up to a second is caught up, a longer one is dropped. With 5200 ms on the clock
        // and the cycle due at 1000, due becomes 5200; otherwise 42 cycles at 10 per second would
        // follow without a wait.
        if (clock.elapsed() > due + 1000) due = clock.elapsed();  // no burst after a long box
    }
}

// Ends the program but does not wait for the run: the run loop is further up the stack and returns
// after this, when it finds no active core. Cores still ready to start are ended too, since they
// would otherwise remain to be run.
void MainWindow::EndRun() {
    machine::StopCores(m_);
    for (int core = 0; core < machine::CoreCount; ++core) {
        if (m_.cores[static_cast<size_t>(core)].state == machine::CoreState::ReadyToStart)
            machine::SetState(m_, core, machine::CoreState::AbnormalEnd);
    }
}

// Executes one cycle. During a run the call comes from an event pass, and BeginCommand is left out
// because it would replace the snapshot with which the run compares at its end.
void MainWindow::StepOne() {
    if (loading_ || closed_) return;
    if (machine::NoProgramLoaded(m_)) {
        machine::ShowWarning(m_, m_.texts->noProgram);
        return;
    }
    if (running_) {
        // One more cycle between two of the run; the marks stay those of the whole run.
        machine::StepAll(m_);
        return;
    }
    BeginCommand();
    machine::StepAll(m_);
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
}

// Ends the program, whereas Pause leaves it able to continue. During a run the status line still
// says that the program is running; the final state appears when Run reaches its EndCommand.
void MainWindow::Stop() {
    machine::StopCores(m_);
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    display_.Flush();
    UpdateStepBack();
    UpdateStatus();
}

// Only leaves a request. WatchedRun answers it before its next cycle by setting Paused and
// returning with the cores still active, so Continue can go on from the same place.
void MainWindow::Pause() {
    if (!running_) return;
    m_.PauseRequested = true;  // the run returns at its next event pass
}

void MainWindow::ResetProgramCounter() {
    if (loading_ || closed_) return;
    BeginCommand();
    machine::ResetPC(m_);
    history_.Restart();
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
}

// Ticks the boxes instead of setting the machine's flags, so the toggled handlers also store the
// choice, just as if the user had clicked. Needs that are not set leave their switch as it is and
// turn nothing off.
void MainWindow::TurnOn(const common::ProgramNeeds& needs) {
    if (needs.rvc) rvc_->setChecked(true);
    if (needs.m) extensionM_->setChecked(true);
    if (needs.services && !m_.Services && tools_.console) {
        tools_.console->Ecall()->SetServices(true);
        // The stack pointer for the services is set at a start. A program that has not started yet
        // is therefore reset to receive it, while one under way keeps its registers and PC.
        if (m_.cores[0].state == machine::CoreState::ReadyToStart && !running_)
            ResetProgramCounter();
    }
}

// Goes through BeginCommand and EndCommand like a step forwards, so the registers that the undo
// restores are marked as changed.
void MainWindow::StepBack() {
    if (running_ || loading_ || closed_) return;
    BeginCommand();
    history_.StepBack(m_);
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
}

namespace {

// x0..x31 or an ABI name (zero, ra, sp, gp, tp, t0..t6, s0/fp, s1..s11, a0..a7); -1 otherwise.
int RegisterOfName(const QString& text) {
    // Case and outer spaces do not matter: " A0 " gives 10, as x10 does. The position in the table
    // is the register number, which puts s2 at 18 and t3 at 28. A text such as x32 fails the range
    // test, is not in the table either and gives -1.
    const QString t = text.trimmed().toLower();
    if (t.size() >= 2 && t[0] == 'x') {
        bool ok = false;
        const int n = t.mid(1).toInt(&ok);
        if (ok && n >= 0 && n < 32) return n;
    }
    static const char* const kAbi[32] = {"zero", "ra", "sp", "gp", "tp",  "t0",  "t1", "t2",
                                         "s0",   "s1", "a0", "a1", "a2",  "a3",  "a4", "a5",
                                         "a6",   "a7", "s2", "s3", "s4",  "s5",  "s6", "s7",
                                         "s8",   "s9", "s10", "s11", "t3", "t4", "t5", "t6"};
    for (int r = 0; r < 32; ++r)
        if (t == kAbi[r]) return r;
    return t == "fp" ? 8 : -1;
}

}  // namespace

// The common end of the commands that go backwards. The caller has called BeginCommand and has
// already moved the machine, so the marks show the difference between the two points. The message
// tells for 15 seconds how the search ended.
void MainWindow::AfterBackwards(const machine::ReverseResult& r) {
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
    statusBar()->showMessage(Q(machine::ReverseMessage(r, machine::ReverseTextsFor(LanguageOf(m_)))),
                             15000);
}

void MainWindow::ReverseContinue() {
    if (running_ || loading_ || closed_) return;
    BeginCommand();
    // The search is the argument, so it has finished before AfterBackwards refreshes the windows.
    AfterBackwards(machine::ReverseContinue(m_, history_));
}

// A register number above 0 selects the search for a write to that register, and address and bytes
// are then unused. Any other number selects the search for a write to the memory range.
void MainWindow::BackToWrite(int reg, int64_t address, int bytes) {
    if (running_ || loading_ || closed_) return;
    BeginCommand();
    AfterBackwards(reg > 0 ? machine::BackToRegisterWrite(m_, history_, reg)
                           : machine::BackToMemoryWrite(m_, history_, address, bytes));
}

// Asks for a register or an address in one field. The register names are tried first, so a text
// that could be read as both counts as the register. BackToWrite tests the guards again, since
// events pass while the dialog is open.
void MainWindow::AskBackToWrite() {
    if (running_ || loading_ || closed_) return;
    QDialog dialog(this);
    dialog.setObjectName("backToWriteDialog");
    dialog.setWindowTitle(tr("назад до записи"));
    auto* form = new QFormLayout(&dialog);
    auto* what = new QLineEdit(&dialog);
    what->setObjectName("what");
    what->setPlaceholderText(tr("регистр (x10, a0) или адрес ячейки (0x100, 256)"));
    form->addRow(tr("откуда это значение?"), what);
    AddOkCancel(dialog, *form);
    dialogs_.RunModal(dialog);
    if (dialog.result() != QDialog::Accepted) return;
    const QString text = what->text().trimmed();
    const int reg = RegisterOfName(text);
    if (reg >= 1) {
        BackToWrite(reg, 0, 0);
        return;
    }
    const int64_t address = ParseAddress(text);
    // The name x0 gives 0 and is refused here, because that register is constantly zero and has no
    // write to go back to. An address has to lie in 0..RamSize - 1.
    if (address < 0 || address >= machine::RamSize || reg == 0) {
        machine::ShowError(m_, tr("\"%1\" - не регистр x1..x31 и не адрес в ОЗУ.").arg(text).toStdString());
        return;
    }
    BackToWrite(-1, address, machine::CellSize(m_));
}

// The shared body of stepping over a call and out of one. Either can execute many instructions, so
// running_ is set meanwhile: the pause controls are enabled, and Continue or another such step is
// turned away. It is cleared before EndCommand so that the status line describes the stop.
void MainWindow::Stepping(bool out) {
    if (running_ || loading_ || closed_) return;
    if (machine::NoProgramLoaded(m_)) {
        machine::ShowWarning(m_, m_.texts->noProgram);
        return;
    }
    BeginCommand();
    running_ = true;
    m_.Paused = false;
    UpdateStatus();
    const machine::StepResult r = out ? machine::StepOut(m_) : machine::StepOver(m_);
    running_ = false;
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
    if (r.end == machine::StepEnd::Ended) {
        statusBar()->showMessage(Q(std::string(machine::ReverseTextsFor(LanguageOf(m_)).stepEnded)),
                                 15000);
    }
}

void MainWindow::StepOverCall() {
    Stepping(false);
}

void MainWindow::StepOutOfCall() {
    Stepping(true);
}

// The window is made at its first use and then kept. It is shown before it is filled, because
// RefreshCallStack skips a hidden window; that also keeps EndCommand from working out a call stack
// that nobody sees.
void MainWindow::ShowCallStack() {
    if (!callStack_) {
        callStack_ = std::make_unique<CallStackWindow>([this](int64_t address) {
            // Called for its side effect only: it rebuilds lineStarts_ when the text has changed.
            // The loop then accepts an address only where a line begins, and others get an empty
            // label.
            if (!lineStartsValid_) LineAddress(0);
            for (size_t i = 0; i < lineStarts_.size(); ++i)
                if (lineStarts_[i] == address) return prog_->LabelAt(static_cast<int>(i));
            return QString();
        });
        callStack_->move(pos() + QPoint(width() / 3, height() / 3));
    }
    ShowTool(callStack_.get());
    RefreshCallStack();
}

void MainWindow::RefreshCallStack() {
    if (callStack_ && callStack_->isVisible())
        callStack_->Show(machine::CallStack(m_, history_), m_.BitMode);
}

void MainWindow::ToggleBreakpoint() {
    ToggleBreakpointAt(prog_->textCursor().blockNumber());
}

// The breakpoint is kept as an address, not as a line. With 4-byte lines the third line is address
// 8; after a line is inserted at the top, the breakpoint at 8 falls on what used to be the second
// line.
void MainWindow::ToggleBreakpointAt(int line) {
    if (loading_ || closed_) return;
    const int64_t address = LineAddress(line);
    if (address < 0) return;  // a line without an instruction
    m_.breakpoints.Toggle(address);
    prog_->Margin()->update();
    emit stopsChanged();
}

void MainWindow::ClearBreakpoints() {
    m_.breakpoints.Clear();
    prog_->Margin()->update();
    emit stopsChanged();
}

// Starts over from the text in the memo, edits included, and not from the file. RAM is cleared
// before the code is loaded, or the code would be wiped again, and the PC is reset once the
// program is in place.
void MainWindow::ResetMachine() {
    if (loading_ || closed_) return;
    if (running_) {
        // As a load: the run ends first, the reset follows when RunProgram has returned.
        resetAfterRun_ = true;
        EndRun();
        return;
    }
    BeginCommand();
    machine::SetUpMachine(m_);  // registers and PCs zero, the report emptied, no program
    machine::ClearRam(m_);
    m_.ErrorText = {};
    machine::LoadCode(m_, ProgLines());
    machine::ResetPC(m_);
    history_.Restart();
    emit programRestarted();
    if (tools_.watchWindow) tools_.watchWindow->RefreshWatch();
    EndCommand();
}

// Reached from the box's signal and by direct call. A direct call only sets the box, whose signal
// brings the control back here with both in agreement, so the switch itself is made once.
void MainWindow::SwitchWidth(bool to64) {
    if (rv64_->isChecked() != to64) {
        rv64_->setChecked(to64);  // the box's signal comes back here
        return;
    }
    if (loading_) {
        // The box is off during a load; a change made anyway is taken back.
        const QSignalBlocker quiet(rv64_);
        rv64_->setChecked(m_.BitMode == 64);
        return;
    }
    const int width = to64 ? 64 : 32;
    widthLabel_->setText(tr("%1-bit mode").arg(width));
    machine::SetBitMode(m_, width);
    NewHistory();
    display_.Flush();
    emit widthSwitched();
}

void MainWindow::ShowTool(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::ShowCoreWindow(int core) {
    if (core < 0 || static_cast<size_t>(core) >= tools_.cores.size()) return;
    ShowTool(tools_.cores[static_cast<size_t>(core)]);
}

// Goes backwards so that the window of core 0 is raised last and ends up on top with the focus.
void MainWindow::ShowAllCores() {
    for (auto it = tools_.cores.rbegin(); it != tools_.cores.rend(); ++it) ShowTool(*it);
}

void MainWindow::ShowRegisterHelp() {
    if (tools_.helpRegisters) dialogs_.RunModal(*tools_.helpRegisters);
}

void MainWindow::ShowCoreHelp() {
    if (tools_.helpCore) dialogs_.RunModal(*tools_.helpCore);
}

void MainWindow::Quit() {
    // Goes through closeEvent, so a run is ended and closing is emitted just as when the user
    // closes the window.
    close();
}

void MainWindow::About() {
    if (m_.messages)
        m_.messages->Information(
            tr("Orvanta: учебный симулятор RISC-V (RV32I и RV64I).\nЗагружает код программы "
               "(.COD) в ОЗУ на 4096 байт и выполняет его по шагам или целиком.")
                .toStdString());
}

void MainWindow::Author() {
    if (m_.messages) m_.messages->Information(tr("Orvanta: (c) разработчики Orvanta.\nРаспространяется по лицензии MIT (файл LICENSE).").toStdString());
}

}  // namespace windows
