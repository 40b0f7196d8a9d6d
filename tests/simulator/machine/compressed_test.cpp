// Compressed code on the machine: every compressed form the assembler writes runs as the base
// instruction it stands for (the table's words come from the GNU assembler, both forms of each
// line), the PC moving on by 2; without Rvc every 16-bit word stays an invalid instruction.
#include "simulator/machine/compressed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simulator/machine/disassemble.h"
#include "test_machine.h"

namespace machine {
namespace {

using testing::TestMachine;
using Lines = std::vector<std::string>;

enum Widths {
    kBoth,
    k32,          // RV32 only: RV64 reads its word as C.ADDIW
    k64,          // RV64 only: refused in 32-bit mode, as its base instruction is
    k64Elsewise,  // RV64 only: RV32 reads its word as C.JAL
    k64Shift      // a shift by 32 or more: in 32-bit mode no instruction, as its base is none
};

struct Form {
    const char* text;  // as the disassembler writes it
    uint16_t half;
    uint32_t base;  // the same instruction in its 32-bit form
    Widths widths;  // where it exists; an RV64 form is refused in 32-bit mode, as its base is
};

const Form kForms[] = {
    {"C.ADDI4SPN X8, X2, 16", 0x0800, 0x01010413, kBoth},
    {"C.ADDI4SPN X15, X2, 1020", 0x1FFC, 0x3FC10793, kBoth},
    {"C.LW X9, 4(X8)", 0x4044, 0x00442483, kBoth},
    {"C.LW X15, 124(X15)", 0x5FFC, 0x07C7A783, kBoth},
    {"C.LD X10, 248(X15)", 0x7FE8, 0x0F87B503, k64},
    {"C.SW X9, 124(X8)", 0xDC64, 0x06942E23, kBoth},
    {"C.SD X10, 8(X15)", 0xE788, 0x00A7B423, k64},
    {"C.NOP", 0x0001, 0x00000013, kBoth},
    {"C.ADDI X10, -32", 0x1501, 0xFE050513, kBoth},
    {"C.ADDI X1, 31", 0x00FD, 0x01F08093, kBoth},
    {"C.JAL 2046", 0x2FFD, 0x7FE000EF, k32},
    {"C.JAL -256", 0x3701, 0xF01FF0EF, k32},
    {"C.ADDIW X11, 31", 0x25FD, 0x01F5859B, k64Elsewise},
    {"C.ADDIW X11, -1", 0x35FD, 0xFFF5859B, k64Elsewise},
    {"C.LI X12, -1", 0x567D, 0xFFF00613, kBoth},
    {"C.ADDI16SP X2, -64", 0x7139, 0xFC010113, kBoth},
    {"C.ADDI16SP X2, 496", 0x617D, 0x1F010113, kBoth},
    {"C.LUI X5, 1", 0x6285, 0x000012B7, kBoth},
    {"C.LUI X6, -32", 0x7301, 0xFFFE0337, kBoth},
    {"C.SRLI X8, 1", 0x8005, 0x00145413, kBoth},
    {"C.SRLI X15, 63", 0x93FD, 0x03F7D793, k64Shift},
    {"C.SRAI X13, 31", 0x86FD, 0x41F6D693, kBoth},
    {"C.SRAI X13, 40", 0x96A1, 0x4286D693, k64Shift},
    {"C.ANDI X14, -32", 0x9B01, 0xFE077713, kBoth},
    {"C.SUB X8, X9", 0x8C05, 0x40940433, kBoth},
    {"C.XOR X10, X11", 0x8D2D, 0x00B54533, kBoth},
    {"C.OR X12, X13", 0x8E55, 0x00D66633, kBoth},
    {"C.AND X14, X15", 0x8F7D, 0x00F77733, kBoth},
    {"C.SUBW X8, X15", 0x9C1D, 0x40F4043B, k64},
    {"C.ADDW X9, X14", 0x9CB9, 0x00E484BB, k64},
    {"C.J -256", 0xB701, 0xF01FF06F, kBoth},
    {"C.J 8", 0xA021, 0x0080006F, kBoth},
    {"C.BEQZ X8, 254", 0xCC7D, 0x0E040F63, kBoth},
    {"C.BNEZ X9, -256", 0xF081, 0xF00490E3, kBoth},
    {"C.SLLI X1, 31", 0x00FE, 0x01F09093, kBoth},
    {"C.SLLI X31, 63", 0x1FFE, 0x03FF9F93, k64Shift},
    {"C.LWSP X1, 252(X2)", 0x50FE, 0x0FC12083, kBoth},
    {"C.LDSP X5, 504(X2)", 0x72FE, 0x1F813283, k64},
    {"C.SWSP X1, 0(X2)", 0xC006, 0x00112023, kBoth},
    {"C.SDSP X27, 504(X2)", 0xFFEE, 0x1FB13C23, k64},
    {"C.JR X1", 0x8082, 0x00008067, kBoth},
    {"C.MV X10, X31", 0x857E, 0x01F00533, kBoth},
    {"C.EBREAK", 0x9002, 0x00100073, kBoth},
    {"C.JALR X5", 0x9282, 0x000280E7, kBoth},
    {"C.ADD X2, X10", 0x912A, 0x00A10133, kBoth},
};

constexpr int kAt = 0x100;    // where the instruction lies
constexpr int kData = 0x400;  // x2 and the compressed registers point here

// Registers as a program might hold them: x2 and x8 to x15 at the data, the others random or
// zero (so that branches go both ways), in the width's range.
std::vector<int64_t> Registers(int width, bool zeros, uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<int64_t> x(32, 0);
    for (int r = 1; r < 32; ++r) {
        int64_t v = zeros ? 0 : static_cast<int64_t>(rng());
        if (width == 32) v = static_cast<int32_t>(v);
        if (r == 2) v = kData;
        if (!zeros && r >= 8 && r <= 15) v = kData + 8 * (r - 8);
        x[static_cast<size_t>(r)] = v;
    }
    return x;
}

// A machine with compressed code on, the data and registers given, and the bytes at kAt.
void Prepare(TestMachine& t, int width, const std::vector<int64_t>& x,
             const std::vector<uint8_t>& code) {
    if (width == 64) SetBitMode(t.m, 64);
    t.m.Rvc = true;
    std::mt19937 rng(7);
    for (int a = kData - 256; a < kData + 1024; ++a)
        t.m.RAM[static_cast<size_t>(a)] = uint8_t(rng());
    for (int r = 1; r < 32; ++r) t.x(r) = x[static_cast<size_t>(r)];
    for (size_t k = 0; k < code.size(); ++k) t.m.RAM[kAt + k] = code[k];
    SetStart(t.m, 0, kAt);
    ResetPC(t.m);
    t.messages.boxes.clear();
}

std::string ReportSpelling(std::string text) {  // the report writes registers as x5
    for (size_t at = 0; (at = text.find('X', at)) != std::string::npos; ++at)
        if (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '(')) text[at] = 'x';
    return text;
}

TEST(Compressed, EveryFormRunsAsItsBaseInstruction) {
    const std::string title = "PC=0100, инструкция ";
    for (const Form& f : kForms) {
        for (int width : {32, 64}) {
            if ((f.widths == k32 && width == 64) || (f.widths == k64Elsewise && width == 32))
                continue;
            for (bool zeros : {false, true}) {
                SCOPED_TRACE(std::string(f.text) + ", RV" + std::to_string(width) +
                             (zeros ? ", registers 0" : ", registers random"));
                const bool none = width == 32 && f.widths == k64Shift;
                EXPECT_EQ(Disassemble(f.half, width), none ? "???" : f.text);
                const auto x = Registers(width, zeros, f.half);
                TestMachine c, b;
                Prepare(c, width, x, {uint8_t(f.half), uint8_t(f.half >> 8)});
                Prepare(b, width, x,
                        {uint8_t(f.base), uint8_t(f.base >> 8), uint8_t(f.base >> 16),
                         uint8_t(f.base >> 24)});
                StepAll(c.m);
                StepAll(b.m);

                EXPECT_EQ(c.core().state, b.core().state);
                EXPECT_EQ(c.m.ErrorText, b.m.ErrorText);
                // The PC moves on by 2 where the base instruction moves it on by 4; a jump's
                // target is the same, and JAL's and JALR's return address is 2 on.
                const bool next = b.core().PC == kAt + 4;
                EXPECT_EQ(c.core().PC, next ? kAt + 2 : b.core().PC);
                const bool links = (f.base & 0x7F) == 0x6F || (f.base & 0x7F) == 0x67;
                for (int r = 1; r < 32; ++r) {
                    const int64_t expected =
                        links && r == int((f.base >> 7) & 31) ? b.core().x[r] - 2 : b.core().x[r];
                    EXPECT_EQ(c.core().x[r], expected) << "x" << r;
                }
                for (size_t a = 0; a < RamSize; ++a) {
                    if (a >= kAt && a < kAt + 4) continue;  // the code itself
                    ASSERT_EQ(c.m.RAM[a], b.m.RAM[a]) << "address " << a;
                }

                // The report names both forms, then reads as the base instruction's.
                const Lines cl = c.m.report.Lines(), bl = b.m.report.Lines();
                ASSERT_EQ(cl.size(), bl.size());
                const size_t first = bl[0].rfind("##### ", 0) == 0 ? 1 : 0;
                const std::string baseText = bl[first].substr(title.size());
                EXPECT_EQ(cl[first],
                          none ? bl[first] : title + ReportSpelling(f.text) + " => " + baseText);
                for (size_t i = 0; i < cl.size(); ++i) {
                    if (i == first) continue;
                    EXPECT_EQ(cl[i], bl[i]);
                }

                // The same boxes (the width refusal names both forms, the overflow the base's).
                ASSERT_EQ(c.messages.boxes.size(), b.messages.boxes.size());
                for (size_t i = 0; i < c.messages.boxes.size(); ++i) {
                    std::string expected = b.messages.boxes[i];
                    const size_t at = expected.find("\n" + baseText);
                    if (at != std::string::npos)
                        expected.replace(at + 1, baseText.size(),
                                         ReportSpelling(f.text) + " => " + baseText);
                    EXPECT_EQ(c.messages.boxes[i], expected);
                }
                if (width == 32 && f.widths == k64) {
                    EXPECT_EQ(c.m.ErrorText, kWrongWidth) << "refused for the width, as its base";
                }
            }
        }
    }
}

// Without Rvc, a 16-bit word is an invalid instruction, as it always was, in a single step and in
// a run, also after the same words ran with Rvc on (nothing remembered from then runs them).
TEST(Compressed, WithoutRvcEvery16BitWordIsInvalid) {
    for (int width : {32, 64}) {
        for (const Form& f : kForms) {
            SCOPED_TRACE(std::string(f.text) + ", RV" + std::to_string(width));
            TestMachine t;
            // The form twice, then ECALL: with Rvc on the run gets past both.
            Prepare(t, width, Registers(width, false, 1),
                    {uint8_t(f.half), uint8_t(f.half >> 8), uint8_t(f.half), uint8_t(f.half >> 8),
                     0x73, 0, 0, 0});
            t.m.ReportFlag[0] = false;
            RunProgram(t.m);
            t.m.Rvc = false;
            for (bool run : {false, true}) {
                const auto x = Registers(width, false, 2);
                for (int r = 1; r < 32; ++r) t.x(r) = x[size_t(r)];
                ResetPC(t.m);
                if (run) {
                    RunProgram(t.m);
                } else {
                    StepAll(t.m);
                }
                EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
                EXPECT_EQ(t.m.ErrorText, kInvalidCode);
                EXPECT_EQ(t.core().PC, kAt + 2);
                for (int r = 1; r < 32; ++r) EXPECT_EQ(t.x(r), x[size_t(r)]) << "x" << r;
            }
        }
    }
}

TEST(Compressed, ReservedWordsAreInvalidWithRvcToo) {
    struct Case {
        uint16_t half;
        int width;
        const char* what;
    } cases[] = {
        {0x0000, 32, "the all-zero word"},
        {0x0010, 64, "C.ADDI4SPN by 0"},
        {0x2000, 32, "C.FLD"},
        {0x8000, 64, "reserved"},
        {0x6101, 32, "C.ADDI16SP by 0"},
        {0x6281, 64, "C.LUI of 0"},
        {0x9C41, 64, "a reserved arithmetic form"},
        {0x2001, 64, "C.ADDIW X0"},
        {0x1002, 32, "C.SLLI by 32 in RV32"},
        {0x9005, 32, "C.SRLI by 33 in RV32"},
        {0x2002, 64, "C.FLDSP"},
        {0x4002, 32, "C.LWSP X0"},
        {0x8002, 64, "C.JR X0"},
        {0xA002, 32, "C.FSDSP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Disassemble(c.half, c.width), "???");
        TestMachine t;
        Prepare(t, c.width, Registers(c.width, false, 3), {uint8_t(c.half), uint8_t(c.half >> 8)});
        StepAll(t.m);
        EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
        EXPECT_EQ(t.m.ErrorText, kInvalidCode);
        EXPECT_EQ(t.core().PC, kAt + 2);
        EXPECT_EQ(t.m.report.Lines(), (Lines{"##### ядро 0: неверный код инструкции",
                                             "PC=0100, инструкция ???", std::string(23, '=')}));
    }
}

// A compressed instruction in the last two bytes of RAM runs too (the fetch reads only two).
TEST(Compressed, AtTheEndOfRam) {
    TestMachine t;
    t.m.Rvc = true;
    t.m.RAM[4094] = 0x05;  // C.ADDI X8, 1
    t.m.RAM[4095] = 0x04;
    SetStart(t.m, 0, 4094);
    ResetPC(t.m);
    t.m.ReportFlag[0] = false;
    RunProgram(t.m);
    EXPECT_EQ(t.x(8), 1);
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(t.m.ErrorText, kOutOfMemory);  // the fetch at 4096
}

}  // namespace
}  // namespace machine
