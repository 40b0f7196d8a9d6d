/*
 * Checks how a run starts, steps, ends, faults and is stopped, and which lines the execution
 * report holds at each point. Tests work on a fresh TestMachine, load a few instruction words,
 * drive them with StepAll for one cycle or RunProgram for a whole run, then compare state, PC,
 * registers and report lines. ClearFlag decides what the report means: set, a new cycle replaces
 * the lines of the one before; cleared, the lines pile up under the title. Programs that never end
 * by themselves are stopped through the machine's event pump.
 */
#include <gtest/gtest.h>

#include "common/textfile.h"
#include "simulator/machine/loader.h"
#include "test_machine.h"

namespace machine {
namespace {

using testing::TestMachine;
using Lines = std::vector<std::string>;

TEST(RunControl, StartUpAndProgramStates) {
    TestMachine t;
    EXPECT_EQ(t.m.report.Lines(), Lines{"Отчет о выполнении инструкций"});
    EXPECT_TRUE(t.m.ClearFlag);
    EXPECT_TRUE(t.m.ReportFlag[0]);
    EXPECT_TRUE(NoProgramLoaded(t.m));
    EXPECT_EQ(t.core().StartAddress, -1);

    // With no program loaded, a run ends in a warning box instead of executing whatever RAM holds.
    RunProgram(t.m);
    EXPECT_EQ(t.messages.boxes, Lines{"warning: Нет программы!"});

    ResetPC(t.m);  // no start address: stays NoProgram
    EXPECT_EQ(t.core().state, CoreState::NoProgram);
    // The start address is what ResetPC depends on: with 8 set, the same call that changed nothing
    // above now makes the core ready and puts PC at 8.
    SetStart(t.m, 0, 8);
    ResetPC(t.m);
    EXPECT_EQ(t.core().state, CoreState::ReadyToStart);
    EXPECT_EQ(t.core().PC, 8);
    ClearProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NoProgram);
    EXPECT_EQ(t.core().StartAddress, -1);
}

TEST(RunControl, OneCycleReportsTheInstructionAndItsSeparator) {
    TestMachine t;
    t.Program({0x00500293});  // ADDI x5, x0, 5
    StepAll(t.m);
    EXPECT_EQ(t.core().state, CoreState::Running);
    // The title is gone because the step cleared the report first. The separator is as wide as the
    // line above it: "результат=" has 10 characters, the four bytes 11 and " = 5" another 4, so
    // 25.
    EXPECT_EQ(t.m.report.Lines(), (Lines{
                                      "PC=0000, инструкция ADDI x5, x0, 5",
                                      "операнд1: 00 00 00 00 = 0",
                                      "операнд2: 00 00 00 05 = 5",
                                      "результат=00 00 00 05 = 5",
                                      std::string(25, '='),
                                  }));
}

TEST(RunControl, ReportLinesForEachGroup) {
    // Each word runs alone at address 8, so targets can be checked by hand: a branch by -4 goes to
    // 0004, a jump by 8 to 0010. For the store, operand 2 is the offset and the result is the
    // value stored, 258 = 0x0102.
    struct Case {
        const char* name;
        int bitMode;
        uint32_t word;
        std::vector<std::pair<int, int64_t>> regs;
        Lines lines;  // without the separator
    } cases[] = {
        {"taken branch",
         32,
         0xFE000EE3,
         {},  // BEQ x0, x0, -4 at 8
         {"PC=0008, инструкция BEQ x0, x0, -4", "операнд1: 00 00 00 00 = 0",
          "операнд2: 00 00 00 00 = 0", "переход на адрес 0004 (PC+FF FF FF FC)"}},
        {"taken branch to itself",
         32,
         0x00000063,
         {},  // BEQ x0, x0, 0 at 8
         {"PC=0008, инструкция BEQ x0, x0, 0", "операнд1: 00 00 00 00 = 0",
          "операнд2: 00 00 00 00 = 0", "переход на адрес 0008 (PC+00 00 00 00)"}},
        {"jump to itself",
         32,
         0x0000006F,
         {},  // JAL x0, 0 at 8
         {"PC=0008, инструкция JAL x0, 0", "операнд1: 00 00 00 08 = 8 (PC)",
          "операнд2: 00 00 00 00 = 0", "переход на адрес 0008"}},
        {"branch not taken",
         32,
         0x00501263,
         {{5, 0}},  // BNE x0, x5, 4
         {"PC=0008, инструкция BNE x0, x5, 4", "операнд1: 00 00 00 00 = 0",
          "операнд2: 00 00 00 00 = 0", "переход не происходит"}},
        {"jal",
         32,
         0x008000EF,
         {},
         {"PC=0008, инструкция JAL x1, 8", "операнд1: 00 00 00 08 = 8 (PC)",
          "операнд2: 00 00 00 08 = 8", "переход на адрес 0010"}},
        {"lui has no first operand",
         32,
         0x000012B7,
         {},
         {"PC=0008, инструкция LUI x5, 1", "операнд2: 00 00 10 00 = 4096",
          "результат=00 00 10 00 = 4096"}},
        {"64-bit fields",
         64,
         0xFFF00293,
         {},
         {"PC=0008, инструкция ADDI x5, x0, -1", "операнд1: 00 00 00 00. 00 00 00 00 = 0",
          "операнд2: FF FF FF FF. FF FF FF FF = -1", "результат=FF FF FF FF. FF FF FF FF = -1"}},
        {"store",
         32,
         0x00502223,
         {{5, 258}},
         {"PC=0008, инструкция SW x5, 4(x0)", "операнд1: 00 00 00 00 = 0",
          "операнд2: 00 00 00 04 = 4", "результат=00 00 01 02 = 258"}},
    };
    for (const auto& c : cases) {
        TestMachine t;
        if (c.bitMode == 64) SetBitMode(t.m, 64);
        t.Program({c.word}, 8);
        for (auto [r, v] : c.regs) t.x(r) = v;
        StepAll(t.m);
        Lines expected = c.lines;
        // The width is counted in characters, not bytes: the Cyrillic letters take two bytes each
        // in UTF-8, so size() would give a separator that is too long.
        expected.push_back(std::string(common::CharCount(expected.back()), '='));
        EXPECT_EQ(t.m.report.Lines(), expected) << c.name;
    }
}

TEST(RunControl, ProgramEndingWithEcall) {
    TestMachine t;
    t.Program({0x00500293, 0x00000073});
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    // PC ends behind the ECALL at 4, not on it. Clearing is on, so the report's first line belongs
    // to the last instruction and nothing of the ADDI is left.
    EXPECT_EQ(t.core().PC, 8);
    const Lines& lines = t.m.report.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "PC=0004, инструкция ECALL (x10)");

