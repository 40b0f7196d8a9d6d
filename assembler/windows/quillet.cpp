/*
 * Creates the windows, connects them with one translation state, and decides where they stand. The
 * constructor builds the source window first, because the others are its children, and attaches
 * them to it before anything is shown. After that RestoreSettings may move windows and note which
 * to open, Show opens them, and SaveSettings records them when the source window signals that it
 * is closing. The list of places and ToolWindows() are walked with one index, so their orders must
 * agree.
 */
#include "assembler/windows/quillet.h"

#include <QGuiApplication>
#include <QScreen>

#include "assembler/translation/tables.h"
#include "assembler/windows/typing_check.h"
#include "common/system_errors.h"
#include "desktop/language.h"
#include "desktop/placement.h"
#include "desktop/remembered.h"

namespace quillet {

namespace {

// The code window stands this far below the top of the area, under the constructor's top.
constexpr int kCodeWindowTop = 250;
// The preprocessing window's bottom stands this far above the bottom of the area.
constexpr int kPreprocessingAboveBottom = 50;

// For a top-level window pos() is the corner of the frame while size() leaves the frame out, so
// the margins are added to the size alone.
QRect FrameOf(const QWidget& window) {
    return QRect(window.pos(), desktop::FrameSize(window.size(), desktop::FrameMargins(window)));
}

}  // namespace

// With the area at (0, 0) and a source frame 400 wide at its left edge this gives (400, 0). Adding
// the width avoids QRect::right(), which is one pixel less.
QPoint ConstructorPlace(const QRect& area, const QRect& source) {
    return {source.x() + source.width(), area.y()};
}

QPoint CodeWindowPlace(const QRect& area, const QRect& source) {
    return {source.x() + source.width(), area.y() + kCodeWindowTop};
}

// For a 1920 by 1080 area at the origin and an 800 by 600 frame: x = 1920 - 800 = 1120, y = 1080 -
// 50 - 600 = 430.
QPoint PreprocessingPlace(const QRect& area, const QSize& frame) {
    return {area.x() + area.width() - frame.width(),
            area.y() + area.height() - kPreprocessingAboveBottom - frame.height()};
}

Quillet::Quillet(Dialogs& dialogs, TablePaths paths) {
    // The reasons of a file that cannot be read or saved, in the windows' language.
    common::SetLanguage(common::LanguageOfCode(desktop::InstalledLanguage().toStdString()));
    sourceWindow = std::make_unique<SourceEditorWindow>(assembler, dialogs, std::move(paths));
    // From here on the translation reports to the source window. The destructor undoes this.
    assembler.window = sourceWindow.get();
    const int left = sourceWindow->width();
    preprocessingWindow = new PreprocessingWindow(sourceWindow.get(), assembler.language);
    codeWindow = new CodeWindow(sourceWindow.get(), left);
    goToLineDialog = new GoToLineDialog(sourceWindow.get());
    SourceEditorWindow* source = sourceWindow.get();
    // The constructor window gets a plain callback instead of the source window's type. The
    // captured pointer stays valid because the source window owns the constructor window.
    constructorWindow = new ConstructorWindow(
        sourceWindow.get(), left, [source](const QString& line) { source->AppendSourceLine(line); });
    // Beside the code window rather than over its first lines.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The position is computed from the code window's frame, so the code window has to exist
        // by now.
        constructorWindow->move(ConstructorPosition(screen->geometry(), codeWindow->frameGeometry(),
                                                    constructorWindow->frameGeometry().width(),
                                                    left));
    }
    // Has to happen before the first show: the source window loads the tables in its show event
    // and fills the grids of the attached windows then.
    sourceWindow->Attach(preprocessingWindow, codeWindow, goToLineDialog, constructorWindow);

    // The windows opened later go to their own places, or beside the windows already open.
    const auto others = [this] { return Windows(); };
    // Pushed in the order of ToolWindows(), constructor, code, preprocessing. DefaultLayout and
    // RestoreSettings pair places_[i] with the i-th tool window.
    places_.push_back(new desktop::BesideOthers(
        *constructorWindow,
        [source](const QRect& area, const QSize&) { return ConstructorPlace(area, FrameOf(*source)); },
        others));
    places_.push_back(new desktop::BesideOthers(
        *codeWindow,
        [source](const QRect& area, const QSize&) { return CodeWindowPlace(area, FrameOf(*source)); },
        others));
    places_.push_back(new desktop::BesideOthers(*preprocessingWindow, PreprocessingPlace, others));
    QObject::connect(sourceWindow->menu.DefaultLayout1, &QAction::triggered, sourceWindow.get(),
                     [this] { DefaultLayout(); });
    // Remembered as the source window closes: the end of the program closes the others too.
    QObject::connect(sourceWindow.get(), &SourceEditorWindow::closing, sourceWindow.get(),
                     [this] { SaveSettings(); });
}

