// The fast run loop: execution cycles of the single core when nobody watches each one
// (no display, or one that shows the machine only at event passes; the report off, or
// cleared before every cycle so that only the last instruction's lines stay). Every decoded word
// gets a handler that does only its operation; the loop keeps the PC and the working values of the
// instruction in locals and writes them back when the stretch of cycles ends. Whatever the handlers
// do not cover (ECALL, faults, boxes, invalid words, 16-bit words unless compressed code runs)
// runs through the ordinary one-instruction cycle, so the machine behaves exactly as it does cycle
// by cycle. A compressed instruction gets the handler of its expansion, marked, and moves the PC
// by 2.
#pragma once

#include <cstdint>

namespace machine {

struct Machine;

// What a handler does; chosen once per decoded word.
enum class Handler : uint8_t {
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
};

// The handler of a compressed instruction: its expansion's, marked, so that the PC moves on by 2.
// The mark is part of the handler the loop jumps by, not a field it adds: the next PC of a 32-bit
// instruction then never waits for a load from its slot.
inline constexpr uint8_t kCompressedMark = 0x40;
constexpr Handler Compressed(Handler h) {
    return static_cast<Handler>(static_cast<uint8_t>(h) | kCompressedMark);
}
constexpr Handler Uncompressed(Handler h) {
    return static_cast<Handler>(static_cast<uint8_t>(h) & ~kCompressedMark);
}

// One decoded word for the fast loop, per even RAM address: valid while the word at the
// address is `word`, so one compare checks it (a store into the code takes effect at the
// next fetch; the word of a compressed instruction holds the next two bytes too). The table holds
// the slots of one BitMode and one choice of Rvc and is emptied when either changes. An empty slot
// has the word 0, which is invalid anyway: the ordinary cycle runs it.
struct alignas(32) FastSlot {
    // Operand2 of an immediate form (0 for the register forms), the offset of a branch.
    int64_t imm = 0;
    uint32_t word = 0;
    Handler handler = Handler::Ordinary;
    uint8_t rd = 0;
    uint8_t rs1 = 0;
    uint8_t rs2 = 0;      // 0 for the immediate forms: x0 adds nothing to imm
    bool narrow = false;  // the result is cut to 32 bits
    bool checks = false;  // ADD or SUB in 32-bit mode: an overflow needs the warning box
    uint8_t shiftMask = 63;
};

// Runs up to `cycles` execution cycles, fewer when no core is left to run or when the next
// instruction is at a breakpoint (AtBreakpoint is then set), and returns how many ran. Uses the
// fast loop wherever it may, the ordinary cycle everywhere else.
uint64_t RunCycles(Machine& m, uint64_t cycles);

}  // namespace machine
