// The disassembler: its spelling on a table of words, and the instruction it names against GNU
// objdump on every word of the examples and on random valid words of every format, both widths.
#include "simulator/machine/disassemble.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/machine/compressed.h"
#include "simulator/machine/loader.h"

namespace machine {
namespace {

namespace fs = std::filesystem;

TEST(Disassemble, SpellingOfEachGroup) {
    struct Case {
        uint32_t word;
        int width;
        const char* numbers;
        const char* abi;
    } cases[] = {
        {0x00A00093, 32, "ADDI X1, X0, 10", "ADDI RA, ZERO, 10"},
        {0x003100B3, 32, "ADD X1, X2, X3", "ADD RA, SP, GP"},
        {0x40FF8F33, 64, "SUB X30, X31, X15", "SUB T5, T6, A5"},
        {0x0031B093, 32, "SLTIU X1, X3, 3", "SLTIU RA, GP, 3"},  // the assembler's name
        {0x02011093, 64, "SLLI X1, X2, 32", "SLLI RA, SP, 32"},
        {0x00832283, 32, "LW X5, 8(X6)", "LW T0, 8(T1)"},
        {0xFE612E23, 32, "SW X6, -4(X2)", "SW T1, -4(SP)"},
        {0xFE628CE3, 32, "BEQ X5, X6, -8", "BEQ T0, T1, -8"},
        {0xFF1FF0EF, 32, "JAL X1, -16", "JAL RA, -16"},
        {0x000080E7, 32, "JALR X1, X1, 0", "JALR RA, RA, 0"},
        {0xFFFFF2B7, 32, "LUI X5, 0XFFFFF", "LUI T0, 0XFFFFF"},
        {0x00000517, 32, "AUIPC X10, 0X0", "AUIPC A0, 0X0"},
        {0x00000073, 32, "ECALL", "ECALL"},
        {0x00100073, 32, "ECALL", "ECALL"},  // every word of its opcode runs as ECALL
        {0x0010009B, 64, "ADDIW X1, X0, 1", "ADDIW RA, ZERO, 1"},
        {0x00013283, 32, "LD X5, 0(X2)", "LD T0, 0(SP)"},  // decoded; refused when run
        {0x40D7D79B, 64, "SRAIW X15, X15, 13", "SRAIW A5, A5, 13"},
        // 16-bit words, in the low half.
        {0x0405, 32, "C.ADDI X8, 1", "C.ADDI S0, 1"},
        {0x557D, 32, "C.LI X10, -1", "C.LI A0, -1"},
        {0x0001, 64, "C.NOP", "C.NOP"},
        {0xA021, 32, "C.J 8", "C.J 8"},
        {0xDC75, 32, "C.BEQZ X8, -4", "C.BEQZ S0, -4"},
        {0x4044, 32, "C.LW X9, 4(X8)", "C.LW S1, 4(S0)"},
        {0x40A2, 32, "C.LWSP X1, 8(X2)", "C.LWSP RA, 8(SP)"},
        {0xC406, 32, "C.SWSP X1, 8(X2)", "C.SWSP RA, 8(SP)"},
        {0x0800, 32, "C.ADDI4SPN X8, X2, 16", "C.ADDI4SPN S0, SP, 16"},
        {0x6105, 32, "C.ADDI16SP X2, 32", "C.ADDI16SP SP, 32"},
        {0x6285, 32, "C.LUI X5, 1", "C.LUI T0, 1"},
        {0x7281, 64, "C.LUI X5, -32", "C.LUI T0, -32"},
        {0x829A, 32, "C.MV X5, X6", "C.MV T0, T1"},
        {0x8C05, 32, "C.SUB X8, X9", "C.SUB S0, S1"},
        {0x800D, 32, "C.SRLI X8, 3", "C.SRLI S0, 3"},
        {0x987D, 32, "C.ANDI X8, -1", "C.ANDI S0, -1"},
        {0x2005, 32, "C.JAL 32", "C.JAL 32"},
        {0x2005, 64, "???", "???"},  // C.ADDIW X0 is reserved
        {0x2085, 64, "C.ADDIW X1, 1", "C.ADDIW RA, 1"},
        {0x9002, 32, "C.EBREAK", "C.EBREAK"},
        {0x8082, 32, "C.JR X1", "C.JR RA"},
        {0x9282, 64, "C.JALR X5", "C.JALR T0"},
        // No instruction in that width.
        {0x00000000, 32, "???", "???"},  // the all-zero word (C.ADDI4SPN with 0)
        {0x0000F283, 32, "???", "???"},  // load funct3 7
        {0x02000033, 32, "???", "???"},  // MUL, of another extension
        {0x0FF0000F, 32, "???", "???"},  // FENCE, which the machine does not run
        {0x1002, 32, "???", "???"},      // C.SLLI by 32 exists only in RV64
        {0x1002, 64, "C.SLLI X0, 32", "C.SLLI ZERO, 32"},
        {0x2002, 64, "???", "???"},      // C.FLDSP
        {0x0000001F, 32, "???", "???"},  // a 48-bit instruction
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Disassemble(c.word, c.width), c.numbers) << std::hex << c.word;
        EXPECT_EQ(Disassemble(c.word, c.width, RegisterNames::Abi), c.abi) << std::hex << c.word;
    }
}

TEST(Disassemble, ALineOfTheCodeText) {
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"00 A0 00 93 # Line 1; PC=0", "ADDI X1, X0, 10"},
        {"04 05 # Line 2; PC=4", "C.ADDI X8, 1"},
        {"00 A0 00 93", "ADDI X1, X0, 10"},
        {"# a comment", ""},
        {"", ""},
        {"???? 00 A0 00 93 # Line 1; PC=0", "???"},  // five bytes with the mark's
        {"00 00 00 13 00 00 00 13", "???"},          // two instructions on one line
        {"00 93 04 05", "???"},                      // four bytes of which the first two are one
        {"00 93", "???"},                            // half of a 32-bit instruction
        // Data lines, as the assembler marks them: the directive's view of the bytes.
        {"00 00 00 2A # Line 5; PC=32; data .word", ".word 0x0000002A"},
        {"FF FE # Line 6; PC=36; data .half", ".half 0xFFFE"},
        {"0A 69 48 # Line 7; PC=38; data .ascii", ".ascii \"Hi\\n\""},
        {"00 22 5C 01 # Line 8; PC=41; data .ascii", ".ascii \"\\x01\\\\\\\"\\0\""},
        {"03 02 01 # Line 9; PC=45; data .byte", ".byte 0x01, 0x02, 0x03"},
        {"00 00 00 00 # Line 3; PC=12; data .zero", ".zero 4"},
        {"00 00 00 13 # Line 2; PC=4; data", "ADDI X0, X0, 0"},  // no kind: not a data mark
    };
    for (const Case& c : cases) EXPECT_EQ(DisassembleLine(c.line, 32), c.text) << c.line;
}

