/*
 * Runs the main window: editing the source, files, compilation, and showing what the translation
 * reports. A command copies the editor's lines into the shared assembler state and calls the
 * translation, which reports back through this window's methods. During such work a Work object
 * keeps the window busy: commands that change text are refused, error lines and the jump to a line
 * are held back, and a close request waits. Its destructor delivers all of that. The other windows
 * must be attached before the first show, which loads the tables.
 */
#include "assembler/windows/source_editor_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/preprocess.h"
#include "assembler/translation/tables.h"
#include "assembler/windows/go_to_line_dialog.h"
#include "assembler/windows/code_window.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/find_bar.h"
#include "assembler/windows/highlighter.h"
#include "assembler/windows/constructor_window.h"
#include "assembler/windows/preprocessing_window.h"
#include "assembler/windows/typing_check.h"
#include "assembler/windows/simulator_link.h"
#include "common/program_needs.h"
#include "common/textfile.h"

namespace quillet {

namespace {

constexpr const char* ProgramFiles =
    QT_TRANSLATE_NOOP("quillet", "файлы с программами (*.ASM)|*.ASM|все файлы (*,*)|*.*");
constexpr const char* CodeFiles =
    QT_TRANSLATE_NOOP("quillet", "файлы с кодом (*.COD)|*.COD|все файлы (*,*)|*.*");

}  // namespace

// The filters are kept as Russian source texts. WithName translates them at each use, so a dialog
// follows the language installed at that moment.
const FileDialogOptions OpenDialog1 = {ProgramFiles, "", ""};
const FileDialogOptions SaveDialog1 = {ProgramFiles, "ASM", ""};
const FileDialogOptions SaveDialog2 = {CodeFiles, "COD", ""};

namespace {

constexpr int ClientWidth = 390;
constexpr int ClientHeight = 553;
// The line that ends a block of the error list. AppendErrorLine takes the line after it for the
// head of the next block.
constexpr const char* BlockEnd = "----------";
// Error lines shown at a time during a translation.
constexpr qsizetype ErrorLineSlice = 2000;
constexpr const char* AboutProgramText = QT_TRANSLATE_NOOP(
    "quillet",
    "Учебный ассемблер для RISC-V (Quillet).\n\n"
    "Переводит программу на языке ассемблера RISC-V (базовые наборы RV32I и RV64I и сжатые "
    "команды) в код для учебного симулятора Orvanta. F9 - полная компиляция, "
    "Ctrl+S - сохранить код (.COD).");
constexpr const char* AboutAuthorText =
    QT_TRANSLATE_NOOP("quillet",
                      "Учебный ассемблер для RISC-V написан для занятий по архитектуре ЭВМ: "
                      "по нему студенты знакомятся с форматами команд RISC-V.\n\n"
                      "(c) разработчики Quillet. Распространяется по лицензии MIT (файл LICENSE).");

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The line number a block head names ("Ошибка в строке 12:" gives 12, with the head of
// `language`); 0 when none.
int BlockLine(const std::string& head, translation::Language language) {
    // The head's prefix depends on the language, so the caller must pass the language the messages
    // are written in.
    const std::string prefix(translation::Text(language, translation::TextId::ErrorInLine));
    if (head.compare(0, prefix.size(), prefix) != 0) return 0;
    std::size_t i = prefix.size();
    int n = 0;
    bool digits = false;
    // The limit keeps n within an int: the largest value still multiplied is 99999999, which gives
    // at most 999999999. A longer number leaves the loop on a digit, so the test for ':' below
    // fails and the result is 0.
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9' && n < 100000000; ++i) {
        n = n * 10 + (head[i] - '0');
        digits = true;
    }
    // "12:" after the prefix runs n through 1 and 12 and stops at ':', giving 12. A prefix without
    // digits, or digits without the colon, gives 0.
    return digits && i < head.size() && head[i] == ':' ? n : 0;
}

// Goes through a document fragment because QTextCursor::selectedText() separates lines with U+2029
// instead of a newline, which other programs would not take for a line end.
QString SelectionText(const QTextCursor& cursor) {
    return cursor.selection().toPlainText();
}

// The dialog's options in the installed language, with a file name to offer: the last file's
// name with `extension`.
FileDialogOptions WithName(FileDialogOptions options, const QString& lastFile,
                           const QString& extension) {
    options.filter = Tr(options.filter.toUtf8().constData());
    if (!lastFile.isEmpty()) {
        const QFileInfo info(lastFile);
        // completeBaseName drops the last suffix alone: /w/lab.v2.asm with "COD" is offered as
        // /w/lab.v2.COD.
        options.fileName = info.path() + "/" + info.completeBaseName() + "." + extension;
    }
    return options;
}

}  // namespace

namespace {

// What assistive tools see of the indicator: an indicator whose value is its state in words.
class IndicatorAccessible final : public QAccessibleWidget {
  public:
    explicit IndicatorAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Indicator) {}
    QString text(QAccessible::Text t) const override {
        // The description is the text SetState writes, so the value read out follows the state
        // without a copy of its own.
        if (t == QAccessible::Value) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* IndicatorFactory(const QString& className, QObject* object) {
    // Compared with the class name Qt records, namespace included; renaming the class or the
    // namespace means changing this string. A null result for other classes lets Qt go on to its
    // other factories.
    if (className == QLatin1String("quillet::ErrorIndicator") && object->isWidgetType()) {
        return new IndicatorAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

ErrorIndicator::ErrorIndicator(QWidget* parent) : QWidget(parent) {
    // A static initialiser runs once in the process, so several indicators do not install the
    // factory several times.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(IndicatorFactory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName("ErrorShape");
    setFixedSize(20, 20);
    SetState(State::NotCompiled);
}

void ErrorIndicator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Setting the same state again writes its words in the new language; the colour stays the
    // same.
    if (event->type() == QEvent::LanguageChange) SetState(state_);
}

// The one place where the state changes, so that the words, the tooltip and the colour stay in
// step. The accessibility event is sent after the new description is in place, and update() asks
// for a repaint, which reads the colour from state_.
void ErrorIndicator::SetState(State state) {
    state_ = state;
    setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "индикатор ошибок")));
    switch (state) {
        case State::NotCompiled:
            setAccessibleDescription(Tr(QT_TRANSLATE_NOOP("quillet", "компиляции не было")));
            break;
        case State::Errors:
            setAccessibleDescription(Tr(QT_TRANSLATE_NOOP("quillet", "есть ошибки")));
            break;
        case State::NoErrors:
            setAccessibleDescription(Tr(QT_TRANSLATE_NOOP("quillet", "ошибок нет")));
            break;
    }
    setToolTip(accessibleDescription());
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    update();
}

// Red and green are kept for the result of a compilation; white means there has been none yet.
QColor ErrorIndicator::Colour() const {
    switch (state_) {
        case State::Errors:
            return Qt::red;
        case State::NoErrors:
            return Qt::green;
        case State::NotCompiled:
            break;
    }
    return Qt::white;
}

void ErrorIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Colour());
    // The half-pixel inset keeps the one-pixel outline inside the widget: at 20 by 20 the ellipse
    // runs from 0.5 to 19.5.
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

