// Quillet, the educational RISC-V assembler as a desktop program: `quillet [FILE.ASM]`. It reads
// change.txt and pseudo.txt from the working directory and ../info/Instr_Set.txt at start-up
// (each one not there from the copy shipped with it), opens the source file named on its
// command line, and hands code files to Orvanta ("в симулятор", simulator_link.h). It speaks
// the language named by --lang, else the one chosen last in its menu "Язык / Language".
#include <QApplication>
#include <QIcon>
#include <iostream>

#include "assembler/windows/captions.h"
#include "assembler/windows/dialogs.h"
#include "assembler/windows/quillet.h"
#include "assembler/windows/simulator_link.h"
#include "desktop/command_line.h"
#include "desktop/handoff.h"
#include "desktop/language.h"

namespace {

desktop::FileKind SourceFileKind() {
    return {"quillet", "ASM",
            quillet::Tr(QT_TRANSLATE_NOOP("quillet", "файл программы на ассемблере"))};
}

}  // namespace

int main(int argc, char** argv) {
    // The usage needs no window, so no display either.
    if (desktop::AsksForHelp(argc, argv)) {
        QCoreApplication application(argc, argv);
        desktop::StartInLanguage(QCoreApplication::arguments(), QStringLiteral("quillet"));
        std::cout << desktop::Usage(SourceFileKind()).toStdString();
        return 0;
    }
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("riscv-toolset");
    QCoreApplication::setApplicationName("quillet");
    QGuiApplication::setDesktopFileName("quillet");
    QApplication::setWindowIcon(QIcon::fromTheme("quillet", QIcon(":/icons/quillet.png")));

    const QString languageMessage =
        desktop::StartInLanguage(QCoreApplication::arguments(), QStringLiteral("quillet"));
    const desktop::FileKind kind = SourceFileKind();
    const desktop::CommandLine line = desktop::ReadCommandLine(QCoreApplication::arguments(), kind);
    if (line.help) {
        std::cout << desktop::Usage(kind).toStdString();
        return 0;
    }

    quillet::QtDialogs dialogs;
    quillet::Quillet program(dialogs);
    program.SetLanguage(desktop::InstalledLanguage());
    program.AddLanguageMenu();
    quillet::LocalSimulatorLink simulator(desktop::HandoffSocketPath(),
                                          quillet::OrvantaBesideThisProgram());
    program.sourceWindow->SetSimulatorLink(&simulator);
    program.RestoreSettings();
    program.Show();
    if (!languageMessage.isEmpty()) program.sourceWindow->ErrorBox(languageMessage.toStdString());
    if (!line.message.isEmpty()) {
        program.sourceWindow->ErrorBox(line.message.toStdString());
    } else if (!line.file.isEmpty()) {
        program.sourceWindow->LoadFile(line.file);
    }
    // The settings are kept as the source window closes (Quillet::SaveSettings).
    return QApplication::exec();
}
