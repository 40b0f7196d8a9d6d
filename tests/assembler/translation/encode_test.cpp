/*
 * Pins down how base instructions become texts of 0, 1 and ?, from the single number up to the
 * whole 32-bit word. The first tests cover the conversions of numbers and registers. The others
 * pass an entry made from a table line, together with operands, to EncodeInstruction, where the
 * format decides which operand each register marker takes and how the immediate is cut up. Values
 * out of range, markers without an operand and broken table lines are included, since they must
 * still give a predictable text.
 */
#include "assembler/translation/encode.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

using translation::EncodeInstruction;
using translation::Operands;
using translation::RegisterBits;
using translation::SignedBits;
using translation::UnsignedBits;
using translation_test::Bits;
using translation_test::EntryFromLine;
using translation_test::HexOfBits;
using translation_test::Ops;

// One value read both ways, since the same number may fit one reading and not the other.
struct BitsCase {
    int64_t value;
    int width;
    std::string unsignedBits;
    std::string signedBits;
};

TEST(BitTexts, UnsignedAndSignedAtTheirEdges) {
    // The unsigned text is made from the magnitude, so -5 in 3 bits gives 101, the same as 5. The
    // signed text is two's complement and takes -4 to 3 in 3 bits: -3 gives 101, while 4 and -5
    // are marked. A value that does not fit yields as many marks as the width, and a width of 0 or
    // less yields an empty text.
    const std::vector<BitsCase> cases = {
        {0, 5, "00000", "00000"},
        {5, 3, "101", "???"},
        {3, 3, "011", "011"},
        {4, 3, "100", "???"},
        {7, 3, "111", "???"},
        {8, 3, "???", "???"},
        {-1, 5, "00001", "11111"},
        {-5, 3, "101", "???"},
        {-4, 3, "100", "100"},
        {-3, 3, "011", "101"},
        {-16, 5, "10000", "10000"},
        {-17, 5, "10001", "?????"},
        {2047, 12, "011111111111", "011111111111"},
        {2048, 12, "100000000000", "????????????"},
        {-2048, 12, "100000000000", "100000000000"},
        {-2049, 12, "100000000001", "????????????"},
        {4095, 12, "111111111111", "????????????"},
        {4096, 12, "????????????", "????????????"},
        {1048575, 20, "11111111111111111111", "????????????????????"},
        {1048576, 20, "????????????????????", "????????????????????"},
        {INT32_MIN, 32, "10000000000000000000000000000000", "10000000000000000000000000000000"},
        {INT32_MAX, 32, "01111111111111111111111111111111", "01111111111111111111111111111111"},
        {INT32_MIN, 12, "????????????", "????????????"},
        {0, 1, "0", "0"},
        {-1, 1, "1", "1"},
        {1, 1, "1", "?"},
        {1, 0, "", ""},
        {1, -3, "", ""},
    };
    for (const BitsCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.width));
        EXPECT_EQ(UnsignedBits(c.value, c.width), c.unsignedBits);
        EXPECT_EQ(SignedBits(c.value, c.width), c.signedBits);
    }
}

// Selector 1 reads the third argument of Ops, which holds rs2 or the immediate, selector 2 reads
// rs1 and selector 3 reads rd. Other selectors give five marks, so the field keeps its width.
TEST(BitTexts, RegisterBitsBySelector) {
    const Operands ops = Ops(3, 2, 31);
    EXPECT_EQ(RegisterBits(ops, 1), "11111");
    EXPECT_EQ(RegisterBits(ops, 2), "00010");
    EXPECT_EQ(RegisterBits(ops, 3), "00011");
    EXPECT_EQ(RegisterBits(Ops(-1, 32, 0), 3), "00001");  // invalid register, already reported
    // Register 32 needs six bits and is marked, unlike -1, whose magnitude 1 fits.
    EXPECT_EQ(RegisterBits(Ops(-1, 32, 0), 2), "?????");
    EXPECT_EQ(RegisterBits(ops, 0), "?????");
    EXPECT_EQ(RegisterBits(ops, 4), "?????");
}

