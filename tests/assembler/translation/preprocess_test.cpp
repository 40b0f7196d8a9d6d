/*
 * Turns source text into the normalized lines pass 1 reads, and checks the texts, use counters and
 * error lists that result. A line loses its comment, is upper-cased and split into label, mnemonic
 * and three operand fields; substitutions, pseudo-operations and the rewriting of memory operands
 * then work on those fields, and a "# Line n" marker ties the output to its source line. Tables
 * must be loaded before preprocessing, and their counters are indexed from 1. Two tests go on into
 * pass 1 to check that the output is usable there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/instruction_set.h"
#include "common/textfile.h"
#include "recording_window.h"

namespace translation {
namespace {

using Lines = std::vector<std::string>;

class PreprocessTest : public ::testing::Test {
  protected:
    TestAssembler t;
    // An alias into t, which must stay declared before it.
    Assembler& a = t.assembler;

    // Replaces the source and preprocesses it with whatever tables the test has loaded into a.
    // Tables stay loaded between calls, while the output is built anew, so one test can run many
    // sources in turn.
    Lines Run(const Lines& source) {
        t.SetSource(source);
        Preprocess(a);
        return a.PreprocessedText;
    }
};

// The label runs through the ":" and may contain blanks. One blank after the mnemonic is consumed
// and the others stay in the operand: three blanks before T0 leave "  T0". Only the first two
// commas split, so a fourth operand stays inside op3 as " X3, X4". The expected values are
// positional and depend on the order of the members of LineFields.
TEST(SplitSourceLine, Fields) {
    struct Case {
        std::string text;
        LineFields expected;
    };
    const std::vector<Case> cases = {
        {"START:  LI   T0, 100     ", {"START:", "LI", "  T0", " 100     ", ""}},
        {"\t  ADD X1,X2,X3", {"", "ADD", "X1", "X2", "X3"}},
        {"ADD X1, X2, X3, X4", {"", "ADD", "X1", " X2", " X3, X4"}},
        // A tab is a blank.
        {"ADD\tX1,X2,X3", {"", "ADD", "X1", "X2", "X3"}},
        {"L:\tJ\t\tL", {"L:", "J", " L", "", ""}},
        {"X: ", {"X:", "", "", "", ""}},
        {"L:ECALL", {"L:", "ECALL", "", "", ""}},
        {"MY LABEL: J L", {"MY LABEL:", "J", "L", "", ""}},
        {"J  L", {"", "J", " L", "", ""}},
    };
    for (const Case& c : cases) {
        LineFields f = SplitSourceLine(c.text);
        EXPECT_EQ(f.label, c.expected.label) << c.text;
        EXPECT_EQ(f.mnemonic, c.expected.mnemonic) << c.text;
        EXPECT_EQ(f.op1, c.expected.op1) << c.text;
        EXPECT_EQ(f.op2, c.expected.op2) << c.text;
        EXPECT_EQ(f.op3, c.expected.op3) << c.text;
    }
}

TEST_F(PreprocessTest, WorkedExampleThroughPass1) {
    LoadSubstitutionTable(a, {"T0=X5"});
    // An empty list still leaves the built-in LI rule, which is row 1 of the table.
    LoadPseudoOpTable(a, {});
    AddInstruction(a.instructionSetTable, "ADDI", "I", "0010011");
    AddInstruction(a.instructionSetTable, "BNE", "B", "1100011");
    AddInstruction(a.instructionSetTable, "ECALL", "NO", "1110011");

    EXPECT_EQ(Run({"# sum", "start:  li   t0, 100     # counter", "loop:   addi t0, t0, -1",
                   "        bne  t0, x0, loop", "        ecall"}),
              (Lines{"START:ADDI X5, X0, 100 # LI # Line 2", "LOOP:ADDI X5, X5, -1 # Line 3",
                     "BNE X5, X0, LOOP # Line 4", "ECALL  # Line 5"}));

    RunPass1(a);
    EXPECT_EQ(a.Pass1Text,
              (Lines{"1 X5, X0, 100 # LI # Line 2; PC=0", "1 X5, X5, -1 # Line 3; PC=4",
                     "2 X5, X0, LOOP # Line 4; PC=8", "3  # Line 5; PC=12"}));
    ASSERT_EQ(a.labelTable.count, 2);
    EXPECT_EQ(a.labelTable.entries[0].name, "START");
    EXPECT_EQ(a.labelTable.entries[0].address, 0);
    EXPECT_EQ(a.labelTable.entries[0].line, "START:ADDI X5, X0, 100 # LI # Line 2");
    EXPECT_EQ(a.labelTable.entries[1].name, "LOOP");
    EXPECT_EQ(a.labelTable.entries[1].address, 4);
    EXPECT_EQ(a.labelTable.entries[1].line, "LOOP:ADDI X5, X5, -1 # Line 3");
    // Four instructions of 4 bytes each.
    EXPECT_EQ(a.PC, 16);
    EXPECT_FALSE(a.ErrorFlag);
    // T0 is replaced once in the LI, twice in the ADDI and once in the BNE, making 4.
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[1], 4);
    EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[1], 1);
}

// A value from -2048 to 2047 needs one ADDI, and one whose low 12 bits are zero needs one LUI.
// Otherwise both are used, and because ADDI sign-extends its constant, the LUI part is one higher
// when the low part is negative: 2048 is 1 * 4096 - 2048, and 0x12345FFF is 0x12346 (74566) with
// -1. Hexadecimal is taken as a 32-bit pattern, so 0XFFFFFFFF is -1. A label stays on the first of
// the two lines.
TEST_F(PreprocessTest, EveryLIRow) {
    struct Case {
        std::string constant;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"100", {"L1:ADDI X5, X0, 100 # LI # Line 7"}},
        {"0X5000", {"L1:LUI X5, 5 # LI # Line 7"}},
        {"5000H", {"L1:LUI X5, 5 # LI # Line 7"}},
        {"5000h", {"L1:LUI X5, 5 # LI # Line 7"}},
        {"0", {"L1:ADDI X5, X0, 0 # LI # Line 7"}},
        {"-1", {"L1:ADDI X5, X0, -1 # LI # Line 7"}},
        {"0XFFFFFFFF", {"L1:ADDI X5, X0, -1 # LI # Line 7"}},
        {"-2048", {"L1:ADDI X5, X0, -2048 # LI # Line 7"}},
        {"2047", {"L1:ADDI X5, X0, 2047 # LI # Line 7"}},
        {"2048", {"L1:LUI X5, 1 # LI 1 # Line 7", "ADDI X5, X5, -2048 # LI 2 # Line 7"}},
        {"0X12345678", {"L1:LUI X5, 74565 # LI 1 # Line 7", "ADDI X5, X5, 1656 # LI 2 # Line 7"}},
        {"0X12345FFF", {"L1:LUI X5, 74566 # LI 1 # Line 7", "ADDI X5, X5, -1 # LI 2 # Line 7"}},
        {"2147483647", {"L1:LUI X5, 524288 # LI 1 # Line 7", "ADDI X5, X5, -1 # LI 2 # Line 7"}},
        {"-2147483648", {"L1:LUI X5, 524288 # LI # Line 7"}},
        {"0X00000000FF", {"L1:ADDI X5, X0, 255 # LI # Line 7"}},
    };
    for (const Case& c : cases) {
        TestAssembler fresh;
        Lines source(6, "");
        source.push_back("l1: li x5, " + c.constant);
        fresh.SetSource(source);
        Preprocess(fresh.assembler);
        EXPECT_EQ(fresh.assembler.PreprocessedText, c.lines) << c.constant;
        EXPECT_TRUE(fresh.assembler.ErrorList.empty()) << c.constant;
        // Counts uses of LI, not instructions produced: a pair still counts once.
        EXPECT_EQ(fresh.assembler.pseudoOpTable.PseudoOpUses[1], 1) << c.constant;
    }
}

// A refused constant still yields an ADDI with 0, so the line keeps its place in the program.
// Decimal values must fit a signed 32-bit number, so 2147483648 fails, while hexadecimal ones may
// fill all 32 bits and fail from 0x100000000 on.
TEST_F(PreprocessTest, BadLIConstantIsReportedAndTakenAsZero) {
    struct Case {
        std::string source;
        // Upper-cased, and with an "h" suffix already turned into a "0X" prefix: "12gh" is quoted
        // as "0X12G", and a lone "h" as "0X".
        std::string quoted;  // the constant as the message shows it
    };
    const std::vector<Case> cases = {
        {"li t0, 12z", "12Z"},
        {"li x5", ""},
        {"li x5, h", "0X"},
        {"li x5, 0x", "0X"},
        {"li x5, 12gh", "0X12G"},
        {"li x5, -", "-"},
        {"li x5, 0x100000000", "0X100000000"},
        {"li x5, 2147483648", "2147483648"},
        {"li x5, -2147483649", "-2147483649"},
        {"li x5, 99999999999999999999999", "99999999999999999999999"},
    };
    for (const Case& c : cases) {
        TestAssembler fresh;
        fresh.SetSource({"", "", c.source});
        LoadSubstitutionTable(fresh.assembler, {"T0=X5"});
        Preprocess(fresh.assembler);
        EXPECT_EQ(fresh.assembler.PreprocessedText, Lines{"ADDI X5, X0, 0 # LI # Line 3"})
            << c.source;
        EXPECT_EQ(fresh.assembler.ErrorList,
                  (Lines{"Ошибка в строке 3:", c.source, "недопустимая const: \"" + c.quoted + "\"",
                         "----------"}))
            << c.source;
    }
}

// Operands are trimmed and joined again with ", ". For loads and stores "offset(base)" is taken
// apart, with the base going second for a load and first for a store: "LW X5, 8(SP)" gives X5, X2,
// 8 but "SW X5, 8(SP)" gives X2, X5, 8. ADDI is neither, so its "8(X6)" stays as written. Cyrillic
// letters are not upper-cased, so a label and its uses must be spelled in the same case.
TEST_F(PreprocessTest, LinesAndOperands) {
    LoadSubstitutionTable(a, {"SP=X2", "T0=X5"});
    struct Case {
        std::string source;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"ADD X1,   X2 ,X3", {"ADD X1, X2, X3 # Line 1"}},
        {"add x1, x2, x3, x4", {"ADD X1, X2, X3,X4 # Line 1"}},
        {"LW X5, 8(SP)", {"LW X5, X2, 8 # Line 1"}},
        {"SW X5, 8(SP)", {"SW X2, X5, 8 # Line 1"}},
        {"lbu t0, -4( sp )", {"LBU X5, X2, -4 # Line 1"}},
        {"sd t0, 0(sp)", {"SD X2, X5, 0 # Line 1"}},
        {"LW X5, (X6)", {"LW X5, X6 # Line 1"}},
        {"LWU X5, 8(X6)", {"LWU X5, X6, 8 # Line 1"}},
        // What follows the address is kept for pass 2 to refuse: further operands after the
        // offset, text after the ")" with the base register.
        {"LW X5, 8(X6), 99", {"LW X5, X6, 8,99 # Line 1"}},
        {"sw t0, 8(sp), 99, x", {"SW X2, X5, 8,99,X # Line 1"}},
        {"LW X5, 8(X6)JUNK", {"LW X5, X6)JUNK, 8 # Line 1"}},
        {"SW X5, 8(SP) X", {"SW SP)X, X5, 8 # Line 1"}},
        {"LW X5, 8(X6", {"LW X58 # Line 1"}},
        {"ADDI X5, 8(X6), 1", {"ADDI X5, 8(X6), 1 # Line 1"}},
        {"x: # start", {"X: # Line 1"}},
        {"ecall", {"ECALL  # Line 1"}},
        {"ADD\tX1,X2,X3", {"ADD X1, X2, X3 # Line 1"}},
        {"\taddi\tx1, x0, 5\t# tabs as an editor puts them", {"ADDI X1, X0, 5 # Line 1"}},
        {"   # only a comment", {}},
        {"", {}},
        {"\t ", {}},
        {"метка: jal x1, метка # вызов", {"метка:JAL X1, метка # Line 1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run({c.source}), c.lines) << c.source;
    }
}

// Blank and comment-only lines produce nothing but still advance the number, so errors found later
// point at the right source line.
TEST_F(PreprocessTest, MarkersCountEverySourceLine) {
    EXPECT_EQ(Run({"", "# x", "nop", "", "x:", "ecall"}),
              (Lines{"NOP  # Line 3", "X: # Line 5", "ECALL  # Line 6"}));
}

// Rows are applied in table order to whole fields, and a second sweep covers the operands alone.
// The order of the rows therefore decides how far a chain of substitutions gets.
TEST_F(PreprocessTest, SubstitutionsChainForward) {
    // A=B then B=C: one sweep carries A to C.
    LoadSubstitutionTable(a, {"A=B", "B=C"});
    EXPECT_EQ(Run({"A A, B"}), Lines{"C C, C # Line 1"});
    // Row 1 turns the mnemonic and first operand from A to B; row 2 then finds those two and the B
    // already in the source, which makes 3.
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[1], 2);
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[2], 3);

    // B=C then A=B: the second sweep finishes the operands, the mnemonic stays at B.
    TestAssembler other;
    LoadSubstitutionTable(other.assembler, {"B=C", "A=B"});
    other.SetSource({"A A"});
    Preprocess(other.assembler);
    EXPECT_EQ(other.assembler.PreprocessedText, Lines{"B C # Line 1"});
    // Row B=C finds nothing in the first sweep because A becomes B only afterwards. In the second
    // it changes the operand alone, hence one use against two for A=B.
    EXPECT_EQ(other.assembler.substitutionTable.SubstitutionUses[1], 1);
    EXPECT_EQ(other.assembler.substitutionTable.SubstitutionUses[2], 2);
}

// In the first sweep the second operand is still "4(SP)", which does not equal SP as a whole. Each
// sweep replaces one SP, giving the count of 2.
TEST_F(PreprocessTest, SecondSweepReachesTheBaseRegister) {
    // The base register comes out of the parentheses after the first sweep.
    LoadSubstitutionTable(a, {"SP=X2"});
    EXPECT_EQ(Run({"lw sp, 4(sp)"}), Lines{"LW X2, X2, 4 # Line 1"});
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[1], 2);
}

TEST_F(PreprocessTest, EmptyFindTextMatchesEveryEmptyField) {
    // A line without "=" gives an empty find text.
    LoadSubstitutionTable(a, {"NOP"});
    EXPECT_EQ(Run({"l:", "ecall x1"}),
              (Lines{"L:NOP NOP, NOP, NOP # Line 1", "ECALL X1, NOP, NOP # Line 2"}));
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[1], 6);
}

// Counters restart with each preprocessing instead of adding up over a session, and the tables are
// shown again afterwards so that the window has the new counts.
TEST_F(PreprocessTest, CountersBelongToTheLastPreprocessing) {
    LoadSubstitutionTable(a, {"ZERO=X0", "RA=X1"});
    LoadPseudoOpTable(a, {"NOP =>ADDI X0, X0, 0 # NOP"});
    Run({"add ra, ra, zero", "nop", "li x1, 1"});
    // In the first source ZERO occurs once and RA twice. The X0 operands that the NOP rule brings
    // in are already in their final form and add nothing.
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[1], 1);
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[2], 2);
    // The first loaded rule is row 2, since LI occupies row 1.
    EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[2], 1);
    EXPECT_EQ(t.window.substitutionShows, 2);  // once loaded, once after preprocessing
    EXPECT_EQ(t.window.pseudoOpShows, 2);

    Run({"add zero, zero, zero"});
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[1], 3);
    EXPECT_EQ(a.substitutionTable.SubstitutionUses[2], 0);
    EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[1], 0);
    EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[2], 0);
}

// The list belongs to one preprocessing, but the error flag and first error line outlast it. Code
// that relies on them must not expect Preprocess to clear them.
TEST_F(PreprocessTest, EmptiesTheErrorListButKeepsTheErrorState) {
    t.SetSource({"x"});
    // Plants an earlier error for the next run to deal with. The source is set first because a
    // report quotes the source line.
    ReportError(a, "X", "1", 1);
    Run({"li x5, z"});
    // Four lines are one error block; eight would mean the LI error had been appended to the
    // planted one.
    EXPECT_EQ(a.ErrorList.size(), 4u);
    EXPECT_EQ(t.window.errorList.size(), 4u);
    EXPECT_EQ(a.ErrorList[2], "недопустимая const: \"Z\"");
    Run({"nop"});
    EXPECT_TRUE(a.ErrorList.empty());
    EXPECT_TRUE(t.window.errorList.empty());
    EXPECT_TRUE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, 1);
}

// The part of a rule before "=>" gives the name and operands, the part after it the replacement,
// where "@1" stands for the first operand written. Operands are matched by position, so "BLT @2,
// @1, @3" swaps the first two. The rows are gone through once from top to bottom, which is why a
// rule may only build on rows below it.
TEST_F(PreprocessTest, PseudoOperations) {
    struct Case {
        // Needs at least one row, as the failure text reads pseudo[0].
        Lines pseudo;
        std::string source;
        Lines lines;
    };
    const std::vector<Case> cases = {
        // A rule with a comment of its own.
        {{"MV RD, RS=>ADDI @1, @2, 0 # MV"}, "mv t0, t1", {"ADDI X5, X6, 0 # MV  # Line 1"}},
        // A rule that ends in an operand, with or without blanks after it: one blank before
        // the marker, as after any last operand.
        {{"MV RD, RS=>ADDI @1, @2, 0"}, "mv t0, t1", {"ADDI X5, X6, 0 # Line 1"}},
        {{"MV RD, RS=>ADDI @1, @2, 0   "}, "mv t0, t1", {"ADDI X5, X6, 0 # Line 1"}},
        {{"BGT RS, RT, OFFSET=>BLT @2, @1, @3"},
         "L: bgt t0, t1, out",
         {"L:BLT X6, X5, OUT # Line 1"}},
        // An expansion that names a later row is expanded again; an earlier row is not.
        {{"A =>B", "B =>ADDI X0, X0, 0"}, "a", {"ADDI X0, X0, 0 # Line 1"}},
        {{"B =>ADDI X0, X0, 0", "A =>B"}, "a", {"B # Line 1"}},
        // An operand holding "@1" is put in once and not searched again.
        {{"MV RD, RS=>ADDI @1, @2, 0"}, "mv @1, @2@1", {"ADDI @1, @2@1, 0 # Line 1"}},
        // An empty row matches empty mnemonics: label-only lines and one-instruction LI lines.
        {{""}, "L1: li x5, 100", {"L1: # Line 1"}},
        {{""}, "L1:", {"L1: # Line 1"}},
        {{""},
         "li x5, 0x12345678",
         {"LUI X5, 74565 # LI 1 # Line 1", "ADDI X5, X5, 1656 # LI 2 # Line 1"}},
        // The built-in LI row is never matched by name.
        {{"LI RD, C=>ADDI X0, X0, 0"}, "li x5, 1", {"ADDI X5, X0, 1 # LI # Line 1"}},
    };
    for (const Case& c : cases) {
        TestAssembler fresh;
        LoadSubstitutionTable(fresh.assembler, {"T0=X5", "T1=X6"});
        LoadPseudoOpTable(fresh.assembler, c.pseudo);
        fresh.SetSource({c.source});
        Preprocess(fresh.assembler);
        EXPECT_EQ(fresh.assembler.PreprocessedText, c.lines) << c.pseudo[0] << " / " << c.source;
    }
}

TEST_F(PreprocessTest, PseudoOperationCounter) {
    LoadSubstitutionTable(a, {"T0=X5", "T1=X6"});
    LoadPseudoOpTable(a, {"NOP =>ADDI X0, X0, 0", "MV RD, RS=>ADDI @1, @2, 0 # MV"});
    Run({"", "", "", "mv t0, t1", "mv t1, t0", "nop"});
    EXPECT_EQ(a.PreprocessedText[0], "ADDI X5, X6, 0 # MV  # Line 4");
    EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[2], 1);
    EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[3], 2);
}

// A pseudo-operation (LI included) given more operands than its rule takes is reported with the
// count it takes, instead of dropping the extra operands without a word.
TEST_F(PreprocessTest, MoreOperandsThanThePseudoOperationTakes) {
    ASSERT_TRUE(LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt"));
    ASSERT_TRUE(LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt"));
    struct Case {
        std::string source;
        std::string message;  // "" when accepted
    };
    // The number in the message comes from the operands named in the rule, so "ret" takes 0 and
    // "mv" 2. The label l is nowhere defined, which does not matter because neither pass runs
    // here.
    const Case cases[] = {
        {"ret", ""},
        {"ret x1", "ожидалось \"0\" операнда"},
        {"nop 5", "ожидалось \"0\" операнда"},
        {"j l", ""},
        {"j l, x1", "ожидалось \"1\" операнда"},
        {"mv a0, a1", ""},
        {"mv a0, a1, a2", "ожидалось \"2\" операнда"},
        {"bgt a0, a1, l", ""},
        {"bgt a0, a1, l, a2", "ожидалось \"3\" операнда"},
        {"li t0, 5", ""},
        {"li t0, 5, 6", "ожидалось \"2\" операнда"},
    };
    // The cases can share one assembler because each preprocessing empties the error list first.
    for (const Case& c : cases) {
        Run({c.source});
        if (c.message.empty()) {
            EXPECT_TRUE(a.ErrorList.empty()) << c.source;
        } else {
            EXPECT_EQ(a.ErrorList, (Lines{"Ошибка в строке 1:", c.source, c.message, "----------"}))
                << c.source;
        }
    }
}

// Every shipped pseudo-operation expands into an instruction of the shipped instruction set,
// with the operands in the places the instruction expects.
TEST_F(PreprocessTest, ShippedPseudoOperations) {
    ASSERT_TRUE(LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt"));
    ASSERT_TRUE(LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt"));
    Lines instructionLines;
    std::string error;
    ASSERT_TRUE(common::ReadTextLines(SOURCE_DIR "/data/Instr_Set.txt", instructionLines, error));
    Lines messages;
    LoadInstructionSet(a.instructionSetTable, instructionLines, messages);

    struct Case {
        std::string source;
        // The expected text without its marker. These rules end in a comment of their own, so two
        // blanks precede the marker that is added in the check.
        std::string line;
    };
    const std::vector<Case> cases = {
        {"nop", "ADDI X0, X0, 0 # NOP"},
        {"mv a0, sp", "ADDI X10, X2, 0 # MV"},
        {"not t0, t1", "XORI X5, X6, -1 # NOT"},
        {"neg t0, t1", "SUB X5, X0, X6 # NEG"},
        {"negw t0, t1", "SUBW X5, X0, X6 # NEGW"},
        {"sext.w t0, t1", "ADDIW X5, X6, 0 # SEXT.W"},
        {"seqz t0, t1", "SLTIU X5, X6, 1 # SEQZ"},
        {"snez t0, t1", "SLTU X5, X0, X6 # SNEZ"},
        {"sltz t0, t1", "SLT X5, X6, X0 # SLTZ"},
        {"sgtz t0, t1", "SLT X5, X0, X6 # SGTZ"},
        {"beqz s1, l", "BEQ X9, X0, L # BEQZ"},
        {"bnez s1, l", "BNE X9, X0, L # BNEZ"},
        {"blez s1, l", "BGE X0, X9, L # BLEZ"},
        {"bgez s1, l", "BGE X9, X0, L # BGEZ"},
        {"bltz s1, l", "BLT X9, X0, L # BLTZ"},
        {"bgtz s1, l", "BLT X0, X9, L # BGTZ"},
        {"bgt a0, a1, l", "BLT X11, X10, L # BGT"},
        {"ble a0, a1, l", "BGE X11, X10, L # BLE"},
        {"bgtu a0, a1, l", "BLTU X11, X10, L # BGTU"},
        {"bleu a0, a1, l", "BGEU X11, X10, L # BLEU"},
        {"j l", "JAL X0, L # J"},
        {"jr ra", "JALR X0, X1, 0 # JR"},
        {"ret", "JALR X0, X1, 0 # RET"},
    };
    Lines source;
    for (const Case& c : cases) source.push_back(c.source);
    // An ordinary instruction, which adds one line beyond the cases and is the reason for the "+
    // 1" in the size check.
    source.push_back("l: ecall");
    Run(source);
    // A fatal check, since the loop after it indexes PreprocessedText by case number.
    ASSERT_EQ(a.PreprocessedText.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(a.PreprocessedText[i], cases[i].line + "  # Line " + std::to_string(i + 1))
            << cases[i].source;
    }
    // Starts after LI in row 1 and includes row count, as rows are numbered from 1. Requiring
    // exactly one use means that a rule added to pseudo.txt fails here until it has a case, and so
    // does a second case for the same rule.
    for (int k = 2; k <= a.pseudoOpTable.count; ++k) {
        EXPECT_EQ(a.pseudoOpTable.PseudoOpUses[k], 1) << a.pseudoOpTable.rows[k].name;
    }
    // Looks up each expanded mnemonic in the shipped instruction set, so a rule that names an
    // instruction missing there raises the error flag. Operand places are covered by the text
    // comparison above.
    RunPass1(a);
    EXPECT_FALSE(a.ErrorFlag) << (a.ErrorList.empty() ? "" : a.ErrorList[2]);
}

}  // namespace
}  // namespace translation
