// Multiply and divide (RV32M, RV64M) behind the machine's ExtensionM switch: the ISA's results,
// the edge cases included (division by zero, the overflow of signed division, the signs of the
// upper halves), the same in the ordinary cycle and in the fast loop with each way its operands
// come; invalid while the switch is off, and the switch taking effect at the next fetch.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "random_program.h"
#include "simulator/machine/disassemble.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/run_loop.h"
#include "test_machine.h"

namespace machine {
namespace {

using namespace testing;

// funct3 of each operation; the W forms take opcode 0x3B.
enum M : uint32_t { MUL, MULH, MULHSU, MULHU, DIV, DIVU, REM, REMU };

uint32_t MWord(M op, bool w, int rd, int rs1, int rs2) {
    return RType(1, rs2, rs1, op, rd, w ? 0x3B : 0x33);
}
uint32_t Addi(int rd, int rs1, int imm) {
    return IType(imm, rs1, 0, rd, 0x13);
}
constexpr uint32_t kEcall = 0x00000073;

struct MCase {
    const char* name;
    int width;
    M op;
    bool w;
    int64_t a, b, expected;
};

constexpr int64_t kMin32 = INT32_MIN, kMin64 = INT64_MIN;

const MCase kCases[] = {
    {"mul", 32, MUL, false, 7, -3, -21},
    {"mul_wraps", 32, MUL, false, kMin32, -1, kMin32},
    {"mulh_min_squared", 32, MULH, false, kMin32, kMin32, 0x40000000},
    {"mulh_minus_one_by_one", 32, MULH, false, -1, 1, -1},
    {"mulh_minus_one_squared", 32, MULH, false, -1, -1, 0},
    {"mulhu_all_ones_squared", 32, MULHU, false, -1, -1, -2},
    {"mulhsu_minus_one_by_all_ones", 32, MULHSU, false, -1, -1, -1},
    {"mulhsu_min_by_all_ones", 32, MULHSU, false, kMin32, -1, kMin32},
    {"mulhsu_two_by_all_ones", 32, MULHSU, false, 2, -1, 1},
    {"div_rounds_to_zero", 32, DIV, false, 20, -6, -3},
    {"div_negative_dividend", 32, DIV, false, -20, 6, -3},
    {"div_by_zero", 32, DIV, false, -20, 0, -1},
    {"div_overflow", 32, DIV, false, kMin32, -1, kMin32},
    {"rem_takes_dividends_sign", 32, REM, false, -20, 6, -2},
    {"rem_positive", 32, REM, false, 20, -6, 2},
    {"rem_by_zero", 32, REM, false, -20, 0, -20},
    {"rem_overflow", 32, REM, false, kMin32, -1, 0},
    {"divu", 32, DIVU, false, -20, 6, 715827879},
    {"divu_by_zero", 32, DIVU, false, 5, 0, -1},
    {"remu", 32, REMU, false, -20, 6, 2},
    {"remu_by_zero", 32, REMU, false, -20, 0, -20},
    {"mul_64", 64, MUL, false, INT64_MAX, 2, -2},
    {"mulh_64_min_squared", 64, MULH, false, kMin64, kMin64, 0x4000000000000000},
    {"mulh_64_minus_one_by_one", 64, MULH, false, -1, 1, -1},
    {"mulhu_64_all_ones_squared", 64, MULHU, false, -1, -1, -2},
    {"mulhsu_64_minus_one_by_all_ones", 64, MULHSU, false, -1, -1, -1},
    {"mulhsu_64_two_by_all_ones", 64, MULHSU, false, 2, -1, 1},
    {"mulh_64_of_32_bit_values_is_not_cut", 64, MULH, false, 0x80000000, 0x80000000, 0},
    {"div_64", 64, DIV, false, -7, 2, -3},
    {"div_64_overflow", 64, DIV, false, kMin64, -1, kMin64},
    {"div_64_by_zero", 64, DIV, false, 7, 0, -1},
    {"rem_64", 64, REM, false, -7, 2, -1},
    {"rem_64_overflow", 64, REM, false, kMin64, -1, 0},
    {"rem_64_by_zero", 64, REM, false, -7, 0, -7},
    {"divu_64", 64, DIVU, false, -1, 2, INT64_MAX},
    {"divu_64_by_zero", 64, DIVU, false, 7, 0, -1},
    {"remu_64_by_zero", 64, REMU, false, 7, 0, 7},
    // The W forms read the low words and sign-extend their 32-bit result.
    {"mulw_sign_extends", 64, MUL, true, 0x7FFFFFFF, 2, -2},
    {"mulw_reads_low_words", 64, MUL, true, 0x100000003, 5, 15},
    {"divw", 64, DIV, true, 0x1FFFFFFEC, 6, -3},
    {"divw_overflow", 64, DIV, true, kMin32, -1, kMin32},
    {"divw_by_zero", 64, DIV, true, 0x100000000, 0, -1},
    {"divuw", 64, DIVU, true, -20, 6, 715827879},
    {"divuw_by_zero", 64, DIVU, true, 3, 0x100000000, -1},
    {"remw", 64, REM, true, -20, 6, -2},
    {"remw_by_zero", 64, REM, true, 0x180000000, 0, kMin32},
    {"remw_overflow", 64, REM, true, kMin32, -1, 0},
    {"remuw", 64, REMU, true, -20, 6, 2},
    {"remuw_by_zero", 64, REMU, true, 0x180000000, 0, kMin32},
};

class MultiplyDivide : public ::testing::TestWithParam<MCase> {};

// x3 := x1 op x2 twice: first with x2 just written by the instruction before (the fast loop
// passes it on), then with x1 just written; x4 := the same with both read from the registers
// after a jump.
std::vector<uint32_t> ProgramOf(const MCase& c) {
    return {Addi(2, 2, 0),          MWord(c.op, c.w, 3, 1, 2), Addi(1, 1, 0),
            MWord(c.op, c.w, 5, 1, 2), JType(4, 0),           MWord(c.op, c.w, 4, 1, 2),
            kEcall};
}

TEST_P(MultiplyDivide, GiveTheIsasResultInTheOrdinaryCycleAndTheFastLoop) {
    const MCase& c = GetParam();
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast loop" : "ordinary cycle");
        TestMachine t;
        if (c.width == 64) SetBitMode(t.m, 64);
        t.m.ExtensionM = true;
        if (fast) {
            t.m.display = nullptr;  // nobody watches single cycles
            t.m.ReportFlag[0] = false;
        }
        const std::vector<uint32_t> words = ProgramOf(c);
        for (size_t i = 0; i < words.size(); ++i) t.PutWord(int(4 * i), words[i]);
        SetStart(t.m, 0, 0);
        ResetPC(t.m);
        t.x(1) = c.a;
        t.x(2) = c.b;
        if (fast) {
            RunCycles(t.m, 100);
            // It ran in handlers, not in the ordinary cycle.
            EXPECT_NE(Unmarked(t.m.fastSlots[2].handler), Handler::Ordinary);
            EXPECT_NE(Unmarked(t.m.fastSlots[2].handler), Handler::Empty);
        } else {
            for (int i = 0; i < 100 && AnyCoreActive(t.m); ++i) StepAll(t.m);
        }
        EXPECT_EQ(t.core().state, CoreState::NormalEnd) << t.m.ErrorText;
        EXPECT_EQ(t.x(3), c.expected);
        EXPECT_EQ(t.x(5), c.expected);
        EXPECT_EQ(t.x(4), c.expected);
        EXPECT_TRUE(t.messages.boxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplyDivide, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<MCase>& param) { return std::string(param.param.name); });

// Off, every word of the extension is an invalid code and changes nothing; a W form in
// 32-bit mode is refused for its width, as ADDW is.
TEST(MultiplyDivideSwitch, OffEveryWordIsInvalidAndAWFormIsRefusedIn32Bits) {
    for (const int width : {32, 64}) {
        for (uint32_t op = MUL; op <= REMU; ++op) {
            for (const bool w : {false, true}) {
                if (w && (op == MULH || op == MULHSU || op == MULHU)) continue;  // none exist
                SCOPED_TRACE(std::to_string(width) + " funct3 " + std::to_string(op) +
                             (w ? " W" : ""));
                TestMachine t;
                if (width == 64) SetBitMode(t.m, 64);
                t.Program({MWord(M(op), w, 3, 1, 2), kEcall});
                t.x(1) = 6, t.x(2) = 7, t.x(3) = 99;
                RunProgram(t.m);
                EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
                EXPECT_EQ(t.m.ErrorText, kInvalidCode);
                EXPECT_EQ(t.x(3), 99);

                TestMachine on;
                if (width == 64) SetBitMode(on.m, 64);
                on.m.ExtensionM = true;
                on.Program({MWord(M(op), w, 3, 1, 2), kEcall});
                RunProgram(on.m);
                if (w && width == 32) {
                    EXPECT_EQ(on.core().state, CoreState::AbnormalEnd);
                    EXPECT_EQ(on.m.ErrorText, kWrongWidth);
                } else {
                    EXPECT_EQ(on.core().state, CoreState::NormalEnd) << on.m.ErrorText;
                }
            }
        }
    }
}

// The switch may change between two runs of the same code: the decoded words of the last run
// (the fast loop's slots included) follow it at the next fetch.
TEST(MultiplyDivideSwitch, TakesEffectAtTheNextFetchInEitherLoop) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast loop" : "ordinary cycle");
        TestMachine t;
        if (fast) {
            t.m.display = nullptr;
            t.m.ReportFlag[0] = false;
        }
        // x3 := 6 * 7 ten times over, then ECALL.
        t.Program({Addi(1, 0, 6), Addi(2, 0, 7), Addi(5, 0, 10), MWord(MUL, false, 3, 1, 2),
                   Addi(5, 5, -1), BType(-8, 0, 5, 1), kEcall});
        const auto run = [&] {
            ResetPC(t.m);
            t.x(3) = 0;
            if (fast)
                RunCycles(t.m, 1000);
            else
                RunProgram(t.m);
        };
        t.m.ExtensionM = true;
        run();
        EXPECT_EQ(t.core().state, CoreState::NormalEnd);
        EXPECT_EQ(t.x(3), 42);
        t.m.ExtensionM = false;
        run();
        EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
        EXPECT_EQ(t.m.ErrorText, kInvalidCode);
        EXPECT_EQ(t.core().PC, 16);
        EXPECT_EQ(t.x(3), 0);
        t.m.ExtensionM = true;
        run();
        EXPECT_EQ(t.core().state, CoreState::NormalEnd);
        EXPECT_EQ(t.x(3), 42);
    }
}