    // Continue after the end returns at once without a box; a step clears the report.
    RunProgram(t.m);
    StepAll(t.m);
    EXPECT_TRUE(t.messages.boxes.empty());
    EXPECT_TRUE(t.m.report.Lines().empty());
    EXPECT_EQ(t.core().PC, 8);
}

TEST(RunControl, WithoutClearingEveryInstructionAddsItsLines) {
    TestMachine t;
    t.m.ClearFlag = false;
    t.Program({0x00500293, 0x00000073});
    RunProgram(t.m);
    const Lines& lines = t.m.report.Lines();
    EXPECT_EQ(lines.front(), "Отчет о выполнении инструкций");
    // The title, then five lines for each of the two instructions: a heading, three lines of
    // values and the separator. Index 0 is the title and 1 to 5 the ADDI, so the ECALL starts at
    // 6.
    EXPECT_EQ(lines.size(), 1u + 5u + 5u);
    EXPECT_EQ(lines[6], "PC=0004, инструкция ECALL (x10)");
}

TEST(RunControl, UnreportedCoreWritesOnlyFaultLines) {
    TestMachine t;
    // Reporting is off for core 0, so the valid ADDI leaves no trace; the fault line of the zero
    // word is written all the same. With clearing off, the title stays above it.
    t.m.ReportFlag[0] = false;
    t.m.ClearFlag = false;
    t.Program({0x00500293, 0x00000000});
    RunProgram(t.m);
    EXPECT_EQ(t.m.report.Lines(),
              (Lines{"Отчет о выполнении инструкций", "##### ядро 0: неверный код инструкции"}));
}