// ---- against GNU objdump ----

bool ToolFound(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string dirs = path;
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// One instruction: its bytes as they lie in memory (2 or 4), and its address among the others.
struct Word {
    uint32_t value;
    int bytes;
};

// What objdump says of each instruction of the words laid one after another: mnemonic and
// operands as it writes them, by address.
std::map<uint64_t, std::string> Objdump(const std::vector<Word>& words, int width) {
    const fs::path dir =
        fs::temp_directory_path() / ("disassemble_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path bin = dir / "words.bin";
    const fs::path out = dir / "words.txt";
    {
        std::ofstream file(bin, std::ios::binary);
        for (const Word& w : words)
            for (int k = 0; k < w.bytes; ++k) file.put(static_cast<char>(w.value >> (8 * k)));
    }
    const std::string command = "riscv64-unknown-elf-objdump -D -b binary -m riscv:rv" +
                                std::to_string(width) + " -M no-aliases,numeric '" + bin.string() +
                                "' > '" + out.string() + "' 2>&1";
    std::map<uint64_t, std::string> texts;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "objdump failed: " << command;
        fs::remove_all(dir);
        return texts;
    }
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // "   4:\tfe000ee3          \tbeq\tx0,x0,0x0"
        const size_t colon = line.find(":\t");
        if (colon == std::string::npos) continue;
        const size_t tab = line.find('\t', colon + 2);
        if (tab == std::string::npos) continue;
        const uint64_t address = std::stoull(line.substr(0, colon), nullptr, 16);
        texts[address] = line.substr(tab + 1);
    }
    fs::remove_all(dir);
    return texts;
}

