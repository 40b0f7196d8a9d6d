// ECALL services: every service's output and input in both widths, the end of input, a bad
// number, a buffer outside RAM, an unknown service, waiting for input and going on, step back
// taking back what was printed, and the fast loop leaving ECALL to the ordinary cycle.
#include "simulator/machine/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/machine/history.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "test_machine.h"

namespace machine {
namespace {

using namespace testing;

constexpr uint32_t kEcall = 0x00000073;
constexpr int kA0 = 10, kA1 = 11, kA2 = 12, kA7 = 17;

// Packs an I-type word. The mask keeps the low 12 bits, so -1 becomes 0xFFF, and an immediate
// outside -2048..2047 is cut without notice. Addi(kA7, 0, 5) gives 5 << 20 | 17 << 7 | 0x13 =
// 0x00500893.
uint32_t Addi(int rd, int rs1, int imm) {
    return (static_cast<uint32_t>(imm) & 0xFFF) << 20 | uint32_t(rs1) << 15 | uint32_t(rd) << 7 |
           0x13;
}
// The offset counts bytes from the branch itself and its bits are scattered as the B-type format
// wants: bit 12 at 31, bits 10..5 at 25, bits 4..1 at 8, bit 11 at 7. Bit 0 has no place in the
// word, so the offset must be even.
uint32_t Bne(int rs1, int rs2, int offset) {
    const auto o = static_cast<uint32_t>(offset);
    return ((o >> 12) & 1) << 31 | ((o >> 5) & 0x3F) << 25 | uint32_t(rs2) << 20 |
           uint32_t(rs1) << 15 | 1 << 12 | ((o >> 1) & 0xF) << 8 | ((o >> 11) & 1) << 7 | 0x63;
}

// A machine with services on, an input and output, in the given width, with one ECALL at 0.
struct ServiceMachine : TestMachine {
    // The machine holds a pointer to this member, so a copied fixture would go on using the io of
    // its source; the tests build each one in place.
    ProgramIO io;
    // Services is turned on before ResetPC. A machine built here starts with x2 at RamSize, while
    // one with services off keeps x2 at 0, as WithoutServicesEcallEndsTheProgramAndSpStaysZero
    // checks. A width other than 64 leaves the bit mode as it was.
    explicit ServiceMachine(int width, std::vector<uint32_t> words = {kEcall}) {
        if (width == 64) SetBitMode(m, 64);
        m.Services = true;
        m.io = &io;
        int a = 0;
        for (uint32_t w : words) PutWord(a, w), a += 4;
        SetStart(m, 0, 0);
        ResetPC(m);
    }
    // Loads all four registers, zeroing the arguments not given, and runs one step from the
    // current PC. It does not rewind: after a finished ECALL the PC is 4, so a test that calls
    // again on the same machine first sets the PC back to 0.
    void Call(int64_t service, int64_t a0 = 0, int64_t a1 = 0, int64_t a2 = 0) {
        x(kA7) = service, x(kA0) = a0, x(kA1) = a1, x(kA2) = a2;
        StepAll(m);
    }
    // Copies exactly the bytes of the view and adds no zero at the end. Nothing checks the range,
    // so the text must fit inside RAM.
    void PutText(int address, std::string_view text) {
        for (char c : text) m.RAM[static_cast<size_t>(address++)] = static_cast<uint8_t>(c);
    }
    // Takes the size from the caller instead of stopping at a zero, so a test can compare the
    // terminator and the bytes after it.
    std::string TextAt(int address, int size) const {
        return std::string(reinterpret_cast<const char*>(&m.RAM[static_cast<size_t>(address)]),
                           static_cast<size_t>(size));
    }
};

class ServiceWidths : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Machine, ServiceWidths, ::testing::Values(32, 64),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "rv" + std::to_string(p.param);
                         });

struct PrintCase {
    int width;
    int64_t service;
    // Kept 64 bits wide for RV32 too, so that a case can set bits above the low word and show that
    // they are ignored.
    int64_t a0;
    std::string output;
};

