// Code files at and past their limits: the reader's refusals and the loader's bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/machine/loader.h"
#include "test_machine.h"
#include "tests/support/repeat.h"

namespace machine {
namespace {

using testing::TestMachine;

using test_support::Repeat;

class CodeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("code_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& bytes) {
        const std::string path = (dir_ / "p.COD").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(CodeFile, LimitsOfWhatIsRead) {
    const std::string cyrillic = "ж";  // two bytes, one character
    const std::string tooLarge = "байт: " + std::to_string(MaxCodeFileBytes + 1);
    struct Case {
        const char* name;
        std::string bytes;
        size_t lines;         // read, when no error
        const char* refusal;  // part of the error
    } cases[] = {
        {"as many lines as allowed", Repeat("13\r\n", MaxCodeLines), MaxCodeLines, nullptr},
        {"one line more", Repeat("13\r\n", MaxCodeLines) + "13", 0, "слишком много строк (65537)"},
        {"a line as long as allowed", "#" + Repeat("1", MaxCodeLineChars - 1), 1, nullptr},
        {"one character more", "\r\n" + Repeat("1", MaxCodeLineChars + 1), 0,
         "строка 2 длиннее 65536 символов"},
        {"characters counted, not bytes", "#" + Repeat(cyrillic, MaxCodeLineChars - 1), 1, nullptr},
        // Tokens of a NUL and a letter, and of two letters of Windows-1251.
        {"NUL bytes and bytes that are not UTF-8", std::string("13 \0\xff\r\n\x80\x81", 9), 2,
         nullptr},
        {"a file too large to look at", Repeat("#\n", MaxCodeFileBytes / 2) + "\n", 0,
         tooLarge.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        std::vector<std::string> lines = {"kept"};
        std::string error;
        const bool read = ReadCodeFile(path, lines, error);
        EXPECT_EQ(read, c.refusal == nullptr) << error;
        if (c.refusal) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_NE(error.find(path), std::string::npos) << "the message names the file";
            EXPECT_EQ(lines, std::vector<std::string>{"kept"});
        } else {
            EXPECT_EQ(lines.size(), c.lines);
        }
    }
}

// A file that is no code file (a source, prose, a line of long tokens) is refused at its first
// line that is none of a code file's lines, naming it and saying where code files come from;
// every line the assembler writes, and the odd tokens the loader reads as it always has, pass.
TEST_F(CodeFile, LinesThatAreNoCodeAreRefused) {
    const std::string longToken = Repeat("AB", 500);
    struct Case {
        const char* name;
        std::string bytes;
        size_t line;        // the line refused; 0: the file is read
        std::string shown;  // what the message shows of it
    } cases[] = {
        {"a source file",
         "# Sum of 1 to 10\r\n        ADDI X5, X0, 10 # counter\r\nLOOP:   ADD X6, X6, X5\r\n", 2,
         "\"        ADDI X5, X0, 10 # counter\""},
        {"prose", "Это не программа.\r\n", 1, "\"Это не программа.\""},
        {"a line with a long token", "00 31 81 B3\r\n0031 81B3 # Line 2; PC=4\r\n", 2,
         "\"0031 81B3 # Line 2; PC=4\""},
        {"a very long line, cut", "00 13\r\n\r\n" + longToken, 3,
         "\"" + longToken.substr(0, 60) + "… (символов в строке: 1000)\""},
        {"a token of one character", "00 31 81 3\r\n", 1, "\"00 31 81 3\""},
        {"two blanks between tokens", "00  31\r\n", 1, "\"00  31\""},
        {"a blank after the last token", "00 31 \r\n", 1, "\"00 31 \""},
        {"a line of blanks", "00 13\r\n   \r\n", 2, "\"   \""},
        {"a comment without the blank before it", "00 00 00 13# x\r\n", 1, "\"00 00 00 13# x\""},
        {"a tab between tokens", "00\t13\r\n", 1, "\"00\uFFFD13\""},
        {"control characters made visible", std::string("\x01\x02\0 x", 5), 1,
         "\"\uFFFD\uFFFD\uFFFD x\""},
        {"the mark without a blank", "????00 31\r\n", 1, "\"????00 31\""},
        {"every line the assembler writes, and the odd tokens the loader reads",
         "00 31 81 B3 # Line 1; PC=0\r\n"
         "???? 00 00 00 13 # Line 2; PC=4\r\n"
         "???? # Line 3; PC=8\r\n"
         "45 01 # Line 4; PC=8\r\n"
         "# a comment line\r\n"
         " # a blank, then a comment\r\n"
         "\r\n"
         "#++\r\n"
         "3G ab b3 -1 ЖЖ\r\n"
         "12 34 # комментарий по-русски\r\n"
         "00 31 81 B3 00 00 00 13\r\n",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        std::vector<std::string> lines = {"kept"};
        std::string error;
        const bool read = ReadCodeFile(path, lines, error);
        EXPECT_EQ(read, c.line == 0) << error;
        if (c.line == 0) continue;
        EXPECT_EQ(error.rfind(path + ": строка " + std::to_string(c.line) +
                                  " не является строкой кода: " + c.shown + ".\n",
                              0),
                  0u)
            << error;
        EXPECT_NE(error.find("Такой файл пишет ассемблер"), std::string::npos) << error;
        EXPECT_EQ(lines, std::vector<std::string>{"kept"}) << "nothing is taken from the file";
    }
}

TEST_F(CodeFile, AFileThatCannotBeReadNamesItself) {
    std::vector<std::string> lines;
    std::string error;
    const std::string missing = (dir_ / "missing.COD").string();
    EXPECT_FALSE(ReadCodeFile(missing, lines, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(ReadCodeFile(dir_.string(), lines, error)) << "a folder";
}

TEST(LoadCodeBounds, NothingIsStoredPastTheEndOfRam) {
    struct Case {
        const char* name;
        std::vector<std::string> text;
        bool fits;
        uint8_t last;  // RAM[4095] afterwards
    } cases[] = {
        {"exactly 4096 bytes on one line", {Repeat("AB ", 4095) + "CD"}, true, 0xAB},
        {"4097 bytes on one line", {"77 " + Repeat("AB ", 4095) + "CD"}, false, 0xAB},
        {"1024 words, then one byte",
         [] {
             std::vector<std::string> t(1024, "11 22 33 44");
             t.push_back("55");
             return t;
         }(),
         false, 0x11},
        {"a million tokens", {Repeat(" 12", 1000000)}, false, 0x12},
        {"a million lines", std::vector<std::string>(1000000, "01"), false, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        EXPECT_EQ(LoadCode(t.m, c.text), c.fits);
        EXPECT_EQ(t.m.RAM[4095], c.last);
        EXPECT_EQ(t.messages.boxes.size(), c.fits ? 0u : 1u);
        EXPECT_EQ(t.display.memoryRefreshes, 1);
    }
}

TEST(LoadCodeBounds, OddTokensStoreOneByteEach) {
    struct Case {
        std::string line;
        std::vector<uint8_t> bytes;  // from address 0
    } cases[] = {
        {"123456789ABCDEF", {0xEF}},           // one token: its last two characters
        {"FFFFFFFFFFFFFFFF 1", {0x01, 0xFF}},  // a 64-bit extreme as one token
        {"-1", {0x01}},                        // the sign counts as 0
        {"   ", {0x00}},  // blanks alone: one byte of two blanks, then too little left
        {std::string("1\0"
                     "2",
                     3),
         {0x02}},                 // a NUL character counts as 0
        {"Ф1 ЖЖ", {0x00, 0x01}},  // letters count as 0, by character
    };
    for (const Case& c : cases) {
        TestMachine t;
        t.m.RAM.fill(0xEE);
        EXPECT_TRUE(LoadCode(t.m, {c.line}));
        for (size_t a = 0; a < c.bytes.size(); ++a)
            EXPECT_EQ(t.m.RAM[a], c.bytes[a]) << c.line << " address " << a;
        EXPECT_EQ(t.m.RAM[c.bytes.size()], 0xEE) << c.line;
    }
}

}  // namespace
}  // namespace machine
