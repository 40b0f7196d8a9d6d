// quillet-cli as a user runs it: every example assembles to its golden code file and runs in
// orvanta-cli to its expected registers; programs with mistakes give their error lines and no
// code file; compressed lines give the GNU assembler's bytes; options, tables and exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/support/examples.h"

namespace {

namespace fs = std::filesystem;

const std::string kQuillet = QUILLET_CLI;
const std::string kOrvanta = ORVANTA_CLI;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples";
const std::string kData = std::string(SOURCE_DIR) + "/data";
const std::string kFixtures = FIXTURES_DIR;

std::string TempDir() {
    return examples::TempDir("quillet_cli_test");
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The bytes a code file puts in memory, lowest address first.
std::string MemoryBytes(const std::string& cod) {
    std::string bytes;
    std::istringstream lines(cod);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line.substr(0, line.find('#')));
        std::vector<std::string> pairs;
        std::string token;
        while (tokens >> token) pairs.push_back(token);
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
            bytes += static_cast<char>(std::stoi(*it, nullptr, 16));
        }
    }
    return bytes;
}

TEST(QuilletCli, EveryExampleAssemblesToItsCodeFileAndRunsToItsExpectedRegisters) {
    const auto all = examples::Load(kExamples);
    ASSERT_GE(all.size(), 11u);
    for (const auto& e : all) {
        SCOPED_TRACE(e.name);
        const std::string cod = TempDir() + "/" + e.name + ".COD";
        const auto assembled = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + cod +
                                                    " " + e.asmPath + " 2>&1");
        ASSERT_EQ(assembled.status, 0) << assembled.out;
        EXPECT_EQ(ReadBytes(cod), ReadBytes(e.codPath));

        const auto run = examples::RunCommand(kOrvanta + " --json" + e.options + " " + cod);
        const auto final = examples::ParseJson(run.out);
        EXPECT_EQ(final.state, e.state);
        EXPECT_EQ(final.error, e.error);
        ASSERT_EQ(final.regs.size(), 32u) << run.out;
        for (const auto& [name, value] : e.values) {
            if (name == "pc") {
                EXPECT_EQ(final.pc, value);
            } else {
                EXPECT_EQ(final.regs[std::stoul(name.substr(1))], value) << name;
            }
        }
    }
}

// "# errors on lines: 3, 7" at the head of a fixture: the lines quillet-cli must report.
std::set<int> ExpectedErrorLines(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::set<int> lines;
    while (std::getline(in, line)) {
        if (line.rfind("# errors on lines:", 0) != 0) continue;
        std::istringstream numbers(line.substr(18));
        std::string n;
        while (std::getline(numbers, n, ',')) lines.insert(std::stoi(n));
    }
    return lines;
}

std::set<int> ReportedErrorLines(const std::string& text) {
    const std::string head = "Ошибка в строке ";
    std::set<int> lines;
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        lines.insert(std::stoi(text.substr(at + head.size())));
    }
    return lines;
}

TEST(QuilletCli, ProgramsWithMistakesReportTheirLinesAndWriteNoCodeFile) {
    int checked = 0;
    for (const auto& file : fs::directory_iterator(kFixtures)) {
        if (file.path().extension() != ".ASM") continue;
        const std::set<int> expected = ExpectedErrorLines(file.path().string());
        if (expected.empty()) continue;
        SCOPED_TRACE(file.path().filename().string());
        const std::string cod = TempDir() + "/" + file.path().stem().string() + ".COD";
        fs::remove(cod);
        const auto run = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + cod + " " +
                                              file.path().string() + " 2>&1");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(ReportedErrorLines(run.out), expected) << run.out;
        EXPECT_FALSE(fs::exists(cod));
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST(QuilletCli, ErrorBlocksAppearAsTheErrorListShowsThem) {
    const auto run = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + TempDir() +
                                          "/x.COD " + kFixtures + "/li_error.ASM 2>&1");
    EXPECT_NE(
        run.out.find(
            "Ошибка в строке 4:\n        LI T0, 12Z\nнедопустимая const: \"12Z\"\n----------\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Ошибки в операндах"), std::string::npos);
    EXPECT_EQ(run.out.find("Ошибок нет"), std::string::npos);
}

