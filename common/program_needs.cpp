/*
 * Scans machine code once, instruction by instruction, and collects which simulator features it
 * uses. Listing lines are first turned back into bytes in memory order and then go through the
 * same scan, so both entry points apply the same rules. The scan carries one piece of state from
 * one instruction to the next, the register last written, which decides whether an ECALL counts.
 * The resulting flags can be turned into words and read back.
 */
#include "common/program_needs.h"

#include <cctype>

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
            // Bits 7 to 11 hold the destination. For 0x00500893 (addi a7, zero, 5) the opcode is
            // 0x13 and the shift gives 17, which is a7.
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
        // Low bits 11 mark a 32-bit instruction; other values mean a 16-bit one, so the step is 2
        // or 4 bytes and a wrong step would misread all that follows.
        if ((half & 3) != 3) {
            // A zero half is no instruction (the space between two pieces of code).
            if (half != 0) needs.rvc = true;
            lastDestination = half != 0 ? DestinationOfCompressed(half) : 0;
            at += 2;
            continue;
        }
        // A 32-bit instruction cut off by the end of the bytes is not judged; the needs found
        // before it stand.
        if (at + 4 > bytes.size()) break;
        const uint32_t word = half | static_cast<uint32_t>(bytes[at + 2]) << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24;
        const uint32_t opcode = word & 0x7F;
        // In these two opcodes, a top seven-bit field of 1 selects the multiply and divide group.
        if ((opcode == 0x33 || opcode == 0x3B) && (word >> 25) == 1) needs.m = true;
        // This test must come before lastDestination is updated, since it asks about the previous
        // instruction. With a nop between li a7 and ecall the last destination is 0, and services
        // stays false.
        if (word == kEcall && lastDestination == kA7) needs.services = true;
        lastDestination = DestinationOf(word);
        at += 4;
    }
    return needs;
}

bool IsDataLine(const std::string& line) {
    const size_t comment = line.find('#');
    return comment != std::string::npos && line.find("; data .", comment) != std::string::npos;
}

// Each line is parsed in full before its bytes join the program, so a line that turns out not to
// be code adds nothing. The lines before it are still scanned.
ProgramNeeds NeedsOfCodeLines(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        if (line.rfind("#++", 0) == 0 || IsDataLine(line)) break;
        std::vector<uint8_t> ofLine;
        // Without a '#', find gives npos and the whole line is taken as code.
        const std::string code = line.substr(0, line.find('#'));
        for (size_t at = 0; at < code.size();) {
            if (code[at] == ' ' || code[at] == '\t') {
                ++at;
                continue;
            }
            unsigned value = 0;
            size_t digits = 0;
            for (; at < code.size() && std::isxdigit(static_cast<unsigned char>(code[at]));
                 ++at, ++digits)
                value =
                    value * 16 + static_cast<unsigned>(std::stoi(code.substr(at, 1), nullptr, 16));
            // A character that is no hex digit gives a run of zero digits and ends up here too, so
            // the loop cannot stall on it.
            if (digits != 2) return NeedsOfCode(bytes);  // not a line of bytes: stop here
            ofLine.push_back(static_cast<uint8_t>(value));
        }
        // The line shows the most significant byte first, so it is appended reversed: "00 50 03
        // 13" becomes 13 03 50 00, as NeedsOfCode reads it.
        bytes.insert(bytes.end(), ofLine.rbegin(), ofLine.rend());
    }
    return NeedsOfCode(bytes);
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
