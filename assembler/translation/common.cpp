/*
 * Tests whether a text has the form of a number and raises letters to upper case, byte by byte and
 * without the locale, so UTF-8 text passes through unharmed.
 */
#include "assembler/translation/common.h"

namespace translation {

bool IsDecimal(const std::string& text, bool allowMinus) {
    std::size_t start = 0;
    if (allowMinus && !text.empty() && text[0] == '-') start = 1;
    if (start >= text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

static bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsHexDigits(const std::string& text) {
    // Only a capital "0X" is skipped: "0X1F" passes, "0x1f" fails at its 'x', and "0X" alone is
    // refused.
    std::size_t start = text.rfind("0X", 0) == 0 ? 2 : 0;
    if (start >= text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!IsHexDigit(text[i])) return false;
    }
    return true;
}

std::string UpperCase(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

}  // namespace translation
