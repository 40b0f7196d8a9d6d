/*
 * Turns a 16-bit word into its mnemonic, its operands and the 32-bit base word it expands to.
 * DecodeCompressed picks the form by the low two and top three bits, gathers the scattered
 * immediate bits and fills the record through one helper; a word that matches no form keeps an
 * empty mnemonic, which DecodeCompressedInstruction takes as invalid. That method passes the
 * expansion on to DecodeWord, so a base instruction refused for the width makes the short form
 * invalid too, and joins both texts.
 */
#include "simulator/machine/compressed.h"

#include "simulator/machine/instructions.h"

namespace machine {
namespace {

// Bits hi..lo of the half-word.
constexpr uint32_t Bits(uint16_t h, int hi, int lo) {
    // The field must be shorter than 32 bits for the mask's shift to be defined, which holds for
    // any field of a half-word.
    return (uint32_t{h} >> lo) & ((1u << (hi - lo + 1)) - 1u);
}
// The value must have nothing set above its width. With width 6, 63 has the sign bit 32 set and
// gives 63 - 64 = -1, while 31 stays 31.
constexpr int64_t SignExtend(uint32_t value, int width) {
    const auto v = static_cast<int64_t>(value);
    return (v & (int64_t{1} << (width - 1))) ? v - (int64_t{1} << width) : v;
}

using I = Instruction;

// The register texts of the execution report: x0 to x31.
const RegisterNameTable& ReportNames() {
    // The table holds views, so the strings they point to are static as well; both are filled
    // once, on the first call.
    static const RegisterNameTable names = [] {
        static std::string texts[32];
        RegisterNameTable t{};
        for (int r = 0; r < 32; ++r) {
            texts[r] = "x" + std::to_string(r);
            t[static_cast<size_t>(r)] = texts[r];
        }
        return t;
    }();
    return names;
}

// The offset of C.J and C.JAL: offset[11|4|9:8|10|6|7|3:1|5] in bits 12..2.
int64_t JumpOffset(uint16_t h) {
    // Each term moves one run of bits to its place in the offset, and bit 0 is never filled, so
    // offsets are even. With bits 12..2 all set, u is 4094 and the result 4094 - 4096 = -2.
    const uint32_t u = Bits(h, 12, 12) << 11 | Bits(h, 11, 11) << 4 | Bits(h, 10, 9) << 8 |
                       Bits(h, 8, 8) << 10 | Bits(h, 7, 7) << 6 | Bits(h, 6, 6) << 7 |
                       Bits(h, 5, 3) << 1 | Bits(h, 2, 2) << 5;
    return SignExtend(u, 12);
}

// The offset of C.BEQZ and C.BNEZ: offset[8|4:3] in bits 12..10, offset[7:6|2:1|5] in 6..2.
int64_t BranchOffset(uint16_t h) {
    // Bit 0 stays clear here too. The nine-bit result runs from -256 to 254: bit 12 alone gives
    // 256 - 512 = -256.
    const uint32_t u = Bits(h, 12, 12) << 8 | Bits(h, 11, 10) << 3 | Bits(h, 6, 5) << 6 |
                       Bits(h, 4, 3) << 1 | Bits(h, 2, 2) << 5;
    return SignExtend(u, 9);
}

// The six-bit immediate of the CI and CB' forms: imm[5] in bit 12, imm[4:0] in bits 6..2.
uint32_t SixBits(uint16_t h) {
    // Left unsigned, because shift amounts take it as it is, 0 to 63; the other forms use the
    // sign-extended copy made in DecodeCompressed.
    return Bits(h, 12, 12) << 5 | Bits(h, 6, 2);
}

}  // namespace

CompressedInstruction DecodeCompressed(uint16_t h, int bitMode) {
    CompressedInstruction c;
    const uint32_t quadrant = Bits(h, 1, 0);
    const uint32_t funct3 = Bits(h, 15, 13);
    const int rd = static_cast<int>(Bits(h, 11, 7));
    const int rs2 = static_cast<int>(Bits(h, 6, 2));
    // Three bits can name only x8 to x15, so 8 is added: a field of 1 is x9.
    const int rdc = 8 + static_cast<int>(Bits(h, 9, 7));  // rd' and rs1' of the short forms
    const int rs2c = 8 + static_cast<int>(Bits(h, 4, 2));
    const int64_t imm6 = SignExtend(SixBits(h), 6);
    const bool wide = bitMode == 64;

    // Fills the whole record at once. Where a branch below does not call it, the mnemonic stays
    // empty and the word counts as no instruction.
    auto set = [&](std::string_view mnemonic, CompressedOperands operands, int a, int b,
                   int64_t imm, uint32_t expansion) {
        c.Mnemonic = mnemonic;
        c.Operands = operands;
        c.RegA = a, c.RegB = b, c.Imm = imm;
        c.Expansion = expansion;
    };
    using O = CompressedOperands;

    if (quadrant == 0) {
        // Word offsets: offset[5:3] in bits 12..10, offset[2|6] in 6..5; double-word offsets:
        // offset[5:3] in bits 12..10, offset[7:6] in 6..5.
        const int64_t word = Bits(h, 12, 10) << 3 | Bits(h, 6, 6) << 2 | Bits(h, 5, 5) << 6;
        // Neither offset is sign-extended: words go from 0 to 124 in steps of 4, double words from
        // 0 to 248 in steps of 8.
        const int64_t dword = Bits(h, 12, 10) << 3 | Bits(h, 6, 5) << 6;
        switch (funct3) {
            case 0: {  // nzuimm[5:4|9:6|2|3] in bits 12..5
                const int64_t nzuimm = Bits(h, 12, 11) << 4 | Bits(h, 10, 7) << 6 |
                                       Bits(h, 6, 6) << 2 | Bits(h, 5, 5) << 3;
                // A zero immediate is reserved, which also makes the all-zero half-word invalid.
                if (nzuimm != 0)
                    set("C.ADDI4SPN", O::RegRegImm, rs2c, 2, nzuimm,
                        EncodeRow(I::ADDI, rs2c, 2, 0, nzuimm));
                break;
            }
            case 2:
                set("C.LW", O::RegAddress, rs2c, rdc, word, EncodeRow(I::LW, rs2c, rdc, 0, word));
                break;
            case 3:
                set("C.LD", O::RegAddress, rs2c, rdc, dword, EncodeRow(I::LD, rs2c, rdc, 0, dword));
                break;
            // A store has no destination, so rd is 0 and the data register goes in as rs2, though
            // the text still writes it first.
            case 6:
                set("C.SW", O::RegAddress, rs2c, rdc, word, EncodeRow(I::SW, 0, rdc, rs2c, word));
                break;
            case 7:
                set("C.SD", O::RegAddress, rs2c, rdc, dword, EncodeRow(I::SD, 0, rdc, rs2c, dword));
                break;
            default:  // C.FLD, reserved, C.FSD
                break;
        }
    } else if (quadrant == 1) {
        switch (funct3) {
            case 0:
                // Only register 0 with immediate 0 is named C.NOP; register 0 with another
                // immediate comes out as C.ADDI on x0.
                if (rd == 0 && imm6 == 0) {
                    set("C.NOP", O::None, 0, 0, 0, EncodeRow(I::ADDI, 0, 0, 0, 0));
                } else {
                    set("C.ADDI", O::RegImm, rd, 0, imm6, EncodeRow(I::ADDI, rd, rd, 0, imm6));
                }
                break;
            case 1:
                // In 32-bit mode this code is a jump that links in x1; in 64-bit mode it is an
                // addition, and none when rd is x0.
                if (!wide) {
                    const int64_t offset = JumpOffset(h);
                    set("C.JAL", O::Offset, 0, 0, offset, EncodeRow(I::JAL, 1, 0, 0, offset));
                } else if (rd != 0) {
                    set("C.ADDIW", O::RegImm, rd, 0, imm6, EncodeRow(I::ADDIW, rd, rd, 0, imm6));
                }
                break;
            case 2:
                set("C.LI", O::RegImm, rd, 0, imm6, EncodeRow(I::ADDI, rd, 0, 0, imm6));
                break;
            case 3:
                // Register 2 turns this code from a load of upper bits into a stack adjustment,
                // whose immediate runs from -512 to 496 in steps of 16.
                if (rd == 2) {  // nzimm[9] in bit 12, nzimm[4|6|8:7|5] in bits 6..2
                    const int64_t nzimm =
                        SignExtend(Bits(h, 12, 12) << 9 | Bits(h, 6, 6) << 4 | Bits(h, 5, 5) << 6 |
                                       Bits(h, 4, 3) << 7 | Bits(h, 2, 2) << 5,
                                   10);
                    if (nzimm != 0)
                        set("C.ADDI16SP", O::RegImm, 2, 0, nzimm, EncodeRow(I::ADDI, 2, 2, 0, nzimm));
                } else if (imm6 != 0) {  // nzimm[17:12] itself, as the assembler takes it
                    set("C.LUI", O::RegImm, rd, 0, imm6,
                        EncodeRow(I::LUI, rd, 0, 0, imm6));
                }
                break;
            case 4: {
                // Read unsigned, unlike imm6: the bits 100001 are a shift by 33, not by -31.
                const uint32_t shamt = SixBits(h);
                switch (Bits(h, 11, 10)) {
                    case 0:  // a shift amount of 32 or more exists only in RV64
                        if (wide || shamt < 32)
                            set("C.SRLI", O::RegImm, rdc, 0, shamt,
                                EncodeRow(I::SRLI, rdc, rdc, 0, shamt));
                        break;
                    case 1:
                        if (wide || shamt < 32)
                            set("C.SRAI", O::RegImm, rdc, 0, shamt,
                                EncodeRow(I::SRAI, rdc, rdc, 0, shamt));
                        break;
                    case 2:
                        set("C.ANDI", O::RegImm, rdc, 0, imm6, EncodeRow(I::ANDI, rdc, rdc, 0, imm6));
                        break;
                    default: {
                        // The row is bit 12 and the column bits 6..5, so w = 1 and k = 1 gives
                        // C.ADDW. Both tables must keep the same order.
                        static constexpr std::string_view names[2][4] = {
                            {"C.SUB", "C.XOR", "C.OR", "C.AND"}, {"C.SUBW", "C.ADDW", "", ""}};
                        // The last two ADDW entries only fill the row: their names are empty, so
                        // the test below leaves before they are used.
                        static constexpr Instruction bases[2][4] = {
                            {I::SUB, I::XOR, I::OR, I::AND}, {I::SUBW, I::ADDW, I::ADDW, I::ADDW}};
                        const uint32_t w = Bits(h, 12, 12);
                        const uint32_t k = Bits(h, 6, 5);
                        if (names[w][k].empty()) break;  // reserved
                        set(names[w][k], O::RegReg, rdc, rs2c, 0,
                            EncodeRow(bases[w][k], rdc, rdc, rs2c, 0));
                        break;
                    }
                }
                break;
            }
            case 5: {
                const int64_t offset = JumpOffset(h);
                set("C.J", O::Offset, 0, 0, offset, EncodeRow(I::JAL, 0, 0, 0, offset));
                break;
            }
            case 6:
            case 7: {
                const int64_t offset = BranchOffset(h);
                // Both forms compare the register with x0, which goes in as rs2 = 0; they differ
                // only in BEQ or BNE.
                const bool beqz = funct3 == 6;
                set(beqz ? "C.BEQZ" : "C.BNEZ", O::RegOffset, rdc, 0, offset,
                    EncodeRow(beqz ? I::BEQ : I::BNE, 0, rdc, 0, offset));
                break;
            }
            default:
                break;
        }
    } else if (quadrant == 2) {
        switch (funct3) {
            case 0: {
                const uint32_t shamt = SixBits(h);
                // The shift takes the full five-bit register field, so it reaches all registers,
                // where C.SRLI and C.SRAI reach only x8 to x15.
                if (wide || shamt < 32)
                    set("C.SLLI", O::RegImm, rd, 0, shamt, EncodeRow(I::SLLI, rd, rd, 0, shamt));
                break;
            }
            case 2: {  // offset[5] in bit 12, offset[4:2|7:6] in bits 6..2
                const int64_t offset =
                    Bits(h, 12, 12) << 5 | Bits(h, 6, 4) << 2 | Bits(h, 3, 2) << 6;
                // A stack load into x0 is reserved, so it stays no instruction. The stack stores
                // below need no such test, since storing x0 writes a zero.
                if (rd != 0)
                    set("C.LWSP", O::RegAddress, rd, 2, offset, EncodeRow(I::LW, rd, 2, 0, offset));
                break;
            }
            case 3: {  // offset[5] in bit 12, offset[4:3|8:6] in bits 6..2
                const int64_t offset =
                    Bits(h, 12, 12) << 5 | Bits(h, 6, 5) << 3 | Bits(h, 4, 2) << 6;
                if (rd != 0)
                    set("C.LDSP", O::RegAddress, rd, 2, offset, EncodeRow(I::LD, rd, 2, 0, offset));
                break;
            }
            case 4:
                // Bit 12 and whether rs2 and rd are zero choose among five forms. A nonzero rs2
                // means C.MV or C.ADD; a zero rs2 means a jump through rd, or C.EBREAK when bit 12
                // is set and rd is 0. With all three zero the word is none.
                if (Bits(h, 12, 12) == 0) {
                    if (rs2 == 0) {
                        if (rd != 0) set("C.JR", O::Reg, rd, 0, 0, EncodeRow(I::JALR, 0, rd, 0, 0));
                    } else {
                        set("C.MV", O::RegReg, rd, rs2, 0, EncodeRow(I::ADD, rd, 0, rs2, 0));
                    }
                } else if (rs2 == 0) {
                    // EBREAK is the ECALL word with 1 in its immediate field, which starts at bit
                    // 20, so that bit is added to the encoded ECALL.
                    if (rd == 0) {
                        set("C.EBREAK", O::None, 0, 0, 0, EncodeRow(I::ECALL, 0, 0, 0, 0) | 1u << 20);
                    } else {
                        set("C.JALR", O::Reg, rd, 0, 0, EncodeRow(I::JALR, 1, rd, 0, 0));
                    }
                } else {
                    set("C.ADD", O::RegReg, rd, rs2, 0, EncodeRow(I::ADD, rd, rd, rs2, 0));
                }
                break;
            case 6: {  // offset[5:2|7:6] in bits 12..7
                // The stored register takes bits 6..2, where the stack loads keep part of their
                // offset, so the offset lies in bits 12..7 alone. It reaches 60 + 192 = 252.
                const int64_t offset = Bits(h, 12, 9) << 2 | Bits(h, 8, 7) << 6;
                set("C.SWSP", O::RegAddress, rs2, 2, offset, EncodeRow(I::SW, 0, 2, rs2, offset));
                break;
            }
            case 7: {  // offset[5:3|8:6] in bits 12..7
                const int64_t offset = Bits(h, 12, 10) << 3 | Bits(h, 9, 7) << 6;
                set("C.SDSP", O::RegAddress, rs2, 2, offset, EncodeRow(I::SD, 0, 2, rs2, offset));
                break;
            }
            default:  // C.FLDSP, C.FSDSP
                break;
        }
    }
    // A word whose low bits are 11 enters none of the three branches and also comes back with an
    // empty mnemonic.
    return c;
}

std::string CompressedText(const CompressedInstruction& c, const RegisterNameTable& names) {
    // The mask keeps the index within the 32 names whatever number the record holds.
    auto reg = [&](int r) { return std::string(names[static_cast<size_t>(r & 31)]); };
    std::string text(c.Mnemonic);
    const std::string imm = std::to_string(c.Imm);
    switch (c.Operands) {
        case CompressedOperands::None:
            break;
        case CompressedOperands::Reg:
            text += " " + reg(c.RegA);
            break;
        case CompressedOperands::RegReg:
            text += " " + reg(c.RegA) + ", " + reg(c.RegB);
            break;
        case CompressedOperands::RegImm:
            text += " " + reg(c.RegA) + ", " + imm;
            break;
        case CompressedOperands::RegRegImm:
            text += " " + reg(c.RegA) + ", " + reg(c.RegB) + ", " + imm;
            break;
        case CompressedOperands::RegAddress:
            text += " " + reg(c.RegA) + ", " + imm + "(" + reg(c.RegB) + ")";
            break;
        case CompressedOperands::RegOffset:
            text += " " + reg(c.RegA) + ", " + imm;
            break;
        case CompressedOperands::Offset:
            text += " " + imm;
            break;
    }
    return text;
}

DecodedInstruction DecodeCompressedInstruction(uint16_t half, int bitMode) {
    const CompressedInstruction c = DecodeCompressed(half, bitMode);
    DecodedInstruction d;
    if (!c.Mnemonic.empty()) d = DecodeWord(c.Expansion, bitMode);
    if (c.Mnemonic.empty() || d.Text == "???") {
        // A refused expansion may have filled other fields of the record, so a fresh one is
        // returned and both kinds of failure look the same.
        d = DecodedInstruction{};
        d.Text = "???";
        return d;
    }
    // The short form is written with x names in front of the text DecodeWord gave, so that text
    // must be read before it is replaced.
    d.Text = CompressedText(c, ReportNames()) + " => " + d.Text;
    return d;
}

}  // namespace machine