int64_t Number(const std::string& text) {
    return text.rfind("0x", 0) == 0 ? static_cast<int64_t>(std::stoull(text.substr(2), nullptr, 16))
                                    : std::stoll(text);
}

bool IsNumber(const std::string& text) {
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
}

// "8(x2)" with the offset in decimal; a number in decimal; a register as it is.
std::string Operand(const std::string& text) {
    const size_t open = text.find('(');
    if (open != std::string::npos && open > 0)
        return std::to_string(Number(text.substr(0, open))) + text.substr(open);
    return IsNumber(text) ? std::to_string(Number(text)) : text;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return pieces;
        start = at + separator.size();
    }
}

std::string Join(const std::string& mnemonic, const std::vector<std::string>& operands) {
    std::string text = mnemonic;
    for (size_t i = 0; i < operands.size(); ++i) text += (i ? ", " : " ") + operands[i];
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Our text in one spelling: lower case, decimal numbers; C.NOP as objdump names it.
std::string OursNormalised(const std::string& text) {
    const std::string lower = Lower(text);
    if (lower == "c.nop") return "c.addi x0, 0";
    const size_t blank = lower.find(' ');
    std::vector<std::string> operands;
    if (blank != std::string::npos)
        for (const std::string& op : Split(lower.substr(blank + 1), ", "))
            operands.push_back(Operand(op));
    return Join(lower.substr(0, blank), operands);
}

// Objdump's text in the same spelling: targets of branches and jumps as offsets from the
// instruction, JALR's address as its two operands, C.LUI's upper immediate as the signed six
// bits, the 64 forms of the compressed shifts as shifts by 0.
std::string TheirsNormalised(std::string text, uint64_t address, int width) {
    text = text.substr(0, text.find(" #"));  // the address it works out, as a comment
    const size_t tab = text.find('\t');
    std::string mnemonic = text.substr(0, tab);
    std::vector<std::string> operands =
        tab == std::string::npos ? std::vector<std::string>{} : Split(text.substr(tab + 1), ",");
    static const std::set<std::string> kTargets = {"beq", "bne", "blt",   "bge",    "bltu",  "bgeu",
                                                   "jal", "c.j", "c.jal", "c.beqz", "c.bnez"};
    if (kTargets.count(mnemonic) && !operands.empty()) {
        const uint64_t mask = width == 64 ? ~uint64_t{0} : 0xFFFFFFFFu;
        uint64_t offset = (static_cast<uint64_t>(Number(operands.back())) - address) & mask;
        if (width == 32 && (offset & 0x80000000u)) offset |= ~uint64_t{0} << 32;
        operands.back() = std::to_string(static_cast<int64_t>(offset));
    }
    if (mnemonic == "jalr" && operands.size() == 2) {  // jalr x1,0(x1)
        const std::string& target = operands[1];
        const size_t open = target.find('(');
        operands = {operands[0], target.substr(open + 1, target.size() - open - 2),
                    target.substr(0, open)};
    }
    if (mnemonic == "c.lui" && operands.size() == 2) {
        const int64_t v = Number(operands[1]);
        operands[1] = std::to_string(v >= 0xFFFE0 ? v - 0x100000 : v);
    }
    for (const char* shift : {"c.slli", "c.srli", "c.srai"}) {
        if (mnemonic == std::string(shift) + "64") {
            mnemonic = shift;
            operands.push_back("0");
        }
    }
    for (std::string& op : operands) op = Operand(op);
    return Join(mnemonic, operands);
}

// Compares our text of every word with objdump's; returns the mnemonics compared.
std::set<std::string> CompareWithObjdump(const std::vector<Word>& words, int width,
                                         const std::string& what) {
    const std::map<uint64_t, std::string> theirs = Objdump(words, width);
    std::set<std::string> compared;
    uint64_t address = 0;
    for (const Word& w : words) {
        const std::string ours = Disassemble(w.value, width);
        const auto it = theirs.find(address);
        if (it == theirs.end()) {
            ADD_FAILURE() << what << ": objdump gave nothing at " << address;
        } else {
            EXPECT_EQ(OursNormalised(ours), TheirsNormalised(it->second, address, width))
                << what << ", RV" << width << ", word " << std::hex << w.value << ": ours " << ours
                << ", objdump " << it->second;
            compared.insert(ours.substr(0, ours.find(' ')));
        }
        address += static_cast<uint64_t>(w.bytes);
    }
    return compared;
}

// The forms this machine takes where objdump names something else: the RV64 forms in 32-bit
// mode (the machine decodes them and refuses them for the width), and every word of ECALL's
// opcode but ECALL itself (the machine runs them as ECALL).
bool Comparable(const std::string& ours, uint32_t word, int width) {
    if (ours == "???") return false;
    if (ours == "ECALL") return word == 0x00000073;
    if (width == 64) return true;
    const std::string mnemonic = ours.substr(0, ours.find(' '));
    static const std::set<std::string> kOnly64 = {
        "LD",    "SD",    "LWU",   "ADDW", "SUBW", "SLLW",   "SRLW",   "SRAW",   "ADDIW",
        "SLLIW", "SRLIW", "SRAIW", "C.LD", "C.SD", "C.LDSP", "C.SDSP", "C.SUBW", "C.ADDW"};
    return kOnly64.count(mnemonic) == 0;
}

// Random words of every format the machine decodes, both lengths.
class WordMaker {
  public:
    explicit WordMaker(uint32_t seed) : rng_(seed) {}
    uint32_t Pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    uint32_t Bits(int n) { return static_cast<uint32_t>(rng_()) & ((1u << n) - 1u); }

    uint32_t Base(int width) {
        const uint32_t rd = Bits(5) << 7, rs1 = Bits(5) << 15, rs2 = Bits(5) << 20;
        const uint32_t imm12 = Bits(12) << 20;
        switch (Pick(12)) {
            case 0: {  // register-register
                const uint32_t f3 = Pick(8);
                const uint32_t f7 = (f3 == 0 || f3 == 5) && Pick(2) ? 0x20u : 0u;
                return f7 << 25 | rs2 | rs1 | f3 << 12 | rd | 0x33;
            }
            case 1: {  // register-immediate, shifts within the width
                const uint32_t f3 = Pick(8);
                if (f3 == 1 || f3 == 5) {
                    const uint32_t shamt = Bits(width == 64 ? 6 : 5);
                    const uint32_t arith = f3 == 5 && Pick(2) ? 0x400u : 0u;
                    return (arith | shamt) << 20 | rs1 | f3 << 12 | rd | 0x13;
                }
                return imm12 | rs1 | f3 << 12 | rd | 0x13;
            }
            case 2:  // loads
                return imm12 | rs1 | Pick(7) << 12 | rd | 0x03;
            case 3:  // stores
                return Bits(7) << 25 | rs2 | rs1 | Pick(4) << 12 | Bits(5) << 7 | 0x23;
            case 4: {  // branches
                static constexpr uint32_t f3s[] = {0, 1, 4, 5, 6, 7};
                return Bits(7) << 25 | rs2 | rs1 | f3s[Pick(6)] << 12 | Bits(5) << 7 | 0x63;
            }
            case 5:
                return Bits(20) << 12 | rd | 0x6F;  // JAL
            case 6:
                return imm12 | rs1 | rd | 0x67;  // JALR
            case 7:
                return Bits(20) << 12 | rd | (Pick(2) ? 0x37u : 0x17u);  // LUI, AUIPC
            case 8:
                return 0x00000073;  // ECALL
            case 9: {               // W register-register
                static constexpr uint32_t f3s[] = {0, 1, 5};
                const uint32_t f3 = f3s[Pick(3)];
                const uint32_t f7 = f3 != 1 && Pick(2) ? 0x20u : 0u;
                return f7 << 25 | rs2 | rs1 | f3 << 12 | rd | 0x3B;
            }
            default: {  // W register-immediate
                static constexpr uint32_t f3s[] = {0, 1, 5};
                const uint32_t f3 = f3s[Pick(3)];
                if (f3 == 0) return imm12 | rs1 | rd | 0x1B;
                const uint32_t arith = f3 == 5 && Pick(2) ? 0x400u : 0u;
                return (arith | Bits(5)) << 20 | rs1 | f3 << 12 | rd | 0x1B;
            }
        }
    }

    // A random 16-bit word; most of them are instructions.
    uint32_t Half() { return (Bits(16) & ~3u) | Pick(3); }

  private:
    std::mt19937 rng_;
};

class AgainstObjdump : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ToolFound("riscv64-unknown-elf-objdump"))
            GTEST_SKIP() << "riscv64-unknown-elf-objdump not found "
                            "(Debian package binutils-riscv64-unknown-elf)";
    }
};