// The order matters in three places: the widgets exist before Retranslate names them, the stored
// setting is applied before its action is connected, and the typing check exists before edits are
// connected to SourceEdited, which uses it.
SourceEditorWindow::SourceEditorWindow(translation::Assembler& assembler, Dialogs& dialogs, TablePaths paths)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      assembler_(assembler),
      dialogs_(dialogs),
      paths_(std::move(paths)) {
    setObjectName("F_source");
    setWindowTitle(" Educational RISC-V Assembler.  SOURCE");
    CreateMainMenu(*this, menu);

    auto* central = new QWidget(this);
    sourceText = new Editor(central, true);
    sourceText->setObjectName("M_source");
    sourceText->SetEditKeysToWindow(true);
    sourceText->setContextMenuPolicy(Qt::CustomContextMenu);
    highlighter = new Highlighter(sourceText->document());
    highlighter->SetPalette(sourceText->palette());
    errorText = new Editor(central);
    errorText->setObjectName("M_error");
    errorText->SetEditKeysToWindow(true);
    errorText->setContextMenuPolicy(Qt::CustomContextMenu);
    errorsLabel = new QLabel("Errors", central);
    errorsLabel->setObjectName("Label1");
    errorsLabel->setBuddy(errorText);
    errorIndicator = new ErrorIndicator(central);
    constructorButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              "constructor", central);
    constructorButton->setObjectName("BitBtn1");
    constructorButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(sourceText, 3);
    findBar = new FindBar(central, sourceText);
    layout->addWidget(findBar);
    // A shortcut acts through the widgets its action was added to; adding these two to the window
    // ties them to it and not to the bar.
    addAction(findBar->findNextAction);
    addAction(findBar->findPreviousAction);
    auto* row = new QHBoxLayout;
    row->addWidget(errorsLabel);
    row->addWidget(errorIndicator);
    row->addStretch(1);
    row->addWidget(constructorButton);
    layout->addLayout(row);
    layout->addWidget(errorText, 1);
    setCentralWidget(central);

    Retranslate();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().topLeft());
    }

    const MainMenu& m = menu;
    connect(m.New1, &QAction::triggered, this, [this] { New(); });
    connect(m.Open1, &QAction::triggered, this, [this] { Load(); });
    connect(m.SaveASM1, &QAction::triggered, this, [this] { SaveAsm(); });
    connect(m.SaveCOD1, &QAction::triggered, this, [this] { SaveCod(); });
    connect(m.Exit1, &QAction::triggered, this, [this] { close(); });
    // Undo and redo test busy_ themselves because SetBusy leaves their actions alone: whether they
    // are enabled follows the document's history, and SetBusy would overwrite that.
    connect(m.Undo1, &QAction::triggered, this, [this] {
        if (!busy_) sourceText->undo();
    });
    connect(m.Redo1, &QAction::triggered, this, [this] {
        if (!busy_) sourceText->redo();
    });
    // Greyed out while there is nothing to undo or redo in the source.
    m.Undo1->setEnabled(false);
    // The document signals a change of availability, not its starting value, so both actions are
    // disabled by hand first.
    m.Redo1->setEnabled(false);
    connect(sourceText->document(), &QTextDocument::undoAvailable, m.Undo1, &QAction::setEnabled);
    connect(sourceText->document(), &QTextDocument::redoAvailable, m.Redo1, &QAction::setEnabled);
    connect(m.Cut1, &QAction::triggered, this, [this] { Cut(); });
    connect(m.Copy1, &QAction::triggered, this, [this] { Copy(); });
    connect(m.Paste1, &QAction::triggered, this, [this] { Paste(); });
    connect(m.Selectall1, &QAction::triggered, this, [this] { SelectAll(); });
    connect(m.Copycode1, &QAction::triggered, this, [this] { CopyCode(); });
    connect(m.home1, &QAction::triggered, this, [this] { Home(); });
    connect(m.lineN1, &QAction::triggered, this, [this] { LineN(); });
    connect(m.errorline1, &QAction::triggered, this, [this] { ErrorLine(); });
    connect(m.end1, &QAction::triggered, this, [this] { End(); });
    connect(m.Fullcompilation1, &QAction::triggered, this, [this] { FullCompile(); });
    connect(m.ToSimulator1, &QAction::triggered, this, [this] { CompileToSimulator(); });
    connect(m.preprocandpass11, &QAction::triggered, this, [this] { PreprocAndPass1(); });
    connect(m.inputinstructionwindow1, &QAction::triggered, this, [this] { ShowInputWindow(); });
    connect(m.codewindow1, &QAction::triggered, this, [this] { ShowCodeWindowCommand(); });
    connect(m.preprocandpass1window1, &QAction::triggered, this, [this] { ShowPreprocWindow(); });
    connect(m.aboutprogram1, &QAction::triggered, this, [this] { AboutProgram(); });
    connect(m.aboutauthor1, &QAction::triggered, this, [this] { AboutAuthor(); });
    connect(constructorButton, &QPushButton::clicked, this, [this] { ShowInputWindow(); });
    // Both editors open the Edit menu of the menu bar as their context menu; the position arrives
    // in the editor's coordinates and is mapped to the screen.
    for (Editor* editor : {sourceText, errorText}) {
        connect(editor, &QWidget::customContextMenuRequested, this,
                [this, editor](const QPoint& at) { menu.Edit1->exec(editor->mapToGlobal(at)); });
    }
    connect(m.find1, &QAction::triggered, this, [this] { OpenFindBar(); });
    connect(m.replace1, &QAction::triggered, this, [this] { OpenReplaceBar(); });
    // The check gets a function that tells whether work is running, since busy_ belongs to this
    // window and changes over time.
    typingCheck = std::make_unique<TypingCheck>(assembler_, *sourceText, [this] { return busy_; });
    // With no stored setting the check is on. The action is set before its signal is connected, so
    // starting the program does not write the setting back.
    const bool check = QSettings().value(TypingCheckSetting, true).toBool();
    m.typingCheck1->setChecked(check);
    typingCheck->SetEnabled(check);
    connect(m.typingCheck1, &QAction::toggled, this, [this](bool on) { SetTypingCheck(on); });
    connect(sourceText->document(), &QTextDocument::modificationChanged, this,
            [this] { UpdateTitle(); });
    // Connected after typingCheck is made, because SourceEdited calls it without a test for null.
    connect(sourceText->document(), &QTextDocument::contentsChange, this, [this] { SourceEdited(); });
    connect(sourceText, &Editor::PaletteChanged, this,
            [this] { highlighter->SetPalette(sourceText->palette()); });
}

