// The code loader: the lines of a code file (.COD) into RAM, and each core's start address.
// A code line is byte tokens, most significant first, with an optional "# comment";
// "#++" alone on a line starts the next core's code.
#pragma once

#include <string>
#include <vector>

#include "simulator/machine/machine.h"

namespace machine {

// "0".."9" and "A".."F" give 0..15; every other character gives 0.
int HexDigitValue(char32_t c);

// Parses the code text into RAM from address 0 and sets start addresses. Returns false
// when the load stopped early (no core left for a "#++", or the program does not fit in
// RAM); the reason has then been shown in an error box.
bool LoadCode(Machine& m, const std::vector<std::string>& prog);

inline constexpr const char* kNoCoresLeft = "Не хватило ядер для программы!";

}  // namespace machine
