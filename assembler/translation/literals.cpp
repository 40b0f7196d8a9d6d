/*
 * Finds, converts and rewrites quoted strings and character constants in source text. EndOfString
 * and EndOfCharacter decide where a quoted piece ends, and the searching, mapping and replacing
 * functions use them to step over such pieces, so that a comma or blank within quotes is left
 * alone. StringBytes decodes a string literal through ReadEscape, and RewriteString turns bytes
 * into a literal that StringBytes decodes to the same bytes. No state is kept between calls.
 */
#include "assembler/translation/literals.h"

namespace translation {

namespace {

// Reads one escape after its "\" at text[at]; advances `at` past it. False when unknown.
bool ReadEscape(const std::string& text, std::size_t& at, unsigned char& value) {
    if (at >= text.size()) return false;
    const char c = text[at];
    auto octal = [](char d) { return d >= '0' && d <= '7'; };
    auto hex = [](char d) {
        return (d >= '0' && d <= '9') || (d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F');
    };
    if (octal(c)) {
        unsigned v = 0;
        // Takes at most three digits, so \1012 is the byte 65 followed by the character 2. Three
        // digits can reach 511, hence the mask below: \400 gives 0.
        for (int k = 0; k < 3 && at < text.size() && octal(text[at]); ++k, ++at)
            v = v * 8 + static_cast<unsigned>(text[at] - '0');
        value = static_cast<unsigned char>(v & 0xFF);
        return true;
    }
    if (c == 'x' || c == 'X') {
        ++at;
        if (at >= text.size() || !hex(text[at])) return false;
        unsigned v = 0;
        // Takes hex digits without a limit and keeps the low 8 bits: \x141 gives 0x41. A letter
        // from A to F directly after the escape is therefore read as part of it.
        while (at < text.size() && hex(text[at])) {
            const char d = text[at++];
            const unsigned digit = d <= '9'   ? static_cast<unsigned>(d - '0')
                                   : d >= 'a' ? static_cast<unsigned>(d - 'a' + 10)
                                              : static_cast<unsigned>(d - 'A' + 10);
            v = (v * 16 + digit) & 0xFF;
        }
        value = static_cast<unsigned char>(v);
        return true;
    }
    ++at;
    switch (c) {
        case 'n':
            value = '\n';
            return true;
        case 't':
            value = '\t';
            return true;
        case 'r':
            value = '\r';
            return true;
        case 'b':
            value = '\b';
            return true;
        case 'f':
            value = '\f';
            return true;
        case '\\':
            value = '\\';
            return true;
        case '"':
            value = '"';
            return true;
        case '\'':
            value = '\'';
            return true;
        default:
            return false;
    }
}

// Position just past the quoted text that starts at text[at] (a '"'); npos when unclosed.
std::size_t EndOfString(const std::string& text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Position just past a character constant that starts at text[at] (a "'"); npos when it is
// not closed within its one character or escape.
std::size_t EndOfCharacter(const std::string& text, std::size_t at) {
    std::size_t i = at + 1;
    if (i >= text.size()) return std::string::npos;
    if (text[i] == '\\') {
        // Passes the escaped character without looking at it, so '\'' ends at its third quote. Up
        // to three more characters are then allowed, so '\101' is spanned whole although
        // ReplaceCharacterConstants refuses it.
        i += 2;
        while (i < text.size() && text[i] != '\'' && i - at < 6) ++i;
    } else {
        // The character itself is not examined, so ''' is the constant of a quote.
        ++i;
    }
    return i < text.size() && text[i] == '\'' ? i + 1 : std::string::npos;
}

// Hands characters outside quotes to f, which appends what it likes to `out`; quoted pieces are
// copied unchanged with their quotes. After an unclosed quote of either kind the rest of the text
// is copied as it stands.
template <typename F>
std::string MapOutsideQuotes(const std::string& text, F f) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = c == '"' ? EndOfString(text, i) : EndOfCharacter(text, i);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            out.append(text, i, stop - i);
            // The loop's ++i then lands on the first character after the piece.
            i = stop - 1;
            continue;
        }
        f(out, c);
    }
    return out;
}

}  // namespace

std::size_t FindOutsideQuotes(const std::string& text, char c) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested before the quotes are skipped, so a search for a quote character finds the
        // opening one.
        if (text[i] == c) return i;
        if (text[i] == '"' || text[i] == '\'') {
            const std::size_t end = text[i] == '"' ? EndOfString(text, i) : EndOfCharacter(text, i);
            if (end == std::string::npos) {
                // An unclosed string runs to the end of the line; a lone "'" is a character.
                if (text[i] == '"') return std::string::npos;
                continue;
            }
            i = end - 1;
        }
    }
    return std::string::npos;
}

