/*
 * Pins down how compressed instructions become texts of sixteen characters 0, 1 and ?, where ?
 * marks a bit that the operands could not validly fill. The first tests call the small field
 * helpers directly. The later ones turn a line of the instruction table into an entry, hand it
 * with a set of operands to EncodeInstruction and compare the result. Whole words are compared as
 * hex, which prints ? as 0, so further tests compare the bits themselves to show which field was
 * refused.
 */
#include "assembler/translation/encode_compressed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/encode.h"
#include "test_helpers.h"

namespace {

using translation::BitAt;
using translation::EncodeInstruction;
using translation::ImmediateMarker;
using translation::Operands;
using translation::RegisterField;
using translation_test::Bits;
using translation_test::EntryFromLine;
using translation_test::HexOfBits;
using translation_test::Ops;

// Position 1 is the last character, so bit n of a value stands at position n + 1: the set bit 3 of
// "1000" is found at position 4. Position 0, a position past the length and an empty text give '?'
// instead of a read outside the string.
TEST(CompressedHelpers, BitAtCountsFromTheRight) {
    EXPECT_EQ(BitAt("1000", 4), '1');
    EXPECT_EQ(BitAt("1000", 1), '0');
    EXPECT_EQ(BitAt("1000", 0), '?');
    EXPECT_EQ(BitAt("1000", 5), '?');
    EXPECT_EQ(BitAt("", 1), '?');
}

TEST(CompressedHelpers, RegisterFieldByMarker) {
    struct Case {
        int reg;
        std::string marker;
        std::string field;
    };
    // Selector 3 picks rd, the first argument of Ops. "x" takes 0 to 31 in five bits, while "z"
    // takes only 8 to 15 and writes the register less 8 in three bits, so 15 gives 7, "111". "x=0"
    // writes zeros whatever the register is, as 31 shows. A refused register is marked at the
    // width of its field, and a marker that is not known gives five marks.
    const std::vector<Case> cases = {
        {5, "x", "00101"},    {0, "x", "00000"}, {5, "x!=0", "00101"}, {0, "x!=0", "?????"},
        {31, "x=0", "00000"}, {8, "z", "000"},   {15, "z", "111"},     {7, "z", "???"},
        {16, "z", "???"},     {-1, "z", "???"},  {32, "x", "?????"},   {5, "00101", "?????"},
        {5, "", "?????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reg) + " " + c.marker);
        EXPECT_EQ(RegisterField(Ops(c.reg, 0, 0), 3, c.marker), c.field);
    }
}

// The marker works on bits that are already made and keeps their length: "c2!=0" turns an all-zero
// text into marks, "c2=0" turns a valid text into zeros, and plain "c2" leaves it alone.
TEST(CompressedHelpers, ImmediateMarker) {
    EXPECT_EQ(ImmediateMarker("000000", "c2!=0"), "??????");
    EXPECT_EQ(ImmediateMarker("000100", "c2!=0"), "000100");
    EXPECT_EQ(ImmediateMarker("010101", "c2=0"), "000000");
    EXPECT_EQ(ImmediateMarker("010101", "c2"), "010101");
    // A value that did not fit stays marked.
    EXPECT_EQ(ImmediateMarker("??????", "c2=0"), "??????");
    // An empty text holds no 1 either, but it must stay empty, or the word would grow.
    EXPECT_EQ(ImmediateMarker("", "c2!=0"), "");
}

// Table lines have nine fields split at "#": instruction set, name, format, five fields of fixed
// bits or markers, and the opcode. A blank field still counts, so dropping one "#" would shift the
// markers after it.
const char* const kAddi = "RV32C # C.ADDI # CI # 000 # # # x!=0 # c2!=0 # 01";
const char* const kLi = "RV32C # C.LI # CI # 010 # # # x!=0 # c2 # 01";
const char* const kSlli = "RV32C # C.SLLI # CI # 000 # # # x!=0 # c2 # 10";
const char* const kJ = "RV32C # C.J # CJ # 101 # # # # # 01";
const char* const kBeqz = "RV32C # C.BEQZ # CB # 110 # # # z # # 01";
const char* const kLw = "RV32C # C.LW # CL # 010 # # # # # 00";
const char* const kSw = "RV32C # C.SW # CS # 110 # # # # # 00";
const char* const kLwsp = "RV32C # C.LWSP # CI' # 010 # # x!=0 # # # 10";
const char* const kSwsp = "RV32C # C.SWSP # CSS # 110 # # x # # # 10";
const char* const kAddi4spn = "RV32C # C.ADDI4SPN # CIW # 000 # # # # # 00";
// C.ADDI16SP and C.LUI share 011 and opcode 01 and differ only by rd, yet neither line has a
// register marker. The encoder has to apply that rule itself: the first accepts only rd 2, the
// second marks rd 0 and 2.
const char* const kAddi16sp = "RV32C # C.ADDI16SP # CI # 011 # # # # c2!=0 # 01";
const char* const kLui = "RV32C # C.LUI # CI # 011 # # # # c2!=0 # 01";
const char* const kMv = "RV32C # C.MV # CR # 1000 # # # x!=0 # x!=0 # 10";
const char* const kJr = "RV32C # C.JR # CRJ # 1000 # # # x!=0 # x=0 # 10";
const char* const kSub = "RV32C # C.SUB # CA # 100011 # # z # 00 # z # 01";
const char* const kSrli = "RV32C # C.SRLI # CB' # 100 # # 00 # z # # 01";
// Differs from kSrli in the first field alone, so the two cases with amount 3 show that the
// encoder looks at the instruction set: 80 0D for RV32C, 80 01 here.
const char* const kSrli128 = "RV128C # C.SRLI # CB' # 100 # # 00 # z # # 01";
const char* const kAndi = "RV32C # C.ANDI # CB' # 100 # # 10 # z # # 01";

struct CompressedCase {
    const char* what;
    const char* line;
    Operands ops;
    // Two bytes with the high one first, and a space after each, the last included.
    std::string hex;
};

TEST(EncodeCompressed, Words) {
    const std::vector<CompressedCase> cases = {
        {"C.ADDI rd 8, 1", kAddi, Ops(8, 0, 1), "04 05 "},
        {"C.LI rd 10, -1", kLi, Ops(10, 0, -1), "55 7D "},
        {"C.ADDI rd 8, 0: immediate marked", kAddi, Ops(8, 0, 0), "04 01 "},
        {"C.ADDI rd 0: register marked", kAddi, Ops(0, 0, 1), "00 05 "},
        {"C.J 8", kJ, Ops(0, 0, 8), "A0 21 "},
        {"C.J -2048", kJ, Ops(0, 0, -2048), "B0 01 "},
        {"C.J 2048: does not fit", kJ, Ops(0, 0, 2048), "A0 01 "},
        {"C.BEQZ rs1 8, -4", kBeqz, Ops(0, 8, -4), "DC 75 "},
        {"C.LW rs1 8, rd 9, 4", kLw, Ops(9, 8, 4, 4), "40 44 "},
        {"C.SW rs1 8, rd 9, 124", kSw, Ops(9, 8, 124, 4), "DC 64 "},
        {"C.LWSP rd 1, 8", kLwsp, Ops(1, 0, 8, 4), "40 A2 "},
        {"C.SWSP rd 1, 8", kSwsp, Ops(1, 0, 8, 4), "C4 06 "},
        {"C.ADDI4SPN rd 8, 4", kAddi4spn, Ops(8, 0, 4), "08 00 "},
        {"C.ADDI4SPN rd 8, 0: immediate marked", kAddi4spn, Ops(8, 0, 0), "00 00 "},
        {"C.ADDI16SP rd 2, 32", kAddi16sp, Ops(2, 0, 32, 16), "61 05 "},
        {"C.ADDI16SP rd 3, 32: register marked", kAddi16sp, Ops(3, 0, 32, 16), "60 05 "},
        {"C.LUI rd 5, 1", kLui, Ops(5, 0, 1), "62 85 "},
        {"C.LUI rd 2, 1: register marked", kLui, Ops(2, 0, 1), "60 05 "},
        {"C.LUI rd 0, 1: register marked", kLui, Ops(0, 0, 1), "60 05 "},
        {"C.MV rd 5, 6", kMv, Ops(5, 0, 6), "82 9A "},
        {"C.JR rs1 6 (three-character format reads rs1)", kJr, Ops(9, 6, 0), "83 02 "},
        {"C.SUB rd 8, 9", kSub, Ops(8, 0, 9), "8C 05 "},
        {"C.SUB rd 7, 9: register outside x8..x15", kSub, Ops(7, 0, 9), "8C 05 "},
        {"C.SRLI rd 8, 3", kSrli, Ops(8, 0, 3), "80 0D "},
        {"C.SRLI rd 8, 33", kSrli, Ops(8, 0, 33), "90 05 "},
        {"C.SRLI of RV128C: amount always 0", kSrli128, Ops(8, 0, 3), "80 01 "},
        {"C.ANDI rd 8, -1", kAndi, Ops(8, 0, -1), "98 7D "},
        {"C.SLLI rd 1, 31", kSlli, Ops(1, 0, 31), "00 FE "},
        {"C.SLLI rd 1, -1: top bit marked", kSlli, Ops(1, 0, -1), "00 FE "},
        {"C.SLLI rd 1, 32: does not fit", kSlli, Ops(1, 0, 32), "00 82 "},
    };
    for (const CompressedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bits = EncodeInstruction(EntryFromLine(c.line), c.ops);
        EXPECT_EQ(bits.size(), 16u) << bits;
        EXPECT_EQ(HexOfBits(bits), c.hex) << bits;
    }
}

TEST(EncodeCompressed, BrokenRulesShowAsQuestionMarksInTheirOwnBits) {
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kSub), Ops(7, 0, 9)), Bits("100011 ??? 00 001 01"));
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kAddi16sp), Ops(3, 0, 32, 16)),
              Bits("011 0 ????? 00001 01"));
    // The amount is split into a top bit and five low bits. For -1 the low bits are still 11111
    // and only the top one is marked, while 32 loses both parts. Amount 31 gives the same word as
    // -1 with 0 as its top bit.
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kSlli), Ops(1, 0, -1)), Bits("000 ? 00001 11111 10"));
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kSlli), Ops(1, 0, 32)), Bits("000 ? 00001 ????? 10"));
}

