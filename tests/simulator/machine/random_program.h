// Random programs for the machine's tests: instruction encoders and a maker of random words
// of every kind the machine meets (valid, invalid, 16-bit, stores into the code and past RAM).
#pragma once

#include <cstdint>
#include <random>

namespace machine::testing {

inline uint32_t RType(uint32_t funct7, int rs2, int rs1, uint32_t funct3, int rd, uint32_t opcode) {
    return funct7 << 25 | uint32_t(rs2) << 20 | uint32_t(rs1) << 15 | funct3 << 12 |
           uint32_t(rd) << 7 | opcode;
}
inline uint32_t IType(int32_t imm, int rs1, uint32_t funct3, int rd, uint32_t opcode) {
    return (uint32_t(imm) & 0xFFF) << 20 | uint32_t(rs1) << 15 | funct3 << 12 | uint32_t(rd) << 7 |
           opcode;
}
inline uint32_t SType(int32_t imm, int rs2, int rs1, uint32_t funct3) {
    const auto u = uint32_t(imm);
    return (u >> 5 & 0x7F) << 25 | uint32_t(rs2) << 20 | uint32_t(rs1) << 15 | funct3 << 12 |
           (u & 0x1F) << 7 | 0x23;
}
inline uint32_t BType(int32_t offset, int rs2, int rs1, uint32_t funct3) {
    const auto u = uint32_t(offset);
    return (u >> 12 & 1) << 31 | (u >> 5 & 0x3F) << 25 | uint32_t(rs2) << 20 | uint32_t(rs1) << 15 |
           funct3 << 12 | (u >> 1 & 0xF) << 8 | (u >> 11 & 1) << 7 | 0x63;
}
inline uint32_t JType(int32_t offset, int rd) {
    const auto u = uint32_t(offset);
    return (u >> 20 & 1) << 31 | (u >> 1 & 0x3FF) << 21 | (u >> 11 & 1) << 20 |
           (u >> 12 & 0xFF) << 12 | uint32_t(rd) << 7 | 0x6F;
}
// C.J or C.JAL (funct3 5 or 1; C.ADDIW in RV64) and C.BEQZ or C.BNEZ (funct3 6 or 7).
inline uint32_t CJType(int32_t offset, uint32_t funct3) {
    const auto u = uint32_t(offset);
    return funct3 << 13 | (u >> 11 & 1) << 12 | (u >> 4 & 1) << 11 | (u >> 8 & 3) << 9 |
           (u >> 10 & 1) << 8 | (u >> 6 & 1) << 7 | (u >> 7 & 1) << 6 | (u >> 1 & 7) << 3 |
           (u >> 5 & 1) << 2 | 0x1;
}
inline uint32_t CBType(int32_t offset, uint32_t funct3, int rs1) {
    const auto u = uint32_t(offset);
    return funct3 << 13 | (u >> 8 & 1) << 12 | (u >> 3 & 3) << 10 | uint32_t(rs1 - 8) << 7 |
           (u >> 6 & 3) << 5 | (u >> 1 & 3) << 3 | (u >> 5 & 1) << 2 | 0x1;
}

// Random words of every kind the machine meets. Registers x1 to x7 are used most, so that
// instructions depend on one another; x2 points at data, x3 at the code, x4 at the end of RAM.
class WordMaker {
  public:
    explicit WordMaker(uint32_t seed) : rng_(seed) {}

    uint32_t Next() {
        switch (Pick(20)) {
            case 0:
            case 1:
            case 2:  // register-register, any funct7 now and then
                return RType(Pick(8) == 0 ? Pick(128) : (Pick(2) ? 0x20 : 0), Reg(), Reg(), Pick(8),
                             Reg(), 0x33);
            case 3:
            case 4:
            case 5:  // register-immediate, shift amounts with stray upper bits
                return IType(Imm12(), Reg(), Pick(8), Reg(), 0x13);
            case 6:  // W forms
                return Pick(2) ? RType(Pick(2) ? 0x20 : 0, Reg(), Reg(), Pick(8), Reg(), 0x3B)
                               : IType(Imm12(), Reg(), Pick(8), Reg(), 0x1B);
            case 7:
            case 8: {  // loads from the data, the code, across the end of RAM or anywhere
                const int base = Base();
                return IType(Offset(base), base, Pick(8), Reg(), 0x03);
            }
            case 9:
            case 10: {  // stores, into the code as well
                const int base = Base();
                return SType(Offset(base), Reg(), base, Pick(Pick(4) ? 4 : 8));
            }
            case 11:
            case 12:  // branches, offset 0 among them
                return BType(4 * (int32_t(Pick(17)) - 8), Reg(), Reg(), Pick(8));
            case 13:
                return JType(4 * (int32_t(Pick(13)) - 6), Reg());
            case 14:  // JALR to the code, odd targets included
                return IType(int32_t(Pick(64)) - 8, Pick(2) ? 0 : Reg(), Pick(8), Reg(), 0x67);
            case 15:
                return uint32_t(Pick(1u << 20)) << 12 | uint32_t(Reg()) << 7 |
                       (Pick(2) ? 0x37 : 0x17);
            case 16:  // ECALL, now and then
                return Pick(8) == 0 ? 0x00000073 : IType(Imm12(), Reg(), 0, Reg(), 0x13);
            case 17:  // a 16-bit word
                return Pick(1u << 16) << 16 | (Pick(1u << 16) & ~3u) | Pick(3);
            default:  // anything
                return uint32_t(rng_());
        }
    }
    // A 16-bit word: anything, most of them instructions, or a jump or branch near by.
    uint32_t NextHalf() {
        switch (Pick(4)) {
            case 0:
                return CJType(2 * (int32_t(Pick(17)) - 8), Pick(2) ? 5 : 1);
            case 1:
                return CBType(2 * (int32_t(Pick(17)) - 8), 6 + Pick(2), 8 + int(Pick(8)));
            default:
                return (Pick(1u << 16) & ~3u) | Pick(3);
        }
    }
    uint32_t Pick(uint32_t n) { return uint32_t(rng_() % n); }
    int64_t Value() {
        switch (Pick(5)) {
            case 0:
                return int64_t(Pick(200));
            case 1:
                return 2147483647 - int64_t(Pick(4));  // 32-bit overflows
            case 2:
                return -int64_t(Pick(100));
            case 3:
                return int64_t(uint64_t(rng_()) << 32 | rng_());
            default:
                return int64_t(Pick(4200));
        }
    }

  private:
    int Base() { return Pick(4) ? int(2 + Pick(3)) : Reg(); }
    int32_t Offset(int base) {
        if (base == 4) return int32_t(Pick(16));  // 4080 + 0..15: the last bytes and past them
        return Pick(4) ? int32_t(Pick(96)) - 8 : Imm12();
    }
    int Reg() { return Pick(4) ? int(1 + Pick(7)) : int(Pick(32)); }
    int32_t Imm12() { return int32_t(Pick(4096)) - 2048; }
    std::mt19937 rng_;
};

}  // namespace machine::testing