// Members are destroyed in reverse order, the source window before the assembler, so the assembler
// is given the null window first and does not keep a pointer to a destroyed one.
Quillet::~Quillet() {
    assembler.window = &translation::NullWindow();
}

void Quillet::SetLanguage(const QString& code) {
    using translation::TextId;
    const translation::Language language =
        code == desktop::kRussian ? translation::Language::Russian : translation::Language::English;
    assembler.language = language;
    common::SetLanguage(common::LanguageOfCode(code.toStdString()));
    const auto text = [language](TextId id) { return std::string(translation::Text(language, id)); };
    // Row 0 of each table holds its headings, which the preprocessing window reads whenever a
    // table is shown. They are changed in the tables as well as in the grids, or the next table
    // shown would bring the old language back.
    assembler.substitutionTable.rows[0] = {text(TextId::FindHeading), text(TextId::ReplaceHeading)};
    translation::PseudoOpRow& heading = assembler.pseudoOpTable.rows[0];
    heading.name = text(TextId::PseudoOpHeading);
    heading.text = text(TextId::TextHeading);
    heading.rule = text(TextId::RuleHeading);
    preprocessingWindow->SetLanguage(language);
    // The check's hints are the translation's messages: they are made again in the language.
    sourceWindow->typingCheck->Edited();
}

void Quillet::AddLanguageMenu() {
    desktop::AddLanguageMenu(*sourceWindow->menuBar(), QStringLiteral("quillet"),
                             [this](const QString& code) { SetLanguage(code); });
    // The bar has just become wider by one menu, so the window's fixed width is worked out again.
    sourceWindow->FitMenuBar();
}

QList<const QWidget*> Quillet::Windows() const {
    return {sourceWindow.get(), constructorWindow, codeWindow, preprocessingWindow, goToLineDialog};
}

QList<QWidget*> Quillet::ToolWindows() const {
    return {constructorWindow, codeWindow, preprocessingWindow};
}

// The source window is shown first, because its first show event loads the tables; the tool
// windows then open on filled grids. The list of windows to open is cleared at the end, so a
// second call does not open them again.
void Quillet::Show() {
    // The top left corner of the area a panel leaves free.
    if (!sourceRemembered_) sourceWindow->move(desktop::AvailableArea().topLeft());
    sourceWindow->show();
    for (QWidget* tool : openAtStart_) {
        if (tool == preprocessingWindow) {
            preprocessingWindow->Open();
        } else {
            tool->show();
        }
    }
    openAtStart_.clear();
}

void Quillet::DefaultLayout() {
    const QRect area = desktop::AvailableArea(sourceWindow.get());
    sourceWindow->move(area.topLeft());
    // The open tool windows again from their own places, each beside those placed before it.
    QList<const QWidget*> placed = {sourceWindow.get()};
    const QList<QWidget*> tools = ToolWindows();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        // Forget is called for hidden tool windows too, before the visibility test; Place is
        // called for the visible ones alone.
        places_[static_cast<size_t>(i)]->Forget();
        if (!tools[i]->isVisible()) continue;
        places_[static_cast<size_t>(i)]->Place(placed);
        placed << tools[i];
    }
    sourceWindow->raise();
    sourceWindow->activateWindow();
}

void Quillet::RestoreSettings() {
    // The source window's frame margins serve for every window recalled here.
    const QMargins frame = desktop::FrameMargins(*sourceWindow);
    const QList<QRect> areas = desktop::AvailableAreas();
    const desktop::RememberedWindow source =
        desktop::RecallWindow(sourceWindow->objectName(), frame, areas);
    if (source.known) sourceWindow->move(source.frame.topLeft());
    // Tells Show to leave the source window where it was put instead of moving it to the corner.
    sourceRemembered_ = source.known;
    const QList<QWidget*> tools = ToolWindows();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        const desktop::RememberedWindow r = desktop::RecallWindow(tools[i]->objectName(), frame, areas);
        if (r.known) {
            tools[i]->move(r.frame.topLeft());
            places_[static_cast<size_t>(i)]->KeepPlace();
        }
        // Whether a window was open is taken separately from its place, so a window without a
        // usable place still opens. Without a stored answer it stays closed.
        if (r.open.value_or(false)) openAtStart_.push_back(tools[i]);
    }
}

void Quillet::SaveSettings() const {
    // The frame margins are taken from the first visible window, since the system gives a window
    // its frame when it is shown. The source window serves if none is visible.
    const QWidget* framed = sourceWindow.get();
    for (const QWidget* window : Windows()) {
        if (window->isVisible()) {
            framed = window;
            break;
        }
    }
    desktop::RememberFrameMargins(*framed);
    desktop::RememberWindow(*sourceWindow);
    for (const QWidget* tool : ToolWindows()) desktop::RememberWindow(*tool);
}

}  // namespace quillet
