/*
 * Checks text files on their way from bytes to lines and back. Reading takes the bytes up to a
 * size limit, drops a leading byte-order mark, picks UTF-8 or Windows-1251 for the file as a whole
 * and splits it into UTF-8 lines; writing turns lines into Windows-1251 with CR LF, or UTF-8 if a
 * character does not fit. The tests compare raw bytes on disk with decoded lines, and also cover
 * failed, oversized and endless input. They share one temporary folder per process.
 */
#include "common/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Makes the folder but not the name itself, so a caller can still use the result as a missing
// path, a FIFO or a folder. Tests share the folder, so a name used twice means the same file.
std::string TempPath(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("textfile_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Returns the bytes undecoded, so that the code page and the line ends on disk can be checked
// without the reader under test.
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
    // iconv moves the pointers on and lowers outleft by what it wrote, so the result's length is 8
    // - outleft: byte EF becomes two UTF-8 bytes and leaves 6. A byte it cannot convert gives an
    // empty string; NUL does not, as its result is one byte long.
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
        // A byte unknown to iconv has nothing to be compared with, but it must still survive the
        // round trip below.
        if (!reference.empty()) {
            EXPECT_EQ(utf8, reference) << "byte " << b;
        }
        std::string back;
        ASSERT_TRUE(common::Utf8ToCp1251(utf8, back)) << "byte " << b;
        EXPECT_EQ(back, one) << "byte " << b;
    }
}

// Bytes below 80 read the same either way, so only high bytes decide. A lone D0 is the letter
// U+0420 in Windows-1251, hence D0 A0 in UTF-8.
TEST(TextFile, DecodeChoosesUtf8OnlyForValidUtf8WithHighBytes) {
    const std::string utf8 = "\xD0\xBF\xD1\x80\xD0\xB8";  // "при"
    EXPECT_EQ(common::DecodeText(utf8), utf8);
    EXPECT_EQ(common::DecodeText("\xEF\xF0\xE8"), utf8);  // the same word in Windows-1251
    EXPECT_EQ(common::DecodeText("plain"), "plain");
    // A truncated UTF-8 sequence is not UTF-8.
    EXPECT_EQ(common::DecodeText("\xD0"), "\xD0\xA0");
}

// Which code page a file was read in, for the assembler's strings: Windows-1251 only for high
// bytes that are not UTF-8; and whether lines would be written in it.
TEST(TextFile, TheCodePageAFileIsReadInIsTold) {
    struct Case {
        std::string bytes;
        bool cp1251;
    } cases[] = {
        {"plain\r\n", false},
        {"\xEF\xF0\xE8\r\n", true},
        {"\xD0\xBF\xD1\x80\xD0\xB8\n", false},
        {"\xEF\xBB\xBF\xD0\xBF\n", false},  // a byte-order mark and UTF-8
        {"\xEF\xBB\xBF\xEF\n", true},       // a byte-order mark and then no UTF-8
        {"", false},
    };
    const std::string path = TempPath("code_page.txt");
    for (const Case& c : cases) {
        EXPECT_EQ(common::IsCp1251Text(c.bytes), c.cp1251) << c.bytes;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        std::vector<std::string> lines;
        std::string error;
        // Starts as the opposite of the expected answer, so a read that leaves the flag unset
        // fails the test.
        bool cp1251 = !c.cp1251;
        ASSERT_TRUE(common::ReadTextLines(path, lines, error, &cp1251)) << error;
        EXPECT_EQ(cp1251, c.cp1251) << c.bytes;
    }
    EXPECT_TRUE(common::EncodesAsCp1251({"\xD0\xBF", "x"}));
    EXPECT_FALSE(common::EncodesAsCp1251({"x", "\xE2\x88\x9A"}));  // "√" has no byte there
}

