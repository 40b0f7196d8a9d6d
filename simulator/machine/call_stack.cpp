/*
 * Tells calls and returns from the instruction bytes at the PC, and rebuilds the stack of open
 * calls by running recorded cycles again. CallStack starts a replay machine, then for each cycle
 * runs Before, StepAll and After in that order: Before notes the instruction while the PC still
 * points at it, After reads where the PC went. Only core 0 is followed.
 */
#include "simulator/machine/call_stack.h"

#include <cstring>

#include "simulator/machine/history.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/replay.h"

namespace machine {
namespace {

constexpr int kRa = 1;

}  // namespace

Transfer TransferAt(const Machine& m) {
    const Core& core = m.cores[0];
    if (core.PC < 0 || core.PC > RamSize - 2 || (core.PC & 1) != 0) return Transfer::None;
    const auto pc = static_cast<size_t>(core.PC);
    // Two bytes are read first, as a compressed instruction may sit in the last two bytes of RAM;
    // the four-byte read waits for its own bound check.
    const uint32_t half = m.RAM[pc] | uint32_t{m.RAM[pc + 1]} << 8;
    if ((half & 3) != 3) {
        if (!m.Rvc) return Transfer::None;
        const uint32_t op = half & 3, funct3 = half >> 13;
        if (op == 1 && funct3 == 1 && m.BitMode == 32) return Transfer::Call;  // C.JAL
        const uint32_t rs1 = (half >> 7) & 31, rs2 = (half >> 2) & 31, bit12 = (half >> 12) & 1;
        if (op == 2 && funct3 == 4 && rs2 == 0 && rs1 != 0) {
            if (bit12 == 1) return Transfer::Call;                  // C.JALR
            return rs1 == kRa ? Transfer::Return : Transfer::None;  // C.JR ra
        }
        return Transfer::None;
    }
    if (core.PC > RamSize - 4) return Transfer::None;
    uint32_t word;
    std::memcpy(&word, &m.RAM[pc], 4);
    const uint32_t opcode = word & 0x7F, rd = (word >> 7) & 31, funct3 = (word >> 12) & 7;
    const uint32_t rs1 = (word >> 15) & 31, imm = word >> 20;
    if (opcode == 0x6F) return rd == kRa ? Transfer::Call : Transfer::None;  // JAL
    if (opcode != 0x67 || funct3 != 0) return Transfer::None;                // not JALR
    // Tested before the return, so JALR ra, 0(ra) counts as a call.
    if (rd == kRa) return Transfer::Call;
    return rd == 0 && rs1 == kRa && imm == 0 ? Transfer::Return : Transfer::None;
}

void CallTracker::Before(const Machine& m) {
    pending_ = TransferAt(m);
    if (pending_ == Transfer::None) return;
    const Core& core = m.cores[0];
    call_.callPc = core.PC;
    const bool compressed = (m.RAM[static_cast<size_t>(core.PC)] & 3) != 3;
    call_.returnAddress = core.PC + (compressed ? 2 : 4);
    call_.sp = core.x[2];
}

void CallTracker::After(const Machine& m) {
    const Transfer t = pending_;
    pending_ = Transfer::None;
    const Core& core = m.cores[0];
    // An instruction that faulted went nowhere.
    if (t == Transfer::None || core.state == CoreState::AbnormalEnd || core.PC == call_.callPc)
        return;
    if (t == Transfer::Call) {
        call_.target = core.PC;
        frames_.push_back(call_);
        return;
    }
    // Searched from the innermost frame, so of recursive calls with the same return address only
    // the latest is popped. With return addresses 8, 20, 36, going to 20 leaves just 8.
    for (size_t k = frames_.size(); k > 0; --k) {
        if (frames_[k - 1].returnAddress == core.PC) {
            frames_.resize(k - 1);
            return;
        }
    }
}

CallStackResult CallStack(const Machine& m, const History& history) {
    CallStackResult result;
    Replay r;
    if (!StartReplay(m, history, r)) {
        // With no replay to start, the empty stack is whole only if no cycle has run yet.
        result.complete = history.Cycles() == 0;
        return result;
    }
    result.complete = r.cycle == 0;
    CallTracker tracker;
    for (uint64_t c = r.cycle; c < history.Cycles(); ++c) {
        tracker.Before(*r.m);
        StepAll(*r.m);
        tracker.After(*r.m);
    }
    result.frames = tracker.Frames();
    return result;
}

}  // namespace machine
