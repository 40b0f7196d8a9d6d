// Long test inputs: a piece of text repeated.
#pragma once

#include <cstddef>
#include <string>

namespace test_support {

inline std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace test_support
