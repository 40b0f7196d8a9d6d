/*
 * Builds an instruction as text, one character per bit with the highest bit first, by joining the
 * layout fields of its table entry. Fields that hold fixed bits are copied, while the markers "x"
 * and "c2" are replaced by register bits and the low part of a split immediate. EncodeInstruction
 * picks the encoder, and the order of the selectors in each encoder decides which operand lands in
 * which register field.
 */
#include "assembler/translation/encode.h"

#include <algorithm>
#include <string_view>

#include "assembler/translation/encode_compressed.h"

namespace translation {

using namespace std::string_view_literals;

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The prefix test also takes in the three-character CR form that EncodeCR tells apart by length. A
// format must be known both here and in EncodeCompressed to be encoded.
bool IsCompressedFormat(const std::string& format) {
    return StartsWith(format, "CR") || format == "CJ"sv || format == "CB"sv || format == "CB'"sv ||
           format == "CA"sv || format == "CI"sv || format == "CI'"sv || format == "CSS"sv ||
           format == "CL"sv || format == "CS"sv || format == "CIW"sv;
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

std::string EncodeR(const InstructionEntry& entry, const Operands& ops) {
    // The register fields of an R word run rs2, rs1, rd from the high end. A fixed field uses up
    // no selector.
    SelectorOrder selectors{{SelectRs2Imm, SelectRs1, SelectRd}, 3};
    std::string word;
    word.reserve(40);
    for (const std::string* field : {&entry.layout1, &entry.layout2, &entry.layout3, &entry.layout4,
                                     &entry.layout5, &entry.layout6}) {
        word += *field == "x"sv ? RegisterBits(ops, selectors.Take()) : *field;
    }
    return word;
}

int ShiftAmountWidth(const InstructionEntry& entry) {
    if (entry.format != "I"sv) return -1;
    const std::string_view head = std::string_view(entry.mnemonic).substr(0, 4);
    if (head != "SLLI"sv && head != "SRLI"sv && head != "SRAI"sv) return -1;
    // The lower bound matters because EncodeI reads a negative width as "not a shift".
    return std::max(0, 12 - static_cast<int>(entry.layout1.size()));
}

std::string EncodeI(const InstructionEntry& entry, const Operands& ops) {
    std::string word;
    word.reserve(40);
    const int width = ShiftAmountWidth(entry);
    if (width >= 0) {
        word = entry.layout1 + UnsignedBits(ops.rs2imm, width);
    } else {
        word = SignedBits(ops.rs2imm, 12);
    }
    SelectorOrder selectors{{SelectRs1, SelectRd, 0}, 2};
    // Field 2 is left out, because the immediate, or field 1 with the shift amount, already fills
    // the top 12 bits.
    for (const std::string* field :
         {&entry.layout3, &entry.layout4, &entry.layout5, &entry.layout6}) {
        word += *field == "x"sv ? RegisterBits(ops, selectors.Take()) : *field;
    }
    return word;
}

std::string EncodeSB(const InstructionEntry& entry, const Operands& ops) {
    const bool branch = entry.format == "B"sv;
    std::string v;
    if (branch) {
        // Bit 0 of a branch offset is not stored. In `o`, index 0 is offset bit 12 and index 1 is
        // bit 11, which moves to the end. Offset 8 gives v = 000000001000, split into 0000000 and
        // 01000.
        const std::string o = SignedBits(ops.rs2imm / 2, 12);  // offset[12:1]
        v.reserve(12);                                         // offset[12|10:1|11]
        v.append(o, 0, 1);
        v.append(o, 2);
        v.append(o, 1, 1);
    } else {
        v = SignedBits(ops.rs2imm, 12);  // imm[11:0]
    }
    const std::string_view high = std::string_view(v).substr(0, 7);
    const std::string_view low = std::string_view(v).substr(7);
    // The word holds rs2 before rs1 in both formats, but the operands are written in different
    // orders: a store's rs2 sits in the rd slot, a branch's in the rs1 slot.
    SelectorOrder selectors = branch ? SelectorOrder{{SelectRs1, SelectRd, 0}, 2}
                                     : SelectorOrder{{SelectRd, SelectRs1, 0}, 2};
    std::string word;
    word.reserve(40);
    // The upper seven immediate bits stand in for field 1, and "c2" marks where the lower five go.
    word += high;
    for (const std::string* field :
         {&entry.layout2, &entry.layout3, &entry.layout4, &entry.layout5, &entry.layout6}) {
        if (*field == "x"sv) {
            word += RegisterBits(ops, selectors.Take());
        } else if (*field == "c2"sv) {
            word += low;
        } else {
            word += *field;
        }
    }
    return word;
}

std::string EncodeUJ(const InstructionEntry& entry, const Operands& ops) {
    std::string part;
    if (entry.format == "J"sv) {
        // Index 0 of `o` is offset bit 20, indices 1 to 8 are bits 19 to 12, and index 9 is bit
        // 11. Offset 2048 sets only index 9, which lands as the twelfth bit of the word.
        const std::string o = SignedBits(ops.rs2imm / 2, 20);  // offset[20:1]
        // offset[20|10:1|11|19:12]
        part.reserve(40);
        part.append(o, 0, 1);
        part.append(o, 10, 10);
        part.append(o, 9, 1);
        part.append(o, 1, 8);
    } else {
        // The operand is the 20-bit field itself, so it is not shifted right by 12 here.
        part = UnsignedBits(ops.rs2imm, 20);
    }
    part += RegisterBits(ops, SelectRd);
    part += entry.layout6;
    return part;
}

std::string EncodeFixed(const InstructionEntry& entry) {
    return entry.layout1;
}

std::string EncodeInstruction(const InstructionEntry& entry, const Operands& ops) {
    // These two have register rules of their own, so the mnemonic is tested before the format gets
    // a say.
    if (entry.mnemonic == "C.LUI"sv || entry.mnemonic == "C.ADDI16SP"sv) {
        return EncodeUpperImmediate(entry, ops);
    }
    const std::string& format = entry.format;
    if (format == "R"sv) return EncodeR(entry, ops);
    if (format == "I"sv) return EncodeI(entry, ops);
    if (format == "S"sv || format == "B"sv) return EncodeSB(entry, ops);
    if (format == "U"sv || format == "J"sv) return EncodeUJ(entry, ops);
    if (format == "NO"sv) return EncodeFixed(entry);
    if (IsCompressedFormat(format)) return EncodeCompressed(entry, ops);
    return "";
}

}  // namespace translation