TEST(Services, PrintServicesWriteTheNumberInTheWidth) {
    // The number forms follow the width: hexadecimal is padded to 8 or 16 digits and binary to 32
    // or 64, while the unsigned form of -1 is 2^32 - 1 or 2^64 - 1.
    const PrintCase cases[] = {
        {32, 1, -5, "-5"},
        {64, 1, -5, "-5"},
        {32, 1, 0x1'0000'0007, "7"},  // RV32 sees the low word only
        {64, 1, 0x1'0000'0007, "4294967303"},
        {32, 11, 'A', "A"},
        {64, 11, 0x141, "A"},  // the low byte
        {32, 34, 10, "0x0000000a"},
        {64, 34, -1, "0xffffffffffffffff"},
        {32, 35, 5, "00000000000000000000000000000101"},
        {64, 35, INT64_MIN, "1" + std::string(63, '0')},
        {32, 36, -1, "4294967295"},
        {64, 36, -1, "18446744073709551615"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " service " + std::to_string(c.service));
        ServiceMachine t(c.width);
        t.Call(c.service, c.a0);
        EXPECT_EQ(t.io.output, c.output);
        EXPECT_EQ(t.core().state, CoreState::Running);
        EXPECT_EQ(t.core().PC, 4);
        EXPECT_TRUE(t.m.ErrorText.empty());
    }
}

TEST_P(ServiceWidths, PrintStringStopsAtZeroAndFaultsOutsideRam) {
    ServiceMachine t(GetParam());
    // sizeof counts the literal's closing zero, so that zero lands in RAM too and ends the string
    // for the service.
    t.PutText(100, std::string("Привет\n", sizeof("Привет\n")));
    t.Call(4, 100);
    EXPECT_EQ(t.io.output, "Привет\n");

    ServiceMachine end(GetParam());
    // The search for the zero runs off the end of RAM. The output must stay empty, so the two
    // readable bytes are not printed before the fault.
    end.PutText(RamSize - 2, "ab");  // no zero before the end of RAM
    end.Call(4, RamSize - 2);
    EXPECT_EQ(end.io.output, "");
    EXPECT_EQ(end.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(end.m.ErrorText, "out of memory!");

    ServiceMachine negative(GetParam());
    negative.Call(4, -4);
    EXPECT_EQ(negative.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(negative.m.ErrorText, "out of memory!");
}

TEST_P(ServiceWidths, LinuxWriteAnswersTheCountOrBadFile) {
    ServiceMachine t(GetParam());
    t.PutText(200, "out\nerr\n");
    std::vector<std::pair<std::string, int>> told;
    // io.output joins both descriptors into one text; the sink also gets the descriptor, which is
    // how the test tells 1 from 2.
    t.io.sink = [&](std::string_view text, int fd) { told.emplace_back(text, fd); };
    t.Call(64, 1, 200, 4);
    EXPECT_EQ(t.x(kA0), 4);
    t.m.cores[0].PC = 0;
    t.Call(64, 2, 204, 4);
    EXPECT_EQ(t.io.output, "out\nerr\n");
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{"out\n", 1}, {"err\n", 2}}));
    t.m.cores[0].PC = 0;
    t.Call(64, 3, 200, 4);
    // Linux reports a bad descriptor as -EBADF, which is -9. It is an answer to the program and
    // not a fault, so the core keeps running.
    EXPECT_EQ(t.x(kA0), -9);
    EXPECT_EQ(t.io.output, "out\nerr\n");
    EXPECT_EQ(t.core().state, CoreState::Running);

    ServiceMachine outside(GetParam());
    outside.Call(64, 1, RamSize - 2, 4);  // the last two bytes and past the end
    EXPECT_EQ(outside.io.output, "");
    EXPECT_EQ(outside.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(outside.m.ErrorText, "out of memory!");
}

struct ReadIntegerCase {
    int width;
    const char* input;
    bool closed;
    int64_t a0;         // when it read a number
    const char* fault;  // the fault text, or null
    // A line is used up even when it is not a valid number: "12abc\n" leaves 0 bytes. Of "42\n7\n"
    // only the first line goes, leaving the 2 bytes of "7\n".
    size_t left;        // input bytes left unread
};

