// The operand readers: base formats driven directly with pass-2 operand texts, compressed
// lines through a whole compilation with the shipped tables (ABI names, offset(base) and
// labels included), each with the bytes it gives or the messages it reports.
#include "assembler/translation/operands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "common/textfile.h"
#include "recording_window.h"
#include "shipped_compile.h"

namespace {

using namespace translation;
using translation_test::Bytes;
using translation_test::Compiled;
using translation_test::CompileWithShippedTables;
using translation_test::Messages;

// Appends without looking for an existing name, which lets a test define one label twice. Names
// have to be given in upper case to match the operand texts below, since the lookup tells the
// cases apart.
void DefineLabel(Assembler& a, const std::string& name, int32_t address) {
    a.labelTable.entries[a.labelTable.count++] = {name, address, name + ":"};
}

struct BaseCase {
    const char* format;
    // Passed to the reader separately from the text and judged against the format before anything
    // is stored: R with 2 and U with 3 leave the three members at 77 and report the number
    // expected.
    int count;
    // Upper case, with a blank after the last operand. The blank stays in a register or branch
    // target quoted from the end of the text, as in "X " and "LOOP ", but is gone from a quoted
    // constant, as in "2048>2047".
    const char* text;
    // Address of the instruction, subtracted from a label's address: LOOP at 8 seen from 20 gives
    // -12. A number written as the target is already an offset, so -12 gives the same result with
    // no subtraction.
    int32_t pc;
    // rs2imm holds a register number for R and a constant or offset for the other formats. The
    // order of writing does not map the same way everywhere: S with X6, X5 puts the first register
    // in rs1 and the second in rd, while B with X1, X2 puts the first in rd. U and J set rs1 to 0.
    int32_t rd, rs1, rs2imm;  // expected; 77 is the value before the reader ran
    std::vector<std::string> messages;
};

// Holds no state: each row runs as a test of its own with a new TestAssembler, so labels and error
// blocks cannot pass from one row to another.
class BaseOperands : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseOperands, ReadsMembersAndReportsFaults) {
    const BaseCase& c = GetParam();
    TestAssembler t;
    // Differs from the operand text handed to the reader, so the check of ErrorList[1] shows that
    // a report quotes the source line and not the operands.
    t.SetSource({"  the line as typed"});
    Assembler& a = t.assembler;
    // The line number is text and must name the loaded line; with a number outside the source the
    // block's second entry would be empty.
    a.CurrentLineNumber = "1";
    // No row expects a reader to produce 77, so a member still at 77 was not written. The row with
    // X32 shows it: rd becomes 5, rs1 becomes -1 for the bad register, and rs2imm is untouched.
    a.operands = {77, 77, 77, 77};
    DefineLabel(a, "LOOP", 8);
    DefineLabel(a, "TWICE", 4);
    // The lookup takes this second TWICE, so from pc 20 the offset is 12 - 20 = -8; the first one
    // would give 4 - 20 = -16.
    DefineLabel(a, "TWICE", 12);

