/*
 * Turns the values of --dump into stretches of RAM and, once a run is over, writes those stretches
 * as text or as JSON. Both writers index RAM without a check, so they rely on ranges that the
 * parser accepted.
 */
#include "simulator/cli/memory_dump.h"

#include "simulator/cli/number_text.h"
#include "simulator/machine/hex.h"

namespace headless {

bool ParseDumpRange(std::string_view text, DumpRange& range) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    int64_t address = 0, bytes = 0;
    if (!ParseWholeNumber(text.substr(0, colon), address) ||
        !ParseWholeNumber(text.substr(colon + 1), bytes)) {
        return false;
    }
    // The count is compared with the room left after the address, not added to it, so a huge count
    // cannot overflow: with 4096 bytes of RAM, 4090:6 passes and 4090:7 fails.
    if (address < 0 || address >= machine::RamSize || bytes <= 0 ||
        bytes > machine::RamSize - address) {
        return false;
    }
    range.address = static_cast<int32_t>(address);
    range.bytes = static_cast<int32_t>(bytes);
    return true;
}

std::string DumpText(const machine::Machine& m, const std::vector<DumpRange>& ranges) {
    std::string out;
    for (const DumpRange& r : ranges) {
        for (int32_t line = r.address; line < r.address + r.bytes; line += 16) {
            out += machine::HexMin(line, 4) + ":";
            // The last line of a stretch may be short: 256:20 gives 16 bytes at 0100 and 4 at
            // 0110.
            for (int32_t a = line; a < r.address + r.bytes && a < line + 16; ++a) {
                out += ' ';
                out += machine::HexBytes(1, m.RAM[static_cast<size_t>(a)]);
            }
            out += '\n';
        }
    }
    return out;
}

std::string DumpJson(const machine::Machine& m, const std::vector<DumpRange>& ranges) {
    std::string out = "[";
    for (size_t i = 0; i < ranges.size(); ++i) {
        const DumpRange& r = ranges[i];
        if (i) out += ", ";
        out += "{\"address\": " + std::to_string(r.address) + ", \"bytes\": [";
        for (int32_t a = r.address; a < r.address + r.bytes; ++a) {
            if (a != r.address) out += ", ";
            out += std::to_string(m.RAM[static_cast<size_t>(a)]);
        }
        out += "]}";
    }
    return out + "]";
}

}  // namespace headless
