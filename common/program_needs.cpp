#include "common/program_needs.h"

namespace common {
namespace {

constexpr uint32_t kA7 = 17;
constexpr uint32_t kEcall = 0x00000073;

// The destination register of a 32-bit instruction that writes one, else 0.
uint32_t DestinationOf(uint32_t word) {
    switch (word & 0x7F) {
        case 0x03:  // loads
        case 0x13:  // OP-IMM
        case 0x17:  // AUIPC
        case 0x1B:  // OP-IMM-32
        case 0x33:  // OP
        case 0x37:  // LUI
        case 0x3B:  // OP-32
        case 0x67:  // JALR
        case 0x6F:  // JAL
            return (word >> 7) & 31;
        default:
            return 0;
    }
}

// The same for the compressed forms that set a register from a value: C.ADDI, C.LI, C.MV, C.ADD.
uint32_t DestinationOfCompressed(uint16_t half) {
    const unsigned op = half & 3;
    const unsigned funct3 = half >> 13;
    if ((op == 1 && (funct3 == 0 || funct3 == 2)) || (op == 2 && funct3 == 4))
        return (half >> 7) & 31;
    return 0;
}

}  // namespace

ProgramNeeds NeedsOfCode(const std::vector<uint8_t>& bytes) {
    ProgramNeeds needs;
    uint32_t lastDestination = 0;
    for (size_t at = 0; at + 2 <= bytes.size();) {
        const auto half = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        if ((half & 3) != 3) {
            // A zero half is no instruction (the space between two pieces of code).
            if (half != 0) needs.rvc = true;
            lastDestination = half != 0 ? DestinationOfCompressed(half) : 0;
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size()) break;
        const uint32_t word = half | static_cast<uint32_t>(bytes[at + 2]) << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24;
        const uint32_t opcode = word & 0x7F;
        if ((opcode == 0x33 || opcode == 0x3B) && (word >> 25) == 1) needs.m = true;
        if (word == kEcall && lastDestination == kA7) needs.services = true;
        lastDestination = DestinationOf(word);
        at += 4;
    }
    return needs;
}

std::vector<std::string> NeedWords(const ProgramNeeds& needs) {
    std::vector<std::string> words;
    if (needs.m) words.emplace_back("m");
    if (needs.rvc) words.emplace_back("rvc");
    if (needs.services) words.emplace_back("services");
    return words;
}

ProgramNeeds NeedsOfWords(const std::vector<std::string>& words) {
    ProgramNeeds needs;
    for (const std::string& w : words) {
        if (w == "m") needs.m = true;
        if (w == "rvc") needs.rvc = true;
        if (w == "services") needs.services = true;
    }
    return needs;
}

}  // namespace common
