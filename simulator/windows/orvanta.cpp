#include "simulator/windows/orvanta.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QStyle>
#include <utility>

#include "common/system_errors.h"
#include "desktop/language.h"
#include "desktop/placement.h"
#include "desktop/remembered.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/code_text.h"
#include "simulator/windows/console_window.h"
#include "simulator/windows/stops_window.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/ecall_choice.h"
#include "simulator/windows/core_help_window.h"
#include "simulator/windows/register_help_window.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/watch_window.h"

namespace windows {

machine::Language MachineLanguage(const QString& code) {
    return code == desktop::kRussian ? machine::Language::Russian : machine::Language::English;
}

bool SwitchLanguage(machine::Machine& m, const QString& code) {
    if (!desktop::InstallLanguage("orvanta", code)) return false;
    machine::SetLanguage(m, MachineLanguage(code));
    common::SetLanguage(common::LanguageOfCode(code.toStdString()));
    return true;
}

Orvanta::Orvanta(machine::Machine& m, machine::MessageBoxes& messages, Dialogs& dialogs,
                 machine::EventPump* events, const std::string& registerHelp,
                 const std::vector<std::string>& shippedData)
    : m_(m) {
    // The reasons of a file that cannot be read or saved, in the windows' language.
    common::SetLanguage(common::LanguageOfCode(desktop::InstalledLanguage().toStdString()));
    if (!events) {
        ownPump_ = std::make_unique<SlicedEventPump>([this] { display_.Flush(); });
        events = ownPump_.get();
    }
    m.display = &display_;
    m.messages = &messages;
    m.events = events;

    mainWindow_ = std::make_unique<MainWindow>(m, dialogs, display_);
    ownCores_.push_back(std::make_unique<CoreWindow>(m, 0));
    cores_.push_back(ownCores_.back().get());
    display_.cores = cores_;
    // Places the core windows (creating those of further cores) and sets the machine up.
    reportWindow_ = std::make_unique<ReportWindow>(m, *mainWindow_, cores_);
    for (size_t i = ownCores_.size(); i < cores_.size(); ++i) ownCores_.emplace_back(cores_[i]);
    display_.cores = cores_;
    display_.reportWindow = reportWindow_.get();
    memoryWindow_ = std::make_unique<MemoryWindow>(m);  // clears RAM
    display_.memoryWindow = memoryWindow_.get();
    display_.flushed = [this] { mainWindow_->UpdateStatus(); };
    watchWindow_ = std::make_unique<WatchWindow>(m, dialogs);
    addressDialog_ = std::make_unique<AddressDialog>(m);
    watchWindow_->AttachDialog(*addressDialog_);  // refreshes the watch window
    registerHelpWindow_ = std::make_unique<RegisterHelpWindow>(messages, registerHelp, shippedData);
    coreHelpWindow_ = std::make_unique<CoreHelpWindow>(m);
    console_ = std::make_unique<ConsoleWindow>(m);
    display_.console = console_.get();

    mainWindow_->Attach({cores_,
                         reportWindow_.get(),
                         memoryWindow_.get(),
                         watchWindow_.get(),
                         registerHelpWindow_.get(),
                         coreHelpWindow_.get(),
                         console_.get(),
                         {}});
    // The console empties when the program starts again; a line typed while the program waits
    // lets it go on.
    QObject::connect(mainWindow_.get(), &MainWindow::programRestarted, console_.get(),
                     &ConsoleWindow::Clear);
    QObject::connect(console_.get(), &ConsoleWindow::lineSent, mainWindow_.get(),
                     &MainWindow::Continue);
    QObject::connect(console_->Ecall()->List(), &QComboBox::currentIndexChanged, console_.get(),
                     &ConsoleWindow::Refresh);
    // At its place in the layout (PlaceWindows); where that is taken when it is shown, below the
    // report window at the right edge where the screen has room, else beside the others.
    consolePlace_ = new desktop::BesideOthers(
        *console_,
        [](const QRect& area, const QSize& size) {
            return QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height());
        },
        [this] { return Windows(); });
    // The stops: opened from the "Окна" menu or by a watch asked in the memory or watch window;
    // the hits, which count anew when the program starts again (ResetPC), shown again.
    stops_ = std::make_unique<StopsWindow>(m, dialogs);
    QObject::connect(mainWindow_->Find("showStops"), &QAction::triggered, mainWindow_.get(),
                     [this] { mainWindow_->ShowTool(stops_.get()); });
    QObject::connect(mainWindow_.get(), &MainWindow::stopsChanged, stops_.get(),
                     &StopsWindow::Refresh);
    QObject::connect(mainWindow_.get(), &MainWindow::programRestarted, stops_.get(),
                     &StopsWindow::Refresh);
    QObject::connect(stops_.get(), &StopsWindow::changed, mainWindow_.get(),
                     [this] { mainWindow_->Code()->Margin()->update(); });
    const auto watch = [this](qint64 address, int bytes, int kind) {
        if (stops_->AddWatch(address, bytes, static_cast<machine::WatchKind>(kind)))
            mainWindow_->ShowTool(stops_.get());
    };
    QObject::connect(memoryWindow_.get(), &MemoryWindow::watchRequested, stops_.get(), watch);
    QObject::connect(watchWindow_.get(), &WatchWindow::watchRequested, stops_.get(), watch);
    QObject::connect(memoryWindow_.get(), &MemoryWindow::backToWriteRequested, mainWindow_.get(),
                     [this](qint64 address, int bytes) { mainWindow_->BackToWrite(-1, address, bytes); });
    stopsPlace_ = new desktop::BesideOthers(
        *stops_,
        [](const QRect& area, const QSize& size) {
            return area.center() - QPoint(size.width() / 2, size.height() / 2);
        },
        [this] { return Windows(); });
    QObject::connect(mainWindow_->Find(kDefaultLayout), &QAction::triggered, mainWindow_.get(),
                     [this] { DefaultLayout(); });
    // The last menu: "Язык / Language". The catalogs switch the windows' texts; the machine's
    // come from its own catalog.
    desktop::AddLanguageMenu(*mainWindow_->menuBar(), "orvanta", [this](const QString& code) {
        machine::SetLanguage(m_, MachineLanguage(code));
        common::SetLanguage(common::LanguageOfCode(code.toStdString()));
    });
    // The help windows open beside the others where the screen has room, else centred.
    for (QWidget* help : {static_cast<QWidget*>(registerHelpWindow_.get()),
                          static_cast<QWidget*>(coreHelpWindow_.get())}) {
        helpPlaces_.push_back(new desktop::BesideOthers(
            *help,
            [](const QRect& area, const QSize& size) {
                return area.center() - QPoint(size.width() / 2, size.height() / 2);
            },
            [this] { return Windows(); }));
    }
    for (CoreWindow* core : cores_) {
        QObject::connect(core, &CoreWindow::helpRequested, mainWindow_.get(), &MainWindow::ShowRegisterHelp);
    }
    QObject::connect(reportWindow_.get(), &ReportWindow::helpRequested, mainWindow_.get(), &MainWindow::ShowCoreHelp);
    QObject::connect(mainWindow_.get(), &MainWindow::widthSwitched, mainWindow_.get(),
                     [this] { LayOutAgainIfCovering(); });
    // Remembered as the main window closes: the end of the program closes the tool windows too.
    QObject::connect(mainWindow_.get(), &MainWindow::closing, mainWindow_.get(),
                     [this] { SaveSettings(); });
    display_.Flush();
}

