// quillet-cli --json for graders: one JSON object per error and one summary per file, on
// standard output, whatever the language; nothing else there.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/examples.h"

namespace {

// The program runs with its standard error thrown away, so what is read back is only what it puts
// on standard output. Lines splits that text into JSON objects, and Field picks one number out of
// an object by plain search, with no JSON parser. An object with a "message" is an error; the last
// two lines of the run with two files are the summaries, in the order of the files.
const std::string kQuillet = QUILLET_CLI;
const std::string kData = std::string(SOURCE_DIR) + "/data";
const std::string kFixtures = FIXTURES_DIR;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The value of a number field ("line":6) of a JSON line; -1 when it is missing.
long Field(const std::string& line, const std::string& name) {
    const std::size_t at = line.find("\"" + name + "\":");
    if (at == std::string::npos) return -1;
    // The 3 stands for the two quotes and the colon: for line that makes 4 + 3 characters to skip,
    // and stol stops at the first character after the digits. A value that is not a number makes
    // it throw.
    return std::stol(line.substr(at + name.size() + 3));
}

TEST(QuilletCliJson, ErrorsAndSummariesAreJsonLinesOnStandardOutput) {
    const std::string dir = examples::TempDir("quillet_json_test");
    const std::string good = dir + "/good.ASM";
    std::ofstream(good)
        << "  .data\nmsg: .string \"a\\\"b\\\\c\\n\"\n  .text\n  la a0, msg\n  ecall\n";
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        const auto run =
            examples::RunCommand(kQuillet + " --json --lang " + lang + " --tables " + kData + " " +
                                 kFixtures + "/data_errors.ASM " + good + " 2>/dev/null");
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 3u) << run.out;
        std::set<long> errorLines;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.front(), '{') << line;
            EXPECT_EQ(line.back(), '}') << line;
            if (line.find("\"message\":") != std::string::npos) {
                EXPECT_NE(line.find("\"source\":"), std::string::npos) << line;
                errorLines.insert(Field(line, "line"));
            }
        }
        EXPECT_EQ(errorLines, (std::set<long>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        // The two summaries, the faulty file's first.
        const std::string& faulty = lines[lines.size() - 2];
        EXPECT_NE(faulty.find("\"written\":false"), std::string::npos) << faulty;
        // The good file has no errors, so the faulty file's count must equal the number of lines
        // left once the two summaries are taken off.
        EXPECT_EQ(Field(faulty, "errors"), static_cast<long>(lines.size()) - 2);
        EXPECT_EQ(Field(faulty, "status"), 1);
        const std::string& written = lines.back();
        EXPECT_NE(written.find("\"written\":true"), std::string::npos) << written;
        EXPECT_EQ(Field(written, "errors"), 0);
        // la takes 8 bytes and ecall 4, so 12 are filled up to 16. The 7 are a, quote, b,
        // backslash, c, newline and the closing zero.
        EXPECT_EQ(Field(written, "bytes"), 16 + 7);  // the code filled to 16, then the string
    }
}

TEST(QuilletCliJson, SourceTextIsEscaped) {
    const std::string dir = examples::TempDir("quillet_json_test");
    const std::string source = dir + "/quotes.ASM";
    // In the JSON text the tab becomes a backslash and t, and each quote and backslash gets a
    // backslash before it, so the two backslashes in the file become four.
    std::ofstream(source) << "  .string \"tab\there\\\\\" junk\n";
    const auto run = examples::RunCommand(kQuillet + " --json --tables " + kData + " " + source +
                                          " 2>/dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"source\":\"  .string \\\"tab\\there\\\\\\\\\\\" junk\""),
              std::string::npos)
        << run.out;
}

}  // namespace
