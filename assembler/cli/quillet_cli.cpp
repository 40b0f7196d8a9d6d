// quillet-cli: the assembler without windows. Runs the full compilation of .ASM files and
// writes each code listing as a .COD file beside its source; errors go to standard error as the
// error list shows them.
//
// Exit status: the largest of the files' statuses: 0 translated and written; 1 the program
// has errors (no code file written); 2 usage error, or a file that cannot be read or written.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/shipped.h"
#include "common/system_errors.h"
#include "common/textfile.h"

namespace {

namespace fs = std::filesystem;
using translation::Assembler;

// The command's own texts. With no --lang they are English, and the translation's texts
// Russian, as they always were; --lang chooses one language for both.
struct CliTexts {
    const char* usage;
    const char* errorBox;            // before the text of an error box
    const char* warningBox;          // before the text of a warning box
    const char* answerNo;            // after a question, answered at once
    const char* tablesNotFound;      // --tables DIR: PATH ...
    const char* notFoundNoCopy;      // %1 wanted, %2 name
    const char* noteUsing;           // %1 wanted, %2 the shipped path
    const char* noSuchFolder;        // --tables DIR: ...
    const char* cannotRead;          // %1 path
    const char* preprocessedHeader;  // "=== FILE: ..."
    const char* pass1Header;
    const char* outcomeUnreadable;
    const char* outcomeErrors;
    const char* outcomeNothing;
    const char* outcomeUnwritable;
    const char* outcomeWritten;  // %1 the code file
    const char* outcomeFailed;
    const char* needsValue;     // %1 the option
    const char* unknownOption;  // %1 the option
    const char* noSource;
    const char* oneSourceOnly;
    const char* badLanguage;  // %1 the value
};

// Designated initializers must stand in the order the members are declared, so a new text goes
// into the struct and into both language tables at the same place. A table that leaves a member
// out still compiles, with a null pointer there.
constexpr CliTexts kEnglish = {
    .usage =
        "usage: quillet-cli [--lang ru|en] [-o FILE.COD] [--tables DIR] [--preprocessed] "
        "[--pass1]\n"
        "                   [--json] [--verbose] [--rv64] FILE.ASM...\n"
        "  Translates each FILE.ASM and writes its code listing to FILE.COD beside it. With\n"
        "  several files, a line \"=== FILE.ASM: ...\" names each file and its outcome before\n"
        "  its messages.\n"
        "  --lang ru|en     the language of every message: Russian or English. Without it the\n"
        "                   translation's messages are Russian and this command's own English\n"
        "  -o FILE.COD      write the code file here instead (one source file only)\n"
        "  --tables DIR     read change.txt, pseudo.txt and Instr_Set.txt from DIR; each must be\n"
        "                   there. Without it: change.txt and pseudo.txt from the working\n"
        "                   directory, Instr_Set.txt from ../info/, and a file missing there from\n"
        "                   the copy shipped with the program (with a note)\n"
        "  --preprocessed   print the preprocessed text to standard output, after a header line\n"
        "  --pass1          print the pass 1 text to standard output, after a header line\n"
        "  --json           print one JSON object per line to standard output: one per error\n"
        "                   (file, line, source, message) and one summary per file (file,\n"
        "                   status, written, code_file, errors, lines, bytes); notes are left\n"
        "                   out unless --verbose is given\n"
        "  --verbose        with --json: print the notes (which table copy is used) too\n"
        "  --rv64           the program is for the 64-bit machine (.dword is allowed)\n"
        "  -h, --help       print this text\n"
        "Exit status (the largest over the files): 0 translated, 1 errors in the program (no\n"
        "code file written), 2 usage error or a file that cannot be read or written.\n",
    .errorBox = "error: ",
    .warningBox = "warning: ",
    .answerNo = " (no)",
    .tablesNotFound = " not found",
    .notFoundNoCopy = "%1 not found, and no copy of %2 is shipped beside the program",
    .noteUsing = "note: %1 not found; using %2",
    .noSuchFolder = "no such folder",
    .cannotRead = "cannot read %1",
    .preprocessedHeader = "preprocessed text",
    .pass1Header = "pass 1 text",
    .outcomeUnreadable = "cannot be read",
    .outcomeErrors = "errors, no code file written",
    .outcomeNothing = "nothing to save",
    .outcomeUnwritable = "the code file cannot be written",
    .outcomeWritten = "%1 written",
    .outcomeFailed = "failed",
    .needsValue = "%1 needs a value",
    .unknownOption = "unknown option %1",
    .noSource = "no source file given (FILE.ASM)",
    .oneSourceOnly =
        "-o takes one source file only; without it each code file is written beside its source",
    .badLanguage = "--lang takes ru or en, not \"%1\"",
};

constexpr CliTexts kRussian = {
    .usage =
        "вызов: quillet-cli [--lang ru|en] [-o ФАЙЛ.COD] [--tables ПАПКА] [--preprocessed]\n"
        "                   [--pass1] [--json] [--verbose] [--rv64] ФАЙЛ.ASM...\n"
        "  Переводит каждый ФАЙЛ.ASM и записывает его код в ФАЙЛ.COD рядом с ним. Если файлов\n"
        "  несколько, перед сообщениями каждого стоит строка \"=== ФАЙЛ.ASM: ...\" с именем\n"
        "  файла и итогом.\n"
        "  --lang ru|en     язык всех сообщений: русский или английский. Без него сообщения\n"
        "                   перевода русские, а собственные сообщения команды английские\n"
        "  -o ФАЙЛ.COD      записать файл кода сюда (только при одном исходном файле)\n"
        "  --tables ПАПКА   читать change.txt, pseudo.txt и Instr_Set.txt из ПАПКИ; все три\n"
        "                   должны там быть. Без него: change.txt и pseudo.txt из рабочей\n"
        "                   папки, Instr_Set.txt из ../info/, а недостающий там файл из копии,\n"
        "                   поставляемой с программой (с примечанием)\n"
        "  --preprocessed   вывести текст после препроцессинга в стандартный вывод, после\n"
        "                   строки-заголовка\n"
        "  --pass1          вывести текст прохода 1 в стандартный вывод, после строки-заголовка\n"
        "  --json           выводить в стандартный вывод по объекту JSON в строке: по одному на\n"
        "                   ошибку (file, line, source, message) и итог по каждому файлу (file,\n"
        "                   status, written, code_file, errors, lines, bytes); примечания\n"
        "                   выводятся только вместе с --verbose\n"
        "  --verbose        вместе с --json: выводить и примечания (какая копия таблицы взята)\n"
        "  --rv64           программа для 64-битной машины (разрешена .dword)\n"
        "  -h, --help       вывести этот текст\n"
        "Код завершения (наибольший по файлам): 0 переведено, 1 ошибки в программе (файл кода\n"
        "не записан), 2 ошибка вызова или файл, который нельзя прочитать или записать.\n",
    .errorBox = "ошибка: ",
    .warningBox = "внимание: ",
    .answerNo = " (нет)",
    .tablesNotFound = " не найден",
    .notFoundNoCopy = "%1 не найден, и копии %2 рядом с программой нет",
    .noteUsing = "примечание: %1 не найден; используется %2",
    .noSuchFolder = "нет такой папки",
    .cannotRead = "не удается прочитать %1",
    .preprocessedHeader = "текст после препроцессинга",
    .pass1Header = "текст прохода 1",
    .outcomeUnreadable = "не удается прочитать",
    .outcomeErrors = "ошибки, файл кода не записан",
    .outcomeNothing = "нечего сохранять",
    .outcomeUnwritable = "файл кода не удается записать",
    .outcomeWritten = "записан %1",
    .outcomeFailed = "сбой",
    .needsValue = "%1: нужно значение",
    .unknownOption = "неизвестный параметр %1",
    .noSource = "не задан исходный файл (ФАЙЛ.ASM)",
    .oneSourceOnly =
        "-o допускает только один исходный файл; без него каждый файл кода "
        "записывается рядом со своим исходным",
    .badLanguage = "--lang принимает ru или en, а не \"%1\"",
};

// The command's texts (English unless --lang ru) and the translation's language (Russian
// unless --lang en).
const CliTexts* cli = &kEnglish;

// The values are numbered by their position: the first fills %1, the second %2. A text in another
// language may therefore place them in a different order.
std::string Fill(const char* pattern, std::initializer_list<std::string_view> values) {
    return translation::FillText(pattern, values);
}

// A text as a JSON string: quotes, backslashes and control characters escaped; UTF-8 kept.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // A plain char may be signed. Without the cast the UTF-8 bytes of Russian text could be
        // negative, would then pass the test against 0x20 and would index hex outside its range.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20) {
            const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The window interface of a program without windows: the source lines come from the file;
// the error list and the message boxes are kept in order, to be printed at the end.
class HeadlessWindow final : public translation::SourceWindow {
  public:
    // box is true for a message box and false for a line of the error list. Both kinds share one
    // vector, which keeps the order in which they arrived relative to each other.
    struct Output {
        bool box;
        std::string text;
    };
    // The lines of the file being translated (the translation's SourceText), not a copy.
    const std::vector<std::string>* source = nullptr;
    std::vector<Output> output;

