#include "simulator/machine/run_loop.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "simulator/machine/compressed.h"
#include "simulator/machine/decode.h"
#include "simulator/machine/do_op.h"
#include "simulator/machine/history.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

namespace machine {
namespace {

static_assert(CoreCount == 1, "the fast loop runs the cycles of a single core");
static_assert(std::endian::native == std::endian::little, "words are read from RAM as they lie");

// The slot of the last even address that holds a whole word.
constexpr uint64_t kLastSlot = (RamSize - 4) / 2;

int64_t Cut(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

uint32_t WordAt(const Machine& m, uint64_t pc) {
    uint32_t word;
    std::memcpy(&word, &m.RAM[pc], 4);
    return word;
}

bool Is32BitWord(uint32_t word) {
    return (word & 0x3) == 0x3 && (word & 0x1C) != 0x1C;
}

// What the fast slots were worked out for: the width, and whether compressed code runs.
int SlotsKey(const Machine& m) {
    return m.BitMode + (m.Rvc ? 1 : 0);
}

Handler HandlerOf(const DecodedSlot& d) {
    if (d.refused) return Handler::Ordinary;
    switch (d.op) {
        case Op::ADD:
            return Handler::ADD;
        case Op::SUB:
            return Handler::SUB;
        case Op::SLL:
            return Handler::SLL;
        case Op::SLT:
            return Handler::SLT;
        case Op::SLTU:
            return Handler::SLTU;
        case Op::XOR:
            return Handler::XOR;
        case Op::SRL:
            return Handler::SRL;
        case Op::SRA:
            return d.narrow ? Handler::SRA32 : Handler::SRA64;
        case Op::OR:
            return Handler::OR;
        case Op::AND:
            return Handler::AND;
        case Op::LB:
            return Handler::LB;
        case Op::LH:
            return Handler::LH;
        case Op::LW:
            return Handler::LW;
        case Op::LD:
            return Handler::LD;
        case Op::LBU:
            return Handler::LBU;
        case Op::LHU:
            return Handler::LHU;
        case Op::LWU:
            return Handler::LWU;
        case Op::SB:
            return Handler::SB;
        case Op::SH:
            return Handler::SH;
        case Op::SW:
            return Handler::SW;
        case Op::SD:
            return Handler::SD;
        case Op::BEQ:
            return Handler::BEQ;
        case Op::BNE:
            return Handler::BNE;
        case Op::BLT:
            return Handler::BLT;
        case Op::BGE:
            return Handler::BGE;
        case Op::BLTU:
            return Handler::BLTU;
        case Op::BGEU:
            return Handler::BGEU;
        case Op::JAL:
            return Handler::JAL;
        case Op::JALR:
            return Handler::JALR;
        case Op::LUI:
            return Handler::LUI;
        case Op::AUIPC:
            return Handler::AUIPC;
        case Op::ECALL:
        case Op::Invalid:
            break;
    }
    return Handler::Ordinary;
}

// Works out the fast slot of a decoded word from the decoder's record.
void FillFastSlot(FastSlot& f, const DecodedSlot& d) {
    f = FastSlot{};
    f.word = d.word;
    f.handler = HandlerOf(d);
    if (d.length == 2 && f.handler != Handler::Ordinary) f.handler = Compressed(f.handler);
    f.rd = static_cast<uint8_t>(d.regA);
    f.narrow = d.narrow;
    f.checks = d.checksOverflow;
    f.shiftMask = d.shiftMask;
    switch (d.format) {
        case 'R':  // x[rs1], x[rs2]
            f.rs1 = d.source1;
            f.rs2 = d.source2;
            break;
        case 'I':  // x[rs1], Imm
            f.rs1 = d.source1;
            f.imm = d.operand2Imm;
            break;
        case 'S':  // x[rs1], Imm; the value stored is x[rs2], written first in the text
            f.rs1 = d.source1;
            f.rs2 = static_cast<uint8_t>(d.regA);
            f.imm = d.operand2Imm;
            break;
        case 'B':  // x[rs1], x[rs2]; the offset
            f.rs1 = d.source1;
            f.rs2 = d.source2;
            f.imm = d.imm;
            break;
        case 'U':  // PC, Imm x 4096
        case 'J':  // PC, the offset
            f.imm = d.operand2Imm;
            break;
        default:
            break;
    }
}

// SLTU, BLTU and BGEU have no W form: their slot is narrow exactly in 32-bit mode, where
// only the low 32 bits are compared.
bool UnsignedLess(const FastSlot& s, int64_t a, int64_t b) {
    const uint64_t mask = s.narrow ? 0xFFFFFFFFu : ~uint64_t{0};
    return (static_cast<uint64_t>(a) & mask) < (static_cast<uint64_t>(b) & mask);
}

bool IsBranch(Handler h) {
    return h >= Handler::BEQ && h <= Handler::BGEU;
}

// Why a stretch of handlers stopped.
enum class Exit {
    Done,      // the cycles allowed have run
    Miss,      // no handler for the PC yet (or the PC is odd or outside RAM)
    Ordinary,  // the instruction at the PC needs the ordinary cycle
};

// The PC and the working values of the last instruction run, carried in and out of a stretch.
struct Stretch {
    uint32_t written = 0;  // registers written, one bit each (for a display)
    bool stored = false;   // a store completed (for a display)
    uint64_t pc = 0;
    uint64_t left = 0;  // cycles still allowed
    bool ran = false;   // some instruction ran in this stretch
    uint64_t lastPc = 0;
    int64_t operand1 = 0;
    int64_t operand2 = 0;
    int64_t result = 0;  // for a branch: the offset taken (0: not taken)
};

// Runs handlers from st.pc while cycles are allowed and the word at the PC has a handler.
// Everything the loop needs lives in locals; nothing outside changes but the registers,
// RAM (stores) and the values in `st` at the end.
// kNote: also note what a display must be told (the registers written, a store).
template <bool kNote>
[[gnu::hot, gnu::noinline]] Exit RunHandlers(Machine& m, Stretch& st) {
    uint32_t written = 0;
    bool stored = false;
    uint64_t pc = st.pc;
    uint64_t left = st.left;
    uint64_t lastPc = st.lastPc;
    int64_t operand1 = st.operand1;
    int64_t operand2 = st.operand2;
    int64_t result = st.result;
    int64_t* const x = m.cores[0].x;
    Exit exit;
    for (;;) {
        if (left == 0) {
            exit = Exit::Done;
            break;
        }
        // An odd PC turns into a huge index: one compare checks the address and its alignment.
        const uint64_t index = std::rotr(pc, 1);
        if (index > kLastSlot) {
            exit = Exit::Miss;
            break;
        }
        const FastSlot& s = m.fastSlots[index];
        if (WordAt(m, pc) != s.word) {
            exit = Exit::Miss;
            break;
        }

        // Each handler has two entries: marked compressed, where the next PC is set 2 on, then
        // plain, with the next PC 4 on as set below ("case HANDLER(ADD):").
#define HANDLER(name)                                                \
    static_cast<uint8_t>(Compressed(Handler::name)) : next = pc + 2; \
    [[fallthrough]];                                                 \
    case static_cast<uint8_t>(Handler::name)
        int64_t a = 0, b = 0, r = 0;
        uint64_t next = pc + 4;
        bool writes = true;
        switch (static_cast<uint8_t>(s.handler)) {
            case static_cast<uint8_t>(Handler::Ordinary):
                exit = Exit::Ordinary;
                goto out;
            case HANDLER(ADD):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
                if (s.checks && r != Cut(r)) {  // the warning box
                    exit = Exit::Ordinary;
                    goto out;
                }
                break;
            case HANDLER(SUB):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
                if (s.checks && r != Cut(r)) {
                    exit = Exit::Ordinary;
                    goto out;
                }
                break;
            case HANDLER(SLL):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = static_cast<int64_t>(static_cast<uint64_t>(a) << (b & s.shiftMask));
                break;
            case HANDLER(SLT):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = a < b;
                break;
            case HANDLER(SLTU):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = UnsignedLess(s, a, b);
                break;
            case HANDLER(XOR):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = a ^ b;
                break;
            case HANDLER(SRL):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                // A 32-bit shift starts from the low word; the report shows Operand1 so.
                if (s.narrow) a = static_cast<int64_t>(static_cast<uint64_t>(a) & 0xFFFFFFFFu);
                r = static_cast<int64_t>(static_cast<uint64_t>(a) >> (b & s.shiftMask));
                break;
            case HANDLER(SRA32):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = static_cast<int32_t>(static_cast<uint32_t>(a)) >> (b & s.shiftMask);
                break;
            case HANDLER(SRA64):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = a >> (b & s.shiftMask);
                break;
            case HANDLER(OR):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = a | b;
                break;
            case HANDLER(AND):
                a = x[s.rs1], b = x[s.rs2] + s.imm;
                r = a & b;
                break;

                // Loads and stores: an access outside RAM is a fault for the ordinary cycle.
#define LOAD(size, type)                                                                \
    {                                                                                   \
        a = x[s.rs1], b = s.imm;                                                        \
        const auto address =                                                            \
            static_cast<uint32_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); \
        if (address > RamSize - (size)) {                                               \
            exit = Exit::Ordinary;                                                      \
            goto out;                                                                   \
        }                                                                               \
        type value;                                                                     \
        std::memcpy(&value, &m.RAM[address], sizeof value);                             \
        r = value;                                                                      \
        break;                                                                          \
    }
            case HANDLER(LB):
                LOAD(1, int8_t)
            case HANDLER(LH):
                LOAD(2, int16_t)
            case HANDLER(LW):
                LOAD(4, int32_t)
            case HANDLER(LD):
                LOAD(8, int64_t)
            case HANDLER(LBU):
                LOAD(1, uint8_t)
            case HANDLER(LHU):
                LOAD(2, uint16_t)
            case HANDLER(LWU):
                LOAD(4, uint32_t)
#undef LOAD
#define STORE(size, type)                                                               \
    {                                                                                   \
        a = x[s.rs1], b = s.imm, r = x[s.rs2];                                          \
        const auto address =                                                            \
            static_cast<uint32_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); \
        if (address > RamSize - (size)) {                                               \
            exit = Exit::Ordinary;                                                      \
            goto out;                                                                   \
        }                                                                               \
        const auto value = static_cast<type>(r);                                        \
        std::memcpy(&m.RAM[address], &value, sizeof value);                             \
        writes = false;                                                                 \
        break;                                                                          \
    }
            case HANDLER(SB):
                STORE(1, uint8_t)
            case HANDLER(SH):
                STORE(2, uint16_t)
            case HANDLER(SW):
                STORE(4, uint32_t)
            case HANDLER(SD):
                STORE(8, uint64_t)
#undef STORE
                // Branches: Result is the offset taken, 0 when not taken; a taken branch with
                // offset 0 jumps to itself.
#define BRANCH(condition)                                    \
    {                                                        \
        a = x[s.rs1], b = x[s.rs2];                          \
        const bool taken = (condition);                      \
        r = taken ? s.imm : 0;                               \
        if (taken) next = pc + static_cast<uint64_t>(s.imm); \
        writes = false;                                      \
        break;                                               \
    }
            case HANDLER(BEQ):
                BRANCH(a == b)
            case HANDLER(BNE):
                BRANCH(a != b)
            case HANDLER(BLT):
                BRANCH(a < b)
            case HANDLER(BGE):
                BRANCH(a >= b)
            case HANDLER(BLTU):
                BRANCH(UnsignedLess(s, a, b))
            case HANDLER(BGEU):
                BRANCH(!UnsignedLess(s, a, b))
#undef BRANCH
            case HANDLER(JAL):
                a = static_cast<int64_t>(pc), b = s.imm;
                r = static_cast<int64_t>(next);
                next = pc + static_cast<uint64_t>(b);
                break;
            case HANDLER(JALR):
                a = x[s.rs1], b = s.imm;
                r = static_cast<int64_t>(next);
                next = (static_cast<uint64_t>(a) + static_cast<uint64_t>(b)) & ~uint64_t{1};
                break;
            case HANDLER(LUI):
                a = static_cast<int64_t>(pc), b = s.imm;
                r = b;
                break;
            case HANDLER(AUIPC):
                a = static_cast<int64_t>(pc), b = s.imm;
                r = static_cast<int64_t>(pc + static_cast<uint64_t>(b));
                break;
            default:
                __builtin_unreachable();
        }
#undef HANDLER
        if (writes) {
            if (s.narrow) r = Cut(r);
            x[s.rd] = r;
            x[0] = 0;  // a write to x0 changes nothing
            if constexpr (kNote) written |= uint32_t{1} << s.rd;
        } else if constexpr (kNote) {
            const Handler h = Uncompressed(s.handler);
            stored = stored || (h >= Handler::SB && h <= Handler::SD);
        }
        lastPc = pc;
        operand1 = a, operand2 = b, result = r;
        pc = next;
        --left;
    }
out:
    st.written |= written & ~uint32_t{1};
    st.stored = st.stored || stored;
    st.ran = st.ran || left != st.left;
    st.pc = pc;
    st.left = left;
    st.lastPc = lastPc;
    st.operand1 = operand1;
    st.operand2 = operand2;
    st.result = result;
    return exit;
}

void WriteRecord(Machine& m, const Stretch& st);

// What a display that shows the machine at event passes must hear of a stretch.
void TellDisplay(Machine& m, const Stretch& st) {
    MachineDisplay& d = *m.display;
    for (int reg = 1; reg < 32; ++reg) {
        if (st.written & (uint32_t{1} << reg)) d.RegisterChanged(0, reg, m.cores[0].x[reg]);
    }
    if (st.ran) d.PcChanged(0, m.cores[0].PC);
    if (st.stored) d.MemoryChanged();
    if (m.ClearFlag || (st.ran && m.ReportFlag[0])) d.ReportChanged();
}

// Makes the machine show what the stretch did: the PC, the execution record of the last
// instruction run and, with the report on, that instruction's lines (the report is cleared
// before every cycle, so they are all it would hold); then tells the display.
void FinishStretch(Machine& m, const Stretch& st) {
    m.cores[0].PC = static_cast<int64_t>(st.pc);
    if (st.ran) WriteRecord(m, st);
    if (m.display) TellDisplay(m, st);
}

// The execution record of the last instruction run and, with the report on, its lines.
void WriteRecord(Machine& m, const Stretch& st) {
    const FastSlot& f = m.fastSlots[st.lastPc / 2];
    const DecodedSlot& d = DecodedAt(m, st.lastPc, f.word);
    ExecutionRecord& r = m.record;
    r.Pc = static_cast<int64_t>(st.lastPc);
    r.NextPc = static_cast<int64_t>(st.pc);
    r.Slot = &d;
    r.MnemonicLength = d.format == 'I' ? d.lengthToRun : d.lengthAfterW;
    r.Operand1 = st.operand1;
    r.Operand2 = st.operand2;
    r.Result = st.result;
    const Handler h = Uncompressed(f.handler);
    r.Jump = IsBranch(h) || h == Handler::JAL || h == Handler::JALR;
    r.JumpOffset = IsBranch(h)          ? st.result
                   : h == Handler::JAL  ? f.imm
                   : h == Handler::JALR ? static_cast<int64_t>(st.pc)
                                        : 0;
    if (m.ReportFlag[0]) {
        m.report.Clear();
        ReportInstruction(m, '=');
    }
}

// Gives the word at pc its fast slot; false when there is none to give (an odd PC, one
// outside RAM or without a whole word after it, a word that is not a 32-bit instruction nor,
// while compressed code runs, a 16-bit one).
bool FillAt(Machine& m, uint64_t pc) {
    if ((pc & 1) != 0 || pc > RamSize - 4) return false;
    const uint32_t word = WordAt(m, pc);
    if (!Is32BitWord(word) && !(m.Rvc && IsCompressedWord(word))) return false;
    FillFastSlot(m.fastSlots[pc / 2], DecodedAt(m, pc, word));
    // At a breakpoint the stretch ends: the run stops there, or the ordinary cycle runs it.
    if (m.breakpoints.Has(pc)) m.fastSlots[pc / 2].handler = Handler::Ordinary;
    return true;
}

// The fast loop may run the next cycles: nobody watches a single cycle.
bool Unwatched(const Machine& m) {
    return (!m.display || m.display->ShowsAtEventsOnly()) &&
           m.cores[0].state == CoreState::Running &&
           (!m.ReportFlag[0] || (m.ClearFlag && !m.report.HasSink()));
}

bool Active(CoreState s) {
    return s == CoreState::ReadyToStart || s == CoreState::Running;
}

}  // namespace

