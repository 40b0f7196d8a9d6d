// Watchpoints, conditions and conditional breakpoints: the parser's answers to good and bad
// conditions, and the runs they stop (where, why, with which values), going on after a stop,
// and runs with checks that never fire ending exactly as unchecked ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "random_program.h"
#include "simulator/machine/condition.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/run_loop.h"
#include "test_machine.h"

namespace machine {
namespace {

using namespace testing;

uint32_t Addi(int rd, int rs1, int32_t imm) {
    return IType(imm, rs1, 0, rd, 0x13);
}
uint32_t Lw(int rd, int rs1, int32_t imm) {
    return IType(imm, rs1, 2, rd, 0x03);
}
uint32_t Sw(int rs2, int rs1, int32_t imm) {
    return SType(imm, rs2, rs1, 2);
}
uint32_t Sb(int rs2, int rs1, int32_t imm) {
    return SType(imm, rs2, rs1, 0);
}
constexpr uint32_t kEcall = 0x73;

// A store and a load of the word at 0x100, then a store of its byte 0x102.
void PlaceStores(TestMachine& t) {
    t.Program({
        Addi(5, 0, 0x100),  // 0
        Addi(6, 0, 42),     // 4
        Sw(6, 5, 0),        // 8: mem32[0x100] := 42
        Lw(7, 5, 0),        // 12: x7 := mem32[0x100]
        Addi(6, 0, 7),      // 16
        Sb(6, 5, 2),        // 20: mem8[0x102] := 7
        kEcall,             // 24
    });
}

// x10 counts from 1 to 10 in a loop whose branch is at 8.
void PlaceCounter(TestMachine& t) {
    t.Program({
        Addi(10, 10, 1),       // 0
        Addi(11, 0, 10),       // 4
        BType(-8, 11, 10, 1),  // 8: BNE x10, x11, 0
        kEcall,                // 12
    });
}

Condition Parsed(std::string_view text) {
    ConditionParse p = ParseCondition(text, ConditionTextsFor(Language::English));
    EXPECT_EQ(p.error, "") << text;
    return p.condition;
}

// ---- The parser ----

TEST(ConditionParser, GoodConditionsHoldOrNotAsTheStateSays) {
    TestMachine t;
    t.x(10) = 5;
    t.x(6) = 3;   // t1
    t.x(2) = 0x200;  // sp
    t.m.cores[0].PC = 0x40;
    t.PutWord(0x100, 55);
    t.PutWord(0x200, 0xFFFFFFFF);
    struct Row {
        const char* text;
        bool holds;
    } rows[] = {
        {"x10 == 5", true},
        {"X10==5", true},
        {"a0 >= 100 && t1 != 0", false},
        {"a0 >= 5 && t1 != 0", true},
        {"a0 < 5 || t1 == 3", true},
        {"(a0 < 5 || t1 == 2) && pc == 0x40", false},
        {"(a0 <= 5 || t1 == 2) && PC == 0x40", true},
        {"mem32[0x100] == 55", true},
        {"mem8[256] == 55 && mem16[0x101] == 0", true},
        {"mem32[sp] == -1", true},          // 32-bit mode: both sides cut to 32 bits
        {"mem32[sp] == 0xFFFFFFFF", true},
        {"mem64[4088] == 0", true},  // fits RAM exactly
        {"x0 == 0 && zero == 0", true},
        {"fp == s0", true},
        {"x31 > -1 && x31 < 1", true},
        {"x10 > 4 && (x10 < 6 && (pc != 0))", true},
    };
    for (const Row& row : rows) {
        const Condition c = Parsed(row.text);
        EXPECT_EQ(Holds(c, t.m), row.holds) << row.text;
    }
}

TEST(ConditionParser, BadConditionsSayWhatAndWhere) {
    struct Row {
        const char* text;
        const char* message;
    } rows[] = {
        {"", "the condition is empty"},
        {"   ", "the condition is empty"},
        {"x10", "column 4: a comparison (== != < <= > >=) expected, found the end of the condition"},
        {"x10 = 5", "column 5: a comparison (== != < <= > >=) expected, found \"=\""},
        {"x32 == 1",
         "column 1: unknown name \"x32\" (registers x0..x31 or ABI names, pc, mem8, mem16, mem32, "
         "mem64)"},
        {"x10 == ", "column 8: a value (register, pc, number or memN[address]) expected, found the "
                    "end of the condition"},
        {"x10 == 5 &&", "column 12: a value (register, pc, number or memN[address]) expected, "
                        "found the end of the condition"},
        {"(x10 == 5", "column 10: \")\" expected, found the end of the condition"},
        {"x10 == 5)", "column 9: unexpected text \")\""},
        {"mem32 0x100] == 1", "column 7: \"[\" expected after memN, found \"0x100\""},
        {"mem32[0x100 == 1", "column 13: \"]\" expected, found \"==\""},
        {"mem32[4093] == 1", "column 7: address 4093 is outside RAM (0..4095)"},
        {"mem8[-1] == 1", "column 6: address -1 is outside RAM (0..4095)"},
        {"mem64[4089] == 1", "column 7: address 4089 is outside RAM (0..4095)"},
        {"x10 == 99999999999999999999",
         "column 8: \"99999999999999999999\" is not a number or does not fit in 64 bits"},
        {"x10 == 0x1G", "column 8: \"0x1G\" is not a number or does not fit in 64 bits"},
        {"x10 == 5 x11 == 2", "column 10: unexpected text \"x11\""},
    };
    for (const Row& row : rows) {
        const ConditionParse p = ParseCondition(row.text, ConditionTextsFor(Language::English));
        EXPECT_EQ(p.error, row.message) << row.text;
        EXPECT_TRUE(p.condition.Empty()) << row.text;
    }
    // The same fault in Russian.
    EXPECT_EQ(ParseCondition("x10 = 5", ConditionTextsFor(Language::Russian)).error,
              "позиция 5: ожидалось сравнение (== != < <= > >=), а найдено \"=\"");
}

TEST(ConditionParser, ComparesOnSixtyFourBitsInSixtyFourBitMode) {
    TestMachine t;
    SetBitMode(t.m, 64);
    t.x(10) = 0xFFFFFFFF;
    EXPECT_TRUE(Holds(Parsed("x10 == 0xFFFFFFFF"), t.m));
    EXPECT_FALSE(Holds(Parsed("x10 == -1"), t.m));
    EXPECT_TRUE(Holds(Parsed("x10 > 0"), t.m));
}

TEST(ConditionTexts, EveryTextIsThereInBothLanguages) {
    for (Language l : {Language::Russian, Language::English}) {
        for (std::string_view text : ConditionTextList(ConditionTextsFor(l)))
            EXPECT_FALSE(text.empty());
    }
}

// ---- Watchpoints ----

struct Expected {
    StopWhy why;
    int64_t pc, address, oldValue, newValue;
    int size;
};

void ExpectStop(const Machine& m, const Expected& e) {
    EXPECT_STREQ(StopWhyName(m.stop.why), StopWhyName(e.why));
    EXPECT_EQ(m.stop.pc, e.pc);
    EXPECT_EQ(m.stop.address, e.address);
    EXPECT_EQ(m.stop.oldValue, e.oldValue);
    EXPECT_EQ(m.stop.newValue, e.newValue);
    EXPECT_EQ(m.stop.size, e.size);
}

TEST(Watchpoints, StopRightAfterTheInstructionThatTouchedTheRange) {
    struct Row {
        const char* name;
        WatchRange range;
        std::vector<Expected> stops;  // in order, then the program ends
    } rows[] = {
        {"write", {0x100, 4, WatchKind::Write},
         {{StopWhy::Write, 8, 0x100, 0, 42, 4}, {StopWhy::Write, 20, 0x102, 0, 7, 1}}},
        {"read", {0x100, 4, WatchKind::Read}, {{StopWhy::Read, 12, 0x100, 42, 42, 4}}},
        {"both",
         {0x100, 4, WatchKind::Both},
         {{StopWhy::Write, 8, 0x100, 0, 42, 4},
          {StopWhy::Read, 12, 0x100, 42, 42, 4},
          {StopWhy::Write, 20, 0x102, 0, 7, 1}}},
        {"last byte of the word", {0x103, 1, WatchKind::Write}, {{StopWhy::Write, 8, 0x100, 0, 42, 4}}},
        {"byte only", {0x102, 1, WatchKind::Both},
         {{StopWhy::Write, 8, 0x100, 0, 42, 4},
          {StopWhy::Read, 12, 0x100, 42, 42, 4},
          {StopWhy::Write, 20, 0x102, 0, 7, 1}}},
        {"the word after", {0x104, 4, WatchKind::Both}, {}},
        {"the byte before", {0xFF, 1, WatchKind::Both}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestMachine t;
        t.m.ReportFlag[0] = false;
        t.m.display = nullptr;
        PlaceStores(t);
        ASSERT_TRUE(t.m.watchpoints.Add(row.range));
        for (const Expected& e : row.stops) {
            RunProgram(t.m);
            ASSERT_EQ(t.core().state, CoreState::Running);
            ExpectStop(t.m, e);
            EXPECT_EQ(t.core().PC, e.pc + 4);  // right after the instruction
            EXPECT_FALSE(t.m.AtBreakpoint);
        }
        RunProgram(t.m);
        EXPECT_EQ(t.core().state, CoreState::NormalEnd);
        EXPECT_EQ(t.m.stop.why, StopWhy::None);
        EXPECT_EQ(t.x(7), 42);
        EXPECT_EQ(t.m.RAM[0x102], 7);
    }
}

TEST(Watchpoints, DisabledOrRemovedRangesStopNothing) {
    TestMachine t;
    PlaceStores(t);
    ASSERT_TRUE(t.m.watchpoints.Add({0x100, 4, WatchKind::Both}));
    ASSERT_TRUE(t.m.watchpoints.Add({0x102, 1, WatchKind::Write}));
    t.m.watchpoints.Enable(0, false);
    t.m.watchpoints.Remove(1);
    EXPECT_FALSE(t.m.watchpoints.Any());
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    // Ranges of no bytes or outside RAM are refused.
    EXPECT_FALSE(t.m.watchpoints.Add({0x100, 0, WatchKind::Write}));
    EXPECT_FALSE(t.m.watchpoints.Add({4096, 4, WatchKind::Write}));
    EXPECT_FALSE(t.m.watchpoints.Add({-1, 4, WatchKind::Write}));
}

TEST(Watchpoints, AStoreThatFaultsOutsideRamIsNoHit) {
    TestMachine t;
    t.Program({Addi(5, 0, 4094), Sw(0, 5, 0), kEcall});
    ASSERT_TRUE(t.m.watchpoints.Add({4094, 2, WatchKind::Write}));
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::AbnormalEnd);
    EXPECT_EQ(t.m.stop.why, StopWhy::None);
}

// A random program of loads and stores around 0x400 (x2), additions and short loops, ending
// with ECALL.
void PlaceAccesses(Machine& m, uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](uint32_t n) { return int(rng() % n); };
    SetUpMachine(m);
    ClearRam(m);
    m.ReportFlag[0] = false;
    std::vector<uint32_t> words;
    for (int i = 0; i < 30; ++i) {
        const int rd = 5 + pick(5), rs = 5 + pick(5), offset = pick(64);
        switch (pick(10)) {
            case 0:
            case 1:
            case 2:  // LB, LH, LW, LBU, LHU
                words.push_back(
                    IType(offset, 2, uint32_t(std::array{0, 1, 2, 4, 5}[pick(5)]), rd, 0x03));
                break;
            case 3:
            case 4:
            case 5:  // SB, SH, SW
                words.push_back(SType(offset, rs, 2, uint32_t(pick(3))));
                break;
            case 6:  // a short loop back while x5 and x6 differ
                words.push_back(i > 0 ? BType(-4 * (1 + pick(std::min(i, 4))), 6, 5, 1) : kEcall);
                break;
            default:
                words.push_back(Addi(rd, rs, pick(7) - 3));
                break;
        }
    }
    words.push_back(kEcall);
    for (size_t i = 0; i < words.size(); ++i) {
        for (int k = 0; k < 4; ++k) m.RAM[4 * i + size_t(k)] = uint8_t(words[i] >> (8 * k));
    }
    for (int r = 5; r < 10; ++r) m.cores[0].x[r] = pick(9);
    m.cores[0].x[2] = 0x400;
    SetStart(m, 0, 0);
    ResetPC(m);
}

// Random programs under watched ranges: the fast loop, which looks up each access in the
// watchpoints' maps, stops where the ordinary cycle stops, with the same hit, registers and RAM.
TEST(Watchpoints, TheFastLoopStopsWhereTheOrdinaryCycleStops) {
    const WatchRange ranges[] = {
        {0, 4096, WatchKind::Both},      // every access
        {0x400, 16, WatchKind::Both},    // the first words
        {0x420, 8, WatchKind::Write},    // two words further on
        {0x41E, 3, WatchKind::Read},     // bytes across a word's end
        {0, 124, WatchKind::Write},      // the code: nothing stores there
    };
    int reads = 0, writes = 0;
    for (const WatchRange& range : ranges) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            TestMachine ordinary;  // its display sees every cycle: the ordinary cycle runs
            Machine fast;          // no display, no report: the fast loop runs
            for (Machine* m : {&ordinary.m, &fast}) {
                PlaceAccesses(*m, seed);
                ASSERT_TRUE(m->watchpoints.Add(range));
            }
            SCOPED_TRACE("range at " + std::to_string(range.address) + ", seed " +
                         std::to_string(seed));
            uint64_t left = 400;
            while (left > 0 && AnyCoreActive(fast)) {
                const uint64_t ranOrdinary = RunCycles(ordinary.m, left);
                const uint64_t ranFast = RunCycles(fast, left);
                ASSERT_EQ(ranOrdinary, ranFast);
                left -= ranFast;
                const StopReason& a = ordinary.m.stop;
                const StopReason& b = fast.stop;
                ASSERT_EQ(a.why, b.why);
                ASSERT_EQ(a.pc, b.pc);
                ASSERT_EQ(a.address, b.address);
                ASSERT_EQ(a.size, b.size);
                ASSERT_EQ(a.oldValue, b.oldValue);
                ASSERT_EQ(a.newValue, b.newValue);
                ASSERT_EQ(ordinary.core().PC, fast.cores[0].PC);
                ASSERT_EQ(ordinary.core().state, fast.cores[0].state);
                for (int r = 0; r < 32; ++r) ASSERT_EQ(ordinary.x(r), fast.cores[0].x[r]) << r;
                ASSERT_EQ(ordinary.m.RAM, fast.RAM);
                if (b.why == StopWhy::None) break;
                ++(b.why == StopWhy::Read ? reads : writes);
            }
        }
    }
    // The programs did touch the ranges.
    EXPECT_GT(reads, 200);
    EXPECT_GT(writes, 200);
}