TEST(EncodeCompressed, ScaledOffsetsForEveryWidth) {
    // Offsets whose scaled bits differ from their neighbours, so a misplaced bit shows;
    // rd 9, rs1 8.
    struct Case {
        const char* line;
        int offset;
        int scale;
        std::string bits;
    };
    // Worked for the first row: offset 164 is 10100100, so bit 5 is 1, bits 4 to 2 are 001 and
    // bits 7 to 6 are 10, which gives 1 before the register and 00110 after it. Wider accesses
    // drop one more low bit and reach one bit higher, so the same format splits the offset
    // differently for each scale.
    const std::vector<Case> cases = {
        // CI': f3 | offset[5] | rd | offset[4:2|7:6], [4:3|8:6], [4|9:6] | op
        {kLwsp, 0b10100100, 4, Bits("010 1 01001 00110 10")},
        {"A # C.LDSP # CI' # 011 # # x!=0 # # # 10", 0b101001000, 8, Bits("011 0 01001 01101 10")},
        {"A # C.LQSP # CI' # 001 # # x!=0 # # # 10", 0b1010010000, 16,
         Bits("001 0 01001 11010 10")},
        // CSS: f3 | offset[5:2|7:6], [5:3|8:6], [5:4|9:6] | rs2 | op
        {kSwsp, 0b10100100, 4, Bits("110 100110 01001 10")},
        {"A # C.SDSP # CSS # 111 # # x # # # 10", 0b101001000, 8, Bits("111 001101 01001 10")},
        {"A # C.SQSP # CSS # 101 # # x # # # 10", 0b1010010000, 16, Bits("101 011010 01001 10")},
        // CL/CS: f3 | offset[5:3], [5:3], [5:4|8] | rs1' | offset[2|6], [7:6], [7:6] | rd' | op
        {kLw, 0b1100100, 4, Bits("010 100 000 11 001 00")},
        {"A # C.LD # CL # 011 # # # # # 00", 0b10101000, 8, Bits("011 101 000 10 001 00")},
        {"A # C.LQ # CL # 001 # # # # # 00", 0b101010000, 16, Bits("001 011 000 01 001 00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " offset " + std::to_string(c.offset));
        EXPECT_EQ(EncodeInstruction(EntryFromLine(c.line), Ops(9, 8, c.offset, c.scale)), c.bits);
    }
}

TEST(EncodeCompressed, ScaleThatIsNoAccessWidthNeverDivides) {
    // A line whose scale was never set (0) must not divide by zero: the offset bits are marked.
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kLw), Ops(9, 8, 4, 0)),
              Bits("010 ??? 000 ?? 001 00"));
    // The register fields are still filled in, so the marks stay within the offset. A negative
    // scale is refused in the same way as 0.
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kLwsp), Ops(1, 0, 8, 0)),
              Bits("010 ? 00001 ????? 10"));
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kSwsp), Ops(1, 0, 8, -1)),
              Bits("110 ?????? 00001 10"));
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kAddi16sp), Ops(2, 0, INT32_MIN, 0)),
              Bits("011 ? 00010 ????? 01"));
}

}  // namespace
