// orvanta-cli as a teacher uses it: --check grades a folder of submissions against a checks
// file, --dump shows RAM after a run, --trace writes every instruction executed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/cli/checks_file.h"
#include "simulator/cli/gradebook.h"
#include "tests/support/examples.h"

namespace {

namespace fs = std::filesystem;

// Runs the orvanta-cli program as a child process and judges it from outside: by its exit status,
// its JSON lines and the gradebook and trace files it leaves. A test that starts the command first
// empties a folder of its own, writes programs and checks files into it, builds a shell command
// and compares the result as text, often down to the byte. The CSV quoting and the checks-file
// reader are also called directly, without a process. Statuses seen here are 0 for success, 1 for
// a failed check, 2 for something that could not be run or understood, and 3 for a run stopped at
// its cycle limit, with 4 added when a trace is cut.
const std::string kCli = ORVANTA_CLI;

// Gives a test an empty folder. The name is the only thing that keeps tests apart, so each test
// needs its own: a second call with the same name deletes what the first one's caller wrote there.
std::string Folder(const std::string& name) {
    const std::string dir = examples::TempDir("orvanta_cli_grading_test") + "/" + name;
    // Clears what an earlier run left, so that an old gradebook or trace cannot pass for a new
    // one. A folder that does not exist yet is no error here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps "\r\n" and bytes such as 0xFF as given. The stream is a temporary that closes
// at the end of its statement, so the text is on disk before the path is returned; callers can
// therefore use the call inside the very command that reads the file.
std::string Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Reads without translating line ends, so that comparisons cover the byte order mark and each
// "\r\n". A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at "\n" only: a "\r" stays in its line, and a line end at the very end adds no empty
// line. "a\nb\n" gives 2 lines, which lets the tests take the size as the number of records.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Plain substring search, so an empty piece is found in any text; tables with an empty message
// rely on that and need another assertion to prove anything.
bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Adds 10 down to 1 into a0, stores the sum at 0x100, prints it and exits through the ECALL
// services; `step` -2 gives the wrong sum (30).
std::string SumSource(int step) {
    // The loop ends only when X5 is exactly 0, so the step has to be negative and divide 10. Step
    // -1 gives 10+9+...+1 = 55 and step -2 gives 10+8+6+4+2 = 30; step -3 would go from 1 to -2,
    // miss zero and keep looping.
    return "        ADDI X5, X0, 10\n"
           "        ADDI X10, X0, 0\n"
           "LOOP:   ADD X10, X10, X5\n"
           "        ADDI X5, X5, " +
           std::to_string(step) +
           "\n"
           "        BNE X5, X0, LOOP\n"
           "        SW X10, 256(X0)\n"
           "        ADDI X17, X0, 1\n"  // print integer
           "        ECALL\n"
           "        ADDI X17, X0, 10\n"  // exit
           "        ECALL\n";
}

// The same program as a code file (step -1), ending at its first ECALL without the services.
// The same program as a code file (step -1).
const std::string kSumCod =
    "00 A0 02 93\r\n00 00 05 13\r\n00 55 05 33\r\nFF F2 82 93\r\nFE 02 9C E3\r\n"
    "10 A0 20 23\r\n00 00 00 73\r\n";
// The jump at address 4 goes back to 0, so no ECALL is ever reached and only a cycle limit ends
// the run. One turn takes two instructions, which makes a0 half the cycles run.
const std::string kLoopCod = "00 15 05 13\r\nFF DF F0 6F\r\n";  // ADDI a0, a0, 1; J -4

// Services are on because the source prints and exits through ECALL. The order of the four checks
// is the order of the results in the JSON line and of the gradebook's columns. The expected output
// ends with a line end that the program does not print; the check passes all the same.
const std::string kChecks =
    "[program]\n"
    "services = true\n"
    "max_cycles = 10000\n"
    "\n"
    "[[check]]\n"
    "name = \"a0 holds the sum\"\n"
    "register = \"a0\"\n"
    "equals = 55\n"
    "\n"
    "[[check]]\n"
    "name = \"the sum stored at 100h\"\n"
    "memory = 0x100\n"
    "words = [55]\n"
    "\n"
    "[[check]]\n"
    "name = \"the sum printed\"\n"
    "output = \"55\\n\"\n"
    "\n"
    "[[check]]\n"
    "name = \"ends normally\"\n"
    "state = \"NormalEnd\"\n";

// Three submissions (right, a wrong register, an endless loop), two of them sources: the right
// one passes every check, the others fail, the loop is stopped at max_cycles and marked, and the
// gradebook has a header and a row per file.
TEST(OrvantaCliGrading, GradesAFolderOfSubmissions) {
    // The folder holds the checks file, the submissions and the gradebook, so one `cd` reaches
    // them all.
    const std::string dir = Folder("bar");
    const std::string checks = Write(dir + "/checks.toml", kChecks);
    const std::string right = Write(dir + "/right.ASM", SumSource(-1));
    const std::string wrong = Write(dir + "/wrong.ASM", SumSource(-2));
    const std::string loop = Write(dir + "/loop.COD", kLoopCod);
    const std::string book = dir + "/book.csv";
    // The command changes into the folder and gets bare file names, since names appear in the JSON
    // and the gradebook as they were given; full paths would make the expected text depend on the
    // temporary folder.
    const auto run = examples::RunCommand("cd " + dir + " && " + kCli + " --check " + checks +
                                          " --gradebook " + book + " right.ASM wrong.ASM loop.COD");
    // One failed check in any submission is enough for status 1, although all three were graded.
    EXPECT_EQ(run.status, 1) << run.out;
    const auto lines = Lines(run.out);
    // Fatal on purpose: the assertions below index into the lines.
    ASSERT_EQ(lines.size(), 3u) << run.out;

    EXPECT_TRUE(Has(lines[0],
                    "{\"file\": \"right.ASM\", \"passed\": 4, \"failed\": 0, "
                    "\"error\": \"\", \"checks\": [{\"name\": \"a0 holds the sum\", "
                    "\"ok\": true, \"seen\": 55, \"expected\": 55}, {\"name\": \"the sum "
                    "stored at 100h\", \"ok\": true, \"seen\": [55], \"expected\": [55]}, "
                    "{\"name\": \"the sum printed\", \"ok\": true, \"seen\": \"55\", "
                    "\"expected\": \"55\\u000a\"}, {\"name\": \"ends normally\", \"ok\": true, "
                    "\"seen\": \"NormalEnd\", \"expected\": \"NormalEnd\"}]"))
        << lines[0];
    // The wrong sum spoils the register, the memory and the output, but the program still exits by
    // itself, so "ends normally" is the one check it passes.
    EXPECT_TRUE(Has(lines[1], "\"passed\": 1, \"failed\": 3")) << lines[1];
    EXPECT_TRUE(Has(lines[1],
                    "{\"name\": \"a0 holds the sum\", \"ok\": false, \"seen\": 30, "
                    "\"expected\": 55}"))
        << lines[1];
    EXPECT_TRUE(Has(lines[1], "\"seen\": [30], \"expected\": [55]")) << lines[1];
    EXPECT_TRUE(Has(lines[1], "\"ok\": false, \"seen\": \"30\", \"expected\": \"55\\u000a\""))
        << lines[1];
    // At the limit a0 holds 5000 (10000 cycles, two per turn), nothing was stored or printed, and
    // the state is not NormalEnd, so all four fail.
    EXPECT_TRUE(Has(lines[2], "\"passed\": 0, \"failed\": 4")) << lines[2];
    // A stopped run counts as AbnormalEnd, and "stopped" together with the error text tells it
    // from a program that ended abnormally by itself. The case name is empty because these checks
    // stand outside any [[case]].
    EXPECT_TRUE(Has(lines[2],
                    "\"runs\": [{\"case\": \"\", \"state\": \"AbnormalEnd\", \"cycles\": "
                    "10000, \"stopped\": true, \"error\": \"stopped after 10000 cycles "
                    "(max_cycles)\"}]"))
        << lines[2];

    // The file starts with a UTF-8 byte order mark, its rows end in "\r\n", and the total is the
    // number of checks passed. The mark is a literal of its own because a hex escape takes in
    // every hex digit after it: joined to "file", the "f" would become part of \xBF.
    EXPECT_EQ(ReadBytes(book),
              "\xEF\xBB\xBF"
              "file,a0 holds the sum,the sum stored at 100h,the sum printed,ends normally,total\r\n"
              "right.ASM,1,1,1,1,4\r\n"
              "wrong.ASM,0,0,0,1,1\r\n"
              "loop.COD,0,0,0,0,0\r\n");

    // Everything right: exit status 0.
    const auto good = examples::RunCommand(kCli + " --check " + checks + " " + right + " " + right);
    // The same file given twice is graded twice, with one line for each mention.
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(Lines(good.out).size(), 2u);
}

// Each case feeds the program its own input; a read past the end of the input finds its end, a
// program printing without end is stopped, and the services' sp is the end of RAM.
TEST(OrvantaCliGrading, CasesGiveTheirInput) {
    const std::string dir = Folder("input");
    // Reads an integer, prints it plus one and a line end, exits with code 0.
    const std::string source = Write(dir + "/plus.ASM",
                                     "        ADDI X17, X0, 5\n"
                                     "        ECALL\n"
                                     "        ADDI X10, X10, 1\n"
                                     "        ADDI X17, X0, 1\n"
                                     "        ECALL\n"
                                     "        ADDI X10, X0, 10\n"
                                     "        ADDI X17, X0, 11\n"
                                     "        ECALL\n"
                                     "        ADDI X17, X0, 10\n"
                                     "        ECALL\n");
    // This makes three runs of one program: the top-level checks with the input from [program],
    // then each [[case]] with its own input. None of the checks has a name, except through its
    // case.
    const std::string checks = Write(dir + "/checks.toml",
                                     "[program]\n"
                                     "services = true\n"
                                     "input = \"41\\n\"\n"
                                     "[[check]]\n"
                                     "output = \"42\"\n"
                                     "[[check]]\n"
                                     "register = \"sp\"\n"
                                     "equals = 4096\n"
                                     "[[case]]\n"
                                     "name = \"negative\"\n"
                                     "input = \"-1\\n\"\n"
                                     "[[case.check]]\n"
                                     "output = \"0\"\n"
                                     "[[case]]\n"
                                     "name = \"no input\"\n"
                                     "input = \"\"\n"
                                     "[[case.check]]\n"
                                     "state = \"AbnormalEnd\"\n");
    // Status 0 although one run ends abnormally: the "no input" case asks for exactly that state,
    // and only failed checks count.
    const auto run = examples::RunCommand(kCli + " --check " + checks + " " + source);
    EXPECT_EQ(run.status, 0) << run.out;
    // A check without a name is called after what it looks at ("output", "sp", "state"), with the
    // case's name and a colon in front. The first run prints 41 + 1 = 42 and a line end, yet seen
    // is "42": the final line end is dropped there too. The second gives -1 + 1 = 0.
    for (const char* piece : {
             "{\"name\": \"output\", \"ok\": true, \"seen\": \"42\", \"expected\": \"42\"}",
             "{\"name\": \"sp\", \"ok\": true, \"seen\": 4096",
             "{\"name\": \"negative: output\", \"ok\": true, \"seen\": \"0\"",
             "{\"name\": \"no input: state\", \"ok\": true, \"seen\": \"AbnormalEnd\"",
         }) {
        EXPECT_TRUE(Has(run.out, piece)) << piece << "\n" << run.out;
    }

    // Printing "A" for ever: stopped once the output passed its bound, and marked.
    const std::string chatter = Write(dir + "/chatter.ASM",
                                      "        ADDI X10, X0, 65\n"
                                      "        ADDI X17, X0, 11\n"
                                      "LOOP:   ECALL\n"
                                      "        JAL X0, LOOP\n");
    // The cycle limit is set far out of reach so that the output bound acts first. Each letter
    // costs two instructions, so 1048576 bytes are passed after about 2.1 million cycles, well
    // before 100000000.
    const std::string endless = Write(dir + "/endless.toml",
                                      "[program]\nservices = true\nmax_cycles = 100000000\n"
                                      "[[check]]\nstate = \"NormalEnd\"\n");
    const auto stopped = examples::RunCommand(kCli + " --check " + endless + " " + chatter);
    EXPECT_EQ(stopped.status, 1) << stopped.out;
    // The piece runs up to the closing brackets, so it also proves that this run is the last thing
    // in the line.
    EXPECT_TRUE(Has(stopped.out,
                    "\"stopped\": true, \"error\": \"stopped: the output passed "
                    "1048576 bytes\"}]}"))
        << stopped.out.substr(0, 2000);
}

// What a check accepts: a list of values, a value in the width (0xFFFFFFFF is -1 in RV32I), the
// PC, each memory unit and a string with its zero; cycles_at_most; a submission that does not
// translate, one that is not there.
TEST(OrvantaCliGrading, ChecksOfEveryKind) {
    const std::string dir = Folder("kinds");
    // Seven instructions at addresses 0 to 24 fix the numbers below: 7 cycles, and a PC of 28. RAM
    // ends up with 4F 4B at 512, zeros at 514 and 515, and FF FF at 516. X6 is used twice and
    // keeps its last value, 0x4B = 75. Without services the ECALL ends the run.
    const std::string source = Write(dir + "/kinds.ASM",
                                     "        ADDI X5, X0, -1\n"
                                     "        ADDI X6, X0, 0x4F\n"  // "O"
                                     "        SB X6, 512(X0)\n"
                                     "        ADDI X6, X0, 0x4B\n"  // "K"
                                     "        SB X6, 513(X0)\n"
                                     "        SH X5, 516(X0)\n"
                                     "        ECALL\n");
    // Nine checks, two of them meant to fail. "OKAY" differs from the stored "OK", and a limit of
    // 6 is below the 7 cycles used, while a limit of 7 passes because it is inclusive. In the
    // bytes list 0xFF and -1 stand for the same byte, at 516 and 517.
    const std::string checks = Write(dir + "/checks.toml",
                                     "[[check]]\n"
                                     "register = \"t0\"\n"
                                     "equals = \"0xFFFFFFFF\"\n"
                                     "[[check]]\n"
                                     "register = \"x6\"\n"
                                     "equals = [1, 0x4B]\n"
                                     "[[check]]\n"
                                     "register = \"PC\"\n"
                                     "equals = 28\n"  // after the ECALL at 24
                                     "[[check]]\n"
                                     "name = \"the text\"\n"
                                     "memory = 512\n"
                                     "string = \"OK\"\n"
                                     "[[check]]\n"
                                     "name = \"bytes\"\n"
                                     "memory = 512\n"
                                     "bytes = [0x4F, 0x4B, 0, 0, 0xFF, -1, 0]\n"
                                     "[[check]]\n"
                                     "name = \"halves\"\n"
                                     "memory = 516\n"
                                     "halves = [-1, 0]\n"
                                     "[[check]]\n"
                                     "name = \"not that long\"\n"
                                     "memory = 512\n"
                                     "string = \"OKAY\"\n"
                                     "[[check]]\n"
                                     "cycles_at_most = 7\n"
                                     "[[check]]\n"
                                     "name = \"too slow\"\n"
                                     "cycles_at_most = 6\n");
    const auto run = examples::RunCommand(kCli + " --check " + checks + " " + source);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "\"passed\": 7, \"failed\": 2")) << run.out;
    // The pieces pin how values are shown. A register is seen as signed (-1) and the expected
    // number stays as written (4294967295), though the two match in 32 bits; memory units are seen
    // as unsigned, 255 and 65535. A list for a register means any one of its values, while a list
    // for memory means consecutive units.
    for (const char* piece : {
             "{\"name\": \"t0\", \"ok\": true, \"seen\": -1, \"expected\": 4294967295}",
             "{\"name\": \"x6\", \"ok\": true, \"seen\": 75, \"expected\": [1, 75]}",
             "{\"name\": \"PC\", \"ok\": true, \"seen\": 28, \"expected\": 28}",
             "{\"name\": \"the text\", \"ok\": true, \"seen\": \"OK\", \"expected\": \"OK\"}",
             "{\"name\": \"bytes\", \"ok\": true, \"seen\": [79, 75, 0, 0, 255, 255, 0]",
             "{\"name\": \"halves\", \"ok\": true, \"seen\": [65535, 0]",
             "{\"name\": \"not that long\", \"ok\": false, \"seen\": \"OK\"",
             "{\"name\": \"cycles_at_most\", \"ok\": true, \"seen\": 7, \"expected\": 7}",
             "{\"name\": \"too slow\", \"ok\": false, \"seen\": 7, \"expected\": 6}",
         }) {
        EXPECT_TRUE(Has(run.out, piece)) << piece << "\n" << run.out;
    }