SourceEditorWindow::~SourceEditorWindow() {
    // Resets the pointer only if it still names this window. Quillet's destructor has replaced it
    // already, and another window set there must not be lost.
    if (assembler_.window == this) assembler_.window = &translation::NullWindow();
}

// Must run before the first show: LoadTables uses the constructor and preprocessing windows
// without testing for null. The pointers are kept, not owned, by these members.
void SourceEditorWindow::Attach(PreprocessingWindow* preproc, CodeWindow* code, GoToLineDialog* lineDialog,
                       ConstructorWindow* input) {
    preprocessingWindow_ = preproc;
    codeWindow_ = code;
    goToLineDialog_ = lineDialog;
    constructorWindow_ = input;
}

void SourceEditorWindow::Retranslate() {
    ApplyCaptions(*this, SourceCaptions());
    // caption_ keeps the bare title in the current language. It is read right after ApplyCaptions,
    // before UpdateTitle adds the file name and the star to the window's title.
    caption_ = windowTitle();
    UpdateTitle();
    sourceText->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "исходный текст")));
    errorText->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "ошибки")));
    FitMenuBar();
}

void SourceEditorWindow::FitMenuBar() {
    // As wide as the menu bar needs to show every menu (the language menu included), so that
    // none of them hides behind the bar's extension button.
    const int width = std::max(ClientWidth, menuBar()->sizeHint().width());
    // The menu bar's height is added to the client height, so a bar that needs more lines does not
    // take room from the editors.
    setFixedSize(width, ClientHeight + menuBar()->heightForWidth(width));
}

void SourceEditorWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void SourceEditorWindow::LoadTables() {
    // Each table where it has always been read, else the shipped copy; a table found nowhere
    // is reported with every place looked in.
    const auto find = [this](const std::string& usual, const char* name) {
        return common::FindDataFile(usual, name, paths_.shipped);
    };
    // Builds the message before it is known whether it is needed, because the loaders take it as
    // an argument. It has the general text first, then the table's name, then each place searched
    // on a line of its own.
    const auto missing = [](const char* name, const common::DataFileSearch& search) {
        QString text = translation::FileNotFoundText;
        text += '\n' + Tr(QT_TRANSLATE_NOOP("quillet", "%1 не найден. Искали:")).arg(name);
        for (const std::string& place : search.looked) text += '\n' + Text(place);
        return text.toStdString();
    };
    // The tables load in a fixed order and the first failure ends the loading: the later tables
    // are not read, and the grids and highlighter words below are not filled.
    const common::DataFileSearch change = find(paths_.change, "change.txt");
    if (!translation::LoadSubstitutionFile(assembler_, change.path,
                                           missing("change.txt", change)))
        return;
    const common::DataFileSearch pseudo = find(paths_.pseudo, "pseudo.txt");
    if (!translation::LoadPseudoOpFile(assembler_, pseudo.path, missing("pseudo.txt", pseudo)))
        return;

    std::vector<std::string> lines;
    std::string error;
    const common::DataFileSearch instructions = find(paths_.instructionSet, "Instr_Set.txt");
    // This table is read here and not by a loader that takes a message, so a missing file and an
    // unreadable one are each reported here.
    if (instructions.path.empty()) {
        ErrorBox(missing("Instr_Set.txt", instructions));
        return;
    }
    if (!common::ReadTextLines(instructions.path, lines, error)) {
        ErrorBox(error);
        return;
    }
    std::vector<std::string> messages;
    translation::LoadInstructionSet(assembler_.instructionSetTable, lines, messages,
                                    assembler_.language);
    // Messages about the instruction set do not stop the loading; each gets its own box, and the
    // grids are filled afterwards.
    for (const std::string& message : messages) MessageBox(message);
    constructorWindow_->FillConstructorGrid(assembler_.instructionSetTable);
    preprocessingWindow_->FillMnemonicGrid(assembler_.instructionSetTable);
    UpdateHighlighterWords();
}

// Collects the words to colour from all three tables, so it has to follow their loading. Entries
// are numbered from 1, and empty names are left out.
void SourceEditorWindow::UpdateHighlighterWords() {
    QSet<QString> mnemonics, pseudoOps, registers;
    const translation::InstructionSetTable& set = assembler_.instructionSetTable;
    for (int n = 1; n <= set.count; ++n) {
        const std::string& name = translation::Entry(set, n).mnemonic;
        if (!name.empty()) mnemonics.insert(Text(name));
    }
    const translation::PseudoOpTable& pseudo = assembler_.pseudoOpTable;
    for (int k = 1; k <= pseudo.count; ++k) {
        if (!pseudo.rows[k].name.empty()) pseudoOps.insert(Text(pseudo.rows[k].name));
    }
    // Other names of registers: substitutions whose replacement is a register X0..X31.
    const translation::SubstitutionTable& change = assembler_.substitutionTable;
    for (int k = 1; k <= change.count; ++k) {
        // "X10" passes: the text after the first letter gives 10, within 0 to 31. "X32" is out of
        // range, "X" alone fails in toInt, and "x5" fails because the letter is compared with its
        // case. The name stored is the one that is replaced, not the register.
        const QString replace = Text(change.rows[k].replace).trimmed();
        bool ok = false;
        const int n = replace.mid(1).toInt(&ok);
        if (replace.startsWith('X') && ok && n >= 0 && n <= 31 && !change.rows[k].find.empty()) {
            registers.insert(Text(change.rows[k].find));
        }
    }
    highlighter->SetWords(std::move(mnemonics), std::move(pseudoOps), std::move(registers));
}

