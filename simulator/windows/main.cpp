// Orvanta, the desktop simulator: reads its data files (regs_rus.rtf) from the working
// directory, code and settings files through its dialogs.
#include <QApplication>

#include "simulator/machine/machine.h"
#include "simulator/windows/orvanta.h"
#include "simulator/windows/seams.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("riscv-toolset");
    QApplication::setApplicationName("Orvanta");  // the message boxes' caption too
    QApplication::setQuitOnLastWindowClosed(false);  // closing the main window quits
    auto m = std::make_unique<machine::Machine>();
    windows::QtMessageBoxes messages;
    windows::QtDialogs dialogs;
    windows::Orvanta orvanta(*m, messages, dialogs);
    orvanta.Show();
    return QApplication::exec();
}