    // A source with an error is graded as failing everything, with quillet-cli's message; a file
    // that is not there makes the exit status 2.
    const std::string faulty =
        Write(dir + "/faulty.ASM", "        ADDX X5, X0, 1\n        ECALL\n");
    // Standard error is thrown away, so the output holds only JSON lines and can be counted.
    const auto bad = examples::RunCommand(kCli + " --check " + checks + " " + faulty + " " + dir +
                                          "/missing.COD 2>/dev/null");
    // The missing file decides the status: failed checks alone would give 1, and 2 takes
    // precedence.
    EXPECT_EQ(bad.status, 2) << bad.out;
    const auto lines = Lines(bad.out);
    ASSERT_EQ(lines.size(), 2u) << bad.out;
    // All nine checks count as failed though nothing ran, so a faulty source still has a result
    // for every check.
    EXPECT_TRUE(Has(lines[0], "\"passed\": 0, \"failed\": 9, \"error\": \"")) << lines[0];
    EXPECT_TRUE(Has(lines[0], "ADDX")) << lines[0];
    // Null marks a value that was never observed, as opposed to a register that really held 0.
    EXPECT_TRUE(Has(lines[0], "{\"name\": \"t0\", \"ok\": false, \"seen\": null")) << lines[0];
    EXPECT_TRUE(Has(lines[1], "missing.COD")) << lines[1];
}

