/*
 * Feeds already preprocessed lines to pass 1 and checks the text, label table, address counter and
 * error report it leaves in the assembler. For an instruction line, pass 1 replaces the mnemonic
 * by its row number in the instruction table, keeps operands and comment, and appends the address
 * as "; PC=n". Labels go into the table with the address reached so far. Errors are quoted from
 * the source held by the recording window, found through the "# Line n" marker, so error tests
 * fill that source as well as the preprocessed lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "recording_window.h"

namespace translation {
namespace {

using Lines = std::vector<std::string>;

class Pass1Test : public ::testing::Test {
  protected:
    TestAssembler t;
    // Refers into t, so t has to be declared, and thereby constructed, first.
    Assembler& a = t.assembler;

    // Row numbers start at 1 and appear in the expected texts, so inserting or reordering rows
    // changes them. Rows 1 and 2 differ in length: ADDI advances the address by 4, C.ADDI by 2.
    void SetUp() override {
        AddInstruction(a.instructionSetTable, "ADDI", "I", "0010011");    // 1
        AddInstruction(a.instructionSetTable, "C.ADDI", "CI", "01");      // 2
        AddInstruction(a.instructionSetTable, "", "", "");                // 3: a blank line
        AddInstruction(a.instructionSetTable, "ECALL", "NO", "1110011");  // 4
        AddInstruction(a.instructionSetTable, "ADDI", "I", "01");         // 5: never found
    }

    // Skips preprocessing, so callers supply upper-case lines with their markers. The rest of the
    // result is read from a afterwards.
    Lines Pass1(const Lines& preprocessed) {
        a.PreprocessedText = preprocessed;
        RunPass1(a);
        return a.Pass1Text;
    }
};

// Lengths 4, 2, 4 and 4 give addresses 0, 4, 6 and 10, and leave PC at 14, the first free address.
TEST_F(Pass1Test, AddressesGrowByTheInstructionLength) {
    EXPECT_EQ(Pass1({"ADDI X1, X0, 1 # Line 1", "C.ADDI X1, 1 # Line 2", "ADDI X1, X1, 1 # Line 3",
                     "ECALL  # Line 4"}),
              (Lines{"1 X1, X0, 1 # Line 1; PC=0", "2 X1, 1 # Line 2; PC=4",
                     "1 X1, X1, 1 # Line 3; PC=6", "4  # Line 4; PC=10"}));
    EXPECT_EQ(a.PC, 14);
    EXPECT_EQ(a.CurrentLineNumber, "4");
}

// X stands alone, so it yields no output line and does not move PC; X and Y therefore share
// address 4, right after the 4-byte ADDI.
TEST_F(Pass1Test, LabelOnlyLineTakesTheNextAddress) {
    EXPECT_EQ(Pass1({"ADDI X1, X0, 1 # Line 1", "X: # Line 3", "Y:ECALL  # Line 4"}),
              (Lines{"1 X1, X0, 1 # Line 1; PC=0", "4  # Line 4; PC=4"}));
    ASSERT_EQ(a.labelTable.count, 2);
    EXPECT_EQ(a.labelTable.entries[0].name, "X");
    EXPECT_EQ(a.labelTable.entries[0].address, 4);
    EXPECT_EQ(a.labelTable.entries[0].line, "X: # Line 3");
    EXPECT_EQ(a.labelTable.entries[1].name, "Y");
    EXPECT_EQ(a.labelTable.entries[1].address, 4);
}

TEST_F(Pass1Test, ALabelDefinedAgainIsReportedAtTheLaterDefinition) {
    t.window.source = {"l: addi x1, x0, 1", "m:", "ecall", "L: ecall", "m: # again"};
    EXPECT_EQ(Pass1({"L:ADDI X1, X0, 1 # Line 1", "M: # Line 2", "ECALL  # Line 3",
                     "L:ECALL  # Line 4", "M: # Line 5"}),
              (Lines{"1 X1, X0, 1 # Line 1; PC=0", "4  # Line 3; PC=4", "???? 4  # Line 4; PC=8"}));
    EXPECT_TRUE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, 4);
    EXPECT_EQ(a.ErrorList, (Lines{"Ошибка в строке 4:", "L: ecall", "метка \"L\" уже определена",
                                  "----------", "Ошибка в строке 5:", "m: # again",
                                  "метка \"M\" уже определена", "----------"}));
}

// An unknown mnemonic becomes number 0 and still takes 4 bytes, so later addresses go on: 4, 8,
// 12. Without a blank, "ADDX1,X2,X3" is read whole as the mnemonic.
TEST_F(Pass1Test, UnknownMnemonicIsReportedAndMarked) {
    t.window.source = {"addi x1, x0, 1", "", "  foo x1", "\tadd\tx1,x2,x3"};
    EXPECT_EQ(Pass1({"ADDI X1, X0, 1 # Line 1", "FOO X1 # Line 3", "ADDX1,X2,X3  # Line 4",
                     "ECALL  # Line 4"}),
              (Lines{"1 X1, X0, 1 # Line 1; PC=0", "???? 0 X1 # Line 3; PC=4",
                     "???? 0  # Line 4; PC=8", "4  # Line 4; PC=12"}));
    EXPECT_TRUE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, 3);
    EXPECT_EQ(a.ErrorList, (Lines{"Ошибка в строке 3:", "  foo x1", "операция \"FOO\" не найдена",
                                  "----------", "Ошибка в строке 4:", "\tadd\tx1,x2,x3",
                                  "операция \"ADDX1,X2,X3\" не найдена", "----------"}));
    EXPECT_TRUE(a.LastErrorText.empty());  // emptied before the last line
}

TEST_F(Pass1Test, EmptyMnemonicIsNeverFound) {
    // Entry 3 has an empty mnemonic; a line whose mnemonic is empty must not find it.
    EXPECT_EQ(Pass1({" X1 # Line 2"}), Lines{"???? 0 X1 # Line 2; PC=0"});
    // An error block is four lines: heading, source line, message, separator. Index 2 is the
    // message of the first block.
    EXPECT_EQ(a.ErrorList[2], "операция \"\" не найдена");
}

// The number is the run of digits after "# Line ", ending before a "; PC=" that may follow.
// Another comment before the marker or a ";" among the operands does not disturb it; without a
// marker the result is "-1".
TEST_F(Pass1Test, CurrentLineNumberFromTheMarker) {
    struct Case {
        std::string line;
        std::string number;
    };
    const Case cases[] = {
        {"ADDI X5, X0, 100 # LI # Line 12", "12"},
        {"ADDI X5, X0, 100 # LI # Line 12; PC=8", "12"},
        {"ADDI X5, X0, 100", "-1"},
        {"ADDI X5;X6, X0, 1 # Line 7", "7"},
    };
    for (const Case& c : cases) {
        // Has an empty instruction table, so the mnemonics are unknown here; the line number is
        // read regardless.
        TestAssembler fresh;
        Pass1Line(fresh.assembler, c.line);
        EXPECT_EQ(fresh.assembler.CurrentLineNumber, c.number) << c.line;
    }
}

// The first run leaves label A, an error and a PC of 8. Had any of it survived, B would not be the
// sole label and PC would not end at 4.
TEST_F(Pass1Test, RunPass1StartsAfresh) {
    Pass1({"A:ADDI X1, X0, 1 # Line 1", "FOO # Line 2"});
    Pass1({"B:ECALL  # Line 1"});
    EXPECT_EQ(a.Pass1Text, Lines{"4  # Line 1; PC=0"});
    ASSERT_EQ(a.labelTable.count, 1);
    EXPECT_EQ(a.labelTable.entries[0].name, "B");
    EXPECT_FALSE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, -1);
    EXPECT_EQ(a.PC, 4);
}

// The table holds 100 labels. Further ones are dropped with one box per run, however many there
// are: 101 and 150 labels both give a single box.
TEST_F(Pass1Test, LabelTableCapacity) {
    struct Case {
        int labels;
        Lines boxes;
    };
    const Case cases[] = {
        {100, {}},
        {101, {"plain: LabelSize is too small! (100)"}},
        {150, {"plain: LabelSize is too small! (100)"}},
    };
    for (const Case& c : cases) {
        TestAssembler fresh;
        AddInstruction(fresh.assembler.instructionSetTable, "ECALL", "NO", "1110011");
        Lines program;
        for (int i = 1; i <= c.labels; ++i) {
            program.push_back("L" + std::to_string(i) + ":ECALL  # Line " + std::to_string(i));
        }
        fresh.assembler.PreprocessedText = program;
        RunPass1(fresh.assembler);
        const LabelTable& labels = fresh.assembler.labelTable;
        EXPECT_EQ(labels.count, 100) << c.labels;
        // Entries count from 0, so L100, the last label that fits, is at index 99.
        EXPECT_EQ(labels.entries[99].name, "L100");
        EXPECT_EQ(fresh.window.boxes, c.boxes) << c.labels;
        // Every line is still numbered and addressed.
        ASSERT_EQ(fresh.assembler.Pass1Text.size(), static_cast<std::size_t>(c.labels));
        // With 4-byte instructions line n starts at 4 * (n - 1); for 150 labels the last address
        // is 596.
        EXPECT_EQ(
            fresh.assembler.Pass1Text.back(),
            "1  # Line " + std::to_string(c.labels) + "; PC=" + std::to_string(4 * (c.labels - 1)));

        // The next run starts with an empty table and tells again.
        RunPass1(fresh.assembler);
        // The boxes are not cleared between the runs, so one box becomes two and none stays none.
        EXPECT_EQ(fresh.window.boxes.size(), 2 * c.boxes.size()) << c.labels;
    }
}

}  // namespace
}  // namespace translation