// Asked before the text is replaced or the window closed; false means the action must stop. A
// modified but empty source counts as nothing to lose.
bool SourceEditorWindow::MayDiscardEdits() {
    if (!sourceText->document()->isModified() || sourceText->LineCount() == 0) return true;
    switch (dialogs_.AskUnsaved(this, Tr(UnsavedQuestion))) {
        case UnsavedAnswer::Save:
            // The answer is whether the save worked: a cancelled file dialog or a failed write
            // leads to false, and the text stays.
            return SaveAsm();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

// Lives as a local object for the length of one piece of work, so each way out of the function
// ends the busy state.
SourceEditorWindow::Work::Work(SourceEditorWindow& window) : window_(window) {
    window_.SetBusy(true);
    window_.pump.Restart();
}

SourceEditorWindow::Work::~Work() {
    // Delivered while the window is still busy. That is why ShowPendingReports selects the line
    // directly: GoToLine would only store it again.
    window_.ShowPendingReports();
    window_.SetBusy(false);
    if (window_.closeRequested_) {
        window_.closeRequested_ = false;
        // The close is queued instead of called, so the function that owns this object returns
        // first. The window is the timer's context, so the call is dropped if the window is gone
        // by then.
        QTimer::singleShot(0, &window_, [w = &window_] { w->close(); });
    }
}

void SourceEditorWindow::SetBusy(bool busy) {
    // Override cursors form a stack in Qt; acting on a real change alone keeps each set paired
    // with one restore.
    if (busy != busy_) {
        if (busy) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    busy_ = busy;
    const MainMenu& m = menu;
    // Commands that change the text, start work or empty a text being filled are disabled.
    // Copying, selecting and moving about stay available, and a jump to a line is held back by
    // GoToLine.
    for (QAction* command : {m.New1, m.Open1, m.SaveASM1, m.SaveCOD1, m.Cut1, m.Paste1, m.Copycode1,
                             m.Fullcompilation1, m.ToSimulator1, m.preprocandpass11,
                             m.preprocandpass1window1}) {
        command->setEnabled(!busy);
    }
    // The other windows are tested for null because they arrive through Attach, later than the
    // constructor.
    if (constructorWindow_) constructorWindow_->inputButton->setEnabled(!busy);
    sourceText->setReadOnly(busy);
    errorText->setReadOnly(busy);
    if (codeWindow_) codeWindow_->codeText->setReadOnly(busy);
}

void SourceEditorWindow::ProcessEvents() {
    // The pump is used only inside a Work, which restarted it; outside of work a call does
    // nothing.
    if (busy_) pump.Tick();
}

void SourceEditorWindow::New() {
    if (busy_ || !MayDiscardEdits()) return;
    // As a load of an empty file: no history to keep (a long text empties at once).
    sourceText->LoadLines({});
    // Resets the error line, the typing check and the title explicitly after the text has been
    // replaced.
    SourceEdited();
    // Without a name the next save offers none, and CompileToSimulator asks where to save the
    // source.
    fileName_.clear();
    assembler_.sourceCp1251 = false;
    UpdateTitle();
    GoToLine(1);
}

void SourceEditorWindow::Load() {
    if (busy_ || !MayDiscardEdits()) return;
    const QString path = dialogs_.OpenFileName(this, WithName(OpenDialog1, {}, {}));
    if (path.isEmpty()) return;
    LoadFile(path);
}

// Replaces the source without asking about unsaved edits; Load asks first. The file is read
// completely before anything changes, so a failure leaves the text, its name and the listing as
// they were.
void SourceEditorWindow::LoadFile(const QString& path) {
    if (busy_) return;
    std::vector<std::string> lines;
    std::string error;
    bool cp1251 = false;
    if (!common::ReadTextLines(path.toStdString(), lines, error, &cp1251)) {
        ErrorBox(error);
        return;
    }
    assembler_.sourceCp1251 = cp1251;
    // Declared after the reading, so the error box above appears while the window is not busy;
    // from here events can be handled as a long text goes in.
    Work work(*this);
    sourceText->LoadLines(lines, &pump);
    SourceEdited();
    fileName_ = path;
    UpdateTitle();
    // The listing belongs to the previous source and is dropped both in the assembler and in the
    // code window.
    assembler_.CodeListing.clear();
    codeWindow_->ShowCodeListing({});
}

// Returns true only when the file has been written. MayDiscardEdits and CompileToSimulator rely on
// this: false, whether from a busy window, an empty source, a cancelled dialog or a failed write,
// makes them stop.
bool SourceEditorWindow::SaveAsm() {
    if (busy_) return false;
    const std::vector<std::string> lines = sourceText->Lines();
    if (lines.empty()) {
        WarningBox(Tr(NothingToSave).toStdString());
        return false;
    }
    const QString path = dialogs_.SaveFileName(this, WithName(SaveDialog1, fileName_, "ASM"));
    if (path.isEmpty()) return false;
    std::string error;
    if (!common::WriteTextLines(path.toStdString(), lines, error)) {
        ErrorBox(error);
        return false;
    }
    // The file now holds what was just written, in Windows-1251 whenever that code page can.
    assembler_.sourceCp1251 = common::EncodesAsCp1251(lines);
    // This can signal modificationChanged and so update the title while fileName_ still holds the
    // old name; hence the second UpdateTitle once the new name is set.
    sourceText->document()->setModified(false);
    fileName_ = path;
    UpdateTitle();
    return true;
}

void SourceEditorWindow::SaveCod() {
    if (busy_) return;
    // Takes the lines from the code window's text, not from the assembler's listing, so what is
    // saved is what the user sees. fileName_ stays the source's name.
    const std::vector<std::string> lines = codeWindow_->codeText->Lines();
    if (lines.empty()) {
        WarningBox(Tr(NothingToSave).toStdString());
        return;
    }
    const QString path = dialogs_.SaveFileName(this, WithName(SaveDialog2, fileName_, "COD"));
    if (path.isEmpty()) return;
    std::string error;
    if (!common::WriteTextLines(path.toStdString(), lines, error)) ErrorBox(error);
}

void SourceEditorWindow::Cut() {
    if (busy_) return;
    // textCursor() returns a copy. The text is removed through that copy, which is then set back
    // so the editor's cursor stands at the cut.
    QTextCursor cursor = sourceText->textCursor();
    if (!cursor.hasSelection()) return;
    dialogs_.SetClipboardText(SelectionText(cursor));
    cursor.removeSelectedText();
    sourceText->setTextCursor(cursor);
}

void SourceEditorWindow::Copy() {
    // Allowed during work, since it reads the text and changes nothing.
    const QTextCursor cursor = sourceText->textCursor();
    if (cursor.hasSelection()) dialogs_.SetClipboardText(SelectionText(cursor));
}

void SourceEditorWindow::Paste() {
    if (busy_) return;
    const QString text = dialogs_.ClipboardText();
    // insertPlainText replaces a selection if there is one, and drops any formatting.
    if (!text.isEmpty()) sourceText->insertPlainText(text);
}

void SourceEditorWindow::SelectAll() {
    sourceText->selectAll();
    sourceText->setFocus();
}

void SourceEditorWindow::CopyCode() {
    if (busy_) return;
    Editor* code = codeWindow_->codeText;
    if (code->LineCount() == 0) {
        InformationBox(Tr(NoCode).toStdString());
        return;
    }
    code->selectAll();
    // The clipboard gets the whole text from toPlainText, not the selection; the selection is
    // cleared again right after, which leaves the cursor at its end.
    dialogs_.SetClipboardText(code->toPlainText());
    QTextCursor cursor = code->textCursor();
    cursor.clearSelection();
    code->setTextCursor(cursor);
    InformationBox(Tr(CodeCopied).toStdString());
}

void SourceEditorWindow::Home() {
    GoToLine(1);
}

void SourceEditorWindow::LineN() {
    const int count = sourceText->LineCount();
    goToLineDialog_->Prepare(count);
    if (dialogs_.Exec(*goToLineDialog_) != QDialog::Accepted) return;
    const QString text = goToLineDialog_->lineField->text();
    // A result above 0 is a line to go to. Anything else is reported with the text as typed.
    const int n = AcceptedLineNumber(text, count);
    if (n > 0) {
        GoToLine(n);
    } else {
        ErrorBox("Bad line number " + text.toStdString());
    }
}

void SourceEditorWindow::ErrorLine() {
    // Line numbers start at 1; SourceEdited stores -1, so after an edit the error box appears
    // until a translation names a line again.
    if (assembler_.FirstErrorLine >= 1) {
        GoToLine(assembler_.FirstErrorLine);
    } else {
        ErrorBox(NoErrorLine);
    }
}

void SourceEditorWindow::End() {
    GoToLine(std::max(1, sourceText->LineCount()));
}

// Copies the source into the assembler, clears the old listing, translates, and then shows the
// results while the Work is still alive. The translation itself reports errors, tables and the
// listing through the assembler's window pointer.
void SourceEditorWindow::FullCompile() {
    if (busy_) return;
    Work work(*this);
    assembler_.SourceText = sourceText->Lines(&pump);
    // The listing of an earlier compilation does not belong to this source: a compilation that
    // stops after pass 1 leaves none, so that nothing stale is shown, copied or saved.
    assembler_.CodeListing.clear();
    codeWindow_->ShowCodeListing({});
    translation::FullCompilation(assembler_);
    // A hidden preprocessing window is not filled, because Open would empty it before showing it
    // anyway.
    if (preprocessingWindow_->isVisible()) {
        preprocessingWindow_->ShowPreprocessedText(assembler_.PreprocessedText, &pump);
        preprocessingWindow_->ShowPass1Text(assembler_.Pass1Text, &pump);
    }
    ShowErrorMarks();
}

// Compiles, writes the code beside the source and passes it to the simulator link. FullCompile's
// Work has ended when it returns, which matters: SaveAsm refuses while the window is busy.
void SourceEditorWindow::CompileToSimulator() {
    if (busy_) return;
    FullCompile();
    // A failed compilation shows its errors as "полная" does, and opens nothing.
    if (errorIndicator->GetState() != ErrorIndicator::State::NoErrors) return;
    const std::vector<std::string> lines = codeWindow_->codeText->Lines();
    if (lines.empty()) {
        WarningBox(Tr(NothingToSave).toStdString());
        return;
    }
    // An unnamed source must be saved first, since the code file takes its folder and name. A
    // source that has a name is not saved here, even with unsaved edits.
    if (fileName_.isEmpty() && !SaveAsm()) return;
    const QFileInfo source(fileName_);
    // For a source /w/lab1.asm the code goes to /w/lab1.COD, without a dialog.
    QString code = source.absolutePath() + "/" + source.completeBaseName() + ".COD";
    std::string error;
    if (!common::WriteTextLines(code.toStdString(), lines, error)) {
        // Beside the source is not writable (an example of the installed toolset): elsewhere.
        ErrorBox(error);
        code = dialogs_.SaveFileName(this, WithName(SaveDialog2, fileName_, "COD"));
        if (code.isEmpty()) return;
        if (!common::WriteTextLines(code.toStdString(), lines, error)) {
            ErrorBox(error);
            return;
        }
    }
    // With no link set, the command ends with the code file saved.
    if (!simulator_) return;
    // What the program needs of Orvanta's choices goes with it.
    QStringList needs;
    for (const std::string& need : common::NeedWords(common::NeedsOfCodeLines(lines)))
        needs << QString::fromStdString(need);
    simulator_->SetNeeds(needs);
    // The path is made absolute because the simulator is another process and may have a different
    // working folder.
    const QString why = simulator_->Open(QFileInfo(code).absoluteFilePath());
    if (!why.isEmpty()) ErrorBox(why.toStdString());
}

void SourceEditorWindow::PreprocAndPass1() {
    if (busy_) return;
    Work work(*this);
    // Opened before the translation fills anything: opening a hidden window empties its texts, so
    // a later call would wipe the result.
    preprocessingWindow_->Open();
    assembler_.SourceText = sourceText->Lines(&pump);
    translation::Preprocess(assembler_);
    preprocessingWindow_->ShowPreprocessedText(assembler_.PreprocessedText, &pump);
    ShowErrorMarks();
}

void SourceEditorWindow::ShowInputWindow() {
    constructorWindow_->show();
    constructorWindow_->raise();
    constructorWindow_->activateWindow();
}

void SourceEditorWindow::ShowCodeWindowCommand() {
    ShowCodeWindow();
}

void SourceEditorWindow::ShowPreprocWindow() {
    // Opened from hidden it empties its texts, which may be filling now.
    if (busy_) return;
    preprocessingWindow_->Open();
}

void SourceEditorWindow::AboutProgram() {
    InformationBox(Tr(AboutProgramText).toStdString());
}

void SourceEditorWindow::AboutAuthor() {
    InformationBox(Tr(AboutAuthorText).toStdString());
}

void SourceEditorWindow::AppendSourceLine(const QString& line) {
    // The line comes from the instruction constructor. While the source is being read or loaded it
    // is ignored.
    if (busy_) return;
    sourceText->AppendLine(line);
}

// An edit can shift the lines, so the stored error line no longer fits: it is reset and its
// command disabled until the translation enables it again.
void SourceEditorWindow::SourceEdited() {
    assembler_.FirstErrorLine = -1;
    menu.errorline1->setEnabled(false);
    typingCheck->Edited();
    UpdateTitle();
}

// Puts together the caption, the file name and a star, as in "caption - lab1.ASM *". The star
// needs both a modified document and some text, the same test MayDiscardEdits uses.
void SourceEditorWindow::UpdateTitle() {
    QString title = caption_;
    if (!fileName_.isEmpty()) title += " - " + QFileInfo(fileName_).fileName();
    if (sourceText->document()->isModified() && sourceText->LineCount() > 0) title += " *";
    // Runs on each edit, so the title is set only when it really differs.
    if (title != windowTitle()) setWindowTitle(title);
}

void SourceEditorWindow::OpenFindBar() {
    findBar->OpenFind();
}

void SourceEditorWindow::OpenReplaceBar() {
    findBar->OpenReplace();
}

void SourceEditorWindow::SetTypingCheck(bool enabled) {
    // setChecked emits toggled, whose handler calls this method again. That inner call finds the
    // action already in the wanted state, so the calls end there.
    if (menu.typingCheck1->isChecked() != enabled) menu.typingCheck1->setChecked(enabled);
    typingCheck->SetEnabled(enabled);
    QSettings().setValue(TypingCheckSetting, enabled);
}

void SourceEditorWindow::ShowErrorMarks() {
    // Marks the lines AppendErrorLine collected from the block heads since the last
    // ClearErrorList.
    sourceText->SetErrorLines(errorLines_);
    // The error list opens at its first block, the one the editor stands on.
    errorText->moveCursor(QTextCursor::Start);
}

std::string SourceEditorWindow::SourceLine(int n) {
    return sourceText->LineText(n).toStdString();
}

void SourceEditorWindow::AppendErrorLine(const std::string& line) {
    if (expectBlockHead_) {
        const int n = BlockLine(line, assembler_.language);
        if (n > 0) errorLines_.push_back(n);
    }
    expectBlockHead_ = line == BlockEnd;
    pendingErrorLines_ << Text(line);
    // During work lines go in by slices of 2000, which saves an editor update for each line.
    // Outside of work no later delivery is certain, so a line is shown at once.
    if (!busy_ || pendingErrorLines_.size() >= ErrorLineSlice) ShowPendingErrorLines();
}

void SourceEditorWindow::ShowPendingErrorLines() {
    if (pendingErrorLines_.isEmpty()) return;
    QString text = pendingErrorLines_.join('\n');
    // The line break goes in front of a later slice, not after an earlier one, so the list does
    // not end in an empty line. With 2500 lines the second slice of 500 starts with the break.
    if (errorLinesShown_ > 0) text.prepend('\n');
    QTextCursor cursor(errorText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    errorLinesShown_ += static_cast<int>(pendingErrorLines_.size());
    pendingErrorLines_.clear();
}

void SourceEditorWindow::ShowPendingReports() {
    ShowPendingErrorLines();
    if (pendingLine_ != 0) {
        const int n = pendingLine_;
        // Cleared before the line is selected: a bad number makes SelectSourceLine open an error
        // box, which calls this method again, and an uncleared value would repeat that without
        // end.
        pendingLine_ = 0;
        SelectSourceLine(n);
    }
}

// Resets the shown text together with the lines waiting, the count, the marks' lines and the
// expected head. A waiting line left behind would turn up in the next list.
void SourceEditorWindow::ClearErrorList() {
    errorText->clear();
    pendingErrorLines_.clear();
    errorLinesShown_ = 0;
    errorLines_.clear();
    expectBlockHead_ = true;
}

void SourceEditorWindow::EnableErrorLineCommand(bool enabled) {
    menu.errorline1->setEnabled(enabled);
}

void SourceEditorWindow::GoToLine(int n) {
    if (busy_) {
        // Only the last line asked for during work is kept; 0 means that none is waiting.
        pendingLine_ = n;
        return;
    }
    SelectSourceLine(n);
}

void SourceEditorWindow::SelectSourceLine(int n) {
    const int count = std::max(1, sourceText->LineCount());
    if (n <= 0 || n > count) {
        ErrorBox("Error in line number " + std::to_string(n));
    } else {
        sourceText->SelectLine(n);
    }
    sourceText->setFocus();
}

void SourceEditorWindow::BringToFront() {
    raise();
    activateWindow();
}

void SourceEditorWindow::ShowSubstitutionTable(const translation::SubstitutionTable& table) {
    // The window the translation reports to is this one; tables and listings are passed on to the
    // window that shows them.
    preprocessingWindow_->ShowSubstitutionTable(table);
}

void SourceEditorWindow::ShowPseudoOpTable(const translation::PseudoOpTable& table) {
    preprocessingWindow_->ShowPseudoOpTable(table);
}

void SourceEditorWindow::ClearLabelGrid() {
    codeWindow_->ClearLabelGrid();
}

void SourceEditorWindow::ShowLabelTable(const translation::LabelTable& table) {
    codeWindow_->ShowLabelTable(table);
}

void SourceEditorWindow::MessageBox(const std::string& text) {
    // Each box first delivers what is held back, so the error list and the selected line are up to
    // date behind it, even in the middle of work.
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Plain, Text(text));
}

void SourceEditorWindow::ErrorBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Error, Text(text));
}

void SourceEditorWindow::WarningBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Warning, Text(text));
}