    // A null source counts as zero lines. That is the state while the tables are loaded, and in
    // Translate until the file has been read.
    int SourceLineCount() const { return source ? static_cast<int>(source->size()) : 0; }
    std::string SourceLine(int n) override {
        // n counts from 1, the vector from 0. A number outside 1..count gives an empty text
        // instead of a read outside the vector.
        return n >= 1 && n <= SourceLineCount() ? (*source)[n - 1] : std::string();
    }
    void AppendErrorLine(const std::string& line) override { output.push_back({false, line}); }
    // Drops only the lines of the error list. The boxes stay, in their order, because nothing has
    // been shown yet: they reach the user only through Print.
    void ClearErrorList() override {
        std::vector<Output> boxes;
        for (const Output& o : output) {
            if (o.box) boxes.push_back(o);
        }
        output = boxes;
    }
    void EnableErrorLineCommand(bool) override {}
    void GoToLine(int) override {}
    void BringToFront() override {}
    void ShowSubstitutionTable(const translation::SubstitutionTable&) override {}
    void ShowPseudoOpTable(const translation::PseudoOpTable&) override {}
    void ClearLabelGrid() override {}
    void ShowLabelTable(const translation::LabelTable&) override {}
    void MessageBox(const std::string& text) override { output.push_back({true, text}); }
    void ErrorBox(const std::string& text) override {
        output.push_back({true, cli->errorBox + text});
    }
    void WarningBox(const std::string& text) override {
        output.push_back({true, cli->warningBox + text});
    }
    void InformationBox(const std::string& text) override { output.push_back({true, text}); }
    bool ConfirmationBox(const std::string& text) override {
        // The question is recorded together with its answer, so the printed text shows what was
        // declined. The fixed false lets a run go on with nobody there to answer.
        output.push_back({true, text + cli->answerNo});
        return false;
    }

