// quillet-cli: the assembler without windows. Runs the full compilation of one .ASM file and
// writes its code listing as a .COD file; errors go to standard error as the error list shows
// them.
//
// Exit status: 0 translated and written; 1 the program has errors (no code file written);
// 2 usage error, or a file that cannot be read or written.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"

namespace {

namespace fs = std::filesystem;
using translation::Assembler;

constexpr const char* Usage =
    "usage: quillet-cli [-o FILE.COD] [--tables DIR] [--preprocessed] [--pass1] FILE.ASM\n"
    "  Translates FILE.ASM and writes its code listing to FILE.COD beside it.\n"
    "  -o FILE.COD      write the code file here instead\n"
    "  --tables DIR     read change.txt, pseudo.txt and Instr_Set.txt from DIR (default:\n"
    "                   change.txt and pseudo.txt from the working directory, Instr_Set.txt\n"
    "                   from ../info/; a missing file is taken from the copy shipped with\n"
    "                   the build)\n"
    "  --preprocessed   print the preprocessed text to standard output\n"
    "  --pass1          print the pass 1 text to standard output\n"
    "Exit status: 0 translated, 1 errors in the program (no code file written),\n"
    "2 usage error or a file that cannot be read or written.\n";

// The window interface of a program without windows: the source lines come from the file;
// the error list and the message boxes are kept in order, for standard error at the end.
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
    void Print(bool withErrorList) const {
        for (const Output& o : output) {
            if (o.box || withErrorList) std::cerr << o.text << '\n';
        }
    }
};

struct Options {
    std::string source;
    std::string output;
    std::string tables;
    bool preprocessed = false;
    bool pass1 = false;
};

int UsageError(const std::string& message) {
    std::cerr << "quillet-cli: " << message << '\n' << Usage;
    return 2;
}

// Where a table is read from: DIR/name with --tables, otherwise the desktop program's place;
// the shipped copy when that file does not exist (with a note).
std::string TablePath(const Options& options, const std::string& name,
                      const std::string& usualPlace) {
    const fs::path wanted =
        options.tables.empty() ? fs::path(usualPlace) / name : fs::path(options.tables) / name;
    std::error_code error;
    if (fs::is_regular_file(wanted, error)) return wanted.string();
    const fs::path shipped = fs::path(QUILLET_DATA_DIR) / name;
    std::cerr << "quillet-cli: note: " << wanted.string() << " not found; using "
              << shipped.string() << '\n';
    return shipped.string();
}

bool LoadTables(Assembler& assembler, HeadlessWindow& window, const Options& options) {
    const std::string change = TablePath(options, "change.txt", ".");
    const std::string pseudo = TablePath(options, "pseudo.txt", ".");
    const std::string instructions = TablePath(options, "Instr_Set.txt", "../info");
    bool ok = translation::LoadSubstitutionFile(assembler, change);
    if (!ok) std::cerr << "quillet-cli: cannot read " << change << '\n';
    if (ok && !translation::LoadPseudoOpFile(assembler, pseudo)) {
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
            translation::LoadInstructionSet(assembler.instructionSetTable, lines, messages);
            for (const std::string& m : messages) std::cerr << "quillet-cli: " << m << '\n';
        }
    }
    if (!ok) window.Print(false);
    return ok;
}

int Run(const Options& options) {
    HeadlessWindow window;
    Assembler assembler;
    assembler.window = &window;

    std::string error;
    if (!common::ReadTextLines(options.source, assembler.SourceText, error)) {
        std::cerr << "quillet-cli: " << error << '\n';
        return 2;
    }
    window.source = assembler.SourceText;
    if (!LoadTables(assembler, window, options)) return 2;

    const bool success = translation::FullCompilation(assembler);
    if (options.preprocessed) {
        for (const std::string& line : assembler.PreprocessedText) std::cout << line << '\n';
    }
    if (options.pass1) {
        for (const std::string& line : assembler.Pass1Text) std::cout << line << '\n';
    }
    window.Print(!success);
    if (!success) return 1;
    if (assembler.CodeListing.empty()) {
        std::cerr << "Нечего сохранять!\n";
        return 1;
    }

    std::string output = options.output;
    if (output.empty()) output = fs::path(options.source).replace_extension(".COD").string();
    if (!common::WriteTextLines(output, assembler.CodeListing, error)) {
        std::cerr << "quillet-cli: " << error << '\n';
        return 2;
    }
    return 0;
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
            (arg == "-o" ? options.output : options.tables) = argv[++i];
        } else if (arg == "--preprocessed") {
            options.preprocessed = true;
        } else if (arg == "--pass1") {
            options.pass1 = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg);
        } else if (!options.source.empty()) {
            return UsageError("one source file only");
        } else {
            options.source = arg;
        }
    }
    if (options.source.empty()) return UsageError("no source file");
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "quillet-cli: " << e.what() << '\n';
        return 2;
    }
}
