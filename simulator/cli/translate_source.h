// Assembly submissions (.ASM) for the grader: translated by quillet-cli, run as a child process
// (no shell), exactly as the teacher would run it by hand; the simulator links nothing of the
// assembler. The child works in the grader's working folder, so it finds its tables as it
// always does (change.txt and pseudo.txt there, Instr_Set.txt in ../info/, else the shipped
// copies).
#pragma once

#include <string>

#include "simulator/machine/texts.h"

namespace headless {

// True for a file the assembler takes: .ASM or .S in either case.
bool IsSourceFile(const std::string& path);

// quillet-cli beside this program (an installed tree), in the build tree's assembler/cli beside
// simulator/cli, or on PATH. Empty when it is nowhere.
std::string FindQuilletCli();

struct SourceTranslation {
    int status = 2;        // quillet-cli's: 0 written, 1 errors in the program, 2 not translated
    std::string messages;  // what it printed (its error list), cut to a few kilobytes
};

// Translates `source` into the code file `code` with the quillet-cli at `quilletCli`.
SourceTranslation TranslateSource(const std::string& quilletCli, const std::string& source,
                                  const std::string& code, machine::Language language);

// A folder of its own for the code files of one grading, removed with everything in it when
// the object goes.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }  // empty when none could be made

  private:
    std::string path_;
};

}  // namespace headless
