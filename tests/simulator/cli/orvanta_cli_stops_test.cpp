// orvanta-cli's stops: --watch-write, --watch-read, --break and --break-if stop the run at the
// first one met, with the "stopped" member of the JSON line, a line of plain output and exit
// status 8; bad values are usage errors that say what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/examples.h"

namespace {

// Pasted unquoted in front of the arguments of each shell command, so the path must hold no
// spaces.
const std::string kCli = ORVANTA_CLI;

// The unnamed stream is destroyed at the end of its statement, so the file is closed before its
// path is returned. Binary mode keeps the CR LF line ends as given.
std::string Write(const std::string& name, const std::string& text) {
    const std::string path = examples::TempDir("orvanta_cli_stops_test") + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// x5 := 0x100, x6 := 42, mem32[x5] := x6 (pc 8), x7 := mem32[x5] (pc 12), ECALL.
std::string StoreFile() {
    return Write("store.COD",
                 "10 00 02 93\r\n02 A0 03 13\r\n00 62 A0 23\r\n00 02 A3 83\r\n00 00 00 73\r\n");
}

// x10 counts from 1 to 10: ADDI x10 (pc 0), ADDI x11 := 10 (pc 4), BNE back to 0 (pc 8), ECALL.
std::string CountFile() {
    return Write("count.COD", "00 15 05 13\r\n00 A0 05 93\r\nFE B5 1C E3\r\n00 00 00 73\r\n");
}

// The tail of a JSON line. The two braces close "stopped" and then the line's own object, so
// "stopped" must be the last member. Addresses are decimal: 0x100 is expected as 256.
std::string Member(const std::string& why, int pc, int address) {
    return "\"stopped\": {\"why\": \"" + why + "\", \"pc\": " + std::to_string(pc) +
           ", \"address\": " + std::to_string(address) + "}}";
}

// A watchpoint stops after its access: the store at pc 8 is reported with the registers already at
// pc 12. A breakpoint stops before its instruction, so both say 8. A condition gives the next pc,
// with the instruction that made it true as the address: x10 becomes 5 at 0, so pc is 4. Watching
// 259:1 catches the 4-byte store at 256 to 259, while 0x104 lies just past it.
TEST(OrvantaCliStops, EachStopEndsTheRunWithItsJsonMember) {
    const std::string store = StoreFile(), count = CountFile();
    struct Case {
        std::string args;
        std::string member;  // empty: the run ends normally
        std::string regs;    // a piece of the registers at the stop
    } cases[] = {
        {"--watch-write 0x100 " + store, Member("write", 8, 256), "\"pc\": 12,"},
        {"--watch-write 259:1 " + store, Member("write", 8, 256), "\"pc\": 12,"},
        {"--watch-read 256 " + store, Member("read", 12, 256), "\"pc\": 16,"},
        {"--watch-read 0x100 --watch-write 0x100 " + store, Member("write", 8, 256), ""},
        {"--watch-write 0x104 " + store, "", "\"state\": \"NormalEnd\""},
        {"--break 8 " + store, Member("break", 8, 8), "\"pc\": 8,"},
        {"--break-if 'x10 == 5' " + count, Member("condition", 4, 0),
         "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, "},
        {"--break-if 'x10 == 50' --break-if 'a0 >= 3 && a1 == 10' " + count,
         Member("condition", 4, 0), "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 10, "},
        {"--break-if 'mem32[0x100] == 42' " + store, Member("condition", 12, 8), ""},
    };
    for (const Case& c : cases) {
        const auto run = examples::RunCommand(kCli + " --json " + c.args);
        EXPECT_EQ(run.status, c.member.empty() ? 0 : 8) << c.args << "\n" << run.out;
        if (c.member.empty()) {
            EXPECT_EQ(run.out.find("stopped"), std::string::npos) << c.args << "\n" << run.out;
        } else {
            // The line end right after the member proves that nothing follows it in the object.
            EXPECT_NE(run.out.find(c.member + "\n"), std::string::npos) << c.args << "\n" << run.out;
        }
        // An empty piece is found in any output, so a row with empty regs checks just the status
        // and the member.
        EXPECT_NE(run.out.find(c.regs), std::string::npos) << c.args << "\n" << run.out;
    }
}

// A write shows the bytes before and after, a read just the value read. The arguments end with a
// space because the file's path is appended directly.
TEST(OrvantaCliStops, PlainOutputSaysWhyInEitherLanguage) {
    const std::string store = StoreFile();
    struct Case {
        std::string args;
        std::string line;
    } cases[] = {
        {"--watch-write 0x100 ",
         "stopped by a watchpoint: the instruction at 0x0008 (8) wrote 4 bytes at 0x0100 (256): "
         "00 00 00 00 = 0 -> 00 00 00 2A = 42\n"},
        {"--lang ru --watch-read 0x100 ",
         "остановлено точкой наблюдения: инструкция по адресу 0x000C (12) прочитала 4 байт по "
         "адресу 0x0100 (256): 00 00 00 2A = 42\n"},
        {"--break 0x0C ", "stopped at the breakpoint at 0x000C (12)\n"},
    };
    for (const Case& c : cases) {
        const auto run = examples::RunCommand(kCli + " " + c.args + store);
        EXPECT_EQ(run.status, 8) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << c.args << "\n" << run.out;
    }
}

// RAM ends at 4095, so 4096 is outside and 4095:2 runs one byte over. Columns count from 1: in
// "x10 = 5" the sign is at column 5.
TEST(OrvantaCliStops, BadValuesAreUsageErrors) {
    const std::string store = StoreFile();
    struct Case {
        std::string args;
        std::string out;
    } cases[] = {
        {"--watch-write 4096", "--watch-write needs ADDR or ADDR:BYTES inside RAM"},
        {"--watch-read 4095:2", "--watch-read needs ADDR or ADDR:BYTES inside RAM"},
        {"--watch-write 0x100:0", "not \"0x100:0\""},
        {"--watch-write abc", "not \"abc\""},
        {"--break -4", "--break needs an address inside RAM"},
        {"--break-if 'x10 = 5'",
         "--break-if 'x10 = 5': column 5: a comparison (== != < <= > >=) expected, found \"=\""},
        {"--break-if 'q7 == 1'", "unknown name \"q7\""},
        {"--lang ru --break-if ''", "--break-if '': условие пусто"},
    };
    for (const Case& c : cases) {
        const auto run = examples::RunCommand(kCli + " " + c.args + " " + store + " 2>&1");
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.args << "\n" << run.out;
    }
    // The option stands last so that no argument is left to serve as its value.
    const auto missing = examples::RunCommand(kCli + " " + store + " --break-if 2>&1");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("--break-if needs a value"), std::string::npos) << missing.out;
}

TEST(OrvantaCliStops, HelpListsTheStopsAndTheirStatus) {
    for (const char* lang : {"en", "ru"}) {
        const auto run = examples::RunCommand(kCli + " --lang " + lang + " --help");
        // The space after "--break " keeps "--break-if" from matching in its place.
        for (const char* piece : {"--watch-write", "--watch-read", "--break ", "--break-if",
                                  "\"stopped\"", " 8 "})
            EXPECT_NE(run.out.find(piece), std::string::npos) << lang << " " << piece;
    }
}

}  // namespace
