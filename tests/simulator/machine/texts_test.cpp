// The machine's catalogs of texts: complete in both languages, and an English machine whose
// report, faults and messages hold no Russian.
#include "simulator/machine/texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "simulator/machine/loader.h"
#include "test_machine.h"

namespace machine {
namespace {

using testing::TestMachine;
using Lines = std::vector<std::string>;

bool HasCyrillic(std::string_view s) {
    // U+0400..U+04FF: UTF-8 lead bytes D0..D3.
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xD0 && b <= 0xD3) return true;
    }
    return false;
}

std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> found;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(std::string(text.substr(i, 2)));
    }
    return found;
}

TEST(MachineTexts, EveryTextExistsInBothLanguagesWithTheSamePlaceholders) {
    const auto russian = TextList(TextsFor(Language::Russian));
    const auto english = TextList(TextsFor(Language::English));
    for (size_t i = 0; i < russian.size(); ++i) {
        EXPECT_FALSE(russian[i].empty()) << "Russian text " << i;
        EXPECT_FALSE(english[i].empty()) << "English text " << i;
        EXPECT_FALSE(HasCyrillic(english[i])) << english[i];
        EXPECT_EQ(Placeholders(russian[i]), Placeholders(english[i])) << english[i];
    }
    // The state captions are literals the windows read as C strings.
    for (const auto language : {Language::Russian, Language::English}) {
        for (int s = 0; s < 5; ++s) {
            const auto caption = TextsFor(language).stateCaptions[static_cast<size_t>(s)];
            EXPECT_EQ(caption.data()[caption.size()], '\0');
        }
    }
}

TEST(MachineTexts, RussianIsTheDefaultAndKeepsTheKnownTexts) {
    const MachineTexts& ru = TextsFor(Language::Russian);
    EXPECT_EQ(ru.outOfMemory, kOutOfMemory);
    EXPECT_EQ(ru.wrongWidth, kWrongWidth);
    EXPECT_EQ(ru.invalidCode, kInvalidCode);
    Machine m;
    EXPECT_EQ(m.texts, &ru);
    EXPECT_EQ(&m.report.Texts(), &ru);
    EXPECT_STREQ(StateLookOf(CoreState::NoProgram).caption, "нет программы");
    EXPECT_STREQ(StateLookOf(CoreState::AbnormalEnd, TextsFor(Language::English)).caption,
                 "abnormal end");
    EXPECT_EQ(StateLookOf(CoreState::Running, TextsFor(Language::English)).rgb,
              StateLookOf(CoreState::Running).rgb);
}

TEST(MachineTexts, FillPutsTheValuesInOnce) {
    struct Case {
        std::string_view pattern;
        std::vector<std::string_view> values;
        std::string expected;
    } cases[] = {
        {"%1: line %2", {"a.COD", "7"}, "a.COD: line 7"},
        {"%2 before %1", {"x", "y"}, "y before x"},
        {"%1", {"50%2 off"}, "50%2 off"},  // a value is never read again
        {"%1 and %3", {"a"}, "a and %3"},  // a missing value leaves its mark
        {"100% sure %", {}, "100% sure %"},
    };
    for (const Case& c : cases) {
        std::string out;
        switch (c.values.size()) {
            case 0:
                out = Fill(c.pattern, {});
                break;
            case 1:
                out = Fill(c.pattern, {c.values[0]});
                break;
            default:
                out = Fill(c.pattern, {c.values[0], c.values[1]});
                break;
        }
        EXPECT_EQ(out, c.expected) << c.pattern;
    }
}

