// What a program needs, read from its code: multiply and divide words, 16-bit instructions, an
// ECALL right after a7 is set; zero halves between pieces of code and other ECALLs need nothing.
#include "common/program_needs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words, bool halves = false) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words) {
        const int n = halves && (w & 3) != 3 ? 2 : 4;
        for (int k = 0; k < n; ++k) bytes.push_back(static_cast<uint8_t>(w >> (8 * k)));
    }
    return bytes;
}

TEST(ProgramNeeds, FoundInTheCode) {
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        ProgramNeeds needs;
    } cases[] = {
        {"base only, ECALL after a5 is set", Bytes({0x00500793, 0x00000073}), {}},
        {"ADDI a7, x0, 64; ECALL", Bytes({0x04000893, 0x00000073}), {false, false, true}},
        {"ECALL first, then a7 set", Bytes({0x00000073, 0x04000893}), {}},
        {"MUL a0, a0, t0", Bytes({0x02550533}), {true, false, false}},
        {"MULW (RV64M)", Bytes({0x0255053B}), {true, false, false}},
        {"SUB is no M", Bytes({0x40550533}), {}},
        {"C.LI a7, 10; ECALL", Bytes({0x48A9, 0x00000073}, true), {false, true, true}},
        {"zero halves between code", Bytes({0x0000, 0x0000, 0x00000013}, true), {}},
        {"a last half of a word", {0x13, 0x00}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NeedsOfCode(c.code), c.needs);
    }
}

TEST(ProgramNeeds, FoundInTheLinesOfACodeFile) {
    EXPECT_EQ(NeedsOfCodeLines({"# a comment", "04 00 08 93 # Line 1; PC=0", "", "00 00 00 73"}),
              (ProgramNeeds{false, false, true}));
    EXPECT_EQ(NeedsOfCodeLines({"48 A9", "00 00 00 73"}), (ProgramNeeds{false, true, true}));
    // Up to the second core's code only.
    EXPECT_EQ(NeedsOfCodeLines({"00 00 00 13", "#++", "02 55 05 33"}), ProgramNeeds{});
    EXPECT_EQ(NeedsOfCodeLines({"02 55 05 33"}), (ProgramNeeds{true, false, false}));
    // The code only: the assembler's data after it ("Hell", "o") is no compressed code, nor a
    // multiply (02 55 05 33 as a .word).
    EXPECT_EQ(NeedsOfCodeLines({"00 00 00 73 # Line 2; PC=0", "00 00 00 00 # Line 1; PC=4; data .zero",
                                "6C 6C 65 48 # Line 1; PC=16; data .ascii",
                                "00 6F # Line 1; PC=20; data .ascii",
                                "02 55 05 33 # Line 2; PC=24; data .word"}),
              ProgramNeeds{});
}

TEST(ProgramNeeds, WordsGoBothWays) {
    const ProgramNeeds all{true, true, true};
    EXPECT_EQ(NeedWords(all), (std::vector<std::string>{"m", "rvc", "services"}));
    EXPECT_EQ(NeedsOfWords(NeedWords(all)), all);
    EXPECT_EQ(NeedsOfWords({"services", "f", ""}), (ProgramNeeds{false, false, true}));
}

}  // namespace
}  // namespace common
