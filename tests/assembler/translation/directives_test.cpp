// Sections and data as the code file carries them: the data after the code at the next
// multiple of 16, each data line marked for the simulator with its kind, the labels of the data
// at their final addresses, the directives and strings shown as written, and what a second
// compilation of the same assembler keeps (nothing of the first one's .equ names).
#include <gtest/gtest.h>

#include <sstream>

#include "assembler/translation/assembler.h"
#include "assembler/translation/literals.h"
#include "shipped_compile.h"

namespace {

using namespace translation;
using translation_test::CompileWithShippedTables;

struct ShippedAssembler {
    TestAssembler t;
    ShippedAssembler() {
        Assembler& a = t.assembler;
        EXPECT_TRUE(LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt"));
        EXPECT_TRUE(LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt"));
        std::vector<std::string> lines, notes;
        std::string error;
        EXPECT_TRUE(common::ReadTextLines(SOURCE_DIR "/data/Instr_Set.txt", lines, error));
        LoadInstructionSet(a.instructionSetTable, lines, notes);
    }
    bool Compile(const std::vector<std::string>& source) {
        t.SetSource(source);
        return FullCompilation(t.assembler);
    }
};

TEST(Directives, DataLinesFollowTheCodeAtTheNextMultipleOf16WithTheirMark) {
    const auto c = CompileWithShippedTables({
        "  .data",
        "msg: .string \"Hi!\"",        // line 2
        "w:   .word 0x11223344, msg",  // line 3
        "h:   .half -2",
        "  .text",
        "  la a0, msg",  // line 6: 8 bytes of code, then 8 bytes of filling
        "  .data",
        "b:   .byte 1, 2, 3, 4, 5",
    });
    ASSERT_TRUE(c.success) << (c.messages.empty() ? "" : c.messages[0]);
    const std::vector<std::string> expected = {
        "00 00 05 17 # Line 6; PC=0",
        "01 05 05 13 # Line 6; PC=4",
        "00 00 00 00 # Line 2; PC=8; data .zero",
        "00 00 00 00 # Line 2; PC=12; data .zero",
        "00 21 69 48 # Line 2; PC=16; data .ascii",
        "11 22 33 44 # Line 3; PC=20; data .word",
        "00 00 00 10 # Line 3; PC=24; data .word",
        "FF FE # Line 4; PC=28; data .half",
        "02 01 # Line 8; PC=30; data .byte",
        "05 04 03 # Line 8; PC=32; data .byte",
    };
    EXPECT_EQ(c.listing, expected);
}

TEST(Directives, LabelsOfDataHaveTheirFinalAddressesAndDirectivesShowAsWritten) {
    ShippedAssembler s;
    ASSERT_TRUE(s.Compile(
        {"  .data", "text: .ascii \"a#b: c\"", "  .text", "start: ecall", "  .equ N, 4*3"}));
    const LabelTable& labels = s.t.assembler.labelTable;
    ASSERT_EQ(labels.count, 2);
    EXPECT_EQ(labels.entries[0].name, "TEXT");
    EXPECT_EQ(labels.entries[0].address, 16);
    EXPECT_EQ(labels.entries[1].name, "START");
    EXPECT_EQ(labels.entries[1].address, 0);
    // The string keeps its case; "#" and ":" are written so that no later step takes them for a
    // comment or a label.
    const auto& pre = s.t.assembler.PreprocessedText;
    ASSERT_EQ(pre.size(), 5u);
    EXPECT_EQ(pre[1], "TEXT:.ASCII \"a\\043b\\072 c\" # Line 2");
    EXPECT_EQ(pre[4], ".EQU N, 4*3 # Line 5");
    EXPECT_EQ(s.t.assembler.Pass1Text[0], ".ASCII \"a\\043b\\072 c\" # Line 2; PC=16");
}

TEST(Directives, ASecondCompilationForgetsTheFirstOnesConstants) {
    ShippedAssembler s;
    EXPECT_TRUE(s.Compile({"  .equ N, 5", "  addi a0, a0, N"}));
    EXPECT_FALSE(s.Compile({"  addi a0, a0, N"}));
}

// A source read as Windows-1251 has its strings' characters emitted as the file's own bytes,
// as GNU as emits them; a UTF-8 source keeps its UTF-8. Escapes give their bytes either way, and
// a character Windows-1251 has no byte for (typed into such a source since) keeps its UTF-8.
TEST(Directives, StringsOfAWindows1251SourceAreItsOwnBytes) {
    struct Case {
        const char* line;
        bool cp1251;
        std::string bytes;  // the data bytes, lowest address first
    };
    const Case cases[] = {
        {".ascii \"Ёж\"", true, "\xA8\xE6"},
        {".ascii \"Ёж\"", false, "\xD0\x81\xD0\xB6"},
        {".ascii \"я\\x41\\303\"", true, "\xFF\x41\xC3"},
        {".ascii \"я\\x41\\303\"", false, "\xD1\x8F\x41\xC3"},
        {".ascii \"日\"", true, "\xE6\x97\xA5"},
        {".string \"№#:\"", true, std::string("\xB9#:\0", 4)},
    };
    for (const Case& c : cases) {
        ShippedAssembler s;
        s.t.assembler.sourceCp1251 = c.cp1251;
        ASSERT_TRUE(s.Compile({".data", c.line})) << c.line;
        std::string bytes;
        for (const std::string& line : s.t.assembler.CodeListing) {
            if (line.find("data .zero") != std::string::npos) continue;
            std::vector<std::string> pairs;
            std::istringstream tokens(line.substr(0, line.find('#')));
            for (std::string pair; tokens >> pair;) pairs.push_back(pair);
            for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
                bytes += static_cast<char>(std::stoi(*it, nullptr, 16));
        }
        EXPECT_EQ(bytes, c.bytes) << c.line << (c.cp1251 ? " (Windows-1251)" : " (UTF-8)");
        // The preprocessed line stays readable text: the code page's bytes are written octal.
        if (c.cp1251) EXPECT_TRUE(common::IsValidUtf8(s.t.assembler.PreprocessedText[1]));
    }
}

TEST(Directives, StringsAndCharactersReadTheirEscapes) {
    struct Case {
        const char* literal;
        std::string bytes;  // empty with ok false: refused
        bool ok;
    };
    const Case cases[] = {
        {"\"a\\n\\t\\\\\\\"\"", std::string("a\n\t\\\""), true},
        {"\"\\101\\x42\\0\"", std::string("AB\0", 3), true},
        {"\"\"", "", true},
        {"\"open", "", false},
        {"\"bad \\q\"", "", false},
        {"\"x\" y", "", false},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(StringBytes(c.literal, bytes), c.ok) << c.literal;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.literal;
            std::string again;
            EXPECT_TRUE(StringBytes(RewriteString(bytes), again));
            EXPECT_EQ(again, bytes) << RewriteString(bytes);
        }
    }
    // Character constants as GNU as reads them: '\0' is the digit 0.
    std::string line = "li a0, 'a' + '\\n' - '\\0' # ':'";
    std::string bad;
    EXPECT_TRUE(ReplaceCharacterConstants(line, bad));
    EXPECT_EQ(line, "li a0, 97 + 10 - 48 # 58");
    line = "li a0, 'ab'";
    EXPECT_FALSE(ReplaceCharacterConstants(line, bad));
    EXPECT_EQ(bad, "'ab'");
}

}  // namespace
