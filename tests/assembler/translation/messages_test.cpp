/*
 * Pins the message texts in both languages and what a call of ReportError does to an Assembler and
 * its window. The call takes the line number as text and looks that line up in the source, so the
 * source is loaded first wherever the quoted line matters. The block goes to ErrorList and to the
 * window, while the error flag, the first error line and the last text are kept beside it.
 * Repeated calls on one assembler add blocks, so tables of cases use a fresh assembler for each
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "recording_window.h"

namespace translation {
namespace {

using Lines = std::vector<std::string>;

TEST(MessageText, BothLanguages) {
    struct Case {
        MessageId id;
        std::string english;
        std::string russian;
    };
    const Case cases[] = {
        {1, "operation @ not found", "операция @ не найдена"},
        {2, "Error in operation mnemonics", "Ошибки в мнемонике операций"},
        {3, "Error in operands", "Ошибки в операндах"},
        {4, "invalid register name @", "недопустимое имя регистра @"},
        {5, "invalid const: @", "недопустимая const: @"},
        {6, "incorrect branch to @", "неправильный переход на @"},
        {7, "no @ found", "не найдено: @"},
        {8, "@ operands expected", "ожидалось @ операнда"},
        {9, "label @ already defined", "метка @ уже определена"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageText(Language::English, c.id), c.english) << c.id;
        EXPECT_EQ(MessageText(Language::Russian, c.id), c.russian) << c.id;
    }
    // The ids run from 1 to 9; the neighbours on both sides give an empty string.
    EXPECT_EQ(MessageText(Language::Russian, 0), "");
    EXPECT_EQ(MessageText(Language::Russian, 10), "");
}

class ReportErrorTest : public ::testing::Test {
  protected:
    TestAssembler t;
    // Refers to a member of t, so t has to be declared first: members are initialised in
    // declaration order.
    Assembler& a = t.assembler;
};

TEST_F(ReportErrorTest, WritesTheBlockWithTheLineAsTyped) {
    t.SetSource({"", "", "", "", "", "", "  li t0, 12z"});
    ReportError(a, "12Z", "7", 5);

    const Lines block = {"Ошибка в строке 7:", "  li t0, 12z", "недопустимая const: \"12Z\"",
                         "----------"};
    EXPECT_EQ(a.ErrorList, block);
    EXPECT_EQ(t.window.errorList, block);
    EXPECT_TRUE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, 7);
    // The same lines joined by single backslashes, without the closing dashes.
    EXPECT_EQ(a.LastErrorText, "Ошибка в строке 7:\\  li t0, 12z\\недопустимая const: \"12Z\"");
    EXPECT_TRUE(t.window.errorLineEnabled);
    EXPECT_EQ(t.window.goToLines, std::vector<int>{7});
}

TEST_F(ReportErrorTest, PlaceholderAndBackslashes) {
    struct Case {
        std::string sourceLine;
        std::string piece;
        MessageId id;
        Lines block;
    };
    // A backslash in the source line also splits it, so the second case has five entries instead
    // of four. An empty piece keeps its quotes, and message 2 has no @ to fill.
    const std::vector<Case> cases = {
        {"li x5", "", 5, {"Ошибка в строке 1:", "li x5", "недопустимая const: \"\"", "----------"}},
        {"lw x1, 0(x2) \\ x",
         "3",
         8,
         {"Ошибка в строке 1:", "lw x1, 0(x2) ", " x", "ожидалось \"3\" операнда", "----------"}},
        {"foo", "", 2, {"Ошибка в строке 1:", "foo", "Ошибки в мнемонике операций", "----------"}},
    };
    for (const Case& c : cases) {
        TestAssembler fresh;
        fresh.SetSource({c.sourceLine});
        ReportError(fresh.assembler, c.piece, "1", c.id);
        EXPECT_EQ(fresh.assembler.ErrorList, c.block) << c.sourceLine;
    }
}

TEST_F(ReportErrorTest, FirstErrorLineStaysAtTheFirstReport) {
    t.SetSource(Lines(10, "x"));
    ReportError(a, "FOO", "9", 1);
    ReportError(a, "BAR", "4", 1);
    // The first report wins, not the smallest number, and the second report sends the window to 9
    // again.
    EXPECT_EQ(a.FirstErrorLine, 9);
    EXPECT_EQ(t.window.goToLines, (std::vector<int>{9, 9}));
    EXPECT_EQ(a.ErrorList.size(), 8u);
    EXPECT_EQ(a.ErrorList[6], "операция \"BAR\" не найдена");
    EXPECT_EQ(a.LastErrorText, "Ошибка в строке 4:\\x\\операция \"BAR\" не найдена");
}

TEST_F(ReportErrorTest, EnglishTexts) {
    a.language = Language::English;
    t.SetSource({"add x1, x2, y"});
    ReportError(a, "Y", "1", 4);
    EXPECT_EQ(a.ErrorList[2], "invalid register name \"Y\"");
    // The block's heading follows the language too.
    EXPECT_EQ(a.ErrorList[0], "Error in line 1:");
}

TEST_F(ReportErrorTest, LineNumberThatNamesNoLine) {
    // Texts that are no usable number leave -1; 5 is stored although the source has one line.
    for (const char* number : {"-1", "", "12X", "99999999999", "5"}) {
        TestAssembler fresh;
        fresh.SetSource({"a"});
        ReportError(fresh.assembler, "P", number, 6);
        // The std::string makes this compare characters instead of pointers.
        EXPECT_EQ(fresh.assembler.FirstErrorLine, number == std::string("5") ? 5 : -1) << number;
        EXPECT_EQ(fresh.assembler.ErrorList[0], std::string("Ошибка в строке ") + number + ":");
        EXPECT_EQ(fresh.assembler.ErrorList[1], "") << number;
        EXPECT_TRUE(fresh.assembler.ErrorFlag);
    }
}

TEST(ReportErrorWithoutWindow, RunsOnTheNullWindow) {
    Assembler a;
    ReportError(a, "X", "3", 1);
    EXPECT_EQ(a.ErrorList,
              (Lines{"Ошибка в строке 3:", "", "операция \"X\" не найдена", "----------"}));
}

}  // namespace
}  // namespace translation
