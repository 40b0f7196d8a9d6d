#include "simulator/machine/decode.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

TEST(Decode, BitTextHelpers) {
    // Short input is padded with zeros on the left to eight digits, and each digit becomes four
    // bits and a blank.
    EXPECT_EQ(HexToBits("A"), "0000 0000 0000 0000 0000 0000 0000 1010 ");
    EXPECT_EQ(HexToBits("00 31 81 b3"), "0000 0000 0011 0001 1000 0001 1011 0011 ");
    // Spaces are dropped but the full stop takes one of the eight places, so 5, 6 and 7 still
    // convert, while 8 and everything after it come out as question marks.
    EXPECT_EQ(HexToBits("12 34. 56 78 9A BC"),
              "0001 0010 0011 0100 ???? 0101 0110 0111 ???? ???? ???? ???? ???? ");
    EXPECT_EQ(HexToBits("XY"), "0000 0000 0000 0000 0000 0000 ???? ???? ");
    // Positions count from the right, both ends included, and the higher bit comes first: bits 1
    // and 0 of 110010 are "10".
    EXPECT_EQ(BitField("110010", 0, 1), "10");
    EXPECT_EQ(BitField("110010", 4, 5), "11");
    EXPECT_EQ(BinaryValue("1011"), 11u);
    // Zero is also the answer for empty text and for text with an unknown bit, so a caller cannot
    // tell these from a real zero.
    EXPECT_EQ(BinaryValue(""), 0u);
    EXPECT_EQ(BinaryValue("10?1"), 0u);
}

// Low bits other than 11 mean 16 bits. With 11, the next three bits decide: anything but 111 means
// 32. After 11111, a clear bit 5 means 48 whatever bit 6 holds, and 0111111 means 64; all ones
// gives 0, no length.
TEST(Decode, InstructionLengthFromTheLowSevenBits) {
    struct Case {
        const char* low7;
        int length;
    } cases[] = {
        {"0000001", 16}, {"0000000", 16}, {"0000010", 16}, {"0110011", 32}, {"1101111", 32},
        {"0011111", 48}, {"0111111", 64}, {"1111111", 0},  {"1011111", 48},
    };
    for (const auto& c : cases) EXPECT_EQ(InstructionLength(c.low7), c.length) << c.low7;
}

struct DecodeCase {
    uint32_t word;
    int bitMode;
    const char* format;
    const char* mnemonic;
    const char* text;
};

class DecodeWords : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeWords, GiveFormatMnemonicAndText) {
    const DecodeCase& c = GetParam();
    const DecodedInstruction d = DecodeInstruction(WordBits(c.word), c.bitMode);
    EXPECT_EQ(d.Format, c.format);
    EXPECT_EQ(d.Mnemonic, c.mnemonic);
    EXPECT_EQ(d.Text, c.text);
}

// Immediates are checked after sign extension and joining of their pieces: in 0xFE612E23 the store
// offset is split into 1111111 and 11100, which join to 0xFFC, or -4. LUI is different, showing
// its upper twenty bits unsigned and unshifted, so 0xFFFFF gives 1048575. ADDIW decodes in 32-bit
// mode too, so a successful decode does not mean that the width supports the instruction.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeWords,
    ::testing::Values(DecodeCase{0x003100B3, 32, "R", "ADD", "ADD x1, x2, x3"},
                      DecodeCase{0x403100B3, 32, "R", "SUB", "SUB x1, x2, x3"},
                      DecodeCase{0x4031D0B3, 32, "R", "SRA", "SRA x1, x3, x3"},
                      DecodeCase{0xFFF10093, 32, "I", "ADDI", "ADDI x1, x2, -1"},
                      DecodeCase{0x0031B093, 32, "I", "SLTUI", "SLTUI x1, x3, 3"},
                      DecodeCase{0x40315093, 32, "I", "SRAI", "SRAI x1, x2, 3"},
                      DecodeCase{0x02011093, 64, "I", "SLLI", "SLLI x1, x2, 32"},
                      DecodeCase{0x43F15093, 64, "I", "SRAI", "SRAI x1, x2, 63"},
                      DecodeCase{0x01F1109B, 64, "I", "SLLIW", "SLLIW x1, x2, 31"},
                      DecodeCase{0x403100BB, 64, "R", "SUBW", "SUBW x1, x2, x3"},
                      DecodeCase{0x00812283, 32, "I", "LW", "LW x5, 8(x2)"},
                      DecodeCase{0xFFC16283, 32, "I", "LWU", "LWU x5, -4(x2)"},
                      DecodeCase{0x0000F283, 32, "", "", "???"},
                      DecodeCase{0x00612423, 32, "S", "SW", "SW x6, 8(x2)"},
                      DecodeCase{0xFE612E23, 32, "S", "SW", "SW x6, -4(x2)"},
                      DecodeCase{0x00614423, 32, "", "", "???"},
                      DecodeCase{0xFE628CE3, 32, "B", "BEQ", "BEQ x5, x6, -8"},
                      DecodeCase{0x0062A463, 32, "", "", "???"},
                      DecodeCase{0xFF1FF0EF, 32, "J", "JAL", "JAL x1, -16"},
                      DecodeCase{0x000080E7, 32, "I", "JALR", "JALR x1, x1, 0"},
                      DecodeCase{0xFFFFF2B7, 32, "U", "LUI", "LUI x5, 1048575"},
                      DecodeCase{0x00001297, 32, "U", "AUIPC", "AUIPC x5, 1"},
                      DecodeCase{0x00000073, 32, "R", "ECALL", "ECALL (x10)"},
                      DecodeCase{0x00100073, 32, "R", "ECALL", "ECALL (x10)"},
                      DecodeCase{0x003100BB, 64, "R", "ADDW", "ADDW x1, x2, x3"},
                      DecodeCase{0x403150BB, 64, "R", "SRAW", "SRAW x1, x2, x3"},
                      DecodeCase{0x003120BB, 64, "", "", "???"},
                      DecodeCase{0x0010009B, 32, "I", "ADDIW", "ADDIW x1, x0, 1"},
                      DecodeCase{0x4030509B, 64, "I", "SRAIW", "SRAIW x1, x0, 3"},
                      DecodeCase{0x0000209B, 64, "", "", "???"},
                      DecodeCase{0x00000000, 32, "", "", "???"},
                      DecodeCase{0x0000000F, 32, "", "", "???"}));

