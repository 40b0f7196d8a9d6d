/*
 * Reads a desktop program's arguments into at most one file to open, or a message saying why they
 * were refused. The help request can be looked for on its own in main()'s raw arguments; the full
 * reading works on Qt's list, sorts options from file names and then checks the one file's
 * extension. A refusal of any kind leaves the file empty.
 */
#include "desktop/command_line.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace desktop {

// The extension goes in twice, as given for %2 and in lower case for %4, so the usage shows both
// spellings.
QString Usage(const FileKind& kind) {
    return QCoreApplication::translate(
               "desktop",
               "вызов: %1 [--lang ru|en] [ФАЙЛ.%2]\n"
               "Запускает %1 и открывает файл (%3, *.%2 или *.%4).\n"
               "  --lang КОД    язык окон на этот запуск (ru, en или код другого встроенного\n"
               "                каталога); без него - язык, выбранный в меню\n"
               "                \"Язык / Language\", а если не выбран - русский\n")
        .arg(kind.program, kind.extension, kind.description, kind.extension.toLower());
}

bool AsksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

CommandLine ReadCommandLine(const QStringList& arguments, const FileKind& kind) {
    CommandLine line;
    QStringList files;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            line.help = true;
        } else if (options && arg == "--lang" && i + 1 < arguments.size()) {
            // The value is skipped, or "en" would count as a file. A --lang with nothing after it
            // fails this branch's test and is refused as an unknown parameter.
            ++i;  // the language was chosen before the windows were made (language.h)
        } else if (options && arg.startsWith("--lang=")) {
            continue;
        } else if (options && arg.startsWith('-') && arg != "-") {
            line.message =
                QCoreApplication::translate("desktop", "%1: неизвестный параметр \"%2\".")
                    .arg(kind.program, arg);
            break;
        } else {
            // A lone "-" lands here too, as does everything after "--", so a file name may begin
            // with a dash.
            files << arg;
        }
    }
    if (line.message.isEmpty() && files.size() > 1) {
        line.message =
            QCoreApplication::translate("desktop", "%1: открывается один файл, а дано %2: %3.")
                .arg(kind.program)
                .arg(files.size())
                .arg(files.join(", "));
    } else if (line.message.isEmpty() && files.size() == 1) {
        const QFileInfo info(files[0]);
        // Only the part after the last dot is compared. Whether the file exists is not checked
        // here.
        if (info.suffix().compare(kind.extension, Qt::CaseInsensitive) != 0) {
            line.message = QCoreApplication::translate("desktop", "%1: \"%2\" - не %3 (.%4).")
                               .arg(kind.program, files[0], kind.description, kind.extension);
        } else {
            line.file = info.absoluteFilePath();
        }
    }
    if (!line.message.isEmpty()) {
        line.file.clear();
        line.message += QCoreApplication::translate(
                            "desktop", "\nПрограмма запущена без файла.\nЗапуск: %1 [ФАЙЛ.%2]")
                            .arg(kind.program, kind.extension);
    }
    return line;
}

}  // namespace desktop
