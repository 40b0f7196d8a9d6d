// The executor: carries out one instruction of the current core. Fetches and decodes
// the instruction at the core's PC, refuses what may not run, computes by the mnemonic,
// writes the result back and moves the PC on. ECALL ends the core normally; a fault
// ends it abnormally with a fault text in ErrorText.
#pragma once

#include "simulator/machine/machine.h"

namespace machine {

void ExecuteInstruction(Machine& m);

// ExecuteInstruction for a core known to the caller, which has made it the CurrentCore;
// the run loop calls this, so that the core's place is known when it is compiled.
void ExecuteOn(Machine& m, int core);

// Fills a decode slot from the decoder's record, which is moved into `text`: the operation,
// W form, RV64I-only flag and everything else execution needs of it. `bytes`: the instruction's
// bytes, 4, or 2 for a compressed one (whose record is that of its expansion).
void FillSlot(DecodedSlot& slot, DecodedInstruction& text, DecodedInstruction decoded,
              uint32_t word, int mode, int bytes = 4);

// The decoding of `word`, the four bytes at the even address pc (at most RamSize - 4), remembered
// in the address's decode slot: a 32-bit instruction, or a compressed one in the low half, which
// the caller runs only while Rvc is on.
const DecodedSlot& DecodedAt(Machine& m, uint64_t pc, uint32_t word);

}  // namespace machine
