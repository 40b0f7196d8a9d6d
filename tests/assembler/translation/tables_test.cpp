/*
 * Checks how the substitution and pseudo-operation tables are split from text lines, filled,
 * limited and reported. The row splitters are tried alone first; then lists of lines go through
 * the loaders into a TestAssembler, and the tests read the rows back from the assembler and the
 * messages from its RecordingWindow. Both tables keep their column headings in row 0, so data
 * starts at row 1 and count leaves the headings out. The last tests read from disk, under
 * SOURCE_DIR, and cover the shipped files and missing ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "recording_window.h"

namespace translation {
namespace {

using Lines = std::vector<std::string>;

// A line with no equals sign goes whole into replace and leaves find empty. Blanks around the sign
// are kept, so " SP = X2 " gives " SP " and " X2 ".
TEST(SubstitutionRowOf, CutsAtTheFirstEqualsSign) {
    struct Case {
        std::string line;
        std::string find;
        std::string replace;
    };
    const Case cases[] = {
        {"ZERO=X0", "ZERO", "X0"},     {"A=B=C", "A", "B=C"},
        {"NOEQUALS", "", "NOEQUALS"},  {"", "", ""},
        {" SP = X2 ", " SP ", " X2 "}, {"=X5", "", "X5"},
    };
    for (const Case& c : cases) {
        SubstitutionRow row = SubstitutionRowOf(c.line);
        EXPECT_EQ(row.find, c.find) << c.line;
        EXPECT_EQ(row.replace, c.replace) << c.line;
    }
}

// The name ends at the first blank, the text runs from there to the arrow, and the rule is what
// follows the arrow. Without a blank both name and text are empty, yet the rule is still found.
TEST(PseudoOpRowOf, NameTextAndRule) {
    struct Case {
        std::string line;
        std::string name;
        std::string text;
        std::string rule;
    };
    const Case cases[] = {
        {"MV RD, RS=>ADDI @1, @2, 0", "MV", "RD, RS", "ADDI @1, @2, 0"},
        {"NOP =>ADDI X0, X0, 0", "NOP", "", "ADDI X0, X0, 0"},
        {"MV RD=> ADDI @1", "MV", "RD", " ADDI @1"},
        {"NOBLANK=>X", "", "", "X"},
        {"MV RD", "MV", "", "V RD"},
        {"A=>B C", "A=>B", "", "B C"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        PseudoOpRow row = PseudoOpRowOf(c.line);
        EXPECT_EQ(row.name, c.name) << c.line;
        EXPECT_EQ(row.text, c.text) << c.line;
        EXPECT_EQ(row.rule, c.rule) << c.line;
    }
}

class TablesTest : public ::testing::Test {
  protected:
    // Must stay the first member: the references below bind to parts of it, and members are
    // initialised in the order they are declared.
    TestAssembler t;
    Assembler& a = t.assembler;
    SubstitutionTable& subs = t.assembler.substitutionTable;
    PseudoOpTable& pseudo = t.assembler.pseudoOpTable;
};

// Only Latin letters change case: "мой" comes back in lower case while "zero" becomes "ZERO".
TEST_F(TablesTest, SubstitutionRowsAreUpperCasedLatinOnly) {
    LoadSubstitutionTable(a, {"zero=x0", "мой=x1", "a=b=c"});
    ASSERT_EQ(subs.count, 3);
    EXPECT_EQ(subs.rows[0].find, "НАЙТИ");
    EXPECT_EQ(subs.rows[0].replace, "ЗАМЕНИТЬ");
    EXPECT_EQ(subs.rows[1].find, "ZERO");
    EXPECT_EQ(subs.rows[1].replace, "X0");
    EXPECT_EQ(subs.rows[2].find, "мой");
    EXPECT_EQ(subs.rows[3].replace, "B=C");
    EXPECT_EQ(t.window.substitutionShows, 1);
    EXPECT_TRUE(t.window.boxes.empty());
}

TEST_F(TablesTest, SubstitutionCapacity) {
    struct Case {
        int lines;
        int count;
        Lines boxes;
    };
    const Case cases[] = {
        {0, 0, {}},
        {40, 40, {}},
        {41, 40, {"plain: VocSize is too small!"}},
        {100, 40, {"plain: VocSize is too small!"}},
    };
    for (const Case& c : cases) {
        // A new assembler for each case, because the window keeps its boxes and an earlier case's
        // message would be counted again.
        TestAssembler fresh;
        Lines lines;
        for (int i = 1; i <= c.lines; ++i) lines.push_back("R" + std::to_string(i) + "=X1");
        LoadSubstitutionTable(fresh.assembler, lines);
        const SubstitutionTable& table = fresh.assembler.substitutionTable;
        EXPECT_EQ(table.count, c.count) << c.lines;
        EXPECT_EQ(fresh.window.boxes, c.boxes) << c.lines;
        if (c.count > 0) {
            EXPECT_EQ(table.rows[c.count].find, "R" + std::to_string(c.count));
        }
    }
}

// The loader puts its own LI row in row 1, ahead of the given lines, so one line gives a count of
// 2 and lands in row 2.
TEST_F(TablesTest, PseudoOpTableKeepsHeaderAndLIRows) {
    LoadPseudoOpTable(a, {"mv rd, rs=>addi @1, @2, 0"});
    ASSERT_EQ(pseudo.count, 2);
    EXPECT_EQ(pseudo.rows[0].name, "ПСЕВ.ОП.");
    EXPECT_EQ(pseudo.rows[0].text, "ТЕКСТ");
    EXPECT_EQ(pseudo.rows[0].rule, "ПРАВИЛО");
    EXPECT_EQ(pseudo.rows[1].name, "LI");
    EXPECT_EQ(pseudo.rows[1].text, "RD, const");
    EXPECT_EQ(pseudo.rows[1].rule, "F(const)");
    EXPECT_EQ(pseudo.rows[2].name, "MV");
    EXPECT_EQ(pseudo.rows[2].rule, "ADDI @1, @2, 0");
    EXPECT_EQ(t.window.pseudoOpShows, 1);

    TestAssembler empty;
    LoadPseudoOpTable(empty.assembler, {});
    EXPECT_EQ(empty.assembler.pseudoOpTable.count, 1);
    EXPECT_TRUE(empty.window.boxes.empty());
}

TEST_F(TablesTest, PseudoOpCapacity) {
    struct Case {
        int lines;
        int count;
        Lines boxes;
    };
    // The LI row takes one of the 50 places, so 49 lines fit and P49 is the last row kept; the
    // 50th line brings the box.
    const Case cases[] = {
        {49, 50, {}},
        {50, 50, {"plain: PseudoSize is too small!"}},
        {80, 50, {"plain: PseudoSize is too small!"}},
    };
    for (const Case& c : cases) {
        TestAssembler fresh;
        Lines lines;
        for (int i = 1; i <= c.lines; ++i) lines.push_back("P" + std::to_string(i) + " =>NOP");
        LoadPseudoOpTable(fresh.assembler, lines);
        const PseudoOpTable& table = fresh.assembler.pseudoOpTable;
        EXPECT_EQ(table.count, c.count) << c.lines;
        EXPECT_EQ(table.rows[50].name, "P49") << c.lines;
        EXPECT_EQ(fresh.window.boxes, c.boxes) << c.lines;
    }
}

TEST_F(TablesTest, RuleWithAStrayAtSignIsRefusedByLine) {
    LoadPseudoOpTable(a, {"MV RD, RS=>ADDI @1, @2, 0", "BAD RD=>ADDI @4, X0, 0", "END RD=>X @",
                          "MAIL =>X@Y", "OK =>ADDI X0, X0, 0"});
    // LI, MV and OK: a refused line leaves no gap, so OK moves up to row 3, while the boxes still
    // number the lines as they were given.
    ASSERT_EQ(pseudo.count, 3);
    EXPECT_EQ(pseudo.rows[2].name, "MV");
    EXPECT_EQ(pseudo.rows[3].name, "OK");
    ASSERT_EQ(t.window.boxes.size(), 3u);
    EXPECT_NE(t.window.boxes[0].find("строка 2"), std::string::npos) << t.window.boxes[0];
    EXPECT_NE(t.window.boxes[1].find("строка 3"), std::string::npos) << t.window.boxes[1];
    EXPECT_NE(t.window.boxes[2].find("строка 4"), std::string::npos) << t.window.boxes[2];
    EXPECT_NE(t.window.boxes[0].find("pseudo.txt"), std::string::npos);
}

TEST_F(TablesTest, AMillionRefusedRulesAskForElevenBoxes) {
    std::vector<std::string> lines(1000000, "BAD =>@");
    lines.push_back("OK =>ADDI X0, X0, 0");
    LoadPseudoOpTable(a, lines);
    ASSERT_EQ(pseudo.count, 2);
    EXPECT_EQ(pseudo.rows[2].name, "OK");
    // Ten boxes for single lines and one that sums up the rest: 1000000 - 10 = 999990.
    ASSERT_EQ(t.window.boxes.size(), 11u);
    EXPECT_NE(t.window.boxes[9].find("строка 10:"), std::string::npos) << t.window.boxes[9];
    EXPECT_EQ(t.window.boxes[10],
              "plain: pseudo.txt: пропущено еще строк с той же ошибкой: 999990");
}

TEST_F(TablesTest, ShippedFilesLoadWithoutMessage) {
    ASSERT_TRUE(LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt"));
    ASSERT_TRUE(LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt"));
    EXPECT_TRUE(t.window.boxes.empty());
    EXPECT_EQ(subs.count, 33);
    EXPECT_EQ(pseudo.count, 24);
    for (int k = 1; k <= subs.count; ++k) {
        EXPECT_FALSE(subs.rows[k].find.empty()) << k;
        // Reading index 0 of an empty string gives a null character, so an empty replacement fails
        // here without reading out of bounds.
        EXPECT_EQ(subs.rows[k].replace[0], 'X') << k;
    }
}

TEST_F(TablesTest, MissingFile) {
    EXPECT_FALSE(LoadSubstitutionFile(a, SOURCE_DIR "/data/no-such-change.txt"));
    EXPECT_EQ(subs.count, 0);
    EXPECT_FALSE(LoadPseudoOpFile(a, SOURCE_DIR "/data/no-such-pseudo.txt"));
    // A failed load still leaves the LI row in place, so the count is 1 and not 0.
    EXPECT_EQ(pseudo.count, 1);
    EXPECT_EQ(pseudo.rows[1].name, "LI");
    EXPECT_EQ(t.window.boxes, (Lines{"error: File not found", "error: File not found"}));
}

}  // namespace
}  // namespace translation
