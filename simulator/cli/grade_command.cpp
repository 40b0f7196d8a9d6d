/*
 * Carries a grading command through from the checks file to the exit status. Checks and gradebook
 * are opened first, so a failure in either returns 2 before a submission is graded. The setup then
 * gathers what the runs share, including a pointer to the local checks, which must live until
 * GradeAll returns.
 */
#include "simulator/cli/grade_command.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include "common/savefile.h"
#include "simulator/cli/checks_file.h"
#include "simulator/cli/gradebook.h"
#include "simulator/cli/grading.h"
#include "simulator/cli/translate_source.h"

namespace headless {

int RunGradeCommand(const GradeCommand& command, machine::Language language,
                    machine::Language machineLanguage) {
    ChecksFile checks;
    std::string error;
    if (!ReadChecksFile(command.checksPath, checks, error, language)) {
        std::cerr << "orvanta-cli: " << error << '\n';
        return 2;
    }
    // The gradebook is opened before the first run, so that a folder that cannot take it costs
    // no grading; it replaces the old file only once every row is written.
    common::SaveFile gradebook;
    const bool withGradebook = !command.gradebookPath.empty();
    if (withGradebook) {
        if (!gradebook.Open(command.gradebookPath, error)) {
            std::cerr << "orvanta-cli: " << error << '\n';
            return 2;
        }
        gradebook.Write(GradebookHeader(CheckColumns(checks)));
    }

    ScratchFolder scratch;
    GradingSetup setup;
    setup.checks = &checks;
    setup.language = machineLanguage;
    setup.commandLanguage = language;
    setup.scratchFolder = scratch.Path();
    // The search for quillet-cli is made once for all files, and skipped when none is a source
    // file.
    if (std::any_of(command.files.begin(), command.files.end(), IsSourceFile))
        setup.quilletCli = FindQuilletCli();
    // hardware_concurrency may return 0 when the number is unknown; the max turns that into one
    // thread.
    const int threads = command.threads > 0
                            ? command.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    int status = 0;
    // GradeAll calls this on the current thread in file order, so the streams and status need no
    // lock.
    GradeAll(setup, command.files, threads, [&](const SubmissionResult& result) {
        std::cout << SubmissionJson(result) << '\n';
        std::cout.flush();
        if (withGradebook) gradebook.Write(GradebookRow(result));
        // The worst status wins: 0, 2, 1 ends as 2.
        status = std::max(status, result.status);
    });
    if (withGradebook && !gradebook.Finish(error)) {
        std::cerr << "orvanta-cli: " << error << '\n';
        status = 2;
    }
    return status;
}

}  // namespace headless
