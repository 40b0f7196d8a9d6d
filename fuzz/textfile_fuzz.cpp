// Any bytes as a text file: decoded by the code-page rule, cut into lines, counted and
// written back. The decoded text is always valid UTF-8 and no line holds a line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Raw bytes, as when a line is counted before decoding.
    (void)common::ToChars(bytes);
    (void)common::CharCount(bytes);
    std::string cp1251;
    (void)common::Utf8ToCp1251(bytes, cp1251);

    const std::string text = common::DecodeText(bytes);
    if (!common::IsValidUtf8(text)) std::abort();
    if (common::CharCount(text) != common::ToChars(text).size()) std::abort();
    const auto lines = common::SplitLines(text);
    for (const auto& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    // Written back and read again: the same number of lines.
    const std::string encoded = common::EncodeLines(lines);
    if (common::SplitLines(common::DecodeText(encoded)).size() != lines.size()) std::abort();
    return 0;
}
