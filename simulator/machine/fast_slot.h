// The fast loop's slots (run_loop.h): one decoded word per even RAM address, with the handler
// that runs it. The handlers are those of the operations of instructions.def, in their forms.
#pragma once

#include <cstdint>

#include "simulator/machine/instructions.h"

namespace machine {

// What a handler does; chosen once per decoded word. Each operation of instructions.def has its
// handlers by its kind: an Alu operation its register form and its immediate form (ADD, ADDI),
// an AluChecked one those and the two that look for a 32-bit overflow (ADDC, ADDIC), every other
// one a handler of its own; ECALL has none (the ordinary cycle runs it).
#define MACHINE_HANDLERS_Alu(name) name, name##I,
#define MACHINE_HANDLERS_AluChecked(name) name, name##I, name##C, name##IC,
#define MACHINE_HANDLERS_AluRegister(name) name,
#define MACHINE_HANDLERS_Load(name) name,
#define MACHINE_HANDLERS_Store(name) name,
#define MACHINE_HANDLERS_Branch(name) name,
#define MACHINE_HANDLERS_Jal(name) name,
#define MACHINE_HANDLERS_Jalr(name) name,
#define MACHINE_HANDLERS_Lui(name) name,
#define MACHINE_HANDLERS_Auipc(name) name,
#define MACHINE_HANDLERS_Ecall(name)
#define MACHINE_HANDLERS_OF(name, kind, ...) MACHINE_HANDLERS_##kind(name)
enum class Handler : uint8_t {
    Empty,     // not decoded yet, or emptied by a store into its word
    Ordinary,  // not covered: run the ordinary cycle
    MACHINE_OPERATIONS(MACHINE_HANDLERS_OF)
    // Not a handler: how many there are.
    Count
};

// Two marks make part of the handler the loop jumps by, not fields it tests: a compressed
// instruction gets its expansion's handler marked so, and the PC moves on by 2; a narrow one
// (32-bit mode, or a W form) has its result cut to 32 bits.
inline constexpr uint8_t kCompressedMark = 0x40;
inline constexpr uint8_t kNarrowMark = 0x80;
static_assert(static_cast<uint8_t>(Handler::Count) <= kCompressedMark,
              "the handlers fit below the marks");
constexpr Handler Marked(Handler h, uint8_t mark) {
    return static_cast<Handler>(static_cast<uint8_t>(h) | mark);
}
constexpr Handler Unmarked(Handler h) {
    return static_cast<Handler>(static_cast<uint8_t>(h) & ~(kCompressedMark | kNarrowMark));
}

// Most instructions read what the one before them has just written. A slot whose every
// possible predecessor in the fast loop (the filled slot 4 bytes before it holding a 32-bit
// instruction, the one 2 bytes before holding a compressed one) writes the register it reads
// gets a handler that takes that value from where the predecessor's handler left its result,
// instead of reading it back from the registers in memory: the value goes on without waiting
// for the store and the load. Only the run from one slot to the next in memory counts: a jump
// or a branch taken, and the start of a stretch, go to the slot's ordinary handler.
enum class Forward : uint8_t {
    None,
    Source1,  // rs1 is the register the predecessor wrote
    Source2,  // rs2 is (and rs1 is not)
};

// One decoded word for the fast loop, per even RAM address, decoded from `word` (the word of a
// compressed instruction holds the next two bytes too). The four bytes of a filled slot are
// marked in the machine's `codeMap`: a store into a marked byte empties every slot whose word
// holds it, and a run that finds RAM changed since the last one (a load, a step back, a test's
// direct write) starts by emptying the slots whose word RAM no longer holds. The table holds
// the slots of one BitMode, one choice of Rvc and one set of breakpoints and is emptied when any
// of them changes. A slot is 16 bytes, so that the slots of a program of a thousand
// instructions stay in the processor's first-level cache; the word it was decoded from is kept
// beside the table (Machine::fastWords).
struct alignas(16) FastSlot {
    // Operand2 of an immediate form (0 for the register forms); the offset of a branch or JAL
    // in slots (half its bytes).
    int32_t imm = 0;
    Handler handler = Handler::Empty;  // marked narrow when the result is cut to 32 bits
    uint8_t rd = 0;                    // 32 for x0: the loop's copy of the registers has a 33rd
    uint8_t rs1 = 0;
    uint8_t rs2 = 0;  // the stored register of a store; 0 for the immediate forms
    // Where the loop without a display goes for `handler`: the handler's code, kept here so
    // that a jump to it needs one load.
    const void* code = nullptr;
};

}  // namespace machine