    std::string text = c.text;
    ReadOperands(a, c.format, c.count, text, c.pc);
    EXPECT_EQ(a.operands.rd, c.rd);
    EXPECT_EQ(a.operands.rs1, c.rs1);
    // A constant out of range can be stored as well as reported: 2048 stays 2048 for I. A refused
    // branch or jump target instead leaves 1, whatever was written.
    EXPECT_EQ(a.operands.rs2imm, c.rs2imm);
    // Messages reduces the blocks to their message lines, which is why the heading and the quoted
    // line are checked separately below.
    EXPECT_EQ(Messages(a.ErrorList), c.messages);
    if (!c.messages.empty()) {
        EXPECT_EQ(a.ErrorList[0], "Ошибка в строке 1:");
        EXPECT_EQ(a.ErrorList[1], "  the line as typed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseOperands,
    ::testing::Values(
        BaseCase{"R", 3, "X5, X6, X7 ", 0, 5, 6, 7, {}},
        BaseCase{"R", 3, "X05, X31, X0 ", 0, 5, 31, 0, {}},
        BaseCase{"R", 2, "X5, X6 ", 0, 77, 77, 77, {"ожидалось \"3\" операнда"}},
        BaseCase{"U", 3, "X5, X6, 1 ", 0, 77, 77, 77, {"ожидалось \"2\" операнда"}},
        // The reader stops at the first faulty register; later members keep their values.
        BaseCase{"R", 3, "X5, X32, X1 ", 0, 5, -1, 77, {"недопустимое имя регистра \"X32\""}},
        BaseCase{"R", 3, "A0, X1, X2 ", 0, -1, 77, 77, {"недопустимое имя регистра \"A0\""}},
        BaseCase{"R", 3, "X5, X6, X ", 0, 5, 6, -1, {"недопустимое имя регистра \"X \""}},
        BaseCase{"R", 3, "X5, X123, X1 ", 0, 5, -1, 77, {"недопустимое имя регистра \"X123\""}},
        BaseCase{"I", 3, "X1, , 5 ", 0, 1, 0, 77, {"не найдено: \"имя регистра\""}},
        BaseCase{"I", 3, "X1, X2, ", 0, 1, 2, 0, {"не найдено: \"const\""}},
        BaseCase{"I", 3, "X1, X2, X ", 0, 1, 2, 0, {"недопустимая const: \"X\""}},
        BaseCase{"I", 3, "X1, X2, - ", 0, 1, 2, 0, {"недопустимая const: \"-\""}},
        BaseCase{"I", 3, "X1, X2, 2047 ", 0, 1, 2, 2047, {}},
        BaseCase{"I", 3, "X1, X2, -2048 ", 0, 1, 2, -2048, {}},
        BaseCase{"I", 3, "X1, X2, 2048 ", 0, 1, 2, 2048, {"недопустимая const: \"2048>2047\""}},
        BaseCase{"I", 3, "X1, X2, -2049 ", 0, 1, 2, -2049, {"недопустимая const: \"-2049<-2048\""}},
        BaseCase{"I", 3, "X1, X2, 0XFFF ", 0, 1, 2, -1, {}},
        BaseCase{"I", 3, "X1, X2, FFFH ", 0, 1, 2, -1, {}},
        BaseCase{"I", 3, "X1, X2, 0X7FF ", 0, 1, 2, 2047, {}},
        BaseCase{"I", 3, "X1, X2, 0X800 ", 0, 1, 2, -2048, {}},
        BaseCase{"I", 3, "X1, X2, 0X0FFF ", 0, 1, 2, -1, {"недопустимая const: \"0X0FFF > FFF\""}},
        // Not a number and too long: two messages for one constant.
        BaseCase{"I",
                 3,
                 "X1, X2, 0X12G4 ",
                 0,
                 1,
                 2,
                 0,
                 {"недопустимая const: \"0X12G4\"", "недопустимая const: \"0X12G4 > FFF\""}},
        // Beyond 32 bits: reported against the bound, encoded with the nearest 32-bit value.
        BaseCase{"I",
                 3,
                 "X1, X2, 99999999999 ",
                 0,
                 1,
                 2,
                 INT32_MAX,
                 {"недопустимая const: \"99999999999>2047\""}},
        BaseCase{"I",
                 3,
                 "X1, X2, -99999999999 ",
                 0,
                 1,
                 2,
                 INT32_MIN,
                 {"недопустимая const: \"-99999999999<-2048\""}},
        BaseCase{"U", 2, "X1, 0XFFFFF ", 0, 1, 0, 1048575, {}},
        BaseCase{"U", 2, "X1, 1048575 ", 0, 1, 0, 1048575, {}},
        BaseCase{"U",
                 2,
                 "X1, 0X100000 ",
                 0,
                 1,
                 0,
                 1048576,
                 {"недопустимая const: \"0X100000 > FFFFF\""}},
        BaseCase{"U",
                 2,
                 "X1, 0X123456789 ",
                 0,
                 1,
                 0,
                 0,
                 {"недопустимая const: \"0X123456789 > FFFFF\""}},
        BaseCase{"U", 2, "X1, -1 ", 0, 1, 0, -1, {"недопустимая const: \"-1<0\""}},
        BaseCase{
            "U", 2, "X1, 1048576 ", 0, 1, 0, 1048576, {"недопустимая const: \"1048576>1048575\""}},
        BaseCase{"S", 3, "X6, X5, 8 ", 0, 5, 6, 8, {}},
        BaseCase{"B", 3, "X1, X2, LOOP ", 20, 1, 2, -12, {}},
        BaseCase{"B", 3, "X1, X2, -12 ", 20, 1, 2, -12, {}},
        BaseCase{"B", 3, "X1, X2, TWICE ", 20, 1, 2, -8, {}},
        BaseCase{"B", 3, "X1, X2, 1 ", 20, 1, 2, 1, {"неправильный переход на \"1 \""}},
        BaseCase{"B", 3, "X1, X2, LOOP ", 1, 1, 2, 1, {"неправильный переход на \"LOOP \""}},
        BaseCase{"B", 3, "X1, X2, 0X10 ", 20, 1, 2, 1, {"неправильный переход на \"0X10 \""}},
        BaseCase{"B",
                 3,
                 "X1, X2, 99999999999 ",
                 20,
                 1,
                 2,
                 1,
                 {"неправильный переход на \"99999999999 \""}},
        BaseCase{"J", 2, "X1, LOOP ", 0, 1, 0, 8, {}},
        BaseCase{"J", 2, "X1, NOWHERE ", 0, 1, 0, 1, {"неправильный переход на \"NOWHERE \""}}));

// A missing name comes back as 1 and not as an error. RISC-V instructions start at even addresses,
// so 1 cannot be mistaken for the address of one. Lower-case a is missing too: names are compared
// exactly and must arrive in upper case.
TEST(LabelAddress, LastDefinitionWinsAndMissingIsOne) {
    LabelTable labels;
    labels.entries[labels.count++] = {"A", 4, "A:"};
    labels.entries[labels.count++] = {"A", 12, "A:"};
    EXPECT_EQ(LabelAddress(labels, "A"), 12);
    EXPECT_EQ(LabelAddress(labels, "B"), 1);
    EXPECT_EQ(LabelAddress(labels, "a"), 1);
}

// The scale is what an offset must be a multiple of, and it shows in the messages further down, as
// in "12 % 8" for c.ld. W, D and Q accesses give 4, 8 and 16, with or without SP at the end.
// C.ADDI16SP gives 16, and C.ADDI, which accesses no memory, still gets 4.
TEST(CompressedScale, ByAccessWidth) {
    struct {
        const char* mnemonic;
        int32_t scale;
    } cases[] = {{"C.LW", 4},       {"C.SWSP", 4}, {"C.LD", 8},    {"C.SDSP", 8},
                 {"C.FLD", 8},      {"C.LQ", 16},  {"C.SQSP", 16}, {"C.ADDI16SP", 16},
                 {"C.ADDI4SPN", 4}, {"C.ADDI", 4}};
    for (const auto& c : cases) EXPECT_EQ(CompressedScale(c.mnemonic), c.scale) << c.mnemonic;
}

struct CompressedCase {
    const char* line;
    // Compared for faulty lines too, because the instruction is still encoded with what is left of
    // its fields: c.lw x9, 6(x8) gives 40 44, the bytes of offset 4, and 128(x8) gives 40 04,
    // whose offset bits are zero.
    const char* bytes;  // as the listing prints them; for a faulty line, after "???? "
    // An empty list is what marks a row as good: the expected prefix and the expected success both
    // follow from it.
    std::vector<std::string> messages;
};

class CompressedOperands : public ::testing::TestWithParam<CompressedCase> {};

TEST_P(CompressedOperands, BytesOrMessages) {
    const CompressedCase& c = GetParam();
    // The line takes the whole path from typed text, so lower case and ABI names work here,
    // whereas the base table, which calls the reader directly, has A0 refused.
    Compiled result = CompileWithShippedTables({c.line});
    EXPECT_EQ(Bytes(result.listing, 0), std::string(c.messages.empty() ? "" : "???? ") + c.bytes)
        << c.line;
    EXPECT_EQ(result.messages, c.messages) << c.line;
    EXPECT_EQ(result.success, c.messages.empty());
}

// c.lui accepts its negative constants in a second form, as the top 32 values of 20 bits: 0xfffff
// gives the same bytes as -1, and 0xfffe0 is 1048544 - 1048576 = -32. 0xfffdf lies one below and
// is reported against 31. c.andi has no such wrap, so 0x3f is 63 and too large, not -1. An address
// such as 4(x9) counts as one operand here, so c.lw expects 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CompressedOperands,
    ::testing::Values(
        // Bytes as the GNU assembler gives them for the same lines.
        CompressedCase{"c.mv t0, t1", "82 9A", {}}, CompressedCase{"c.add x5, x6", "92 9A", {}},
        CompressedCase{"c.jr ra", "80 82", {}}, CompressedCase{"c.jalr x5", "92 82", {}},
        CompressedCase{"c.ebreak", "90 02", {}}, CompressedCase{"c.nop", "00 01", {}},
        CompressedCase{"c.addi s0, 1", "04 05", {}}, CompressedCase{"c.li a0, -1", "55 7D", {}},
        CompressedCase{"c.addiw a0, 5", "25 15", {}}, CompressedCase{"c.slli x5, 3", "02 8E", {}},
        CompressedCase{"c.lui x5, 1", "62 85", {}},
        CompressedCase{"c.lui x5, 0xfffff", "72 FD", {}},
        CompressedCase{"c.lui x5, -1", "72 FD", {}},
        CompressedCase{"c.lui x5, 0xfffe0", "72 81", {}},
        CompressedCase{"c.addi16sp sp, 32", "61 05", {}},
        CompressedCase{"c.addi16sp x2, -512", "71 01", {}},
        CompressedCase{"c.addi4spn x8, x2, 4", "00 40", {}},
        CompressedCase{"c.addi4spn s0, sp, 1020", "1F E0", {}},
        CompressedCase{"c.lwsp ra, 8(sp)", "40 A2", {}},
        CompressedCase{"c.ldsp x1, 504(x2)", "70 FE", {}},
        CompressedCase{"c.swsp x1, 8(x2)", "C4 06", {}},
        CompressedCase{"c.sdsp x1, 8(sp)", "E4 06", {}},
        CompressedCase{"c.lw s1, 4(s0)", "40 44", {}},
        CompressedCase{"c.lw x9, 0x7c(x8)", "5C 64", {}},
        CompressedCase{"c.ld x9, 8(x8)", "64 04", {}},
        CompressedCase{"c.sw x9, 124(x8)", "DC 64", {}},
        CompressedCase{"c.sd x9, 248(x8)", "FC 64", {}},
        CompressedCase{"c.srli x8, 3", "80 0D", {}}, CompressedCase{"c.srai x8, 63", "94 7D", {}},
        CompressedCase{"c.andi x8, -1", "98 7D", {}}, CompressedCase{"c.sub x8, x9", "8C 05", {}},
        CompressedCase{"c.addw x15, x14", "9F B9", {}},
        // Registers the format does not allow.
        CompressedCase{"c.lw x7, 4(x8)", "40 00", {"недопустимое имя регистра \"X7\""}},
        CompressedCase{"c.lw x9, 4(x16)", "40 04", {"недопустимое имя регистра \"X16\""}},
        CompressedCase{"c.sub x8, x16", "8C 01", {"недопустимое имя регистра \"X16 \""}},
        CompressedCase{"c.lwsp x1, 8(x3)", "40 82", {"недопустимое имя регистра \"X3\""}},
        CompressedCase{"c.lwsp x0, 8(x2)", "40 02", {"недопустимое имя регистра \"X0\""}},
        CompressedCase{"c.jr x0", "80 02", {"недопустимое имя регистра \"X0 \""}},
        CompressedCase{"c.lui x2, 1", "60 01", {"недопустимое имя регистра \"X2\""}},
        CompressedCase{"c.addi16sp x3, 32", "60 01", {"недопустимое имя регистра \"X3\""}},
        CompressedCase{"c.addi4spn x8, x3, 4", "00 00", {"недопустимое имя регистра \"X3\""}},
        CompressedCase{"c.lw x9, 4", "40 04", {"не найдено: \"имя регистра\""}},
        // Text after an address's ")" stays with the base register, as in a base load or store.
        CompressedCase{"c.lw x8, 4(x9)junk", "40 00", {"недопустимое имя регистра \"X9)JUNK\""}},
        CompressedCase{"c.sd x8, 8(x9)x", "E0 00", {"недопустимое имя регистра \"X9)X\""}},
        CompressedCase{"c.lwsp x1, 8(sp)x", "40 82", {"недопустимое имя регистра \"SP)X\""}},
        CompressedCase{"c.swsp x1, 8(x2))", "C0 06", {"недопустимое имя регистра \"X2))\""}},
        // An offset must be written, as in a base load or store.
        CompressedCase{"c.lw x9, (x8)", "40 04", {"не найдено: \"const\""}},
        // Offsets and immediates off their scale, out of range, or zero where they must not be.
        CompressedCase{"c.lw x9, 6(x8)", "40 44", {"недопустимая const: \"6 % 4\""}},
        CompressedCase{"c.lw x9, 128(x8)", "40 04", {"недопустимая const: \"128>124\""}},
        CompressedCase{"c.lw x9, -4(x8)", "40 44", {"недопустимая const: \"-4<0\""}},
        CompressedCase{"c.ld x9, 12(x8)", "64 04", {"недопустимая const: \"12 % 8\""}},
        CompressedCase{"c.swsp x1, 256(x2)", "C0 06", {"недопустимая const: \"256>252\""}},
        CompressedCase{"c.addi x8, 0", "04 01", {"недопустимая const: \"0\""}},
        CompressedCase{"c.addi x8, 32", "04 01", {"недопустимая const: \"32>31\""}},
        CompressedCase{"c.andi x8, 0x3f", "88 01", {"недопустимая const: \"0X3F>31\""}},
        CompressedCase{"c.slli x5, 32", "02 82", {"недопустимая const: \"32>31\""}},
        CompressedCase{"c.srli x8, 0", "80 01", {"недопустимая const: \"0\""}},
        CompressedCase{"c.lui x5, 0", "62 81", {"недопустимая const: \"0\""}},
        CompressedCase{"c.lui x5, 0xfffdf", "62 81", {"недопустимая const: \"0XFFFDF>31\""}},
        CompressedCase{"c.addi16sp x2, 24", "61 41", {"недопустимая const: \"24 % 16\""}},
        CompressedCase{"c.addi16sp x2, 0", "61 01", {"недопустимая const: \"0\""}},
        CompressedCase{"c.addi4spn x8, x2, 0", "00 00", {"недопустимая const: \"0<4\""}},
        CompressedCase{"c.addi4spn x8, x2, 6", "00 40", {"недопустимая const: \"6 % 4\""}},
        CompressedCase{"c.li x10, z", "45 01", {"недопустимая const: \"Z\""}},
        // Hexadecimal constants have no sign: the digits are an unsigned number, which must lie
        // within the field's bounds, as for the shift amounts of the base formats.
        CompressedCase{"c.addi x8, 0x1f", "04 7D", {}},
        CompressedCase{"c.addi x8, 1fh", "04 7D", {}},
        CompressedCase{"c.addi x8, 0xffffffff", "04 01", {"недопустимая const: \"0XFFFFFFFF>31\""}},
        CompressedCase{"c.addi x8, ffffffffh", "04 01", {"недопустимая const: \"0XFFFFFFFF>31\""}},
        // Negative hexadecimal is a number like any other.
        CompressedCase{"c.addi x8, -0x1", "14 7D", {}},
        CompressedCase{"c.li x10, 0xffffffe0", "45 01", {"недопустимая const: \"0XFFFFFFE0>31\""}},
        CompressedCase{"c.andi x8, 0xffffffff", "88 01", {"недопустимая const: \"0XFFFFFFFF>31\""}},
        CompressedCase{"c.srli x8, 0xffffffff", "80 01", {"недопустимая const: \"0XFFFFFFFF>63\""}},
        CompressedCase{"c.lui x5, 0xffffffff", "62 81", {"недопустимая const: \"0XFFFFFFFF>31\""}},
        CompressedCase{
            "c.addi16sp x2, 0xfffffe00", "61 01", {"недопустимая const: \"0XFFFFFE00>496\""}},
        CompressedCase{
            "c.addi4spn x8, x2, 0xfffffffc", "00 00", {"недопустимая const: \"0XFFFFFFFC>1020\""}},
        CompressedCase{
            "c.lw x9, 0xfffffffc(x8)", "40 04", {"недопустимая const: \"0XFFFFFFFC>124\""}},
        // A trailing comma leaves an empty operand, which preprocessing drops.
        CompressedCase{"c.li x10,", "40 01", {"ожидалось \"2\" операнда"}},
        // Operand counts.
        CompressedCase{"c.mv x5", "80 02", {"ожидалось \"2\" операнда"}},
        CompressedCase{"c.lw x8, 4(x9), 99", "40 00", {"ожидалось \"2\" операнда"}},
        CompressedCase{"c.nop x1", "00 01", {"ожидалось \"0\" операнда"}},
        CompressedCase{"c.jr x1, x2", "80 02", {"ожидалось \"1\" операнда"}},
        CompressedCase{"c.j 3", "A0 09", {"неправильный переход на \"3 \""}},
        // Beyond its reach: the bound, as for the base branches and jumps.
        CompressedCase{"c.j 2048", "A0 01", {"неправильный переход на \"2048>2046\""}},
        CompressedCase{"c.jal -2050", "20 01", {"неправильный переход на \"-2050<-2048\""}},
        CompressedCase{"c.beqz x8, -258", "C0 01", {"неправильный переход на \"-258<-256\""}}));

// Shift amounts and branch and jump offsets that do not fit their fields: each is reported
// against its bound, and the compilation fails. Shift fields as the shipped table gives them:
// SLLI, SRLI and SRAI have six bits (RV64I), the W shifts five. Loads and stores lose nothing
// written after their address: a further operand is one too many, text after the ")" is no
// register.
struct LimitCase {
    const char* line;
    const char* bytes;  // of a good line; "" for a faulty one
    std::vector<std::string> messages;
};

class BaseOperandLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BaseOperandLimits, BytesOrTheBoundInTheMessage) {
    const LimitCase& c = GetParam();
    Compiled result = CompileWithShippedTables({c.line});
    // The whole list is compared, so a line with two faults has to give exactly what its row
    // names: for lw x5, (x6), 99 the count is reported and the absent offset is not.
    EXPECT_EQ(result.messages, c.messages) << c.line;
    EXPECT_EQ(result.success, c.messages.empty()) << c.line;
    if (c.messages.empty()) {
        EXPECT_EQ(Bytes(result.listing, 0), c.bytes) << c.line;
    } else {
        // The mark and its blank are five characters. What follows them is not compared, unlike in
        // the compressed table. With a start of 0, substr accepts a shorter text as well, which
        // then fails the check instead of throwing.
        EXPECT_EQ(Bytes(result.listing, 0).substr(0, 5), "???? ") << c.line;
    }
}

