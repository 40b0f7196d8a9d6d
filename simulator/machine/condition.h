// Conditions on the machine's state, as a user writes them for a conditional breakpoint or a
// "stop when": comparisons of values joined by && and || with parentheses.
//
//   condition  := and ('||' and)*
//   and        := part ('&&' part)*
//   part       := '(' condition ')' | value op value      op: == != < <= > >=
//   value      := number | register | pc | memN '[' value ']'      N: 8, 16, 32, 64
//
// Numbers are decimal (an optional '-') or hexadecimal with 0x; registers x0..x31 or their ABI
// names (zero, ra, sp, gp, tp, t0..t6, s0/fp, s1..s11, a0..a7); names in any case. memN reads
// N bits at the address, little-endian and unsigned, without a fault: a byte outside RAM reads
// as 0. Comparisons are signed, on 32 bits in 32-bit mode (both sides cut first, so
// 0xFFFFFFFF == -1 there) and on 64 bits in 64-bit mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/texts.h"

namespace machine {

struct Machine;

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// One node of a parsed condition; nodes refer to others by their index in Condition::nodes.
struct ConditionNode {
    enum class Kind { Number, Register, Pc, Memory, Compare, And, Or };
    Kind kind = Kind::Number;
    int64_t number = 0;  // Number
    int reg = 0;         // Register
    int bytes = 0;       // Memory: 1, 2, 4 or 8; `left` is its address
    Compare compare = Compare::Equal;
    int left = -1;
    int right = -1;
};

struct Condition {
    std::string text;  // as the user wrote it
    std::vector<ConditionNode> nodes;
    int root = -1;  // -1: no condition (always holds)
    bool Empty() const { return root < 0; }
};

// A parsed condition, or the message that says what is wrong (error not empty).
struct ConditionParse {
    Condition condition;
    std::string error;
};

ConditionParse ParseCondition(std::string_view text, const ConditionTexts& texts);

// Whether the condition holds for core 0 of the machine now; an empty one always holds.
bool Holds(const Condition& condition, const Machine& m);

}  // namespace machine
