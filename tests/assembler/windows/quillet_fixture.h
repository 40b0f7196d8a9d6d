// What the window tests share: dialogs that answer as the test says and record every box and
// question, and a Quillet of its own over tables copied into a temporary folder.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembler/windows/dialogs.h"
#include "assembler/windows/editor.h"
#include "assembler/windows/quillet.h"
#include "common/textfile.h"
#include "tests/support/user_folders.h"

namespace quillet_test {

using namespace quillet;

// The user's settings (QSettings) of a test program live in a temporary folder of its own, made
// before main() runs: no test reads or writes the real user's configuration.
inline const QString SettingsFolder = [] {
    static QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    return folder.path();
}();

class FakeDialogs final : public Dialogs {
  public:
    QStringList boxes;  // "error: ...", "warning: ...", "info: ...", "plain: ...", "confirm: ..."
    std::deque<QString> openAnswers;  // the files the open dialog "chooses"; empty: cancelled
    std::deque<QString> saveAnswers;
    std::vector<FileDialogOptions> opened, saved;  // the dialogs shown
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Cancel;
    int unsavedQuestions = 0;
    std::function<int(QDialog&)> onExec;  // what the user does in a modal dialog
    QString clipboard;

    void Box(QWidget*, BoxKind kind, const QString& text) override {
        static const char* const kinds[] = {"plain: ", "error: ", "warning: ", "info: "};
        boxes << kinds[static_cast<int>(kind)] + text;
    }
    bool Confirm(QWidget*, const QString& text) override {
        boxes << "confirm: " + text;
        return true;
    }
    UnsavedAnswer AskUnsaved(QWidget*, const QString&) override {
        ++unsavedQuestions;
        return unsavedAnswer;
    }
    QString OpenFileName(QWidget*, const FileDialogOptions& options) override {
        opened.push_back(options);
        return Next(openAnswers);
    }
    QString SaveFileName(QWidget*, const FileDialogOptions& options) override {
        saved.push_back(options);
        return Next(saveAnswers);
    }
    int Exec(QDialog& dialog) override { return onExec ? onExec(dialog) : 0; }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    QString ClipboardText() override { return clipboard; }

  private:
    static QString Next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A working folder laid out as the program expects, in a temporary folder of the test's own:
// work/change.txt, work/pseudo.txt, info/Instr_Set.txt (copies of the shipped tables).
class TableFolder {
  public:
    TableFolder() {
        QDir root(dir_.path());
        root.mkpath("work");
        root.mkpath("info");
        const QString data = QStringLiteral(SOURCE_DIR) + "/data/";
        QFile::copy(data + "change.txt", Work("change.txt"));
        QFile::copy(data + "pseudo.txt", Work("pseudo.txt"));
        QFile::copy(data + "Instr_Set.txt", dir_.path() + "/info/Instr_Set.txt");
    }
    QString Work(const QString& name) const { return dir_.path() + "/work/" + name; }
    QString Root() const { return dir_.path(); }
    // No shipped folder unless one is given: a table missing in the folder is missing.
    TablePaths Paths(std::vector<std::string> shipped = {}) const {
        return {Work("change.txt").toStdString(), Work("pseudo.txt").toStdString(),
                (dir_.path() + "/info/Instr_Set.txt").toStdString(), std::move(shipped)};
    }
    // A folder standing for the data shipped with the program, holding copies of the tables.
    QString Shipped() const {
        const QString shipped = dir_.path() + "/shipped";
        QDir().mkpath(shipped);
        const QString data = QStringLiteral(SOURCE_DIR) + "/data/";
        for (const char* name : {"change.txt", "pseudo.txt", "Instr_Set.txt"})
            QFile::copy(data + name, shipped + "/" + name);
        return shipped;
    }
    // Writes a text file of these lines into the working folder; its path.
    QString WriteFile(const QString& name, const std::vector<std::string>& lines) const {
        std::string error;
        const QString path = Work(name);
        if (!common::WriteTextLines(path.toStdString(), lines, error)) qFatal("%s", error.c_str());
        return path;
    }

  private:
    QTemporaryDir dir_;
};

// A program with its own dialogs and tables, its source window shown (which loads the tables).
struct Program {
    TableFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<Quillet> q;

    explicit Program(bool show = true) {
        q = std::make_unique<Quillet>(dialogs, folder.Paths());
        if (show) Show();
    }
    // The tables where `paths` says, the windows not shown yet.
    explicit Program(const TablePaths& paths) { q = std::make_unique<Quillet>(dialogs, paths); }
    void Show() {
        q->sourceWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(q->sourceWindow.get()));
    }
    SourceEditorWindow& source() { return *q->sourceWindow; }
    Editor& editor() { return *q->sourceWindow->sourceText; }
    // Puts a program into the editor as if it had been loaded (no edits left to save).
    void SetSource(const std::vector<std::string>& lines) {
        editor().SetLines(lines);
        editor().document()->setModified(false);
    }
    std::vector<std::string> Listing() { return q->codeWindow->codeText->Lines(); }
    std::vector<std::string> Errors() { return q->sourceWindow->errorText->Lines(); }
};

// The lines of a shipped file (an example, a fixture).
inline std::vector<std::string> ReadLines(const QString& path) {
    std::vector<std::string> lines;
    std::string error;
    if (!common::ReadTextLines(path.toStdString(), lines, error)) qFatal("%s", error.c_str());
    return lines;
}

inline QString Example(const QString& name) {
    return QStringLiteral(SOURCE_DIR) + "/examples/" + name;
}

inline QString Fixture(const QString& name) {
    return QStringLiteral(SOURCE_DIR) + "/tests/fixtures/" + name;
}

}  // namespace quillet_test
