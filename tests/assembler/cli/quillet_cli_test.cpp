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

// Each test runs the built commands through the shell and judges them from outside: by exit
// status, by the text they print and by the files they leave. In these cases 0 means translated, 1
// a source that gives no code and 2 a call or a file that cannot be used. Standard error is joined
// to the output so that messages can be checked, except where the simulator's JSON is parsed. The
// tests write below one temporary folder, and several clear old output before they check whether a
// file exists.
const std::string kQuillet = QUILLET_CLI;
const std::string kOrvanta = ORVANTA_CLI;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples";
const std::string kData = std::string(SOURCE_DIR) + "/data";
const std::string kFixtures = FIXTURES_DIR;
// The build tree: quillet-cli lies in its assembler/cli/.
const std::string kBuild = fs::path(kQuillet).parent_path().parent_path().parent_path().string();

std::string TempDir() {
    return examples::TempDir("quillet_cli_test");
}

// A file that cannot be opened gives an empty string, not an error, so a missing code file shows
// up as a difference in contents.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps CR LF and NUL bytes as given. The stream is a temporary that closes at the end
// of its statement, so the file is complete when a command reads it.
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
        // Pairs stand with the highest byte first, so going backwards gives little-endian order:
        // 00 10 00 93 is stored as 93 00 10 00. The number of pairs in a line is not fixed, which
        // lets shorter instructions through as well.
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

        // The file just assembled is run, not the golden one. The options are joined on without a
        // space, so a non-empty e.options must begin with one.
        const auto run = examples::RunCommand(kOrvanta + " --json" + e.options + " " + cod);
        const auto final = examples::ParseJson(run.out);
        EXPECT_EQ(final.state, e.state);
        EXPECT_EQ(final.error, e.error);
        // This must be fatal: the loop below indexes the registers without a bounds check.
        ASSERT_EQ(final.regs.size(), 32u) << run.out;
        for (const auto& [name, value] : e.values) {
            if (name == "pc") {
                EXPECT_EQ(final.pc, value);
            } else {
                // The number after the first letter is the index, x10 giving 10, so a value may be
                // named only pc or by x and a number.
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
        // 18 is the length of the heading up to and with the colon. stoi skips the space before a
        // number, so "3, 7" gives 3 and 7.
        std::istringstream numbers(line.substr(18));
        std::string n;
        while (std::getline(numbers, n, ',')) lines.insert(std::stoi(n));
    }
    return lines;
}

std::set<int> ReportedErrorLines(const std::string& text) {
    // Without --lang the messages are Russian, so this is the text to look for. stoi stops at the
    // colon after the number, and the set counts several errors on one line once.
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
        // The sets must be equal, so an error reported on a line the fixture does not name fails
        // as well as one left out.
        EXPECT_EQ(ReportedErrorLines(run.out), expected) << run.out;
        EXPECT_FALSE(fs::exists(cod));
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST(QuilletCli, ErrorBlocksAppearAsTheErrorListShowsThem) {
    const auto run = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + TempDir() +
                                          "/x.COD " + kFixtures + "/li_error.ASM 2>&1");
    // The block is matched whole, from its heading with the line number through the source line
    // and the cause to the closing rule, so a change in order or spacing shows.
    EXPECT_NE(
        run.out.find(
            "Ошибка в строке 4:\n        LI T0, 12Z\nнедопустимая const: \"12Z\"\n----------\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Ошибки в операндах"), std::string::npos);
    EXPECT_EQ(run.out.find("Ошибок нет"), std::string::npos);
}