Orvanta::~Orvanta() {
    // The machine outlives the windows: nobody is watching any more.
    display_.console = nullptr;
    m_.display = nullptr;
    m_.events = nullptr;
    m_.messages = nullptr;
}

void Orvanta::Show() {
    PlaceWindows();
    mainWindow_->show();
}

QList<const QWidget*> Orvanta::Windows() const {
    QList<const QWidget*> all = {mainWindow_.get()};
    for (const CoreWindow* core : cores_) all << core;
    all << reportWindow_.get() << memoryWindow_.get() << watchWindow_.get()
        << registerHelpWindow_.get() << coreHelpWindow_.get() << console_.get();
    if (stops_) all << stops_.get();
    return all;
}

WindowSizes Orvanta::Sizes() const {
    WindowSizes s;
    s.main = mainWindow_->SizeForCode(kCodeLines, kCodeChars);
    s.mainSmallest = mainWindow_->minimumSizeHint();
    s.core = cores_[0]->sizeHint().expandedTo(cores_[0]->minimumSize());
    s.report = reportWindow_->sizeHint();
    s.reportSmallest = reportWindow_->minimumSize();
    s.memory = memoryWindow_->NaturalSize();
    s.memorySmallest = QSize(s.memory.width(), memoryWindow_->minimumSizeHint().height());
    s.watch = watchWindow_->NaturalSize();
    s.watchSmallest = watchWindow_->minimumSize();
    s.console = console_->NaturalSize();
    s.consoleSmallest = console_->minimumSizeHint();
    s.scrollBar = watchWindow_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return s;
}