// A branch offset is a signed 13-bit number whose lowest bit is not stored, so beq reaches from
// -4096 to 4094 and 4095 is already too far; 7 is encoded as 6. jal does the same with 21 bits,
// from -1048576 to 1048574. In srai by 32, 42 is 40, which selects the arithmetic shift, plus 02,
// the sixth bit of the amount. An address counts as two operands here, so lw x5, 8(x6) has 3 and a
// further 99 is the fourth.
INSTANTIATE_TEST_SUITE_P(
    Table, BaseOperandLimits,
    ::testing::Values(
        LimitCase{"slli x1, x1, 63", "03 F0 90 93", {}},
        LimitCase{"srai x1, x2, 32", "42 01 50 93", {}},
        LimitCase{"srli x1, x2, 0x3f", "03 F1 50 93", {}},
        LimitCase{"slliw x1, x1, 31", "01 F0 90 9B", {}},
        LimitCase{"slli x1, x1, 64", "", {"недопустимая const: \"64>63\""}},
        LimitCase{"srai x1, x1, -1", "", {"недопустимая const: \"-1<0\""}},
        LimitCase{"srli x1, x1, 0x40", "", {"недопустимая const: \"0X40>63\""}},
        LimitCase{"slli x1, x1, 0xfff", "", {"недопустимая const: \"0XFFF>63\""}},
        LimitCase{"slliw x1, x1, 32", "", {"недопустимая const: \"32>31\""}},
        LimitCase{"sraiw x1, x1, -3", "", {"недопустимая const: \"-3<0\""}},
        LimitCase{"srliw x1, x1, s", "", {"недопустимая const: \"S\""}},
        LimitCase{"addi x1, x1, 64", "04 00 80 93", {}},  // not a shift: the I bounds
        LimitCase{"beq x1, x2, 4094", "7E 20 8F E3", {}},
        LimitCase{"beq x1, x2, -4096", "80 20 80 63", {}},
        LimitCase{"beq x1, x2, 7", "00 20 83 63", {}},  // odd: the lowest bit is dropped
        LimitCase{"beq x1, x2, 4096", "", {"неправильный переход на \"4096>4094\""}},
        LimitCase{"bne x1, x2, 4095", "", {"неправильный переход на \"4095>4094\""}},
        LimitCase{"blt x1, x2, -4098", "", {"неправильный переход на \"-4098<-4096\""}},
        LimitCase{"jal x1, 1048574", "7F FF F0 EF", {}}, LimitCase{"j -1048576", "80 00 00 6F", {}},
        LimitCase{"jal x1, 1048576", "", {"неправильный переход на \"1048576>1048574\""}},
        LimitCase{"j -1048578", "", {"неправильный переход на \"-1048578<-1048576\""}},
        LimitCase{"lw x5, 8(x6)", "00 83 22 83", {}},
        LimitCase{"lw x5, 8(x6), 99", "", {"ожидалось \"3\" операнда"}},
        LimitCase{"sd x5, 8(sp), 99, 100", "", {"ожидалось \"3\" операнда"}},
        LimitCase{"lw x5, (x6), 99", "", {"ожидалось \"3\" операнда"}},
        LimitCase{"lw x5, 8(x6)junk", "", {"недопустимое имя регистра \"X6)JUNK\""}},
        LimitCase{"sw x5, 8(sp)x", "", {"недопустимое имя регистра \"SP)X\""}},
        LimitCase{"lbu x5, 8(x6))", "", {"недопустимое имя регистра \"X6))\""}}));

