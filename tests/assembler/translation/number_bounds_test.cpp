// Numbers at and beyond every bound, through a whole compilation with the shipped tables:
// register numbers, constants of nine and more digits in both notations, the 64-bit extremes
// and beyond them, in every operand that takes a number and in LI. Each is encoded, or reported
// with its text and bound; none is silently cut to another value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"
#include "shipped_compile.h"

namespace {

using namespace translation;
using translation_test::Bytes;
using translation_test::Compiled;
using translation_test::CompileWithShippedTables;

struct BoundCase {
    const char* line;
    const char* bytes;    // of the first listing line of a good line; "" for a faulty one
    const char* message;  // "" for a good line
};

class NumberBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(NumberBounds, EncodedOrReportedWithItsBound) {
    const BoundCase& c = GetParam();
    const Compiled result = CompileWithShippedTables({c.line});
    if (*c.message == '\0') {
        EXPECT_TRUE(result.success) << c.line << ": " << ::testing::PrintToString(result.messages);
        EXPECT_EQ(Bytes(result.listing, 0), c.bytes) << c.line;
    } else {
        EXPECT_FALSE(result.success) << c.line;
        EXPECT_EQ(result.messages, std::vector<std::string>{c.message}) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberBounds,
    ::testing::Values(
        // Registers.
        BoundCase{"add x31, x31, x31", "01 FF 8F B3", ""},
        BoundCase{"add x32, x0, x0", "", "недопустимое имя регистра \"X32\""},
        BoundCase{"add x-1, x0, x0", "", "недопустимое имя регистра \"X-1\""},
        BoundCase{"add x4294967297, x0, x0", "", "недопустимое имя регистра \"X4294967297\""},
        BoundCase{"add x1, x99999999999999999999, x0", "",
                  "недопустимое имя регистра \"X99999999999999999999\""},
        // I immediates: nine and more digits, hexadecimal in both notations, 64-bit extremes.
        BoundCase{"addi x1, x0, -0", "00 00 00 93", ""},
        BoundCase{"addi x1, x0, 123456789", "", "недопустимая const: \"123456789>2047\""},
        BoundCase{"addi x1, x0, 0x123456789", "", "недопустимая const: \"0X123456789 > FFF\""},
        BoundCase{"addi x1, x0, 123456789h", "", "недопустимая const: \"0X123456789 > FFF\""},
        BoundCase{"addi x1, x0, 0XFFFFFFFF", "", "недопустимая const: \"0XFFFFFFFF > FFF\""},
        BoundCase{"addi x1, x0, 4294967296", "", "недопустимая const: \"4294967296>2047\""},
        BoundCase{"addi x1, x0, -2147483649", "", "недопустимая const: \"-2147483649<-2048\""},
        BoundCase{"addi x1, x0, 9223372036854775807", "",
                  "недопустимая const: \"9223372036854775807>2047\""},
        BoundCase{"addi x1, x0, -9223372036854775808", "",
                  "недопустимая const: \"-9223372036854775808<-2048\""},
        BoundCase{"addi x1, x0, 18446744073709551615", "",
                  "недопустимая const: \"18446744073709551615>2047\""},
        BoundCase{"addi x1, x0, -99999999999999999999999999", "",
                  "недопустимая const: \"-99999999999999999999999999<-2048\""},
        BoundCase{"addi x1, x0, 0x10000000000000000", "",
                  "недопустимая const: \"0X10000000000000000 > FFF\""},
        // S offsets, U immediates and shift amounts.
        BoundCase{"sw x1, 2047(x2)", "7E 11 2F A3", ""},
        BoundCase{"sw x1, 9223372036854775807(x2)", "",
                  "недопустимая const: \"9223372036854775807>2047\""},
        BoundCase{"lw x1, 18446744073709551615(x2)", "",
                  "недопустимая const: \"18446744073709551615>2047\""},
        BoundCase{"lui x1, 4294967296", "", "недопустимая const: \"4294967296>1048575\""},
        BoundCase{"lui x1, 0xFFFFFFFFF", "", "недопустимая const: \"0XFFFFFFFFF > FFFFF\""},
        BoundCase{"slli x1, x1, 4294967296", "", "недопустимая const: \"4294967296>63\""},
        BoundCase{"slli x1, x1, 18446744073709551616", "",
                  "недопустимая const: \"18446744073709551616>63\""},
        // Branch and jump offsets beyond 32 bits.
        BoundCase{"beq x1, x2, 4294967296", "", "неправильный переход на \"4294967296 \""},
        BoundCase{"beq x1, x2, -9223372036854775808", "",
                  "неправильный переход на \"-9223372036854775808 \""},
        BoundCase{"jal x1, 9223372036854775807", "",
                  "неправильный переход на \"9223372036854775807 \""},
        BoundCase{"c.j 4294967296", "", "неправильный переход на \"4294967296 \""},
        // Compressed immediates and offsets.
        BoundCase{"c.li x10, -9223372036854775808", "",
                  "недопустимая const: \"-9223372036854775808<-32\""},
        BoundCase{"c.lw x9, 4294967296(x8)", "", "недопустимая const: \"4294967296>124\""},
        BoundCase{"c.addi4spn x8, x2, 4294967300", "", "недопустимая const: \"4294967300>1020\""},
        BoundCase{"c.addi x8, 0xFFFFFFFF", "", "недопустимая const: \"0XFFFFFFFF>31\""},
        BoundCase{"c.li x10, 0x123456789", "", "недопустимая const: \"0X123456789>31\""},
        BoundCase{"c.lw x9, 10000000000000000h(x8)", "",
                  "недопустимая const: \"0X10000000000000000>124\""},
        // LI: every 32-bit constant, nothing beyond.
        BoundCase{"li x5, -2147483648", "80 00 02 B7", ""},
        BoundCase{"li x5, 2147483647", "80 00 02 B7", ""},
        BoundCase{"li x5, 0xFFFFFFFF", "FF F0 02 93", ""},
        BoundCase{"li x5, FFFFFFFFH", "FF F0 02 93", ""},
        BoundCase{"li x5, 123456789", "07 5B D2 B7", ""},
        BoundCase{"li x5, 2147483648", "", "недопустимая const: \"2147483648\""},
        BoundCase{"li x5, -2147483649", "", "недопустимая const: \"-2147483649\""},
        BoundCase{"li x5, 0x100000000", "", "недопустимая const: \"0X100000000\""},
        BoundCase{"li x5, 9223372036854775807", "", "недопустимая const: \"9223372036854775807\""},
        BoundCase{"li x5, -9223372036854775808", "",
                  "недопустимая const: \"-9223372036854775808\""},
        BoundCase{"li x5, 18446744073709551616", "",
                  "недопустимая const: \"18446744073709551616\""},
        BoundCase{"li x5, 0xFFFFFFFFFFFFFFFFFFFF", "",
                  "недопустимая const: \"0XFFFFFFFFFFFFFFFFFFFF\""}));

// A program far beyond the simulator's 4096 bytes is still translated whole: a jump reaches a
// label a mebibyte away up to its bound and is refused one instruction further.
TEST(NumberBounds, JumpsToLabelsAMebibyteAway) {
    std::vector<std::string> source = {"back: jal x1, far", "jal x1, beyond"};
    for (int i = 0; i < 262141; ++i) source.push_back("nop");
    source.push_back("far: jal x0, back");     // at 1048572, 1048572 from the first jump
    source.push_back("jal x0, back");          // at 1048576: -1048576, the bound
    source.push_back("beyond: jal x0, back");  // at 1048580: too far both ways
    const Compiled result = CompileWithShippedTables(source);
    EXPECT_FALSE(result.success);
    ASSERT_EQ(result.listing.size(), source.size());
    EXPECT_EQ(Bytes(result.listing, 0), "7F DF F0 EF");
    EXPECT_EQ(Bytes(result.listing, 262143), "80 40 00 6F");
    EXPECT_EQ(Bytes(result.listing, 262144), "80 00 00 6F");
    EXPECT_EQ(result.messages,
              std::vector<std::string>({"неправильный переход на \"BEYOND (1048576>1048574)\"",
                                        "неправильный переход на \"BACK (-1048580<-1048576)\""}));
}

}  // namespace