const char* const kAdd = "RV32I # ADD # R # 0000000 # x # x # 000 # x # 0110011";
const char* const kAddi = "RV32I # ADDI # I # # # x # 000 # x # 0010011";
// A store has no destination, so rd carries the register to be stored and rs1 the base. A blank
// field 4 receives the high seven bits of the offset, and "c2" shows where the low five go.
const char* const kSw = "RV32I # SW # S # # x # x # 010 # c2 # 0100011";
const char* const kBeq = "RV32I # BEQ # B # # x # x # 000 # c2 # 1100011";
const char* const kJal = "RV32I # JAL # J # # # # # # 1101111";
const char* const kLui = "RV32I # LUI # U # # # # # # 0110111";
const char* const kSrai = "RV32I # SRAI # I # 0100000 # # x # 101 # x # 0010011";
// The funct field and the shift amount share the twelve immediate bits: seven funct bits leave
// five for the amount, and the six of kSlli6 leave six. That is why 63 fits kSlli6 while 32 is
// already too large here.
const char* const kSlli7 = "RV32I # SLLI # I # 0000000 # # x # 001 # x # 0010011";
const char* const kSlli6 = "RV32I # SLLI # I # 000000 # # x # 001 # x # 0010011";
const char* const kSlliw = "RV64I # SLLIW # I # 0000000 # # x # 001 # x # 0011011";
const char* const kEcall =
    "RV32I # ECALL # NO # 00000000000000000000000001110011 # # # # # 1110011";

struct EncodeCase {
    const char* what;
    const char* line;
    Operands ops;
    std::string hex;
};

// Operands as the operand readers leave them for the source line in `what`.
TEST(EncodeInstruction, BaseFormats) {
    // Branch and jump offsets are stored without their lowest bit, and an odd one is cut towards
    // zero, so -7 becomes -6 and not -8. LUI takes its value as unsigned, or 0XFFFFF would not fit
    // in 20 bits. The shift by -3 encodes the magnitude 3. ECALL gets registers of 7 to show that
    // its operands are ignored.
    const std::vector<EncodeCase> cases = {
        {"ADD X5, X6, X7", kAdd, Ops(5, 6, 7), "00 73 02 B3 "},
        {"ADDI X5, X0, 5", kAddi, Ops(5, 0, 5), "00 50 02 93 "},
        {"ADDI X1, X2, -1", kAddi, Ops(1, 2, -1), "FF F1 00 93 "},
        {"ADDI X1, X2, 2048 (reported, not in range)", kAddi, Ops(1, 2, 2048), "00 01 00 93 "},
        {"SW X5, 8(X6)", kSw, Ops(5, 6, 8), "00 53 24 23 "},
        {"SW X5, -1(X6)", kSw, Ops(5, 6, -1), "FE 53 2F A3 "},
        {"BEQ X1, X2, -12", kBeq, Ops(1, 2, -12), "FE 20 8A E3 "},
        {"BEQ X1, X2, 4094", kBeq, Ops(1, 2, 4094), "7E 20 8F E3 "},
        {"BEQ X1, X2, -4096", kBeq, Ops(1, 2, -4096), "80 20 80 63 "},
        {"BEQ X1, X2, 4096", kBeq, Ops(1, 2, 4096), "00 20 80 63 "},
        {"BEQ X1, X2, 7 (odd: as 6)", kBeq, Ops(1, 2, 7), "00 20 83 63 "},
        {"BEQ X1, X2, -7 (odd: as -6)", kBeq, Ops(1, 2, -7), "FE 20 8D E3 "},
        {"JAL X1, 8", kJal, Ops(1, 0, 8), "00 80 00 EF "},
        {"JAL X1, -2", kJal, Ops(1, 0, -2), "FF FF F0 EF "},
        {"JAL X1, 2048", kJal, Ops(1, 0, 2048), "00 10 00 EF "},
        {"JAL X1, 1048574", kJal, Ops(1, 0, 1048574), "7F FF F0 EF "},
        {"JAL X1, 1048576", kJal, Ops(1, 0, 1048576), "00 00 00 EF "},
        {"LUI X1, 0X12345", kLui, Ops(1, 0, 0x12345), "12 34 50 B7 "},
        {"LUI X1, 0XFFFFF", kLui, Ops(1, 0, 0xFFFFF), "FF FF F0 B7 "},
        {"SRAI X1, X2, 3", kSrai, Ops(1, 2, 3), "40 31 50 93 "},
        {"SLLI X1, X1, 32 (5-bit amount)", kSlli7, Ops(1, 1, 32), "00 00 90 93 "},
        {"SLLI X1, X1, -3", kSlli7, Ops(1, 1, -3), "00 30 90 93 "},
        {"SLLI X1, X1, 63 (6-bit amount)", kSlli6, Ops(1, 1, 63), "03 F0 90 93 "},
        {"SLLI X1, X1, 64 (6-bit amount)", kSlli6, Ops(1, 1, 64), "00 00 90 93 "},
        {"SLLIW X1, X1, 31", kSlliw, Ops(1, 1, 31), "01 F0 90 9B "},
        {"ECALL", kEcall, Ops(7, 7, 7), "00 00 00 73 "},
        {"ADD X5, X-1, X6 (invalid register gives 00001)", kAdd, Ops(5, -1, 6), "00 60 82 B3 "},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bits = EncodeInstruction(EntryFromLine(c.line), c.ops);
        EXPECT_EQ(bits.size(), 32u) << bits;
        // Marks print as 0 here, so BEQ with 4096 looks like a branch with offset 0. Only the
        // comparison of bits in the next test tells them apart.
        EXPECT_EQ(HexOfBits(bits), c.hex) << bits;
    }
}

