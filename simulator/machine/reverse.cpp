/*
 * Finds an earlier point by running the history's cycles forwards on the replay machine and
 * keeping the latest match, since later matches overwrite earlier ones. The three searches share
 * one shape: StartReplay, a StepAll loop from replay.cycle up to the present cycle, then GoTo,
 * which moves the shown machine. A found cycle c means the state before cycle c runs, so the PC
 * stands on that cycle's instruction. When a search for a write finds none, it returns before GoTo
 * and the shown machine keeps its position and stop.
 */
#include "simulator/machine/reverse.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "simulator/machine/condition.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/history.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/replay.h"

namespace machine {
namespace {

bool Active(const Machine& m) {
    const CoreState s = m.cores[0].state;
    return s == CoreState::ReadyToStart || s == CoreState::Running;
}

// Whether a forward run would stop before the instruction at the PC.
std::optional<StopReason> StopBeforeHere(const Machine& m) {
    if (!Active(m)) return std::nullopt;
    const int64_t pc = m.cores[0].PC;
    bool stops = m.breakpoints.Has(static_cast<uint64_t>(pc));
    for (const ConditionalBreak& b : m.conditions.List()) {
        // A negative address marks a condition without an address; those are judged after a cycle,
        // in StopAfterCycle.
        if (b.enabled && b.address >= 0 && b.address == pc && Holds(b.condition, m)) stops = true;
    }
    if (!stops) return std::nullopt;
    return StopReason{StopWhy::Break, pc, pc, 0, 0, 0};
}

// Whether a forward run would stop after the cycle just run, which started at `pcBefore`:
// a watched range touched, or a condition without an address that became true. `held` keeps
// which conditions held before the cycle.
std::optional<StopReason> StopAfterCycle(Machine& m, int64_t pcBefore, std::vector<char>& held) {
    std::optional<StopReason> stop;
    if (m.watchpoints.hit) {
        const WatchHit& h = m.watchpoints.last;
        stop = StopReason{h.write ? StopWhy::Write : StopWhy::Read,
                          h.pc,
                          h.address,
                          h.size,
                          h.oldValue,
                          h.newValue};
        // The flag is consumed here, otherwise the next cycle would report the same access again.
        m.watchpoints.hit = false;
    }
    const auto& list = m.conditions.List();
    for (size_t k = 0; k < list.size(); ++k) {
        const ConditionalBreak& b = list[k];
        if (!b.enabled || b.address >= 0) continue;
        const bool was = held[k] != 0;
        // Updated even when a stop is already found: a stale entry would make a condition that
        // stayed true look newly true in a later cycle. Only the change from 0 to 1 stops, so a
        // condition true for cycles 10 to 20 gives one point.
        held[k] = Holds(b.condition, m) ? 1 : 0;
        if (held[k] && !was && !stop)
            stop = StopReason{StopWhy::Condition, m.cores[0].PC, pcBefore, 0, 0, 0};
    }
    return stop;
}

// One entry for each condition, 0 for the disabled ones and those with an address, so that held[k]
// lines up with list[k] in StopAfterCycle.
std::vector<char> HeldNow(const Machine& m) {
    std::vector<char> held;
    for (const ConditionalBreak& b : m.conditions.List())
        held.push_back(b.enabled && b.address < 0 && Holds(b.condition, m) ? 1 : 0);
    return held;
}

// Puts the machine at `cycle` (when it is not already there) and fills in where it is. The last
// run's stop no longer tells where the machine is.
void GoTo(Machine& m, History& history, uint64_t cycle, ReverseResult& r) {
    if (cycle < history.Cycles()) history.GoBackTo(m, cycle);
    m.stop = StopReason{};
    m.AtBreakpoint = false;
    m.Paused = false;
    r.cycle = history.Cycles();
    r.pc = m.cores[0].PC;
}

}  // namespace

ReverseResult ReverseContinue(Machine& m, History& history) {
    ReverseResult result;
    Replay replay;
    const uint64_t now = history.Cycles();
    if (!StartReplay(m, history, replay)) {
        // Nothing to replay: the position stays, only the stop is cleared, and the outcome keeps
        // its default, StartOfHistory.
        GoTo(m, history, now, result);
        return result;
    }
    Machine& s = *replay.m;
    std::vector<char> held = HeldNow(s);
    std::optional<StopReason> best;
    uint64_t bestCycle = 0;
    s.watchpoints.hit = false;
    for (uint64_t c = replay.cycle; c < now; ++c) {
        if (auto stop = StopBeforeHere(s)) {
            best = stop;
            bestCycle = c;
        }
        const int64_t pc = s.cores[0].PC;
        StepAll(s);
        auto stop = StopAfterCycle(s, pc, held);
        // A stop after cycle c lies at c + 1, which must be before the present or the command
        // would not move. With now = 105, a watched store in cycle 103 gives 104 and counts; one
        // in cycle 104 gives 105 and does not.
        if (stop && c + 1 < now) {
            best = stop;
            bestCycle = c + 1;
        }
    }
    if (!best) {
        GoTo(m, history, replay.cycle, result);
        return result;
    }
    GoTo(m, history, bestCycle, result);
    result.outcome = ReverseOutcome::Stopped;
    result.stop = *best;
    // Set after GoTo, which clears both fields.
    m.stop = *best;
    m.AtBreakpoint = best->why == StopWhy::Break;
    return result;
}

ReverseResult BackToRegisterWrite(Machine& m, History& history, int reg) {
    ReverseResult result;
    result.outcome = ReverseOutcome::NothingWrote;
    result.reg = reg;
    result.cycle = history.Cycles();
    result.pc = m.cores[0].PC;
    Replay replay;
    if (reg < 1 || reg > 31 || !StartReplay(m, history, replay)) return result;
    Machine& s = *replay.m;
    s.watchpoints.Clear();
    s.conditions.Clear();
    std::optional<uint64_t> last;
    for (uint64_t c = replay.cycle; c < history.Cycles(); ++c) {
        const int64_t before = s.cores[0].x[reg];
        const int64_t pc = s.cores[0].PC;
        StepAll(s);
        // The value changed (an instruction or a service), or an instruction that completed
        // wrote the same value again.
        const ExecutionRecord& rec = s.record;
        // The comparison alone would miss adding 0 to a register that holds 7. The record covers
        // that case, and its Pc must match so that a record left from an earlier cycle is not
        // counted.
        const bool wrote =
            s.cores[0].x[reg] != before ||
            (rec.Slot && rec.Pc == pc && rec.Slot->writesBack && rec.Slot->regA == reg &&
             !rec.Slot->refused && s.cores[0].state != CoreState::AbnormalEnd);
        if (wrote) last = c;
    }
    if (!last) return result;
    GoTo(m, history, *last, result);
    result.outcome = ReverseOutcome::Written;
    return result;
}

ReverseResult BackToMemoryWrite(Machine& m, History& history, int64_t address, int bytes) {
    ReverseResult result;
    result.outcome = ReverseOutcome::NothingWrote;
    result.address = address;
    result.bytes = bytes;
    result.cycle = history.Cycles();
    result.pc = m.cores[0].PC;
    Replay replay;
    // The last byte may be the last of RAM: 4 bytes at RamSize - 4 pass, 5 do not. This also keeps
    // the copies below inside RAM.
    if (bytes < 1 || address < 0 || address + bytes > RamSize) return result;
    if (!StartReplay(m, history, replay)) return result;
    Machine& s = *replay.m;
    // The machine apart watches the range for writes: the stores of its instructions are noted
    // as a run's are, and a service's writes show as changed bytes.
    s.conditions.Clear();
    s.watchpoints.Clear();
    // The only watch left, so a hit can mean nothing but a store into this range.
    s.watchpoints.Add({address, bytes, WatchKind::Write});
    std::vector<uint8_t> before(static_cast<size_t>(bytes));
    const auto at = static_cast<size_t>(address);
    std::optional<uint64_t> last;
    for (uint64_t c = replay.cycle; c < history.Cycles(); ++c) {
        std::memcpy(before.data(), &s.RAM[at], before.size());
        // Reset before each step, so that a hit belongs to cycle c alone.
        s.watchpoints.hit = false;
        StepAll(s);
        if (s.watchpoints.hit || std::memcmp(before.data(), &s.RAM[at], before.size()) != 0)
            last = c;
    }
    if (!last) return result;
    GoTo(m, history, *last, result);
    result.outcome = ReverseOutcome::Written;
    return result;
}

std::string ReverseMessage(const ReverseResult& r, const ReverseTexts& texts) {
    // A register search sets reg to 0 or more; the default -1 selects the memory range. The text
    // is used only by the two outcomes of a search for a write.
    const std::string what =
        r.reg >= 0 ? "x" + std::to_string(r.reg)
                   : Fill(texts.memory, {HexMin(r.address, 4), std::to_string(r.bytes)});
    const std::string pc = HexMin(r.pc, 4);
    switch (r.outcome) {
        case ReverseOutcome::Stopped:
            return Fill(texts.stopped, {pc});
        case ReverseOutcome::StartOfHistory:
            return Fill(texts.startOfHistory, {pc});
        case ReverseOutcome::Written:
            return Fill(texts.written, {what, pc});
        case ReverseOutcome::NothingWrote:
            return Fill(texts.nothingWrote, {what});
    }
    return {};
}

}  // namespace machine
