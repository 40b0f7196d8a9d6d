// quillet-cli against the GNU assembler and linker on whole programs: sections, data,
// strings, expressions, the pseudo-instructions that need addresses (la, call, tail, loads and
// stores at a label, %hi, %lo) and multiply and divide. GNU as (rv32im, no relaxation) and ld
// with a script that puts the code at 0 and the data at the next multiple of 16 give the
// expected bytes; the code file must put exactly those bytes in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "tests/support/examples.h"

namespace {

namespace fs = std::filesystem;

// Each program goes as a path to ExpectSameBytes, which has Gnu and Quillet translate it and
// compares the two Outcomes byte by byte. Gnu gives a binary image straight away, while Quillet's
// code file is text that MemoryBytes first turns into memory order. One test takes its programs
// from the fixture folder, the other from ProgramGenerator, which makes one program from one seed.
// Within a test the programs share one folder and its fixed working names, so they must run one
// after another.
const std::string kQuillet = QUILLET_CLI;
const std::string kData = std::string(SOURCE_DIR) + "/data";
const std::string kCourse = std::string(FIXTURES_DIR) + "/course";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes a code file puts in memory from address 0, as the simulator's loader reads it:
// each line's tokens from the last to the first.
std::string MemoryBytes(const std::string& cod) {
    std::string bytes;
    std::istringstream lines(cod);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line.substr(0, line.find('#')));
        std::vector<std::string> pairs;
        std::string token;
        while (tokens >> token) pairs.push_back(token);
        // A line shows its highest byte first and memory is little-endian: "00 10 00 93" must be
        // stored as 93 00 10 00.
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
            bytes += static_cast<char>(std::stoi(*it, nullptr, 16));
    }
    return bytes;
}

bool GnuToolsFound() {
    return examples::RunCommand(
               "riscv64-unknown-elf-as --version >/dev/null 2>&1 && "
               "riscv64-unknown-elf-ld --version >/dev/null 2>&1")
               .status == 0;
}

// What one assembler made of a program. The bytes are filled in only when ok is true; the messages
// are kept either way, for the text of a failed check.
struct Outcome {
    bool ok = false;
    std::string bytes;
    std::string messages;
};

// GNU as + ld + objcopy: the image from address 0 to the end of the data.
Outcome Gnu(const std::string& dir, const std::string& source) {
    // ALIGN(16) decides where the data start: 20 bytes of code put them at 32. Inside the output
    // section the pieces are gathered by kind, .data before .rodata, however the source switches
    // between them. The temporary stream closes at the end of the statement, so ld finds the
    // script complete.
    std::ofstream(dir + "/course.ld") << "SECTIONS { . = 0; .text : { *(.text) } . = ALIGN(16);\n"
                                         "  .data : { *(.data) *(.rodata) *(.bss) } }\n";
    // Relaxation stays off in both tools, as it would shorten address pairs and move what follows.
    // The grep drops a linker warning on writable and executable segments; it exits with 1 when it
    // passes no line on, as after a quiet link, which is why a semicolon and not && leads to
    // objcopy.
    const auto run = examples::RunCommand(
        "cd " + dir + " && riscv64-unknown-elf-as -march=rv32im -mabi=ilp32 -mno-relax -o g.o '" +
        source + "' 2>&1 && riscv64-unknown-elf-ld -m elf32lriscv --no-relax -T course.ld " +
        "-o g.elf g.o 2>&1 | grep -v 'RWX permissions'; " +
        "riscv64-unknown-elf-objcopy -O binary g.elf g.bin 2>&1");
    Outcome o;
    o.messages = run.out;
    o.ok = run.status == 0 && fs::exists(dir + "/g.bin");
    if (o.ok) o.bytes = ReadBytes(dir + "/g.bin");
    return o;
}

Outcome Quillet(const std::string& dir, const std::string& source) {
    // The output name is the same for each program, so the file of the one before must go: it
    // could otherwise be taken for this run's result.
    fs::remove(dir + "/q.COD");
    const auto run = examples::RunCommand(kQuillet + " --tables " + kData + " -o " + dir +
                                          "/q.COD '" + source + "' 2>&1");
    Outcome o;
    o.messages = run.out;
    o.ok = run.status == 0;
    if (o.ok) o.bytes = MemoryBytes(ReadBytes(dir + "/q.COD"));
    return o;
}

