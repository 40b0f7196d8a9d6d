// orvanta-cli --check CHECKS.toml [--gradebook FILE.csv] [-j N] FILE...: reads the checks file
// (a bad one is refused before anything runs), grades every file, prints one JSON line per
// file in the order given, and writes the gradebook.
#pragma once

#include <string>
#include <vector>

#include "simulator/machine/texts.h"

namespace headless {

struct GradeCommand {
    std::string checksPath;
    std::string gradebookPath;  // empty: no gradebook
    int threads = 0;            // 0: one per core
    std::vector<std::string> files;
};

// Returns the exit status: 0 every check of every file passed, 1 some check failed, 2 the
// checks file, a submission or the gradebook could not be read or written. `language` is the
// command's own (the checks file's messages), `machineLanguage` that of the runs' faults.
int RunGradeCommand(const GradeCommand& command, machine::Language language,
                    machine::Language machineLanguage);

}  // namespace headless
