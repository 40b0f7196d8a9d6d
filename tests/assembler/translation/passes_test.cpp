// Pass 2, the listing and the full compilation: what the code listing, the error list, the
// boxes and the indicator show for good programs, for errors of each step, and across two
// compilations.
#include "assembler/translation/passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/translation/instruction_set.h"
#include "common/textfile.h"
#include "recording_window.h"

namespace {

using namespace translation;
using Lines = std::vector<std::string>;

TEST(ListingHex, PairsOfUpperCaseDigitsEachFollowedByABlank) {
    struct {
        const char* bits;
        const char* hex;
    } cases[] = {
        {"0000000 00101 00000 000 00101 0010011", "00 50 02 93 "},
        {"1111111111111111", "FF FF "},
        {"1010 1011 1100 1101", "AB CD "},
        {"??????1111111111", "03 FF "},  // "?" prints as 0
        {"101", "5"},                    // zeros in front up to a whole digit; no pair, no blank
        {"11111", "1F "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ListingHex(c.bits), c.hex) << c.bits;
}

// An assembler with the shipped tables.
class Compilation : public ::testing::Test {
  protected:
    TestAssembler t;
    Assembler& a = t.assembler;
    RecordingWindow& w = t.window;

    void SetUp() override {
        ASSERT_TRUE(LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt"));
        ASSERT_TRUE(LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt"));
        Lines lines;
        Lines notes;
        std::string error;
        ASSERT_TRUE(common::ReadTextLines(SOURCE_DIR "/data/Instr_Set.txt", lines, error));
        LoadInstructionSet(a.instructionSetTable, lines, notes);
        w.boxes.clear();
    }

    bool Compile(const Lines& source) {
        t.SetSource(source);
        w.boxes.clear();
        w.goToLines.clear();
        w.indicator.clear();
        w.labelClears = w.labelShows = 0;
        return FullCompilation(a);
    }

    std::string Number(const std::string& mnemonic) {
        return std::to_string(FindInstruction(a.instructionSetTable, mnemonic));
    }
};

TEST_F(Compilation, Pass2LineFramesTheEncodedBytesWithTheComment) {
    struct {
        std::string line;
        std::string result;
        std::string lineNumber;
        bool error;
    } cases[] = {
        {Number("ADDI") + " X5, X0, 5 # Line 3; PC=8", "00 50 02 93 # Line 3; PC=8", "3", false},
        {Number("ADD") + " X3, X3, X3 # LI 1 # Line 7; PC=4", "00 31 81 B3 # LI 1 # Line 7; PC=4",
         "7", false},
        // A fixed code ignores whatever operands the line has.
        {Number("ECALL") + " X1, X2 # Line 1; PC=0", "00 00 00 73 # Line 1; PC=0", "1", false},
        {Number("C.NOP") + "  # Line 2; PC=6", "00 01 # Line 2; PC=6", "2", false},
        // Without "PC=" digits there is no address, so a branch target is unusable.
        {Number("BEQ") + " X1, X2, -4 # Line 2", "00 20 80 63 # Line 2", "2", true},
        {Number("BEQ") + " X1, X2, -4 # Line 2; PC=12x", "00 20 80 63 # Line 2; PC=12x", "2", true},
        {Number("BEQ") + " X1, X2, -4 # Line 2; PC=12", "FE 20 8E E3 # Line 2; PC=12", "2", false},
        // A line without a blank comes back without its comment.
        {"17# Line 4; PC=0", "17", "4", false},
        {Number("ADDI") + " X5, X0, 5 ", "00 50 02 93 ", "-1", false},
    };
    for (const auto& c : cases) {
        a.LastErrorText.clear();
        EXPECT_EQ(Pass2Line(a, c.line), c.result) << c.line;
        EXPECT_EQ(a.CurrentLineNumber, c.lineNumber) << c.line;
        EXPECT_EQ(!a.LastErrorText.empty(), c.error) << c.line;
    }
}

TEST(Pass2Line, AnEntryNoEncoderKnowsGivesTheCommentAlone) {
    TestAssembler t;
    AddInstruction(t.assembler.instructionSetTable, "FOO", "ZZ", "0110011");
    EXPECT_EQ(Pass2Line(t.assembler, "1 X1, X2 # Line 1; PC=0"), "# Line 1; PC=0");
    EXPECT_TRUE(t.assembler.ErrorList.empty());
}

TEST_F(Compilation, AProgramWithLabelsPseudoOperationsLiAndACompressedLine) {
    EXPECT_TRUE(Compile({"start:", "  li t0, 100", "loop: addi t0, t0, -1", "  c.nop",
                         "  bnez t0, loop", "  ecall"}));
    EXPECT_EQ(a.CodeListing, (Lines{"06 40 02 93 # LI # Line 2; PC=0", "FF F2 82 93 # Line 3; PC=4",
                                    "00 01 # Line 4; PC=8", "FE 02 9D E3 # BNEZ  # Line 5; PC=10",
                                    "00 00 00 73 # Line 6; PC=14"}));
    EXPECT_EQ(w.codeListing, a.CodeListing);
    // The label-only line defines START at the next instruction's address.
    ASSERT_EQ(a.labelTable.count, 2);
    EXPECT_EQ(a.labelTable.entries[0].name, "START");
    EXPECT_EQ(a.labelTable.entries[0].address, 0);
    EXPECT_EQ(a.labelTable.entries[1].address, 4);
    EXPECT_EQ(a.ErrorList, Lines{"Ошибок нет"});
    EXPECT_EQ(w.errorList, Lines{"Ошибок нет"});
    EXPECT_EQ(w.indicator, std::vector<bool>{false});
    EXPECT_TRUE(w.boxes.empty());
    EXPECT_EQ(w.codeWindowShows, 1);
}

TEST_F(Compilation, AnEmptySourceIsASuccessWithEmptyTexts) {
    EXPECT_TRUE(Compile({"# only a comment", "", "   "}));
    EXPECT_TRUE(a.PreprocessedText.empty());
    EXPECT_TRUE(a.Pass1Text.empty());
    EXPECT_TRUE(a.CodeListing.empty());
    EXPECT_EQ(a.labelTable.count, 0);
    EXPECT_EQ(a.ErrorList, Lines{"Ошибок нет"});
    EXPECT_EQ(w.indicator, std::vector<bool>{false});
    EXPECT_TRUE(w.boxes.empty());
}

TEST_F(Compilation, APass1ErrorKeepsThePreviousListing) {
    ASSERT_TRUE(Compile({"addi x1, x0, 1", "ecall"}));
    const Lines previous = a.CodeListing;
    EXPECT_FALSE(Compile({"addi x1, x0, 1", "", "", "addi x1, x1, 1", "  frob x1", "ecall"}));
    EXPECT_EQ(a.CodeListing, previous);
    EXPECT_EQ(a.ErrorList, (Lines{"Ошибка в строке 5:", "  frob x1", "операция \"FROB\" не найдена",
                                  "----------"}));
    EXPECT_EQ(w.boxes, Lines{"error: Ошибки в мнемонике операций"});
    EXPECT_EQ(w.goToLines.back(), 5);
    EXPECT_EQ(a.FirstErrorLine, 5);
    EXPECT_TRUE(w.errorLineEnabled);
    EXPECT_EQ(w.indicator, std::vector<bool>{true});
    // The label grid is emptied, and its header and labels are shown only after a good pass 1.
    EXPECT_EQ(w.labelClears, 1);
    EXPECT_EQ(w.labelShows, 0);
    ASSERT_TRUE(Compile({"ecall"}));
    EXPECT_EQ(w.labelClears, 1);
    EXPECT_EQ(w.labelShows, 1);
}

TEST_F(Compilation, AnOperandErrorMarksItsLineAndTheRestIsKept) {
    EXPECT_FALSE(Compile({"addi x1, x0, 1", "add x5, x32, x1", "ecall"}));
    EXPECT_EQ(a.CodeListing,
              (Lines{"00 10 00 93 # Line 1; PC=0",
                     // rs1 -1 prints as 00001, rs2 keeps the 1 of line 1
                     "???? 00 10 82 B3 # Line 2; PC=4", "00 00 00 73 # Line 3; PC=8"}));
    EXPECT_EQ(w.boxes, Lines{"error: Ошибки в операндах"});
    EXPECT_EQ(a.FirstErrorLine, 2);
    EXPECT_EQ(w.indicator, std::vector<bool>{true});
    EXPECT_EQ(a.ErrorList.back(), "----------");
}

TEST_F(Compilation, AnLiConstantErrorFailsTheCompilation) {
    EXPECT_FALSE(Compile({"addi x1, x0, 1", "  li t0, 12z", "ecall"}));
    EXPECT_EQ(a.ErrorList, (Lines{"Ошибка в строке 2:", "  li t0, 12z",
                                  "недопустимая const: \"12Z\"", "----------"}));
    EXPECT_TRUE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, 2);
    EXPECT_TRUE(w.errorLineEnabled);
    EXPECT_EQ(w.goToLines.back(), 2);
    EXPECT_EQ(w.boxes, Lines{"error: Ошибки в операндах"});
    EXPECT_EQ(w.indicator, std::vector<bool>{true});
    // The LI is still translated, with the value 0.
    EXPECT_EQ(a.CodeListing[1], "00 00 02 93 # LI # Line 2; PC=4");

    // With an error of pass 2 after it, the first error line is still the LI's, one box.
    EXPECT_FALSE(Compile({"addi x1, x0, 1", "  li t0, 12z", "add x5, x32, x1"}));
    EXPECT_EQ(a.FirstErrorLine, 2);
    EXPECT_EQ(w.goToLines.back(), 2);
    EXPECT_EQ(w.boxes, Lines{"error: Ошибки в операндах"});
    EXPECT_EQ(a.ErrorList.size(), 8u);
}

TEST_F(Compilation, ACompilationAfterAFailedOneStartsClean) {
    EXPECT_FALSE(Compile({"frob"}));
    EXPECT_TRUE(Compile({"addi x1, x0, 1", "c.nop", "addi x1, x1, 1"}));
    EXPECT_EQ(a.CodeListing, (Lines{"00 10 00 93 # Line 1; PC=0", "00 01 # Line 2; PC=4",
                                    "00 10 80 93 # Line 3; PC=6"}));
    EXPECT_EQ(a.ErrorList, Lines{"Ошибок нет"});
    EXPECT_FALSE(a.ErrorFlag);
    EXPECT_EQ(a.FirstErrorLine, -1);
    EXPECT_FALSE(w.errorLineEnabled);
    EXPECT_EQ(w.indicator, std::vector<bool>{false});
}

// The simulator holds 4096 bytes: a program whose code and data end beyond them is translated
// whole and warned about, beside an error list that still says "Ошибок нет"; one that fails is
// not.
TEST_F(Compilation, CodeAndDataBeyondTheSimulatorsRamAreWrittenWithAWarning) {
    const auto nops = [](int count) { return Lines(static_cast<std::size_t>(count), "nop"); };
    const auto plus = [](Lines lines, const Lines& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    struct Case {
        const char* name;
        Lines source;
        bool success;
        int bytes;  // the size the warning names; 0 for no warning
    };
    const std::vector<Case> cases = {
        {"code filling the RAM", nops(1024), true, 0},
        {"one instruction more", nops(1025), true, 4100},
        {"one compressed instruction more", plus(nops(1024), {"c.nop"}), true, 4098},
        {"data after the code beyond it", plus(nops(1000), {".data", ".space 97"}), true, 4097},
        {"data ending at its last byte", plus(nops(1000), {".data", ".space 96"}), true, 0},
        {"a failing program", plus(nops(1100), {"frob"}), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compile(c.source), c.success) << c.name;
        EXPECT_EQ(w.indicator, std::vector<bool>{!c.success}) << c.name;
        EXPECT_EQ(w.boxes.empty(), c.success) << c.name;  // only a failure has its box
        if (c.bytes == 0) {
            EXPECT_TRUE(a.Warnings.empty()) << c.name;
            if (c.success) EXPECT_EQ(a.ErrorList, Lines{"Ошибок нет"}) << c.name;
            continue;
        }
        const std::string warning = "Внимание: код и данные занимают " + std::to_string(c.bytes) +
                                    " байт, больше памяти симулятора (4096 байт); файл кода "
                                    "записан, но целиком в симулятор не загрузится";
        EXPECT_EQ(a.Warnings, Lines{warning}) << c.name;
        EXPECT_EQ(a.ErrorList, Lines{"Ошибок нет"}) << c.name;
        EXPECT_EQ(w.errorList, a.ErrorList) << c.name;
        EXPECT_EQ(a.programBytes, c.bytes) << c.name;
        EXPECT_FALSE(a.CodeListing.empty()) << c.name;
    }

    a.language = Language::English;
    EXPECT_TRUE(Compile(nops(1025)));
    EXPECT_EQ(a.Warnings, Lines{"Warning: the code and data take 4100 bytes, more than the "
                                "simulator's memory (4096 bytes); the code file is written, but "
                                "it will not load whole into the simulator"});
    // A later translation that fits says nothing more.
    EXPECT_TRUE(Compile(nops(3)));
    EXPECT_TRUE(a.Warnings.empty());
    EXPECT_EQ(a.ErrorList, Lines{"No errors"});
}

}  // namespace
