/*
 * Builds the bit text of compressed instructions, whose immediates are scattered over the word in
 * an order that depends on format and access width. EncodeCompressed picks a helper by format; the
 * helper turns the immediate into bits, reorders them with BitsAt and joins them with the layout
 * fields and the registers from RegisterField. An operand that breaks a rule becomes "?" bits of
 * the same width, so the fields after it keep their positions.
 */
#include "assembler/translation/encode_compressed.h"

#include <string_view>

#include "assembler/translation/bit_text.h"

namespace translation {

using namespace std::string_view_literals;

namespace {

std::string Question(std::size_t count) {
    return std::string(count, '?');
}

// Only the access widths of the word, double-word and quad-word forms are scales; anything
// else (0 above all) never reaches a division.
bool IsScale(int scale) {
    return scale == 4 || scale == 8 || scale == 16;
}

std::string EncodeCR(const InstructionEntry& e, const Operands& ops) {
    // The three-character form keeps its first register in the rs1 slot, plain CR in the rd slot.
    const int first = e.format.size() == 3 ? SelectRs1 : SelectRd;
    return e.layout1 + RegisterField(ops, first, e.layout4) +
           RegisterField(ops, SelectRs2Imm, e.layout5) + e.layout6;
}

std::string EncodeCI(const InstructionEntry& e, const Operands& ops) {
    // The top immediate bit goes before the register and the other five after it: 5 is 000101,
    // split into 0 and 00101.
    std::string i = ImmediateMarker(SignedBits(ops.rs2imm, 6), e.layout5);
    // A leading 1 means a negative value here, which is no shift amount.
    if (e.mnemonic == "C.SLLI"sv && i[0] == '1') i[0] = '?';
    return e.layout1 + i.substr(0, 1) + RegisterField(ops, SelectRd, e.layout4) + i.substr(1) +
           e.layout6;
}

std::string EncodeCIPrime(const InstructionEntry& e, const Operands& ops) {
    std::string h = "?";
    std::string l = "?????";
    if (IsScale(ops.scale)) {
        // Dividing by the scale drops the offset bits that are not stored, so with scale 4
        // position 1 is offset bit 2. Offset 20 gives 5, or 000101, and so h = 0 and l = 10100.
        const std::string v = UnsignedBits(ops.rs2imm / ops.scale, 6);
        if (ops.scale == 4) {
            h = BitsAt(v, {4});
            l = BitsAt(v, {3, 2, 1, 6, 5});
        } else if (ops.scale == 8) {
            h = BitsAt(v, {3});
            l = BitsAt(v, {2, 1, 6, 5, 4});
        } else {
            h = BitsAt(v, {2});
            l = BitsAt(v, {1, 6, 5, 4, 3});
        }
    }
    return e.layout1 + h + RegisterField(ops, SelectRd, e.layout3) + l + e.layout6;
}

std::string EncodeCSS(const InstructionEntry& e, const Operands& ops) {
    std::string m = "??????";
    if (IsScale(ops.scale)) {
        // With scale 8, offset 24 gives 3, or 000011, and m becomes 011000.
        const std::string v = UnsignedBits(ops.rs2imm / ops.scale, 6);
        if (ops.scale == 4) {
            m = BitsAt(v, {4, 3, 2, 1, 6, 5});
        } else if (ops.scale == 8) {
            m = BitsAt(v, {3, 2, 1, 6, 5, 4});
        } else {
            m = BitsAt(v, {2, 1, 6, 5, 4, 3});
        }
    }
    return e.layout1 + m + RegisterField(ops, SelectRd, e.layout3) + e.layout6;
}

std::string EncodeCIW(const InstructionEntry& e, const Operands& ops) {
    std::string v = UnsignedBits(ops.rs2imm, 8);
    // A zero immediate is reserved in this format, so it must not come out as valid bits.
    if (v == "00000000"sv) v = Question(8);
    // The value is placed without division by a scale: 1 sets position 1 alone, giving 00000010.
    return e.layout1 + BitsAt(v, {4, 3, 8, 7, 6, 5, 1, 2}) + RegisterField(ops, SelectRd, "z") +
           e.layout6;
}

std::string EncodeCLCS(const InstructionEntry& e, const Operands& ops) {
    std::string h = "???";
    std::string l = "??";
    if (IsScale(ops.scale)) {
        // With scale 4, offset 68 gives 17, or 10001: h is 000 and l is 11.
        const std::string v = UnsignedBits(ops.rs2imm / ops.scale, 5);
        if (ops.scale == 4) {
            h = BitsAt(v, {4, 3, 2});
            l = BitsAt(v, {1, 5});
        } else if (ops.scale == 8) {
            h = BitsAt(v, {3, 2, 1});
            l = BitsAt(v, {5, 4});
        } else {
            h = BitsAt(v, {2, 1, 5});
            l = BitsAt(v, {4, 3});
        }
    }
    // Loads and stores share this layout; the rd slot holds the register loaded or the one stored.
    return e.layout1 + h + RegisterField(ops, SelectRs1, "z") + l +
           RegisterField(ops, SelectRd, "z") + e.layout6;
}

std::string EncodeCA(const InstructionEntry& e, const Operands& ops) {
    return e.layout1 + RegisterField(ops, SelectRd, e.layout3) + e.layout4 +
           RegisterField(ops, SelectRs2Imm, e.layout5) + e.layout6;
}

std::string EncodeCB(const InstructionEntry& e, const Operands& ops) {
    // Halving makes position n equal to offset bit n. Offset 6 gives 00000011, so the first group
    // is 000 and the second 00110.
    const std::string o = SignedBits(ops.rs2imm / 2, 8);  // offset[8:1]
    return e.layout1 + BitsAt(o, {8, 4, 3}) + RegisterField(ops, SelectRs1, e.layout4) +
           BitsAt(o, {7, 6, 2, 1, 5}) + e.layout6;
}

std::string EncodeCBPrime(const InstructionEntry& e, const Operands& ops) {
    std::string i;
    // C.ANDI takes a signed immediate and the other entries an unsigned one, except those of the
    // RV128C subset, which get six zeros whatever the operand.
    if (e.mnemonic == "C.ANDI"sv) {
        i = SignedBits(ops.rs2imm, 6);
    } else if (e.subset != "RV128C"sv) {
        i = UnsignedBits(ops.rs2imm, 6);
    } else {
        i = "000000";
    }
    return e.layout1 + i.substr(0, 1) + e.layout3 + RegisterField(ops, SelectRd, e.layout4) +
           i.substr(1) + e.layout6;
}

std::string EncodeCJ(const InstructionEntry& e, const Operands& ops) {
    // Position n is again offset bit n: offset 2 sets position 1 alone, the tenth of the eleven
    // bits.
    const std::string o = SignedBits(ops.rs2imm / 2, 11);  // offset[11:1]
    return e.layout1 + BitsAt(o, {11, 4, 9, 8, 10, 6, 7, 3, 2, 1, 5}) + e.layout6;
}

}  // namespace

// Positions count from 1 at the right end, the lowest bit, so position 3 of "100" is the 1. A
// position outside the text gives "?".
char BitAt(const std::string& bits, int n) {
    const int length = static_cast<int>(bits.size());
    if (n < 1 || n > length) return '?';
    return bits[static_cast<std::size_t>(length - n)];
}

std::string BitsAt(const std::string& bits, std::initializer_list<int> positions) {
    std::string result;
    for (int n : positions) result += BitAt(bits, n);
    return result;
}

std::string RegisterField(const Operands& ops, int selector, const std::string& marker) {
    if (marker == "x"sv) return RegisterBits(ops, selector);
    if (marker == "x!=0"sv) {
        const std::string bits = RegisterBits(ops, selector);
        return bits == "00000"sv ? Question(5) : bits;
    }
    if (marker == "x=0"sv) return "00000";
    if (marker == "z"sv) {
        const std::string bits = RegisterBits(ops, selector);
        return bits.compare(0, 2, "01") == 0 ? bits.substr(2) : Question(3);
    }
    return Question(5);
}

// Bits that are already "?" pass through, so the zero tests see only real values. "c2=0" forces
// zeros without regard to the operand.
std::string ImmediateMarker(const std::string& bits, const std::string& marker) {
    if (bits.empty() || bits[0] == '?') return bits;
    if (marker == "c2!=0"sv && bits.find_first_not_of('0') == std::string::npos) {
        return Question(bits.size());
    }
    if (marker == "c2=0"sv) return std::string(bits.size(), '0');
    return bits;
}

std::string EncodeCompressed(const InstructionEntry& entry, const Operands& ops) {
    const std::string& f = entry.format;
    if (f.compare(0, 2, "CR") == 0) return EncodeCR(entry, ops);
    if (f == "CI"sv) return EncodeCI(entry, ops);
    if (f == "CI'"sv) return EncodeCIPrime(entry, ops);
    if (f == "CSS"sv) return EncodeCSS(entry, ops);
    if (f == "CIW"sv) return EncodeCIW(entry, ops);
    if (f == "CL"sv || f == "CS"sv) return EncodeCLCS(entry, ops);
    if (f == "CA"sv) return EncodeCA(entry, ops);
    if (f == "CB"sv) return EncodeCB(entry, ops);
    if (f == "CB'"sv) return EncodeCBPrime(entry, ops);
    if (f == "CJ"sv) return EncodeCJ(entry, ops);
    return "";
}

std::string EncodeUpperImmediate(const InstructionEntry& entry, const Operands& ops) {
    std::string reg;
    std::string i;
    if (entry.mnemonic == "C.LUI"sv) {
        // x0 is not allowed as a target, and the encoding with x2 belongs to C.ADDI16SP.
        reg = ops.rd == 0 || ops.rd == 2 ? Question(5) : RegisterBits(ops, SelectRd);
        i = ImmediateMarker(SignedBits(ops.rs2imm, 6), entry.layout5);  // nzimm[17:12]
    } else {
        // The stack pointer x2 is the one register this instruction works on.
        reg = ops.rd == 2 ? "00010" : Question(5);
        std::string w = Question(6);
        if (IsScale(ops.scale)) {
            w = ImmediateMarker(SignedBits(ops.rs2imm / ops.scale, 6), entry.layout5);
        }
        // With scale 16, position 1 is bit 4 of the immediate. 32 gives 2, or 000010, and the
        // reordered bits are 000001.
        i = BitsAt(w, {6, 1, 3, 5, 4, 2});  // with scale 16: nzimm[9|4|6|8:7|5]
    }
    return entry.layout1 + i.substr(0, 1) + reg + i.substr(1) + entry.layout6;
}

}  // namespace translation
