// The fast run loop: execution cycles of the single core when nobody watches each one
// (no display, or one that shows the machine only at event passes; the report off, or
// cleared before every cycle so that only the last instruction's lines stay). Every word is
// decoded once into a slot with a handler that does only its operation; each handler jumps
// straight to the next one (threaded dispatch), and the fetch never compares the word: a store
// into decoded code empties the slots it touches instead, so the new word is decoded at its
// fetch. The loop keeps the PC and the working values of the instruction in locals and writes
// them back when the stretch of cycles ends. Whatever the handlers do not cover (ECALL, faults,
// boxes, invalid words, 16-bit words unless compressed code runs) runs through the ordinary
// one-instruction cycle, so the machine behaves exactly as it does cycle by cycle. A compressed
// instruction gets the handler of its expansion, marked, and moves the PC by 2.
#pragma once

#include <cstdint>

namespace machine {

struct Machine;

// What a handler does; chosen once per decoded word.
enum class Handler : uint8_t {
    Empty,     // not decoded yet, or emptied by a store into its word
    Ordinary,  // not covered: run the ordinary cycle
    ADD,
    SUB,
    SLL,
    SLT,
    SLTU,
    XOR,
    SRL,
    SRA32,  // SRA on the low word (32-bit mode or a W form)
    SRA64,
    OR,
    AND,
    LB,
    LH,
    LW,
    LD,
    LBU,
    LHU,
    LWU,
    SB,
    SH,
    SW,
    SD,
    BEQ,
    BNE,
    BLT,
    BGE,
    BLTU,
    BGEU,
    JAL,
    JALR,
    LUI,
    AUIPC,
    ADDC,  // ADD in 32-bit mode: an overflow needs the warning box
    SUBC,  // SUB in 32-bit mode
    // The immediate forms: Operand2 is the slot's imm, with no register to read.
    ADDI,
    ADDIC,
    SLLI,
    SLTI,
    SLTUI,
    XORI,
    SRLI,
    SRA32I,
    SRA64I,
    ORI,
    ANDI,
};

// Two marks make part of the handler the loop jumps by, not fields it tests: a compressed
// instruction gets its expansion's handler marked so, and the PC moves on by 2; a narrow one
// (32-bit mode, or a W form) has its result cut to 32 bits.
inline constexpr uint8_t kCompressedMark = 0x40;
inline constexpr uint8_t kNarrowMark = 0x80;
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

// A write into RAM outside the fast loop (the ordinary cycle's stores): empties the fast slots
// whose word holds one of the bytes written.
void ForgetCode(Machine& m, int64_t address, int size);

// Runs up to `cycles` execution cycles, fewer when no core is left to run or when the next
// instruction is at a breakpoint (AtBreakpoint is then set), and returns how many ran. Uses the
// fast loop wherever it may, the ordinary cycle everywhere else.
uint64_t RunCycles(Machine& m, uint64_t cycles);

}  // namespace machine
