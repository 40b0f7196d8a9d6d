// Cross-check of the encoders against the GNU assembler: every entry of the shipped
// Instr_Set.txt is encoded for a representative line and compared with the bytes that
// riscv64-unknown-elf-as gives for the same instruction in standard syntax.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assembler/translation/encode.h"
#include "assembler/translation/instruction_set.h"
#include "common/textfile.h"
#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;
using translation::Operands;
using translation_test::Ops;

// One row holds the same instruction twice: as operands for the encoder and as text for the GNU
// assembler. Nothing derives one from the other, so a change to either side must be repeated by
// hand in the other, or the comparison fails although the encoder is right.
struct GnuCase {
    // Looked up in the loaded table, so it must be spelled as in Instr_Set.txt. Its "C." prefix
    // also decides whether the GNU line is assembled with compression on.
    const char* mnemonic;
    Operands ops;     // as the operand reader leaves them for the line
    const char* gnu;  // the same instruction for the GNU assembler
    // Sends the row to the rv32gc run instead of the rv64gc one. C.JAL needs it because RV64C uses
    // the same encoding for C.ADDIW.
    bool only32 = false;
};

// Loads arrive as rd, base, offset; stores as base (rs1), source (rd), offset. Branch and
// jump targets are offsets in bytes; the GNU lines write them relative to ".".
const std::vector<GnuCase> kCases = {
    {"LUI", Ops(5, 0, 0x12345), "lui x5, 0x12345"},
    {"AUIPC", Ops(31, 0, 0xFFFFF), "auipc x31, 0xfffff"},
    {"JAL", Ops(1, 0, -370086), "jal x1, . - 370086"},
    {"JALR", Ops(1, 2, -4), "jalr x1, -4(x2)"},
    {"BEQ", Ops(1, 2, -12), "beq x1, x2, . - 12"},
    {"BNE", Ops(3, 4, 4094), "bne x3, x4, . + 4094"},
    {"BLT", Ops(5, 6, -4096), "blt x5, x6, . - 4096"},
    {"BGE", Ops(7, 8, 2048), "bge x7, x8, . + 2048"},
    {"BLTU", Ops(9, 10, 0x554), "bltu x9, x10, . + 0x554"},
    {"BGEU", Ops(11, 12, -2), "bgeu x11, x12, . - 2"},
    {"LB", Ops(5, 6, -1), "lb x5, -1(x6)"},
    {"LH", Ops(7, 8, 2047), "lh x7, 2047(x8)"},
    {"LW", Ops(9, 10, -2048), "lw x9, -2048(x10)"},
    {"LBU", Ops(11, 12, 1365), "lbu x11, 1365(x12)"},
    {"LHU", Ops(13, 14, -1366), "lhu x13, -1366(x14)"},
    {"SB", Ops(5, 6, -1), "sb x5, -1(x6)"},
    {"SH", Ops(7, 8, 2047), "sh x7, 2047(x8)"},
    {"SW", Ops(9, 10, -2048), "sw x9, -2048(x10)"},
    {"ADDI", Ops(5, 0, 5), "addi x5, x0, 5"},
    {"SLTI", Ops(1, 2, -1366), "slti x1, x2, -1366"},
    {"SLTIU", Ops(3, 4, 1365), "sltiu x3, x4, 1365"},
    {"XORI", Ops(5, 6, -1), "xori x5, x6, -1"},
    {"ORI", Ops(7, 8, 0x7FF), "ori x7, x8, 0x7ff"},
    {"ANDI", Ops(9, 10, -2048), "andi x9, x10, -2048"},
    {"SLLI", Ops(1, 2, 33), "slli x1, x2, 33"},
    {"SRLI", Ops(3, 4, 63), "srli x3, x4, 63"},
    {"SRAI", Ops(5, 6, 21), "srai x5, x6, 21"},
    {"ADD", Ops(1, 2, 3), "add x1, x2, x3"},
    {"SUB", Ops(4, 5, 6), "sub x4, x5, x6"},
    {"SLL", Ops(7, 8, 9), "sll x7, x8, x9"},
    {"SLT", Ops(10, 11, 12), "slt x10, x11, x12"},
    {"SLTU", Ops(13, 14, 15), "sltu x13, x14, x15"},
    {"XOR", Ops(16, 17, 18), "xor x16, x17, x18"},
    {"SRL", Ops(19, 20, 21), "srl x19, x20, x21"},
    {"SRA", Ops(22, 23, 24), "sra x22, x23, x24"},
    {"OR", Ops(25, 26, 27), "or x25, x26, x27"},
    {"AND", Ops(28, 29, 30), "and x28, x29, x30"},
    {"FENCE", Ops(1, 2, 3), "fence iorw, iorw"},
    {"ECALL", Ops(1, 2, 3), "ecall"},
    {"EBREAK", Ops(1, 2, 3), "ebreak"},
    {"LWU", Ops(5, 6, -4), "lwu x5, -4(x6)"},
    {"LD", Ops(7, 8, 1000), "ld x7, 1000(x8)"},
    {"SD", Ops(9, 10, -1000), "sd x9, -1000(x10)"},
    {"ADDIW", Ops(11, 12, -2048), "addiw x11, x12, -2048"},
    {"SLLIW", Ops(13, 14, 31), "slliw x13, x14, 31"},
    {"SRLIW", Ops(15, 16, 1), "srliw x15, x16, 1"},
    {"SRAIW", Ops(17, 18, 17), "sraiw x17, x18, 17"},
    {"ADDW", Ops(1, 2, 3), "addw x1, x2, x3"},
    {"SUBW", Ops(4, 5, 6), "subw x4, x5, x6"},
    {"SLLW", Ops(7, 8, 9), "sllw x7, x8, x9"},
    {"SRLW", Ops(10, 11, 12), "srlw x10, x11, x12"},
    {"SRAW", Ops(13, 14, 15), "sraw x13, x14, x15"},
    // Compressed: C.ADDI4SPN takes nzuimm / 4, C.LUI nzimm[17:12]; scale is the access width
    // of the loads and stores and 16 for C.ADDI16SP.
    {"C.ADDI4SPN", Ops(9, 0, 255), "c.addi4spn x9, x2, 1020"},
    {"C.LW", Ops(9, 8, 124, 4), "c.lw x9, 124(x8)"},
    {"C.LD", Ops(10, 11, 168, 8), "c.ld x10, 168(x11)"},
    {"C.SW", Ops(12, 13, 68, 4), "c.sw x12, 68(x13)"},
    {"C.SD", Ops(14, 15, 136, 8), "c.sd x14, 136(x15)"},
    {"C.NOP", Ops(0, 0, 0), "c.nop"},
    {"C.ADDI", Ops(5, 0, -32), "c.addi x5, -32"},
    {"C.JAL", Ops(1, 0, -1366), "c.jal . - 1366", true},
    {"C.ADDIW", Ops(6, 0, 31), "c.addiw x6, 31"},
    {"C.LI", Ops(31, 0, 21), "c.li x31, 21"},
    {"C.ADDI16SP", Ops(2, 0, -336, 16), "c.addi16sp x2, -336"},
    {"C.LUI", Ops(5, 0, -11), "c.lui x5, 0xffff5"},
    {"C.SRLI", Ops(8, 0, 33), "c.srli x8, 33"},
    {"C.SRAI", Ops(9, 0, 10), "c.srai x9, 10"},
    {"C.ANDI", Ops(10, 0, -7), "c.andi x10, -7"},
    {"C.SUB", Ops(8, 0, 9), "c.sub x8, x9"},
    {"C.XOR", Ops(10, 0, 11), "c.xor x10, x11"},
    {"C.OR", Ops(12, 0, 13), "c.or x12, x13"},
    {"C.AND", Ops(14, 0, 15), "c.and x14, x15"},
    {"C.SUBW", Ops(8, 0, 15), "c.subw x8, x15"},
    {"C.ADDW", Ops(9, 0, 14), "c.addw x9, x14"},
    {"C.J", Ops(0, 0, -2048), "c.j . - 2048"},
    {"C.BEQZ", Ops(0, 8, -4), "c.beqz x8, . - 4"},
    {"C.BNEZ", Ops(0, 15, 170), "c.bnez x15, . + 170"},
    {"C.SLLI", Ops(7, 0, 21), "c.slli x7, 21"},
    {"C.LWSP", Ops(1, 0, 164, 4), "c.lwsp x1, 164(x2)"},
    {"C.LDSP", Ops(3, 0, 328, 8), "c.ldsp x3, 328(x2)"},
    {"C.SWSP", Ops(4, 0, 192, 4), "c.swsp x4, 192(x2)"},
    {"C.SDSP", Ops(5, 0, 480, 8), "c.sdsp x5, 480(x2)"},
    {"C.JR", Ops(0, 6, 0), "c.jr x6"},
    {"C.MV", Ops(5, 0, 6), "c.mv x5, x6"},
    {"C.EBREAK", Ops(0, 0, 0), "c.ebreak"},
    {"C.JALR", Ops(0, 7, 0), "c.jalr x7"},
    {"C.ADD", Ops(8, 0, 31), "c.add x8, x31"},
    {"MUL", Ops(1, 2, 3), "mul x1, x2, x3"},
    {"MULH", Ops(4, 5, 6), "mulh x4, x5, x6"},
    {"MULHSU", Ops(7, 8, 9), "mulhsu x7, x8, x9"},
    {"MULHU", Ops(10, 11, 12), "mulhu x10, x11, x12"},
    {"DIV", Ops(13, 14, 15), "div x13, x14, x15"},
    {"DIVU", Ops(16, 17, 18), "divu x16, x17, x18"},
    {"REM", Ops(19, 20, 21), "rem x19, x20, x21"},
    {"REMU", Ops(22, 23, 24), "remu x22, x23, x24"},
    {"MULW", Ops(25, 26, 27), "mulw x25, x26, x27"},
    {"DIVW", Ops(28, 29, 30), "divw x28, x29, x30"},
    {"DIVUW", Ops(31, 0, 1), "divuw x31, x0, x1"},
    {"REMW", Ops(2, 3, 4), "remw x2, x3, x4"},
    {"REMUW", Ops(5, 6, 7), "remuw x5, x6, x7"},
};

