// Quillet, the educational RISC-V assembler as a desktop program. It reads change.txt and
// pseudo.txt from the working directory and ../info/Instr_Set.txt at start-up.
#include <QApplication>

#include "assembler/windows/dialogs.h"
#include "assembler/windows/quillet.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The user's settings (the check as you type) live under these names.
    QApplication::setOrganizationName("riscv-toolset");
    QApplication::setApplicationName("quillet");
    quillet::QtDialogs dialogs;
    quillet::Quillet program(dialogs);
    program.sourceWindow->show();
    return QApplication::exec();
}
