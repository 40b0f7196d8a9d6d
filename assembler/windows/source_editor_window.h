// The source window, the assembler's main window: the source editor with its line
// numbers and syntax colouring, the error list with its indicator, the constructor button and
// the menu commands. It loads the tables when it is first shown, and it is the window
// interface through which the translation reports. Closing it ends the program.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/windows/dialogs.h"
#include "assembler/windows/event_pump.h"
#include "assembler/windows/menu.h"
#include "common/shipped.h"

namespace quillet {

class Editor;
class Highlighter;
class PreprocessingWindow;
class CodeWindow;
class GoToLineDialog;
class ConstructorWindow;
class FindBar;
class TypingCheck;
class SimulatorLink;

// Where the tables are read from at start-up, relative to the working directory; a table that
// is not there is taken from the first shipped data folder that holds it.
struct TablePaths {
    std::string change = "change.txt";
    std::string pseudo = "pseudo.txt";
    std::string instructionSet = "../info/Instr_Set.txt";
    std::vector<std::string> shipped = common::ShippedDataCandidates(common::ExecutableFolder());
};

// The file dialogs of the window.
extern const FileDialogOptions OpenDialog1;
extern const FileDialogOptions SaveDialog1;
extern const FileDialogOptions SaveDialog2;

// The texts of the window's boxes that are not the translation's (shown through Tr).
inline constexpr const char* NothingToSave = QT_TRANSLATE_NOOP("quillet", "Нечего сохранять!");
inline constexpr const char* NoCode = QT_TRANSLATE_NOOP("quillet", "Нет кода!");
inline constexpr const char* CodeCopied =
    QT_TRANSLATE_NOOP("quillet", "Весь код скопирован в буфер обмена");
inline constexpr const char* NoErrorLine = "No error line!";
inline constexpr const char* UnsavedQuestion =
    QT_TRANSLATE_NOOP("quillet", "Текст программы изменен и не сохранен. Сохранить его?");
// The user's settings (QSettings of the program): the check as you type, on by default.
inline constexpr const char* TypingCheckSetting = "typingCheck";

// The small circle beside "Errors": white before the first full compilation, then red or green.
class ErrorIndicator final : public QWidget {
    Q_OBJECT
  public:
    enum class State { NotCompiled, Errors, NoErrors };
    explicit ErrorIndicator(QWidget* parent);
    void SetState(State state);
    State GetState() const { return state_; }
    QColor Colour() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    State state_ = State::NotCompiled;
};

class SourceEditorWindow final : public QMainWindow, public translation::SourceWindow {
    Q_OBJECT
  public:
    SourceEditorWindow(translation::Assembler& assembler, Dialogs& dialogs, TablePaths paths);
    ~SourceEditorWindow() override;

    // The other windows, created after this one.
    void Attach(PreprocessingWindow* preproc, CodeWindow* code, GoToLineDialog* lineDialog, ConstructorWindow* input);
    // Where "в симулятор" hands its code file; without one the command only saves it.
    void SetSimulatorLink(SimulatorLink* link) { simulator_ = link; }

    // Start-up loading: change.txt, pseudo.txt, Instr_Set.txt, then the constructor's grid and
    // the mnemonic grid. A table that cannot be read stops the loading there with an error box.
    // Runs when the window is first shown.
    void LoadTables();

    // The commands of the menu.
    void New();
    void Load();
    bool SaveAsm();  // true when the text was written
    void SaveCod();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void CopyCode();
    void Home();
    void LineN();
    void ErrorLine();
    void End();
    void FullCompile();
    // "в симулятор": the full compilation; when it succeeds, the code file saved beside the
    // source (same name, .COD; a source never saved is saved first) and opened in Orvanta.
    void CompileToSimulator();
    // "загрузить..." after its dialog: the file's lines into the editor (a box for a file that
    // cannot be read). Also for the file named on the command line.
    void LoadFile(const QString& path);
    void PreprocAndPass1();
    void ShowInputWindow();
    void ShowCodeWindowCommand();
    void ShowPreprocWindow();
    void AboutProgram();
    void AboutAuthor();
    // "найти..." and "заменить...": the find bar under the editor.
    void OpenFindBar();
    void OpenReplaceBar();
    // "проверка при вводе": on or off, and remembered in the user's settings.
    void SetTypingCheck(bool enabled);