TEST(RunControl, FaultLineComesBeforeTheInstructionsLines) {
    TestMachine t;
    t.Program({0x00000000}, 16);
    StepAll(t.m);
    EXPECT_EQ(t.m.report.Lines(), (Lines{"##### ядро 0: неверный код инструкции",
                                         "PC=0010, инструкция ???", std::string(23, '=')}));
}

// Stops the endless loop after a number of event passes, as the stop command does.
struct StopAfter : EventPump {
    // The machine is held by reference and must outlive the pump. The count must start at 1 or
    // more: it is decremented before the comparison, so a start of 0 would go to -1 and miss the
    // stop.
    Machine& m;
    int passes;
    StopAfter(Machine& machine, int n) : m(machine), passes(n) {}
    void ProcessEvents() override {
        if (--passes == 0) StopCores(m);
    }
};

TEST(RunControl, EndlessLoopRunsUntilStoppedWithoutAFaultLine) {
    TestMachine t;
    t.Program({0x00128293, 0xFFDFF06F});  // ADDI x5, x5, 1; JAL x0, -4
    StopAfter stop(t.m, 1000);
    t.m.events = &stop;
    t.m.ClearFlag = false;
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
    // There is one event pass a cycle and the loop is two instructions long, so 1000 passes make
    // 500 additions. Being stopped counts as an abnormal end, yet no fault line may appear.
    EXPECT_EQ(t.x(5), 500);
    for (const auto& line : t.m.report.Lines()) EXPECT_EQ(line.find("#####"), std::string::npos);
}

// An endless loop with clearing off keeps the newest instructions only, so it cannot fill the
// memory; the report then opens with how many lines were dropped.
TEST(RunControl, EndlessLoopWithoutClearingKeepsTheNewestInstructions) {
    TestMachine t;
    t.Program({0x00128293, 0xFFDFF06F});  // ADDI x5, x5, 1; JAL x0, -4
    // Well past twice the limit, so that old instructions must have been dropped. The number is
    // even, which makes x5 exactly half of it and the JAL the last instruction reported.
    const int cycles = 2 * static_cast<int>(ExecutionReport::MaxKeptInstructions) + 400000;
    StopAfter stop(t.m, cycles);
    t.m.events = &stop;
    t.m.ClearFlag = false;
    RunProgram(t.m);
    ASSERT_EQ(t.x(5), cycles / 2);

    ExecutionReport& report = t.m.report;
    const size_t size = report.Size();
    // One line for the notice about the dropped lines, and at most five for each instruction kept.
    EXPECT_LE(size, 1 + 5 * ExecutionReport::MaxKeptInstructions);
    const std::string first = report.LineAt(0);
    ASSERT_EQ(first.rfind("... начало отчёта удалено (строк: ", 0), 0u) << first;
    // The first ": " in the notice stands right before the number, and stoul stops at the first
    // character that is not a digit.
    const size_t dropped = std::stoul(first.substr(first.find(": ") + 2));
    // Every line written (the title and five a cycle) is either dropped or still there.
    EXPECT_EQ(dropped + size - 1, 1 + 5 * static_cast<size_t>(cycles));
    EXPECT_EQ(report.LineAt(size - 5), "PC=0004, инструкция JAL x0, -4");
    EXPECT_EQ(report.LineAt(1).rfind("PC=000", 0), 0u) << report.LineAt(1);
    report.Clear();
    EXPECT_EQ(report.Size(), 0u);
}

