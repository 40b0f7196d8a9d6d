// The code loader: the lines of a code file (.COD) into RAM, and each core's start address.
// A code line is byte tokens, most significant first, with an optional "# comment";
// "#++" alone on a line starts the next core's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/machine/machine.h"

namespace machine {

// The largest code file the programs take: far beyond any program for 4096 bytes of RAM
// (the assembler writes one short line per instruction, at most 2048 of them), and small
// enough that the code text shows it without keeping the windows waiting.
inline constexpr std::uintmax_t MaxCodeFileBytes = 4u << 20;
inline constexpr size_t MaxCodeLines = 65536;
inline constexpr size_t MaxCodeLineChars = 65536;

// Reads a code file into lines. False, with a message naming the file in `error` and
// `lines` untouched, when it cannot be read or is larger than the limits above.
bool ReadCodeFile(const std::string& path, std::vector<std::string>& lines, std::string& error);

// "0".."9" and "A".."F" give 0..15; every other character gives 0.
int HexDigitValue(char32_t c);

// Parses the code text into RAM from address 0 and sets start addresses. Returns false
// when the load stopped early (no core left for a "#++", or the program does not fit in
// RAM); the reason has then been shown in an error box.
bool LoadCode(Machine& m, const std::vector<std::string>& prog);

inline constexpr const char* kNoCoresLeft = "Не хватило ядер для программы!";

}  // namespace machine
