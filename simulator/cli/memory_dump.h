// --dump ADDR:BYTES: a stretch of RAM shown after the run, as hexadecimal lines in the plain
// output and as "memory" in the JSON line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/machine.h"

namespace headless {

struct DumpRange {
    int32_t address = 0;
    int32_t bytes = 0;
};

// "0x100:16", "256:4": an address and a count in decimal or 0x hex, the stretch inside RAM and
// not empty. False for anything else.
bool ParseDumpRange(std::string_view text, DumpRange& range);

// The stretches as text, 16 bytes a line: "0100: 37 00 00 00".
std::string DumpText(const machine::Machine& m, const std::vector<DumpRange>& ranges);

// [{"address": 256, "bytes": [55, 0, 0, 0]}, ...]
std::string DumpJson(const machine::Machine& m, const std::vector<DumpRange>& ranges);

}  // namespace headless