TEST(Services, ReadIntegerReadsOneLineOrEndsWithAMessage) {
    const ReadIntegerCase cases[] = {
        {32, "42\n7\n", false, 42, nullptr, 2},
        {64, "  -17 \r\n", false, -17, nullptr, 0},
        {32, "+8", true, 8, nullptr, 0},  // the last line without its line end
        {32, "2147483647\n", false, 2147483647, nullptr, 0},
        {32, "2147483648\n", false, 0,
         "ECALL, ввод целого: \"2147483648\" не целое число из 32 бит", 0},
        {64, "2147483648\n", false, 2147483648LL, nullptr, 0},
        {64, "99999999999999999999\n", false, 0,
         "ECALL, ввод целого: \"99999999999999999999\" не целое число из 64 бит", 0},
        {32, "12abc\n", false, 0, "ECALL, ввод целого: \"12abc\" не целое число из 32 бит", 0},
        {32, "\n", false, 0, "ECALL, ввод целого: \"\" не целое число из 32 бит", 0},
        {32, "", true, 0, "ECALL, ввод целого: ввод кончился", 0},
    };
    for (const ReadIntegerCase& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " in " + std::to_string(c.width));
        ServiceMachine t(c.width);
        AddInput(t.io, c.input);
        t.io.inputClosed = c.closed;
        // No case expects 1234, so a read that failed to write a0 would be noticed.
        t.Call(5, 1234);
        if (c.fault) {
            EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
            EXPECT_EQ(t.m.ErrorText, c.fault);
            EXPECT_EQ(t.m.report.Lines().at(0), std::string("##### ядро 0: ") + c.fault);
        } else {
            EXPECT_EQ(t.core().state, CoreState::Running);
            EXPECT_EQ(t.x(kA0), c.a0);
        }
        // Reading moves inputRead forward and leaves the input text in place, so the unread part
        // is the difference.
        EXPECT_EQ(t.io.input.size() - t.io.inputRead, c.left);
    }
}

TEST(Services, FaultTextsFollowTheLanguage) {
    ServiceMachine t(32);
    SetLanguage(t.m, Language::English);
    t.Call(99);
    EXPECT_EQ(t.m.ErrorText, "ECALL: no service number 99 (a7)");
    // No language is set here, so this also pins Russian as the default.
    ServiceMachine r(32);
    r.Call(-3);
    EXPECT_EQ(r.m.ErrorText, "ECALL: нет сервиса с номером -3 (a7)");
    EXPECT_EQ(r.core().state, CoreState::AbnormalEnd);
    // The PC has moved past the ECALL although the call failed, unlike a read that waits, which
    // stays on its ECALL.
    EXPECT_EQ(r.core().PC, 4);
}

