// What the window fuzz targets share: an offscreen application made once, message boxes
// that only count, and dialogs that answer nothing.
#pragma once

#include <QApplication>
#include <QDialog>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/textfile.h"
#include "simulator/machine/hooks.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/seams.h"
#include "simulator/windows/watch_window.h"

namespace fuzz {

class QuietMessages : public machine::MessageBoxes {
  public:
    void Error(std::string_view) override { ++errors; }
    void Warning(std::string_view) override {}
    void Information(std::string_view) override {}
    bool Confirm(std::string_view) override { return true; }
    void Plain(std::string_view) override {}
    int errors = 0;
};

class NoDialogs : public windows::Dialogs {
  public:
    std::string OpenFile(const QString&, const QString&) override { return {}; }
    std::string SaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}
};

// A machine with the watch window and its address dialog.
struct WatchSetUp {
    WatchSetUp() {
        machine::SetUpMachine(m);
        m.messages = &messages;
        watch.AttachDialog(dialog);
    }
    QuietMessages messages;
    NoDialogs dialogs;
    machine::Machine m;
    windows::WatchWindow watch{m, dialogs};
    windows::AddressDialog dialog{m, &watch};
};

inline void StartApplication(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
}

// The bytes as the lines of a text file.
inline std::vector<std::string> Lines(const uint8_t* data, size_t size) {
    return common::SplitLines(
        common::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size)));
}

}  // namespace fuzz