TEST(QuilletCli, CompressedLinesGiveTheGnuAssemblersBytes) {
    if (examples::RunCommand("riscv64-unknown-elf-as --version 2>&1").status != 0) {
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
    // The comparison goes in steps of two because a compressed instruction is two bytes long; a
    // 4-byte one takes two steps. The sizes were found equal above, which keeps substr from
    // throwing.
    for (std::size_t i = 0; i < expected.size(); i += 2) {
        EXPECT_EQ(actual.substr(i, 2), expected.substr(i, 2)) << "at byte " << i;
    }
}

TEST(QuilletCli, ExitStatusesAndMessages) {
    const std::string dir = TempDir();
    const std::string good = WriteFile("good.ASM", "ADDI X1, X0, 1\r\nECALL\r\n");
    const std::string partial = TempDir() + "/partial";  // change.txt only
    fs::create_directories(partial);
    fs::copy_file(kData + "/change.txt", partial + "/change.txt",
                  fs::copy_options::overwrite_existing);
    struct Case {
        std::string args;
        int status;
        std::string out;  // a piece of standard output and error
    } cases[] = {
        {"", 2, "no source file given"},
        {"--bogus " + good, 2, "unknown option --bogus"},
        {"-o", 2, "-o needs a value"},
        {good + " --tables", 2, "--tables needs a value"},
        {"-o " + dir + "/x.COD " + good + " " + good, 2, "-o takes one source file only"},
        {"--help", 0, "usage: quillet-cli"},
        {"/no/such/file.ASM", 2, "/no/such/file.ASM"},
        {"--tables " + kData + " -o /no/such/dir/x.COD " + good, 2, "/no/such/dir/x.COD"},
        {"--tables " + kData + " -o " + dir + " " + good, 2, dir + ": it is a folder"},
        // --tables names what is missing; the shipped copies stand in only without it.
        {"--tables /no/such/dir " + good, 2, "--tables /no/such/dir: no such folder"},
        {"--tables " + partial + " " + good, 2, partial + "/pseudo.txt not found"},
        {"--tables " + kData + " " + WriteFile("empty.ASM", "# nothing\r\n"), 1,
         "Нечего сохранять!"},
        {"--tables " + kData + " --preprocessed --pass1 -o " + dir + "/g.COD " + good, 0,
         "=== " + good + ": preprocessed text\nADDI X1, X0, 1 # Line 1\nECALL  # Line 2\n=== " +
             good + ": pass 1 text\n"},
        {"--tables " + kData + " --pass1 -o " + dir + "/g.COD " + good, 0, "  # Line 2; PC=4\n"},
    };
    for (const auto& c : cases) {
        const auto run = examples::RunCommand(kQuillet + " " + c.args + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.args << "\n" << run.out;
    }
}

// A program larger than the simulator's 4096 bytes is written whole, exit status 0, with the
// warning on standard error in the language asked for; one that fits has none.
TEST(QuilletCli, AProgramBeyondTheSimulatorsRamIsWrittenWithAWarning) {
    const std::string dir = TempDir();
    std::string big;
    // 1024 instructions of 4 bytes fill the 4096 bytes exactly, so 1025 make the smallest program
    // of such instructions that is too large: 4100 bytes.
    for (int i = 0; i < 1025; ++i) big += "nop\r\n";
    const std::string source = WriteFile("big.ASM", big);
    struct Case {
        std::string lang;
        std::string warning;
    } cases[] = {
        {"", "Внимание: код и данные занимают 4100 байт, больше памяти симулятора (4096 байт)"},
        {"--lang en ",
         "Warning: the code and data take 4100 bytes, more than the simulator's "
         "memory (4096 bytes); the code file is written"},
    };
    for (const Case& c : cases) {
        fs::remove(dir + "/big.COD");
        const auto run = examples::RunCommand(kQuillet + " " + c.lang + "--tables " + kData +
                                              " -o " + dir + "/big.COD " + source + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(c.warning), std::string::npos) << run.out;
        const std::string cod = ReadBytes(dir + "/big.COD");
        EXPECT_EQ(MemoryBytes(cod).size(), 4100u);
    }
    const auto fits =
        examples::RunCommand(kQuillet + " --tables " + kData + " -o " + dir + "/small.COD " +
                             WriteFile("small.ASM", "nop\r\n") + " 2>&1");
    EXPECT_EQ(fits.status, 0);
    // A good single file with its tables given prints nothing at all, so any new note on this path
    // breaks the check.
    EXPECT_EQ(fits.out, "");
}

TEST(QuilletCli, SourcesWithNulBytesInvalidUtf8AndLongLinesAreTranslatedOrReported) {
    const std::string longComment(1000000, 'c');
    // The first source needs its length of 39 spelled out, since a string made from a plain
    // literal would end at the first NUL. One NUL lies in a comment; the other splits the mnemonic
    // ADD, which must be reported.
    struct Case {
        std::string name;
        std::string bytes;
        int status;
        std::string out;  // a piece of the messages, or of the code file when it is written
    } cases[] = {
        {"nul.ASM", std::string("ADDI X1, X0, 1 # a\0b\r\nAD\0D X1, X2, X3\r\n", 39), 1,
         "Ошибки в мнемонике операций"},
        {"utf8.ASM", "ADDI X1, X0, 1 # \xFF\xFE\xC3\x28\x98\r\n\xC0\xAF: ECALL\r\n", 0,
         "00 10 00 93 # Line 1; PC=0\r\n00 00 00 73 # Line 2; PC=4\r\n"},
        {"long.ASM",
         "ADDI X1, X0, 1 #" + longComment + "\r\nADDI X1, X0, " + std::string(1000000, '9') +
             "\r\n",
         1, "Ошибки в операндах"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        const std::string cod = path.substr(0, path.size() - 4) + ".COD";
        const auto run =
            examples::RunCommand(kQuillet + " --tables " + kData + " " + path + " 2>&1");
        // The text is cut to 300 characters because the case with long lines could otherwise flood
        // the test output.
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out.substr(0, 300);
        const std::string seen = c.status == 0 ? ReadBytes(cod) : run.out;
        EXPECT_NE(seen.find(c.out), std::string::npos) << c.name << "\n" << seen.substr(0, 300);
        EXPECT_EQ(fs::exists(cod), c.status == 0) << c.name;
    }
}

TEST(QuilletCli, WritesBesideTheSourceInWindows1251WithCrLf) {
    const std::string dir = TempDir() + "/beside";
    fs::create_directories(dir);
    // The source ends its lines with LF alone and its extension is in small letters, yet the file
    // must come out as prog.COD with CR LF. The li splits into lui with 0x12345 and addi with
    // 0x678, two code lines that share the source line number while PC goes from 4 to 8.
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
    // The cd makes this folder the working directory, where the tables are looked for when
    // --tables is not given. ACC becomes a register only through a change.txt that defines it, so
    // the exit status shows which one was read.
    const std::string cd = "cd " + work + " && " + kQuillet + " prog.ASM 2>&1";

    // No tables beside it: all three from the copies shipped beside the program (in the build
    // tree, share/riscv-toolset/data), with a note each.
    fs::remove(work + "/change.txt");
    auto run = examples::RunCommand(cd);
    EXPECT_EQ(run.status, 1) << run.out;  // ACC is no register without its substitution
    const std::string shipped = kBuild + "/share/riscv-toolset/data";
    EXPECT_NE(run.out.find("change.txt not found; using " + shipped + "/change.txt"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("../info/Instr_Set.txt not found; using"), std::string::npos) << run.out;

    // change.txt of the working directory is read first.
    std::ofstream(work + "/change.txt", std::ios::binary) << "ACC=X10\r\n";
    run = examples::RunCommand(cd);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("change.txt not found"), std::string::npos) << run.out;
    // Twelve characters are the four byte pairs with their spaces: 00 70 05 13 is addi x10, x0, 7,
    // so ACC was replaced by X10.
    EXPECT_EQ(ReadBytes(work + "/prog.COD").substr(0, 12), "00 70 05 13 ");

    // --tables DIR takes all three from DIR.
    run = examples::RunCommand("cd " + work + " && " + kQuillet + " --tables " + kData +
                               " prog.ASM 2>&1");
    // The change.txt with ACC still lies in the working directory, so the failure shows that
    // --tables takes its place rather than adding to it.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out.find("not found"), std::string::npos) << run.out;
}

TEST(QuilletCli, SeveralFilesAreEachWrittenBesideTheirSourceAndNamed) {
    const std::string dir = TempDir() + "/several";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string good = dir + "/good.ASM", other = dir + "/other.ASM", bad = dir + "/bad.ASM",
                      missing = dir + "/missing.ASM";
    std::ofstream(good, std::ios::binary) << "ADDI X1, X0, 1\r\nECALL\r\n";
    std::ofstream(other, std::ios::binary) << "ADDI X2, X0, 2\r\nECALL\r\n";
    std::ofstream(bad, std::ios::binary) << "ADDI X1, X0, 1\r\nFOO X1\r\nECALL\r\n";

    // The highest status wins: a bad source gives 1, and a missing file gives 2 even though a bad
    // source came before it. The last file in each list is a good one, so it also shows that a
    // failure does not stop the files after it.
    struct Case {
        std::vector<std::string> files;
        int status;
    } cases[] = {
        {{good, other}, 0},
        {{good, bad, other}, 1},
        {{bad, missing, good}, 2},
    };
    for (const auto& c : cases) {
        std::string args;
        for (const auto& f : c.files) args += " " + f;
        SCOPED_TRACE(args);
        for (const auto& f : c.files) fs::remove(fs::path(f).replace_extension(".COD"));
        const auto run = examples::RunCommand(kQuillet + " --tables " + kData + args + " 2>&1");
        EXPECT_EQ(run.status, c.status) << run.out;
        // Every file is named, in order, before its own messages.
        std::size_t at = 0;
        for (const auto& f : c.files) {
            const auto named = run.out.find("=== " + f + ": ", at);
            ASSERT_NE(named, std::string::npos) << f << "\n" << run.out;
            // The search for the next name goes on from here, so names in the wrong order fail.
            // One step past the heading, the search for "=== " finds the next one instead of the
            // same one.
            at = named + 1;
            const auto next = run.out.find("=== ", at);
            // For the last file next is npos, and substr cuts the huge length at the end of the
            // text.
            const std::string own = run.out.substr(named, next - named);
            const std::string cod = fs::path(f).replace_extension(".COD").string();
            if (f == bad) {
                EXPECT_NE(own.find("Ошибка в строке 2:"), std::string::npos) << own;
                EXPECT_FALSE(fs::exists(cod));
            } else if (f == missing) {
                EXPECT_NE(own.find("cannot open " + missing), std::string::npos) << own;
            } else {
                EXPECT_EQ(own, "=== " + f + ": " + cod + " written\n");
                EXPECT_EQ(ReadBytes(cod).substr(0, 2), "00");
            }
        }
    }
}

TEST(QuilletCli, SourcesAndTablesWithAByteOrderMarkAreRead) {
    const std::string dir = TempDir() + "/bom";
    fs::create_directories(dir);
    const std::string bom = "\xEF\xBB\xBF";
    for (const char* name : {"pseudo.txt", "Instr_Set.txt"}) {
        fs::copy_file(kData + "/" + name, dir + "/" + name, fs::copy_options::overwrite_existing);
    }
    // The mark stands right before ACC, so if it were kept as text the substitution would have
    // another name and ACC in the source would stay unknown. The source has the mark before its
    // first mnemonic for the same reason.
    std::ofstream(dir + "/change.txt", std::ios::binary) << bom << "ACC=X10\r\n";
    std::ofstream(dir + "/prog.ASM", std::ios::binary) << bom << "ADDI ACC, X0, 5\r\nECALL\r\n";
    const auto run =
        examples::RunCommand(kQuillet + " --tables " + dir + " " + dir + "/prog.ASM 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(ReadBytes(dir + "/prog.COD"),
              "00 50 05 13 # Line 1; PC=0\r\n00 00 00 73 # Line 2; PC=4\r\n");
}

TEST(QuilletCli, CodeFileIsSavedThroughALinkAndTheLinkStays) {
    const std::string dir = TempDir() + "/link";
    fs::remove_all(dir);
    fs::create_directories(dir + "/out");
    const std::string good = WriteFile("link_good.ASM", "ADDI X1, X0, 1\r\nECALL\r\n");
    // The old content and the narrow permissions are there to be compared later: a save that made
    // a new file in place of this one could lose the permissions, and one that renamed a file onto
    // the link would replace the link itself.
    std::ofstream(dir + "/out/real.COD") << "old";
    fs::permissions(dir + "/out/real.COD", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("out/real.COD", dir + "/prog.COD");
    const auto run = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + dir +
                                          "/prog.COD " + good + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::is_symlink(dir + "/prog.COD"));
    EXPECT_EQ(ReadBytes(dir + "/out/real.COD"),
              "00 10 00 93 # Line 1; PC=0\r\n00 00 00 73 # Line 2; PC=4\r\n");
    EXPECT_EQ(fs::status(dir + "/out/real.COD").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// `cmake --install` of the build into a temporary folder, which is then moved: both commands
// still run there and take the tables of the tree they lie in.
TEST(QuilletCli, AnInstalledTreeWorksWhereverItIsMoved) {
    std::ifstream cache(kBuild + "/CMakeCache.txt");
    std::string line, cmake;
    while (std::getline(cache, line)) {
        // The cmake that configured the build is taken from its cache; 23 is the length of the key
        // with its equals sign.
        if (line.rfind("CMAKE_COMMAND:INTERNAL=", 0) == 0) cmake = line.substr(23);
    }
    ASSERT_FALSE(cmake.empty());

    const std::string dir = TempDir() + "/install";
    fs::remove_all(dir);
    fs::create_directories(dir + "/work");
    const auto installed = examples::RunCommand(cmake + " --install " + kBuild + " --prefix " +
                                                dir + "/first --component commands 2>&1");
    ASSERT_EQ(installed.status, 0) << installed.out;
    // After the move the install prefix no longer exists, so a path to it stored in the commands
    // would lead nowhere.
    fs::rename(dir + "/first", dir + "/moved");
    const std::string moved = dir + "/moved";
    EXPECT_TRUE(fs::is_regular_file(moved + "/share/riscv-toolset/examples/sum.ASM"));

    // A working directory without tables: the moved tree's own copies are used.
    fs::copy_file(kExamples + "/sum.ASM", dir + "/work/sum.ASM");
    const auto assembled =
        examples::RunCommand("cd " + dir + "/work && " + moved + "/bin/quillet-cli sum.ASM 2>&1");
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    // The build tree has tables too, so it is not enough that the program assembles; the note must
    // name the moved copy.
    EXPECT_NE(assembled.out.find("using " + moved + "/share/riscv-toolset/data/Instr_Set.txt"),
              std::string::npos)
        << assembled.out;
    EXPECT_EQ(ReadBytes(dir + "/work/sum.COD"), ReadBytes(kExamples + "/sum.COD"));
    const auto ran =
        examples::RunCommand(moved + "/bin/orvanta-cli --json " + dir + "/work/sum.COD");
    EXPECT_EQ(ran.status, 0) << ran.out;
    // x10 is read with at, which throws if the output had too few registers, instead of reading
    // beyond the end.
    EXPECT_EQ(examples::ParseJson(ran.out).regs.at(10), 55);
}

}  // namespace