TEST(EncodeInstruction, OutOfRangeValuesGiveQuestionMarksNotWrongBits) {
    // A branch reaches 4094 at most, so 4096 loses both pieces of its offset, while the registers
    // and fixed bits around them stay in place.
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kBeq), Ops(1, 2, 4096)),
              Bits("??????? 00010 00001 000 ????? 1100011"));
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kSlli7), Ops(1, 1, 32)),
              Bits("0000000 ????? 00001 001 00001 0010011"));
    // The lowest offset for JAL is -1048576, so this is the first even value below the range. The
    // marks must fill 20 places, or rd and the opcode would move.
    EXPECT_EQ(EncodeInstruction(EntryFromLine(kJal), Ops(1, 0, -1048578)),
              std::string(20, '?') + "00001" + "1101111");
}

TEST(EncodeInstruction, SelectorsFollowTheOrderOfTheXFields) {
    // R: the x fields take rs2imm, rs1, rd in turn, wherever they stand; a fourth has no operand.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # R1 # R # x # 11 # x # x # x # 0"), Ops(3, 2, 1)),
              Bits("00001 11 00010 00011 ????? 0"));
    // I: rs1 then rd; S: rd then rs1; B: rs1 then rd.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # I1 # I # # # x # x # x # 1"), Ops(3, 2, 0)),
              Bits("000000000000 00010 00011 ????? 1"));
    // Only two registers are available in this format, so the third x is marked. The blank field
    // and "c2" take the two pieces of the offset, here 0.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # S1 # S # # x # x # x # c2 # 1"), Ops(3, 2, 0)),
              Bits("0000000 00011 00010 ????? 00000 1"));
    // Moving "c2" to the middle moves the low piece of the offset with it, and the blank field
    // before the opcode then adds no bits.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # B1 # B # # x # c2 # x # # 1"), Ops(3, 2, 0)),
              Bits("0000000 00010 00000 00011 1"));
}

TEST(EncodeInstruction, MalformedEntriesNeverCrash) {
    // Unknown format: no bytes.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # X # Q # 0 # 0 # 0 # 0 # 0 # 11"), Ops(1, 1, 1)),
              "");
    // An empty line gives an entry without a format, which ends like an unknown one.
    EXPECT_EQ(EncodeInstruction(EntryFromLine(""), Ops(1, 1, 1)), "");
    // A shift funct field longer than the twelve immediate bits leaves no room for the amount.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # SLLIX # I # 0000000000000 # # # # # 11"),
                                Ops(1, 1, 5)),
              "000000000000011");
    // "NO" copies field 4 whatever it holds.
    EXPECT_EQ(EncodeInstruction(EntryFromLine("A # E # NO # 101 # # # # # 11"), Ops(0, 0, 0)),
              "101");
}

}  // namespace