    // The error list's blocks: a heading that ends in the line number and ":", the source line,
    // the message, then "----------". A backslash in the source line cuts it into more lines of
    // the list; the source line is then taken whole from the source itself.
    struct ErrorBlock {
        int line = -1;
        std::string source;
        std::string message;
    };
    std::vector<ErrorBlock> ErrorBlocks() const {
        std::vector<ErrorBlock> blocks;
        // A block is closed only by its separator; lines collected after the last separator
        // produce no block.
        std::vector<std::string> lines;  // the lines of the block being read
        for (const Output& o : output) {
            // A box may have been recorded between two lines of the list. Skipping it keeps its
            // text from being taken for the source line or the message of a block.
            if (o.box) continue;
            if (o.text != "----------") {
                lines.push_back(o.text);
                continue;
            }
            // Heading, source line and message make three lines at least. A shorter run yields no
            // block, and the clear below still empties it so that it cannot run into the next one.
            if (lines.size() >= 3) {
                const std::string& heading = lines.front();
                const std::size_t blank = heading.rfind(' ');
                ErrorBlock b;
                b.line = blank == std::string::npos || heading.size() < blank + 2
                             ? -1
                             : translation::LineNumberValue(
                                   heading.substr(blank + 1, heading.size() - blank - 2));
                // With a number outside the source, the second line of the block is used; if the
                // source line was cut, that is only its first piece. The message is found from the
                // other end, as the last line, so the number of pieces does not matter to it.
                b.source = b.line >= 1 && b.line <= SourceLineCount()
                               ? (*source)[static_cast<std::size_t>(b.line - 1)]
                               : lines[1];
                b.message = lines.back();
                blocks.push_back(b);
            }
            lines.clear();
        }
        return blocks;
    }