// Each [[case]] runs the program once more; its checks' columns carry the case's name.
TEST(OrvantaCliGrading, CasesAreRunsOfTheirOwn) {
    const std::string dir = Folder("cases");
    // There is no check outside the cases, so the program runs twice, not three times. With rv64
    // the expected value is 64 bits wide, and 0xFFFFFFFFFFFFFFFF comes out as -1 in the results.
    const std::string checks = Write(dir + "/checks.toml",
                                     "[program]\n"
                                     "rv64 = true\n"
                                     "[[case]]\n"
                                     "name = \"first\"\n"
                                     "[[case.check]]\n"
                                     "register = \"a0\"\n"
                                     "equals = 55\n"
                                     "[[case]]\n"
                                     "name = \"second, quoted\"\n"
                                     "[[case.check]]\n"
                                     "name = \"=sum\"\n"
                                     "register = \"a0\"\n"
                                     "equals = \"0xFFFFFFFFFFFFFFFF\"\n");
    const std::string book = dir + "/book.csv";
    // The code file is written while the command string is being built, which is finished before
    // the command starts.
    const auto run = examples::RunCommand(kCli + " --check " + checks + " --gradebook " + book +
                                          " " + Write(dir + "/sum.COD", kSumCod));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "{\"name\": \"first: a0\", \"ok\": true, \"seen\": 55")) << run.out;
    EXPECT_TRUE(Has(run.out,
                    "{\"name\": \"second, quoted: =sum\", \"ok\": false, \"seen\": 55, "
                    "\"expected\": -1}"))
        << run.out;
    // The list of runs starts with "first": no unnamed run comes before it. The 34 cycles are 2
    // instructions of set-up, 10 turns of 3, the store and the ECALL.
    EXPECT_TRUE(Has(run.out,
                    "\"runs\": [{\"case\": \"first\", \"state\": \"NormalEnd\", "
                    "\"cycles\": 34, \"stopped\": false, \"error\": \"\"}, {\"case\": "
                    "\"second, quoted\""))
        << run.out;
    // The second column's name holds a comma and so is quoted. Its "=" gets no apostrophe, because
    // the case's name stands before it and the field does not start with it. The path goes through
    // CsvField as well, since the temporary folder's name is not fixed here.
    EXPECT_EQ(ReadBytes(book),
              "\xEF\xBB\xBF"
              "file,first: a0,\"second, quoted: =sum\",total\r\n" +
                  headless::CsvField(dir + "/sum.COD") + ",1,0,1\r\n");
}