// Fixed fields that do not hold the ISA's values make a word invalid, so that an instruction
// of another extension (MUL is ADD with funct7 0000001) never runs as the base one it resembles.
// Each word in both widths: the text it decodes to, "???" when invalid.
TEST(Decode, FixedFieldsOutsideTheIsaAreInvalid) {
    // The width matters for shifts because bit 25 changes its role: in 0x02011093 it is the top
    // bit of the amount 32 in 64-bit mode, but a fixed bit that must be zero in 32-bit mode.
    struct Case {
        uint32_t word;
        const char* in32;
        const char* in64;
    } cases[] = {
        {0x023100B3, "???", "???"},  // MUL x1, x2, x3
        {0x023140B3, "???", "???"},  // DIV
        {0x803100B3, "???", "???"},  // funct7 1000000
        {0x403110B3, "???", "???"},  // 0100000 belongs only to SUB and SRA
        {0x403170B3, "???", "???"},
        {0x403150B3, "SRA x1, x2, x3", "SRA x1, x2, x3"},
        {0x023100BB, "???", "???"},  // MULW
        {0x403110BB, "???", "???"},
        {0x40311093, "???", "???"},              // SLLI with funct6 010000
        {0x80315093, "???", "???"},              // SRLI with funct6 100000
        {0x02011093, "???", "SLLI x1, x2, 32"},  // amounts of 32 and more: 64-bit mode only
        {0x02115093, "???", "SRLI x1, x2, 33"},
        {0x43F15093, "???", "SRAI x1, x2, 63"},
        {0x01F11093, "SLLI x1, x2, 31", "SLLI x1, x2, 31"},
        {0x0201109B, "???", "???"},  // the W shifts have five bits of amount in both widths
        {0x01F1109B, "SLLIW x1, x2, 31", "SLLIW x1, x2, 31"},
        {0x4201509B, "???", "???"},
        {0x0431509B, "???", "???"},
        {0x000090E7, "???", "???"},                              // JALR with funct3 1
        {0x7FF10093, "ADDI x1, x2, 2047", "ADDI x1, x2, 2047"},  // not a shift: all immediate
        {0xFFF12093, "SLTI x1, x2, -1", "SLTI x1, x2, -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeInstruction(WordBits(c.word), 32).Text, c.in32) << std::hex << c.word;
        EXPECT_EQ(DecodeInstruction(WordBits(c.word), 64).Text, c.in64) << std::hex << c.word;
    }
}

TEST(Decode, ANonWordBitTextIsInvalid) {
    EXPECT_EQ(DecodeInstruction(HexToBits("12 34. 56 78 9A BC"), 32).Text, "???");
    // Four digits are padded to 0x00000100, whose low seven bits are zero, so it is not a 32-bit
    // instruction.
    EXPECT_EQ(DecodeInstruction(HexToBits("01 00"), 32).Text, "???");
    // With no digits there are no fields to cut, and the decoder must still return the invalid
    // text.
    EXPECT_EQ(DecodeInstruction("", 32).Text, "???");
}

}  // namespace
}  // namespace machine
