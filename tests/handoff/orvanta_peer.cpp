// Orvanta as the handoff test meets it in another process: the program's windows (offscreen)
// and its handoff server, wired as its main() wires them, with the message boxes answered and
// written down instead of shown. Every line goes to the file HANDOFF_PEER_REPORT names:
//   pid N                 at the start
//   listening | another listens | failed: WHY
//   loaded FILE lines=N first=LINE state=ReadyToStart|other by PID   after every load
//                                                                    (command line or request)
//   box: TEXT             every message box
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <unistd.h>

#include "desktop/command_line.h"
#include "desktop/handoff.h"
#include "simulator/machine/machine.h"
#include "simulator/windows/main_window.h"
#include "simulator/windows/orvanta.h"

namespace {

void Report(const QString& line) {
    QFile file(qEnvironmentVariable("HANDOFF_PEER_REPORT"));
    if (!file.open(QIODevice::Append)) return;
    file.write((line + "\n").toUtf8());
}

class WrittenBoxes : public machine::MessageBoxes {
  public:
    void Error(std::string_view t) override { Write(t); }
    void Warning(std::string_view t) override { Write(t); }
    void Information(std::string_view t) override { Write(t); }
    bool Confirm(std::string_view t) override {
        Write(t);
        return false;
    }
    void Plain(std::string_view t) override { Write(t); }

  private:
    static void Write(std::string_view t) {
        Report("box: " + QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    }
};

class NoDialogs : public windows::Dialogs {
  public:
    std::string OpenFile(const QString&, const QString&) override { return {}; }
    std::string SaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void RunModal(QDialog&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("riscv-toolset");
    QCoreApplication::setApplicationName("orvanta");
    Report(QString("pid %1").arg(::getpid()));
    machine::Machine m;
    WrittenBoxes boxes;
    NoDialogs dialogs;
    windows::Orvanta orvanta(m, boxes, dialogs);
    orvanta.Show();

    const auto loaded = [&](const QString& file) {
        const QStringList lines = orvanta.mainWindow().Prog()->toPlainText().split('\n');
        const bool ready = m.cores[0].state == machine::CoreState::ReadyToStart;
        Report(QString("loaded %1 lines=%2 first=%3 state=%4 by %5")
                   .arg(file)
                   .arg(lines.size())
                   .arg(lines.first(), ready ? "ReadyToStart" : "other")
                   .arg(::getpid()));
    };
    desktop::HandoffServer server(desktop::HandoffSocketPath());
    QString why;
    switch (server.Listen(&why)) {
        case desktop::HandoffServer::Listening::Yes:
            Report("listening");
            break;
        case desktop::HandoffServer::Listening::AnotherListens:
            Report("another listens");
            break;
        case desktop::HandoffServer::Listening::Failed:
            Report("failed: " + why);
            break;
    }
    orvanta.Serve(server);
    // After the program's own load, connected first.
    QObject::connect(&server, &desktop::HandoffServer::loadRequested, &app, loaded);

    const desktop::CommandLine line = desktop::ReadCommandLine(
        QCoreApplication::arguments(), {"orvanta", "COD", "файл с кодом"});
    QTimer::singleShot(0, &app, [&] {
        if (!line.message.isEmpty()) Report("box: " + line.message);
        if (line.file.isEmpty()) return;
        orvanta.OpenCodeFile(line.file);
        loaded(line.file);
    });
    return QApplication::exec();
}
