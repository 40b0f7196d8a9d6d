/*
 * Turns the bytes of 8-bit text files into UTF-8 lines and back. A read takes in the whole file,
 * decides between Windows-1251 and UTF-8 by trying to decode it, counts the lines against the
 * limit and only then cuts them up. A write joins the lines and tries Windows-1251 first, falling
 * back to UTF-8 for the file as a whole. Validation, conversion to Windows-1251 and ToChars share
 * one strict decoder, which moves its index forward only on success.
 */
#include "common/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/savefile.h"
#include "common/system_errors.h"

namespace common {
namespace {

// Unicode code points of the Windows-1251 bytes 0x80 to 0xBF. 0x98 has no
// character in the code page; it maps to U+0098 so that nothing is lost.
constexpr char32_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Bytes 0xC0 to 0xFF follow the order of Unicode's main Cyrillic letters, so an offset is enough:
// 0xC6 gives 0x0410 + 6 = U+0416. The table covers the 64 bytes between ASCII and these.
char32_t Cp1251Char(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    return kCp1251High[b - 0x80];
}

// The inverse of Cp1251Char, U+0098 included, so every byte survives a round trip. When the
// character has no byte, b is left as it was.
bool Cp1251Byte(char32_t c, unsigned char& b) {
    if (c < 0x80) {
        b = static_cast<unsigned char>(c);
        return true;
    }
    if (c >= 0x0410 && c <= 0x044F) {
        b = static_cast<unsigned char>(0xC0 + (c - 0x0410));
        return true;
    }
    for (int i = 0; i < 64; ++i) {
        if (kCp1251High[i] == c) {
            b = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Reads one UTF-8 sequence at `i`; false when it is malformed.
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& c) {
    // The caller must make sure that i < s.size(). On failure i stays where it was, though c may
    // have changed; ToChars relies on this to step over a bad byte by itself.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // counts as malformed.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: for D0 96 the lead leaves 0x10, and 0x400 | 0x16
        // gives U+0416.
        c = (c << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

}  // namespace

// Expects a code point up to 0x10FFFF that is no surrogate; the value is not checked here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    char32_t c;
    while (i < bytes.size()) {
        if (!NextUtf8(bytes, i, c)) return false;
    }
    return true;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) AppendUtf8(out, Cp1251Char(static_cast<unsigned char>(ch)));
    return out;
}

// The output is cleared before the text is read, so text must not be a view of out.
bool Utf8ToCp1251(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() + 2);
    std::size_t i = 0;
    char32_t c;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {  // ASCII stands for itself, in runs
            std::size_t end = i + 1;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        unsigned char b;
        // On failure out keeps the part converted so far, which is why EncodeLines goes back to
        // its own UTF-8 copy.
        if (!NextUtf8(text, i, c) || !Cp1251Byte(c, b)) return false;
        out += static_cast<char>(b);
    }
    return true;
}

namespace {
std::string_view WithoutByteOrderMark(std::string_view bytes) {
    // A text shorter than three bytes yields a shorter piece here, compares unequal and stays as
    // it is.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}
}  // namespace

bool IsCp1251Text(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    unsigned char any = 0;  // every byte or-ed together: its high bit says whether one is not ASCII
    for (char ch : bytes) any |= static_cast<unsigned char>(ch);
    // Plain ASCII and empty input give false, as both encodings read them alike. The bytes CF F0
    // give true: CF announces a two-byte sequence, and F0 is no continuation byte.
    return (any & 0x80) != 0 && !IsValidUtf8(bytes);
}

std::string DecodeText(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    if (IsCp1251Text(bytes)) return Cp1251ToUtf8(bytes);
    return std::string(bytes);
}

// An empty text gives no lines, and a line end at the very end adds no empty line after it: "a\n"
// is one line, "a\n\nb" is three.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.find('\r') == std::string_view::npos) {
        // Only "\n" ends a line: each end is found at once.
        lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                lines.emplace_back(text.substr(start));
                break;
            }
            lines.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is one line end, so its LF is skipped here: "a\r\r\nb" gives "a", an empty
            // line and "b".
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {
// The number of lines SplitLines gives, without making them.
std::size_t LineCount(std::string_view text) {
    if (text.find('\r') == std::string_view::npos) {
        const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        // A last line without an end counts too: "a\nb" has one end and two lines. Both branches
        // must stay in step with SplitLines, because ReadTextLines checks its limit by this count.
        return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
    }
    std::size_t count = 0;
    std::size_t i = 0;
    std::size_t start = 0;
    while (i < text.size()) {
        const char ch = text[i];
        ++i;
        if (ch == '\r' || ch == '\n') {
            // i is already past the CR, so text[i] is the character after it.
            if (ch == '\r' && i < text.size() && text[i] == '\n') ++i;
            ++count;
            start = i;
        }
    }
    return count + (start < text.size() ? 1 : 0);
}
}  // namespace

std::string EncodeLines(const std::vector<std::string>& lines) {
    std::string utf8;
    for (const auto& line : lines) {
        utf8 += line;
        utf8 += "\r\n";
    }
    std::string cp1251;
    // One character without a Windows-1251 byte turns the whole file into UTF-8, so encodings
    // never mix within a file. Text that is not valid UTF-8 fails the conversion too, and its
    // bytes go out unchanged.
    if (Utf8ToCp1251(utf8, cp1251)) return cp1251;
    return utf8;
}

bool EncodesAsCp1251(const std::vector<std::string>& lines) {
    std::string cp1251;
    for (const std::string& line : lines) {
        // Checking line by line gives the same answer as EncodeLines, since the CR LF it adds
        // always converts. The converted text itself is discarded.
        if (!Utf8ToCp1251(line, cp1251)) return false;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    // On Linux an input stream can open a folder and fail only at the read, so folders are named
    // as such first. If the check itself fails, ec takes the error instead of an exception, and
    // the open below decides.
    if (std::filesystem::is_directory(path, ec)) {
        error = FillFileText(CurrentFileTexts().cannotReadWhy, path, CurrentFileTexts().isFolder);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = FillFileText(CurrentFileTexts().cannotOpen, path, SystemErrorText(errno));
        return false;
    }
    // Read in pieces, so that a device or pipe without end is refused too.
    bytes.clear();
    char piece[1 << 16];
    // The last, short piece makes read() fail but still has a count. A file of 100000 bytes comes
    // as 65536, then 34464 with the stream failed, then nothing.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        bytes.append(piece, static_cast<size_t>(in.gcount()));
        // Checked after every piece, so the buffer exceeds the limit by one piece at most.
        if (bytes.size() > MaxFileBytes) {
            error = FillFileText(CurrentFileTexts().cannotReadWhy, path,
                                 FillFileText(CurrentFileTexts().largerThan, {},
                                              std::to_string(MaxFileBytes >> 20)));
            bytes.clear();
            return false;
        }
    }
    // Reaching the end of the file sets the fail bit as well, so only bad() tells a real read
    // error.
    if (in.bad()) {
        error = FillFileText(CurrentFileTexts().cannotRead, path);
        return false;
    }
    return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error,
                   bool* cp1251) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    if (cp1251) *cp1251 = IsCp1251Text(bytes);
    const std::string text = DecodeText(bytes);
    // Counted before the split, so that a file over the limit never has its line strings made. The
    // caller's lines are then left as they were, though cp1251 is already set.
    if (LineCount(text) > MaxFileLines) {
        error = FillFileText(CurrentFileTexts().cannotReadWhy, path,
                             FillFileText(CurrentFileTexts().moreLines, {},
                                          std::to_string(MaxFileLines)));
        return false;
    }
    lines = SplitLines(text);
    return true;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string& error, bool syncToDisk) {
    return SaveBytes(path, EncodeLines(lines), error, syncToDisk);
}

std::u32string ToChars(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        // A malformed byte becomes the code point of its own value, FF giving U+00FF, and reading
        // resumes at the next byte.
        if (!NextUtf8(text, i, c)) c = static_cast<unsigned char>(text[i++]);
        out += c;
    }
    return out;
}

// Counts the bytes that are not continuation bytes, without decoding. For valid UTF-8 this equals
// the length of ToChars; a stray 80 counts as nothing here but as one character there.
std::size_t CharCount(std::string_view text) {
    std::size_t n = 0;
    for (char ch : text) {
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace common