// A line end closes a line and opens no new one, so "a\n" is one line and "\n" is one empty line.
// CR LF counts as a single end, but LF CR as two, which puts an empty line between "a" and "b" in
// "a\n\rb".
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
        {"a\n", {"a"}},
        {"\n\nb\n", {"", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(common::SplitLines(c.text), c.lines) << c.text;
}

TEST(TextFile, WritesCp1251WithCrLfOrUtf8WhenNeeded) {
    const std::string path = TempPath("out.txt");
    std::string error;
    ASSERT_TRUE(common::WriteTextLines(path, {"\xD0\xBF\xD1\x80\xD0\xB8", "x"}, error)) << error;
    // Three Cyrillic letters, six bytes in UTF-8, take three here, and the last line gets its CR
    // LF too.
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
    // This folder must stay missing: the write has to fail, not create it.
    const std::string missing = TempPath("no_such_dir") + "/x.txt";
    EXPECT_FALSE(common::WriteTextLines(missing, {"new"}, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    EXPECT_EQ(ReadAll(path), "old\r\n");

    std::vector<std::string> lines;
    EXPECT_FALSE(common::ReadTextLines(missing, lines, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    const std::string folder = TempPath("a_folder");
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(common::ReadTextLines(folder, lines, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(TextFile, ByteOrderMarkIsDroppedOnReading) {
    const std::string bom = "\xEF\xBB\xBF";
    // The mark is no text: alone it gives no lines, like an empty file, while a mark and a line
    // end give one empty line.
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {bom + "ADDI X1, X0, 5\r\nECALL\r\n", {"ADDI X1, X0, 5", "ECALL"}},
        {bom + "\xD0\xBF\xD1\x80\xD0\xB8\n", {"\xD0\xBF\xD1\x80\xD0\xB8"}},  // UTF-8 text
        {bom + "\r\n", {""}},
        {bom, {}},
        // Only at the start: a mark inside the text is a character of it.
        {"A\n" + bom + "B\n", {"A", bom + "B"}},
    };
    const std::string path = TempPath("bom.txt");
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(common::ReadTextLines(path, lines, error)) << error;
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

}  // namespace

namespace {

TEST(TextFile, ReadingRefusesFilesPastTheLimitAndEndlessStreams) {
    const std::string big = TempPath("big.txt");
    {
        // Writing one byte at offset MaxFileBytes makes the file exactly one byte too long without
        // writing the bytes before it. The block closes the stream, so the byte is on disk before
        // the read.
        std::ofstream out(big, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(common::MaxFileBytes));
        out.put('x');
    }
    std::string bytes, error;
    EXPECT_FALSE(common::ReadFileBytes(big, bytes, error));
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
    std::filesystem::remove(big);

    // A FIFO whose writer goes on past the limit: refused once the limit is passed. The
    // writer stops on its own a little later, so a reader that never stops cannot hang.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string fifo = TempPath("endless");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing waits for a reader, so it needs its own thread. The thread uses
    // fifo by reference and must be joined before the test ends.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const std::string piece(1 << 16, 'z');
        // The cap is 4 MiB past the limit, 64 more pieces of 65536 bytes, so the refusal comes
        // while the writer still has data to send.
        for (std::uintmax_t sent = 0; fd >= 0 && sent < common::MaxFileBytes + (4u << 20);
             sent += piece.size()) {
            // With SIGPIPE ignored, writing after the reader has closed returns -1 instead of
            // ending the process.
            if (::write(fd, piece.data(), piece.size()) < 0) break;  // the reader gave up
        }
        if (fd >= 0) ::close(fd);
    });
    EXPECT_FALSE(common::ReadFileBytes(fifo, bytes, error));
    EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
    writer.join();
    std::filesystem::remove(fifo);
}

// Files no editor would write: each is read whole, every byte kept somewhere, nothing refused.
TEST(TextFile, OddBytesAndHugeLinesAreReadWhole) {
    const std::string million(1000000, 'A');
    std::string manyLines;
    for (int i = 0; i < 1000000; ++i) manyLines += "ADDI x1, x1, 1\r\n";
    // The first case gives its length because a plain literal would stop at the first NUL; its 7
    // bytes end with the second NUL, an unfinished line that still counts. In the third, D0 9F
    // alone would be valid UTF-8, but the cut D1 after it turns all three bytes into Windows-1251
    // letters. The million lines are 16 bytes each, below both the size and the line limit.
    // "\r\r\n\n" splits as CR, CR LF, LF: three empty lines.
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t lineCount;
        std::string firstLine;  // as UTF-8
    } cases[] = {
        {"NUL bytes stay in their line", std::string("AB\0C\r\n\0\n", 7), 2,
         std::string("AB\0C", 4)},
        {"invalid UTF-8 is read as Windows-1251", "\xC3\x28 \xFF\n", 1, "\xD0\x93( \xD1\x8F"},
        {"a cut UTF-8 sequence makes the whole file Windows-1251", "\xD0\x9F\xD1", 1,
         "\xD0\xA0\xD1\x9F\xD0\xA1"},
        {"a line of a million characters", million + "\nECALL", 2, million},
        {"a million lines", manyLines, 1000000, "ADDI x1, x1, 1"},
        {"only line ends", "\r\r\n\n", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempPath("odd.txt");
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::string> lines;
        std::string error;
        ASSERT_TRUE(common::ReadTextLines(path, lines, error)) << error;
        // Stops the case on a wrong count, so front() is not called on an empty list.
        ASSERT_EQ(lines.size(), c.lineCount);
        EXPECT_EQ(lines.front(), c.firstLine);
        std::filesystem::remove(path);
    }
    // Past the most lines a file may have (nothing but line ends, in every spelling): refused
    // with the file's name, before any line is made.
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        const std::string path = TempPath("ends.txt");
        std::string bytes;
        // The limit is inclusive: exactly MaxFileLines ends are accepted, with CR LF counted once.
        // The "x" appended later starts one more line without an end, and that is already too
        // many.
        for (std::size_t i = 0; i < common::MaxFileLines; ++i) bytes += end;
        std::ofstream(path, std::ios::binary) << bytes;
        std::vector<std::string> lines;
        std::string error;
        EXPECT_TRUE(common::ReadTextLines(path, lines, error)) << error;
        EXPECT_EQ(lines.size(), common::MaxFileLines);
        std::ofstream(path, std::ios::binary | std::ios::app) << "x";
        // Emptied first, so that the check below shows the refused read added no lines.
        lines.clear();
        EXPECT_FALSE(common::ReadTextLines(path, lines, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("more than 1048576 lines"), std::string::npos) << error;
        EXPECT_TRUE(lines.empty());
        std::filesystem::remove(path);
    }
}

}  // namespace
