/*
 * Checks the building blocks that instructions rely on: hex text in both directions, memory
 * access, register access and the switch of bit width. Memory faults are recorded in the machine
 * and the core without a message box, whereas a bad core or register number shows a box. The tests
 * read the results back from the machine, the recorded boxes and the display events of a
 * TestMachine.
 */
#include <gtest/gtest.h>

#include "simulator/machine/hex.h"
#include "test_machine.h"

namespace machine {
namespace {

using testing::TestMachine;

// Higher bytes are dropped, so 0x1AB in one pair is AB. The dot follows the fifth pair from the
// right and therefore appears only from n = 5 on.
TEST(HexBytes, RendersTheLastPairsWithTheDotAfterBits32To39) {
    struct Case {
        int n;
        int64_t value;
        const char* text;
    } cases[] = {
        {0, 5, ""},
        {1, 0x1AB, "AB"},
        {2, 0x1234, "12 34"},
        {4, -1, "FF FF FF FF"},
        {4, 0x123456789, "23 45 67 89"},
        {5, 0x123456789, "01. 23 45 67 89"},
        {8, 1, "00 00 00 00. 00 00 00 01"},
        {8, INT64_MIN, "80 00 00 00. 00 00 00 00"},
        {8, -2, "FF FF FF FF. FF FF FF FE"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexBytes(c.n, c.value), c.text) << c.n << " " << c.value;
}

// Blank text is a valid 0, so callers must look at valid to tell it from a rejected text, whose
// value is 0 too. Nine digits with a leading 1 exceed 32 bits and are rejected, and a tab doesn't
// count as a blank.
TEST(ParseHex, AcceptsBlanksOneDotAndEitherCase) {
    struct Case {
        const char* text;
        bool valid;
        uint32_t value;
    } cases[] = {
        {"", true, 0},
        {"   ", true, 0},
        {"ff", true, 0xFF},
        {"00 00 0F fE", true, 0xFFE},
        {"00. 00 00 01", true, 1},
        {"1.2.3", false, 0},
        {"FFFFFFFF", true, 0xFFFFFFFF},
        {"100000000", false, 0},
        {"12G", false, 0},
        {"0x10", false, 0},
        {"\t1", false, 0},
    };
    for (const auto& c : cases) {
        const ParsedHex p = ParseHex(c.text);
        EXPECT_EQ(p.valid, c.valid) << c.text;
        EXPECT_EQ(p.value, c.value) << c.text;
    }
}

// The bytes FF 7F form 0x7FFF, so two bytes read as 32767 while the first alone is -1 or 255.
// Address 4092 is the last where four bytes fit, and a size of 0 reads as 0 without a fault.
TEST(Memory, ReadsLittleEndianWithSignOrZeroExtension) {
    TestMachine t;
    t.m.RAM[10] = 0xFF, t.m.RAM[11] = 0x7F;
    t.m.RAM[20] = 0x00, t.m.RAM[21] = 0x00, t.m.RAM[22] = 0x00, t.m.RAM[23] = 0x80;
    struct Case {
        int address, size;
        ReadKind kind;
        int64_t value;
    } cases[] = {
        {10, 2, ReadKind::Signed, 32767},          {10, 1, ReadKind::Signed, -1},
        {10, 1, ReadKind::Unsigned, 255},          {20, 4, ReadKind::Signed, -2147483648LL},
        {20, 4, ReadKind::Unsigned, 2147483648LL}, {20, 0, ReadKind::Signed, 0},
        {4092, 4, ReadKind::Unsigned, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadMem(t.m, c.address, c.size, c.kind), c.value) << c.address << "/" << c.size;
        EXPECT_TRUE(t.m.ErrorText.empty());
    }
}

// A read from 4093 needs 4096 as its fourth byte. The result is 0 despite the 0x11 at 4093, so no
// partial value gets out. From INT32_MAX - 2 the last byte address exceeds the int range and must
// still count as outside.
TEST(Memory, AccessOutsideRamFaultsTheCurrentCore) {
    for (int32_t address : {4093, -1, 4096, INT32_MAX - 2, INT32_MIN}) {
        TestMachine t;
        t.m.RAM[4093] = 0x11;
        EXPECT_EQ(ReadMem(t.m, address, 4, ReadKind::Unsigned), 0) << address;
        EXPECT_EQ(t.m.ErrorText, "out of memory!");
        EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
        EXPECT_TRUE(t.m.AbnormalFlag);
        EXPECT_TRUE(t.messages.boxes.empty());
    }
}

TEST(Memory, WriteReachingPastRamKeepsTheBytesBeforeTheFaultAndDoesNotRefresh) {
    TestMachine t;
    WriteMem(t.m, 4094, 4, 0x44332211);
    EXPECT_EQ(t.m.RAM[4094], 0x11);
    EXPECT_EQ(t.m.RAM[4095], 0x22);
    EXPECT_EQ(t.m.ErrorText, "out of memory!");
    EXPECT_EQ(t.display.memoryRefreshes, 0);

    TestMachine ok;
    WriteMem(ok.m, 100, 8, 0x0102030405060708);
    EXPECT_EQ(ReadMem(ok.m, 100, 8, ReadKind::Signed), 0x0102030405060708);
    EXPECT_EQ(ok.m.RAM[100], 0x08);
    // One refresh for the whole write, not one for each of its eight bytes.
    EXPECT_EQ(ok.display.memoryRefreshes, 1);
}

// A write to x0 is dropped silently, with no box and no display event. A bad number makes a read
// return 0 and a write do nothing but report; core 1 is bad here because the machine has one core.
TEST(Registers, X0StaysZeroAndBadNumbersShowInternalErrors) {
    TestMachine t;
    SetValue(t.m, 0, 0, 5);
    EXPECT_EQ(GetValue(t.m, 0, 0), 0);
    EXPECT_TRUE(t.messages.boxes.empty());
    EXPECT_TRUE(t.display.events.empty());

    EXPECT_EQ(GetValue(t.m, 0, 32), 0);
    SetValue(t.m, 1, 5, 0);
    SetValue(t.m, 0, -1, 7);
    EXPECT_EQ(GetValue(t.m, -1, 3), 0);
    EXPECT_EQ(t.messages.boxes, (std::vector<std::string>{
                                    "plain: Internal error in GetValue(), register=32",
                                    "plain: Internal error in SetValue(), core=1",
                                    "plain: Internal error in SetValue(), register=-1",
                                    "plain: Internal error in GetValue(), core=-1",
                                }));

    SetValue(t.m, 0, 31, -9);
    EXPECT_EQ(GetValue(t.m, 0, 31), -9);
    // The event text is the register, the core after @, and the new value.
    EXPECT_EQ(t.display.events.back(), "x31@0=-9");
}

// The register, the PC and the RAM byte get nonzero values first, so that what is cleared can be
// told from what is kept.
TEST(BitMode, SwitchingClearsRegistersAndPcButKeepsRamStateAndReport) {
    TestMachine t;
    t.Program({0x00000013});
    t.x(5) = 77;
    SetPC(t.m, 0, 40);
    t.m.RAM[300] = 9;
    SetBitMode(t.m, 64);
    EXPECT_EQ(t.m.BitMode, 64);
    EXPECT_EQ(CellSize(t.m), 8);
    for (int r = 0; r < 32; ++r) EXPECT_EQ(t.x(r), 0);
    EXPECT_EQ(t.core().PC, 0);
    EXPECT_EQ(t.core().state, CoreState::ReadyToStart);
    EXPECT_EQ(t.m.RAM[300], 9);
    // The cell size is now 8, so the PC is shown as eight pairs with the dot after the fourth.
    EXPECT_EQ(HexBytes(CellSize(t.m), t.core().PC), "00 00 00 00. 00 00 00 00");
}

}  // namespace
}  // namespace machine