// Gives up to 16 bytes, fewer at the end of the image. The casts matter because a char may be
// signed: 0x93 must give the digits 9 and 3, not a negative index.
std::string Hex(const std::string& bytes, std::size_t from) {
    std::ostringstream out;
    for (std::size_t i = from; i < bytes.size() && i < from + 16; ++i) {
        out << "0123456789abcdef"[static_cast<unsigned char>(bytes[i]) >> 4]
            << "0123456789abcdef"[static_cast<unsigned char>(bytes[i]) & 15] << ' ';
    }
    return out.str();
}

void ExpectSameBytes(const std::string& dir, const std::string& source) {
    const Outcome gnu = Gnu(dir, source);
    ASSERT_TRUE(gnu.ok) << gnu.messages;
    const Outcome ours = Quillet(dir, source);
    ASSERT_TRUE(ours.ok) << ours.messages;
    // After the loop this is the length of the common beginning. It reaches GNU's size also when
    // our image is longer, so the sizes are compared as well: 32 equal bytes and 4 more on our
    // side fail only by size.
    std::size_t first = 0;
    while (first < gnu.bytes.size() && first < ours.bytes.size() &&
           gnu.bytes[first] == ours.bytes[first])
        ++first;
    EXPECT_EQ(ours.bytes.size(), gnu.bytes.size());
    // Both dumps start at the 16-byte row that holds the difference, so they can be read one under
    // the other: byte 37 gives row 32.
    EXPECT_EQ(first, gnu.bytes.size())
        << "first difference at byte " << first << "\n  GNU:  " << Hex(gnu.bytes, first & ~15u)
        << "\n  ours: " << Hex(ours.bytes, first & ~15u);
}

TEST(GnuCourse, CourseProgramsAssembleToTheBytesOfGnuAsAndLd) {
    if (!GnuToolsFound()) GTEST_SKIP() << "riscv64-unknown-elf-as / ld not installed";
    const std::string dir = examples::TempDir("gnu_course_test");
    int programs = 0;
    for (const auto& file : fs::directory_iterator(kCourse)) {
        SCOPED_TRACE(file.path().filename().string());
        ExpectSameBytes(dir, file.path().string());
        ++programs;
    }
    EXPECT_GE(programs, 4);
}

// Random programs of the kinds a course writes: every line is one GNU as accepts and this
// assembler must give the same bytes for.
class ProgramGenerator {
  public:
    // The seed fixes the sequence of std::mt19937, but how a distribution uses it is up to the
    // standard library, and the order of draws inside one + expression up to the compiler. A seed
    // therefore names the same program only within one toolchain.
    explicit ProgramGenerator(unsigned seed) : random_(seed) {}

    // The label names are drawn up before any text, so a line may refer to a label defined further
    // down. The loops after the random lines define the labels still left over, so no reference
    // stays open. Use an object for one call: the name lists are not cleared, and a second program
    // could refer to labels of the first.
    std::string Program() {
        std::ostringstream out;
        out << "        .equ    N, " << Pick(1, 9) << "\n        .set    M, N*4+" << Pick(0, 3)
            << "\n";
        const int dataLabels = Pick(2, 5);
        const int codeLabels = Pick(2, 6);
        for (int k = 0; k < dataLabels; ++k) data_.push_back("d" + std::to_string(k));
        for (int k = 0; k < codeLabels; ++k) code_.push_back("c" + std::to_string(k));

        out << "        .text\n        .globl c0\n";
        int nextCode = 0;
        const int lines = Pick(20, 50);
        for (int i = 0; i < lines; ++i) {
            if (nextCode < codeLabels && Pick(0, lines / codeLabels) == 0)
                out << code_[nextCode++] << ":\n";
            out << "        " << Instruction() << "\n";
        }
        while (nextCode < codeLabels) out << code_[nextCode++] << ": ret\n";

        int nextData = 0;
        out << "        .data\n";
        const int items = Pick(6, 16);
        for (int i = 0; i < items; ++i) {
            if (Pick(0, 5) == 0)
                out << (Pick(0, 1) ? "        .section .rodata\n" : "        .data\n");
            if (nextData < dataLabels && Pick(0, 1) == 0) out << data_[nextData++] << ":";
            out << "        " << DataLine() << "\n";
        }
        while (nextData < dataLabels) out << data_[nextData++] << ": .word " << Value32() << "\n";
        return out.str();
    }

