#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/examples.h"

namespace {

const std::string kCli = ORVANTA_CLI;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples";

std::string TempDir() {
    return examples::TempDir("orvanta_cli_test");
}

std::string WriteCod(const std::string& name, const std::string& text) {
    const std::string path = TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(OrvantaCli, EveryExampleEndsWithItsExpectedRegisters) {
    const auto all = examples::Load(kExamples);
    ASSERT_FALSE(all.empty());
    for (const auto& e : all) {
        SCOPED_TRACE(e.name);
        const auto run = examples::RunCommand(kCli + " --json" + e.options + " " + e.codPath);
        const auto final = examples::ParseJson(run.out);
        EXPECT_EQ(final.state, e.state);
        EXPECT_EQ(final.error, e.error);
        EXPECT_EQ(run.status, e.state == "NormalEnd" ? 0 : 1);
        ASSERT_EQ(final.regs.size(), 32u) << run.out;
        EXPECT_EQ(final.regs[0], 0);
        for (const auto& [name, value] : e.values) {
            if (name == "pc") {
                EXPECT_EQ(final.pc, value);
            } else {
                EXPECT_EQ(final.regs[std::stoul(name.substr(1))], value) << name;
            }
        }
    }
}

TEST(OrvantaCli, ExitStatusesAndMessages) {
    const std::string loop = WriteCod("loop.COD", "00 12 82 93\r\nFF DF F0 6F\r\n");
    struct Case {
        std::string args;
        int status;
        std::string out;  // a piece of standard output (or of standard error, with 2>&1)
    } cases[] = {
        {"", 2, "usage: orvanta-cli"},
        {"--bogus x.COD", 2, "unknown option --bogus"},
        {"--max-cycles -5 x.COD", 2, "--max-cycles needs a positive whole number"},
        {"--max-cycles 99999999999999999999999 x.COD", 2, "--max-cycles needs"},
        {"/no/such/file.COD", 2, "/no/such/file.COD"},
        {TempDir(), 2, TempDir()},
        {"--max-cycles 1000 --json " + loop, 3, "\"state\": \"AbnormalEnd\""},
        {"--max-cycles 1000 --json " + loop, 3, "\"regs\": [0, 0, 0, 0, 0, 500,"},
        {"--max-cycles 1000 " + loop, 3, "stopped after 1000 cycles"},
        {WriteCod("ld.COD", "00 01 32 83\r\n"), 1,
         "64-битная инструкция в 32-битном режиме\nLD x5, 0(x2)"},
        {WriteCod("sep.COD", "00 00 00 73\r\n#++\r\n"), 0, "error: Не хватило ядер для программы!"},
        {WriteCod("empty.COD", ""), 1, "state: AbnormalEnd: неверный код инструкции"},
    };
    for (const auto& c : cases) {
        const auto run = examples::RunCommand(kCli + " " + c.args + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.args << "\n" << run.out;
    }
}

TEST(OrvantaCli, ReportFileHoldsEveryInstructionInWindows1251) {
    const std::string report = TempDir() + "/report.txt";
    const auto run =
        examples::RunCommand(kCli + " --report " + report + " " + kExamples + "/sum.COD");
    EXPECT_EQ(run.status, 0);
    std::ifstream in(report, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // "Отчет" in Windows-1251, CR LF line ends.
    EXPECT_EQ(bytes.rfind("\xCE\xF2\xF7\xE5\xF2", 0), 0u);
    EXPECT_NE(bytes.find("PC=0014, \xE8\xED\xF1\xF2\xF0\xF3\xEA\xF6\xE8\xFF ECALL (x10)\r\n"),
              std::string::npos);
    // 2 set-up instructions, 10 passes of the 3-instruction loop, the ECALL.
    size_t separators = 0;
    for (size_t at = 0; (at = bytes.find("\r\n=", at)) != std::string::npos; ++at) ++separators;
    EXPECT_EQ(separators, 2u + 30u + 1u);

    const auto toStdout = examples::RunCommand(kCli + " --report - " + kExamples + "/sum.COD");
    EXPECT_NE(toStdout.out.find("PC=0014, инструкция ECALL (x10)\n"), std::string::npos);
}

}  // namespace
