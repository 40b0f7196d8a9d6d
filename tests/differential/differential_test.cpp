// The same programs run by qemu-riscv32 (built with GNU as and ld for Linux) and by our tools
// (quillet-cli, then orvanta-cli --services --json): the same output, standard output and error
// together, and the same exit code. The source of each program (programs/*.s) is written in what
// both assemblers accept; GNU as gets the entry symbol put before it. Programs whose name ends in
// "_m" use multiply and divide and run with --m, when both of our tools know those instructions.
// Skipped where qemu-riscv32 or the RISC-V binutils are not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/examples.h"

namespace {

namespace fs = std::filesystem;

const std::string kQuillet = QUILLET_CLI;
const std::string kOrvanta = ORVANTA_CLI;
const std::string kPrograms = std::string(SOURCE_DIR) + "/tests/differential/programs";
const std::string kTables = std::string(SOURCE_DIR) + "/data";

bool Installed(const std::string& command) {
    return examples::RunCommand("command -v " + command + " >/dev/null 2>&1").status == 0;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a JSON string field as orvanta-cli writes it (escapes \" \\ and \u00XX only).
bool JsonStringField(const std::string& json, const std::string& key, std::string& value) {
    const std::string start = "\"" + key + "\": \"";
    size_t at = json.find(start);
    if (at == std::string::npos) return false;
    value.clear();
    for (at += start.size(); at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            value += json[at];
        } else if (json[at + 1] == 'u') {
            value += static_cast<char>(std::stoi(json.substr(at + 2, 4), nullptr, 16));
            at += 5;
        } else {
            value += json[++at];
        }
    }
    return at < json.size();
}

struct Outcome {
    std::string output;
    int exitCode = -1;
};

Outcome RunQemu(const std::string& source, const std::string& dir, const std::string& name) {
    const std::string base = dir + "/gnu_" + name;
    WriteText(base + ".s", ".globl _start\n_start:\n" + ReadText(source));
    const auto built =
        examples::RunCommand("riscv64-unknown-elf-as -march=rv32im -mabi=ilp32 -o " + base + ".o " +
                             base + ".s 2>&1 && " + "riscv64-unknown-elf-ld -m elf32lriscv -o " +
                             base + " " + base + ".o 2>&1");
    EXPECT_EQ(built.status, 0) << built.out;
    const auto run = examples::RunCommand("qemu-riscv32 " + base + " 2>&1 </dev/null");
    return {run.out, run.status};
}

Outcome RunOurs(const std::string& source, const std::string& dir, const std::string& name,
                const std::string& options) {
    const std::string base = dir + "/ours_" + name;
    WriteText(base + ".ASM", ReadText(source));
    const auto assembled = examples::RunCommand(kQuillet + " --tables " + kTables + " -o " + base +
                                                ".COD " + base + ".ASM 2>&1");
    EXPECT_EQ(assembled.status, 0) << assembled.out;
    const auto run = examples::RunCommand(kOrvanta + " --services --json" + options + " " + base +
                                          ".COD </dev/null");
    Outcome o;
    EXPECT_TRUE(JsonStringField(run.out, "output", o.output)) << run.out;
    const size_t code = run.out.find("\"exit_code\": ");
    EXPECT_NE(code, std::string::npos) << run.out;
    if (code != std::string::npos) o.exitCode = std::stoi(run.out.substr(code + 13));
    EXPECT_EQ(run.status, 0) << run.out;
    return o;
}

TEST(Differential, OurToolsWriteWhatQemuWritesAndExitAlike) {
    if (!Installed("qemu-riscv32") || !Installed("riscv64-unknown-elf-as") ||
        !Installed("riscv64-unknown-elf-ld"))
        GTEST_SKIP() << "qemu-riscv32 or the RISC-V binutils are not installed";
    // Multiply and divide: orvanta-cli runs them with --m, and quillet-cli must know them.
    const bool withM =
        examples::RunCommand(kOrvanta + " --help").out.find("\n  --m ") != std::string::npos;
    const std::string dir = examples::TempDir("differential_test");
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(kPrograms)) {
        if (entry.path().extension() != ".s") continue;
        const std::string name = entry.path().stem().string();
        const bool needsM = name.size() > 2 && name.substr(name.size() - 2) == "_m";
        if (needsM && !withM) continue;
        SCOPED_TRACE(name);
        const Outcome qemu = RunQemu(entry.path().string(), dir, name);
        const Outcome ours = RunOurs(entry.path().string(), dir, name, needsM ? " --m" : "");
        EXPECT_EQ(ours.output, qemu.output);
        EXPECT_EQ(ours.exitCode, qemu.exitCode);
        ++compared;
    }
    EXPECT_GE(compared, 6);
    fs::remove_all(dir);
}

}  // namespace
