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
#include "common/textfile.h"

namespace {

namespace fs = std::filesystem;
using translation::Assembler;

constexpr const char* Usage =
    "usage: quillet-cli [-o FILE.COD] [--tables DIR] [--preprocessed] [--pass1] FILE.ASM...\n"
    "  Translates each FILE.ASM and writes its code listing to FILE.COD beside it. With\n"
    "  several files, a line \"=== FILE.ASM: ...\" names each file and its outcome before\n"
    "  its messages.\n"
    "  -o FILE.COD      write the code file here instead (one source file only)\n"
    "  --tables DIR     read change.txt, pseudo.txt and Instr_Set.txt from DIR; each must be\n"
    "                   there. Without it: change.txt and pseudo.txt from the working\n"
    "                   directory, Instr_Set.txt from ../info/, and a file missing there from\n"
    "                   the copy shipped with the program (with a note)\n"
    "  --preprocessed   print the preprocessed text to standard output, after a header line\n"
    "  --pass1          print the pass 1 text to standard output, after a header line\n"
    "  -h, --help       print this text\n"
    "Exit status (the largest over the files): 0 translated, 1 errors in the program (no\n"
    "code file written), 2 usage error or a file that cannot be read or written.\n";

// The window interface of a program without windows: the source lines come from the file;
// the error list and the message boxes are kept in order, to be printed at the end.
class HeadlessWindow final : public translation::SourceWindow {
  public:
    struct Output {
        bool box;
        std::string text;
    };
    std::vector<std::string> source;
    std::vector<Output> output;

    std::string SourceLine(int n) override {
        return n >= 1 && n <= static_cast<int>(source.size()) ? source[n - 1] : std::string();
    }
    void AppendErrorLine(const std::string& line) override { output.push_back({false, line}); }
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
    void ErrorBox(const std::string& text) override { output.push_back({true, "error: " + text}); }
    void WarningBox(const std::string& text) override {
        output.push_back({true, "warning: " + text});
    }
    void InformationBox(const std::string& text) override { output.push_back({true, text}); }
    bool ConfirmationBox(const std::string& text) override {
        output.push_back({true, text + " (no)"});
        return false;
    }

    // The boxes, and the error list too when the compilation failed.
    void Print(std::ostream& out, bool withErrorList) const {
        for (const Output& o : output) {
            if (o.box || withErrorList) out << o.text << '\n';
        }
    }
};

struct Options {
    std::vector<std::string> sources;
    std::string output;
    std::string tables;
    bool haveTables = false;
    bool preprocessed = false;
    bool pass1 = false;
};

int UsageError(const std::string& message) {
    std::cerr << "quillet-cli: " << message << '\n' << Usage;
    return 2;
}

// Where a table is read from. With --tables DIR it must be DIR/name. Otherwise the desktop
// program's place, and the copy shipped with the program when that file does not exist (with
// a note). False with a message naming what is missing.
bool TablePath(const Options& options, const std::string& name, const std::string& usualPlace,
               std::string& path) {
    std::error_code ec;
    if (options.haveTables) {
        path = (fs::path(options.tables) / name).string();
        if (fs::is_regular_file(path, ec)) return true;
        std::cerr << "quillet-cli: --tables " << options.tables << ": " << path << " not found\n";
        return false;
    }
    const std::string wanted = (fs::path(usualPlace) / name).string();
    if (fs::is_regular_file(wanted, ec)) {
        path = wanted;
        return true;
    }
    const std::string shipped = common::ShippedDataFolder(common::ExecutableFolder(), name);
    if (shipped.empty()) {
        std::cerr << "quillet-cli: " << wanted << " not found, and no copy of " << name
                  << " is shipped beside the program\n";
        return false;
    }
    path = (fs::path(shipped) / name).string();
    std::cerr << "quillet-cli: note: " << wanted << " not found; using " << path << '\n';
    return true;
}

// Loads the three tables once; every file is translated with a copy of them.
bool LoadTables(Assembler& tables, const Options& options) {
    if (options.haveTables) {
        std::error_code ec;
        if (!fs::is_directory(options.tables, ec)) {
            std::cerr << "quillet-cli: --tables " << options.tables << ": no such folder\n";
            return false;
        }
    }
    std::string change, pseudo, instructions;
    if (!TablePath(options, "change.txt", ".", change) ||
        !TablePath(options, "pseudo.txt", ".", pseudo) ||
        !TablePath(options, "Instr_Set.txt", "../info", instructions)) {
        return false;
    }
    HeadlessWindow window;
    tables.window = &window;
    bool ok = translation::LoadSubstitutionFile(tables, change);
    if (!ok) std::cerr << "quillet-cli: cannot read " << change << '\n';
    if (ok && !translation::LoadPseudoOpFile(tables, pseudo)) {
        std::cerr << "quillet-cli: cannot read " << pseudo << '\n';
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
            translation::LoadInstructionSet(tables.instructionSetTable, lines, messages);
            for (const std::string& m : messages) std::cerr << "quillet-cli: " << m << '\n';
        }
    }
    window.Print(std::cerr, false);
    tables.window = &translation::NullWindow();
    return ok;
}