TEST_F(AgainstObjdump, EveryWordOfTheExamples) {
    int examples = 0;
    for (const auto& file : fs::directory_iterator(std::string(SOURCE_DIR) + "/examples")) {
        if (file.path().extension() != ".COD") continue;
        ++examples;
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(ReadCodeFile(file.path().string(), lines, error)) << error;
        std::vector<uint8_t> bytes;
        for (const auto& line : lines) {
            const auto some = CodeLineBytes(line);
            bytes.insert(bytes.end(), some.begin(), some.end());
        }
        for (int width : {32, 64}) {
            std::vector<Word> words;
            for (size_t at = 0; at < bytes.size();) {
                const int n = InstructionBytes(bytes[at]);
                ASSERT_TRUE(n == 2 || n == 4) << file.path();
                uint32_t value = 0;
                for (int k = n; k-- > 0;)
                    value =
                        value << 8 | (at + size_t(k) < bytes.size() ? bytes[at + size_t(k)] : 0);
                words.push_back({value, n});
                at += size_t(n);
            }
            // Words the two cannot compare are left out of the comparison, not of the layout.
            std::vector<Word> comparable;
            for (const Word& w : words)
                comparable.push_back(Comparable(Disassemble(w.value, width), w.value, width) ? w
                                     : w.bytes == 2 ? Word{0x0001, 2}
                                                    : Word{0x00000013, 4});
            CompareWithObjdump(comparable, width, file.path().filename().string());
        }
    }
    EXPECT_GT(examples, 5);
}