uint64_t RunCycles(Machine& m, const uint64_t allowed) {
    uint64_t cycles = allowed;
    const bool breaks = m.breakpoints.Any();
    m.AtBreakpoint = false;
    while (cycles > 0 && Active(m.cores[0].state)) {
        if (breaks && m.breakpoints.Has(static_cast<uint64_t>(m.cores[0].PC))) {
            m.AtBreakpoint = true;
            break;
        }
        if (!Unwatched(m)) {
            StepAll(m);
            --cycles;
            continue;
        }
        if (m.fastSlotsMode != SlotsKey(m) || m.fastSlotsBreakpoints != m.breakpoints.Version()) {
            // The width, Rvc or the breakpoints changed: decode again.
            m.fastSlots.fill(FastSlot{});
            m.fastSlotsMode = SlotsKey(m);
            m.fastSlotsBreakpoints = m.breakpoints.Version();
        }
        // A stretch ends where the history takes its next copy of the machine.
        uint64_t limit = cycles;
        if (m.history) [[unlikely]] {
            m.history->BeforeCycle(m);
            limit = std::min(limit, m.history->CyclesBeforeCheckpoint(m));
        }
        // What every cycle does before its instruction.
        if (m.ClearFlag) m.report.Clear();
        m.CurrentCore = 0;
        m.AbnormalFlag = false;
        m.ErrorText = {};

        Stretch st;
        st.pc = static_cast<uint64_t>(m.cores[0].PC);
        st.left = limit;
        const Exit exit = m.display ? RunHandlers<true>(m, st) : RunHandlers<false>(m, st);
        const uint64_t ran = limit - st.left;
        cycles -= ran;
        if (m.history) [[unlikely]]
            m.history->CyclesRan(ran);
        FinishStretch(m, st);
        if (exit == Exit::Done) continue;
        if (exit == Exit::Miss && FillAt(m, st.pc)) continue;
        if (breaks && m.breakpoints.Has(st.pc)) {
            m.AtBreakpoint = true;
            break;
        }
        StepAll(m);
        --cycles;
    }
    return allowed - cycles;
}

}  // namespace machine