// ---- Conditions and conditional breakpoints ----

TEST(Conditions, AConditionWithoutAddressStopsAfterTheInstructionThatMadeItTrue) {
    TestMachine t;
    PlaceCounter(t);
    t.m.conditions.Add({-1, Parsed("x10 == 5")});
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::Running);
    EXPECT_EQ(t.x(10), 5);
    ExpectStop(t.m, {StopWhy::Condition, 4, 0, 0, 0, 0});
    EXPECT_EQ(t.core().PC, 4);
    // Going on: it holds still, but only a change to true stops; it never becomes true again.
    RunProgram(t.m, true);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_EQ(t.x(10), 10);
}

TEST(Conditions, AHitCountStopsFromThatHitOn) {
    TestMachine t;
    PlaceCounter(t);
    ConditionalBreak b;
    b.address = 8;
    b.condition = Parsed("x10 >= 3");
    b.hitCount = 2;
    t.m.conditions.Add(b);
    std::vector<int64_t> seen;
    for (;;) {
        RunProgram(t.m, true);
        if (t.core().state != CoreState::Running) break;
        ExpectStop(t.m, {StopWhy::Break, 8, 8, 0, 0, 0});
        EXPECT_TRUE(t.m.AtBreakpoint);
        EXPECT_EQ(t.core().PC, 8);  // before the instruction at the address
        seen.push_back(t.x(10));
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
}

// A run from the start (ResetPC: a load, "с начала", a reset) counts the hits anew: every run
// stops at the hit the first one stopped at.
TEST(Conditions, ARunFromTheStartCountsHitsAnew) {
    struct Row {
        const char* condition;
        int hitCount;
        int64_t x10;  // at the stop
    } rows[] = {
        {"x10 >= 3", 2, 4},
        {"x10 >= 1", 6, 6},
        {"x10 != 0", 9, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        TestMachine t;
        PlaceCounter(t);
        ConditionalBreak b;
        b.address = 8;
        b.condition = Parsed(row.condition);
        b.hitCount = row.hitCount;
        t.m.conditions.Add(b);
        for (int run = 0; run < 3; ++run) {
            t.m.cores[0].x[10] = 0;
            t.m.cores[0].x[11] = 0;
            ResetPC(t.m);
            RunProgram(t.m);
            ASSERT_EQ(t.core().state, CoreState::Running);
            EXPECT_EQ(t.x(10), row.x10) << "run " << run;
        }
    }
}

TEST(Conditions, AConditionThatNeverHoldsOrIsDisabledStopsNothing) {
    TestMachine t;
    PlaceCounter(t);
    t.m.conditions.Add({8, Parsed("x10 == 11")});
    t.m.conditions.Add({-1, Parsed("x10 == 3")});
    t.m.conditions.Enable(1, false);
    RunProgram(t.m);
    EXPECT_EQ(t.core().state, CoreState::NormalEnd);
    EXPECT_EQ(t.m.stop.why, StopWhy::None);
}

TEST(Conditions, AnOrdinaryBreakpointSaysWhyItStopped) {
    TestMachine t;
    PlaceCounter(t);
    t.m.breakpoints.Set(12, true);
    RunProgram(t.m);
    ExpectStop(t.m, {StopWhy::Break, 12, 12, 0, 0, 0});
    // The same with a check that routes the run through the ordinary cycle.
    ResetPC(t.m);
    for (int r = 1; r < 32; ++r) t.x(r) = 0;
    t.m.conditions.Add({-1, Parsed("x0 != 0")});
    RunProgram(t.m);
    ExpectStop(t.m, {StopWhy::Break, 12, 12, 0, 0, 0});
    EXPECT_EQ(t.x(10), 10);
}

// Random programs with a check that never fires end exactly as the fast loop ends them.
TEST(Conditions, ChecksThatNeverFireChangeNothing) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Machine a, b;
        for (Machine* m : {&a, &b}) {
            WordMaker make(seed);
            SetUpMachine(*m);
            ClearRam(*m);
            m->ReportFlag[0] = false;
            for (int i = 0, at = 0; i < 40; ++i, at += 4) {
                const uint32_t w = make.Next();
                for (int k = 0; k < 4; ++k) m->RAM[size_t(at + k)] = uint8_t(w >> (8 * k));
            }
            for (int r = 1; r < 32; ++r) m->cores[0].x[r] = r == 2 ? 1024 : make.Value();
            SetStart(*m, 0, 0);
            ResetPC(*m);
        }
        b.conditions.Add({-1, Parsed("x0 == 1")});
        RunCycles(a, 500);
        RunCycles(b, 500);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(a.cores[0].PC, b.cores[0].PC);
        ASSERT_EQ(a.cores[0].state, b.cores[0].state);
        for (int r = 0; r < 32; ++r) ASSERT_EQ(a.cores[0].x[r], b.cores[0].x[r]) << "x" << r;
        ASSERT_EQ(a.RAM, b.RAM);
        ASSERT_EQ(b.stop.why, StopWhy::None);
    }
}

}  // namespace
}  // namespace machine
