// Encoding of the 16-bit compressed instructions (formats CR, CI, CI', CSS, CIW, CL, CS, CA,
// CB, CB', CJ) and of the upper-immediate form shared by C.LUI and C.ADDI16SP.
//
// The entry's markers enforce the rules of the compressed formats: a register or immediate
// that breaks a rule, or a value that does not fit, comes out as "?" bits. Pure functions;
// nothing is reported.
#pragma once

#include <initializer_list>
#include <string>

#include "assembler/translation/common.h"

namespace translation {

// The n-th character of `bits` counted from the right (n = 1 is the last); "?" when n is
// outside the text.
char BitAt(const std::string& bits, int n);

// The characters BitAt(bits, n) for each n in order, joined.
std::string BitsAt(const std::string& bits, std::initializer_list<int> positions);

// A register field by its marker: "x" 5 bits; "x!=0" 5 bits, "?????" for x0; "x=0" 00000;
// "z" the 3-bit field of x8 to x15, "???" for any other register. Any other marker: "?????".
std::string RegisterField(const Operands& ops, int selector, const std::string& marker);

// Applies an immediate marker: "c2!=0" turns all zeros into "?", "c2=0" turns every bit into
// "0". A text that is empty or begins with "?" (the value did not fit) is kept as it is.
std::string ImmediateMarker(const std::string& bits, const std::string& marker);

// The 16-bit word of an entry of a compressed format; empty for any other format.
std::string EncodeCompressed(const InstructionEntry& entry, const Operands& ops);

// The word of C.LUI and C.ADDI16SP, from fields 4 (funct3), 8 (immediate marker) and 9 (op).
std::string EncodeUpperImmediate(const InstructionEntry& entry, const Operands& ops);

}  // namespace translation