// One file: its status, what it prints to standard error, and a short word on the outcome.
struct FileResult {
    int status = 0;
    std::string outcome;
    std::ostringstream messages;
};

void Translate(const Assembler& tables, const Options& options, const std::string& source,
               FileResult& result) {
    HeadlessWindow window;
    Assembler assembler = tables;
    assembler.window = &window;

    std::string error;
    if (!common::ReadTextLines(source, assembler.SourceText, error)) {
        result.messages << "quillet-cli: " << error << '\n';
        result.status = 2;
        result.outcome = "cannot be read";
        return;
    }
    window.source = assembler.SourceText;

    const bool success = translation::FullCompilation(assembler);
    if (options.preprocessed) {
        std::cout << "=== " << source << ": preprocessed text\n";
        for (const std::string& line : assembler.PreprocessedText) std::cout << line << '\n';
    }
    if (options.pass1) {
        std::cout << "=== " << source << ": pass 1 text\n";
        for (const std::string& line : assembler.Pass1Text) std::cout << line << '\n';
    }
    window.Print(result.messages, !success);
    if (!success) {
        result.status = 1;
        result.outcome = "errors, no code file written";
        return;
    }
    if (assembler.CodeListing.empty()) {
        result.messages << "Нечего сохранять!\n";
        result.status = 1;
        result.outcome = "nothing to save";
        return;
    }

    std::string output = options.output;
    if (output.empty()) output = fs::path(source).replace_extension(".COD").string();
    if (!common::WriteTextLines(output, assembler.CodeListing, error)) {
        result.messages << "quillet-cli: " << error << '\n';
        result.status = 2;
        result.outcome = "the code file cannot be written";
        return;
    }
    result.outcome = output + " written";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "-o" || arg == "--tables") {
            if (i + 1 >= argc) return UsageError(arg + " needs a value");
            if (arg == "-o") {
                options.output = argv[++i];
            } else {
                options.tables = argv[++i];
                options.haveTables = true;
            }
        } else if (arg == "--preprocessed") {
            options.preprocessed = true;
        } else if (arg == "--pass1") {
            options.pass1 = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg);
        } else {
            options.sources.push_back(arg);
        }
    }
    if (options.sources.empty()) return UsageError("no source file given (FILE.ASM)");
    if (!options.output.empty() && options.sources.size() > 1) {
        return UsageError(
            "-o takes one source file only; without it each code file is "
            "written beside its source");
    }
    try {
        Assembler tables;
        if (!LoadTables(tables, options)) return 2;
        int status = 0;
        const bool several = options.sources.size() > 1;
        for (const std::string& source : options.sources) {
            FileResult result;
            try {
                Translate(tables, options, source, result);
            } catch (const std::exception& e) {
                result.messages << "quillet-cli: " << e.what() << '\n';
                result.status = 2;
                result.outcome = "failed";
            }
            std::cout.flush();
            if (several) std::cerr << "=== " << source << ": " << result.outcome << '\n';
            std::cerr << result.messages.str();
            status = std::max(status, result.status);
        }
        return status;
    } catch (const std::exception& e) {
        std::cerr << "quillet-cli: " << e.what() << '\n';
        return 2;
    }
}
