/*
 * Loads program text into RAM and checks the bytes, the refresh count and the message boxes. Each
 * line holds two-digit hex tokens, written highest byte first, up to a # comment, and successive
 * lines fill successive addresses. The tests cover ordinary and malformed text, then the two ways
 * in which a load fails.
 */
#include "simulator/machine/loader.h"

#include <gtest/gtest.h>

#include "test_machine.h"

namespace machine {
namespace {

using testing::TestMachine;

// Any other character counts as 0 instead of being an error, which is why the loader turns "b3"
// into 03.
TEST(HexDigitValue, OnlyUpperCaseDigitsCount) {
    EXPECT_EQ(HexDigitValue(U'0'), 0);
    EXPECT_EQ(HexDigitValue(U'9'), 9);
    EXPECT_EQ(HexDigitValue(U'A'), 10);
    EXPECT_EQ(HexDigitValue(U'F'), 15);
    EXPECT_EQ(HexDigitValue(U'a'), 0);
    EXPECT_EQ(HexDigitValue(U'G'), 0);
    EXPECT_EQ(HexDigitValue(U'Ф'), 0);
}

TEST(LoadCode, PlacesTokensLastFirstFromAddressZero) {
    struct Case {
        std::vector<std::string> text;
        std::vector<uint8_t> bytes;  // from address 0
    } cases[] = {
        {{}, {}},
        {{"00 31 81 B3 # Line 1; PC=0", "00 00 00 73 # Line 2; PC=4"},
         {0xB3, 0x81, 0x31, 0x00, 0x73, 0x00, 0x00, 0x00}},
        {{"00 31 81 B3"}, {0xB3, 0x81, 0x31, 0x00}},
        {{"00 31 81 B3 00 00 00 13"}, {0x13, 0x00, 0x00, 0x00, 0xB3, 0x81, 0x31, 0x00}},
        {{"45 01"}, {0x01, 0x45}},
        {{"# 12 34"}, {}},
        {{" # 12 34"}, {}},
        {{"", "12"}, {0x12}},
        {{"???? 00 31 81 B3 # Line 1; PC=0"}, {0xB3, 0x81, 0x31, 0x00, 0x00}},
        {{"b3"}, {0x03}},
        {{"3G ab"}, {0x00, 0x30}},
        {{" #++", "#++ more"}, {}},
        {{"12 34 # комментарий по-русски"}, {0x34, 0x12}},
        {{"ПР 12"}, {0x12, 0x00}},
    };
    for (const auto& c : cases) {
        TestMachine t;
        // A fill other than 0 tells a written 00 from an untouched byte.
        t.m.RAM.fill(0xEE);
        EXPECT_TRUE(LoadCode(t.m, c.text));
        for (size_t a = 0; a < c.bytes.size(); ++a)
            EXPECT_EQ(t.m.RAM[a], c.bytes[a]) << "address " << a;
        EXPECT_EQ(t.m.RAM[c.bytes.size()], 0xEE) << "nothing past the program";
        EXPECT_EQ(t.m.cores[0].StartAddress, 0);
        EXPECT_EQ(t.display.memoryRefreshes, 1);
        EXPECT_TRUE(t.messages.boxes.empty());
        EXPECT_EQ(t.core().state, CoreState::NoProgram) << "the loader changes no state";
    }
}

// The line before the separator stays in RAM, the line after it isn't loaded, and the display
// isn't refreshed.
TEST(LoadCode, CoreSeparatorWithOneCoreEndsTheLoad) {
    TestMachine t;
    EXPECT_FALSE(LoadCode(t.m, {"11", "#++", "22"}));
    EXPECT_EQ(t.m.RAM[0], 0x11);
    EXPECT_EQ(t.m.RAM[1], 0x00);
    EXPECT_EQ(t.messages.boxes, std::vector<std::string>{"error: Не хватило ядер для программы!"});
    EXPECT_EQ(t.display.memoryRefreshes, 0);
}

TEST(LoadCode, ProgramThatDoesNotFitStopsAtTheFirstByteOutsideRam) {
    TestMachine t;
    std::vector<std::string> prog(1023, "00 00 00 13");
    prog.push_back("AA BB CC DD");  // the last word that fits: 4092..4095
    prog.push_back("11 22 33 44");
    prog.push_back("55");
    EXPECT_FALSE(LoadCode(t.m, prog));
    EXPECT_EQ(t.m.RAM[4092], 0xDD);
    EXPECT_EQ(t.m.RAM[4095], 0xAA);
    ASSERT_EQ(t.messages.boxes.size(), 1u);
    EXPECT_NE(t.messages.boxes[0].find("строке 1025"), std::string::npos) << t.messages.boxes[0];
    EXPECT_EQ(t.display.memoryRefreshes, 1);
}

}  // namespace
}  // namespace machine