TEST(QuilletCli, CompressedLinesGiveTheGnuAssemblersBytes) {
    if (examples::RunCommand("riscv64-unknown-elf-as --version >/dev/null 2>&1").status != 0) {
        GTEST_SKIP() << "riscv64-unknown-elf-as is not installed";
    }
    const std::string dir = TempDir();
    const auto ours = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + dir +
                                           "/c.COD " + kFixtures + "/compressed.ASM 2>&1");
    ASSERT_EQ(ours.status, 0) << ours.out;

    const auto gnu = examples::RunCommand(
        "cd " + dir + " && riscv64-unknown-elf-as -march=rv64gc -mno-relax -o c.o " + kFixtures +
        "/compressed.ASM 2>&1 && riscv64-unknown-elf-objcopy -O binary -j .text c.o c.bin 2>&1");
    ASSERT_EQ(gnu.status, 0) << gnu.out;
    const std::string expected = ReadBytes(dir + "/c.bin");
    const std::string actual = MemoryBytes(ReadBytes(dir + "/c.COD"));
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); i += 2) {
        EXPECT_EQ(actual.substr(i, 2), expected.substr(i, 2)) << "at byte " << i;
    }
}

TEST(QuilletCli, ExitStatusesAndMessages) {
    const std::string dir = TempDir();
    const std::string good = WriteFile("good.ASM", "ADDI X1, X0, 1\r\nECALL\r\n");
    struct Case {
        std::string args;
        int status;
        std::string out;  // a piece of standard output and error
    } cases[] = {
        {"", 2, "usage: quillet-cli"},
        {"--bogus " + good, 2, "unknown option --bogus"},
        {"-o", 2, "-o needs a value"},
        {good + " " + good, 2, "one source file only"},
        {"--help", 0, "usage: quillet-cli"},
        {"/no/such/file.ASM", 2, "/no/such/file.ASM"},
        {"--tables " + kData + " -o /no/such/dir/x.COD " + good, 2, "/no/such/dir/x.COD"},
        {"--tables " + kData + " " + WriteFile("empty.ASM", "# nothing\r\n"), 1,
         "Нечего сохранять!"},
        {"--tables " + kData + " --preprocessed --pass1 -o " + dir + "/g.COD " + good, 0,
         "ADDI X1, X0, 1 # Line 1\nECALL  # Line 2\n"},
        {"--tables " + kData + " --pass1 -o " + dir + "/g.COD " + good, 0, "  # Line 2; PC=4\n"},
    };
    for (const auto& c : cases) {
        const auto run = examples::RunCommand(kQuillet + " " + c.args + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.args << "\n" << run.out;
    }
}

TEST(QuilletCli, WritesBesideTheSourceInWindows1251WithCrLf) {
    const std::string dir = TempDir() + "/beside";
    fs::create_directories(dir);
    std::ofstream(dir + "/prog.asm", std::ios::binary) << "addi x1, x0, 1\nli x5, 0x12345678\n";
    const auto run =
        examples::RunCommand(kQuillet + " --tables " + kData + " " + dir + "/prog.asm 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(ReadBytes(dir + "/prog.COD"),
              "00 10 00 93 # Line 1; PC=0\r\n"
              "12 34 52 B7 # LI 1 # Line 2; PC=4\r\n"
              "67 82 82 93 # LI 2 # Line 2; PC=8\r\n");
}

TEST(QuilletCli, TablesComeFromTheWorkingDirectoryOrTheShippedCopies) {
    const std::string work = TempDir() + "/work";
    fs::create_directories(work);
    std::ofstream(work + "/prog.ASM", std::ios::binary) << "ADDI ACC, X0, 7\r\nECALL\r\n";
    const std::string cd = "cd " + work + " && " + kQuillet + " prog.ASM 2>&1";

    // No tables beside it: all three from the shipped copies, with a note each.
    fs::remove(work + "/change.txt");
    auto run = examples::RunCommand(cd);
    EXPECT_EQ(run.status, 1) << run.out;  // ACC is no register without its substitution
    EXPECT_NE(run.out.find("change.txt not found; using " + kData + "/change.txt"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("../info/Instr_Set.txt not found; using"), std::string::npos) << run.out;

    // change.txt of the working directory is read first.
    std::ofstream(work + "/change.txt", std::ios::binary) << "ACC=X10\r\n";
    run = examples::RunCommand(cd);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("change.txt not found"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(work + "/prog.COD").substr(0, 12), "00 70 05 13 ");

    // --tables DIR takes all three from DIR.
    run = examples::RunCommand("cd " + work + " && " + kQuillet + " --tables " + kData +
                               " prog.ASM 2>&1");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out.find("not found"), std::string::npos) << run.out;
}

}  // namespace
