// JSON texts for the commands' JSON Lines output and the trace: a string with its escapes, and a list of numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A JSON string: quotes, backslashes and control characters escaped; a byte that is not part
// of valid UTF-8 (a file name in another encoding) becomes U+FFFD.
std::string JsonString(std::string_view s);

// [1, 2, 3]
std::string JsonNumbers(const std::vector<int64_t>& values);

}  // namespace common
