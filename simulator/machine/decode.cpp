#include "simulator/machine/decode.h"

#include "simulator/machine/hex.h"

namespace machine {
namespace {

const char* const kBaseNames[8] = {"ADD", "SLL", "SLT", "SLTU", "XOR", "SRL", "OR", "AND"};
const char* const kWidthNames[7] = {"B", "H", "W", "D", "BU", "HU", "WU"};

DecodedInstruction Invalid() {
    DecodedInstruction d;
    d.Text = "???";
    return d;
}

int64_t SignedValue(std::string_view bits, int width) {
    auto v = static_cast<int64_t>(BinaryValue(bits));
    if (v & (int64_t{1} << (width - 1))) v -= int64_t{1} << width;
    return v;
}

std::string Reg(int n) {
    return "x" + std::to_string(n);
}

}  // namespace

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
    if (bits.find('?') != std::string::npos || bits.size() < 32) return Invalid();

    DecodedInstruction d;
    const std::string_view opcode = BitField(bits, 0, 6);
    const auto funct3 = static_cast<int>(BinaryValue(BitField(bits, 12, 14)));
    const auto rd = static_cast<int>(BinaryValue(BitField(bits, 7, 11)));
    const auto rs1 = static_cast<int>(BinaryValue(BitField(bits, 15, 19)));
    const auto rs2 = static_cast<int>(BinaryValue(BitField(bits, 20, 24)));
    const bool bit30 = bits[1] == '1';
    const bool bit31 = bits[0] == '1';
    // Bits 31..25 of the register-register groups and of the shift-immediates hold fixed
    // values: 0000000, or 0100000 where bit 30 picks SUB or an arithmetic shift. A 64-bit
    // shift-immediate gives bit 25 to its shift amount. Any other value is another
    // instruction (MUL is 0000001) or a reserved word, which must not run as this one.
    const std::string_view funct7 = BitField(bits, 25, 31);
    auto fixedBitsHold = [&](bool alternative, bool shamtBit25) {
        const std::string_view upper = shamtBit25 ? funct7.substr(0, 6) : funct7;
        const std::string_view zero = std::string_view("0000000").substr(0, upper.size());
        const std::string_view alt = std::string_view("0100000").substr(0, upper.size());
        return upper == zero || (alternative && upper == alt);
    };
    const bool subOrShiftRight = funct3 == 0 || funct3 == 5;
    const int64_t immI = SignedValue(BitField(bits, 20, 31), 12);
    const int64_t immS =
        SignedValue(std::string(BitField(bits, 25, 31)) + std::string(BitField(bits, 7, 11)), 12);

    auto registerRegister = [&](std::string mnemonic) {
        d.Format = "R";
        d.Mnemonic = std::move(mnemonic);
        d.RegA = rd, d.RegB = rs1, d.Imm = rs2;
        d.Text = d.Mnemonic + " " + Reg(rd) + ", " + Reg(rs1) + ", " + Reg(rs2);
    };
    auto registerImmediate = [&](std::string mnemonic) {
        d.Format = "I";
        d.Mnemonic = std::move(mnemonic);
        d.RegA = rd, d.RegB = rs1;
        const std::string_view m = d.Mnemonic;
        const std::string_view first4 = m.substr(0, 4);
        if (first4 == "SLLI" || first4 == "SRLI" || first4 == "SRAI") {
            const bool wide = bitMode == 64 && m.back() != 'W';
            d.Imm = static_cast<int64_t>(BinaryValue(BitField(bits, 20, 31)) & (wide ? 63u : 31u));
        } else {
            d.Imm = immI;
        }
        d.Text = d.Mnemonic + " " + Reg(rd) + ", " + Reg(rs1) + ", " + std::to_string(d.Imm);
    };