void Orvanta::PlaceWindows() {
    const QMargins frame = desktop::FrameMargins(*mainWindow_);
    const QRect area =
        desktop::AvailableArea(mainWindow_->isVisible() ? mainWindow_.get() : nullptr);
    const WindowLayout layout = LayOutWindows(area, frame, Sizes());
    const std::pair<QWidget*, QRect> places[] = {
        {mainWindow_.get(), layout.main},        {cores_[0], layout.core},
        {reportWindow_.get(), layout.report},    {memoryWindow_.get(), layout.memory},
        {watchWindow_.get(), layout.watch},      {console_.get(), layout.console},
    };
    for (const auto& [window, place] : places) {
        const auto kept = remembered_.find(window);
        desktop::PutWindow(*window, kept != remembered_.end() ? kept->second : place, frame);
    }
    // The windows of further cores, 40 right and 30 down from the one before.
    for (size_t i = 1; i < cores_.size(); ++i) cores_[i]->move(cores_[i - 1]->pos() + QPoint(40, 30));
    QWidget* const helps[] = {registerHelpWindow_.get(), coreHelpWindow_.get()};
    for (size_t i = 0; i < helpPlaces_.size(); ++i) {
        const auto kept = remembered_.find(helps[i]);
        if (kept == remembered_.end()) continue;
        helps[i]->move(kept->second.topLeft());
        helpPlaces_[i]->KeepPlace();
    }
    // The console's place, the layout's or the one remembered, is kept where it is clear of the
    // others when it is shown.
    consolePlace_->KeepPlace();
    if (const auto kept = remembered_.find(stops_.get()); kept != remembered_.end()) {
        desktop::PutWindow(*stops_, kept->second, frame);
        stopsPlace_->KeepPlace();
    }
    remembered_.clear();
    coreSize_ = cores_[0]->size();
}