// A plain TEST may share the fixture's name: the rows above run in the suite
// Table/BaseOperandLimits, so the two kinds do not mix.
TEST(BaseOperandLimits, BranchToALabelBeyondItsRange) {
    // FAR lies 4100 bytes after the BEQ; NEAR 4092 after the BNE.
    std::vector<std::string> source = {"beq x1, x2, far", "bne x1, x2, near"};
    // Each instruction takes 4 bytes, so the two branches and 1022 nops put near at 8 + 4088 =
    // 4096 and far at 4100. One more nop would move near to 4096 bytes from the BNE, past the
    // bound of 4094.
    for (int i = 0; i < 1022; ++i) source.push_back("nop");
    source.push_back("near: nop");
    source.push_back("far: jal x0, far");
    Compiled result = CompileWithShippedTables(source);
    EXPECT_FALSE(result.success);
    // For a label the message adds the computed offset in parentheses, since the name does not
    // show the distance; a number is compared directly, as in "4096>4094".
    EXPECT_EQ(result.messages,
              std::vector<std::string>{"неправильный переход на \"FAR (4100>4094)\""});
    EXPECT_EQ(Bytes(result.listing, 0).substr(0, 5), "???? ");
    // The line after the refused one is still encoded in full, so one fault does not end the
    // translation.
    EXPECT_EQ(Bytes(result.listing, 1), "7E 20 9E E3");
    // Two branches, 1022 nops and near come first, so far has index 2 + 1022 + 1 = 1025.
    EXPECT_EQ(Bytes(result.listing, 1025), "00 00 00 6F");  // J to itself: offset 0
}

