// Strings and character constants of the source: "..." with the escapes \n \t \r \b \f \0,
// backslash, quotes, octal \NNN and hexadecimal \xHH; 'a' and '\n'. Preprocessing upper-cases, cuts
// comments and removes blanks only outside them; character constants become decimal numbers,
// and a string is written again in one form (RewriteString) that the later steps can search
// for "#" and ":" without meeting the string's own characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace translation {

// Position of the first `c` outside "..." and '...'; npos when there is none.
std::size_t FindOutsideQuotes(const std::string& text, char c);

// Letters a..z upper-cased outside quotes; blanks and tabs outside quotes removed when
// `removeBlanks` is set.
std::string UpperCaseOutsideQuotes(const std::string& text);
std::string RemoveBlanksOutsideQuotes(const std::string& text);

// Every character constant outside "..." replaced by its value in decimal ('a' -> 97,
// '\n' -> 10). False, with `bad` the constant's text, for a constant without its closing
// quote or an unknown escape.
bool ReplaceCharacterConstants(std::string& text, std::string& bad);

// The bytes of a string literal `literal` (with its quotes). False for a literal without its
// closing quote, with text after it, or with an unknown escape.
bool StringBytes(const std::string& literal, std::string& bytes);

// The literal of `bytes` in the one form the translation writes: printable characters as
// they are, \" \\ \n \t, every other byte and "#" ":" as three octal digits. Bytes above 127
// stay as they are (the UTF-8 of a character) when `keepHighBytes` is set, else they are octal
// too (the bytes of another code page).
std::string RewriteString(const std::string& bytes, bool keepHighBytes = true);

// The operands of a directive, split at the commas outside quotes; blanks around each kept
// as they are. An empty text gives no operand.
std::vector<std::string> SplitOutsideQuotes(const std::string& text);

}  // namespace translation