TEST_P(ServiceWidths, ReadStringKeepsWhatDoesNotFitForTheNextRead) {
    ServiceMachine t(GetParam());
    AddInput(t.io, "hello\nworld\n");
    t.PutText(300, "##########");
    // The size counts the terminator. "hello\n" takes 300..305, the zero goes to 306, and the '#'
    // at 307 shows that the rest of the buffer is left alone.
    t.Call(8, 300, 10);
    EXPECT_EQ(t.TextAt(300, 8), std::string("hello\n\0#", 8));
    t.m.cores[0].PC = 0;
    t.Call(8, 300, 4);  // room for three bytes and the zero
    // The last 'o' is left over from "hello": only four bytes were written this time.
    EXPECT_EQ(t.TextAt(300, 5), std::string("wor\0o", 5));
    t.m.cores[0].PC = 0;
    // Closing the input matters for the last call below: with nothing left to read and the input
    // still open, a read waits instead of giving an empty string.
    t.io.inputClosed = true;
    t.Call(8, 300, 10);
    EXPECT_EQ(t.TextAt(300, 4), std::string("ld\n\0", 4));
    t.m.cores[0].PC = 0;
    t.Call(8, 300, 10);  // nothing left: an empty string
    EXPECT_EQ(t.m.RAM[300], 0);
    EXPECT_EQ(t.core().state, CoreState::Running);

    ServiceMachine outside(GetParam());
    AddInput(outside.io, "abc\n");
    outside.Call(8, RamSize - 2, 10);
    EXPECT_EQ(outside.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(outside.m.ErrorText, "out of memory!");
    EXPECT_EQ(outside.TextAt(RamSize - 2, 2), "ab");  // as a store: written up to the fault
}

TEST_P(ServiceWidths, ReadCharacterAndLinuxReadGiveEndOfFileAtTheEnd) {
    ServiceMachine t(GetParam());
    AddInput(t.io, "xy\nzz\n");
    t.io.inputClosed = true;
    t.Call(12);
    EXPECT_EQ(t.x(kA0), 'x');
    t.m.cores[0].PC = 0;
    // A read ends at the line end even when the count allows more: 'x' is already taken, so 2
    // bytes come back and "zz\n" stays for later.
    t.Call(63, 0, 400, 100);  // the rest of the line
    EXPECT_EQ(t.x(kA0), 2);
    EXPECT_EQ(t.TextAt(400, 2), "y\n");
    t.m.cores[0].PC = 0;
    t.Call(63, 0, 400, 2);  // no more than the count
    EXPECT_EQ(t.x(kA0), 2);
    EXPECT_EQ(t.TextAt(400, 2), "zz");
    t.m.cores[0].PC = 0;
    // The read before took "zz" and left only the line end, hence a count of 1.
    t.Call(63, 0, 400, 100);
    EXPECT_EQ(t.x(kA0), 1);
    t.m.cores[0].PC = 0;
    t.Call(63, 0, 400, 100);
    EXPECT_EQ(t.x(kA0), 0);  // end of file
    t.m.cores[0].PC = 0;
    t.Call(12);
    // At the end of input this service answers -1, where the read above answers 0.
    EXPECT_EQ(t.x(kA0), -1);
    t.m.cores[0].PC = 0;
    t.Call(63, 1, 400, 100);  // not standard input
    EXPECT_EQ(t.x(kA0), -9);
    EXPECT_EQ(t.core().state, CoreState::Running);

    ServiceMachine outside(GetParam());
    AddInput(outside.io, "abc\n");
    outside.Call(63, 0, -1, 4);
    EXPECT_EQ(outside.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(outside.m.ErrorText, "out of memory!");
}

TEST_P(ServiceWidths, ExitKeepsTheCodeAndEndsNormally) {
    struct Case {
        int64_t service, a0, code;
        // The status keeps only the low byte of the code: 300 - 256 = 44, and -1 becomes 255.
        // Service 10 ignores a0, so its 7 gives code 0.
        int status;
    };
    for (const Case c :
         {Case{10, 7, 0, 0}, Case{93, 3, 3, 3}, Case{93, 300, 300, 44}, Case{93, -1, -1, 255}}) {
        ServiceMachine t(GetParam(), {kEcall, 0});
        t.x(kA7) = c.service, t.x(kA0) = c.a0;
        RunProgram(t.m);
        EXPECT_EQ(t.core().state, CoreState::NormalEnd);
        EXPECT_TRUE(t.io.exited);
        EXPECT_EQ(t.io.exitCode, c.code);
        EXPECT_EQ(ExitStatus(t.io), c.status);
    }
}

TEST_P(ServiceWidths, WithoutServicesEcallEndsTheProgramAndSpStaysZero) {
    TestMachine t;
    if (GetParam() == 64) SetBitMode(t.m, 64);
    ProgramIO io;
    t.m.io = &io;
    t.Program({kEcall});
    EXPECT_EQ(t.x(2), 0);
    // With services on this would print an integer; here the register must have no effect, and io
    // stays untouched although it is attached.
    t.x(kA7) = 1;
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_EQ(io.output, "");
    EXPECT_FALSE(io.exited);

    ServiceMachine s(GetParam());
    EXPECT_EQ(s.x(2), RamSize);  // sp at the end of RAM
}

TEST_P(ServiceWidths, AReadWithoutInputWaitsAndGoesOnWhenALineCame) {
    // a7 = 5; read; a7 = 1; print; a7 = 10; exit
    ServiceMachine t(GetParam(),
                     {Addi(kA7, 0, 5), kEcall, Addi(kA7, 0, 1), kEcall, Addi(kA7, 0, 10), kEcall});
    // Waiting is not a core state: the run returns with the core still Running and the PC on the
    // ECALL, so the next run simply executes the same ECALL again.
    RunProgram(t.m);
    EXPECT_TRUE(t.m.WaitingForInput);
    EXPECT_EQ(t.core().state, CoreState::Running);
    EXPECT_EQ(t.core().PC, 4);  // on the ECALL
    RunProgram(t.m);            // still nothing typed
    EXPECT_TRUE(t.m.WaitingForInput);
    EXPECT_EQ(t.core().PC, 4);

    AddInput(t.io, "-12\n");
    RunProgram(t.m);
    EXPECT_FALSE(t.m.WaitingForInput);
    // The read leaves its number in a0, which is also where print integer looks, so the program
    // needs no move between them.
    EXPECT_EQ(t.io.output, "-12");
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);

    // The stop command ends a program that waits.
    ServiceMachine stopped(GetParam(), {Addi(kA7, 0, 12), kEcall});
    RunProgram(stopped.m);
    ASSERT_TRUE(stopped.m.WaitingForInput);
    StopCores(stopped.m);
    EXPECT_EQ(stopped.core().state, CoreState::AbnormalEnd);
}

// A loop printing 5, 4, ... 1 through print integer, then exit: the fast loop (no display)
// and the ordinary cycle (a display that shows every change) print the same.
TEST_P(ServiceWidths, TheFastLoopLeavesEcallToTheOrdinaryCycle) {
    // The branch is the sixth word, at address 20, and 20 - 16 = 4 is the loop's first
    // instruction; s0 = 5 is set once, before the loop.
    const std::vector<uint32_t> program = {
        Addi(8, 0, 5),     // s0 = 5
        Addi(kA0, 8, 0),   // loop: a0 = s0
        Addi(kA7, 0, 1),   // print integer
        kEcall,            //
        Addi(8, 8, -1),    // s0 -= 1
        Bne(8, 0, -16),    // back to loop
        Addi(kA0, 0, 9),   //
        Addi(kA7, 0, 93),  // exit 9
        kEcall,
    };
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast loop" : "ordinary cycle");
        ServiceMachine t(GetParam(), program);
        // The fast pass needs both the report off and no display; the ordinary pass keeps the
        // fixture's display and turns the report on.
        t.m.ReportFlag[0] = !fast;
        if (fast) t.m.display = nullptr;
        RunProgram(t.m);
        EXPECT_EQ(t.io.output, "54321");
        EXPECT_EQ(t.io.exitCode, 9);
        EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    }
}