TEST_F(AgainstObjdump, RandomWordsOfEveryFormat) {
    for (int width : {32, 64}) {
        WordMaker make(static_cast<uint32_t>(width));
        // C.NOP and C.EBREAK are one word each; the rest come at random.
        std::vector<Word> words = {{0x0001, 2}, {0x9002, 2}};
        while (words.size() < 20000) {
            const bool half = make.Pick(2) == 0;
            const uint32_t value = half ? make.Half() : make.Base(width);
            if (!Comparable(Disassemble(value, width), value, width)) continue;
            words.push_back({value, half ? 2 : 4});
        }
        const std::set<std::string> compared = CompareWithObjdump(words, width, "random words");
        // Every form was met.
        std::set<std::string> expected = {
            "ADD",    "SUB",    "SLL",        "SLT",        "SLTU",  "XOR",      "SRL",    "SRA",
            "OR",     "AND",    "ADDI",       "SLLI",       "SLTI",  "SLTIU",    "XORI",   "SRLI",
            "SRAI",   "ORI",    "ANDI",       "LB",         "LH",    "LW",       "LBU",    "LHU",
            "SB",     "SH",     "SW",         "BEQ",        "BNE",   "BLT",      "BGE",    "BLTU",
            "BGEU",   "JAL",    "JALR",       "LUI",        "AUIPC", "ECALL",    "C.NOP",  "C.ADDI",
            "C.LI",   "C.LUI",  "C.ADDI4SPN", "C.ADDI16SP", "C.LW",  "C.SW",     "C.SRLI", "C.SRAI",
            "C.ANDI", "C.SUB",  "C.XOR",      "C.OR",       "C.AND", "C.J",      "C.BEQZ", "C.BNEZ",
            "C.SLLI", "C.LWSP", "C.SWSP",     "C.JR",       "C.MV",  "C.EBREAK", "C.JALR", "C.ADD"};
        if (width == 32) {
            expected.insert("C.JAL");
        } else {
            for (const char* m : {"LD", "SD", "LWU", "ADDW", "SUBW", "SLLW", "SRLW", "SRAW",
                                  "ADDIW", "SLLIW", "SRLIW", "SRAIW", "C.LD", "C.SD", "C.LDSP",
                                  "C.SDSP", "C.SUBW", "C.ADDW", "C.ADDIW"})
                expected.insert(m);
        }
        for (const std::string& m : expected)
            EXPECT_TRUE(compared.count(m)) << m << " was not compared in RV" << width;
    }
}

}  // namespace
}  // namespace machine
