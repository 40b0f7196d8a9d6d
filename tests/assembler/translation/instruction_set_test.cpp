/*
 * Feeds short hand-written lines to the instruction set loader and checks the table and messages
 * that come back. Each line becomes the entry of the same number, even when it is blank, a comment
 * or refused, and lookups by mnemonic return that number or 0. The tests go from splitting a
 * single line to numbering, the limits on lines and fields, reloading a used table and the byte
 * length taken from the last field. Tables are local to each test, so the tests do not depend on
 * their order.
 */
#include "assembler/translation/instruction_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using translation::Entry;
using translation::EntryByteLength;
using translation::FindInstruction;
using translation::InstructionEntry;
using translation::InstructionSetTable;
using translation::LoadInstructionSet;

// Lists the nine fields in the order they have on the line, so one vector comparison covers them
// all and a value that slipped into a neighbouring field shows.
std::vector<std::string> Fields(const InstructionEntry& e) {
    return {e.subset,  e.mnemonic, e.format,  e.layout1, e.layout2,
            e.layout3, e.layout4,  e.layout5, e.layout6};
}

// What one line must turn into: the nine fields without blanks, the text after "//" with its
// blanks kept, and the text after "@@".
struct LineCase {
    std::string line;
    std::vector<std::string> fields;
    std::string comment;
    std::string note;
};

// Loads each line alone into a fresh table, so nothing can carry over from the case before. Even
// an empty line has to give one entry and no message.
TEST(LoadInstructionSet, TakesEachLineApart) {
    const std::vector<LineCase> cases = {
        {"RV32I # ADD # R # 0000000 # x # x # 000 # x # 0110011 // rd = rs1 + rs2",
         {"RV32I", "ADD", "R", "0000000", "x", "x", "000", "x", "0110011"},
         " rd = rs1 + rs2",
         ""},
        {"RV32I#ADD#R#0000000#x#x#000#x#0110011",
         {"RV32I", "ADD", "R", "0000000", "x", "x", "000", "x", "0110011"},
         "",
         ""},
        {"RV32I # ADDI # I # # # x # 000 # x # 0010011",
         {"RV32I", "ADDI", "I", "", "", "x", "000", "x", "0010011"},
         "",
         ""},
        {"RV32I # SW # S # # x # x # 010 # c2 # 0100011",
         {"RV32I", "SW", "S", "", "x", "x", "010", "c2", "0100011"},
         "",
         ""},
        {"RV32I # JAL # J # # # # # # 1101111",
         {"RV32I", "JAL", "J", "", "", "", "", "", "1101111"},
         "",
         ""},
        {"RV32I # ECALL # NO # 00000000000000000000000001110011 # # # # # 1110011",
         {"RV32I", "ECALL", "NO", "00000000000000000000000001110011", "", "", "", "", "1110011"},
         "",
         ""},
        // "@@" is cut first, so it splits the line even inside the comment.
        {"RV32I#ECALL#NO#00000000000000000000000001110011#####1110011//see @@ x",
         {"RV32I", "ECALL", "NO", "00000000000000000000000001110011", "", "", "", "", "1110011"},
         "see ",
         " x"},
        // A trailing "#" adds no field; an empty field between two "#" does.
        {"RV32I#ADD#R#", {"RV32I", "ADD", "R", "", "", "", "", "", ""}, "", ""},
        {"RV32I#ADD##", {"RV32I", "ADD", "", "", "", "", "", "", ""}, "", ""},
        // Blanks go, tabs stay; "#" inside the comment does not split.
        {"RV\t32I # A D D // a # b", {"RV\t32I", "ADD", "", "", "", "", "", "", ""}, " a # b", ""},
        {"", {"", "", "", "", "", "", "", "", ""}, "", ""},
        {"// only a comment", {"", "", "", "", "", "", "", "", ""}, " only a comment", ""},
        {"# # # # # # # # #", {"", "", "", "", "", "", "", "", ""}, "", ""},
    };
    for (const LineCase& c : cases) {
        InstructionSetTable table;
        std::vector<std::string> messages;
        LoadInstructionSet(table, {c.line}, messages);
        // Adds the source line to any failure below, which would otherwise not tell which case it
        // belongs to.
        SCOPED_TRACE(c.line);
        ASSERT_EQ(table.count, 1);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(Fields(Entry(table, 1)), c.fields);
        EXPECT_EQ(Entry(table, 1).comment, c.comment);
        EXPECT_EQ(Entry(table, 1).note, c.note);
    }
}

// Blank and comment lines use up a number as well; if they were dropped, SUB would be found at 4
// and not at 6.
TEST(LoadInstructionSet, EntryNumbersEqualLineNumbers) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    LoadInstructionSet(table,
                       {"RV32I # ADD # R # 0000000 # x # x # 000 # x # 0110011", "",
                        "// a comment line", "RV32I # ADD # R # 0100000", "rv32i # addi # I",
                        "RV32I # SUB # R # 0100000 # x # x # 000 # x # 0110011"},
                       messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(table.count, 6);
    EXPECT_EQ(FindInstruction(table, "ADD"), 1);  // the later duplicate is never found
    EXPECT_EQ(FindInstruction(table, "SUB"), 6);
    EXPECT_EQ(FindInstruction(table, "ADDI"), 0);  // written in lower case in the file
    EXPECT_EQ(FindInstruction(table, "addi"), 5);
    EXPECT_EQ(FindInstruction(table, ""), 0);  // empty entries are never found
    EXPECT_EQ(Entry(table, 3).comment, " a comment line");
}

