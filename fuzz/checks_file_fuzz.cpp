// Any bytes as a teacher's checks file (TOML): read, and when accepted, a small program graded
// against it. Nothing may crash, hang or read outside RAM; a refusal names a line.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "simulator/cli/checks_file.h"
#include "simulator/cli/grading.h"

namespace {

// Adds 10 down to 1 into a0 and stores the sum at 0x100.
const char* const kSum =
    "00 A0 02 93\r\n00 00 05 13\r\n00 55 05 33\r\nFF F2 82 93\r\nFE 02 9C E3\r\n"
    "10 A0 20 23\r\n00 00 00 73\r\n";

const std::string& SumFile() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("checks_file_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "sum.COD").string();
        std::ofstream(file, std::ios::binary) << kSum;
        return file;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    headless::ChecksFile checks;
    std::string error;
    if (!headless::ParseChecks(text, "fuzz.toml", checks, error, machine::Language::English)) {
        if (error.rfind("fuzz.toml, line ", 0) != 0) __builtin_trap();
        return 0;
    }
    // Short runs only: a checks file may ask for up to 2^40 cycles of a program that loops.
    if (checks.program.maxCycles > 100000) checks.program.maxCycles = 100000;
    headless::GradingSetup setup;
    setup.checks = &checks;
    const headless::SubmissionResult result = headless::GradeSubmission(setup, SumFile(), 0);
    if (result.passed + result.failed != static_cast<int>(result.checks.size())) __builtin_trap();
    return 0;
}
