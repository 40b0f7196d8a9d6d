// An instruction explained field by field: the fields of each format with their bits and values,
// the assembly text, the sentence of meaning in both languages, and words that are none.
#include "simulator/machine/explain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace machine {
namespace {

// A plain copy of the parts of ExplainedField under test. The defaulted comparison lets a whole
// vector of fields be checked in one EXPECT_EQ.
struct Field {
    std::string name;
    // Both ends are inclusive, so 31 and 20 describe 12 bits and the bits string has 12
    // characters.
    int high, low;
    std::string bits;
    // The raw unsigned content of this field alone. In the SW row imm[11:5] is 127 although the
    // offset of the instruction is -4.
    uint64_t value;
    bool operator==(const Field&) const = default;
};

// Keeps the order of the fields, which is part of the check: they are expected from the highest
// bit down to the opcode.
std::vector<Field> FieldsOf(const Explanation& e) {
    std::vector<Field> fields;
    for (const ExplainedField& f : e.fields) fields.push_back({f.name, f.high, f.low, f.bits, f.value});
    return fields;
}

struct ExplainCase {
    const char* name;
    uint32_t word;
    // Rows name only the switches they depend on, and {} leaves the defaults.
    ExplainSwitches switches;
    const char* assembly;
    std::vector<Field> fields;
    // The immediate put together from its pieces and sign-extended. For SW the pieces 127 and 28
    // give 127 * 32 + 28 = 4092, which is -4 as a signed 12-bit number.
    int64_t immediate;
    // The complete list of sentences, so an extra or missing note fails the row. A compressed
    // instruction has a second sentence naming the full one.
    std::vector<std::string> english;
    std::string russian;  // the first sentence
};

const ExplainTexts& kEnglish = ExplainTextsFor(Language::English);
const ExplainTexts& kRussian = ExplainTextsFor(Language::Russian);

// Carries only the table row; the texts come from the two shared catalogs above.
class Explained : public ::testing::TestWithParam<ExplainCase> {};

// Each word is explained twice. The English result is checked in full, while the Russian one is
// checked only for its first sentence, since the other checks don't concern the language.
TEST_P(Explained, GivesFieldsAssemblyAndMeaning) {
    const ExplainCase& c = GetParam();
    const Explanation e = Explain(c.word, c.switches, kEnglish);
    EXPECT_TRUE(e.valid);
    EXPECT_EQ(e.assembly, c.assembly);
    EXPECT_EQ(FieldsOf(e), c.fields);
    // Required of every row, so an instruction without an immediate can't be added to this table
    // as it stands.
    EXPECT_TRUE(e.hasImmediate);
    EXPECT_EQ(e.immediate, c.immediate);
    EXPECT_EQ(e.meaning, c.english);
    const Explanation ru = Explain(c.word, c.switches, kRussian);
    // Stops the test before meaning[0] is read from an empty list.
    ASSERT_FALSE(ru.meaning.empty());
    EXPECT_EQ(ru.meaning[0], c.russian);
}

// In the BEQ row the piece 11001 holds imm[4:1] = 1100, worth 24, and then bit 11. With ones in
// all the higher places the offset is 24 - 32 = -8, and with pc 0x20 the target is 0x18. The
// C.ADDI row has two fields called imm, because the immediate is split: bit 12 is its sign and
// bits 6 to 2 hold 31. SRAI in 64-bit mode takes six bits for the amount, which leaves a funct6
// instead of a funct7.
INSTANTIATE_TEST_SUITE_P(
    Formats, Explained,
    ::testing::Values(
        ExplainCase{"i_addi",
                    0x00A28293,
                    {},
                    "ADDI X5, X5, 10",
                    {{"imm[11:0]", 31, 20, "000000001010", 10},
                     {"rs1", 19, 15, "00101", 5},
                     {"funct3", 14, 12, "000", 0},
                     {"rd", 11, 7, "00101", 5},
                     {"opcode", 6, 0, "0010011", 0x13}},
                    10,
                    {"x5 := x5 + 10"},
                    "x5 := x5 + 10"},
        ExplainCase{"s_sw_negative_offset",
                    0xFE612E23,
                    {},
                    "SW X6, -4(X2)",
                    {{"imm[11:5]", 31, 25, "1111111", 127},
                     {"rs2", 24, 20, "00110", 6},
                     {"rs1", 19, 15, "00010", 2},
                     {"funct3", 14, 12, "010", 2},
                     {"imm[4:0]", 11, 7, "11100", 28},
                     {"opcode", 6, 0, "0100011", 0x23}},
                    -4,
                    {"RAM[x2 - 4] := x6 (4 bytes)"},
                    "ОЗУ[x2 - 4] := x6 (байт: 4)"},
        ExplainCase{"b_beq_with_its_target",
                    0xFE628CE3,
                    {.pc = 0x20},
                    "BEQ X5, X6, -8",
                    {{"imm[12|10:5]", 31, 25, "1111111", 127},
                     {"rs2", 24, 20, "00110", 6},
                     {"rs1", 19, 15, "00101", 5},
                     {"funct3", 14, 12, "000", 0},
                     {"imm[4:1|11]", 11, 7, "11001", 25},
                     {"opcode", 6, 0, "1100011", 0x63}},
                    -8,
                    {"if x5 = x6 then PC := PC - 8 (address 0x0018)"},
                    "если x5 = x6, то PC := PC - 8 (адрес 0x0018)"},
        ExplainCase{"c_addi_stands_for_addi",
                    0x017D,  // C.ADDI X2, 31
                    {.rvc = true},
                    "C.ADDI X2, 31",
                    {{"funct3", 15, 13, "000", 0},
                     {"imm", 12, 12, "0", 0},
                     {"rd/rs1", 11, 7, "00010", 2},
                     {"imm", 6, 2, "11111", 31},
                     {"op", 1, 0, "01", 1}},
                    31,
                    {"x2 := x2 + 31", "a compressed instruction; it stands for ADDI X2, X2, 31"},
                    "x2 := x2 + 31"},
        ExplainCase{"i_srai_64_takes_six_bits_of_amount",
                    0x43F15093,
                    {.bitMode = 64},
                    "SRAI X1, X2, 63",
                    {{"funct6", 31, 26, "010000", 16},
                     {"shamt", 25, 20, "111111", 63},
                     {"rs1", 19, 15, "00010", 2},
                     {"funct3", 14, 12, "101", 5},
                     {"rd", 11, 7, "00001", 1},
                     {"opcode", 6, 0, "0010011", 0x13}},
                    63,
                    {"x1 := x2 >>s 63"},
                    "x1 := x2 >>s 63"}),
    [](const ::testing::TestParamInfo<ExplainCase>& param) { return std::string(param.param.name); });

// Words that are no instruction in the mode chosen: still split into fields, "???", a sentence
// that says so; one that needs a switch or the other width says which.
TEST(Explain, WordsThatAreNoneSaySo) {
    const Explanation garbage = Explain(0x0000F283, {}, kEnglish);  // a load with funct3 7
    EXPECT_FALSE(garbage.valid);
    EXPECT_EQ(garbage.assembly, "???");
    EXPECT_EQ(garbage.fields.size(), 6u);
    EXPECT_EQ(garbage.meaning, std::vector<std::string>{"invalid instruction code"});

    // The length is still reported as 16, because the low two bits 01 mark a halfword instruction
    // even when compressed code is switched off.
    const Explanation half = Explain(0x4501, {}, kRussian);  // C.LI without compressed code
    EXPECT_FALSE(half.valid);
    EXPECT_EQ(half.length, 16);
    EXPECT_EQ(half.assembly, "???");
    EXPECT_EQ(half.meaning, std::vector<std::string>{"неверный код инструкции"});

    // A known instruction whose extension is off is invalid, yet keeps its assembly and meaning,
    // with a second sentence naming the extension. The same word turns valid once extensionM is
    // set.
    const Explanation mul = Explain(0x023100B3, {}, kEnglish);
    EXPECT_FALSE(mul.valid);
    EXPECT_EQ(mul.assembly, "MUL X1, X2, X3");
    ASSERT_EQ(mul.meaning.size(), 2u);
    EXPECT_EQ(mul.meaning[0], "x1 := x2 × x3");
    EXPECT_NE(mul.meaning[1].find("M extension"), std::string::npos);
    EXPECT_TRUE(Explain(0x023100B3, {.extensionM = true}, kEnglish).valid);

    // Unlike MUL, a word that needs the other width counts as valid, and only the second sentence
    // points to 64-bit mode.
    const Explanation addw = Explain(0x003100BB, {}, kEnglish);
    EXPECT_TRUE(addw.valid);
    ASSERT_EQ(addw.meaning.size(), 2u);
    EXPECT_EQ(addw.meaning[0], "x1 := x2 + x3 (on the low 32 bits; the result sign-extended)");
    EXPECT_NE(addw.meaning[1].find("64-bit mode"), std::string::npos);
}

// Both lists are walked with one index, so entry i must be the same text in either language.
TEST(Explain, TheCatalogsAreCompleteWithTheSamePlaceholders) {
    const auto ru = ExplainTextList(kRussian);
    const auto en = ExplainTextList(kEnglish);
    for (size_t i = 0; i < ru.size(); ++i) {
        EXPECT_FALSE(ru[i].empty()) << i;
        EXPECT_FALSE(en[i].empty()) << i;
        // A mark must occur in both translations or in neither; otherwise one language would lose
        // a value that the other shows. Only presence is compared, so word order may differ.
        for (const char* mark : {"%1", "%2", "%3"})
            EXPECT_EQ(ru[i].find(mark) == std::string_view::npos,
                      en[i].find(mark) == std::string_view::npos)
                << i << " " << mark;
    }
}

}  // namespace
}  // namespace machine