// The report writes them as every R instruction; the report of one that was invalid says "???".
TEST(MultiplyDivideSwitch, TheReportAndTheDisassemblyShowThem) {
    TestMachine t;
    t.m.ExtensionM = true;
    t.Program({MWord(DIVU, false, 3, 1, 2), kEcall});
    t.x(1) = 7, t.x(2) = 0;
    StepAll(t.m);
    const std::vector<std::string> lines = t.m.report.Lines();
    const std::vector<std::string> expected = {
        "PC=0000, инструкция DIVU x3, x1, x2", "операнд1: 00 00 00 07 = 7",
        "операнд2: 00 00 00 00 = 0", "результат=FF FF FF FF = -1"};
    const auto first = std::find(lines.begin(), lines.end(), expected[0]);
    ASSERT_NE(first, lines.end());
    ASSERT_GE(lines.end() - first, 4);
    EXPECT_EQ(std::vector<std::string>(first, first + 4), expected);

    TestMachine off;
    off.Program({MWord(DIVU, false, 3, 1, 2), kEcall});
    StepAll(off.m);
    const std::vector<std::string> offLines = off.m.report.Lines();
    EXPECT_NE(std::find(offLines.begin(), offLines.end(), "PC=0000, инструкция ???"),
              offLines.end());

    EXPECT_EQ(Disassemble(MWord(MULHSU, false, 3, 1, 2), 32, RegisterNames::Numbers, true),
              "MULHSU X3, X1, X2");
    EXPECT_EQ(Disassemble(MWord(REMU, true, 10, 11, 12), 64, RegisterNames::Abi, true),
              "REMUW A0, A1, A2");
    EXPECT_EQ(Disassemble(MWord(MUL, false, 3, 1, 2), 32), "???");
}

}  // namespace
}  // namespace machine