    // The boxes, and the error list too when the compilation failed.
    void Print(std::ostream& out, bool withErrorList) const {
        // The caller passes whether the list is wanted. Lines in the list after a successful
        // translation are not shown, while the boxes are printed in either case.
        for (const Output& o : output) {
            if (o.box || withErrorList) out << o.text << '\n';
        }
    }
};

struct Options {
    std::vector<std::string> sources;
    // Empty means that the name of the code file is derived from the source's name.
    std::string output;
    std::string tables;
    // Kept apart from the folder's text, so that an empty folder name still counts as a --tables
    // option and is not mistaken for its absence.
    bool haveTables = false;
    bool preprocessed = false;
    bool pass1 = false;
    bool json = false;
    bool verbose = false;
    int32_t bitMode = 32;
    translation::Language language = translation::Language::Russian;
};

// Returns the exit status, so that main can end with "return UsageError(...)". Both the usage text
// and most messages come through cli, so the language has to be chosen before the first call.
int UsageError(const std::string& message) {
    std::cerr << "quillet-cli: " << message << '\n' << cli->usage;
    return 2;
}

// Where a table is read from. With --tables DIR it must be DIR/name. Otherwise the desktop
// program's place, and the copy shipped with the program when that file does not exist (with
// a note). False with a message naming what is missing.
bool TablePath(const Options& options, const std::string& name, const std::string& usualPlace,
               std::string& path) {
    // Given an error_code, the file tests return false instead of throwing, so a path that cannot
    // be examined is treated like a missing file.
    std::error_code ec;
    if (options.haveTables) {
        // There is no fallback in this branch: one table missing from the folder makes LoadTables
        // fail and the command end with status 2. path is set before the test because the message
        // names it.
        path = (fs::path(options.tables) / name).string();
        if (fs::is_regular_file(path, ec)) return true;
        std::cerr << "quillet-cli: --tables " << options.tables << ": " << path
                  << cli->tablesNotFound << '\n';
        return false;
    }
    // Relative to the working directory, not to the program: "../info" and "Instr_Set.txt" give
    // ../info/Instr_Set.txt.
    const std::string wanted = (fs::path(usualPlace) / name).string();
    if (fs::is_regular_file(wanted, ec)) {
        path = wanted;
        return true;
    }
    // The result is a folder, to which the name is added below. An empty one means there is no
    // copy to fall back on.
    const std::string shipped = common::ShippedDataFolder(common::ExecutableFolder(), name);
    if (shipped.empty()) {
        std::cerr << "quillet-cli: " << Fill(cli->notFoundNoCopy, {wanted, name}) << '\n';
        return false;
    }
    path = (fs::path(shipped) / name).string();
    // This is the one place where --verbose has an effect. Without --json the note is printed
    // anyway.
    if (!options.json || options.verbose)
        std::cerr << "quillet-cli: " << Fill(cli->noteUsing, {wanted, path}) << '\n';
    return true;
}

// Loads the three tables once; every file is translated with a copy of them.
bool LoadTables(Assembler& tables, const Options& options) {
    // Tested before the single files; otherwise a mistyped folder would be reported as a missing
    // change.txt.
    if (options.haveTables) {
        std::error_code ec;
        if (!fs::is_directory(options.tables, ec)) {
            std::cerr << "quillet-cli: --tables " << options.tables << ": " << cli->noSuchFolder
                      << '\n';
            return false;
        }
    }
    std::string change, pseudo, instructions;
    // The || stops at the first table without a path, so one run names one missing table. No table
    // is loaded before all three paths are known.
    if (!TablePath(options, "change.txt", ".", change) ||
        !TablePath(options, "pseudo.txt", ".", pseudo) ||
        !TablePath(options, "Instr_Set.txt", "../info", instructions)) {
        return false;
    }
    // Collects the boxes raised while the tables are loaded; they are printed once, after the last
    // step.
    HeadlessWindow window;
    tables.window = &window;
    tables.language = options.language;
    // From here on a failure is noted in ok instead of returning at once, because the window still
    // has to be printed and detached at the end. Each table is loaded only if the ones before it
    // succeeded.
    bool ok = translation::LoadSubstitutionFile(tables, change);
    if (!ok) std::cerr << "quillet-cli: " << Fill(cli->cannotRead, {change}) << '\n';
    if (ok && !translation::LoadPseudoOpFile(tables, pseudo)) {
        std::cerr << "quillet-cli: " << Fill(cli->cannotRead, {pseudo}) << '\n';
        ok = false;
    }
    if (ok) {
        std::vector<std::string> lines;
        std::string error;
        if (!common::ReadTextLines(instructions, lines, error)) {
            std::cerr << "quillet-cli: " << error << '\n';
            ok = false;
        } else {
            std::vector<std::string> messages;
            translation::LoadInstructionSet(tables.instructionSetTable, lines, messages,
                                            options.language);
            // What the loader says about single entries is printed but leaves ok true, so the
            // translation goes on with the table as loaded.
            for (const std::string& m : messages) std::cerr << "quillet-cli: " << m << '\n';
        }
    }
    window.Print(std::cerr, false);
    // The window is a local of this function, while tables lives on in main. Without this line
    // tables, and each copy made from it, would start with a dangling pointer.
    tables.window = &translation::NullWindow();
    return ok;
}

// One file: its status, what it prints to standard error, and a short word on the outcome.
struct FileResult {
    // The texts are held back in streams instead of being printed at once, because main's heading
    // line names the outcome, which is known only when the file is finished.
    int status = 0;
    std::string outcome;
    std::ostringstream messages;
    std::ostringstream json;  // with --json: the file's JSON lines
};

void Translate(const Assembler& tables, const Options& options, const std::string& source,
               FileResult& result) {
    HeadlessWindow window;
    // Working on a copy keeps the labels, the .equ constants and the error state of one file from
    // reaching the next. The copy starts with the null window, so it needs its own window before
    // anything is reported.
    Assembler assembler = tables;
    assembler.window = &window;
    assembler.bitMode = options.bitMode;
    // With --json, the file's errors and its summary as JSON lines instead of the texts.
    auto summary = [&](bool written, const std::string& codeFile, std::size_t errors) {
        // result is captured by reference, and its status and outcome are read at the moment of
        // the call. Each way out of Translate therefore sets them before calling summary.
        if (!options.json) return;
        std::size_t bytes = 0;
        for (const std::string& line : assembler.CodeListing) {
            // Only the part before '#' is counted; without a '#', find gives npos and substr takes
            // the whole line.
            const std::size_t hash = line.find('#');
            const std::string tokens = line.substr(0, hash);
            // A byte takes two characters and a separator, hence steps of 3. "13 05 A0 00 # x" is
            // looked at in positions 0, 3, 6 and 9 and counts 4 bytes. A place that holds a blank
            // or begins with '?' is not counted, and k + 1 keeps the second character inside the
            // text.
            for (std::size_t k = 0; k + 1 < tokens.size(); k += 3) {
                if (tokens[k] != ' ' && tokens[k + 1] != ' ' && tokens[k] != '?') ++bytes;
            }
        }
        // lines, bytes and code_file describe the file on disk. Unless it was written they are 0,
        // 0 and null, even when a listing exists in memory. Names and texts pass through
        // JsonString, as a path may hold backslashes or quotes.
        result.json << "{\"file\":" << JsonString(source) << ",\"status\":" << result.status
                    << ",\"written\":" << (written ? "true" : "false")
                    << ",\"code_file\":" << (written ? JsonString(codeFile) : "null")
                    << ",\"errors\":" << errors
                    << ",\"lines\":" << (written ? assembler.CodeListing.size() : 0)
                    << ",\"bytes\":" << (written ? bytes : 0)
                    << ",\"outcome\":" << JsonString(result.outcome) << "}\n";
    };

    std::string error;
    // The lines go straight into this file's copy, and so does the code page flag, so the encoding
    // found for one source has no influence on the next.
    if (!common::ReadTextLines(source, assembler.SourceText, error, &assembler.sourceCp1251)) {
        result.messages << "quillet-cli: " << error << '\n';
        result.status = 2;
        result.outcome = cli->outcomeUnreadable;
        summary(false, "", 0);
        return;
    }
    // Must be set before the compilation: until then the window reports zero lines and empty
    // texts. It also has to stay valid for ErrorBlocks, which looks up whole source lines
    // afterwards.
    window.source = &assembler.SourceText;

    const bool success = translation::FullCompilation(assembler);
    // These texts go directly to standard output and before success is examined, so they are
    // printed for a program with errors too.
    if (options.preprocessed) {
        std::cout << "=== " << source << ": " << cli->preprocessedHeader << '\n';
        for (const std::string& line : assembler.PreprocessedText) std::cout << line << '\n';
    }
    if (options.pass1) {
        std::cout << "=== " << source << ": " << cli->pass1Header << '\n';
        for (const std::string& line : assembler.Pass1Text) std::cout << line << '\n';
    }
    window.Print(result.messages, !success);
    // Warnings leave the status alone: a program translated with warnings still ends in 0.
    for (const std::string& warning : assembler.Warnings) result.messages << warning << '\n';
    const std::vector<HeadlessWindow::ErrorBlock> blocks = window.ErrorBlocks();
    if (options.json) {
        // One object per error, in the order of the list. The summary is appended later and so
        // closes the file's output.
        for (const HeadlessWindow::ErrorBlock& b : blocks) {
            result.json << "{\"file\":" << JsonString(source) << ",\"line\":" << b.line
                        << ",\"source\":" << JsonString(b.source)
                        << ",\"message\":" << JsonString(b.message) << "}\n";
        }
    }
    if (!success) {
        // The count passed on equals the number of error objects written above, since both come
        // from the same blocks.
        result.status = 1;
        result.outcome = cli->outcomeErrors;
        summary(false, "", blocks.size());
        return;
    }
    // The translation succeeded but produced no code. This counts as status 1, and a code file
    // from an earlier run is left untouched.
    if (assembler.CodeListing.empty()) {
        result.messages << translation::Text(assembler.language, translation::TextId::NothingToSave)
                        << '\n';
        result.status = 1;
        result.outcome = cli->outcomeNothing;
        summary(false, "", 0);
        return;
    }

    std::string output = options.output;
    // Only the last extension is replaced, and the folder stays: "src/a.b.ASM" gives
    // "src/a.b.COD". A name without an extension gets .COD added.
    if (output.empty()) output = fs::path(source).replace_extension(".COD").string();
    // Replaced whole, without waiting for the disk: the code file is made again from its
    // source at once, as a compiler's output is (the wait was most of a small file's time).
    if (!common::WriteTextLines(output, assembler.CodeListing, error, false)) {
        result.messages << "quillet-cli: " << error << '\n';
        result.status = 2;
        result.outcome = cli->outcomeUnwritable;
        summary(false, "", 0);
        return;
    }
    // status keeps its initial 0 here; the outcome carries the name actually used, whether given
    // by -o or derived.
    result.outcome = Fill(cli->outcomeWritten, {output});
    summary(true, output, 0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The language first, so that every message, a usage error's too, speaks it.
    std::string badLanguage;
    // The bound i + 1 < argc leaves a --lang at the very end unread here; the second loop reports
    // its missing value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--lang") continue;
        // The increment steps over the value, so it is not itself examined as an option. With
        // several --lang the last valid one wins: "--lang ru --lang en" ends in English.
        const std::string value = argv[++i];
        if (value == "en") {
            cli = &kEnglish;
            options.language = translation::Language::English;
            // Three places hold a language: cli for the command's texts, options for the
            // translation, and this setting for the common helpers. They are changed together, or
            // one run would mix languages.
            common::SetLanguage(common::Language::English);
        } else if (value == "ru") {
            cli = &kRussian;
            options.language = translation::Language::Russian;
            common::SetLanguage(common::Language::Russian);
        } else {
            badLanguage = value;
        }
    }
    // Checked after the loop, so the complaint appears in the last valid language given, or in
    // English if there was none. A later correct --lang does not cancel a wrong one.
    if (!badLanguage.empty()) return UsageError(Fill(cli->badLanguage, {badLanguage}));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help ends the run at once with status 0 and goes to standard output. Errors in arguments
        // that stand before it are still reported first.
        if (arg == "-h" || arg == "--help") {
            std::cout << cli->usage;
            return 0;
        }
        if (arg == "--lang") {
            if (i + 1 >= argc) return UsageError(Fill(cli->needsValue, {arg}));
            // The first loop has dealt with the value. Without this step "ru" or "en" would be
            // taken for a source file.
            ++i;
            continue;
        }
        if (arg == "-o" || arg == "--tables") {
            if (i + 1 >= argc) return UsageError(Fill(cli->needsValue, {arg}));
            if (arg == "-o") {
                // The next argument is taken whatever it looks like, so a name that begins with
                // '-' can be given as a value.
                options.output = argv[++i];
            } else {
                options.tables = argv[++i];
                options.haveTables = true;
            }
        } else if (arg == "--preprocessed") {
            options.preprocessed = true;
        } else if (arg == "--pass1") {
            options.pass1 = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--rv64") {
            options.bitMode = 64;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone "-" through to the sources, where it is an ordinary file
            // name.
            return UsageError(Fill(cli->unknownOption, {arg}));
        } else {
            options.sources.push_back(arg);
        }
    }
    if (options.sources.empty()) return UsageError(cli->noSource);
    // With one -o name for several sources, each code file would replace the one before it.
    if (!options.output.empty() && options.sources.size() > 1) {
        return UsageError(cli->oneSourceOnly);
    }
    try {
        Assembler tables;
        tables.language = options.language;
        if (!LoadTables(tables, options)) return 2;
        int status = 0;
        const bool several = options.sources.size() > 1;
        for (const std::string& source : options.sources) {
            FileResult result;
            // Caught for each file separately, so an exception in one source gives it status 2 and
            // the remaining sources are still translated.
            try {
                Translate(tables, options, source, result);
            } catch (const std::exception& e) {
                result.messages << "quillet-cli: " << e.what() << '\n';
                result.status = 2;
                result.outcome = cli->outcomeFailed;
            }
            // Translate may have printed the preprocessed or pass 1 text. Flushing it first keeps
            // it ahead of the messages when both streams go to the same terminal.
            std::cout.flush();
            if (options.json) {
                // A failure outside the translation (an exception) still gives its summary.
                if (result.json.str().empty()) {
                    result.json << "{\"file\":" << JsonString(source)
                                << ",\"status\":" << result.status
                                << ",\"written\":false,\"code_file\":null,\"errors\":0,"
                                   "\"lines\":0,\"bytes\":0,\"outcome\":"
                                << JsonString(result.outcome + ": " + result.messages.str())
                                << "}\n";
                }
                std::cout << result.json.str();
                std::cout.flush();
                // The largest status wins regardless of order: files ending in 0, 2 and 1 give 2.
                status = std::max(status, result.status);
                continue;
            }
            // Printed before the messages, although the outcome was settled after them; this is
            // what the buffering in FileResult makes possible.
            if (several) std::cerr << "=== " << source << ": " << result.outcome << '\n';
            std::cerr << result.messages.str();
            status = std::max(status, result.status);
        }
        return status;
    } catch (const std::exception& e) {
        // Reached by exceptions from outside the per-file part, such as one thrown while the
        // tables are loaded.
        std::cerr << "quillet-cli: " << e.what() << '\n';
        return 2;
    }
}