// Looks through the PATH directories in order for an executable of this name, without starting a
// shell. The test uses it to tell a missing toolchain, which skips, from a toolchain that rejects
// a line, which fails.
bool ToolFound(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string dirs = path;
    std::size_t start = 0;
    // The comparison is <= so that an empty piece at the end of PATH is still looked at. With
    // "/a:/b" (size 5) the pieces start at 0 and 3; the last one sets end to 5 and start to 6,
    // which ends the loop.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty piece joined with the name gives the bare name, which access() resolves against
        // the current directory, the usual meaning of an empty PATH element.
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Assembles the lines for `march` and returns each instruction's bytes the way the code
// listing prints them (most significant byte first). Empty with a failure on any error.
std::vector<std::string> AssembleWithGnu(const fs::path& dir, const std::string& name,
                                         const std::string& march,
                                         const std::vector<const GnuCase*>& cases) {
    const fs::path source = dir / (name + ".s");
    const fs::path object = dir / (name + ".o");
    const fs::path binary = dir / (name + ".bin");
    // Both tools write here: the assembler creates the log and objcopy appends to it, so a failure
    // message can show the output of either.
    const fs::path log = dir / (name + ".log");
    {
        // The inner block closes the stream, and so flushes the source to disk, before the
        // assembler is started on it.
        std::ofstream out(source);
        out << "\t.text\n";
        for (const GnuCase* c : cases) {
            // Base instructions must stay 32-bit: the assembler would compress some of them.
            const bool compressed = std::string(c->mnemonic).compare(0, 2, "C.") == 0;
            // An .option setting stays in force for the lines after it, so it is written anew
            // before each instruction. Without norvc, a line such as "addi x5, x0, 5" could come
            // out as a 16-bit instruction and no longer match the 32-bit entry.
            out << (compressed ? "\t.option rvc\n" : "\t.option norvc\n") << "\t" << c->gnu << "\n";
        }
    }
    // No linker runs here, so -mno-relax is needed to have the assembler fill in the offsets of
    // branches and jumps itself rather than leave them for link time. The quotes keep a temporary
    // path with spaces in one piece.
    const std::string assemble = "riscv64-unknown-elf-as -march=" + march + " -mno-relax -o '" +
                                 object.string() + "' '" + source.string() + "' > '" +
                                 log.string() + "' 2>&1";
    // Strips the object down to the raw contents of .text, so the file read below starts with the
    // first instruction and holds no ELF headers.
    const std::string extract = "riscv64-unknown-elf-objcopy -O binary -j .text '" +
                                object.string() + "' '" + binary.string() + "' >> '" +
                                log.string() + "' 2>&1";
    // The || stops at the first failure, so objcopy is not run when the assembler has produced no
    // usable object.
    if (std::system(assemble.c_str()) != 0 || std::system(extract.c_str()) != 0) {
        std::ifstream in(log);
        ADD_FAILURE() << "GNU tools failed on " << source << ":\n"
                      << std::string(std::istreambuf_iterator<char>(in), {});
        // The caller notices the empty result too: its size check differs from the number of cases
        // and ends the test before anything is indexed.
        return {};
    }
    std::ifstream in(binary, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // RISC-V stores the low byte first, and low bits 11 mark a 32-bit instruction. "addi x5,
        // x0, 5" is 93 02 50 00: 0x93 & 3 is 3, so four bytes are taken. "c.nop" is 01 00: 0x01 &
        // 3 is 1, so two are.
        const std::size_t length = (static_cast<unsigned char>(bytes[at]) & 3u) == 3u ? 4 : 2;
        std::string hex;
        // Goes from the highest byte down to byte 0; testing before the decrement keeps the
        // unsigned counter from wrapping inside the body. The bytes 93 02 50 00 become "00 50 02
        // 93 ", and the space after the last byte is part of the text that is compared.
        for (std::size_t k = length; k-- > 0;) {
            // If the data ends in the middle of an instruction, the missing bytes read as 0
            // instead of being fetched past the end of the string.
            const auto byte =
                at + k < bytes.size() ? static_cast<unsigned char>(bytes[at + k]) : 0u;
            hex += "0123456789ABCDEF"[byte >> 4];
            hex += "0123456789ABCDEF"[byte & 15u];
            hex += ' ';
        }
        words.push_back(hex);
        at += length;
    }
    return words;
}

// Checks first that the table and kCases name the same instructions, then assembles the rows in
// two runs and compares by position: result i of a run belongs to row i of its list. Order must
// therefore be kept from kCases through to the final loop.
TEST(GnuAssembler, EveryShippedEntryEncodesLikeTheGnuAssembler) {
    if (!ToolFound("riscv64-unknown-elf-as") || !ToolFound("riscv64-unknown-elf-objcopy")) {
        GTEST_SKIP() << "riscv64-unknown-elf-as / objcopy not found "
                        "(Debian package binutils-riscv64-unknown-elf)";
    }
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(
        common::ReadTextLines(std::string(SOURCE_DIR) + "/data/Instr_Set.txt", lines, error))
        << error;
    translation::InstructionSetTable table;
    std::vector<std::string> messages;
    translation::LoadInstructionSet(table, lines, messages);

    // Every entry has a case, and every case an entry.
    std::map<std::string, const GnuCase*> byMnemonic;
    // The stored pointers, here and in the two lists below, refer to elements of the constant
    // kCases, which outlives the test.
    for (const GnuCase& c : kCases) byMnemonic[c.mnemonic] = &c;
    // Entries are numbered from 1, so count itself is a valid number. EXPECT rather than ASSERT
    // lets one run name all the entries that lack a case.
    for (int n = 1; n <= table.count; ++n) {
        EXPECT_EQ(byMnemonic.count(translation::Entry(table, n).mnemonic), 1u)
            << "no GNU case for " << translation::Entry(table, n).mnemonic;
    }
    std::vector<const GnuCase*> cases64;
    std::vector<const GnuCase*> cases32;
    for (const GnuCase& c : kCases) {
        // FindInstruction answers 0 for an unknown mnemonic. Stopping here means the lookup in the
        // final loop always yields a real entry.
        ASSERT_NE(translation::FindInstruction(table, c.mnemonic), 0) << c.mnemonic;
        (c.only32 ? cases32 : cases64).push_back(&c);
    }

    // The process id keeps test processes that run at the same time from overwriting each other's
    // files.
    const fs::path dir = fs::temp_directory_path() /
                         ("quillet_gnu_as_" + std::to_string(static_cast<long>(getpid())));
    fs::create_directories(dir);
    const std::vector<std::string> gnu64 = AssembleWithGnu(dir, "rv64", "rv64gc", cases64);
    const std::vector<std::string> gnu32 = AssembleWithGnu(dir, "rv32", "rv32gc", cases32);
    // Removed ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // leave the directory behind. The log is no longer needed: its text is already in the failure
    // message.
    fs::remove_all(dir);
    // Guards the indexing below, and also catches a GNU line that expands to two instructions,
    // which would shift all later results by one.
    ASSERT_EQ(gnu64.size(), cases64.size());
    ASSERT_EQ(gnu32.size(), cases32.size());

    // Pairs of pointers let one loop serve both runs without copying the vectors.
    for (const auto& [cases, gnu] : {std::pair{&cases64, &gnu64}, std::pair{&cases32, &gnu32}}) {
        for (std::size_t i = 0; i < cases->size(); ++i) {
            const GnuCase& c = *(*cases)[i];
            const int n = translation::FindInstruction(table, c.mnemonic);
            const std::string bits =
                translation::EncodeInstruction(translation::Entry(table, n), c.ops);
            // A '?' among the bits counts as a failure of its own, so a row without a complete
            // encoding is reported as such and not just as a mismatch with the GNU bytes.
            EXPECT_EQ(bits.find('?'), std::string::npos) << c.mnemonic << ": " << bits;
            // Text is compared, so HexOfBits has to use the layout built in AssembleWithGnu: high
            // byte first, upper-case digits, a space after each byte.
            EXPECT_EQ(translation_test::HexOfBits(bits), (*gnu)[i]) << c.gnu << " (" << bits << ")";
        }
    }
}

}  // namespace