TEST(CompressedOperands, BranchAndJumpTargetsFromLabelsAndNumbers) {
    // Each line takes 2 bytes, so back is at 0 and ahead at 12. The label offsets are 0 - 2 = -2,
    // 12 - 4 = 8, 0 - 6 = -6 and 12 - 8 = 4. The written -6 stands at address 10 and leads to 4,
    // not to back, yet it has the same bytes as c.j back, because the offset is encoded and not
    // the target.
    std::vector<std::string> source = {"back: c.nop", "c.beqz s0, back", "c.bnez x8, ahead",
                                       "c.j back",    "c.jal ahead",     "c.j -6",
                                       "ahead: c.nop"};
    Compiled result = CompileWithShippedTables(source);
    // Ends the test on failure and prints the messages, which say more than the byte comparisons
    // below would.
    ASSERT_TRUE(result.success) << ::testing::PrintToString(result.messages);
    // The GNU assembler's bytes for the same program.
    std::vector<std::string> expected = {"00 01", "DC 7D", "E4 01", "BF ED",
                                         "20 11", "BF ED", "00 01"};
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(Bytes(result.listing, n), expected[n]);
}

TEST(CompressedOperands, BranchBeyondItsRangeIsReported) {
    std::vector<std::string> source = {"c.beqz x8, far", "c.bnez x8, near"};
    // Two branches and 126 nops fill 4 + 252 = 256 bytes, which places near. c.beqz and c.bnez
    // store a signed 9-bit offset without its lowest bit, so they reach from -256 to 254, and near
    // sits exactly on the bound.
    for (int i = 0; i < 126; ++i) source.push_back("c.nop");
    source.push_back("near: c.nop");  // at 256: offset 254 from the c.bnez at 2
    source.push_back("far: c.nop");   // offset 258 from the c.beqz at 0
    Compiled result = CompileWithShippedTables(source);
    EXPECT_EQ(result.messages,
              std::vector<std::string>{"неправильный переход на \"FAR (258>254)\""});
    // The refused branch keeps its opcode and register with a zero offset, the same bytes as
    // c.beqz x8, -258 gives in the table.
    EXPECT_EQ(Bytes(result.listing, 0), "???? C0 01");
    // 254 is the largest offset: each stored offset bit except the sign is set.
    EXPECT_EQ(Bytes(result.listing, 1), "EC 7D");
}

}  // namespace