TEST(RunControl, AJumpToItselfRunsUntilStopped) {
    // ADDI x5, x0, 1; LOOP: J LOOP (JAL x0, 0), as a program waits for the stop command;
    // ECALL after it is never reached.
    TestMachine t;
    t.Program({0x00100293, 0x0000006F, 0x00000073});
    StopAfter stop(t.m, 50);
    t.m.events = &stop;
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
    // The jump leaves PC on itself, which must not be taken for the end of the program: the
    // remaining passes all execute it again.
    EXPECT_EQ(t.core().PC, 4);
    EXPECT_EQ(t.x(5), 1);
    EXPECT_EQ(t.m.report.Lines().front(), "PC=0004, инструкция JAL x0, 0");
}

TEST(RunControl, ReportStreamsToASinkWithoutKeepingLines) {
    TestMachine t;
    t.m.ClearFlag = false;
    Lines streamed;
    // The title was in the report before the sink was set, and still has to reach it first. The
    // lines are copied into strings because a string_view does not own its text.
    t.m.report.SetSink([&](std::string_view line) { streamed.emplace_back(line); });
    t.Program({0x00500293, 0x00000073});
    RunProgram(t.m);
    EXPECT_EQ(streamed.size(), 11u);
    EXPECT_EQ(streamed[0], "Отчет о выполнении инструкций");
    EXPECT_EQ(streamed[5], std::string(25, '='));
    EXPECT_TRUE(t.m.report.Lines().empty());
}

TEST(RunControl, LoadThenRunAsTheLoadCommandDoes) {
    TestMachine t;
    ClearProgram(t.m);
    // The text gives each word's highest byte first, and what follows # is ignored. The program
    // counts x5 down from 10 and adds it to x10 each time, so x10 = 10 + 9 + ... + 1 = 55.
    LoadCode(t.m, {"00 A0 02 93 # Line 2; PC=0", "00 00 05 13", "00 55 05 33", "FF F2 82 93",
                   "FE 02 9C E3", "00 00 00 73"});
    ResetPC(t.m);
    EXPECT_EQ(t.core().state, CoreState::ReadyToStart);
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_EQ(t.x(10), 55);
}

}  // namespace
}  // namespace machine

namespace machine {
namespace {

// What the report window shows while a box raised inside a cycle is open.
struct ReportAtBox : testing::RecordedMessages {
    // Both pointers must be set before a warning can arrive, since Warning reads through them
    // unchecked.
    Machine* m = nullptr;
    testing::RecordedDisplay* display = nullptr;
    std::vector<std::string> shown;
    int changesBefore = 0;
    void Warning(std::string_view t) override {
        // The base class still records the box, so that the test can count it; the report and the
        // change count are then sampled while the cycle is unfinished.
        RecordedMessages::Warning(t);
        shown = m->report.Lines();
        changesBefore = display->reportChanges;
    }
};

TEST(RunControl, ReportWindowHearsOfTheClearingBeforeABoxInTheCycle) {
    TestMachine t;
    ReportAtBox box;
    box.m = &t.m;
    box.display = &t.display;
    t.m.messages = &box;
    t.Program({0x006283B3});  // ADD x7, x5, x6 overflows in 32-bit mode
    t.x(5) = 2147483647;
    t.x(6) = 1;
    // Changes made while the program was being set up do not count; from here the step alone is
    // measured.
    t.display.reportChanges = 0;
    StepAll(t.m);
    ASSERT_EQ(box.boxes.size(), 1u);
    // Even the title is gone when the box opens, and the window has been told so once. Otherwise
    // it would show stale lines for as long as the box stays open.
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(box.changesBefore, 1);
    EXPECT_EQ(t.display.reportChanges, 2);  // the clearing, then the instruction's lines
}

}  // namespace
}  // namespace machine