// A session in English: a jump, a branch not taken, a branch taken, then a word that is no
// instruction. Every line of the report, the fault and the state caption are English.
TEST(MachineTexts, AnEnglishMachineSpeaksOnlyEnglish) {
    TestMachine t;
    SetLanguage(t.m, Language::English);
    SetUpMachine(t.m);
    t.m.ClearFlag = false;  // keep every instruction's lines
    EXPECT_EQ(t.m.report.Lines(), Lines{"Instruction execution report"});
    RunProgram(t.m);
    EXPECT_EQ(t.messages.boxes, Lines{"warning: No program!"});

    t.Program({
        0x00500293,  // ADDI x5, x0, 5
        0x00028463,  // BEQ x5, x0, 8: not taken
        0x00000463,  // BEQ x0, x0, 8: taken, to 16
        0x00000013,  // skipped
        0xFFFFFFFF,  // no instruction
    });
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(t.m.ErrorText, "invalid instruction code");
    const Lines& lines = t.m.report.Lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Instruction execution report");
    EXPECT_EQ(lines[1], "PC=0000, instruction ADDI x5, x0, 5");
    EXPECT_EQ(lines[2], "operand1: 00 00 00 00 = 0");
    EXPECT_EQ(lines[3], "operand2: 00 00 00 05 = 5");
    EXPECT_EQ(lines[4], "result=00 00 00 05 = 5");
    std::string all;
    for (const std::string& line : lines) {
        EXPECT_FALSE(HasCyrillic(line)) << line;
        all += line + "\n";
    }
    EXPECT_NE(all.find("\nno jump\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\njump to address 0010 (PC+"), std::string::npos) << all;
    EXPECT_NE(all.find("\n##### core 0: invalid instruction code\n"), std::string::npos) << all;

    // Back to Russian: the next lines are today's again.
    SetLanguage(t.m, Language::Russian);
    t.Program({0x00500293});
    StepAll(t.m);
    EXPECT_EQ(t.m.report.Lines().back(), std::string(25, '='));
    EXPECT_EQ(t.m.report.Lines()[t.m.report.Lines().size() - 5],
              "PC=0000, инструкция ADDI x5, x0, 5");
}

TEST(MachineTexts, EnglishLoaderAndRunMessages) {
    TestMachine t;
    SetLanguage(t.m, Language::English);
    // More cores than the machine has.
    std::vector<std::string> prog;
    for (int core = 0; core < CoreCount; ++core) prog.insert(prog.end(), {"00 00 00 13", "#++"});
    EXPECT_FALSE(LoadCode(t.m, prog));
    // A program too large for RAM.
    EXPECT_FALSE(LoadCode(t.m, std::vector<std::string>(RamSize / 4 + 1, "00 00 00 13")));
    // A 64-bit instruction in 32-bit mode.
    t.Program({0x0000B283});  // LD x5, 0(x1)
    RunProgram(t.m);
    EXPECT_EQ(t.m.ErrorText, "wrong instruction width");
    ASSERT_EQ(t.messages.boxes.size(), 3u);
    EXPECT_EQ(t.messages.boxes[0], "error: Not enough cores for the program!");
    EXPECT_EQ(t.messages.boxes[1],
              "error: The program does not fit in RAM (4096 bytes): loading stopped at line 1025.");
    EXPECT_EQ(t.messages.boxes[2].rfind("error: 64-bit instruction in 32-bit mode\n", 0), 0u)
        << t.messages.boxes[2];

    // A file that is no code file.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("texts_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "p.COD").string();
    std::ofstream(path, std::ios::binary) << "00 00 00 13\naddi x1, x0, 1\n";
    std::vector<std::string> lines;
    std::string error;
    EXPECT_FALSE(ReadCodeFile(path, lines, error, TextsFor(Language::English)));
    EXPECT_EQ(
        error.rfind(path + ": line 2 is not a code line: \"addi x1, x0, 1\".\nA code file", 0), 0u)
        << error;
    EXPECT_FALSE(HasCyrillic(error)) << error;
    error.clear();
    EXPECT_FALSE(ReadCodeFile(path, lines, error));
    EXPECT_EQ(error.rfind(path + ": строка 2 не является строкой кода", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace machine