void SourceEditorWindow::InformationBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Information, Text(text));
}

bool SourceEditorWindow::ConfirmationBox(const std::string& text) {
    ShowPendingReports();
    return dialogs_.Confirm(this, Text(text));
}

void SourceEditorWindow::ShowCodeWindow() {
    codeWindow_->show();
    // Raised but not activated, unlike the constructor window.
    codeWindow_->raise();
}

void SourceEditorWindow::ShowCodeListing(const std::vector<std::string>& lines) {
    // The pump goes along only while work is running; at other times the listing is put in without
    // handling events.
    codeWindow_->ShowCodeListing(lines, busy_ ? &pump : nullptr);
}

void SourceEditorWindow::SetErrorIndicator(bool errors) {
    errorIndicator->SetState(errors ? ErrorIndicator::State::Errors : ErrorIndicator::State::NoErrors);
}

void SourceEditorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (tablesLoaded_) return;
    // Set before the loading, because a message box opened there handles events, and another show
    // event must not load the tables a second time.
    tablesLoaded_ = true;
    LoadTables();
}

void SourceEditorWindow::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The window closes (asking about unsaved edits as ever) once the work has ended.
        closeRequested_ = true;
        event->ignore();
        return;
    }
    // Refusing the event keeps the window open when the user cancels or the save fails.
    if (!MayDiscardEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    // Before the program ends, while the other windows are still open: quitting closes them.
    emit closing();
    QCoreApplication::quit();
}

}  // namespace quillet
