// The translation's texts in both languages: none missing, and an English translation whose
// error blocks, boxes and table headings hold no Russian.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"
#include "recording_window.h"

namespace translation {
namespace {

// In UTF-8 the lead bytes D0 to D3 cover U+0400 to U+04FF, the Cyrillic block, and continuation
// bytes stay below C0, so one byte is enough to decide. The cast matters where char is signed:
// such bytes would be negative and never match.
bool HasCyrillic(std::string_view s) {
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xD0 && b <= 0xD3) return true;
    }
    return false;
}

// Collects the places a text leaves for values: "@" and "%1" to "%9". Being a set, it ignores
// order and repeats, so a translation may move its marks about. A percent sign at the end or
// before another character is plain text: "50% @" gives only "@".
std::set<std::string> Marks(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '@') found.insert("@");
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(std::string(text.substr(i, 2)));
    }
    return found;
}

// Text ids run from 0 up to but not including TextId::Count, message ids from 1 up to and
// including MessageCount. Equal marks matter because values are filled in by number: a mark
// missing from one language would drop its value there.
TEST(TranslationTexts, EveryTextAndMessageExistsInBothLanguages) {
    for (int k = 0; k < static_cast<int>(TextId::Count); ++k) {
        const auto id = static_cast<TextId>(k);
        const std::string_view ru = Text(Language::Russian, id);
        const std::string_view en = Text(Language::English, id);
        EXPECT_FALSE(ru.empty()) << k;
        EXPECT_FALSE(en.empty()) << k;
        EXPECT_FALSE(HasCyrillic(en)) << en;
        EXPECT_EQ(Marks(ru), Marks(en)) << en;
    }
    for (MessageId id = 1; id <= MessageCount; ++id) {
        EXPECT_FALSE(MessageText(Language::Russian, id).empty()) << id;
        EXPECT_FALSE(HasCyrillic(MessageText(Language::English, id))) << id;
        EXPECT_EQ(Marks(MessageText(Language::Russian, id)),
                  Marks(MessageText(Language::English, id)))
            << id;
    }
    // The end marker is not a text, and asking for it gives an empty string.
    EXPECT_EQ(Text(Language::Russian, TextId::Count), "");
}

// Values are not scanned again, so a value that itself reads "%2" stays as it is. A mark with no
// value given is left standing.
TEST(TranslationTexts, FillTextPutsEachValueInOnce) {
    EXPECT_EQ(FillText("%2 to %1", {"a", "b"}), "b to a");
    EXPECT_EQ(FillText("%1", {"%2"}), "%2");
    EXPECT_EQ(FillText("%1 %2", {"a"}), "a %2");
    EXPECT_EQ(FillText("50% @", {}), "50% @");
}

// An assembler with the shipped tables in one language. The language is set before the loads
// because the heading rows and message boxes they produce depend on it.
struct Session {
    TestAssembler t;
    std::vector<std::string> notes;
    explicit Session(Language language) {
        t.assembler.language = language;
        EXPECT_TRUE(LoadSubstitutionFile(t.assembler, SOURCE_DIR "/data/change.txt"));
        EXPECT_TRUE(LoadPseudoOpFile(t.assembler, SOURCE_DIR "/data/pseudo.txt"));
        std::vector<std::string> lines;
        std::string error;
        EXPECT_TRUE(common::ReadTextLines(SOURCE_DIR "/data/Instr_Set.txt", lines, error));
        // The instruction set loader is handed only a table, not the assembler, so it needs the
        // language as an argument.
        LoadInstructionSet(t.assembler.instructionSetTable, lines, notes, language);
    }
    bool Compile(const std::vector<std::string>& source) {
        t.SetSource(source);
        return FullCompilation(t.assembler);
    }
};

// Every kind of error block, a summary box after each pass, and the end without errors.
TEST(TranslationTexts, AnEnglishTranslationSpeaksOnlyEnglish) {
    Session s(Language::English);
    const std::vector<std::vector<std::string>> programs = {
        {"foo x1, x2"},        // pass 1
        {"l: nop", "l: nop"},  // pass 1
        {"addi x1, q2, 5", "addi x1, x2, 12z", "beq x1, x2, nowhere", "addi x1, x2",
         "c.lw x9, 4"},  // pass 2
        {"li t0, 9q"},   // preprocessing
    };
    // The error list is copied after each program because the window can clear it for the next
    // one. The boxes only ever grow, so they are added once, after the loop.
    std::vector<std::string> all;
    for (const auto& program : programs) {
        EXPECT_FALSE(s.Compile(program));
        all.insert(all.end(), s.t.window.errorList.begin(), s.t.window.errorList.end());
    }
    all.insert(all.end(), s.t.window.boxes.begin(), s.t.window.boxes.end());
    for (const std::string& line : all) EXPECT_FALSE(HasCyrillic(line)) << line;
    EXPECT_EQ(all[0], "Error in line 1:");
    EXPECT_NE(std::find(all.begin(), all.end(), "error: Error in operation mnemonics"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "no \"register name\" found"), all.end());
    EXPECT_EQ(s.t.assembler.substitutionTable.rows[0].replace, "REPLACE");
    EXPECT_EQ(s.t.assembler.pseudoOpTable.rows[0].name, "PSEUDO-OP");

    // The same session now compiles a correct line, which shows that the four failures before it
    // leave nothing behind that makes a later run fail.
    EXPECT_TRUE(s.Compile({"addi x1, x2, 5"}));
    EXPECT_EQ(s.t.window.errorList.back(), "No errors");
    // The code listing is the same file in either language.
    Session ru(Language::Russian);
    EXPECT_TRUE(ru.Compile({"addi x1, x2, 5"}));
    EXPECT_EQ(ru.t.window.errorList.back(), "Ошибок нет");
    EXPECT_EQ(ru.t.assembler.CodeListing, s.t.assembler.CodeListing);
}

TEST(TranslationTexts, TableReadingMessagesInEnglish) {
    TestAssembler t;
    t.assembler.language = Language::English;
    LoadPseudoOpTable(t.assembler, {"FOO RD=>ADDI @1, @4"});
    ASSERT_EQ(t.window.boxes.size(), 1u);
    EXPECT_EQ(t.window.boxes[0],
              "plain: pseudo.txt, line 1: \"@\" must be followed by the digit 1, 2 or 3; "
              "line skipped");
    std::vector<std::string> messages;
    // Ten separators make eleven fields, two more than an instruction line may hold.
    LoadInstructionSet(t.assembler.instructionSetTable, {"A#B#C#D#E#F#G#H#I#J#K"}, messages,
                       Language::English);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(
        messages[0],
        "Instr_Set.txt, line 1: 11 fields, an instruction line holds at most 9; line skipped");
    EXPECT_FALSE(LoadSubstitutionFile(t.assembler, "/nonexistent-folder/change.txt"));
    EXPECT_EQ(t.window.boxes.back(), "error: File not found");
    // The heading is in place, in English, although the file could not be read.
    EXPECT_EQ(t.assembler.substitutionTable.rows[0].find, "FIND");
}

}  // namespace
}  // namespace translation