  private:
    std::mt19937 random_;
    std::vector<std::string> data_;
    std::vector<std::string> code_;

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    template <typename T>
    const T& One(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Pick(0, static_cast<int>(v.size()) - 1))];
    }

    std::string Register() {
        static const std::vector<std::string> names = {
            "ra", "sp", "gp", "tp", "t0", "t1",  "t2", "s0", "s1", "a0",  "a1",  "a2", "a3",
            "a4", "a5", "a6", "a7", "s2", "s11", "t3", "t6", "x5", "x17", "x31", "fp"};
        return One(names);
    }

    std::string Character() {
        static const std::vector<std::string> chars = {"'a'",   "'Z'",   "'0'",   "' '", "'#'",
                                                       "'\\n'", "'\\t'", "'\\0'", "':'"};
        return One(chars);
    }

    std::string Hex(long long v) {
        std::ostringstream s;
        s << (v < 0 ? "-0x" : "0x") << std::hex << (v < 0 ? -v : v);
        return s.str();
    }

    // Each form stays within -2048..2047. N is 1 to 9 and M is N*4 plus 0 to 3, so 4 to 39; N*20
    // is then at most 180, and (M-k)<<2 with k up to 9 runs from -20 to 156.
    std::string Immediate12() {
        switch (Pick(0, 4)) {
            case 0:
                return std::to_string(Pick(-2048, 2047));
            case 1:
                return Hex(Pick(-2048, 2047));
            case 2:
                return Character();
            case 3:
                return "N*" + std::to_string(Pick(-20, 20));
            default:
                return "(M-" + std::to_string(Pick(0, 9)) + ")<<2";
        }
    }

    std::string Value32() {
        const long long v =
            std::uniform_int_distribution<long long>(-2147483648LL, 4294967295LL)(random_);
        switch (Pick(0, 5)) {
            case 0:
                return std::to_string(v);
            case 1:
                return Hex(v < 0 ? v : v % 0x100000000LL);
            case 2:
                return Character();
            case 3:
                return One(data_) + (Pick(0, 1) ? "+" + std::to_string(Pick(0, 12)) : "");
            case 4:
                return One(code_);
            default:
                return "N*" + std::to_string(Pick(-1000, 1000)) + "+M";
        }
    }

    // The programs are only assembled, never run, so targets, addresses and registers need not
    // make sense together. The size does matter: 50 lines of at most 8 bytes and 6 closing rets
    // make 424 bytes, so each branch reaches its label and GNU as need not replace it by a longer
    // sequence.
    std::string Instruction() {
        static const std::vector<std::string> r = {"add",    "sub",   "xor", "or",   "and", "sll",
                                                   "srl",    "sra",   "slt", "sltu", "mul", "mulh",
                                                   "mulhsu", "mulhu", "div", "divu", "rem", "remu"};
        static const std::vector<std::string> i = {"addi", "xori", "ori", "andi", "slti", "sltiu"};
        static const std::vector<std::string> loads = {"lw", "lh", "lb", "lbu", "lhu"};
        static const std::vector<std::string> stores = {"sw", "sh", "sb"};
        static const std::vector<std::string> two = {"mv", "not", "neg", "seqz", "snez"};
        static const std::vector<std::string> branches = {"bgt", "ble", "bgtu", "bleu",
                                                          "beq", "bne", "blt",  "bge"};
        const std::string rd = Register();
        switch (Pick(0, 16)) {
            case 0:
                return One(r) + " " + rd + ", " + Register() + ", " + Register();
            case 1:
                return One(i) + " " + rd + ", " + Register() + ", " + Immediate12();
            case 2:
                return "li " + rd + ", " + Value32NoLabel();
            case 3:
                return "la " + rd + ", " + One(data_) +
                       (Pick(0, 1) ? "+" + std::to_string(Pick(0, 8)) : "");
            case 4:
                return "call " + One(code_);
            case 5:
                return "tail " + One(code_);
            case 6:
                // The two labels are drawn separately and may differ, so each half is checked for
                // itself. The second line brings its own indent because Program indents only the
                // start.
                return "lui " + rd + ", %hi(" + One(data_) + ")\n        addi " + rd + ", " + rd +
                       ", %lo(" + One(data_) + ")";
            case 7:
                return One(loads) + " " + rd + ", %lo(" + One(data_) + ")(" + Register() + ")";
            case 8:
                return One(loads) + " " + rd + ", " + One(data_);
            case 9:
                // A store has no destination register to hold the address, so the third operand
                // names a spare one for it; a load at a label uses rd itself.
                return One(stores) + " " + Register() + ", " + One(data_) + ", " + rd;
            case 10:
                return One(loads) + " " + rd + ", " + Immediate12() + "(" + Register() + ")";
            case 11:
                return One(two) + " " + rd + ", " + Register();
            case 12:
                return One(branches) + " " + rd + ", " + Register() + ", " + One(code_);
            case 13:
                return std::string(Pick(0, 1) ? "beqz " : "bnez ") + rd + ", " + One(code_);
            case 14:
                return Pick(0, 1) ? "jal " + One(code_) : "j " + One(code_);
            case 15:
                return Pick(0, 1) ? "jalr " + rd : "jr " + rd;
            default:
                return "auipc " + rd + ", " + Hex(Pick(0, 0xFFFFF));
        }
    }

    std::string Value32NoLabel() {
        const long long v =
            std::uniform_int_distribution<long long>(-2147483648LL, 2147483647LL)(random_);
        switch (Pick(0, 3)) {
            case 0:
                return std::to_string(v);
            case 1:
                return Hex(v);
            case 2:
                return Character();
            default:
                // Small values get a case of their own because the full range seldom gives any
                // near the 12-bit limit: 2047 fits one addi, 2048 needs lui and addi.
                return std::to_string(Pick(-3000, 3000));
        }
    }

    std::string String() {
        // An escaped quote, '#' and ':' inside a string must not end it or start a comment or
        // label. Each escape is complete in its piece, so an escaped backslash followed by 0 stays
        // a backslash and a digit.
        static const std::vector<std::string> pieces = {"Hello", ", ",   "world", "\\n", "\\t", "#",
                                                        ":",     "\\\"", "\\\\",  "a b", "0"};
        std::string s;
        for (int k = Pick(0, 6); k > 0; --k) s += One(pieces);
        return "\"" + s + "\"";
    }

    // Nothing aligns an item unless .align or .balign happens to be drawn, so words may lie at odd
    // addresses, for example after a .byte line with its three values.
    std::string DataLine() {
        switch (Pick(0, 9)) {
            case 0:
            case 1: {
                std::string s = ".word " + Value32();
                for (int k = Pick(0, 3); k > 0; --k) s += ", " + Value32();
                return s;
            }
            case 2:
                return ".half " + std::to_string(Pick(-32768, 65535)) + ", " +
                       Hex(Pick(-32768, 32767)) + ", " + Character();
            case 3:
                return ".byte " + std::to_string(Pick(-128, 255)) + ", " + Character() + ", " +
                       Hex(Pick(-128, 127));
            case 4:
                return std::string(Pick(0, 1) ? ".string " : ".asciz ") + String();
            case 5:
                return ".ascii " + String() + ", " + String();
            case 6:
                return ".align " + std::to_string(Pick(0, 3));
            case 7:
                return ".balign " + std::to_string(1 << Pick(0, 3));
            case 8:
                return ".space " + std::to_string(Pick(0, 9));
            default:
                return ".zero N";
        }
    }
};

TEST(GnuCourse, GeneratedProgramsAssembleToTheBytesOfGnuAsAndLd) {
    if (!GnuToolsFound()) GTEST_SKIP() << "riscv64-unknown-elf-as / ld not installed";
    const std::string dir = examples::TempDir("gnu_course_test");
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::string source = dir + "/generated" + std::to_string(seed) + ".s";
        const std::string program = ProgramGenerator(seed).Program();
        std::ofstream(source) << program;
        // The trace holds the whole source, so a failure can be reproduced without the temporary
        // folder.
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + program);
        ExpectSameBytes(dir, source);
        // ExpectSameBytes returns normally after a failure, so the loop must ask; stopping here
        // keeps the output to one program's listing.
        if (HasFailure()) break;
    }
}

}  // namespace
