// Bit texts, the encoders' common ground: a bit text holds "0", "1" and "?" (a bit without a
// valid value, printed as 0), most significant bit first. Shared by the base encoders
// (encode.h) and the compressed ones (encode_compressed.h), which include this and not each
// other.
#pragma once

#include <cstdint>
#include <string>

#include "assembler/translation/common.h"

namespace translation {

// Exactly `width` bits of the value; `width` "?" when it does not fit. A negative value gives
// the bits of its absolute value.
std::string UnsignedBits(int64_t value, int width);

// Exactly `width` bits of the value in two's complement; `width` "?" when it does not fit.
std::string SignedBits(int64_t value, int width);

// Register selectors name the operand a register field is filled from.
constexpr int SelectRs2Imm = 1;
constexpr int SelectRs1 = 2;
constexpr int SelectRd = 3;

// `UnsignedBits` of the selected operand, width 5; "?????" for a selector other than 1 to 3.
std::string RegisterBits(const Operands& ops, int selector);

}  // namespace translation