void Orvanta::LayOutAgainIfCovering() {
    const QSize before = std::exchange(coreSize_, cores_[0]->size());
    if (!mainWindow_->isVisible() || !before.isValid()) return;  // placed when shown
    const QMargins frame = desktop::FrameMargins(*mainWindow_);
    const QRect area = desktop::AvailableArea(mainWindow_.get());
    const auto frameOf = [&frame](const QWidget* w) {
        return QRect(w->pos(), desktop::FrameSize(w->size(), frame));
    };
    // What the core window covers now and did not cover at its former size: a place the
    // student chose over it stays.
    const QRect now = frameOf(cores_[0]);
    const QRect was(now.topLeft(), desktop::FrameSize(before, frame));
    bool covers = !area.contains(now) && area.contains(was);
    for (const QWidget* other : {static_cast<const QWidget*>(mainWindow_.get()),
                                 static_cast<const QWidget*>(reportWindow_.get()),
                                 static_cast<const QWidget*>(memoryWindow_.get()),
                                 static_cast<const QWidget*>(watchWindow_.get()),
                                 static_cast<const QWidget*>(console_.get())}) {
        const QRect its = frameOf(other);
        if (other->isVisible() && desktop::Overlap(now, its) && !desktop::Overlap(was, its))
            covers = true;
    }
    // Where the screen has no room for the windows side by side anyway, they stay.
    if (!covers) return;
    const WindowLayout layout = LayOutWindows(area, frame, Sizes());
    if (layout.form != WindowLayout::Form::Squeezed) PlaceWindows();
}

void Orvanta::DefaultLayout() {
    remembered_.clear();
    for (desktop::BesideOthers* place : helpPlaces_) place->Forget();
    consolePlace_->Forget();
    stopsPlace_->Forget();
    PlaceWindows();
    mainWindow_->ShowCoreWindow(0);
    for (QWidget* tool : {static_cast<QWidget*>(memoryWindow_.get()),
                          static_cast<QWidget*>(watchWindow_.get()),
                          static_cast<QWidget*>(reportWindow_.get()),
                          static_cast<QWidget*>(console_.get())})
        mainWindow_->ShowTool(tool);
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void Orvanta::RestoreSettings() {
    // The width first: it gives the core window its size.
    if (desktop::RecallChoice(kRv64Setting, false) != (m_.BitMode == 64))
        mainWindow_->SwitchWidth(!(m_.BitMode == 64));
    const QMargins frame = desktop::FrameMargins(*mainWindow_);
    const QList<QRect> areas = desktop::AvailableAreas();
    std::vector<const QWidget*> closed;
    const QList<const QWidget*> tools = {cores_[0], reportWindow_.get(), memoryWindow_.get(),
                                         watchWindow_.get(), console_.get()};
    for (const QWidget* window : Windows()) {
        const desktop::RememberedWindow r = desktop::RecallWindow(window->objectName(), frame, areas);
        if (r.known) remembered_[window] = r.frame;
        if (!r.open.value_or(true) && tools.contains(window)) closed.push_back(window);
    }
    mainWindow_->KeepClosedAtStart(std::move(closed));
}

void Orvanta::SaveSettings() const {
    // The frame is known of a window that is shown; the main window is closed by now.
    const QWidget* framed = mainWindow_.get();
    for (const QWidget* window : Windows()) {
        if (window->isVisible()) {
            framed = window;
            break;
        }
    }
    desktop::RememberFrameMargins(*framed);
    for (const QWidget* window : Windows()) desktop::RememberWindow(*window);
    desktop::RememberChoice(kRv64Setting, m_.BitMode == 64);
}

void Orvanta::OpenCodeFile(const QString& path) {
    mainWindow_->setWindowState(mainWindow_->windowState() & ~Qt::WindowMinimized);
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
    mainWindow_->OpenCodeFile(path.toStdString());
}

void Orvanta::Serve(desktop::HandoffServer& server) {
    // What the program needs (Quillet's "в симулятор") is turned on before it loads.
    QObject::connect(&server, &desktop::HandoffServer::needsGiven, mainWindow_.get(),
                     [this](const QStringList& needs) {
                         std::vector<std::string> words;
                         for (const QString& need : needs) words.push_back(need.toStdString());
                         mainWindow_->TurnOn(common::NeedsOfWords(words));
                     });
    QObject::connect(&server, &desktop::HandoffServer::loadRequested, mainWindow_.get(),
                     [this](const QString& file) { OpenCodeFile(file); });
}

}  // namespace windows
