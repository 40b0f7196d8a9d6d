// The code loader: the lines of a code file (.COD) into RAM, and each core's start address.
// A code line is byte tokens, most significant first, with an optional "# comment";
// "#++" alone on a line starts the next core's code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
// `lines` untouched, when it cannot be read, is larger than the limits above, or holds a line
// that is no line of a code file (IsCodeFileLine): then the message names the line's number and
// shows its text, and says where code files come from. The messages are in the language of
// `texts`.
bool ReadCodeFile(const std::string& path, std::vector<std::string>& lines, std::string& error,
                  const MachineTexts& texts = TextsFor(Language::Russian));

// A line a code file may hold: empty; a comment ("#" first, "#++" included); or byte tokens of two
// characters each (any but a blank; the loader reads them by HexDigitValue), single blanks between
// them, after the assembler's optional error mark "???? " and before an optional comment (a blank
// and "#..."). Everything else (a source line, prose, a token of more or fewer characters, blanks
// around the tokens) would load as nonsense bytes.
bool IsCodeFileLine(std::string_view line);

// "0".."9" and "A".."F" give 0..15; every other character gives 0.
int HexDigitValue(char32_t c);

// The bytes one line of the code text puts into RAM, lowest address first (the last token first),
// read as LoadCode reads them; none for an empty line or a comment. A "#++" line gives none too:
// LoadCode treats it apart.
std::vector<uint8_t> CodeLineBytes(std::string_view line);

// Parses the code text into RAM from address 0 and sets start addresses. Returns false
// when the load stopped early (no core left for a "#++", or the program does not fit in
// RAM); the reason has then been shown in an error box.
bool LoadCode(Machine& m, const std::vector<std::string>& prog);

}  // namespace machine
