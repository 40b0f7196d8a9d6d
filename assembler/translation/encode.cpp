#include "assembler/translation/encode.h"

#include <algorithm>

#include "assembler/translation/encode_compressed.h"

namespace translation {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsCompressedFormat(const std::string& format) {
    return StartsWith(format, "CR") || format == "CJ" || format == "CB" || format == "CB'" ||
           format == "CA" || format == "CI" || format == "CI'" || format == "CSS" ||
           format == "CL" || format == "CS" || format == "CIW";
}

// Hands out the selectors of the "x" fields in a fixed order; once the order is used up,
// further "x" fields get an invalid selector (and so "?????").
struct SelectorOrder {
    int order[3];
    int length;
    int next = 0;
    int Take() { return next < length ? order[next++] : 0; }
};

}  // namespace

std::string UnsignedBits(int64_t value, int width) {
    if (width <= 0) return "";
    std::string bits(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0; --i) {
        if (value % 2 != 0) bits[static_cast<std::size_t>(i)] = '1';
        value /= 2;
    }
    if (value != 0) return std::string(static_cast<std::size_t>(width), '?');
    return bits;
}

std::string SignedBits(int64_t value, int width) {
    if (width <= 0) return "";
    if (width > 63) width = 63;
    const int64_t high = (int64_t{1} << (width - 1)) - 1;
    const int64_t low = -high - 1;
    if (value < low || value > high) return std::string(static_cast<std::size_t>(width), '?');
    if (value >= 0) return "0" + UnsignedBits(value, width - 1);
    std::string bits = UnsignedBits(-(value + 1), width - 1);
    for (char& c : bits) c = c == '0' ? '1' : '0';
    return "1" + bits;
}

std::string RegisterBits(const Operands& ops, int selector) {
    switch (selector) {
        case SelectRs2Imm:
            return UnsignedBits(ops.rs2imm, 5);
        case SelectRs1:
            return UnsignedBits(ops.rs1, 5);
        case SelectRd:
            return UnsignedBits(ops.rd, 5);
        default:
            return "?????";
    }
}

std::string EncodeR(const InstructionEntry& entry, const Operands& ops) {
    SelectorOrder selectors{{SelectRs2Imm, SelectRs1, SelectRd}, 3};
    std::string word;
    for (const std::string* field : {&entry.layout1, &entry.layout2, &entry.layout3, &entry.layout4,
                                     &entry.layout5, &entry.layout6}) {
        word += *field == "x" ? RegisterBits(ops, selectors.Take()) : *field;
    }
    return word;
}

int ShiftAmountWidth(const InstructionEntry& entry) {
    if (entry.format != "I") return -1;
    const std::string head = entry.mnemonic.substr(0, 4);
    if (head != "SLLI" && head != "SRLI" && head != "SRAI") return -1;
    return std::max(0, 12 - static_cast<int>(entry.layout1.size()));
}

std::string EncodeI(const InstructionEntry& entry, const Operands& ops) {
    std::string word;
    const int width = ShiftAmountWidth(entry);
    if (width >= 0) {
        word = entry.layout1 + UnsignedBits(ops.rs2imm, width);
    } else {
        word = SignedBits(ops.rs2imm, 12);
    }
    SelectorOrder selectors{{SelectRs1, SelectRd, 0}, 2};
    for (const std::string* field :
         {&entry.layout3, &entry.layout4, &entry.layout5, &entry.layout6}) {
        word += *field == "x" ? RegisterBits(ops, selectors.Take()) : *field;
    }
    return word;
}

std::string EncodeSB(const InstructionEntry& entry, const Operands& ops) {
    const bool branch = entry.format == "B";
    std::string v;
    if (branch) {
        const std::string o = SignedBits(ops.rs2imm / 2, 12);  // offset[12:1]
        v = o.substr(0, 1) + o.substr(2) + o.substr(1, 1);     // offset[12|10:1|11]
    } else {
        v = SignedBits(ops.rs2imm, 12);  // imm[11:0]
    }
    const std::string high = v.substr(0, 7);
    const std::string low = v.substr(7);
    SelectorOrder selectors = branch ? SelectorOrder{{SelectRs1, SelectRd, 0}, 2}
                                     : SelectorOrder{{SelectRd, SelectRs1, 0}, 2};
    std::string word = high;
    for (const std::string* field :
         {&entry.layout2, &entry.layout3, &entry.layout4, &entry.layout5, &entry.layout6}) {
        if (*field == "x") {
            word += RegisterBits(ops, selectors.Take());
        } else if (*field == "c2") {
            word += low;
        } else {
            word += *field;
        }
    }
    return word;
}

std::string EncodeUJ(const InstructionEntry& entry, const Operands& ops) {
    std::string part;
    if (entry.format == "J") {
        const std::string o = SignedBits(ops.rs2imm / 2, 20);  // offset[20:1]
        // offset[20|10:1|11|19:12]
        part = o.substr(0, 1) + o.substr(10, 10) + o.substr(9, 1) + o.substr(1, 8);
    } else {
        part = UnsignedBits(ops.rs2imm, 20);
    }
    return part + RegisterBits(ops, SelectRd) + entry.layout6;
}

std::string EncodeFixed(const InstructionEntry& entry) {
    return entry.layout1;
}

std::string EncodeInstruction(const InstructionEntry& entry, const Operands& ops) {
    if (entry.mnemonic == "C.LUI" || entry.mnemonic == "C.ADDI16SP") {
        return EncodeUpperImmediate(entry, ops);
    }
    const std::string& format = entry.format;
    if (format == "R") return EncodeR(entry, ops);
    if (format == "I") return EncodeI(entry, ops);
    if (format == "S" || format == "B") return EncodeSB(entry, ops);
    if (format == "U" || format == "J") return EncodeUJ(entry, ops);
    if (format == "NO") return EncodeFixed(entry);
    if (IsCompressedFormat(format)) return EncodeCompressed(entry, ops);
    return "";
}

}  // namespace translation
