/*
 * Runs the orvanta-cli program through the shell and checks what a user sees: exit statuses,
 * messages, JSON lines, report files, disassembly and console services. The tests write small code
 * files into a shared temporary folder or take those of the examples folder, run a command, then
 * compare its output and the files it left. JSON lines are searched for a piece of text, read by
 * the examples helper, or parsed by a strict reader defined here, which needs one whole object
 * without its line end. When several files are given, the largest status among them is expected.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "common/textfile.h"
#include "tests/support/examples.h"

namespace {

namespace fs = std::filesystem;

const std::string kCli = ORVANTA_CLI;
// SOURCE_DIR must be a string literal from the build. Like the program's path, it goes into most
// commands unquoted.
const std::string kExamples = std::string(SOURCE_DIR) + "/examples";

// Repeated calls must give the same folder: the several-files test makes a subfolder through one
// call and then writes into it through WriteCod, which makes another.
std::string TempDir() {
    return examples::TempDir("orvanta_cli_test");
}

// The name may include a subfolder, but that must exist already, since opening a stream creates no
// folders. The stream is closed by the end of its statement, before a command reads the file.
std::string WriteCod(const std::string& name, const std::string& text) {
    const std::string path = TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Gives the raw bytes, so CR LF and Windows-1251 text can be compared exactly. A file that cannot
// be opened gives an empty string, which the wait for the FIFO's reader relies on.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A code file of `words` ADDI x0, x0, 0 lines.
std::string Nops(int words) {
    // Four bytes a line: 1025 lines make 4100 bytes, one word more than the 4096 bytes of RAM.
    std::string text;
    for (int i = 0; i < words; ++i) text += "00 00 00 13\r\n";
    return text;
}

// One line of JSON Lines, read strictly: an object whose values are strings, whole numbers or
// arrays of whole numbers. `ok` is false for anything else (a raw control character, an
// unknown escape, text that is not UTF-8, a missing comma...).
struct JsonObject {
    // Set at the very end of a successful read. After a failure the members read so far remain, so
    // check this before using the maps.
    bool ok = false;
    // Kept apart from the maps, which sort their keys, so that a test can compare the order of the
    // members. A repeated key would show up here twice.
    std::vector<std::string> keys;  // in order
    std::map<std::string, std::string> strings;
    std::map<std::string, long long> numbers;
    std::map<std::string, std::vector<long long>> arrays;
};

// A one-pass reader: the first character of a value decides its kind, and the position moves
// forward and is never reset. Make a new reader for each text, because a second Object() call
// would start where the first one stopped.
class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : s_(text) {}

    JsonObject Object() {
        JsonObject o;
        // The whole text is checked as UTF-8 first, which lets String copy bytes above 0x7F
        // without looking at them. The loop below needs at least one member, so {} is refused.
        if (!common::IsValidUtf8(s_) || !Eat('{')) return o;
        do {
            std::string key;
            if (!String(key) || !Eat(':')) return o;
            o.keys.push_back(key);
            if (Peek() == '"') {
                if (!String(o.strings[key])) return o;
            } else if (Peek() == '[') {
                Eat('[');
                // The entry is made before its numbers are read. At least one number is needed, so
                // an empty array is refused too.
                auto& list = o.arrays[key];
                do {
                    long long n;
                    if (!Number(n)) return o;
                    list.push_back(n);
                } while (Eat(','));
                if (!Eat(']')) return o;
            } else if (!Number(o.numbers[key])) {
                return o;
            }
        } while (Eat(','));
        // The closing brace must be the last character: even a space or a line end after it leaves
        // ok false.
        o.ok = Eat('}') && at_ == s_.size();
        return o;
    }

  private:
    // Moves past spaces before looking, and past nothing else, so a tab or a line end between
    // tokens makes the next Eat fail. At the end it gives a zero character, which matches none of
    // the characters the reader asks for.
    char Peek() {
        while (at_ < s_.size() && s_[at_] == ' ') ++at_;
        return at_ < s_.size() ? s_[at_] : '\0';
    }
    // Takes the character if it is next. Spaces before it are passed even when the answer is
    // false.
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    bool Number(long long& n) {
        // Called for its side effect, to pass the spaces, so that the count from stoll starts at
        // the number itself.
        Peek();
        std::size_t used = 0;
        try {
            // Throws when there are no digits or the value does not fit, and both become false. It
            // stops at the first character that is not a digit: for 1.5 it takes 1, and the caller
            // then fails on the point.
            n = std::stoll(s_.substr(at_), &used);
        } catch (...) {
            return false;
        }
        at_ += used;
        return used > 0;
    }
    // Eat passes spaces before the opening quote. Inside the string characters are taken directly,
    // so spaces there are kept. Running out of text before the closing quote gives false.
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        // With a repeated key the caller passes a string that already has a value.
        out.clear();
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            // Without the cast, a signed char would make the bytes of UTF-8 letters negative, and
            // they would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end has nothing to escape.
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            // The two strings run in step: the letter at one index stands for the character at the
            // same index in the other. For example, n is at index 5, where the line feed is.
            const std::string simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
            if (const auto k = simple.find(e); k != std::string::npos) {
                out += meaning[k];
            } else if (e == 'u' && at_ + 4 <= s_.size()) {
                // Four hexadecimal digits give one code, which is written out as one, two or three
                // bytes of UTF-8 by its size.
                const auto code = std::stoul(s_.substr(at_, 4), nullptr, 16);
                at_ += 4;
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    // The upper five bits go into the first byte and the lower six into the
                    // second: 0x41F gives D0 9F.
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    // Four, six and six bits: 0xFFFD gives EF BF BD, the bytes expected below for
                    // a file name that is not UTF-8.
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else {
                return false;
            }
        }
        return false;
    }

    // A reference, not a copy: the text must outlive the reader, so give it a named string or an
    // element of a vector, not a temporary.
    const std::string& s_;
    std::size_t at_ = 0;
};

// The line ends are dropped, and the one that closes the last line adds no empty entry, so the
// size equals the number of JSON lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The options of an example are joined straight onto --json, so they must bring their own leading
// space. The expected values name pc or a register by its number.
TEST(OrvantaCli, EveryExampleEndsWithItsExpectedRegisters) {
    const auto all = examples::Load(kExamples);
    // With no examples loaded the loop would check nothing and still pass.
    ASSERT_FALSE(all.empty());
    for (const auto& e : all) {
        SCOPED_TRACE(e.name);
        const auto run = examples::RunCommand(kCli + " --json" + e.options + " " + e.codPath);
        const auto final = examples::ParseJson(run.out);
        EXPECT_EQ(final.state, e.state);
        EXPECT_EQ(final.error, e.error);
        EXPECT_EQ(run.status, e.state == "NormalEnd" ? 0 : 1);
        // Must stop the test here, because the registers are indexed below.
        ASSERT_EQ(final.regs.size(), 32u) << run.out;
        EXPECT_EQ(final.regs[0], 0);
        for (const auto& [name, value] : e.values) {
            if (name == "pc") {
                EXPECT_EQ(final.pc, value);
            } else {
                // Drops the leading letter: x10 becomes index 10.
                EXPECT_EQ(final.regs[std::stoul(name.substr(1))], value) << name;
            }
        }
    }
}

TEST(OrvantaCli, ExitStatusesAndMessages) {
    // Adds 1 to x5 and jumps back 4 bytes, without end. Each pass takes two cycles, so a limit of
    // 1000 leaves 500 in x5.
    const std::string loop = WriteCod("loop.COD", "00 12 82 93\r\nFF DF F0 6F\r\n");
    const std::string sum = kExamples + "/sum.COD";
    // Each row checks one piece of output, so a command with several pieces to check is repeated.
    // The rows with status 2 fail on the command line or on loading. Status 1 means that the
    // program ran and ended abnormally, and 3 that the cycle limit stopped it.
    struct Case {
        std::string args;
        int status;
        std::string out;  // a piece of standard output (or of standard error, with 2>&1)
    } cases[] = {
        {"", 2, "no code file given"},
        {"--rv64 --json", 2, "no code file given"},
        {"--bogus x.COD", 2, "unknown option --bogus"},
        {"--max-cycles -5 x.COD", 2, "--max-cycles needs a positive whole number"},
        {"--max-cycles 99999999999999999999999 x.COD", 2, "--max-cycles needs"},
        {sum + " --max-cycles", 2, "--max-cycles needs a value"},
        {sum + " --report", 2, "--report needs a value"},
        {"--json --report - " + sum, 2, "--json and --report - would both write to standard"},
        {"/no/such/file.COD", 2, "/no/such/file.COD"},
        {TempDir(), 2, TempDir()},
        {"--max-cycles 1000 --json " + loop, 3, "\"state\": \"AbnormalEnd\""},
        {"--max-cycles 1000 --json " + loop, 3, "\"regs\": [0, 0, 0, 0, 0, 500,"},
        {"--max-cycles 1000 --json " + loop, 3, "\"error\": \"stopped after 1000 cycles\""},
        {"--max-cycles 1000 " + loop, 3, "stopped after 1000 cycles"},
        {WriteCod("ld.COD", "00 01 32 83\r\n"), 1,
         "64-битная инструкция в 32-битном режиме\nLD x5, 0(x2)"},
        {WriteCod("empty.COD", ""), 1, "state: AbnormalEnd: неверный код инструкции"},
        // Load errors end the file before the run.
        {WriteCod("sep.COD", "00 00 00 73\r\n#++\r\n"), 2,
         "state: NoProgram (not run: Не хватило ядер для программы!)"},
        {"--json " + WriteCod("big.COD", Nops(1025)), 2, "не помещается в ОЗУ"},
    };
    for (const auto& c : cases) {
        // Both streams are joined, so a piece may come from the result or from an error message.
        const auto run = examples::RunCommand(kCli + " " + c.args + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.args << "\n" << run.out;
    }
}

// A source given where a code file belongs is refused before anything runs: status 2, the message
// on standard error and in the JSON "error", naming the file and the line.
TEST(OrvantaCli, ASourceFileIsRefusedAsACodeFile) {
    const std::string source = kExamples + "/sum.ASM";
    const auto text = examples::RunCommand(kCli + " " + source + " 2>&1");
    EXPECT_EQ(text.status, 2) << text.out;
    EXPECT_NE(text.out.find("orvanta-cli: " + source +
                            ": строка 3 не является строкой кода: \"        ADDI X5, X0, 10"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Такой файл пишет ассемблер"), std::string::npos) << text.out;

    // Standard error is dropped here to show that the refusal is also in the JSON. A good file
    // follows the bad one: it still runs, while the status stays 2.
    const auto json =
        examples::RunCommand(kCli + " --json " + source + " " + kExamples + "/sum.COD 2>/dev/null");
    EXPECT_EQ(json.status, 2);
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 2u) << json.out;
    const JsonObject refused = JsonReader(lines[0]).Object();
    ASSERT_TRUE(refused.ok) << lines[0];
    EXPECT_EQ(refused.strings.at("state"), "NoProgram");
    EXPECT_EQ(refused.numbers.at("cycles"), 0);
    // Searching backwards from position 0 can match there alone, so a result of 0 means that the
    // text begins with this piece. Other tests here use the same form.
    EXPECT_EQ(refused.strings.at("error").rfind(source + ": строка 3 не является строкой кода", 0),
              0u)
        << lines[0];
    EXPECT_NE(lines[1].find("\"state\": \"NormalEnd\""), std::string::npos) << "the next file runs";
}

TEST(OrvantaCli, HelpListsEveryOptionAndExitStatus) {
    const auto run = examples::RunCommand(kCli + " --help");
    EXPECT_EQ(run.status, 0);
    // Matches the wording and not just the option names, so changing a line of the help text may
    // need a change here.
    for (const char* piece :
         {"--rv64", "--rvc", "--max-cycles N", "--report FILE", "--report-limit BYTES", "--json",
          "report_cut", "--disassemble", "--abi", "--help", "FILE.COD...", "0 normal end",
          "1 abnormal end", "2 usage error", "3 stopped at the cycle",
          "4 is added when the report was cut"}) {
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
    }
}

TEST(OrvantaCli, SeveralFilesGiveOneJsonLineEachAndTheLargestStatus) {
    const std::string dir = TempDir() + "/several";
    // Must come before the WriteCod calls below, which put files into this folder.
    fs::create_directories(dir);
    const std::string sum = kExamples + "/sum.COD";
    const std::string fault = kExamples + "/fault.COD";
    const std::string sep = WriteCod("several/sep.COD", "00 00 00 73\r\n#++\r\n");
    const std::string loop = WriteCod("several/loop.COD", "00 12 82 93\r\nFF DF F0 6F\r\n");
    // A name with a quote, a backslash, a control character and a byte that is not UTF-8.
    const std::string odd = dir + "/we\"ird\\name\x01\xFF.COD";
    // Overwriting is allowed because a copy from an earlier run may still be there.
    fs::copy_file(sum, odd, fs::copy_options::overwrite_existing);
    // The name as it comes back from the JSON: the quote, the backslash and the control character
    // are unescaped to themselves, while the byte FF becomes the replacement character, EF BF BD.
    const std::string oddAsJson = dir + "/we\"ird\\name\x01\xEF\xBF\xBD.COD";

    struct Expected {
        std::string file, state, error;
        long long cycles;
    };
    // The key is the path given on the command line, and the first field is the name the JSON
    // should show. They differ just for the odd name. The sum takes 33 cycles: 2 to set up, 10
    // passes of 3, and the ECALL.
    const std::map<std::string, Expected> expected = {
        {sum, {sum, "NormalEnd", "", 33}},
        {fault, {fault, "AbnormalEnd", "out of memory!", 4}},
        {sep, {sep, "NoProgram", "Не хватило ядер для программы!", 0}},
        {loop, {loop, "AbnormalEnd", "stopped after 50 cycles", 50}},
        {odd, {oddAsJson, "NormalEnd", "", 33}},
        {dir + "/missing.COD", {dir + "/missing.COD", "NoProgram", "missing.COD", 0}},
    };
    // The files of a row end with different statuses in mixed order, so neither the first nor the
    // last one can pass for the largest. In the last row they are 0, 3, 2 and 1, which gives 3.
    struct Case {
        std::vector<std::string> files;
        int status;
    } cases[] = {
        {{sum, odd}, 0},
        {{sum, fault, sum}, 1},
        {{fault, sep, sum}, 2},
        {{dir + "/missing.COD", sum}, 2},
        {{sum, loop, sep, fault}, 3},
    };
    for (const auto& c : cases) {
        std::string args;
        // Single quotes make the shell pass the double quote, the backslash and the control
        // character unchanged. A name here must not contain a single quote itself.
        for (const auto& f : c.files) args += " '" + f + "'";
        SCOPED_TRACE(args);
        // The limit of 50 stops the endless loop and leaves room for the 33 cycles of the sum.
        const auto run = examples::RunCommand(kCli + " --json --max-cycles 50" + args);
        EXPECT_EQ(run.status, c.status);
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), c.files.size()) << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const JsonObject o = JsonReader(lines[i]).Object();
            ASSERT_TRUE(o.ok) << lines[i];
            const Expected& e = expected.at(c.files[i]);
            // Compares the whole list, so an added, missing or moved member fails the test.
            EXPECT_EQ(o.keys,
                      (std::vector<std::string>{"file", "state", "pc", "regs", "cycles", "error"}));
            EXPECT_EQ(o.strings.at("file"), e.file);
            EXPECT_EQ(o.strings.at("state"), e.state);
            EXPECT_NE(o.strings.at("error").find(e.error), std::string::npos) << lines[i];
            // An empty piece is found in any text, so the check above proves nothing for these
            // files and the message is compared exactly.
            if (e.error.empty()) {
                EXPECT_EQ(o.strings.at("error"), "");
            }
            EXPECT_EQ(o.numbers.at("cycles"), e.cycles);
            EXPECT_EQ(o.arrays.at("regs").size(), 32u);
        }
    }

    // As text, a line names each file before its result.
    const auto text = examples::RunCommand(kCli + " " + sum + " " + fault);
    EXPECT_EQ(text.status, 1);
    const auto at = text.out.find("=== " + fault + "\nstate: AbnormalEnd: out of memory!\n");
    EXPECT_EQ(text.out.rfind("=== " + sum + "\nstate: NormalEnd\n", 0), 0u) << text.out;
    EXPECT_NE(at, std::string::npos) << text.out;
}

// A report in a file is Windows-1251 with CR LF line ends, while the same report on standard
// output is UTF-8 with plain line feeds.
TEST(OrvantaCli, ReportFileHoldsEveryInstructionInWindows1251) {
    const std::string report = TempDir() + "/report.txt";
    const auto run =
        examples::RunCommand(kCli + " --report " + report + " " + kExamples + "/sum.COD");
    EXPECT_EQ(run.status, 0);
    const std::string bytes = ReadBytes(report);
    // "Отчет" in Windows-1251, CR LF line ends.
    EXPECT_EQ(bytes.rfind("\xCE\xF2\xF7\xE5\xF2", 0), 0u);
    EXPECT_NE(bytes.find("PC=0014, \xE8\xED\xF1\xF2\xF0\xF3\xEA\xF6\xE8\xFF ECALL (x10)\r\n"),
              std::string::npos);
    // 2 set-up instructions, 10 passes of the 3-instruction loop, the ECALL.
    size_t separators = 0;
    // Counts the lines that begin with an equals sign. Stepping one past each match keeps the
    // search from finding it again.
    for (size_t at = 0; (at = bytes.find("\r\n=", at)) != std::string::npos; ++at) ++separators;
    EXPECT_EQ(separators, 2u + 30u + 1u);

    const auto toStdout = examples::RunCommand(kCli + " --report - " + kExamples + "/sum.COD");
    EXPECT_NE(toStdout.out.find("PC=0014, инструкция ECALL (x10)\n"), std::string::npos);

    // Several files: one report, each run after a line naming its file.
    const auto both = examples::RunCommand(kCli + " --report " + report + " " + kExamples +
                                           "/sum.COD " + kExamples + "/fault.COD");
    EXPECT_EQ(both.status, 1);
    const std::string two = ReadBytes(report);
    const auto first = two.find("=== " + kExamples + "/sum.COD\r\n\xCE\xF2\xF7\xE5\xF2");
    const auto second = two.find("=== " + kExamples + "/fault.COD\r\n\xCE\xF2\xF7\xE5\xF2");
    EXPECT_EQ(first, 0u);
    // Needed before the comparison below, since npos is larger than any position and would pass
    // it.
    EXPECT_NE(second, std::string::npos);
    EXPECT_GT(second, first);
}

TEST(OrvantaCli, ReportNeverReplacesWhatIsNotARegularFile) {
    const std::string dir = TempDir() + "/targets";
    // Clears what an earlier run left: mkfifo and create_symlink both fail when the name already
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir + "/folder");
    const std::string sum = kExamples + "/sum.COD";
    const std::string title = "\xCE\xF2\xF7\xE5\xF2";  // "Отчет" in Windows-1251

    // A regular file keeps its permission bits; a link is followed and stays a link.
    std::ofstream(dir + "/kept.txt") << "old";
    ::chmod((dir + "/kept.txt").c_str(), 0640);
    // The target is relative to the link's own folder, so it leads to the kept.txt beside it.
    fs::create_symlink("kept.txt", dir + "/link.txt");
    // Both names lead to the same file. If the second run replaced the link with a new file, the
    // check after the loop would show it.
    for (const std::string name : {"/kept.txt", "/link.txt"}) {
        const auto run = examples::RunCommand(kCli + " --report " + dir + name + " " + sum);
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(ReadBytes(dir + "/kept.txt").rfind(title, 0), 0u) << name;
    }
    EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
    EXPECT_EQ(fs::status(dir + "/kept.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A FIFO is written in place, read by a reader that gives up after a while; the command
    // too is bounded, so a wrong replacement cannot hang the test.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // The reader starts in the background because opening a FIFO for writing waits for a reader.
    // The status is saved before the sleep, which would otherwise replace it with its own.
    const auto fifo = examples::RunCommand(
        "cd " + dir + " && (timeout 10 cat fifo > got.txt &) && timeout 20 " + kCli +
        " --report fifo " + sum + " > out.txt; status=$?; sleep 0.2; exit $status");
    EXPECT_EQ(fifo.status, 0);
    // The reader may still be writing when the command returns. This waits up to 50 times 0.1
    // seconds for the ECALL near the end of the report, and a got.txt not yet made reads as empty.
    for (int i = 0; i < 50 && ReadBytes(dir + "/got.txt").find("ECALL") == std::string::npos; ++i) {
        ::usleep(100000);
    }
    EXPECT_EQ(ReadBytes(dir + "/got.txt").rfind(title, 0), 0u);
    struct stat st {};
    // lstat looks at the name itself, so a link put in place of the FIFO would be noticed.
    ASSERT_EQ(::lstat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A folder is refused with a message naming it, before anything runs.
    const auto folder =
        examples::RunCommand(kCli + " --json --report " + dir + "/folder " + sum + " 2>&1");
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.out.find(dir + "/folder: it is a folder"), std::string::npos) << folder.out;
    // With --json a file that had been run would have printed its state.
    EXPECT_EQ(folder.out.find("\"state\""), std::string::npos) << folder.out;
    EXPECT_TRUE(fs::is_directory(dir + "/folder"));
    // Also shows that no partly written file was left in the folder.
    EXPECT_TRUE(fs::is_empty(dir + "/folder"));
}

}  // namespace

namespace {

// The sum of 10 down to 1 in compressed instructions, then ECALL (words of the GNU assembler):
// C.LI X10, 0; C.LI X11, 10; loop: C.ADD X10, X11; C.ADDI X11, -1; C.BNEZ X11, loop; ECALL.
const std::string kCompressedSum =
    "45 01 # Line 1; PC=0\r\n45 A9 # Line 2; PC=2\r\n95 2E # Line 3; PC=4\r\n"
    "15 FD # Line 4; PC=6\r\nFD F5 # Line 5; PC=8\r\n00 00 00 73 # Line 6; PC=10\r\n";

// The same file is run with and without --rvc in both widths. With it, x10 ends as 10 + 9 + ... +
// 1 = 55, and pc is 14 because the ECALL at 10 is four bytes long.
TEST(OrvantaCli, CompressedCodeRunsWithRvc) {
    const std::string cod = WriteCod("csum.COD", kCompressedSum);
    for (const char* width : {"", " --rv64"}) {
        SCOPED_TRACE(width);
        const auto off =
            examples::ParseJson(examples::RunCommand(kCli + " --json" + width + " " + cod).out);
        EXPECT_EQ(off.state, "AbnormalEnd");
        EXPECT_EQ(off.error, "неверный код инструкции");
        EXPECT_EQ(off.pc, 2);

        const auto on = examples::RunCommand(kCli + " --json --rvc" + width + " " + cod);
        EXPECT_EQ(on.status, 0) << on.out;
        const auto final = examples::ParseJson(on.out);
        EXPECT_EQ(final.state, "NormalEnd");
        EXPECT_EQ(final.pc, 14);
        ASSERT_EQ(final.regs.size(), 32u);
        EXPECT_EQ(final.regs[10], 55);
        EXPECT_EQ(final.regs[11], 0);
    }
    // The report shows each compressed instruction with its full form. The branch piece is from
    // the last pass, where x11 has reached 0 and the jump back from 8 to 4 is not taken.
    const auto report = examples::RunCommand(kCli + " --rvc --report - " + cod);
    for (const char* line : {"PC=0002, инструкция C.LI x11, 10 => ADDI x11, x0, 10\n",
                             "PC=0008, инструкция C.BNEZ x11, -4 => BNE x11, x0, -4\n"
                             "операнд1: 00 00 00 00 = 0\n"
                             "операнд2: 00 00 00 00 = 0\n"
                             "переход не происходит\n",
                             "PC=000A, инструкция ECALL (x10)\n"}) {
        EXPECT_NE(report.out.find(line), std::string::npos) << line << "\n" << report.out;
    }
}

// Most listings are compared whole, so spacing and column widths count: two-byte codes are padded
// to line up with four-byte ones.
TEST(OrvantaCli, DisassembleListsTheInstructionsInRam) {
    const auto sum = examples::RunCommand(kCli + " --disassemble " + kExamples + "/sum.COD");
    EXPECT_EQ(sum.status, 0);
    EXPECT_EQ(sum.out,
              "0000: 00 A0 02 93  ADDI X5, X0, 10\n"
              "0004: 00 00 05 13  ADDI X10, X0, 0\n"
              "0008: 00 55 05 33  ADD X10, X10, X5\n"
              "000C: FF F2 82 93  ADDI X5, X5, -1\n"
              "0010: FE 02 9C E3  BNE X5, X0, -8\n"
              "0014: 00 00 00 73  ECALL\n");

    // The compressed program is 14 bytes long, so the added word starts at 000E and the lone half
    // at 0012. Compressed instructions are listed here without --rvc.
    const std::string mixed = WriteCod("mixed.COD", kCompressedSum + "00 00 00 13\r\n00 13\r\n");
    const auto abi = examples::RunCommand(kCli + " --disassemble --abi " + mixed);
    EXPECT_EQ(abi.status, 0);
    EXPECT_EQ(abi.out,
              "0000: 45 01        C.LI A0, 0\n"
              "0002: 45 A9        C.LI A1, 10\n"
              "0004: 95 2E        C.ADD A0, A1\n"
              "0006: 15 FD        C.ADDI A1, -1\n"
              "0008: FD F5        C.BNEZ A1, -4\n"
              "000A: 00 00 00 73  ECALL\n"
              "000E: 00 00 00 13  ADDI ZERO, ZERO, 0\n"
              "0012: 00 13        ???\n");  // two bytes of a 32-bit instruction

    // The width decides what a word is: C.JAL in RV32, C.ADDIW in RV64; LD shows in both.
    const std::string widths = WriteCod("widths.COD", "20 85\r\n00 01 32 83\r\n");
    EXPECT_EQ(examples::RunCommand(kCli + " --disassemble " + widths).out,
              "0000: 20 85        C.JAL 96\n"
              "0002: 00 01 32 83  LD X5, 0(X2)\n");
    EXPECT_EQ(examples::RunCommand(kCli + " --disassemble --rv64 " + widths).out,
              "0000: 20 85        C.ADDIW X1, 1\n"
              "0002: 00 01 32 83  LD X5, 0(X2)\n");

    // Several files, one not a code file.
    const auto several = examples::RunCommand(kCli + " --disassemble " + kExamples + "/sum.ASM " +
                                              kExamples + "/sum.COD 2>&1");
    // The bad file sets the status, yet the next one is still listed. The joined streams must also
    // keep their order: the heading first, then the message.
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.out.rfind("=== " + kExamples + "/sum.ASM\norvanta-cli: " + kExamples +
                                    "/sum.ASM: строка 3 не является строкой кода",
                                0),
              0u)
        << several.out;
    EXPECT_NE(
        several.out.find("=== " + kExamples + "/sum.COD\n0000: 00 A0 02 93  ADDI X5, X0, 10\n"),
        std::string::npos)
        << several.out;
}

// These options depend on each other: --report-limit needs --report, --abi needs --disassemble,
// and --disassemble excludes --json and --report.
TEST(OrvantaCli, NewOptionsMisused) {
    const std::string sum = kExamples + "/sum.COD";
    struct Case {
        std::string args;
        std::string out;
    } cases[] = {
        {"--report r.txt --report-limit 12k " + sum, "--report-limit needs a whole number"},
        {"--report r.txt --report-limit -1 " + sum, "--report-limit needs a whole number"},
        {"--report-limit 100 " + sum, "--report-limit goes with --report"},
        {sum + " --report-limit", "--report-limit needs a value"},
        {"--disassemble --json " + sum, "--disassemble runs nothing"},
        {"--disassemble --report r.txt " + sum, "--disassemble runs nothing"},
        {"--abi " + sum, "--abi goes with --disassemble"},
    };
    for (const auto& c : cases) {
        // r.txt is a relative name, so the command first moves to the temporary folder, where the
        // file would land if one were written. The program's own path must therefore be absolute.
        const auto run =
            examples::RunCommand("cd " + TempDir() + " && " + kCli + " " + c.args + " 2>&1");
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.args << "\n" << run.out;
    }
}

// An endless program with the report on: the report stops at its limit with a line saying so,
// the run ends as it would have (the cycle limit), and the status and the JSON say it was cut.
TEST(OrvantaCli, TheReportStopsAtItsSizeLimit) {
    const std::string loop = WriteCod("jdot.COD", "00 00 00 6F # Line 1; PC=0\r\n");  // J .
    const std::string sum = kExamples + "/sum.COD";
    const std::string whole = TempDir() + "/whole.txt";
    const std::string cut = TempDir() + "/cut.txt";
    // The last line, in Windows-1251.
    auto cutLine = [](int limit) {
        // The limit is part of the text, so the length of this line changes with it. Callers take
        // the size from here instead of assuming one.
        return "... \xEA\xEE\xED\xE5\xF6 \xEE\xF2\xF7\xB8\xF2\xE0 \xEE\xE1\xF0\xE5\xE7\xE0\xED: "
               "\xEE\xF2\xF7\xB8\xF2 \xE4\xEE\xF1\xF2\xE8\xE3 \xEF\xF0\xE5\xE4\xE5\xEB\xE0 \xE2 " +
               std::to_string(limit) + " \xE1\xE0\xE9\xF2 (--report-limit)\r\n";
    };

    const auto full =
        examples::RunCommand(kCli + " --json --max-cycles 1000 --report " + whole + " " + loop);
    EXPECT_EQ(full.status, 3);
    EXPECT_NE(full.out.find("\"report_cut\": false}"), std::string::npos) << full.out;
    const std::string wholeBytes = ReadBytes(whole);
    // The uncut report has to be well above the limits of 5000 and 20000 used below, or nothing
    // would be cut.
    ASSERT_GT(wholeBytes.size(), 50000u);

    const auto bounded = examples::RunCommand(kCli + " --json --max-cycles 1000 --report " + cut +
                                              " --report-limit 5000 " + loop + " 2>&1");
    // The 3 for the cycle limit and the 4 for the cut report are added: 7.
    EXPECT_EQ(bounded.status, 3 + 4) << bounded.out;
    EXPECT_NE(bounded.out.find("\"state\": \"AbnormalEnd\""), std::string::npos) << bounded.out;
    EXPECT_NE(bounded.out.find("\"cycles\": 1000, \"error\": \"stopped after 1000 cycles\", "
                               "\"report_cut\": true}"),
              std::string::npos)
        << bounded.out;
    EXPECT_NE(bounded.out.find("the report was cut at 5000 bytes"), std::string::npos);
    // Whole lines of the full report up to the limit, then the line saying it was cut.
    const std::string cutBytes = ReadBytes(cut);
    // Keeps the subtraction below from wrapping round, as both sizes are unsigned.
    ASSERT_GT(cutBytes.size(), cutLine(5000).size());
    const size_t kept = cutBytes.size() - cutLine(5000).size();
    EXPECT_EQ(cutBytes.substr(kept), cutLine(5000));
    // The limit covers the report's own lines. The closing line comes on top, so the file itself
    // may be larger than 5000 bytes.
    EXPECT_LE(kept, 5000u);
    EXPECT_EQ(wholeBytes.compare(0, kept, cutBytes, 0, kept), 0);
    // The kept part ends at a line end, so this finds the end of the first line left out. The 2
    // added below counts its CR LF.
    const size_t nextLine = wholeBytes.find("\r\n", kept);
    ASSERT_NE(nextLine, std::string::npos);
    EXPECT_GT(nextLine + 2, 5000u) << "the line after the kept ones would have passed the limit";

    // Several files: once cut, nothing more is written; the runs go on and say so, and a file
    // whose report was whole says that too.
    const auto several = examples::RunCommand(kCli + " --json --max-cycles 1000 --report " + cut +
                                              " --report-limit 20000 " + sum + " " + loop + " " +
                                              sum + " 2>/dev/null");
    EXPECT_EQ(several.status, 3 + 4);
    const auto lines = Lines(several.out);
    ASSERT_EQ(lines.size(), 3u) << several.out;
    EXPECT_NE(lines[0].find("\"report_cut\": false}"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"report_cut\": true}"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"state\": \"NormalEnd\""), std::string::npos) << lines[2];
    // This run ended normally, but none of its report was written, so it counts as cut as well.
    EXPECT_NE(lines[2].find("\"report_cut\": true}"), std::string::npos) << lines[2];
    const std::string severalBytes = ReadBytes(cut);
    EXPECT_EQ(severalBytes.rfind("=== " + sum + "\r\n", 0), 0u);
    EXPECT_EQ(severalBytes.substr(severalBytes.size() - cutLine(20000).size()), cutLine(20000));
    // The heading of the loop must also be the last heading in the file.
    EXPECT_EQ(severalBytes.find("=== " + loop), severalBytes.rfind("=== ")) << "no third file";

    // Standard output is bounded alike, in UTF-8; a report within the limit is not cut.
    const auto out = examples::RunCommand(
        kCli + " --max-cycles 1000 --report - --report-limit 300 " + loop + " 2>/dev/null");
    EXPECT_EQ(out.status, 3 + 4);
    EXPECT_NE(out.out.find("... конец отчёта обрезан: отчёт достиг предела в 300 байт "
                           "(--report-limit)\nstate: AbnormalEnd (stopped after 1000 cycles)"),
              std::string::npos)
        << out.out;
    // The limit is exactly the size of the full report, which still fits: the limit itself is
    // allowed, the 4 is not added, and the bytes match the unlimited run.
    const auto within =
        examples::RunCommand(kCli + " --report " + cut + " --report-limit " +
                             std::to_string(wholeBytes.size()) + " " + loop + " --max-cycles 1000");
    EXPECT_EQ(within.status, 3);
    EXPECT_EQ(ReadBytes(cut), wholeBytes);
}

// A code file of 32-bit words, most significant byte first as the assembler writes them.
std::string CodeOf(std::initializer_list<uint32_t> words) {
    std::string text;
    char line[32];
    for (uint32_t w : words) {
        // A line takes 13 characters and the closing zero, well within the buffer.
        std::snprintf(line, sizeof line, "%02X %02X %02X %02X\r\n", w >> 24, (w >> 16) & 0xFF,
                      (w >> 8) & 0xFF, w & 0xFF);
        text += line;
    }
    return text;
}
// Builds the word for ADDI: the immediate from bit 20, rs1 from bit 15 and rd from bit 7. The mask
// keeps the low 12 bits, so -1 becomes FFF, and imm must lie from -2048 to 2047. Addi(17, 0, 5)
// gives 0x00500893.
uint32_t Addi(int rd, int rs1, int imm) {
    return (static_cast<uint32_t>(imm) & 0xFFF) << 20 | uint32_t(rs1) << 15 | uint32_t(rd) << 7 |
           0x13;
}
constexpr uint32_t kEcall = 0x00000073;

// Reads two numbers from standard input, prints their sum and a line end, exits with the sum.
std::string SumProgram() {
    // x17 picks the service before each ECALL: 5 reads an integer, 1 prints one, 11 prints a
    // character and 93 exits. Values pass through x10, so the first number is moved to x8 before
    // the second read replaces it, and the sum to x9 before x10 takes the line end.
    return WriteCod("sum_input.COD",
                    CodeOf({Addi(17, 0, 5), kEcall, Addi(8, 10, 0),      // s0 = read integer
                            Addi(17, 0, 5), kEcall, 0x00850533,          // a0 = a0 + s0
                            Addi(17, 0, 1), kEcall, Addi(9, 10, 0),      // print it, keep it
                            Addi(10, 0, '\n'), Addi(17, 0, 11), kEcall,  // print a line end
                            Addi(10, 9, 0), Addi(17, 0, 93), kEcall}));  // exit with the sum
}

TEST(OrvantaCli, ServicesReadStandardInputAndWriteStandardOutput) {
    const std::string program = SumProgram();
    const auto plain =
        examples::RunCommand("printf '40\\n2\\n' | " + kCli + " --services " + program);
    // The program exits with 42, yet the command gives 0: its status tells how the run ended, not
    // the program's own exit code.
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out.rfind("42\nstate: NormalEnd\n", 0), 0u) << plain.out;

    // JSON: the output and the exit code in the line, nothing else on standard output; the
    // last line without its line end still counts.
    const auto json =
        examples::RunCommand("printf '40\\n-2' | " + kCli + " --services --json " + program);
    EXPECT_EQ(json.status, 0);
    // Removes the line end, which the strict reader would refuse after the closing brace. The
    // result is a named string because the reader keeps a reference to it.
    const std::string line = json.out.substr(0, json.out.size() - 1);
    JsonReader reader(line);
    const JsonObject o = reader.Object();
    ASSERT_TRUE(o.ok) << json.out;
    EXPECT_EQ(o.strings.at("state"), "NormalEnd");
    EXPECT_EQ(o.strings.at("output"), "38\n");
    EXPECT_EQ(o.numbers.at("exit_code"), 38);
    EXPECT_EQ(o.arrays.at("regs")[2], 4096);  // sp at the end of RAM

    // The end of input before the second number: the core ends with the message, no exit code.
    const auto ended =
        examples::RunCommand("printf '40\\n' | " + kCli + " --services --json " + program);
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.out.find("\"error\": \"ECALL, ввод целого: ввод кончился\""), std::string::npos)
        << ended.out;
    EXPECT_EQ(ended.out.find("exit_code"), std::string::npos) << ended.out;

    // Without --services the first ECALL ends the program, and the JSON has no output.
    const auto off = examples::RunCommand("printf '40\\n2\\n' | " + kCli + " --json " + program);
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.out.find("output"), std::string::npos) << off.out;
    // The first ECALL is the second word, at 4, so the run ends with pc at 8.
    EXPECT_NE(off.out.find("\"pc\": 8,"), std::string::npos) << off.out;
}

}  // namespace