    if (opcode == "0110011") {
        if (!fixedBitsHold(subOrShiftRight, false)) return Invalid();
        std::string m = kBaseNames[funct3];
        if (bit30 && m == "ADD") m = "SUB";
        if (bit30 && m == "SRL") m = "SRA";
        registerRegister(m);
    } else if (opcode == "0010011") {
        // A shift amount of 32 or more exists only in 64-bit mode.
        if ((funct3 == 1 || funct3 == 5) && !fixedBitsHold(funct3 == 5, bitMode == 64))
            return Invalid();
        std::string m = std::string(kBaseNames[funct3]) + "I";
        if (bit30 && m == "SRLI") m = "SRAI";
        registerImmediate(m);
    } else if (opcode == "0000011") {
        if (funct3 == 7) return Invalid();
        d.Format = "I";
        d.Mnemonic = std::string("L") + kWidthNames[funct3];
        d.RegA = rd, d.RegB = rs1, d.Imm = immI;
        d.Text = d.Mnemonic + " " + Reg(rd) + ", " + std::to_string(immI) + "(" + Reg(rs1) + ")";
    } else if (opcode == "0100011") {
        if (funct3 >= 4) return Invalid();
        d.Format = "S";
        d.Mnemonic = std::string("S") + kWidthNames[funct3];
        d.RegA = rs2, d.RegB = rs1, d.Imm = immS;
        d.Text = d.Mnemonic + " " + Reg(rs2) + ", " + std::to_string(immS) + "(" + Reg(rs1) + ")";
    } else if (opcode == "1100011") {
        static const char* const names[8] = {"BEQ", "BNE", nullptr, nullptr,
                                             "BLT", "BGE", "BLTU",  "BGEU"};
        if (!names[funct3]) return Invalid();
        d.Format = "B";
        d.Mnemonic = names[funct3];
        d.RegA = rs1, d.RegB = rs2;
        d.Imm = static_cast<int64_t>(BinaryValue(std::string(BitField(bits, 7, 7)) +
                                                 std::string(BitField(bits, 25, 30)) +
                                                 std::string(BitField(bits, 8, 11)) + "0"));
        if (bit31) d.Imm -= 4096;
        d.Text = d.Mnemonic + " " + Reg(rs1) + ", " + Reg(rs2) + ", " + std::to_string(d.Imm);
    } else if (opcode == "1101111") {
        d.Format = "J";
        d.Mnemonic = "JAL";
        d.RegA = rd, d.RegB = 0;
        d.Imm = static_cast<int64_t>(BinaryValue(std::string(BitField(bits, 12, 19)) +
                                                 std::string(BitField(bits, 20, 20)) +
                                                 std::string(BitField(bits, 21, 30)) + "0"));
        if (bit31) d.Imm -= 1048576;
        d.Text = "JAL " + Reg(rd) + ", " + std::to_string(d.Imm);
    } else if (opcode == "1100111") {
        if (funct3 != 0) return Invalid();
        d.Format = "I";
        d.Mnemonic = "JALR";
        d.RegA = rd, d.RegB = rs1, d.Imm = immI;
        d.Text = "JALR " + Reg(rd) + ", " + Reg(rs1) + ", " + std::to_string(immI);
    } else if (opcode == "0110111" || opcode == "0010111") {
        d.Format = "U";
        d.Mnemonic = opcode == "0110111" ? "LUI" : "AUIPC";
        d.RegA = rd, d.RegB = 0;
        d.Imm = static_cast<int64_t>(BinaryValue(BitField(bits, 12, 31)));
        d.Text = d.Mnemonic + " " + Reg(rd) + ", " + std::to_string(d.Imm);
    } else if (opcode == "1110011") {
        d.Format = "R";
        d.Mnemonic = "ECALL";
        d.RegA = 0, d.RegB = 10, d.Imm = 0;
        d.Text = "ECALL (x10)";
    } else if (opcode == "0111011") {
        if (!fixedBitsHold(subOrShiftRight, false)) return Invalid();
        std::string m;
        if (funct3 == 0)
            m = bit30 ? "SUBW" : "ADDW";
        else if (funct3 == 1)
            m = "SLLW";
        else if (funct3 == 5)
            m = bit30 ? "SRAW" : "SRLW";
        else
            return Invalid();
        registerRegister(m);
    } else if (opcode == "0011011") {
        // The W shifts take five bits of shift amount in both widths.
        if ((funct3 == 1 || funct3 == 5) && !fixedBitsHold(funct3 == 5, false)) return Invalid();
        std::string m;
        if (funct3 == 0)
            m = "ADDIW";
        else if (funct3 == 1)
            m = "SLLIW";
        else if (funct3 == 5)
            m = bit30 ? "SRAIW" : "SRLIW";
        else
            return Invalid();
        registerImmediate(m);
    }
    if (d.Text.empty()) return Invalid();
    return d;
}

std::string WordBits(uint32_t word) {
    return HexToBits(HexBytes(4, static_cast<int32_t>(word)));
}

}  // namespace machine
