// What a program's code needs of the simulator's choices, read from its bytes (as they load
// from address 0, little-endian): the M extension (a multiply or divide word), compressed code
// (a 16-bit instruction) or the ECALL services (an ECALL right after an instruction that sets
// a7). Both programs use it: Quillet to pass the needs along with "в симулятор", Orvanta to offer
// the choices when a program is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

struct ProgramNeeds {
    bool m = false;
    bool rvc = false;
    bool services = false;
    bool Any() const { return m || rvc || services; }
    bool operator==(const ProgramNeeds&) const = default;
};

ProgramNeeds NeedsOfCode(const std::vector<uint8_t>& bytes);
// The same from the lines of a code file or listing ("00 50 03 13 # Line 1; PC=0": the bytes of
// an instruction most significant first), up to a core separator "#++" or the first data line.
// A data line: the assembler's data after the code, its comment ending in "; data .word" (or
// .half, .dword, .byte, .ascii, .zero); its bytes are no instructions.
bool IsDataLine(const std::string& line);
ProgramNeeds NeedsOfCodeLines(const std::vector<std::string>& lines);

// The needs as words ("m", "rvc", "services") and back; an unknown word is ignored.
std::vector<std::string> NeedWords(const ProgramNeeds& needs);
ProgramNeeds NeedsOfWords(const std::vector<std::string>& words);

}  // namespace common
