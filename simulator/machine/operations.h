// The arithmetic the operations of instructions.def are written in, shared by the ordinary cycle
// (do_op.cpp) and the fast loop (run_loop.cpp). `narrow`: 32-bit mode or a W form; the caller
// cuts the result to 32 bits afterwards. Division by zero and the one overflow of signed
// division give the ISA's results, never a fault.
#pragma once

#include <cstdint>

namespace machine::operations {

__extension__ using Int128 = __int128;
__extension__ using Uint128 = unsigned __int128;

constexpr uint64_t U(int64_t v) {
    return static_cast<uint64_t>(v);
}
constexpr int64_t Wrap(uint64_t v) {
    return static_cast<int64_t>(v);
}
constexpr int64_t LowWord(int64_t v) {  // zero-extended
    return static_cast<int64_t>(static_cast<uint32_t>(v));
}
constexpr int64_t SignedWord(int64_t v) {  // sign-extended
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

template <bool narrow>
inline constexpr int64_t ShiftMask = narrow ? 31 : 63;

// The unsigned comparisons have no W form: narrow means 32-bit mode, where only the low 32 bits
// count.
template <bool narrow>
constexpr bool UnsignedLess(int64_t a, int64_t b) {
    const uint64_t mask = narrow ? 0xFFFFFFFFu : ~uint64_t{0};
    return (U(a) & mask) < (U(b) & mask);
}

template <bool narrow>
constexpr int64_t ShiftRightArithmetic(int64_t a, int64_t b) {
    if constexpr (narrow) return SignedWord(a) >> (b & 31);
    return a >> (b & 63);
}

// The upper half of the product of a and b (each signed or unsigned), of 32 bits when narrow.
template <bool narrow, bool signedA, bool signedB>
constexpr int64_t MultiplyHigh(int64_t a, int64_t b) {
    if constexpr (narrow) {
        const int64_t x = signedA ? SignedWord(a) : LowWord(a);
        const int64_t y = signedB ? SignedWord(b) : LowWord(b);
        // The product of two 32-bit numbers fits 64 bits, signed (or unsigned for two unsigned).
        return Wrap(U(x) * U(y)) >> 32;
    } else {
        const Int128 x = signedA ? Int128{a} : static_cast<Int128>(U(a));
        const Int128 y = signedB ? Int128{b} : static_cast<Int128>(U(b));
        // The product fits 128 bits; multiplied as unsigned, it wraps to the same bits.
        const Uint128 product = static_cast<Uint128>(x) * static_cast<Uint128>(y);
        return Wrap(static_cast<uint64_t>(product >> 64));
    }
}

// Signed division rounds toward zero; by zero it gives -1, and the most negative number by -1
// gives that number.
template <bool narrow>
constexpr int64_t Divide(int64_t a, int64_t b) {
    if constexpr (narrow) {
        a = SignedWord(a), b = SignedWord(b);
        if (b == 0) return -1;
        return a / b;  // 64 bits: -2^31 / -1 does not overflow
    } else {
        if (b == 0) return -1;
        if (b == -1) return Wrap(0 - U(a));
        return a / b;
    }
}

// The remainder takes the dividend's sign; by zero it is the dividend, after the overflow 0.
template <bool narrow>
constexpr int64_t Remainder(int64_t a, int64_t b) {
    if constexpr (narrow) a = SignedWord(a), b = SignedWord(b);
    if (b == 0) return a;
    if (b == -1) return 0;
    return a % b;
}

// Unsigned division by zero gives all ones.
template <bool narrow>
constexpr int64_t DivideUnsigned(int64_t a, int64_t b) {
    if constexpr (narrow) a = LowWord(a), b = LowWord(b);
    if (b == 0) return -1;
    return Wrap(U(a) / U(b));
}

template <bool narrow>
constexpr int64_t RemainderUnsigned(int64_t a, int64_t b) {
    if constexpr (narrow) a = LowWord(a), b = LowWord(b);
    if (b == 0) return a;
    return Wrap(U(a) % U(b));
}

}  // namespace machine::operations
