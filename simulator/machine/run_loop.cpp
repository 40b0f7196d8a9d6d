#include "simulator/machine/run_loop.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "simulator/machine/compressed.h"
#include "simulator/machine/decode.h"
#include "simulator/machine/do_op.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/operations.h"
#include "simulator/machine/processor.h"

namespace machine {
namespace {

static_assert(CoreCount == 1, "the fast loop runs the cycles of a single core");
static_assert(std::endian::native == std::endian::little, "words are read from RAM as they lie");

// The slot of the last even address that holds a whole word.
constexpr uint64_t kLastSlot = (RamSize - 4) / 2;
// Where a handler writes x0: the fast loop's copy of the registers has one more.
constexpr uint8_t kSink = 32;

// The code table has a part for each Forward: the handlers that read their sources from the
// registers, those that take rs1 from the predecessor, those that take rs2.
constexpr int kHandlerCount = 256;
const void* CodeOf(const void* const* table, Handler h, Forward w) {
    return table ? table[kHandlerCount * static_cast<int>(w) + static_cast<uint8_t>(h)] : nullptr;
}

size_t SlotIndex(const Machine& m, const FastSlot& f) {
    return static_cast<size_t>(&f - m.fastSlots.data());
}

// Gives the slot the code of its handler and Forward, in both loops.
void SetCode(Machine& m, FastSlot& f, Forward w) {
    const size_t slot = SlotIndex(m, f);
    m.fastForward[slot] = w;
    f.code = CodeOf(m.fastCode, f.handler, w);
    m.notingSlotCode[slot] = CodeOf(m.notingCode, f.handler, w);
}

// Gives a slot its handler, reading its sources from the registers, and the handler's code
// once the loop has told where it is.
void SetHandler(Machine& m, FastSlot& f, Handler h) {
    f.handler = h;
    SetCode(m, f, Forward::None);
}

int64_t Cut(int64_t v) {
    return operations::SignedWord(v);
}

uint32_t WordAt(const Machine& m, uint64_t pc) {
    uint32_t word;
    std::memcpy(&word, &m.RAM[pc], 4);
    return word;
}

bool Is32BitWord(uint32_t word) {
    return (word & 0x3) == 0x3 && (word & 0x1C) != 0x1C;
}

// What the fast slots were worked out for: the width, and whether compressed code and multiply
// and divide run.
int SlotsKey(const Machine& m) {
    return m.BitMode + (m.Rvc ? 1 : 0) + (m.ExtensionM ? 2 : 0);
}

// The handler of a decoded word: its operation's, in the form the word needs (the immediate form
// for format I, the form that looks for an overflow in 32-bit mode); the ordinary cycle's for a
// word refused for its width, one of an extension that is off, and ECALL.
Handler HandlerOf(const DecodedSlot& d, bool extensionM) {
    if (d.refused || (d.needsM && !extensionM)) return Handler::Ordinary;
    const bool immediate = d.format == 'I';
    switch (d.op) {
#define HANDLER_OF_Alu(name) return immediate ? Handler::name##I : Handler::name;
#define HANDLER_OF_AluChecked(name) \
    if (d.checksOverflow) return immediate ? Handler::name##IC : Handler::name##C; \
    HANDLER_OF_Alu(name)
#define HANDLER_OF_OWN(name) return Handler::name;
#define HANDLER_OF_AluRegister HANDLER_OF_OWN
#define HANDLER_OF_Load HANDLER_OF_OWN
#define HANDLER_OF_Store HANDLER_OF_OWN
#define HANDLER_OF_Branch HANDLER_OF_OWN
#define HANDLER_OF_Jal HANDLER_OF_OWN
#define HANDLER_OF_Jalr HANDLER_OF_OWN
#define HANDLER_OF_Lui HANDLER_OF_OWN
#define HANDLER_OF_Auipc HANDLER_OF_OWN
#define HANDLER_OF_Ecall(name) break;
#define HANDLER_OF(name, kind, ...) \
    case Op::name:                  \
        HANDLER_OF_##kind(name)
        MACHINE_OPERATIONS(HANDLER_OF)
#undef HANDLER_OF
#undef HANDLER_OF_Alu
#undef HANDLER_OF_AluChecked
#undef HANDLER_OF_OWN
#undef HANDLER_OF_AluRegister
#undef HANDLER_OF_Load
#undef HANDLER_OF_Store
#undef HANDLER_OF_Branch
#undef HANDLER_OF_Jal
#undef HANDLER_OF_Jalr
#undef HANDLER_OF_Lui
#undef HANDLER_OF_Auipc
#undef HANDLER_OF_Ecall
        case Op::Invalid:
            break;
    }
    return Handler::Ordinary;
}

// What each handler is, in the order of Handler: its operation's kind, and whether Operand2 is
// the slot's immediate (the immediate forms).
struct HandlerInfo {
    OperationKind kind = OperationKind::None;
    bool immediate = false;
};
#define INFO_ONE(kind) {OperationKind::kind, false},
#define INFO_Alu {OperationKind::Alu, false}, {OperationKind::Alu, true},
#define INFO_AluChecked                                                          \
    {OperationKind::AluChecked, false}, {OperationKind::AluChecked, true},         \
        {OperationKind::AluChecked, false}, {OperationKind::AluChecked, true},
#define INFO_AluRegister INFO_ONE(AluRegister)
#define INFO_Load INFO_ONE(Load)
#define INFO_Store INFO_ONE(Store)
#define INFO_Branch INFO_ONE(Branch)
#define INFO_Jal INFO_ONE(Jal)
#define INFO_Jalr INFO_ONE(Jalr)
#define INFO_Lui INFO_ONE(Lui)
#define INFO_Auipc INFO_ONE(Auipc)
#define INFO_Ecall
#define INFO_OF(name, kind, ...) INFO_##kind
constexpr HandlerInfo kHandlerInfo[] = {{}, {}, MACHINE_OPERATIONS(INFO_OF)};
#undef INFO_OF
#undef INFO_ONE
#undef INFO_Alu
#undef INFO_AluChecked
#undef INFO_AluRegister
#undef INFO_Load
#undef INFO_Store
#undef INFO_Branch
#undef INFO_Jal
#undef INFO_Jalr
#undef INFO_Lui
#undef INFO_Auipc
#undef INFO_Ecall
static_assert(std::size(kHandlerInfo) == static_cast<size_t>(Handler::Count));

const HandlerInfo& InfoOf(Handler h) {
    return kHandlerInfo[static_cast<uint8_t>(Unmarked(h))];
}
OperationKind KindOf(Handler h) {
    return InfoOf(h).kind;
}
bool IsAlu(OperationKind k) {
    return k == OperationKind::Alu || k == OperationKind::AluChecked ||
           k == OperationKind::AluRegister;
}

// The slot's immediate; one that does not fit its 32 bits leaves the word to the ordinary cycle.
void SetImmediate(FastSlot& f, int64_t value) {
    f.imm = static_cast<int32_t>(value);
    if (f.imm != value) f.handler = Handler::Ordinary;
}

// A branch's or JAL's offset, kept in slots (2 bytes each) so that the handler finds the slot
// it jumps to without working out the PC. A target outside RAM leaves the word to the
// ordinary cycle.
void SetJumpOffset(FastSlot& f, uint64_t pc, int64_t offset) {
    const int64_t target = static_cast<int64_t>(pc) + offset;
    if (target < 0 || target > RamSize - 2) {
        f.handler = Handler::Ordinary;
        return;
    }
    f.imm = static_cast<int32_t>(offset / 2);
}

// Works out the fast slot of the word decoded at pc from the decoder's record.
void FillFastSlot(FastSlot& f, uint64_t pc, const DecodedSlot& d, bool extensionM) {
    f = FastSlot{};
    f.handler = HandlerOf(d, extensionM);
    if (f.handler != Handler::Ordinary) {
        if (d.length == 2) f.handler = Marked(f.handler, kCompressedMark);
        if (d.narrow) f.handler = Marked(f.handler, kNarrowMark);
    }
    // x0 is written into a register past the 32 that nobody reads.
    f.rd = static_cast<uint8_t>(d.regA == 0 ? kSink : d.regA);
    switch (d.format) {
        case 'R':  // x[rs1], x[rs2]
            f.rs1 = d.source1;
            f.rs2 = d.source2;
            break;
        case 'I':  // x[rs1], Imm
            f.rs1 = d.source1;
            SetImmediate(f, d.operand2Imm);
            break;
        case 'S':  // x[rs1], Imm; the value stored is x[rs2], written first in the text
            f.rs1 = d.source1;
            f.rs2 = static_cast<uint8_t>(d.regA);
            SetImmediate(f, d.operand2Imm);
            break;
        case 'B':  // x[rs1], x[rs2]; the offset
            f.rs1 = d.source1;
            f.rs2 = d.source2;
            SetJumpOffset(f, pc, d.imm);
            break;
        case 'U':  // PC, Imm x 4096
            SetImmediate(f, d.operand2Imm);
            break;
        case 'J':  // PC, the offset
            SetJumpOffset(f, pc, d.operand2Imm);
            break;
        default:
            break;
    }
}

bool IsBranch(Handler h) {
    return KindOf(h) == OperationKind::Branch;
}

// A handler that runs in the fast loop (not Empty, not the ordinary cycle's).
bool Runs(Handler h) {
    return Unmarked(h) != Handler::Empty && Unmarked(h) != Handler::Ordinary;
}

int LengthOf(const FastSlot& f) {
    return (static_cast<uint8_t>(f.handler) & kCompressedMark) != 0 ? 2 : 4;
}

bool IsStore(Handler h) {
    return KindOf(h) == OperationKind::Store;
}

// Writes rd: everything that runs but stores and branches.
bool WritesRd(Handler h) {
    return Runs(h) && !IsStore(Unmarked(h)) && !IsBranch(Unmarked(h));
}

// Operand1 is the PC: JAL, LUI and AUIPC.
bool TakesPc(Handler h) {
    const OperationKind k = KindOf(h);
    return k == OperationKind::Jal || k == OperationKind::Lui || k == OperationKind::Auipc;
}

bool ReadsSource1(Handler h) {
    return Runs(h) && !TakesPc(h);
}

// The register forms of the operations on two values, stores (the value stored) and branches.
bool ReadsSource2(Handler h) {
    const OperationKind k = KindOf(h);
    return (IsAlu(k) && !InfoOf(h).immediate) || k == OperationKind::Store ||
           k == OperationKind::Branch;
}

// Works out whether the slot takes a source from its predecessor (Forward) and gives it the
// code for that. Its predecessors are the slots that run on into it: the one 4 bytes before
// with a 32-bit instruction, the one 2 bytes before with a compressed one; each that runs in
// the fast loop must write the register taken. (A slot left to the ordinary cycle, or empty,
// does not count: the stretch ends there, and the next one starts at an ordinary handler.)
void ChooseForward(Machine& m, size_t slot) {
    FastSlot& f = m.fastSlots[slot];
    bool any = false, all1 = true, all2 = true;
    const auto consider = [&](size_t before, int length) {
        const FastSlot& p = m.fastSlots[before];
        if (!Runs(p.handler) || LengthOf(p) != length) return;
        any = true;
        const bool writes = WritesRd(p.handler) && p.rd != kSink;
        all1 = all1 && writes && p.rd == f.rs1;
        all2 = all2 && writes && p.rd == f.rs2;
    };
    if (slot >= 2) consider(slot - 2, 4);
    if (slot >= 1) consider(slot - 1, 2);
    Forward w = Forward::None;
    if (any && all1 && ReadsSource1(f.handler))
        w = Forward::Source1;
    else if (any && all2 && ReadsSource2(f.handler))
        w = Forward::Source2;
    SetCode(m, f, w);
}

// Operand2 is the immediate: the immediate forms, loads and JALR.
bool HasImmediate(Handler h) {
    const OperationKind k = KindOf(h);
    return InfoOf(h).immediate || k == OperationKind::Load || k == OperationKind::Jalr;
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

// Empties the fast slots whose word holds a byte of [address, address + size) and unmarks
// those bytes: no filled slot holds them any more.
[[gnu::cold, gnu::noinline]] void ForgetWritten(Machine& m, int64_t address, int size) {
    const int64_t first = std::max<int64_t>(0, address - 3);
    const int64_t last = std::min<int64_t>(RamSize - 1, address + size - 1);
    for (int64_t p = first + (first & 1); p <= last; p += 2)
        SetHandler(m, m.fastSlots[static_cast<size_t>(p / 2)], Handler::Empty);
    for (int64_t a = std::max<int64_t>(0, address); a <= last; ++a)
        m.codeMap[static_cast<size_t>(a)] = 0;
}

// Whether a byte of the `size` bytes at `address` is marked in a map of RAM's bytes.
template <int size>
bool AnyMarked(const uint8_t* map, uint32_t address) {
    if constexpr (size == 1) {
        return map[address] != 0;
    } else {
        using Bits = std::conditional_t<size == 2, uint16_t,
                                        std::conditional_t<size == 4, uint32_t, uint64_t>>;
        Bits marks;
        std::memcpy(&marks, map + address, size);
        return marks != 0;
    }
}

// Whether a byte of the `size` bytes at `address` lies in a filled slot's word.
template <int size>
bool HoldsCode(const Machine& m, uint32_t address) {
    return AnyMarked<size>(m.codeMap.data(), address);
}

// Runs handlers from st.pc while cycles are allowed and the slot at the PC has a handler.
// Everything the loop needs lives in locals; nothing outside changes but the registers,
// RAM (stores), the slots a store into the code empties, and the values in `st` at the end.
// Each handler ends by jumping to the next one's (`goto *`, a jump per handler that the
// processor learns to predict from that handler alone). The PC is the slot's place in the
// table. Only a jump or a branch can lead outside RAM; the PC after any other instruction is
// at most RamSize, whose slot is empty.
// kNote: also note what a display must be told (the registers written, a store).
// kWatch (with kNote; the run while watchpoints are set): also look up each load's and store's
// bytes in the watchpoints' maps: an access that touches a watched byte is told to the
// watchpoints as the ordinary cycle tells them (NoteLoad, NoteStore, before a store writes),
// and the stretch ends after its instruction. The other two loops never look. The two noting
// loops share the machine's noting code per slot, worked out again when the run switches loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"  // label addresses: the threaded dispatch
#if defined(__clang__)
// Clang's checks for undefined behaviour take it minutes over the handlers (hundreds of small
// blocks joined through label addresses); the test build made with GCC keeps those checks.
#define NO_UB_CHECKS_WITH_CLANG [[clang::no_sanitize("undefined")]]
#else
#define NO_UB_CHECKS_WITH_CLANG
#endif
template <bool kNote, bool kWatch = false>
[[gnu::hot, gnu::noinline, gnu::noclone, gnu::optimize("no-gcse", "no-crossjumping")]]
NO_UB_CHECKS_WITH_CLANG Exit RunHandlers(Machine& m, Stretch& st) {
    using namespace operations;
    // The handlers' code by Handler, in twelve parts of kHandlerCount / 4: by Forward, and in each
    // by the marks (as they are, compressed, narrow, both). The labels are listed once per part,
    // in the order of Handler; the rest of a part leads to the ordinary cycle.
#define LABEL_Alu(name, v) &&v##_##name, &&v##_##name##I,
#define LABEL_AluChecked(name, v) &&v##_##name, &&v##_##name##I, &&v##_##name##C, &&v##_##name##IC,
#define LABEL_OWN(name, v) &&v##_##name,
#define LABEL_AluRegister LABEL_OWN
#define LABEL_Load LABEL_OWN
#define LABEL_Store LABEL_OWN
#define LABEL_Branch LABEL_OWN
#define LABEL_Jal LABEL_OWN
#define LABEL_Jalr LABEL_OWN
#define LABEL_Lui LABEL_OWN
#define LABEL_Auipc LABEL_OWN
#define LABEL_Ecall(name, v)
#define LABELS_wide4_0(name, kind, ...) LABEL_##kind(name, wide4_0)
#define LABELS_wide2_0(name, kind, ...) LABEL_##kind(name, wide2_0)
#define LABELS_narrow4_0(name, kind, ...) LABEL_##kind(name, narrow4_0)
#define LABELS_narrow2_0(name, kind, ...) LABEL_##kind(name, narrow2_0)
#define LABELS_wide4_1(name, kind, ...) LABEL_##kind(name, wide4_1)
#define LABELS_wide2_1(name, kind, ...) LABEL_##kind(name, wide2_1)
#define LABELS_narrow4_1(name, kind, ...) LABEL_##kind(name, narrow4_1)
#define LABELS_narrow2_1(name, kind, ...) LABEL_##kind(name, narrow2_1)
#define LABELS_wide4_2(name, kind, ...) LABEL_##kind(name, wide4_2)
#define LABELS_wide2_2(name, kind, ...) LABEL_##kind(name, wide2_2)
#define LABELS_narrow4_2(name, kind, ...) LABEL_##kind(name, narrow4_2)
#define LABELS_narrow2_2(name, kind, ...) LABEL_##kind(name, narrow2_2)
#define PART(v) {&&empty, &&ordinary, MACHINE_OPERATIONS(LABELS_##v)}
#define FORWARD(w) PART(wide4##w), PART(wide2##w), PART(narrow4##w), PART(narrow2##w)
    constexpr size_t kCount = static_cast<size_t>(Handler::Count);
    constexpr size_t kPartSize = kHandlerCount / 4;
    static const void* const kParts[12][kCount] = {FORWARD(_0), FORWARD(_1), FORWARD(_2)};
#undef FORWARD
#undef PART
#undef LABEL_Alu
#undef LABEL_AluChecked
#undef LABEL_OWN
#undef LABEL_AluRegister
#undef LABEL_Load
#undef LABEL_Store
#undef LABEL_Branch
#undef LABEL_Jal
#undef LABEL_Jalr
#undef LABEL_Lui
#undef LABEL_Auipc
#undef LABEL_Ecall
    static_assert(kCompressedMark == kPartSize && kNarrowMark == 2 * kPartSize);
    static const void* kTable[3 * kHandlerCount];
    [[maybe_unused]] static const bool kTableMade = [] {
        for (size_t part = 0; part < 12; ++part) {
            for (size_t h = 0; h < kPartSize; ++h)
                kTable[part * kPartSize + h] = kParts[part][h < kCount ? h : 1];
        }
        return true;
    }();
    // The first run of this machine in this loop: every slot gets its code.
    if (kNote ? m.notingCode != kTable : m.fastCode != kTable) {
        (kNote ? m.notingCode : m.fastCode) = kTable;
        for (FastSlot& f : m.fastSlots) SetCode(m, f, m.fastForward[SlotIndex(m, f)]);
    }
    const void* const* const notingSlotCode = m.notingSlotCode.data();
    uint64_t written = 0;
    bool stored = false;
    uint64_t left = st.left;
    // The values of the last instruction run, for the execution record.
    int64_t a = st.operand1, b = st.operand2, r = st.result;
    // The registers, and where x0 is written.
    int64_t x[33];
    std::memcpy(x, m.cores[0].x, sizeof m.cores[0].x);
    const FastSlot* const slots = m.fastSlots.data();
    uint8_t* const ram = m.RAM.data();
    // The watchpoints' maps while any is set (this loop only), and whether an access of the
    // instruction running touched a watched byte.
    static_assert(kNote || !kWatch, "the loop that looks at accesses notes");
    [[maybe_unused]] const uint8_t* const watchRead = m.watchpoints.ReadMap();
    [[maybe_unused]] const uint8_t* const watchWrite = m.watchpoints.WriteMap();
    [[maybe_unused]] bool watchHit = false;
    const FastSlot* s = nullptr;     // the slot at the PC
    const FastSlot* last = nullptr;  // the slot of the last instruction run
    uint64_t pc = st.pc;             // the PC when it has no slot (outside RAM)
    Exit exit = Exit::Done;

    // An odd PC turns into a huge index: one compare checks the address and its alignment.
    if (left == 0) goto at_pc;
    if (std::rotr(pc, 1) > kLastSlot) {
        exit = Exit::Miss;
        goto at_pc;
    }
    s = slots + pc / 2;
    goto* kTable[static_cast<uint8_t>(s->handler)];
    // The jump to the handler of the slot at s, run on into from the slot before it.
#define DISPATCH()                       \
    if constexpr (kNote)                 \
        goto* notingSlotCode[s - slots]; \
    else                                 \
        goto * s->code
    // The jump to the handler of the slot at s that reads its sources from the registers.
#define DISPATCH_FROM_REGISTERS() goto* kTable[static_cast<uint8_t>(s->handler)]

#define PC_OF(slot) (static_cast<uint64_t>((slot)-slots) * 2)
    // The end of every handler: the instruction is done, on to the next.
#define NEXT()                 \
    last = s;                  \
    s = next;                  \
    if (--left == 0) goto out; \
    DISPATCH()
    // After a jump or a branch taken to `target`: outside RAM, the slot is missing.
#define NEXT_TO(target)                   \
    last = s;                             \
    --left;                               \
    if ((target) > RamSize - 2) {         \
        pc = (target);                    \
        if (left != 0) exit = Exit::Miss; \
        goto at_pc;                       \
    }                                     \
    s = slots + (target) / 2;             \
    if (left == 0) goto out;              \
    DISPATCH_FROM_REGISTERS()
    // After a branch taken or JAL to the slot `to`, inside RAM (FillFastSlot saw to that).
#define NEXT_TO_SLOT(to)       \
    last = s;                  \
    s = (to);                  \
    if (--left == 0) goto out; \
    DISPATCH_FROM_REGISTERS()
    // The end of a handler whose access touched a watched byte: the stretch ends after it.
#define NEXT_AFTER_WATCH_HIT()                  \
    if constexpr (kWatch) {                     \
        if (watchHit) [[unlikely]] {            \
            last = s;                           \
            s = next;                           \
            --left;                             \
            goto out;                           \
        }                                       \
    }
#define WRITE()                       \
    if constexpr (narrow) r = Cut(r); \
    x[s->rd] = r;                     \
    if constexpr (kNote) written |= uint64_t{1} << s->rd
    // Each handler is written out twelve times: the next PC 4 or 2 on (compressed), the result
    // as it is or cut to 32 bits, the sources from the registers or one of them from the
    // predecessor's result (Forward), which every handler that writes rd leaves in r.
#define VARIANT(name, v, step, cut, w, ...)                                \
    v##_##name : {                                                         \
        [[maybe_unused]] constexpr bool narrow = cut;                      \
        [[maybe_unused]] constexpr auto forward = static_cast<Forward>(w); \
        const FastSlot* const next = s + (step);                           \
        __VA_ARGS__                                                        \
    }
#define FORMS(name, w, ...)                             \
    VARIANT(name, wide4_##w, 2, false, w, __VA_ARGS__)  \
    VARIANT(name, wide2_##w, 1, false, w, __VA_ARGS__)  \
    VARIANT(name, narrow4_##w, 2, true, w, __VA_ARGS__) \
    VARIANT(name, narrow2_##w, 1, true, w, __VA_ARGS__)
#define HANDLER(name, ...) \
    FORMS(name, 0, __VA_ARGS__) FORMS(name, 1, __VA_ARGS__) FORMS(name, 2, __VA_ARGS__)
    // The sources: from the registers, or the predecessor's result.
#define RS1 (forward == Forward::Source1 ? r : x[s->rs1])
#define RS2 (forward == Forward::Source2 ? r : x[s->rs2])
    // An operation on x[rs1] (A) and x[rs2] or the immediate (B). Operand2 of an immediate
    // form is the slot's: the record takes it from there.
#define ALU_AS(name, operand1, ...)          \
    HANDLER(                                 \
        name, a = (operand1), b = RS2; {     \
            const int64_t A = a, B = b;      \
            r = (__VA_ARGS__);               \
        } WRITE();                           \
        NEXT();)                             \
    HANDLER(                                 \
        name##I, a = (operand1); {           \
            const int64_t A = a, B = s->imm; \
            r = (__VA_ARGS__);               \
        } WRITE();                           \
        NEXT();)

empty:
    exit = Exit::Miss;
    goto out;
ordinary:
    exit = Exit::Ordinary;
    goto out;

    // The handlers of the operations of instructions.def, by their kind.
    // ADD and SUB in 32-bit mode leave an overflow to the ordinary cycle (the warning box),
    // before anything changes.
#define CHECKED(name, operand2, take, expression)                       \
    HANDLER(                                                            \
        name, const int64_t A = RS1, B = operand2; const int64_t r1 = (expression); \
        if (r1 != Cut(r1)) goto ordinary; a = A, r = r1; take; WRITE(); NEXT();)
#define READ_Same(v) (v)
    // A 32-bit shift starts from the low word; the report shows Operand1 so.
#define READ_LowWord(v) (narrow ? LowWord(v) : (v))
#define HANDLERS_Alu(name, operand1, ...) ALU_AS(name, READ_##operand1(RS1), __VA_ARGS__)
#define HANDLERS_AluChecked(name, operand1, ...)                    \
    ALU_AS(name, READ_##operand1(RS1), __VA_ARGS__)                 \
    CHECKED(name##C, RS2, b = B, __VA_ARGS__)                       \
    CHECKED(name##IC, s->imm, (void)B, __VA_ARGS__)
#define HANDLERS_AluRegister(name, operand1, ...)                   \
    HANDLER(                                                        \
        name, a = READ_##operand1(RS1), b = RS2; {                  \
            const int64_t A = a, B = b;                             \
            r = (__VA_ARGS__);                                      \
        } WRITE();                                                  \
        NEXT();)
    // Loads and stores: an access outside RAM is a fault for the ordinary cycle.
#define HANDLERS_Load(name, type)                                                                 \
    HANDLER(name, const int64_t a1 = RS1;                                                         \
            const auto address =                                                                  \
                static_cast<uint32_t>(static_cast<uint64_t>(a1) + static_cast<uint64_t>(s->imm)); \
            if (address > RamSize - sizeof(type)) goto ordinary; type value;                      \
            std::memcpy(&value, ram + address, sizeof value);                                     \
            if constexpr (kWatch) {                                                               \
                if (AnyMarked<sizeof(type)>(watchRead, address)) [[unlikely]] {                   \
                    NoteLoad(m, static_cast<int64_t>(PC_OF(s)), address, sizeof(type), value);    \
                    watchHit = m.watchpoints.hit;                                                 \
                }                                                                                 \
            } a = a1, r = value; WRITE(); NEXT_AFTER_WATCH_HIT(); NEXT();)
    // A store into decoded code empties the slots it touched: the next fetch of one decodes
    // the new word.
#define HANDLERS_Store(name, type)                                                                \
    HANDLER(name, const int64_t a1 = RS1;                                                         \
            const auto address =                                                                  \
                static_cast<uint32_t>(static_cast<uint64_t>(a1) + static_cast<uint64_t>(s->imm)); \
            if (address > RamSize - sizeof(type)) goto ordinary;                                  \
            const auto value = static_cast<type>(RS2);                                            \
            if constexpr (kWatch) {                                                               \
                if (AnyMarked<sizeof(type)>(watchWrite, address)) [[unlikely]] {                  \
                    NoteStore(m, static_cast<int64_t>(PC_OF(s)), address, sizeof(type),           \
                              static_cast<int64_t>(value));                                       \
                    watchHit = m.watchpoints.hit;                                                 \
                }                                                                                 \
            } std::memcpy(ram + address, &value, sizeof value);                                   \
            if (HoldsCode<sizeof(type)>(m, address))                                              \
                [[unlikely]] ForgetWritten(m, address, sizeof(type));                             \
            if constexpr (kNote) stored = true; NEXT_AFTER_WATCH_HIT(); NEXT();)
    // Branches: Result is the offset taken, 0 when not taken; a taken branch with offset 0
    // jumps to itself. The slot's imm is the offset in slots.
#define HANDLERS_Branch(name, ...)                               \
    HANDLER(                                                     \
        name, a = RS1, b = RS2; if (const int64_t A = a, B = b; (__VA_ARGS__)) { \
            r = 2 * int64_t{s->imm};                             \
            const FastSlot* const to = s + s->imm;               \
            NEXT_TO_SLOT(to);                                    \
        } r = 0;                                                 \
        NEXT();)
    // Operand1 of JAL, LUI and AUIPC is the PC and Operand2 the immediate: the record takes them
    // from the slot.
#define HANDLERS_Jal(name)                                      \
    HANDLER(name, r = static_cast<int64_t>(PC_OF(next)); WRITE(); \
            const FastSlot* const to = s + s->imm; NEXT_TO_SLOT(to);)
#define HANDLERS_Jalr(name)                                                                \
    HANDLER(name, a = RS1; r = static_cast<int64_t>(PC_OF(next));                          \
            const uint64_t target =                                                        \
                (static_cast<uint64_t>(a) + static_cast<uint64_t>(s->imm)) & ~uint64_t{1}; \
            WRITE(); NEXT_TO(target);)
#define HANDLERS_Lui(name) HANDLER(name, r = s->imm; WRITE(); NEXT();)
#define HANDLERS_Auipc(name)                                                               \
    HANDLER(name, r = static_cast<int64_t>(PC_OF(s) + static_cast<uint64_t>(s->imm)); WRITE(); \
            NEXT();)
#define HANDLERS_Ecall(name)
#define HANDLERS_OF(name, kind, ...) HANDLERS_##kind(name __VA_OPT__(, ) __VA_ARGS__)
    MACHINE_OPERATIONS(HANDLERS_OF)
#undef HANDLERS_OF
#undef HANDLERS_Alu
#undef HANDLERS_AluChecked
#undef HANDLERS_AluRegister
#undef HANDLERS_Load
#undef HANDLERS_Store
#undef HANDLERS_Branch
#undef HANDLERS_Jal
#undef HANDLERS_Jalr
#undef HANDLERS_Lui
#undef HANDLERS_Auipc
#undef HANDLERS_Ecall
#undef READ_Same
#undef READ_LowWord
#undef CHECKED
#undef ALU_AS
#undef HANDLER
#undef FORMS
#undef VARIANT
#undef RS1
#undef RS2
#undef DISPATCH_FROM_REGISTERS
#undef WRITE
#undef NEXT_AFTER_WATCH_HIT
#undef NEXT
#undef NEXT_TO
#undef NEXT_TO_SLOT
#undef DISPATCH

out:
    pc = PC_OF(s);
at_pc:
#undef PC_OF
    std::memcpy(m.cores[0].x, x, sizeof m.cores[0].x);
    st.written |= static_cast<uint32_t>(written) & ~uint32_t{1};
    st.stored = st.stored || stored;
    st.ran = st.ran || left != st.left;
    st.pc = pc;
    if (last) {
        st.lastPc = static_cast<uint64_t>(last - slots) * 2;
        st.operand1 = a;
        st.operand2 = b;
        st.result = r;
    }
    st.left = left;
    return exit;
}
#pragma GCC diagnostic pop
#undef NO_UB_CHECKS_WITH_CLANG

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
    const DecodedSlot& d = DecodedAt(m, st.lastPc, m.fastWords[st.lastPc / 2]);
    ExecutionRecord& r = m.record;
    r.Pc = static_cast<int64_t>(st.lastPc);
    r.NextPc = static_cast<int64_t>(st.pc);
    r.Slot = &d;
    r.MnemonicLength = d.format == 'I' ? d.lengthToRun : d.lengthAfterW;
    // What the handlers left out: a store changes no register, so its operands and the value
    // it stored are in the registers still (its slot is emptied when it stored over itself);
    // an immediate is the slot's, and so is the PC of JAL, LUI and AUIPC.
    const Handler h = Unmarked(f.handler);
    const OperationKind kind = KindOf(h);
    const int64_t* x = m.cores[0].x;
    // The immediate of the slot; a branch and JAL keep their offset there in slots.
    const bool inSlots = kind == OperationKind::Branch || kind == OperationKind::Jal;
    const int64_t imm = inSlots ? 2 * int64_t{f.imm} : f.imm;
    if (h == Handler::Empty || kind == OperationKind::Store) {
        r.Operand1 = x[f.rs1];
        r.Operand2 = f.imm;
        r.Result = x[f.rs2];
    } else {
        r.Operand1 = TakesPc(h) ? static_cast<int64_t>(st.lastPc) : st.operand1;
        r.Operand2 = TakesPc(h) || HasImmediate(h) ? imm : st.operand2;
        r.Result = st.result;
    }
    r.Jump = inSlots || kind == OperationKind::Jalr;
    r.JumpOffset = kind == OperationKind::Branch ? st.result
                   : kind == OperationKind::Jal  ? imm
                   : kind == OperationKind::Jalr ? static_cast<int64_t>(st.pc)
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
    FastSlot& f = m.fastSlots[pc / 2];
    FillFastSlot(f, pc, DecodedAt(m, pc, word), m.ExtensionM);
    m.fastWords[pc / 2] = word;
    // At a breakpoint the stretch ends: the run stops there, or the ordinary cycle runs it.
    SetHandler(m, f, m.breakpoints.Has(pc) ? Handler::Ordinary : f.handler);
    if (!m.fastListed[pc / 2]) {
        m.fastListed[pc / 2] = true;
        m.filledSlots[static_cast<size_t>(m.filledCount++)] = static_cast<uint16_t>(pc / 2);
    }
    std::memset(&m.codeMap[pc], 1, 4);
    // The slot, and the one it runs on into, may now take a source from their predecessor.
    ChooseForward(m, pc / 2);
    const uint64_t after = pc / 2 + static_cast<uint64_t>(LengthOf(f) / 2);
    if (after <= kLastSlot) ChooseForward(m, after);
    return true;
}

// Empties every fast slot: the width, Rvc or the breakpoints changed.
void EmptySlots(Machine& m) {
    for (int i = 0; i < m.filledCount; ++i) {
        const size_t slot = m.filledSlots[static_cast<size_t>(i)];
        m.fastSlots[slot] = FastSlot{};
        SetHandler(m, m.fastSlots[slot], Handler::Empty);
        m.fastWords[slot] = 0;
        m.fastListed[slot] = false;
    }
    m.filledCount = 0;
    m.codeMap.fill(0);
}

// Empties the slots whose word RAM no longer holds: RAM written from outside a run.
void ForgetChangedCode(Machine& m) {
    for (int i = 0; i < m.filledCount; ++i) {
        const size_t slot = m.filledSlots[static_cast<size_t>(i)];
        FastSlot& f = m.fastSlots[slot];
        if (f.handler != Handler::Empty && WordAt(m, 2 * uint64_t{slot}) != m.fastWords[slot])
            SetHandler(m, f, Handler::Empty);
    }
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

void StopAtBreakpoint(Machine& m) {
    const int64_t pc = m.cores[0].PC;
    m.stop = StopReason{StopWhy::Break, pc, pc, 0, 0, 0};
    m.AtBreakpoint = true;
}

// The run while conditions are set: the ordinary cycle, checked around each one (watchpoints
// too).
[[gnu::noinline]] uint64_t RunChecked(Machine& m, const uint64_t allowed) {
    uint64_t cycles = allowed;
    StartChecks(m);
    while (cycles > 0 && Active(m.cores[0].state)) {
        const int64_t pc = m.cores[0].PC;
        if (m.breakpoints.Has(static_cast<uint64_t>(pc))) {
            StopAtBreakpoint(m);
            break;
        }
        if (StopBefore(m)) {
            m.AtBreakpoint = true;
            break;
        }
        StepAll(m);
        --cycles;
        if (StopAfter(m, pc)) break;
    }
    m.ramAfterRun = m.RAM;
    return allowed - cycles;
}

}  // namespace

void ForgetCode(Machine& m, int64_t address, int size) {
    const int64_t first = std::max<int64_t>(0, address);
    const int64_t last = std::min<int64_t>(RamSize - 1, address + size - 1);
    for (int64_t a = first; a <= last; ++a) {
        if (m.codeMap[static_cast<size_t>(a)] != 0) {
            ForgetWritten(m, address, size);
            return;
        }
    }
}

uint64_t RunCycles(Machine& m, const uint64_t allowed) {
    uint64_t cycles = allowed;
    const bool breaks = m.breakpoints.Any();
    m.AtBreakpoint = false;
    m.stop = StopReason{};
    if (m.conditions.Any()) [[unlikely]]
        return RunChecked(m, allowed);
    m.watchpoints.hit = false;
    // RAM written since the last run other than through WriteMem (a load, a step back).
    if (m.filledCount > 0 && m.RAM != m.ramAfterRun) ForgetChangedCode(m);
    while (cycles > 0 && Active(m.cores[0].state)) {
        if (breaks && m.breakpoints.Has(static_cast<uint64_t>(m.cores[0].PC))) {
            StopAtBreakpoint(m);
            break;
        }
        if (!Unwatched(m)) {
            StepAll(m);
            if (m.WaitingForInput) break;  // the ECALL waits: no cycle ran
            --cycles;
            if (m.watchpoints.hit && StopAtWatchHit(m)) [[unlikely]]
                break;
            continue;
        }
        if (m.fastSlotsMode != SlotsKey(m) || m.fastSlotsBreakpoints != m.breakpoints.Version()) {
            // The width, Rvc, ExtensionM or the breakpoints changed: decode again.
            EmptySlots(m);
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
        // With watchpoints set the loop that looks at the loads and stores runs.
        const Exit exit = m.watchpoints.Any() ? RunHandlers<true, true>(m, st)
                          : m.display         ? RunHandlers<true>(m, st)
                                              : RunHandlers<false>(m, st);
        const uint64_t ran = limit - st.left;
        cycles -= ran;
        if (m.history) [[unlikely]]
            m.history->CyclesRan(ran);
        FinishStretch(m, st);
        if (m.watchpoints.hit && StopAtWatchHit(m)) [[unlikely]]
            break;
        if (exit == Exit::Done) continue;
        if (exit == Exit::Miss && FillAt(m, st.pc)) continue;
        if (breaks && m.breakpoints.Has(st.pc)) {
            StopAtBreakpoint(m);
            break;
        }
        StepAll(m);
        if (m.WaitingForInput) break;
        --cycles;
        if (m.watchpoints.hit && StopAtWatchHit(m)) [[unlikely]]
            break;
    }
    m.ramAfterRun = m.RAM;
    return allowed - cycles;
}

}  // namespace machine
