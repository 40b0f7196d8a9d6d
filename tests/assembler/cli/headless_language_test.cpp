// Both headless commands with --lang: a whole session in English (translate with errors, then
// without, run, a fault, a file that is no code, the report, usage errors, help) shows no
// Russian, --lang ru shows the same session in Russian, and the files written are the same
// whatever the language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/examples.h"

namespace {

namespace fs = std::filesystem;

const std::string kQuillet = QUILLET_CLI;
const std::string kOrvanta = ORVANTA_CLI;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples";
const std::string kData = std::string(SOURCE_DIR) + "/data";

bool HasCyrillic(const std::string& s) {
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xD0 && b <= 0xD3) return true;
    }
    return false;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HeadlessLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = examples::TempDir("headless_language_test") + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // One session with `lang` ("" for none): everything both commands print, and the files
    // they write, in a folder of its own.
    struct Session {
        std::string printed;
        std::string code;    // the code file of the good program
        std::string report;  // the report file, as written
    };
    Session Run(const std::string& lang) {
        const std::string flag = lang.empty() ? "" : " --lang " + lang;
        const std::string d = dir_ + "/" + (lang.empty() ? "none" : lang);
        fs::create_directories(d);
        const auto write = [&](const std::string& name, const std::string& text) {
            std::ofstream(d + "/" + name, std::ios::binary) << text;
            return d + "/" + name;
        };
        const std::string bad = write("bad.ASM", "foo x1, x2\r\n");
        const std::string bad2 = write("bad2.ASM", "addi x1, q2, 5\r\nc.lw x9, 4\r\n");
        const std::string good = write("good.ASM", "addi x1, x0, 5\r\nbeq x1, x0, 8\r\nebreak\r\n");
        const std::string prose = write("prose.COD", "00 00 00 13\r\nthis is no code\r\n");
        const std::string invalid = write("invalid.COD", "FF FF FF FF\r\n");
        const std::string li = write("li.ASM", "li t0, 9q\r\n");
        Session s;
        const std::vector<std::string> commands = {
            kQuillet + flag + " --tables " + kData + " " + bad + " " + bad2 + " " + li,
            kQuillet + flag + " --tables " + kData + " --preprocessed --pass1 " + good,
            kQuillet + flag + " --tables " + kData + " --nonsense " + good,
            kQuillet + flag + " --help",
            kOrvanta + flag + " --report " + d + "/report.txt " + d + "/good.COD " + kExamples +
                "/fault.COD " + invalid + " " + prose,
            kOrvanta + flag + " --report - --report-limit 300 " + kExamples + "/sum.COD",
            kOrvanta + flag + " --json " + kExamples + "/fault.COD",
            kOrvanta + flag + " --max-cycles x " + d + "/good.COD",
            kOrvanta + flag + " --help",
        };
        for (const std::string& command : commands) {
            s.printed += examples::RunCommand(command + " 2>&1").out;
        }
        s.code = ReadBytes(d + "/good.COD");
        s.report = ReadBytes(d + "/report.txt");
        // The report names each file; only the folder differs between the sessions.
        for (size_t at; (at = s.report.find(d)) != std::string::npos;)
            s.report.replace(at, d.size(), "DIR");
        return s;
    }
    std::string dir_;
};

TEST_F(HeadlessLanguage, EnglishSessionHasNoRussianAndWritesTheSameFiles) {
    const Session en = Run("en");
    const Session none = Run("");
    const Session ru = Run("ru");

    EXPECT_FALSE(HasCyrillic(en.printed)) << en.printed;
    EXPECT_FALSE(HasCyrillic(en.report)) << en.report;  // Windows-1251 would show as C0..FF
    for (const char* expected :
         {"Error in line 1:", "operation \"FOO\" not found", "error: Error in operation mnemonics",
          "no \"register name\" found", "invalid const: \"9Q\"",
          "state: AbnormalEnd: out of memory!", "state: AbnormalEnd: invalid instruction code",
          "not a code line", "Instruction execution report", "end of the report cut",
          "unknown option --nonsense", "--lang ru|en"}) {
        EXPECT_NE(en.printed.find(expected), std::string::npos) << expected << "\n" << en.printed;
    }
    EXPECT_NE(en.report.find("Instruction execution report\r\n"), std::string::npos);
    EXPECT_NE(en.report.find("##### core 0: invalid instruction code\r\n"), std::string::npos);
    EXPECT_NE(en.report.find("\r\nno jump\r\n"), std::string::npos);

    // Russian: the machine's and the translation's texts as without --lang, the command's own
    // texts Russian too.
    for (const char* expected :
         {"Ошибка в строке 1:", "Ошибки в мнемонике операций", "не найдено: \"имя регистра\"",
          "неверный код инструкции", "не является строкой кода", "вызов: quillet-cli",
          "вызов: orvanta-cli", "неизвестный параметр --nonsense", "состояние: "}) {
        EXPECT_NE(ru.printed.find(expected), std::string::npos) << expected << "\n" << ru.printed;
    }
    EXPECT_NE(none.printed.find("Ошибка в строке 1:"), std::string::npos);
    EXPECT_NE(none.printed.find("usage: quillet-cli"), std::string::npos);
    EXPECT_EQ(none.report, ru.report);

    // Files stay as they are whatever the language.
    ASSERT_FALSE(en.code.empty());
    EXPECT_EQ(en.code, none.code);
    EXPECT_EQ(ru.code, none.code);
    EXPECT_NE(en.code.find("# Line 1; PC=0"), std::string::npos) << en.code;
}

TEST_F(HeadlessLanguage, AnUnknownLanguageIsAUsageError) {
    const std::string good = Write("good.ASM", "addi x1, x0, 5\r\n");
    for (const std::string& cli : {kQuillet, kOrvanta}) {
        const auto run = examples::RunCommand(cli + " --lang de " + good + " 2>&1");
        EXPECT_EQ(run.status, 2) << cli;
        EXPECT_NE(run.out.find("--lang takes ru or en, not \"de\""), std::string::npos) << run.out;
        EXPECT_EQ(examples::RunCommand(cli + " " + good + " --lang 2>&1").status, 2) << cli;
    }
}

}  // namespace
