// What the window tests share: scripted dialogs and message boxes, a program with every
// window built the way the real one is, and code files in a temporary folder.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/textfile.h"
#include "simulator/machine/machine.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/core_window.h"
#include "simulator/windows/core_help_window.h"
#include "simulator/windows/register_help_window.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/memory_window.h"
#include "simulator/windows/orvanta.h"
#include "simulator/windows/report_window.h"
#include "simulator/windows/report_view.h"
#include "simulator/windows/seams.h"
#include "simulator/windows/state_circle.h"
#include "simulator/windows/watch_window.h"

namespace fixture {

struct Message {
    std::string kind;
    std::string text;
};

class Messages : public machine::MessageBoxes {
  public:
    void Error(std::string_view text) override { shown.push_back({"error", std::string(text)}); }
    void Warning(std::string_view text) override {
        shown.push_back({"warning", std::string(text)});
    }
    void Information(std::string_view text) override {
        shown.push_back({"information", std::string(text)});
    }
    bool Confirm(std::string_view text) override {
        shown.push_back({"confirm", std::string(text)});
        return confirmAnswer;
    }
    void Plain(std::string_view text) override { shown.push_back({"plain", std::string(text)}); }

    std::vector<Message> shown;
    bool confirmAnswer = true;
};

class Dialogs : public windows::Dialogs {
  public:
    std::string OpenFile(const QString& title, const QString& filter) override {
        openTitles << title;
        filters << filter;
        if (openAnswers.empty()) return {};
        std::string answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::string SaveFile(const QString& title, const QString& filter,
                         const QString& suffix) override {
        saveTitles << title;
        filters << filter;
        suffixes << suffix;
        return saveAnswer;
    }
    void RunModal(QDialog& dialog) override {
        modal << dialog.objectName();
        if (onModal) onModal(dialog);
    }

    std::deque<std::string> openAnswers;  // empty: the user cancels
    std::string saveAnswer;
    std::function<void(QDialog&)> onModal;
    QStringList openTitles, saveTitles, filters, suffixes, modal;
};

// Runs a command after `after` calls of the run loop (a key pressed during a run).
class Pump : public machine::EventPump {
  public:
    void ProcessEvents() override {
        ++calls;
        if (onCall) onCall(calls);
    }
    std::function<void(long)> onCall;
    long calls = 0;
};

inline QMenu* MenuOf(QMainWindow& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions()) {
        if (a->text() == title) return a->menu();
    }
    return nullptr;
}

// A menu's item texts in order, a separator as an empty text.
inline QStringList MenuTexts(QMainWindow& w, const QString& title) {
    QStringList texts;
    if (QMenu* menu = MenuOf(w, title)) {
        for (QAction* a : menu->actions()) texts << a->text();
    }
    return texts;
}

inline std::string ShippedHelp() {
    return std::string(SOURCE_DIR) + "/data/regs_rus.rtf";
}

// The whole program, offscreen; the windows are created as at start-up and, unless told
// otherwise, the main window is shown (which shows the tool windows).
struct Program {
    // `shipped`: the folders standing for the data shipped with the program (none by default);
    // `machine`: one prepared before the windows (its language chosen), else a fresh one.
    explicit Program(bool show = true, const std::string& help = ShippedHelp(),
                     const std::vector<std::string>& shipped = {},
                     std::unique_ptr<machine::Machine> machine = nullptr)
        : m(machine ? std::move(machine) : std::make_unique<machine::Machine>()),
          app(std::make_unique<windows::Orvanta>(*m, messages, dialogs, &pump, help, shipped)) {
        if (show) app->Show();
    }
    windows::MainWindow& form() { return app->mainWindow(); }
    void Trigger(const char* name) {
        QAction* a = form().Find(QString::fromUtf8(name));
        QVERIFY2(a, name);
        a->trigger();
    }
    machine::Core& core0() { return m->cores[0]; }
    std::vector<std::string> Report() { return m->report.Lines(); }

    Messages messages;
    Dialogs dialogs;
    Pump pump;
    std::unique_ptr<machine::Machine> m;
    std::unique_ptr<windows::Orvanta> app;
};

inline std::string WriteFile(const QTemporaryDir& dir, const QString& name,
                             const std::vector<std::string>& lines) {
    const std::string path = dir.filePath(name).toStdString();
    std::string error;
    if (!common::WriteTextLines(path, lines, error)) qFatal("%s", error.c_str());
    return path;
}

// ADDI x6, x0, 5; SW x6, 0x100(x0); ECALL
inline const std::vector<std::string> kSmall = {
    "00 50 03 13 # Line 1; PC=0",
    "10 60 20 23 # Line 2; PC=4",
    "00 00 00 73 # Line 3; PC=8",
};
// ADDI x6, x6, 1; SW x6, 0x40(x0); JAL x0, -8: never ends.
inline const std::vector<std::string> kEndless = {
    "00 13 03 13",
    "04 60 20 23",
    "FF 9F F0 6F",
};

}  // namespace fixture
