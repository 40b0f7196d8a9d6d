// The command line takes the code files the desktop program takes: one far beyond any
// program is refused with a message naming it, before anything runs.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/examples.h"
#include "tests/support/repeat.h"

namespace {

const std::string kCli = ORVANTA_CLI;

std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = examples::TempDir("orvanta_cli_limits_test") + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

using test_support::Repeat;

TEST(OrvantaCliLimits, OversizedCodeFilesAreRefused) {
    struct Case {
        std::string path;
        int status;
        std::string out;
    } cases[] = {
        {Write("lines.COD", Repeat("\n", 100000)), 2, "слишком много строк (100000)"},
        {Write("line.COD", "00 00 00 73 # " + Repeat("x", 100000)), 2, "строка 1 длиннее"},
        {Write("large.COD", Repeat("#\n", 3000000)), 2, "байт: 6000000"},
        {Write("odd.COD", std::string("00 00 00 73 # \0\xff\xfe\r\n", 19)), 0, "NormalEnd"},
    };
    for (const auto& c : cases) {
        const auto run = examples::RunCommand(kCli + " " + c.path + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.path << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.status == 2) {
            EXPECT_NE(run.out.find(c.path), std::string::npos) << run.out;
        }
    }
}

}  // namespace