TEST(LoadInstructionSet, LinesPastTheCapacityAreRefusedWithOneMessage) {
    std::vector<std::string> lines;
    // Three lines more than the table holds, to show that the refused lines share one message.
    for (int i = 1; i <= 153; ++i) lines.push_back("S # M" + std::to_string(i) + " # NO");
    InstructionSetTable table;
    std::vector<std::string> messages;
    LoadInstructionSet(table, lines, messages);
    EXPECT_EQ(table.count, InstructionSetTable::Capacity);
    EXPECT_EQ(FindInstruction(table, "M150"), 150);
    EXPECT_EQ(FindInstruction(table, "M151"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("150"), std::string::npos);  // names the capacity
    EXPECT_NE(messages[0].find("151"), std::string::npos);  // and the first refused line

    // Exactly the capacity: no message.
    lines.resize(150);
    // Emptied so that the check below sees the messages of the second load alone.
    messages.clear();
    LoadInstructionSet(table, lines, messages);
    EXPECT_EQ(table.count, 150);
    EXPECT_TRUE(messages.empty());
}

// The first ten lines with too many fields get a message each and the rest one summary: 140 bad
// lines give 10 + 1 = 11 messages, and the summary counts 140 - 10 = 130. Running past the
// capacity adds a twelfth.
TEST(LoadInstructionSet, ManyLinesOfTooManyFieldsGiveElevenMessages) {
    for (const int capacityReached : {0, 1}) {
        // Ten fields, one more than a line may have.
        std::vector<std::string> lines(140, "S # M # NO # 1 # 2 # 3 # 4 # 5 # 6 # 7");
        lines.push_back("S # OK # NO");
        if (capacityReached) lines.resize(200, "S # LATE # NO");
        InstructionSetTable table;
        std::vector<std::string> messages;
        LoadInstructionSet(table, lines, messages);
        // The refused lines before it still count, which puts the first good line at 141.
        EXPECT_EQ(FindInstruction(table, "OK"), 141);
        ASSERT_EQ(messages.size(), 11u + capacityReached);
        // Index 9 is the tenth message, the last one that names a single line.
        EXPECT_NE(messages[9].find("строка 10:"), std::string::npos) << messages[9];
        EXPECT_EQ(messages[10], "Instr_Set.txt: пропущено еще строк с лишними полями: 130");
        if (capacityReached) {
            // The capacity message comes last, after the summary.
            EXPECT_NE(messages[11].find("151"), std::string::npos);
        }
    }
}

// The second line has ten fields, so its entry stays empty, yet AND on the fourth line is still
// number 4. The message has to name the line, 2, and the limit, 9.
TEST(LoadInstructionSet, LineOfMoreThanNineFieldsIsRefusedAndKeepsItsNumber) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    LoadInstructionSet(table,
                       {"RV32I # ADD # R # 0000000 # x # x # 000 # x # 0110011",
                        "RV32I # SUB # R # 0100000 # x # x # 000 # x # 0110011 # 1 // c",
                        "RV32I # OR # R # 0000000 # x # x # 110 # x # 0110011 #",
                        "RV32I # AND # R # 0000000 # x # x # 111 # x # 0110011"},
                       messages);
    EXPECT_EQ(table.count, 4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("2"), std::string::npos);
    EXPECT_NE(messages[0].find("9"), std::string::npos);
    EXPECT_EQ(FindInstruction(table, "SUB"), 0);
    EXPECT_EQ(Entry(table, 2).mnemonic, "");
    EXPECT_EQ(FindInstruction(table, "OR"), 3);  // nine fields and a trailing "#" are fine
    EXPECT_EQ(Entry(table, 3).layout6, "0110011");
    EXPECT_EQ(FindInstruction(table, "AND"), 4);
}

// The first load fills two entries and the second only one, with fewer fields. Nothing of the old
// contents may remain: neither entry Y nor the "1" and the comment that entry 1 held before.
TEST(LoadInstructionSet, LoadingAgainStartsFromEntryOne) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    LoadInstructionSet(table, {"A # X # NO # 1 // one", "A # Y # NO"}, messages);
    LoadInstructionSet(table, {"A # Z # R"}, messages);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(FindInstruction(table, "Y"), 0);
    EXPECT_EQ(Entry(table, 1).mnemonic, "Z");
    EXPECT_EQ(Entry(table, 1).layout1, "");
    EXPECT_EQ(Entry(table, 1).comment, "");
}

// A ninth field ending in "11" means 4 bytes and anything else 2. So "0110011" gives 4 and "01"
// gives 2, as do the single "1" and the missing field, which are too short to end in "11".
TEST(EntryByteLength, DecidedByTheEndOfFieldNine) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    LoadInstructionSet(table,
                       {"A # ADD # R # # # # # # 0110011", "A # C.ADDI # CI # # # # # # 01",
                        "A # X # NO # # # # # # 1", "A # Y # NO"},
                       messages);
    EXPECT_EQ(EntryByteLength(table, 1), 4);
    EXPECT_EQ(EntryByteLength(table, 2), 2);
    EXPECT_EQ(EntryByteLength(table, 3), 2);
    EXPECT_EQ(EntryByteLength(table, 4), 2);
    // Numbers outside 1..count read an empty entry instead of memory past the table.
    EXPECT_EQ(Entry(table, 0).mnemonic, "");
    EXPECT_EQ(Entry(table, 5).mnemonic, "");
    // 151 lies beyond the capacity and not just beyond count; it reads as an empty entry, whose
    // length is 2.
    EXPECT_EQ(EntryByteLength(table, 151), 2);
}

}  // namespace
