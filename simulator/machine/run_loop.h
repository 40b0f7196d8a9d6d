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

// A write into RAM outside the fast loop (the ordinary cycle's stores): empties the fast slots
// whose word holds one of the bytes written.
void ForgetCode(Machine& m, int64_t address, int size);

// Runs up to `cycles` execution cycles, fewer when no core is left to run or when the next
// instruction is at a breakpoint (AtBreakpoint is then set) or a watchpoint or condition stops
// the run (stops.h), and returns how many ran; Machine::stop says why it stopped. Uses the
// fast loop wherever it may, the ordinary cycle everywhere else: every load and store while
// a watchpoint is set (its access is checked there), every cycle while a condition is set.
uint64_t RunCycles(Machine& m, uint64_t cycles);

}  // namespace machine