    // Adds a line at the end of the source (the constructor's "input").
    void AppendSourceLine(const QString& line);

    // True when the source holds no edits that were not saved, or the user chose to save
    // (and it was saved) or to discard them.
    bool MayDiscardEdits();

    // SourceWindow.
    std::string SourceLine(int n) override;
    void AppendErrorLine(const std::string& line) override;
    void ClearErrorList() override;
    void EnableErrorLineCommand(bool enabled) override;
    void GoToLine(int n) override;
    void BringToFront() override;
    void ShowSubstitutionTable(const translation::SubstitutionTable& table) override;
    void ShowPseudoOpTable(const translation::PseudoOpTable& table) override;
    void ClearLabelGrid() override;
    void ShowLabelTable(const translation::LabelTable& table) override;
    void MessageBox(const std::string& text) override;
    void ErrorBox(const std::string& text) override;
    void WarningBox(const std::string& text) override;
    void InformationBox(const std::string& text) override;
    bool ConfirmationBox(const std::string& text) override;
    void ShowCodeWindow() override;
    void ShowCodeListing(const std::vector<std::string>& lines) override;
    void SetErrorIndicator(bool errors) override;
    void ProcessEvents() override;

    // True while a file is loading into the editor or a translation runs. Events are processed
    // meanwhile; the commands that would change the source, the code or the translation's
    // texts are disabled (and do nothing if called), the editors are read-only, and closing
    // the window waits for the work to end.
    bool Busy() const { return busy_; }
    // Lets the window system work during a load or a translation.
    EventPump pump;

    Editor* sourceText;
    Editor* errorText;
    ErrorIndicator* errorIndicator;
    QLabel* errorsLabel;
    QPushButton* constructorButton;
    MainMenu menu;
    Highlighter* highlighter;
    FindBar* findBar;
    std::unique_ptr<TypingCheck> typingCheck;

    // Writes the window's texts in the installed language; the title keeps the file's name.
    void Retranslate();
    // Sizes the window for its menu bar: the client area's size under it, wider when the menus'
    // captions need more room.
    void FitMenuBar();

  signals:
    // The source window closes and the program ends; the other windows are still as the user
    // left them.
    void closing();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Busy from its creation to its end.
    class Work {
      public:
        explicit Work(SourceEditorWindow& window);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

      private:
        SourceEditorWindow& window_;
    };
    void SetBusy(bool busy);
    // During a load or a translation, error lines and the line to select wait here: they are
    // shown by slices, before a message box and when the work ends.
    void ShowPendingReports();
    void ShowPendingErrorLines();
    void SelectSourceLine(int n);
    void SourceEdited();
    void ShowErrorMarks();
    void UpdateHighlighterWords();
    // The title: the caption, the name of the file being edited, and " *" while the text has
    // edits that were not saved.
    void UpdateTitle();

    translation::Assembler& assembler_;
    Dialogs& dialogs_;
    TablePaths paths_;
    PreprocessingWindow* preprocessingWindow_ = nullptr;
    CodeWindow* codeWindow_ = nullptr;
    GoToLineDialog* goToLineDialog_ = nullptr;
    ConstructorWindow* constructorWindow_ = nullptr;
    bool tablesLoaded_ = false;
    bool busy_ = false;
    bool closeRequested_ = false;  // the window was closed during a load or a translation
    // Error blocks as they arrive: the lines they name, for the margin.
    std::vector<int> errorLines_;
    bool expectBlockHead_ = true;
    QStringList pendingErrorLines_;
    int errorLinesShown_ = 0;
    int pendingLine_ = 0;  // 0: none
    QString fileName_;     // the last file loaded or saved, offered by the save dialogs
    QString caption_;      // the window's caption, at the start of its title
    SimulatorLink* simulator_ = nullptr;
};

}  // namespace quillet
