// Running backwards over the history, the call stack, step over and step out, on three small
// programs: a leaf call, a recursive function that keeps ra on the stack, a store in a loop.
#include "simulator/machine/reverse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_program.h"
#include "simulator/machine/call_stack.h"
#include "simulator/machine/condition.h"
#include "simulator/machine/history.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/run_loop.h"
#include "simulator/machine/stepping.h"
#include "test_machine.h"

namespace machine {
namespace {

using namespace testing;

uint32_t Addi(int rd, int rs1, int32_t imm) {
    return IType(imm, rs1, 0, rd, 0x13);
}
// With rd = x0, rs1 = ra and offset 0 this is RET; with rd = ra it is a call through a register.
uint32_t Jalr(int rd, int rs1, int32_t imm) {
    return IType(imm, rs1, 0, rd, 0x67);
}
constexpr uint32_t kEcall = 0x73;
constexpr int kRa = 1, kSp = 2;

// main: x10 = 5, calls leaf (x10 += 1), copies x10 to x11, ends.
const std::vector<uint32_t> kLeaf = {
    Addi(kSp, 0, 0x400),  // 0
    Addi(10, 0, 5),       // 4
    JType(16, kRa),       // 8: JAL ra, leaf
    Addi(11, 10, 0),      // 12
    kEcall,               // 16
    Addi(0, 0, 0),        // 20
    Addi(10, 10, 1),      // 24: leaf
    Jalr(0, kRa, 0),      // 28: RET
};

// main calls f(3); f(n): if n == 0 return; push ra; f(n - 1); pop ra; return.
const std::vector<uint32_t> kRecursive = {
    Addi(kSp, 0, 0x400),          // 0
    Addi(10, 0, 3),               // 4
    JType(12, kRa),               // 8: JAL ra, f
    Addi(11, 0, 1),               // 12
    kEcall,                       // 16
    BType(28, 0, 10, 0),          // 20: f: BEQ x10, x0, 48
    Addi(kSp, kSp, -4),           // 24
    SType(0, kRa, kSp, 2),        // 28: SW ra, 0(sp)
    Addi(10, 10, -1),             // 32
    JType(-16, kRa),              // 36: JAL ra, f
    IType(0, kSp, 2, kRa, 0x03),  // 40: LW ra, 0(sp)
    Addi(kSp, kSp, 4),            // 44
    Jalr(0, kRa, 0),              // 48: RET
};

// x6 counts 1..4, each value stored at 0x100.
const std::vector<uint32_t> kStoreLoop = {
    Addi(5, 0, 0x100),   // 0
    Addi(6, 0, 0),       // 4
    Addi(7, 0, 4),       // 8
    Addi(6, 6, 1),       // 12: loop
    SType(0, 6, 5, 2),   // 16: SW x6, 0(x5)
    BType(-8, 7, 6, 1),  // 20: BNE x6, x7, loop
    kEcall,              // 24
};

// A machine with a history, as the windows keep it, and no display: runs take the fast loop.
struct Debugged {
    // The constructor stores the address of the history member in the machine, so a Debugged must
    // stay where it was built: a copy's machine would still point to the first object's history.
    Machine m;
    History history;
    explicit Debugged(const std::vector<uint32_t>& words) {
        SetUpMachine(m);
        ClearRam(m);
        m.ReportFlag[0] = false;
        for (size_t i = 0; i < words.size(); ++i) {
            // Instructions lie in RAM with the lowest byte first: 0x00000073 becomes 73 00 00 00.
            for (int k = 0; k < 4; ++k) m.RAM[4 * i + size_t(k)] = uint8_t(words[i] >> (8 * k));
        }
        // The start address has to be set before ResetPC, which otherwise leaves the core without
        // a program.
        SetStart(m, 0, 0);
        ResetPC(m);
        // Attached once the program and PC are in place, so the history begins with the loaded
        // program, ready to start at 0.
        m.history = &history;
    }
    // Single ordinary cycles, which the history records just as it does those of a run.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) StepAll(m);
    }
    int64_t x(int r) const { return m.cores[0].x[r]; }
    int64_t pc() const { return m.cores[0].PC; }
};

// The parts of a call frame compared here: the address called, the address it returns to, and sp
// at the moment of the call.
struct Frame {
    int64_t target, returnAddress, sp;
    bool operator==(const Frame&) const = default;
};
std::vector<Frame> FramesOf(const CallStackResult& r) {
    std::vector<Frame> frames;
    for (const CallFrame& f : r.frames) frames.push_back({f.target, f.returnAddress, f.sp});
    return frames;
}

// ---- The call stack ----

TEST(CallStack, CallsAndReturnsOfAProgramAsItRuns) {
    // The cycle counts follow from the code. In kRecursive, three instructions reach f, and each
    // of the three levels with n > 0 takes five more to call the next: 3 + 3 * 5 = 18, with sp 4
    // lower each time. BEQ and RET bring the innermost call back at cycle 20. The others need
    // three cycles each, so main goes on at 29 and stands at 16 after 30.
    struct Row {
        const char* name;
        const std::vector<uint32_t>* program;
        int cycles;
        int64_t pc;
        std::vector<Frame> frames;
    } rows[] = {
        {"before the call", &kLeaf, 2, 8, {}},
        {"in the leaf", &kLeaf, 3, 24, {{24, 12, 0x400}}},
        {"back from the leaf", &kLeaf, 5, 12, {}},
        {"recursion, first level", &kRecursive, 3, 20, {{20, 12, 0x400}}},
        {"recursion, deepest",
         &kRecursive,
         18,
         20,
         {{20, 12, 0x400}, {20, 40, 0x3FC}, {20, 40, 0x3F8}, {20, 40, 0x3F4}}},
        {"recursion, one returned",
         &kRecursive,
         20,
         40,
         {{20, 12, 0x400}, {20, 40, 0x3FC}, {20, 40, 0x3F8}}},
        {"recursion, all returned", &kRecursive, 30, 16, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Debugged d(*row.program);
        d.Steps(row.cycles);
        // Guards the table itself: if the cycle count did not lead to the expected instruction,
        // the frames compared below would mean nothing.
        ASSERT_EQ(d.pc(), row.pc);
        const CallStackResult r = CallStack(d.m, d.history);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(FramesOf(r), row.frames);
        EXPECT_EQ(d.pc(), row.pc);  // the machine shown is left as it was
    }
}

// A return to an outer frame's address pops the frames left without returning; a return to no
// frame's address pops nothing.
TEST(CallStack, AReturnPopsDownToTheFrameItReturnsTo) {
    Debugged d({
        Addi(kSp, 0, 0x400),  // 0
        JType(12, kRa),       // 4: JAL ra, 16 (outer)
        kEcall,               // 8
        Addi(0, 0, 0),        // 12
        Addi(9, kRa, 0),      // 16: outer keeps its ra in x9
        JType(12, kRa),       // 20: JAL ra, 32 (inner)
        Addi(0, 0, 0),        // 24
        Addi(0, 0, 0),        // 28
        Addi(kRa, 9, 0),      // 32: inner returns straight to outer's caller
        Jalr(0, kRa, 0),      // 36: RET to 8
    });
    // Five cycles stop at the RET with both calls open. Inner has already put 8, outer's return
    // address, into ra.
    d.Steps(5);
    EXPECT_EQ(FramesOf(CallStack(d.m, d.history)),
              (std::vector<Frame>{{16, 8, 0x400}, {32, 24, 0x400}}));
    // The RET goes to 8, which is not inner's return address 24 but outer's, so both frames must
    // go. Popping just the top one would leave outer on the stack for good.
    d.Steps(1);
    ASSERT_EQ(d.pc(), 8);
    EXPECT_EQ(FramesOf(CallStack(d.m, d.history)), std::vector<Frame>{});
}

TEST(CallStack, CallsAndReturnsAreTheirInstructionsCompressedOrNot) {
    // Only ra makes a call or a return: linking to x5 does not count, nor does a jump through
    // another register. A return also needs offset 0, so JALR x0, 4(ra) is none. The same 16-bit
    // word can change its meaning with the width or with the compressed switch.
    struct Row {
        const char* name;
        uint32_t word;
        int width;
        bool rvc;
        Transfer transfer;
    } rows[] = {
        {"JAL ra", JType(8, kRa), 32, false, Transfer::Call},
        {"JAL x0 (a jump)", JType(8, 0), 32, false, Transfer::None},
        {"JAL x5", JType(8, 5), 32, false, Transfer::None},
        {"JALR ra, 0(x6)", Jalr(kRa, 6, 0), 32, false, Transfer::Call},
        {"RET", Jalr(0, kRa, 0), 32, false, Transfer::Return},
        {"JALR x0, 4(ra)", Jalr(0, kRa, 4), 32, false, Transfer::None},
        {"JALR x0, 0(x6)", Jalr(0, 6, 0), 32, false, Transfer::None},
        {"ADDI", Addi(1, 1, 1), 32, false, Transfer::None},
        {"C.JAL", CJType(8, 1), 32, true, Transfer::Call},
        {"C.JAL is C.ADDIW in 64-bit mode", CJType(8, 1), 64, true, Transfer::None},
        {"C.J", CJType(8, 5), 32, true, Transfer::None},
        {"C.JALR x6", 0x9002u | 6u << 7, 32, true, Transfer::Call},
        {"C.JR ra", 0x8002u | 1u << 7, 32, true, Transfer::Return},
        {"C.JR x6", 0x8002u | 6u << 7, 32, true, Transfer::None},
        {"C.JAL with compressed code off", CJType(8, 1), 32, false, Transfer::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Machine m;
        SetUpMachine(m);
        if (row.width == 64) SetBitMode(m, 64);
        m.Rvc = row.rvc;
        // The word is placed straight into RAM and nothing is executed: TransferAt judges the
        // instruction at PC. A 16-bit instruction fills the lower half and leaves zeros above it.
        for (int k = 0; k < 4; ++k) m.RAM[size_t(0x40 + k)] = uint8_t(row.word >> (8 * k));
        m.cores[0].PC = 0x40;
        EXPECT_EQ(TransferAt(m), row.transfer);
    }
}

// A call made before the oldest copy the history keeps is not seen: the stack says so.
TEST(CallStack, CallsBeforeTheHistoryAreMissingAndSaidSo) {
    Debugged d({
        Addi(5, 0, 0),       // 0
        JType(12, kRa),      // 4: JAL ra, 16
        kEcall,              // 8
        Addi(0, 0, 0),       // 12
        Addi(5, 5, 1),       // 16: counts long after the call
        BType(-4, 0, 0, 0),  // 20: BEQ x0, x0, 16
    });
    // The call is made in the second cycle and the loop never returns, so after this many cycles
    // the call lies before everything the history still holds.
    RunCycles(d.m, 200000);
    const CallStackResult r = CallStack(d.m, d.history);
    // An empty stack alone would look like a program that has called nothing; complete = false
    // tells the two apart.
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.frames.empty());
}

// ---- Step over and step out ----

TEST(Stepping, StepOverAndOutRunCallsAsOneStep) {
    // Over the whole recursion takes 27 cycles, from cycle 2 to the return at 29. The call at 36
    // made after 7 cycles is the hard case: address 40 is reached at cycles 20 and 23 by deeper
    // returns, and only at 26 by its own. The step must therefore take 19 cycles and leave one
    // frame, so comparing PC with the return address is not enough.
    struct Row {
        const char* name;
        const std::vector<uint32_t>* program;
        int cyclesBefore;
        bool out;  // step out, else step over
        StepEnd end;
        int64_t pc;
        uint64_t cycles;
        size_t framesAfter;
    } rows[] = {
        {"over an instruction", &kLeaf, 0, false, StepEnd::Returned, 4, 1, 0},
        {"over a leaf call", &kLeaf, 2, false, StepEnd::Returned, 12, 3, 0},
        {"out of the leaf", &kLeaf, 3, true, StepEnd::Returned, 12, 2, 0},
        {"over the whole recursion", &kRecursive, 2, false, StepEnd::Returned, 12, 27, 0},
        {"out of the deepest call", &kRecursive, 18, true, StepEnd::Returned, 40, 2, 3},
        {"over the recursive call inside", &kRecursive, 7, false, StepEnd::Returned, 40, 19, 1},
        {"out of main: the program ends", &kLeaf, 0, true, StepEnd::Ended, 20, 7, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Debugged d(*row.program);
        d.Steps(row.cyclesBefore);
        const StepResult r = row.out ? StepOut(d.m) : StepOver(d.m);
        EXPECT_EQ(r.end, row.end);
        EXPECT_EQ(d.pc(), row.pc);
        EXPECT_EQ(r.cycles, row.cycles);
        // Arriving where the step was meant to end is not a stop, so no reason is left behind for
        // the windows to show.
        EXPECT_EQ(d.m.stop.why, StopWhy::None);
        EXPECT_EQ(CallStack(d.m, d.history).frames.size(), row.framesAfter);
        // The history has gained exactly the cycles the step reports, so a step over a call can be
        // taken back like single ones.
        EXPECT_EQ(d.history.Cycles(), uint64_t(row.cyclesBefore) + r.cycles);  // undoable
    }
}

TEST(Stepping, StopEarlyWhereARunWould) {
    // A breakpoint stops before its instruction, so PC is 24 itself. A watched write and a
    // condition stop after the instruction that caused them. The second push stores at 0x3F8 from
    // address 28, which leaves PC at 32; the decrement at 32 that brings x10 from 2 to 1 leaves it
    // at 36.
    struct Row {
        const char* name;
        int breakpoint;         // -1: none
        WatchRange watch;       // bytes 0: none
        const char* condition;  // "": none
        StopWhy why;
        int64_t pc;
    } rows[] = {
        {"a breakpoint in the callee", 24, {0, 0}, "", StopWhy::Break, 24},
        {"a watched stack word", -1, {0x3F8, 4, WatchKind::Write}, "", StopWhy::Write, 32},
        {"a condition", -1, {0, 0}, "x10 == 1", StopWhy::Condition, 36},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Debugged d(kRecursive);
        d.Steps(2);  // at the call of f(3)
        if (row.breakpoint >= 0) d.m.breakpoints.Set(row.breakpoint, true);
        if (row.watch.bytes > 0) {
            ASSERT_TRUE(d.m.watchpoints.Add(row.watch));
        }
        if (*row.condition) {
            d.m.conditions.Add(
                {-1,
                 ParseCondition(row.condition, ConditionTextsFor(Language::English)).condition});
        }
        const StepResult r = StepOver(d.m);
        EXPECT_EQ(r.end, StepEnd::Stopped);
        EXPECT_EQ(d.m.stop.why, row.why);
        EXPECT_EQ(d.pc(), row.pc);
        // An early stop does not end the program: the core can go on from here.
        EXPECT_EQ(d.m.cores[0].state, CoreState::Running);
    }
}

// ---- Back to the last write ----

TEST(Reverse, BackToTheInstructionThatLastWrote) {
    // Going back ends just before the writing instruction, with PC on it and its effect undone.
    // The last store, of 4, is at 16: x6 is already 4 there, but the word is still 3. The last
    // increment is at 12, where both are 3. If nothing wrote the target, the machine stays at its
    // end, PC 28.
    struct Row {
        const char* name;
        int reg;  // -1: the RAM range
        int64_t address;
        int bytes;
        ReverseOutcome outcome;
        int64_t pc;  // where the machine is then
        int64_t x6;
        uint32_t word;  // at 0x100
    } rows[] = {
        {"the stored word", -1, 0x100, 4, ReverseOutcome::Written, 16, 4, 3},
        {"its last byte", -1, 0x103, 1, ReverseOutcome::Written, 16, 4, 3},
        {"the counter", 6, 0, 0, ReverseOutcome::Written, 12, 3, 3},
        {"the limit, written once", 7, 0, 0, ReverseOutcome::Written, 8, 0, 0},
        {"a register nothing wrote", 20, 0, 0, ReverseOutcome::NothingWrote, 28, 4, 4},
        {"x0", 0, 0, 0, ReverseOutcome::NothingWrote, 28, 4, 4},
        {"a word nothing wrote", -1, 0x104, 4, ReverseOutcome::NothingWrote, 28, 4, 4},
        {"a range outside RAM", -1, 4094, 4, ReverseOutcome::NothingWrote, 28, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Debugged d(kStoreLoop);
        RunProgram(d.m);
        ASSERT_EQ(d.m.cores[0].state, CoreState::NormalEnd);
        const ReverseResult r = row.reg >= 0
                                    ? BackToRegisterWrite(d.m, d.history, row.reg)
                                    : BackToMemoryWrite(d.m, d.history, row.address, row.bytes);
        EXPECT_EQ(r.outcome, row.outcome);
        EXPECT_EQ(r.pc, row.pc);
        EXPECT_EQ(d.pc(), row.pc);
        EXPECT_EQ(d.x(6), row.x6);
        // Only the lowest byte is read, which is enough because the values stored are 1 to 4.
        EXPECT_EQ(d.m.RAM[0x100], row.word);
        // The history's position must move back together with the machine; otherwise the next step
        // backwards would start from the wrong cycle.
        EXPECT_EQ(r.cycle, d.history.Cycles());
    }
}

// ---- Back to a stop ----

struct Point {
    // The state expected after one request to go back; x6 tells which round of the loop was
    // reached.
    ReverseOutcome outcome;
    StopWhy why;
    int64_t pc;
    int64_t x6;
};

TEST(Reverse, BackToEachEarlierStopThenTheStartOfTheHistory) {
    // The breakpoint is met before the store, with PC 16, and the watched write after it, with PC
    // 20, so x6 is the round's number in both. The condition counts where it becomes true: x6
    // stays 2 for three instructions, yet there is a single stop, right after the increment. At
    // the start of the history a further request changes nothing.
    struct Row {
        const char* name;
        int breakpoint;
        WatchRange watch;
        const char* condition;
        std::vector<Point> points;  // each "назад до остановки" in turn
    } rows[] = {
        {"a breakpoint on the store",
         16,
         {0, 0},
         "",
         {{ReverseOutcome::Stopped, StopWhy::Break, 16, 4},
          {ReverseOutcome::Stopped, StopWhy::Break, 16, 3},
          {ReverseOutcome::Stopped, StopWhy::Break, 16, 2},
          {ReverseOutcome::Stopped, StopWhy::Break, 16, 1},
          {ReverseOutcome::StartOfHistory, StopWhy::None, 0, 0},
          {ReverseOutcome::StartOfHistory, StopWhy::None, 0, 0}}},
        {"a watched word",
         -1,
         {0x100, 4, WatchKind::Write},
         "",
         {{ReverseOutcome::Stopped, StopWhy::Write, 20, 4},
          {ReverseOutcome::Stopped, StopWhy::Write, 20, 3},
          {ReverseOutcome::Stopped, StopWhy::Write, 20, 2},
          {ReverseOutcome::Stopped, StopWhy::Write, 20, 1},
          {ReverseOutcome::StartOfHistory, StopWhy::None, 0, 0}}},
        {"a condition that becomes true once",
         -1,
         {0, 0},
         "x6 == 2",
         {{ReverseOutcome::Stopped, StopWhy::Condition, 16, 2},
          {ReverseOutcome::StartOfHistory, StopWhy::None, 0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Debugged d(kStoreLoop);
        // The program ends after 16 cycles: three to set up, four rounds of three, and the ECALL.
        // The stops are set only afterwards, so they must be found in the recorded past although
        // no run ever met them.
        RunCycles(d.m, 100);  // to the end: no stops set yet
        ASSERT_EQ(d.m.cores[0].state, CoreState::NormalEnd);
        if (row.breakpoint >= 0) d.m.breakpoints.Set(row.breakpoint, true);
        if (row.watch.bytes > 0) {
            ASSERT_TRUE(d.m.watchpoints.Add(row.watch));
        }
        if (*row.condition) {
            d.m.conditions.Add(
                {-1,
                 ParseCondition(row.condition, ConditionTextsFor(Language::English)).condition});
        }
        for (const Point& p : row.points) {
            // Each request starts where the one before it ended, so the stop the machine stands on
            // must not be found again.
            const ReverseResult r = ReverseContinue(d.m, d.history);
            EXPECT_EQ(r.outcome, p.outcome);
            EXPECT_EQ(r.stop.why, p.why);
            EXPECT_EQ(d.pc(), p.pc);
            EXPECT_EQ(d.x(6), p.x6);
            // The machine itself carries the reason only when a stop was found; at the start of
            // the history only the result's reason is compared.
            if (p.outcome == ReverseOutcome::Stopped) {
                EXPECT_EQ(d.m.stop.why, p.why);
            }
        }
    }
}

// From a stop reached backwards, a run forwards goes on to the next stop, as from one reached
// forwards.
TEST(Reverse, ARunGoesOnForwardsFromAStopReachedBackwards) {
    Debugged d(kStoreLoop);
    d.m.breakpoints.Set(16, true);
    RunProgram(d.m);
    // The first run halted at the store with x6 = 1. Passing true goes on from the breakpoint the
    // machine stands on: three runs reach it with x6 = 2, 3 and 4, and the fourth reaches the end.
    for (int k = 0; k < 4; ++k) RunProgram(d.m, true);
    ASSERT_EQ(d.m.cores[0].state, CoreState::NormalEnd);
    // The first request goes from the end to the store with x6 = 4, the second to the one with x6
    // = 3.
    ReverseContinue(d.m, d.history);
    ReverseContinue(d.m, d.history);
    ASSERT_EQ(d.x(6), 3);
    RunProgram(d.m, true);
    EXPECT_TRUE(d.m.AtBreakpoint);
    EXPECT_EQ(d.pc(), 16);
    EXPECT_EQ(d.x(6), 4);
    // The store of 4 has not run yet, so RAM still holds the 3 of the round before, written again
    // on the way forwards.
    EXPECT_EQ(d.m.RAM[0x100], 3);
    RunProgram(d.m, true);
    EXPECT_EQ(d.m.cores[0].state, CoreState::NormalEnd);
    EXPECT_EQ(d.m.RAM[0x100], 4);
}

TEST(ReverseTexts, EveryTextIsThereInBothLanguagesAndFilledIn) {
    for (Language l : {Language::Russian, Language::English}) {
        for (std::string_view text : ReverseTextList(ReverseTextsFor(l)))
            EXPECT_FALSE(text.empty());
    }
    // The result is filled in by hand, so the wording is checked without a machine. A register
    // number of 0 or more selects the register's message.
    ReverseResult r;
    r.outcome = ReverseOutcome::Written;
    r.reg = 6;
    r.pc = 0x10;
    EXPECT_EQ(ReverseMessage(r, ReverseTextsFor(Language::English)),
              "x6 was written by the instruction at 0010.");
    // With reg at -1 the message speaks of the RAM range instead, with its address as four hex
    // digits and its length in bytes.
    r.reg = -1;
    r.address = 0x100;
    r.bytes = 4;
    r.outcome = ReverseOutcome::NothingWrote;
    EXPECT_EQ(ReverseMessage(r, ReverseTextsFor(Language::Russian)),
              "В истории нет записи в ОЗУ[0100] (байт: 4).");
}

}  // namespace
}  // namespace machine