// Two rules act in turn. A text starting with "=", "-" or "@" gets an apostrophe in front, so that
// a spreadsheet shows it instead of computing it; then a comma, a quote, a line end or a leading
// space puts the field in quotes, with inner quotes doubled. "@x,y" needs both, and the apostrophe
// ends up inside the quotes.
TEST(OrvantaCliGrading, GradebookFieldsStayFields) {
    struct Case {
        std::string text, field;
    } cases[] = {
        {"plain.COD", "plain.COD"},
        {"a,b.COD", "\"a,b.COD\""},
        {"say \"hi\".COD", "\"say \"\"hi\"\".COD\""},
        {"two\nlines", "\"two\nlines\""},
        {" padded", "\" padded\""},
        {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
        {"-1+2", "'-1+2"},
        {"@x,y", "\"'@x,y\""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(headless::CsvField(c.text), c.field) << c.text;
}

// A checks file the reader refuses names its line, and nothing runs.
TEST(OrvantaCliGrading, BadChecksFilesNameTheLine) {
    // The rows with RAM addresses sit right at the edge of its 4096 bytes: a word at 4094 would
    // end at 4098, and "abcdef" with its zero is 7 bytes, one too many from 4090. In the row with
    // \xFF the literal is split so that the "E" of "End" is not read as part of the hex escape.
    struct Case {
        std::string text;
        int line;
        // A fragment of the expected message. It is empty where the wording belongs to the TOML
        // library and is not pinned here.
        std::string message;
    } cases[] = {
        {"[[check]\n", 1, ""},  // the library's own message
        {"[[check]]\nregister = \"a0\"\nequals = 1\nequals = 2\n", 4, ""},
        {"[[check]]\ncycles_at_most = 99999999999999999999999\n", 2, ""},
        {"[[check]]\nstate = \"Normal\xFF"
         "End\"\n",
         2, "utf-8"},
        {"check = 5\n", 1, "\"check\" is a list of tables: [[check]]"},
        {"[program]\nrv64 = true\n", 1, "nothing to judge"},
        {"[program]\nmax_cycles = 0\n[[check]]\nstate = \"NormalEnd\"\n", 2,
         "max_cycles takes a whole number"},
        {"[program]\nspeed = 3\n", 2, "unknown key \"speed\" in [program]"},
        {"[program]\nrvc = \"yes\"\n", 2, "\"rvc\" takes true or false"},
        {"[[check]]\nregister = \"a9\"\nequals = 1\n", 2, "unknown register \"a9\""},
        {"[[check]]\nregister = \"a0\"\n", 1, "a register check needs equals"},
        {"[[check]]\nregister = \"a0\"\nequals = 0x100000000\n", 3,
         "4294967296 does not fit in 32 bits"},
        {"[[check]]\nregister = \"a0\"\nequals = [1, \"0xZZ\"]\n", 3,
         "\"equals\" takes a whole number"},
        {"[[check]]\nregister = \"a0\"\nequals = []\n", 3, "\"equals\" needs at least one value"},
        {"[[check]]\nregister = \"a0\"\nstate = \"NormalEnd\"\nequals = 1\n", 1,
         "exactly one of register, memory"},
        {"[[check]]\nname = \"nothing\"\n", 1, "exactly one of register, memory"},
        {"[[check]]\nstate = \"NormalEnd\"\nequal = 5\n", 3, "unknown key \"equal\" in [[check]]"},
        {"[[check]]\nstate = \"Finished\"\n", 2, "state takes \"NormalEnd\" or \"AbnormalEnd\""},
        {"[[check]]\nstate = \"NormalEnd\"\nequals = 5\n", 3, "\"equals\" does not go with state"},
        {"[[check]]\nmemory = 4094\nwords = [1]\n", 3, "4 bytes from address 4094 reach beyond"},
        {"[[check]]\nmemory = 4090\nstring = \"abcdef\"\n", 3, "7 bytes from address 4090"},
        {"[[check]]\nmemory = -1\nbytes = [1]\n", 2, "from address -1 reach beyond RAM"},
        {"[[check]]\nmemory = 0\n", 1, "a memory check needs one of bytes"},
        {"[[check]]\nmemory = 0\nbytes = [1]\nwords = [1]\n", 4,
         "a memory check needs one of bytes"},
        {"[[check]]\nmemory = 0\nhalves = [70000]\n", 3, "70000 does not fit in 16 bits"},
        {"[[check]]\nmemory = 0\nbytes = [-129]\n", 3, "-129 does not fit in 8 bits"},
        {"[[case]]\nname = \"neg\"\n", 1, "the case \"neg\" has no [[case.check]]"},
        {"[[case]]\ninput = 5\n[[case.check]]\nstate = \"NormalEnd\"\n", 2,
         "\"input\" takes a text in quotes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both are new for each row, so neither checks nor a message from the row before can make
        // this one pass.
        headless::ChecksFile checks;
        std::string error;
        // The language is passed explicitly because the fragments in the table are English.
        EXPECT_FALSE(
            headless::ParseChecks(c.text, "t.toml", checks, error, machine::Language::English));
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix: file name and line have to come first.
        EXPECT_EQ(error.rfind("t.toml, line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_TRUE(Has(error, c.message)) << error;
        // For rows with an empty fragment this is what proves there is a message at all. The
        // prefix is 16 characters long, so the whole has to be longer than 24.
        EXPECT_GT(error.size(), std::string("t.toml, line 1: ").size() + 8) << error;
    }

    // The command: exit status 2, the message on standard error, nothing run, no gradebook.
    const std::string dir = Folder("bad");
    const std::string checks = Write(dir + "/checks.toml", "[[check]]\nregister = \"a9\"\n");
    const std::string book = dir + "/book.csv";
    // Standard error is joined to the output, so comparing the whole text below also proves that
    // no result line was printed.
    const auto run = examples::RunCommand(kCli + " --check " + checks + " --gradebook " + book +
                                          " " + Write(dir + "/sum.COD", kSumCod) + " 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "orvanta-cli: " + checks +
                           ", line 2: unknown register \"a9\" (x0 to x31, an ABI name such as "
                           "a0, or pc)\n");
    // The refusal comes before the gradebook is created, so a mistake in the checks file leaves no
    // empty gradebook behind.
    EXPECT_FALSE(fs::exists(book));
    // In Russian with --lang ru.
    const auto ru =
        examples::RunCommand(kCli + " --lang ru --check " + checks + " " + dir + "/sum.COD 2>&1");
    // Uses the same checks file and the sum.COD written for the command before; only the language
    // differs.
    EXPECT_TRUE(Has(ru.out, ", строка 2: неизвестный регистр \"a9\"")) << ru.out;
}

// Results come in the order of the files whatever thread finished first: a slow loop first,
// quick programs after it.
TEST(OrvantaCliGrading, ParallelRunsKeepTheOrderOfTheFiles) {
    const std::string dir = Folder("order");
    // Three million cycles make a loop far slower than the 34 cycles of the sum, so with several
    // threads the quick files can finish before the loop that stands ahead of them.
    const std::string checks = Write(dir + "/checks.toml",
                                     "[program]\nmax_cycles = 3000000\n"
                                     "[[check]]\nregister = \"a0\"\nequals = 55\n");
    std::string files;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "s" + std::to_string(i) + ".COD";
        // Files 0, 4 and 8 are loops and the other nine are sums, so slow files stand at the start
        // and in the middle of the list.
        Write(dir + "/" + name, i % 4 == 0 ? kLoopCod : kSumCod);
        files += " " + name;
    }
    std::string one;
    // One thread gives the plain order to compare with, 4 threads have to share the files, and 12
    // are enough for one file each.
    for (const char* jobs : {"1", "4", "12"}) {
        SCOPED_TRACE(jobs);
        const auto run = examples::RunCommand("cd " + dir + " && " + kCli + " --check " + checks +
                                              " -j " + jobs + files);
        EXPECT_EQ(run.status, 1);
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 12u) << run.out;
        for (int i = 0; i < 12; ++i) {
            // The name is matched at the start of the line with its extension, so "s1.COD" cannot
            // be taken for "s10.COD".
            EXPECT_EQ(lines[i].rfind("{\"file\": \"s" + std::to_string(i) + ".COD\"", 0), 0u)
                << lines[i];
            EXPECT_TRUE(Has(lines[i], i % 4 == 0 ? "\"stopped\": true" : "\"passed\": 1"));
        }
        // The first round's output is the model; later rounds have to equal it byte for byte, so
        // the number of threads may not show anywhere in the results.
        if (one.empty()) one = run.out;
        EXPECT_EQ(run.out, one);
    }
}

// Sources are translated by the quillet-cli beside orvanta-cli, else the one on PATH; with none,
// each source says so and the exit status is 2.
TEST(OrvantaCliGrading, QuilletCliIsFoundOnPath) {
    const std::string dir = Folder("path");
    fs::create_directories(dir + "/bin");
    const std::string cli =
        dir + "/bin/orvanta-cli";  // neither beside quillet-cli nor in a build tree
    // The copy has to stand in an otherwise empty folder: a quillet-cli beside it would be found
    // first, and PATH would go untested. copy_file fails if the target exists, which the emptied
    // folder rules out.
    fs::copy_file(kCli, cli);
    const std::string checks = Write(dir + "/checks.toml", kChecks);
    Write(dir + "/right.ASM", SumSource(-1));
    const std::string quilletFolder = fs::path(QUILLET_CLI).parent_path().string();

    // The copy is started by its full path, so PATH matters only for its own search for
    // quillet-cli.
    const auto found =
        examples::RunCommand("cd " + dir + " && PATH=" + quilletFolder + ":/usr/bin:/bin " + cli +
                             " --check checks.toml right.ASM");
    EXPECT_EQ(found.status, 0) << found.out;
    EXPECT_TRUE(Has(found.out, "\"passed\": 4, \"failed\": 0")) << found.out;

    // Works without a usable PATH because `cd` is built into the shell and the program is named by
    // its full path. Only the search for quillet-cli can fail.
    const auto missing = examples::RunCommand("cd " + dir + " && PATH=/nonexistent " + cli +
                                              " --check checks.toml right.ASM");
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_TRUE(Has(missing.out,
                    "\"error\": \"quillet-cli was found neither beside orvanta-cli "
                    "nor on PATH"))
        << missing.out;
}

TEST(OrvantaCliGrading, MisusedOptions) {
    const std::string dir = Folder("misuse");
    const std::string checks = Write(dir + "/checks.toml", kChecks);
    const std::string sum = Write(dir + "/sum.COD", kSumCod);
    // The arguments go to the shell as they stand, and the message is a fragment of what is
    // expected. The code and checks files named by full path exist, so a refusal is about the
    // options. For --dump the limits are those of RAM: 4096 is one past the last address, and 2
    // bytes from 4095 would cross the end, as would no smaller overlap.
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--check " + checks + " --json " + sum, "--check takes how to run from the checks file"},
        {"--check " + checks + " --rv64 " + sum, "--check takes how to run"},
        {"--check " + checks + " --max-cycles 100000000 " + sum, "--check takes how to run"},
        {"--check " + checks + " --services " + sum, "--check takes how to run"},
        {"--check " + checks + " --dump 0:4 " + sum, "--check takes how to run"},
        {"--gradebook b.csv " + sum, "--gradebook and -j go with --check"},
        {"-j 2 " + sum, "--gradebook and -j go with --check"},
        {"--check " + checks + " -j 0 " + sum, "-j needs a number of threads from 1 to 256"},
        {"--check " + checks + " -j many " + sum, "-j needs a number of threads"},
        {"--check " + checks, "no code file given"},
        {"--dump 4096:1 " + sum, "--dump takes ADDR:BYTES inside RAM"},
        {"--dump 4095:2 " + sum, "--dump takes ADDR:BYTES"},
        {"--dump 0:0 " + sum, "--dump takes ADDR:BYTES"},
        {"--dump -1:4 " + sum, "--dump takes ADDR:BYTES"},
        {"--dump 0x100 " + sum, "--dump takes ADDR:BYTES"},
        {"--dump 0x100:99999999999999999999 " + sum, "--dump takes ADDR:BYTES"},
        {"--disassemble --dump 0:4 " + sum, "--disassemble runs nothing"},
        {"--trace t.jsonl " + sum + " " + sum, "--trace writes the run of one code file"},
        {"--trace-limit 10 " + sum, "--trace-limit goes with --trace"},
        {"--trace t.jsonl --trace-limit x " + sum, "--trace-limit needs a whole number"},
        {sum + " --check", "--check needs a value"},
    };
    for (const auto& c : cases) {
        const auto run = examples::RunCommand(kCli + " " + c.args + " 2>&1");
        // Misuse has the status 2 in every row, whichever option is at fault.
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.out;
        EXPECT_TRUE(Has(run.out, c.message)) << c.args << "\n" << run.out;
    }
}

TEST(OrvantaCliGrading, DumpShowsRamAfterTheRun) {
    const std::string dir = Folder("dump");
    const std::string sum = Write(dir + "/sum.COD", kSumCod);
    // The areas come back in the order they were asked for, not sorted by address. The last one,
    // 4094:2, ends exactly on the last byte of RAM and is accepted.
    const auto json =
        examples::RunCommand(kCli + " --json --dump 0x100:4 --dump 0:2 --dump 4094:2 " + sum);
    EXPECT_EQ(json.status, 0);
    // Code files give an instruction with its highest byte first, but RAM is little-endian: the
    // first word, 00 A0 02 93, starts in memory with 0x93 = 147 and then 2. For the same reason 55
    // is the first of the four bytes at 256.
    EXPECT_TRUE(Has(json.out,
                    "\"error\": \"\", \"memory\": [{\"address\": 256, \"bytes\": [55, "
                    "0, 0, 0]}, {\"address\": 0, \"bytes\": [147, 2]}, {\"address\": "
                    "4094, \"bytes\": [0, 0]}]}\n"))
        << json.out;

    // Rows start at the address asked for, not at a multiple of 16. From 250 (00FA) the sum at 256
    // is the seventh byte, 37 in hex; 16 bytes fill the first row, and the other 4 go to 010A.
    const auto text = examples::RunCommand(kCli + " --dump 250:20 " + sum);
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(Has(text.out,
                    "x31 = 00 00 00 00 = 0\n"
                    "00FA: 00 00 00 00 00 00 37 00 00 00 00 00 00 00 00 00\n"
                    "010A: 00 00 00 00\n"))
        << text.out;

    // A file that did not run still gives a JSON line with its (empty) memory.
    const auto missing =
        examples::RunCommand(kCli + " --json --dump 0:1 " + dir + "/missing.COD 2>/dev/null");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Has(missing.out, "\"memory\": []}")) << missing.out;
}

TEST(OrvantaCliGrading, TraceHasEveryInstruction) {
    const std::string dir = Folder("trace");
    const std::string sum = Write(dir + "/sum.COD", kSumCod);
    const std::string trace = dir + "/sum.jsonl";
    const auto run = examples::RunCommand(kCli + " --json --trace " + trace + " " + sum);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "\"cycles\": 34,")) << run.out;
    const auto lines = Lines(ReadBytes(trace));
    // One line for each cycle, and fatal if not, because the fixed indexes below depend on it.
    ASSERT_EQ(lines.size(), 34u);
    // "regs" holds what the instruction wrote, not the whole register file, so X5 stands alone.
    EXPECT_EQ(lines[0],
              "{\"cycle\": 1, \"pc\": 0, \"instruction\": \"ADDI X5, X0, 10\", \"regs\": {\"x5\": "
              "10}, \"memory\": []}");
    // A branch writes nothing, so both lists are empty but still present. The offset -8 leads from
    // 16 back to 8, the start of the loop.
    EXPECT_EQ(lines[4],
              "{\"cycle\": 5, \"pc\": 16, \"instruction\": \"BNE X5, X0, -8\", \"regs\": {}, "
              "\"memory\": []}");
    // Two instructions of set-up and 30 in the loop come before the store, which makes it cycle 33
    // and index 32.
    EXPECT_EQ(lines[32],
              "{\"cycle\": 33, \"pc\": 20, \"instruction\": \"SW X10, 256(X0)\", \"regs\": {}, "
              "\"memory\": [{\"address\": 256, \"bytes\": [55, 0, 0, 0]}]}");
    EXPECT_EQ(lines[33],
              "{\"cycle\": 34, \"pc\": 24, \"instruction\": \"ECALL\", \"regs\": {}, \"memory\": "
              "[]}");

    // With the services: what each instruction wrote to the output, and the registers a read
    // wrote; the input comes from standard input.
    const std::string plus = Write(dir + "/plus.COD",
                                   "00 50 08 93\r\n00 00 00 73\r\n00 10 08 93\r\n00 00 00 73\r\n"
                                   "00 A0 08 93\r\n00 00 00 73\r\n");  // read, print, exit
    // The status of a pipeline is that of its last command, so the one tested below is
    // orvanta-cli's and not echo's.
    const auto services = examples::RunCommand("echo 41 | " + kCli + " --services --trace " +
                                               trace + " " + plus + " > /dev/null");
    EXPECT_EQ(services.status, 0);
    // The trace goes to the same path as before; 6 lines, not 40, show that the file was replaced
    // and not added to.
    const auto serviceLines = Lines(ReadBytes(trace));
    ASSERT_EQ(serviceLines.size(), 6u);
    // With the services on, each line checked here has an "output" key, empty for an instruction
    // that printed nothing. The integer read shows up as a write to x10.
    EXPECT_EQ(serviceLines[1],
              "{\"cycle\": 2, \"pc\": 4, \"instruction\": \"ECALL\", \"regs\": {\"x10\": 41}, "
              "\"memory\": [], \"output\": \"\"}");
    // X10 still holds 41 from the read, so printing needs no register write and only the output is
    // reported.
    EXPECT_EQ(serviceLines[3],
              "{\"cycle\": 4, \"pc\": 12, \"instruction\": \"ECALL\", \"regs\": {}, "
              "\"memory\": [], \"output\": \"41\"}");

    // Bounded: the line that would pass the limit becomes {"cut": LIMIT}; the run goes on to its
    // end and 4 is added to the exit status. A loop is stopped at --max-cycles as without a trace.
    const std::string loop = Write(dir + "/loop.COD", kLoopCod);
    const auto cut = examples::RunCommand(kCli + " --json --max-cycles 5000 --trace " + trace +
                                          " --trace-limit 1000 " + loop + " 2>&1");
    // 3 stands for the stop at --max-cycles and 4 for the cut trace; the sum keeps both visible.
    EXPECT_EQ(cut.status, 3 + 4) << cut.out;
    // a0 is 2500, half of 5000 cycles, which proves that the program ran on to its limit after the
    // trace was cut.
    EXPECT_TRUE(Has(cut.out, "\"regs\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2500,")) << cut.out;
    EXPECT_TRUE(Has(cut.out, "the trace was cut at 1000 bytes")) << cut.out;
    const std::string bytes = ReadBytes(trace);
    // The closing line counts towards the limit as well, so room for it has to be kept before the
    // last full line is written.
    EXPECT_LE(bytes.size(), 1000u);
    EXPECT_EQ(Lines(bytes).back(), "{\"cut\": 1000}");
}

}  // namespace
