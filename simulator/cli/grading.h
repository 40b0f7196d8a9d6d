// Grading: every submission (a code file, or an assembly source translated first) is run on a
// machine of its own once per checked run of the checks file, and each check is judged on what
// the run left. Submissions are graded on several threads; the results come back in the order
// of the files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simulator/cli/checks_file.h"
#include "simulator/machine/texts.h"

namespace headless {

struct CheckResult {
    std::string name;  // the check's name, after its case's name ("negative: a0")
    bool ok = false;
    std::string seen;      // JSON: what the run left (null when the submission did not run)
    std::string expected;  // JSON: what the check wants
};

// How one run of a submission ended.
struct RunSummary {
    std::string name;  // the case's name; empty outside any case
    std::string state = "NoProgram";
    uint64_t cycles = 0;
    bool stopped = false;  // stopped at max_cycles: a program that would not end
    std::string error;     // the fault, or the cycle limit; empty after a normal end
};

struct SubmissionResult {
    std::string file;
    int status = 2;     // 0 every check passed, 1 a check failed, 2 the file could not be read
    std::string error;  // why it did not run (unreadable, not translated, not loaded)
    std::vector<RunSummary> runs;
    std::vector<CheckResult> checks;
    int passed = 0;
    int failed = 0;
};

// What every grading of one command shares.
struct GradingSetup {
    const ChecksFile* checks = nullptr;
    machine::Language language = machine::Language::Russian;         // the machine's texts
    machine::Language commandLanguage = machine::Language::English;  // the grader's own
    std::string quilletCli;     // for assembly sources; empty: none found
    std::string scratchFolder;  // where their code files go
};

// Grades one submission. `index` names its code file in the scratch folder.
SubmissionResult GradeSubmission(const GradingSetup& setup, const std::string& file, size_t index);

// Grades every file on `threads` threads, each with its own machines, and hands each result to
// `done` in the order of the files, as soon as it and all before it are ready.
void GradeAll(const GradingSetup& setup, const std::vector<std::string>& files, int threads,
              const std::function<void(const SubmissionResult&)>& done);

// One line of JSON: file, passed, failed, error, checks (name, ok, seen, expected), runs.
std::string SubmissionJson(const SubmissionResult& result);

// The column names of the checks, in order: a case's checks after the case's name.
std::vector<std::string> CheckColumns(const ChecksFile& checks);

}  // namespace headless
