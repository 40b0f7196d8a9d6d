#include "assembler/windows/source.h"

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
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/preprocess.h"
#include "assembler/translation/tables.h"
#include "assembler/windows/D_line_num.h"
#include "assembler/windows/code.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/highlighter.h"
#include "assembler/windows/inp_instr.h"
#include "assembler/windows/preproc.h"
#include "common/textfile.h"

namespace quillet {

const FileDialogOptions OpenDialog1 = {"файлы с программами (*.ASM)|*.ASM|все файлы (*,*)|*.*", "",
                                       ""};
const FileDialogOptions SaveDialog1 = {"файлы с программами (*.ASM)|*.ASM|все файлы (*,*)|*.*",
                                       "ASM", ""};
const FileDialogOptions SaveDialog2 = {"файлы с кодом (*.COD)|*.COD|все файлы (*,*)|*.*", "COD",
                                       ""};

namespace {

constexpr int ClientWidth = 390;
constexpr int ClientHeight = 553;
constexpr const char* BlockHead = "Ошибка в строке ";
constexpr const char* BlockEnd = "----------";
// Error lines shown at a time during a translation.
constexpr qsizetype ErrorLineSlice = 2000;
constexpr const char* AboutProgramText =
    "Учебный ассемблер для RISC-V (Quillet).\n\n"
    "Переводит программу на языке ассемблера RISC-V (базовые наборы RV32I и RV64I и сжатые "
    "команды) в код для учебного симулятора Orvanta. F9 - полная компиляция, "
    "Ctrl+S - сохранить код (.COD).";
constexpr const char* AboutAuthorText =
    "Учебный ассемблер для RISC-V написан для занятий по архитектуре ЭВМ: "
    "по нему студенты знакомятся с форматами команд RISC-V.";

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The line number a block head names ("Ошибка в строке 12:" gives 12); 0 when none.
int BlockLine(const std::string& head) {
    const std::string prefix = BlockHead;
    if (head.compare(0, prefix.size(), prefix) != 0) return 0;
    std::size_t i = prefix.size();
    int n = 0;
    bool digits = false;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9' && n < 100000000; ++i) {
        n = n * 10 + (head[i] - '0');
        digits = true;
    }
    return digits && i < head.size() && head[i] == ':' ? n : 0;
}

QString SelectionText(const QTextCursor& cursor) {
    return cursor.selection().toPlainText();
}

// The dialog's options with a file name to offer: the last file's name with `extension`.
FileDialogOptions WithName(FileDialogOptions options, const QString& lastFile,
                           const QString& extension) {
    if (!lastFile.isEmpty()) {
        const QFileInfo info(lastFile);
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
        if (t == QAccessible::Value) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* IndicatorFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("quillet::ErrorIndicator") && object->isWidgetType()) {
        return new IndicatorAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

ErrorIndicator::ErrorIndicator(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(IndicatorFactory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName("ErrorShape");
    setFixedSize(20, 20);
    setAccessibleName("индикатор ошибок");
    SetState(State::NotCompiled);
}

void ErrorIndicator::SetState(State state) {
    state_ = state;
    switch (state) {
        case State::NotCompiled:
            setAccessibleDescription("компиляции не было");
            break;
        case State::Errors:
            setAccessibleDescription("есть ошибки");
            break;
        case State::NoErrors:
            setAccessibleDescription("ошибок нет");
            break;
    }
    setToolTip(accessibleDescription());
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    update();
}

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
    painter.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

TF_source::TF_source(translation::Assembler& assembler, Dialogs& dialogs, TablePaths paths)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      assembler_(assembler),
      dialogs_(dialogs),
      paths_(std::move(paths)) {
    setObjectName("F_source");
    setWindowTitle(" Educational RISC-V Assembler.  SOURCE");
    CreateMainMenu(*this, menu);

    auto* central = new QWidget(this);
    M_source = new Editor(central, true);
    M_source->setObjectName("M_source");
    M_source->setAccessibleName("исходный текст");
    M_source->SetEditKeysToWindow(true);
    M_source->setContextMenuPolicy(Qt::CustomContextMenu);
    highlighter = new Highlighter(M_source->document());
    highlighter->SetPalette(M_source->palette());
    M_error = new Editor(central);
    M_error->setObjectName("M_error");
    M_error->setAccessibleName("ошибки");
    M_error->SetEditKeysToWindow(true);
    M_error->setContextMenuPolicy(Qt::CustomContextMenu);
    Label1 = new QLabel("Errors", central);
    Label1->setObjectName("Label1");
    Label1->setBuddy(M_error);
    ErrorShape = new ErrorIndicator(central);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              "constructor", central);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(M_source, 3);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(ErrorShape);
    row->addStretch(1);
    row->addWidget(BitBtn1);
    layout->addLayout(row);
    layout->addWidget(M_error, 1);
    setCentralWidget(central);

    ApplyCaptions(*this, SourceCaptions(), assembler_.language);
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().topLeft());
    }

    const MainMenu& m = menu;
    connect(m.New1, &QAction::triggered, this, [this] { New(); });
    connect(m.Open1, &QAction::triggered, this, [this] { Load(); });
    connect(m.SaveASM1, &QAction::triggered, this, [this] { SaveAsm(); });
    connect(m.SaveCOD1, &QAction::triggered, this, [this] { SaveCod(); });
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
    connect(m.preprocandpass11, &QAction::triggered, this, [this] { PreprocAndPass1(); });
    connect(m.inputinstructionwindow1, &QAction::triggered, this, [this] { ShowInputWindow(); });
    connect(m.codewindow1, &QAction::triggered, this, [this] { ShowCodeWindowCommand(); });
    connect(m.preprocandpass1window1, &QAction::triggered, this, [this] { ShowPreprocWindow(); });
    connect(m.aboutprogram1, &QAction::triggered, this, [this] { AboutProgram(); });
    connect(m.aboutauthor1, &QAction::triggered, this, [this] { AboutAuthor(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowInputWindow(); });
    for (Editor* editor : {M_source, M_error}) {
        connect(editor, &QWidget::customContextMenuRequested, this,
                [this, editor](const QPoint& at) { menu.Edit1->exec(editor->mapToGlobal(at)); });
    }
    connect(M_source->document(), &QTextDocument::contentsChange, this, [this] { SourceEdited(); });
    connect(M_source, &Editor::PaletteChanged, this,
            [this] { highlighter->SetPalette(M_source->palette()); });
}

TF_source::~TF_source() {
    if (assembler_.window == this) assembler_.window = &translation::NullWindow();
}

void TF_source::Attach(TF_preproc* preproc, TF_code* code, TD_line_number* lineDialog,
                       TF_input* input) {
    F_preproc_ = preproc;
    F_code_ = code;
    D_line_number_ = lineDialog;
    F_input_ = input;
}

void TF_source::LoadTables() {
    if (!translation::LoadSubstitutionFile(assembler_, paths_.change)) return;
    if (!translation::LoadPseudoOpFile(assembler_, paths_.pseudo)) return;

    std::vector<std::string> lines;
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(paths_.instructionSet, ec)) {
        ErrorBox("File not found");
        return;
    }
    if (!common::ReadTextLines(paths_.instructionSet, lines, error)) {
        ErrorBox(error);
        return;
    }
    std::vector<std::string> messages;
    translation::LoadInstructionSet(assembler_.instructionSetTable, lines, messages);
    for (const std::string& message : messages) MessageBox(message);
    F_input_->FillConstructorGrid(assembler_.instructionSetTable);
    F_preproc_->FillMnemonicGrid(assembler_.instructionSetTable);
    UpdateHighlighterWords();
}

void TF_source::UpdateHighlighterWords() {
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
        const QString replace = Text(change.rows[k].replace).trimmed();
        bool ok = false;
        const int n = replace.mid(1).toInt(&ok);
        if (replace.startsWith('X') && ok && n >= 0 && n <= 31 && !change.rows[k].find.empty()) {
            registers.insert(Text(change.rows[k].find));
        }
    }
    highlighter->SetWords(std::move(mnemonics), std::move(pseudoOps), std::move(registers));
}