TEST_P(ServiceWidths, StepBackTakesBackWhatTheUndoneCyclesPrintedAndRead) {
    // read character; print it; print it again; exit
    ServiceMachine t(GetParam(), {Addi(kA7, 0, 12), kEcall, Addi(kA7, 0, 11), kEcall, kEcall,
                                  Addi(kA7, 0, 10), kEcall});
    History history;
    // Attached before the run, so that every cycle is recorded and can be undone.
    t.m.history = &history;
    std::string told;
    t.io.sink = [&](std::string_view text, int) { told += text; };
    // There is no line end and the input stays open, yet reading a character does not wait, since
    // one byte is enough for it.
    AddInput(t.io, "q");
    RunProgram(t.m);
    EXPECT_EQ(t.io.output, "qq");
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_TRUE(t.io.exited);

    ASSERT_TRUE(history.StepBack(t.m));  // the exit
    EXPECT_FALSE(t.io.exited);
    ASSERT_TRUE(history.StepBack(t.m));  // a7 = 10
    ASSERT_TRUE(history.StepBack(t.m));  // the second print
    // Undoing a print shortens io.output, but text already handed to the sink cannot be taken
    // back, which is why told is checked separately.
    EXPECT_EQ(t.io.output, "q");
    // These two steps undo the first print and the a7 = 11 before it; the read is still done, so
    // inputRead stays 1.
    ASSERT_TRUE(history.StepBack(t.m));
    ASSERT_TRUE(history.StepBack(t.m));
    EXPECT_EQ(t.io.output, "");
    EXPECT_EQ(t.io.inputRead, 1u);
    ASSERT_TRUE(history.StepBack(t.m));  // the read
    EXPECT_EQ(t.io.inputRead, 0u);
    EXPECT_EQ(told, "qq");  // the cycles run again told nobody

    // Goes on from the read, with a7 = 12 still in place. The cycles are now run for real, so the
    // sink hears both prints a second time.
    RunProgram(t.m);  // reads the same input again
    EXPECT_EQ(t.io.output, "qq");
    EXPECT_EQ(told, "qqqq");
}

}  // namespace
}  // namespace machine
