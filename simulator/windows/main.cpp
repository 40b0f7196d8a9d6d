// Orvanta, the desktop simulator: `orvanta [--lang ru|en] [FILE.COD]`. Speaks the language of
// --lang, else the one chosen in its menu "Язык / Language" last time, else Russian. Reads its
// register help (regs_rus.rtf, in English regs_eng.rtf) from the working directory, else the copy
// shipped with it; loads the code file named on its command line; code and settings files
// otherwise through its dialogs; and loads the code files Quillet hands over through the local
// socket (desktop/handoff.h).
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <iostream>

#include "desktop/command_line.h"
#include "desktop/handoff.h"
#include "desktop/language.h"
#include "simulator/machine/machine.h"
#include "simulator/windows/orvanta.h"
#include "simulator/windows/seams.h"

namespace {

desktop::FileKind CodeFileKind() {
    return {"orvanta", "COD", QCoreApplication::translate("windows::Orvanta", "файл с кодом")};
}

}  // namespace

int main(int argc, char** argv) {
    // The usage needs no window, so no display either.
    if (desktop::AsksForHelp(argc, argv)) {
        QCoreApplication app(argc, argv);
        desktop::StartInLanguage(QCoreApplication::arguments(), "orvanta");
        std::cout << desktop::Usage(CodeFileKind()).toStdString();
        return 0;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("riscv-toolset");
    QCoreApplication::setApplicationName("orvanta");
    QGuiApplication::setDesktopFileName("orvanta");
    QApplication::setWindowIcon(QIcon::fromTheme("orvanta", QIcon(":/icons/orvanta.png")));
    QApplication::setQuitOnLastWindowClosed(false);  // closing the main window quits

    // Before any window: every text is written in this language from the start.
    const QString wrongLanguage = desktop::StartInLanguage(QCoreApplication::arguments(), "orvanta");

    const desktop::FileKind kind = CodeFileKind();
    const desktop::CommandLine line = desktop::ReadCommandLine(QCoreApplication::arguments(), kind);
    if (line.help) {
        std::cout << desktop::Usage(kind).toStdString();
        return 0;
    }

    auto m = std::make_unique<machine::Machine>();
    machine::SetLanguage(*m, windows::MachineLanguage(desktop::InstalledLanguage()));
    windows::QtMessageBoxes messages;
    windows::QtDialogs dialogs;
    windows::Orvanta orvanta(*m, messages, dialogs);
    orvanta.RestoreSettings();
    orvanta.Show();

    // Quillet's "в симулятор" finds this Orvanta through the socket; when another Orvanta
    // listens already, this one only loads its own file.
    QString why;
    const QString socket = desktop::HandoffSocketPath(&why);
    desktop::HandoffServer handoff(socket);
    if (socket.isEmpty() || handoff.Listen(&why) == desktop::HandoffServer::Listening::Failed)
        std::cerr << "orvanta: Quillet cannot hand code files to this window: "
                  << why.toStdString() << '\n';
    orvanta.Serve(handoff);

    // Once the windows are up: the file of the command line, or why there is none.
    QTimer::singleShot(0, &app, [&] {
        if (!wrongLanguage.isEmpty()) messages.Error(wrongLanguage.toStdString());
        if (!line.message.isEmpty()) {
            messages.Error(line.message.toStdString());
        } else if (!line.file.isEmpty()) {
            orvanta.OpenCodeFile(line.file);
        }
    });
    // The settings are kept as the main window closes (Orvanta::SaveSettings).
    return QApplication::exec();
}
