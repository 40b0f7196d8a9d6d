#include "common/textfile.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>

namespace {

std::string TempPath(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("textfile_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// glibc's converter as an independent reference for the code page table.
std::string IconvCp1251(unsigned char b) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* pin = in;
    char* pout = out;
    size_t inleft = 1, outleft = sizeof out;
    const size_t r = iconv(cd, &pin, &inleft, &pout, &outleft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    return std::string(out, sizeof out - outleft);
}

TEST(TextFile, Cp1251TableAgreesWithIconvAndRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = common::Cp1251ToUtf8(one);
        const std::string reference = IconvCp1251(static_cast<unsigned char>(b));
        if (!reference.empty()) {
            EXPECT_EQ(utf8, reference) << "byte " << b;
        }
        std::string back;
        ASSERT_TRUE(common::Utf8ToCp1251(utf8, back)) << "byte " << b;
        EXPECT_EQ(back, one) << "byte " << b;
    }
}

TEST(TextFile, DecodeChoosesUtf8OnlyForValidUtf8WithHighBytes) {
    const std::string utf8 = "\xD0\xBF\xD1\x80\xD0\xB8";  // "при"
    EXPECT_EQ(common::DecodeText(utf8), utf8);
    EXPECT_EQ(common::DecodeText("\xEF\xF0\xE8"), utf8);  // the same word in Windows-1251
    EXPECT_EQ(common::DecodeText("plain"), "plain");
    // A truncated UTF-8 sequence is not UTF-8.
    EXPECT_EQ(common::DecodeText("\xD0"), "\xD0\xA0");
}

TEST(TextFile, SplitLinesAcceptsEveryLineEnd) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(common::SplitLines(c.text), c.lines) << c.text;
}

TEST(TextFile, WritesCp1251WithCrLfOrUtf8WhenNeeded) {
    const std::string path = TempPath("out.txt");
    std::string error;
    ASSERT_TRUE(common::WriteTextLines(path, {"\xD0\xBF\xD1\x80\xD0\xB8", "x"}, error)) << error;
    EXPECT_EQ(ReadAll(path), "\xEF\xF0\xE8\r\nx\r\n");

    // A character outside the code page: the whole file is written as UTF-8.
    const std::string mixed = "\xD0\xBF \xE2\x88\x9A";  // "п √"
    ASSERT_TRUE(common::WriteTextLines(path, {mixed}, error)) << error;
    EXPECT_EQ(ReadAll(path), mixed + "\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(path, lines, error));
    EXPECT_EQ(lines, std::vector<std::string>{mixed});
}

TEST(TextFile, FailedWriteKeepsTheOldFileAndNamesIt) {
    const std::string path = TempPath("keep.txt");
    std::string error;
    ASSERT_TRUE(common::WriteTextLines(path, {"old"}, error));
    const std::string missing = TempPath("no_such_dir") + "/x.txt";
    EXPECT_FALSE(common::WriteTextLines(missing, {"new"}, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    EXPECT_EQ(ReadAll(path), "old\r\n");

    std::vector<std::string> lines;
    EXPECT_FALSE(common::ReadTextLines(missing, lines, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    EXPECT_FALSE(
        common::ReadTextLines(std::filesystem::temp_directory_path().string(), lines, error));
}

}  // namespace

namespace {

TEST(TextFile, ReadingRefusesFilesPastTheLimitAndEndlessDevices) {
    const std::string big = TempPath("big.txt");
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(common::MaxFileBytes));
        out.put('x');
    }
    std::string bytes, error;
    EXPECT_FALSE(common::ReadFileBytes(big, bytes, error));
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
    EXPECT_FALSE(common::ReadFileBytes("/dev/zero", bytes, error));
    EXPECT_TRUE(bytes.empty());
    std::filesystem::remove(big);
}

}  // namespace
