/*
 * Runs encoded instruction words on a TestMachine and compares what they leave behind: registers,
 * PC, core state, message boxes, fault text, report lines and RAM. The table suite places a single
 * word, steps it once and checks one register. The later tests write raw bytes or load short
 * programs for effects that a table row can't express, such as faults at the edge of RAM, code
 * that overwrites itself and a change of register width. The set-up order matters, because
 * switching the bit mode clears the registers and the PC, so the mode comes first and register
 * values come last.
 */
#include "simulator/machine/do_op.h"

#include <gtest/gtest.h>

#include "simulator/machine/loader.h"
#include "test_machine.h"

namespace machine {
namespace {

using testing::TestMachine;

// One instruction with registers set beforehand; checks a register, the PC and the boxes.
struct OpCase {
    const char* name;
    int bitMode;
    // Register number and value pairs, written after the program is in place. Values are full
    // 64-bit even for 32-bit rows: sltu_32_low_bits puts 4294967296 in x5, whose low 32 bits are
    // 0, and so expects 0 from the comparison 1 < 0.
    std::vector<std::pair<int, int64_t>> regs;
    uint32_t word;
    int pc;
    // Rows with no result register to examine use 0. x0 reads as zero, so for them the PC and the
    // state carry the check.
    int checkReg;
    // A 32-bit result is expected in sign-extended form: 2147483647 + 1 is listed as -2147483648,
    // while the same addition in 64-bit mode is listed as 2147483648.
    int64_t expected;
    // An absolute address, not a distance: bne_backwards starts at 40 with the offset -8 and
    // expects 32.
    int64_t nextPc;
    CoreState state;
    const char* box;  // "" when no box
};

// The fixture has no members and only carries the parameter. Each test body builds its own
// TestMachine, so no register, box or RAM byte passes from one row to the next.
class ExecuteOne : public ::testing::TestWithParam<OpCase> {};

TEST_P(ExecuteOne, ComputesWritesAndMovesThePc) {
    const OpCase& c = GetParam();
    TestMachine t;
    // Must come before the program and the registers are set, since SetBitMode zeroes the
    // registers and the PC.
    if (c.bitMode == 64) SetBitMode(t.m, 64);
    // Data for the load rows. Four FF bytes read as -1 by LW but as 4294967295 by LWU, and LBU at
    // 1001 gives 255, so the wrong kind of extension shows up at once.
    t.m.RAM[1000] = 0xFF, t.m.RAM[1001] = 0xFF, t.m.RAM[1002] = 0xFF, t.m.RAM[1003] = 0xFF;
    t.Program({c.word}, c.pc);
    for (auto [r, v] : c.regs) t.x(r) = v;
    StepAll(t.m);
    EXPECT_EQ(t.x(c.checkReg), c.expected);
    EXPECT_EQ(t.core().PC, c.nextPc);
    EXPECT_EQ(t.core().state, c.state);
    // An empty string has its terminator as the first character, so the row then requires that no
    // box was shown at all.
    if (*c.box) {
        // ASSERT rather than EXPECT, because the next line indexes the first box and must not run
        // on an empty list.
        ASSERT_EQ(t.messages.boxes.size(), 1u);
        EXPECT_EQ(t.messages.boxes[0], c.box);
    } else {
        // The streamed boxes[0] is evaluated only when the check fails, which means that a box
        // exists.
        EXPECT_TRUE(t.messages.boxes.empty()) << t.messages.boxes[0];
    }
}

const auto R = CoreState::Running;
const auto Ab = CoreState::AbnormalEnd;

// Shift counts are masked to the operand width: 32 becomes 0 in 32-bit mode, 64 becomes 0 in
// 64-bit mode, and SLLW turns 33 into 1, giving 2. Load addresses are cut to 32 bits, so
// 0x100000000 + 1000 reads address 1000. A load that faults still writes its register: lw_past_ram
// replaces the 9 in x5 with 0, whereas a refused 64-bit instruction leaves the 9 alone. The row
// name becomes the test suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ExecuteOne,
    ::testing::Values(
        OpCase{"add_overflow_32",
               32,
               {{5, 2147483647}, {6, 1}},
               0x006283B3,
               0,
               7,
               -2147483648LL,
               4,
               R,
               "warning: Внимание!\nВ инструкции ADD получено\nнекорректное (для режима 32 бита) "
               "\"-\" "
               "число:\n(00 00 00 00) 80 00 00 00"},
        OpCase{"addi_overflow_names_add",
               32,
               {{5, 2147483647}},
               0x00128393,
               0,
               7,
               -2147483648LL,
               4,
               R,
               "warning: Внимание!\nВ инструкции ADD получено\nнекорректное (для режима 32 бита) "
               "\"-\" "
               "число:\n(00 00 00 00) 80 00 00 00"},
        OpCase{"sub_no_box", 32, {{5, 0}, {6, 1}}, 0x406283B3, 0, 7, -1, 4, R, ""},
        OpCase{"add_64_no_box",
               64,
               {{5, 2147483647}, {6, 1}},
               0x006283B3,
               0,
               7,
               2147483648LL,
               4,
               R,
               ""},
        OpCase{"nop", 32, {}, 0x00000013, 0, 0, 0, 4, R, ""},
        OpCase{"sltu_64_all_bits", 64, {{5, 4294967296LL}, {6, 1}}, 0x005333B3, 0, 7, 1, 4, R, ""},
        OpCase{"sltu_32_low_bits", 32, {{5, 4294967296LL}, {6, 1}}, 0x005333B3, 0, 7, 0, 4, R, ""},
        OpCase{"sltiu", 32, {{5, 3}}, 0xFFF2B393, 0, 7, 1, 4, R, ""},
        OpCase{"srli_32", 32, {{5, -8}}, 0x0012D313, 0, 6, 2147483644, 4, R, ""},
        OpCase{"srai_32", 32, {{5, -8}}, 0x4012D313, 0, 6, -4, 4, R, ""},
        OpCase{"srai_64", 64, {{5, -8}}, 0x4012D313, 0, 6, -4, 4, R, ""},
        OpCase{"srl_64", 64, {{5, -8}, {7, 60}}, 0x0072D333, 0, 6, 15, 4, R, ""},
        OpCase{"sll_by_32_in_32_masks", 32, {{5, 1}, {6, 32}}, 0x006293B3, 0, 7, 1, 4, R, ""},
        OpCase{"sll_by_32_in_64", 64, {{5, 1}, {6, 32}}, 0x006293B3, 0, 7, 4294967296LL, 4, R, ""},
        OpCase{"sll_by_64_in_64_masks", 64, {{5, 1}, {6, 64}}, 0x006293B3, 0, 7, 1, 4, R, ""},
        OpCase{"sllw_masks_5_bits", 64, {{5, 1}, {6, 33}}, 0x006293BB, 0, 7, 2, 4, R, ""},
        OpCase{"sraw", 64, {{5, 0x80000000LL}, {6, 4}}, 0x4062D3BB, 0, 7, -134217728, 4, R, ""},
        OpCase{
            "addw_cuts", 64, {{5, 0x7FFFFFFF}, {6, 1}}, 0x006283BB, 0, 7, -2147483648LL, 4, R, ""},
        OpCase{"addiw", 64, {{5, 0x100000005LL}}, 0x0012839B, 0, 7, 6, 4, R, ""},
        // A taken branch or JAL with the offset 0 jumps to itself; one not taken moves on.
        OpCase{"beq_x0_x0_0_jumps_to_itself", 32, {}, 0x00000063, 8, 0, 0, 8, R, ""},
        OpCase{"bne_x0_x0_0_not_taken", 32, {}, 0x00001063, 8, 0, 0, 12, R, ""},
        OpCase{"jal_0_jumps_to_itself", 32, {}, 0x000000EF, 8, 1, 12, 8, R, ""},
        OpCase{"j_0_in_64", 64, {}, 0x0000006F, 8, 0, 0, 8, R, ""},
        // A MUL word is invalid: x1 keeps its value.
        OpCase{"mul_is_invalid", 32, {{1, 6}, {2, 7}}, 0x022080B3, 0, 1, 6, 4, Ab, ""},
        OpCase{"bgeu_equal_taken", 32, {{5, 7}, {6, 7}}, 0x0062F863, 0, 0, 0, 16, R, ""},
        OpCase{"blt_not_taken", 32, {{5, 7}, {6, -7}}, 0x0062C863, 0, 0, 0, 4, R, ""},
        OpCase{"bltu_32_unsigned", 32, {{5, 7}, {6, -7}}, 0x0062E863, 0, 0, 0, 16, R, ""},
        OpCase{"bne_backwards", 32, {{5, 1}}, 0xFE029CE3, 40, 0, 0, 32, R, ""},
        OpCase{"jal", 32, {}, 0x008000EF, 0, 1, 4, 8, R, ""},
        OpCase{"jalr_clears_bit0", 32, {{1, 5}}, 0x00108067, 0, 0, 0, 6, R, ""},
        OpCase{"jalr_to_zero", 32, {}, 0x000000E7, 8, 1, 12, 0, R, ""},
        OpCase{"auipc", 32, {}, 0x00001297, 8, 5, 4104, 12, R, ""},
        OpCase{"lui_32", 32, {}, 0x800002B7, 0, 5, -2147483648LL, 4, R, ""},
        OpCase{"lui_64_sign_extends", 64, {}, 0x800002B7, 0, 5, -2147483648LL, 4, R, ""},
        OpCase{"auipc_64_sign_extends", 64, {}, 0x80000297, 0, 5, -2147483648LL, 4, R, ""},
        OpCase{"lw_past_ram", 32, {{2, 4093}, {5, 9}}, 0x00012283, 0, 5, 0, 4, Ab, ""},
        OpCase{"lw_sign", 32, {{2, 1000}}, 0x00012283, 0, 5, -1, 4, R, ""},
        OpCase{"lwu_64", 64, {{2, 1000}}, 0x00016283, 0, 5, 4294967295LL, 4, R, ""},
        OpCase{"lbu", 32, {{2, 1001}}, 0x00014283, 0, 5, 255, 4, R, ""},
        OpCase{"load_address_wraps_32_bits",
               64,
               {{2, 0x100000000LL + 1000}},
               0x00012283,
               0,
               5,
               -1,
               4,
               R,
               ""},
        OpCase{"ld_refused_in_32",
               32,
               {{5, 9}},
               0x00013283,
               0,
               5,
               9,
               4,
               Ab,
               "error: 64-битная инструкция в 32-битном режиме\nLD x5, 0(x2)"},
        OpCase{"addw_refused_in_32",
               32,
               {{7, 9}},
               0x006283BB,
               0,
               7,
               9,
               4,
               Ab,
               "error: 64-битная инструкция в 32-битном режиме\nADDW x7, x5, x6"},
        OpCase{"invalid_word", 32, {}, 0x00000000, 0, 0, 0, 2, Ab, ""},
        OpCase{"ecall", 32, {}, 0x00000073, 20, 0, 0, 24, CoreState::NormalEnd, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// The PC moves on even when the instruction faults, by the length encoded in its low bits: 0x01
// means 2 bytes, 0x1F means 6, 0x3F means 8, and 0x7F gives no length, so the PC stays. At 4094
// the halfword 0x0013 announces 4 bytes, so the PC ends at 4098 although the second half lies
// outside RAM. At 4096 and -4 not even the first halfword can be read, and the step is 2.
TEST(Execute, FaultTextsAndPcSteps) {
    struct Case {
        std::vector<uint8_t> bytes;
        int pc;
        std::string_view fault;
        int64_t nextPc;
    } cases[] = {
        {{0x01, 0x00}, 0, "неверный код инструкции", 2},
        {{0x1F, 0, 0, 0, 0, 0}, 0, "неверный код инструкции", 6},
        {{0x3F, 0, 0, 0, 0, 0, 0, 0}, 0, "неверный код инструкции", 8},
        {{0x7F}, 0, "неверный код инструкции", 0},
        {{0x13, 0x00}, 4094, "out of memory!", 4098},
        {{}, 4096, "out of memory!", 4098},
        {{}, -4, "out of memory!", -2},
    };
    for (const auto& c : cases) {
        TestMachine t;
        // The rows whose pc lies outside RAM have no bytes, so the loop never indexes RAM with a
        // negative or too large address.
        for (size_t k = 0; k < c.bytes.size(); ++k)
            t.m.RAM[static_cast<size_t>(c.pc) + k] = c.bytes[k];
        // The start address is set first, because ResetPC takes the PC from it.
        SetStart(t.m, 0, c.pc);
        ResetPC(t.m);
        t.m.ClearFlag = true;
        StepAll(t.m);
        EXPECT_EQ(t.m.ErrorText, c.fault) << c.pc;
        EXPECT_EQ(t.core().PC, c.nextPc) << c.pc;
        EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
        EXPECT_EQ(t.m.report.Lines().front(), "##### ядро 0: " + std::string(c.fault));
        // The report gives the address of the faulting instruction, not the PC after the step: for
        // 4094 it shows 0FFE while the PC is already 4098. A negative PC is printed as all sixteen
        // digits of its two's complement.
        EXPECT_EQ(t.m.report.Lines()[1], "PC=" +
                                             std::string(c.pc == 4096   ? "1000"
                                                         : c.pc == -4   ? "FFFFFFFFFFFFFFFC"
                                                         : c.pc == 4094 ? "0FFE"
                                                                        : "0000") +
                                             ", инструкция ???");
    }
}

// A store goes byte by byte, lowest first: 0x44 lands at 4094, 0x33 at 4095, and the third byte
// would need 4096 and faults. Nothing is rolled back.
TEST(Execute, StoreThatFaultsKeepsTheBytesWritten) {
    TestMachine t;
    t.Program({0x00512023});  // SW x5, 0(x2)
    t.x(2) = 4094;
    t.x(5) = 0x11223344;
    StepAll(t.m);
    EXPECT_EQ(t.m.RAM[4094], 0x44);
    EXPECT_EQ(t.m.RAM[4095], 0x33);
    EXPECT_EQ(t.m.ErrorText, "out of memory!");
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
}

// The first pass sets x6 to 1, stores the new word at address 4 and raises x7 to 1. As x8 is 2,
// the last branch goes from 24 back to 4. The second pass must run the new word, so x6 becomes 7,
// x7 reaches 2 and the branch falls through to ECALL. A decoded form of address 4 kept from the
// first pass would leave x6 at 1.
TEST(Execute, SelfModifyingCodeRunsTheNewWord) {
    // x5 holds ADDI x6, x0, 7; the loop stores it over its own second instruction.
    TestMachine t;
    t.Program({
        0x00000013,  // 0: nop
        0x00100313,  // 4: ADDI x6, x0, 1   (replaced by ADDI x6, x0, 7 on the second pass)
        0x00502223,  // 8: SW x5, 4(x0)
        0x00138393,  // 12: ADDI x7, x7, 1
        0xFE7398E3,  // 16: BNE x7, x7 ... never taken
        0x00200413,  // 20: ADDI x8, x0, 2
        0xFE8396E3,  // 24: BNE x7, x8, -20 -> back to 4 once
        0x00000073,  // 28: ECALL
    });
    t.x(5) = 0x00700313;
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_EQ(t.x(6), 7);
    // Proves that the loop body ran exactly twice, so the 7 in x6 comes from the second pass.
    EXPECT_EQ(t.x(7), 2);
}

// The same word stays in RAM while its validity depends on the mode: a shift amount of 32 needs a
// sixth bit, which only 64-bit mode has. A decode result remembered from the 32-bit attempt must
// therefore not survive the switch.
TEST(Execute, WidthSwitchRedecodesShiftAmounts) {
    TestMachine t;
    t.Program({0x02011093});  // SLLI x1, x2, 32 in 64-bit mode, invalid in 32-bit mode
    t.x(2) = 1;
    StepAll(t.m);
    EXPECT_EQ(t.x(1), 0);
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(t.m.ErrorText, kInvalidCode);
    SetBitMode(t.m, 64);
    ResetPC(t.m);
    // Set again because the switch to 64 bits cleared x2; without it the shift would give 0
    // instead of 4294967296.
    t.x(2) = 1;
    StepAll(t.m);
    EXPECT_EQ(t.x(1), 4294967296LL);
}

}  // namespace
}  // namespace machine
