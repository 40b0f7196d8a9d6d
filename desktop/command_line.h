// The command line of a desktop program: at most one file, of the program's own kind
// (`quillet FILE.ASM`, `orvanta FILE.COD`), as a file manager passes it ("Open with", a
// double-click). Anything else gets a message that says what was wrong, and the program starts
// without a file.
#pragma once

#include <QString>
#include <QStringList>

namespace desktop {

struct FileKind {
    QString program;      // "quillet"
    QString extension;    // "ASM": the file's extension, compared without regard to case
    QString description;  // "файл программы на ассемблере"
};

struct CommandLine {
    QString file;     // absolute; empty when none was given or the line was refused
    QString message;  // why the line was refused; empty when it was not
    bool help = false;
};

// `arguments` as QCoreApplication::arguments() gives them (the program's name first, the
// window system's own options already taken out). "--help" and "-h" ask for the usage; "--"
// ends the options.
CommandLine ReadCommandLine(const QStringList& arguments, const FileKind& kind);

// Whether the command line asks for the usage ("--help" or "-h" before any "--"). Read from
// main()'s own arguments before the application is made, so that the usage needs no display.
bool AsksForHelp(int argc, const char* const* argv);

// "вызов: quillet [--lang ru|en] [ФАЙЛ.ASM]" and what it does, in the installed language.
QString Usage(const FileKind& kind);

}  // namespace desktop