std::string UpperCaseOutsideQuotes(const std::string& text) {
    return MapOutsideQuotes(text, [](std::string& out, char c) {
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
}

std::string RemoveBlanksOutsideQuotes(const std::string& text) {
    return MapOutsideQuotes(text, [](std::string& out, char c) {
        if (c != ' ' && c != '\t') out += c;
    });
}

// Puts the decimal code in place of a constant: 'A'+1 becomes 65+1. `bad` has to be empty on
// entry, since the result is read from it, and it receives the first faulty constant. A faulty one
// becomes 0 and the scan goes on, so `text` is rewritten even when the answer is false.
bool ReplaceCharacterConstants(std::string& text, std::string& bad) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Strings are copied whole, so the apostrophe in "it's" does not start a constant.
        if (c == '"') {
            const std::size_t end = EndOfString(text, i);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            out.append(text, i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c != '\'') {
            out += c;
            continue;
        }
        const std::size_t end = EndOfCharacter(text, i);
        if (end == std::string::npos) {
            // Up to the next quote, if the line has one ('ab'); else the quote alone.
            const std::size_t next = text.find('\'', i + 1);
            const std::size_t stop = next == std::string::npos ? i + 1 : next + 1;
            if (bad.empty()) bad = text.substr(i, stop - i);
            out += '0';
            i = stop - 1;
            continue;
        }
        // The unsigned type makes a byte above 127 come out as 128 to 255, not as a negative
        // number.
        unsigned char value = static_cast<unsigned char>(text[i + 1]);
        if (text[i + 1] == '\\') {
            // One character after the backslash: b f n r t name their control characters,
            // any other stands for itself ('\0' is the digit 0, as the GNU assembler reads it).
            if (end - i != 4) {
                if (bad.empty()) bad = text.substr(i, end - i);
                out += '0';
                i = end - 1;
                continue;
            }
            const char e = text[i + 2];
            // Only lower-case letters match, so the case within quotes must still be intact here:
            // '\n' gives 10, but '\N' gives 78.
            value = e == 'b'   ? '\b'
                    : e == 'f' ? '\f'
                    : e == 'n' ? '\n'
                    : e == 'r' ? '\r'
                    : e == 't' ? '\t'
                               : static_cast<unsigned char>(e);
        }
        out += std::to_string(value);
        i = end - 1;
    }
    text = out;
    return bad.empty();
}

bool StringBytes(const std::string& literal, std::string& bytes) {
    bytes.clear();
    if (literal.empty() || literal[0] != '"') return false;
    const std::size_t end = EndOfString(literal, 0);
    // Refuses an unclosed string (npos) as well as text after the closing quote.
    if (end != literal.size()) return false;
    // The bound leaves out the closing quote.
    for (std::size_t i = 1; i + 1 < literal.size();) {
        if (literal[i] == '\\') {
            ++i;
            unsigned char value = 0;
            // The closing quote ends a run of digits, so an escape cannot read past the literal.
            // After an unknown escape `bytes` still holds what was decoded before it.
            if (!ReadEscape(literal, i, value)) return false;
            bytes += static_cast<char>(value);
        } else {
            bytes += literal[i++];
        }
    }
    return true;
}

// The result holds no bare "#" or ":", as both are written in octal: a#b becomes "a\043b". Bytes
// from 128 up are copied or written in octal according to keepHighBytes.
std::string RewriteString(const std::string& bytes, bool keepHighBytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if ((u >= 32 && u < 127 && c != '#' && c != ':') || (u >= 128 && keepHighBytes)) {
            out += c;
        } else {
            // The three digits are written in full so that a digit following in the text is not
            // drawn into the escape: byte 1 and then "2" gives \0012. Byte 200 gives \310.
            out += '\\';
            out += static_cast<char>('0' + ((u >> 6) & 7));
            out += static_cast<char>('0' + ((u >> 3) & 7));
            out += static_cast<char>('0' + (u & 7));
        }
    }
    return out + "\"";
}

// A blank text gives no parts, but an empty place beside a comma counts: "a,,b" gives three parts,
// and "a," gives two, the last one empty. Blanks around the parts are kept.
std::vector<std::string> SplitOutsideQuotes(const std::string& text) {
    std::vector<std::string> parts;
    if (text.find_first_not_of(" \t") == std::string::npos) return parts;
    std::string rest = text;
    for (std::size_t comma = FindOutsideQuotes(rest, ','); comma != std::string::npos;
         comma = FindOutsideQuotes(rest, ',')) {
        parts.push_back(rest.substr(0, comma));
        // The comma stood outside quotes, so the search can start afresh on the remainder.
        rest = rest.substr(comma + 1);
    }
    parts.push_back(rest);
    return parts;
}

}  // namespace translation