bool TF_source::MayDiscardEdits() {
    if (!M_source->document()->isModified() || M_source->LineCount() == 0) return true;
    switch (dialogs_.AskUnsaved(this, UnsavedQuestion)) {
        case UnsavedAnswer::Save:
            return SaveAsm();
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            break;
    }
    return false;
}

TF_source::Work::Work(TF_source& window) : window_(window) {
    window_.SetBusy(true);
    window_.pump.Restart();
}

TF_source::Work::~Work() {
    window_.ShowPendingReports();
    window_.SetBusy(false);
    if (window_.closeRequested_) {
        window_.closeRequested_ = false;
        QTimer::singleShot(0, &window_, [w = &window_] { w->close(); });
    }
}

void TF_source::SetBusy(bool busy) {
    if (busy != busy_) {
        if (busy) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    busy_ = busy;
    const MainMenu& m = menu;
    for (QAction* command : {m.New1, m.Open1, m.SaveASM1, m.SaveCOD1, m.Cut1, m.Paste1, m.Copycode1,
                             m.Fullcompilation1, m.preprocandpass11, m.preprocandpass1window1}) {
        command->setEnabled(!busy);
    }
    if (F_input_) F_input_->BitBtn1->setEnabled(!busy);
    M_source->setReadOnly(busy);
    M_error->setReadOnly(busy);
    if (F_code_) F_code_->M_code->setReadOnly(busy);
}

void TF_source::ProcessEvents() {
    if (busy_) pump.Tick();
}

void TF_source::New() {
    if (busy_ || !MayDiscardEdits()) return;
    // As a load of an empty file: no history to keep (a long text empties at once).
    M_source->LoadLines({});
    SourceEdited();
    fileName_.clear();
    GoToLine(1);
}

void TF_source::Load() {
    if (busy_ || !MayDiscardEdits()) return;
    const QString path = dialogs_.OpenFileName(this, OpenDialog1);
    if (path.isEmpty()) return;
    std::vector<std::string> lines;
    std::string error;
    if (!common::ReadTextLines(path.toStdString(), lines, error)) {
        ErrorBox(error);
        return;
    }
    Work work(*this);
    M_source->LoadLines(lines, &pump);
    SourceEdited();
    fileName_ = path;
    assembler_.CodeListing.clear();
    F_code_->ShowCodeListing({});
}

bool TF_source::SaveAsm() {
    if (busy_) return false;
    const std::vector<std::string> lines = M_source->Lines();
    if (lines.empty()) {
        WarningBox(NothingToSave);
        return false;
    }
    const QString path = dialogs_.SaveFileName(this, WithName(SaveDialog1, fileName_, "ASM"));
    if (path.isEmpty()) return false;
    std::string error;
    if (!common::WriteTextLines(path.toStdString(), lines, error)) {
        ErrorBox(error);
        return false;
    }
    M_source->document()->setModified(false);
    fileName_ = path;
    return true;
}

void TF_source::SaveCod() {
    if (busy_) return;
    const std::vector<std::string> lines = F_code_->M_code->Lines();
    if (lines.empty()) {
        WarningBox(NothingToSave);
        return;
    }
    const QString path = dialogs_.SaveFileName(this, WithName(SaveDialog2, fileName_, "COD"));
    if (path.isEmpty()) return;
    std::string error;
    if (!common::WriteTextLines(path.toStdString(), lines, error)) ErrorBox(error);
}

void TF_source::Cut() {
    if (busy_) return;
    QTextCursor cursor = M_source->textCursor();
    if (!cursor.hasSelection()) return;
    dialogs_.SetClipboardText(SelectionText(cursor));
    cursor.removeSelectedText();
    M_source->setTextCursor(cursor);
}

void TF_source::Copy() {
    const QTextCursor cursor = M_source->textCursor();
    if (cursor.hasSelection()) dialogs_.SetClipboardText(SelectionText(cursor));
}

void TF_source::Paste() {
    if (busy_) return;
    const QString text = dialogs_.ClipboardText();
    if (!text.isEmpty()) M_source->insertPlainText(text);
}

void TF_source::SelectAll() {
    M_source->selectAll();
    M_source->setFocus();
}

void TF_source::CopyCode() {
    if (busy_) return;
    Editor* code = F_code_->M_code;
    if (code->LineCount() == 0) {
        InformationBox(NoCode);
        return;
    }
    code->selectAll();
    dialogs_.SetClipboardText(code->toPlainText());
    QTextCursor cursor = code->textCursor();
    cursor.clearSelection();
    code->setTextCursor(cursor);
    InformationBox(CodeCopied);
}

void TF_source::Home() {
    GoToLine(1);
}

void TF_source::LineN() {
    const int count = M_source->LineCount();
    D_line_number_->Prepare(count);
    if (dialogs_.Exec(*D_line_number_) != QDialog::Accepted) return;
    const QString text = D_line_number_->Edit1->text();
    const int n = AcceptedLineNumber(text, count);
    if (n > 0) {
        GoToLine(n);
    } else {
        ErrorBox("Bad line number " + text.toStdString());
    }
}

void TF_source::ErrorLine() {
    if (assembler_.FirstErrorLine >= 1) {
        GoToLine(assembler_.FirstErrorLine);
    } else {
        ErrorBox(NoErrorLine);
    }
}

void TF_source::End() {
    GoToLine(std::max(1, M_source->LineCount()));
}

void TF_source::FullCompile() {
    if (busy_) return;
    Work work(*this);
    assembler_.SourceText = M_source->Lines(&pump);
    translation::FullCompilation(assembler_);
    if (F_preproc_->isVisible()) {
        F_preproc_->ShowPreprocessedText(assembler_.PreprocessedText, &pump);
        F_preproc_->ShowPass1Text(assembler_.Pass1Text, &pump);
    }
    ShowErrorMarks();
}

void TF_source::PreprocAndPass1() {
    if (busy_) return;
    Work work(*this);
    F_preproc_->Open();
    assembler_.SourceText = M_source->Lines(&pump);
    translation::Preprocess(assembler_);
    F_preproc_->ShowPreprocessedText(assembler_.PreprocessedText, &pump);
    ShowErrorMarks();
}

void TF_source::ShowInputWindow() {
    F_input_->show();
    F_input_->raise();
    F_input_->activateWindow();
}

void TF_source::ShowCodeWindowCommand() {
    ShowCodeWindow();
}

void TF_source::ShowPreprocWindow() {
    // Opened from hidden it empties its texts, which may be filling now.
    if (busy_) return;
    F_preproc_->Open();
}

void TF_source::AboutProgram() {
    InformationBox(AboutProgramText);
}

void TF_source::AboutAuthor() {
    InformationBox(AboutAuthorText);
}

void TF_source::AppendSourceLine(const QString& line) {
    if (busy_) return;
    M_source->AppendLine(line);
}

void TF_source::SourceEdited() {
    assembler_.FirstErrorLine = -1;
    menu.errorline1->setEnabled(false);
}

void TF_source::ShowErrorMarks() {
    M_source->SetErrorLines(errorLines_);
    // The error list opens at its first block, the one the editor stands on.
    M_error->moveCursor(QTextCursor::Start);
}

std::string TF_source::SourceLine(int n) {
    return M_source->LineText(n).toStdString();
}

void TF_source::AppendErrorLine(const std::string& line) {
    if (expectBlockHead_) {
        const int n = BlockLine(line);
        if (n > 0) errorLines_.push_back(n);
    }
    expectBlockHead_ = line == BlockEnd;
    pendingErrorLines_ << Text(line);
    if (!busy_ || pendingErrorLines_.size() >= ErrorLineSlice) ShowPendingErrorLines();
}

void TF_source::ShowPendingErrorLines() {
    if (pendingErrorLines_.isEmpty()) return;
    QString text = pendingErrorLines_.join('\n');
    if (errorLinesShown_ > 0) text.prepend('\n');
    QTextCursor cursor(M_error->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    errorLinesShown_ += static_cast<int>(pendingErrorLines_.size());
    pendingErrorLines_.clear();
}

void TF_source::ShowPendingReports() {
    ShowPendingErrorLines();
    if (pendingLine_ != 0) {
        const int n = pendingLine_;
        pendingLine_ = 0;
        SelectSourceLine(n);
    }
}

void TF_source::ClearErrorList() {
    M_error->clear();
    pendingErrorLines_.clear();
    errorLinesShown_ = 0;
    errorLines_.clear();
    expectBlockHead_ = true;
}

void TF_source::EnableErrorLineCommand(bool enabled) {
    menu.errorline1->setEnabled(enabled);
}

void TF_source::GoToLine(int n) {
    if (busy_) {
        pendingLine_ = n;
        return;
    }
    SelectSourceLine(n);
}

void TF_source::SelectSourceLine(int n) {
    const int count = std::max(1, M_source->LineCount());
    if (n <= 0 || n > count) {
        ErrorBox("Error in line number " + std::to_string(n));
    } else {
        M_source->SelectLine(n);
    }
    M_source->setFocus();
}

void TF_source::BringToFront() {
    raise();
    activateWindow();
}

void TF_source::ShowSubstitutionTable(const translation::SubstitutionTable& table) {
    F_preproc_->ShowSubstitutionTable(table);
}

void TF_source::ShowPseudoOpTable(const translation::PseudoOpTable& table) {
    F_preproc_->ShowPseudoOpTable(table);
}

void TF_source::ClearLabelGrid() {
    F_code_->ClearLabelGrid();
}

void TF_source::ShowLabelTable(const translation::LabelTable& table) {
    F_code_->ShowLabelTable(table);
}

void TF_source::MessageBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Plain, Text(text));
}

void TF_source::ErrorBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Error, Text(text));
}

void TF_source::WarningBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Warning, Text(text));
}

void TF_source::InformationBox(const std::string& text) {
    ShowPendingReports();
    dialogs_.Box(this, BoxKind::Information, Text(text));
}

bool TF_source::ConfirmationBox(const std::string& text) {
    ShowPendingReports();
    return dialogs_.Confirm(this, Text(text));
}

void TF_source::ShowCodeWindow() {
    F_code_->show();
    F_code_->raise();
}

void TF_source::ShowCodeListing(const std::vector<std::string>& lines) {
    F_code_->ShowCodeListing(lines, busy_ ? &pump : nullptr);
}

void TF_source::SetErrorIndicator(bool errors) {
    ErrorShape->SetState(errors ? ErrorIndicator::State::Errors : ErrorIndicator::State::NoErrors);
}

void TF_source::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (tablesLoaded_) return;
    tablesLoaded_ = true;
    LoadTables();
}

void TF_source::closeEvent(QCloseEvent* event) {
    if (busy_) {
        // The window closes (asking about unsaved edits as ever) once the work has ended.
        closeRequested_ = true;
        event->ignore();
        return;
    }
    if (!MayDiscardEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

}  // namespace quillet
