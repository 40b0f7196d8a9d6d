/*
 * Turns instruction words into decoded form, and converts between hexadecimal text, bit text and
 * numbers on the way. DecodeInstruction strips a bit text down to its digits and hands the number
 * to DecodeWord, where the row found in the instruction table decides how the immediate is formed
 * and which fields become operands. A failure in either gives the same invalid result, recognised
 * by its null Row. No state is kept between calls.
 */
#include "simulator/machine/decode.h"

#include "simulator/machine/hex.h"
#include "simulator/machine/instructions.h"

namespace machine {
namespace {

DecodedInstruction Invalid() {
    DecodedInstruction d;
    d.Text = "???";
    return d;
}

std::string Reg(int n) {
    return "x" + std::to_string(n);
}

}  // namespace

// For "0110011" bits 1 and 0 are set but bits 3 and 2 are not, so the answer is 32. A text that is
// not 7 characters long reads as zeros and gives 16.
int InstructionLength(std::string_view low7) {
    // low7 holds bits 6..0: bit k is the character at index 6 - k.
    auto bit = [&](int k) { return low7.size() == 7 && low7[6 - k] == '1'; };
    if (!(bit(1) && bit(0))) return 16;
    if (!(bit(4) && bit(3) && bit(2))) return 32;
    if (!bit(5)) return 48;  // 011111
    if (!bit(6)) return 64;  // 0111111
    return 0;                // 1111111
}

std::string HexToBits(std::string_view hex) {
    std::string digits;
    for (char c : hex) {
        if (c != ' ') digits += c;
    }
    while (digits.size() < 8) digits.insert(digits.begin(), '0');
    for (size_t i = 8; i < digits.size(); ++i) digits[i] = '?';
    std::string bits;
    bits.reserve(digits.size() * 5);
    for (char c : digits) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        if (v < 0) {
            bits += "???? ";
        } else {
            for (int b = 3; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
            bits += ' ';
        }
    }
    return bits;
}

// The result is a view into the caller's text, which must outlive it. For "0110011" with lo 0 and
// hi 1, start is 7 - 1 - 1 = 5 and the result is "11"; a range outside the text gives an empty
// view.
std::string_view BitField(std::string_view bits, int lo, int hi) {
    const int len = static_cast<int>(bits.size());
    const int start = len - 1 - hi;  // index of bit hi
    if (lo < 0 || hi < lo || start < 0) return {};
    return bits.substr(static_cast<size_t>(start), static_cast<size_t>(hi - lo + 1));
}

uint64_t BinaryValue(std::string_view t) {
    uint64_t v = 0;
    for (char c : t) {
        if (c != '0' && c != '1') return 0;
        v = v * 2 + static_cast<uint64_t>(c - '0');
    }
    return v;
}

DecodedInstruction DecodeInstruction(std::string_view rawBits, int bitMode) {
    std::string bits;
    for (char c : rawBits) {
        if (c != ' ') bits += c;
    }
    // An unknown digit anywhere spoils the whole text, even above bit 31.
    if (bits.find('?') != std::string::npos || bits.size() < 32) return Invalid();
    // The last 32 characters are bits 31..0.
    return DecodeWord(static_cast<uint32_t>(BinaryValue(std::string_view(bits).substr(bits.size() - 32))),
                      bitMode);
}

DecodedInstruction DecodeWord(uint32_t word, int bitMode, bool extensionM) {
    const InstructionRow* row = FindRow(word, bitMode, extensionM);
    if (!row) return Invalid();
    DecodedInstruction d;
    d.Row = row;
    d.Format = std::string(1, row->format);
    d.Mnemonic = std::string(row->mnemonic);
    const int rd = Rd(word), rs1 = Rs1(word), rs2 = Rs2(word);
    const int64_t imm = ImmediateOf(*row, word, bitMode);
    const std::string& m = d.Mnemonic;
    switch (row->format) {
        case 'R':
            if (row->op == Op::ECALL) {  // it reads x10
                // RegA 0 keeps the write-back from changing a register; RegB 10 makes x10 the
                // first operand.
                d.RegA = 0, d.RegB = 10, d.Imm = 0;
                d.Text = "ECALL (x10)";
                break;
            }
            // Imm carries the number of the second source register here, not a value.
            d.RegA = rd, d.RegB = rs1, d.Imm = rs2;
            d.Text = m + " " + Reg(rd) + ", " + Reg(rs1) + ", " + Reg(rs2);
            break;
        case 'I':
            d.RegA = rd, d.RegB = rs1, d.Imm = imm;
            if (row->kind() == OperationKind::Load)
                d.Text = m + " " + Reg(rd) + ", " + std::to_string(imm) + "(" + Reg(rs1) + ")";
            else
                d.Text = m + " " + Reg(rd) + ", " + Reg(rs1) + ", " + std::to_string(imm);
            break;
        case 'S':
            // RegA is the register whose value is stored, not a destination; RegB holds the base
            // address.
            d.RegA = rs2, d.RegB = rs1, d.Imm = imm;
            d.Text = m + " " + Reg(rs2) + ", " + std::to_string(imm) + "(" + Reg(rs1) + ")";
            break;
        case 'B':
            d.RegA = rs1, d.RegB = rs2, d.Imm = imm;
            d.Text = m + " " + Reg(rs1) + ", " + Reg(rs2) + ", " + std::to_string(imm);
            break;
        default:  // J, U
            // For U the immediate is still unshifted: FillSlot moves it up by 12 bits.
            d.RegA = rd, d.RegB = 0, d.Imm = imm;
            d.Text = m + " " + Reg(rd) + ", " + std::to_string(imm);
            break;
    }
    return d;
}

std::string WordBits(uint32_t word) {
    return HexToBits(HexBytes(4, static_cast<int32_t>(word)));
}

}  // namespace machine
