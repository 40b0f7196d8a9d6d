/*
 * Takes a code file from disk to RAM in two separate stages. ReadCodeFile reads and checks the
 * text, using IsCodeFileLine to refuse anything that is not a code line, and touches no machine.
 * LoadCode then turns the lines into bytes through CodeLineBytes and stores them one after
 * another, giving each core its start address on the way. The second stage does not repeat the
 * line check: malformed text handed to it directly still becomes bytes.
 */
#include "simulator/machine/loader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/textfile.h"

namespace machine {
namespace {

// A line as a message shows it: control characters made visible, a long line cut.
std::string ShownLine(std::string_view line, const MachineTexts& texts) {
    // Counted in characters, not bytes, so the cut never splits a UTF-8 sequence.
    constexpr size_t kShown = 60;
    const std::u32string chars = common::ToChars(line);
    std::string shown;
    for (size_t i = 0; i < chars.size() && i < kShown; ++i) {
        const char32_t c = chars[i];
        common::AppendUtf8(shown, c < 0x20 || c == 0x7F ? U'\uFFFD' : c);
    }
    if (chars.size() > kShown) shown += Fill(texts.lineCut, {std::to_string(chars.size())});
    return shown;
}

}  // namespace

bool ReadCodeFile(const std::string& path, std::vector<std::string>& lines, std::string& error,
                  const MachineTexts& texts) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before reading, so an oversized file is not brought into memory. If the
    // size cannot be had, the error is ignored here and ReadTextLines is left to report what is
    // wrong with the path.
    if (!ec && size > MaxCodeFileBytes) {
        error = Fill(texts.fileTooLarge,
                     {path, std::to_string(size), std::to_string(MaxCodeFileBytes >> 20)});
        return false;
    }
    std::vector<std::string> read;
    if (!common::ReadTextLines(path, read, error)) return false;
    if (read.size() > MaxCodeLines) {
        error = Fill(texts.tooManyLines,
                     {path, std::to_string(read.size()), std::to_string(MaxCodeLines)});
        return false;
    }
    for (size_t n = 0; n < read.size(); ++n) {
        // A character takes at least one byte: only a line that long in bytes needs counting.
        if (read[n].size() > MaxCodeLineChars && common::CharCount(read[n]) > MaxCodeLineChars) {
            error = Fill(texts.lineTooLong,
                         {path, std::to_string(n + 1), std::to_string(MaxCodeLineChars)});
            return false;
        }
        if (!IsCodeFileLine(read[n])) {
            error =
                Fill(texts.notACodeLine, {path, std::to_string(n + 1), ShownLine(read[n], texts)}) +
                "\n" + std::string(texts.codeFileHint);
            return false;
        }
    }
    // Reached only when every line has passed, which is what keeps the caller's lines untouched on
    // failure.
    lines = std::move(read);
    return true;
}

bool IsCodeFileLine(std::string_view line) {
    if (line.empty() || line[0] == '#') return true;  // empty, a comment, a core separator
    const std::u32string chars = common::ToChars(line);
    std::u32string_view rest = chars;
    constexpr std::u32string_view kErrorMark = U"???? ";
    // The mark is removed before the search for '#', so a line with only the mark and a comment
    // leaves hash at 0. That is the one way to reach 0 here, as a line starting with '#' has
    // already returned.
    if (rest.substr(0, kErrorMark.size()) == kErrorMark) rest.remove_prefix(kErrorMark.size());
    const size_t hash = rest.find(U'#');
    const bool comment = hash != std::u32string_view::npos;
    if (comment) {
        // The loader drops the comment with the character before it, which must be the blank.
        if (hash > 0 && rest[hash - 1] != U' ') return false;
        rest = rest.substr(0, hash == 0 ? 0 : hash - 1);
    }
    // With no tokens left, the line stands only if it had a comment; the error mark alone is
    // refused.
    if (rest.empty()) return comment;
    // Each step covers two characters and the blank after them. "13 05" passes with i = 3, where
    // the text ends exactly after a token; "13 0" and "13 " fail there because two more characters
    // are missing. The first two checks also keep rest[i + 2] within the text.
    for (size_t i = 0;; i += 3) {
        if (i + 2 > rest.size() || rest[i] == U' ' || rest[i + 1] == U' ') return false;
        if (i + 2 == rest.size()) return true;
        if (rest[i + 2] != U' ') return false;
    }
}

int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return 0;
}

// Example: "13 05" becomes " 13 05" with two blanks, so two pieces are taken from the end and the
// result is 0x05, 0x13. The added blank makes the number of blanks equal the number of tokens.
std::vector<uint8_t> CodeLineBytes(std::string_view raw) {
    std::vector<uint8_t> bytes;
    std::u32string line = common::ToChars(raw);
    const size_t hash = line.find(U'#');
    if (hash != std::u32string::npos) line.erase(hash == 0 ? 0 : hash - 1);
    if (line.empty()) return bytes;
    // One blank in front, then as many two-character pieces from the end as there are blanks,
    // each with the character before it.
    line.insert(line.begin(), U' ');
    const auto blanks = std::count(line.begin(), line.end(), U' ');
    size_t end = line.size();
    for (long k = 0; k < blanks && end >= 2; ++k) {
        bytes.push_back(
            static_cast<uint8_t>(HexDigitValue(line[end - 2]) * 16 + HexDigitValue(line[end - 1])));
        // Steps over the token and its blank; stopping at 0 keeps the unsigned index from
        // wrapping.
        end = end >= 3 ? end - 3 : 0;
    }
    return bytes;
}

// Writes only the bytes the program has and the start addresses of the cores it names. The rest of
// RAM, the other cores' start addresses, and all registers, PCs and states stay as they were.
bool LoadCode(Machine& m, const std::vector<std::string>& prog) {
    int loadingCore = 0;
    SetStart(m, 0, 0);
    int64_t loadAddress = 0;
    for (size_t n = 0; n < prog.size(); ++n) {
        const std::string& raw = prog[n];
        // Compared with the whole line, so "#++" followed by anything else is an ordinary comment.
        // loadAddress is not reset: the next core's code starts right after the previous core's
        // last byte.
        if (raw == "#++") {
            if (loadingCore == CoreCount - 1) {
                ShowError(m, m.texts->noCoresLeft);
                return false;
            }
            ++loadingCore;
            SetStart(m, loadingCore, loadAddress);
            continue;
        }
        for (const uint8_t byte : CodeLineBytes(raw)) {
            // Tested before each byte, so a program that exactly fills RAM loads; one that is
            // longer leaves the bytes that did fit in place.
            if (loadAddress >= RamSize) {
                ShowError(
                    m, Fill(m.texts->doesNotFit, {std::to_string(RamSize), std::to_string(n + 1)}));
                if (m.display) m.display->MemoryChanged();
                return false;
            }
            m.RAM[static_cast<size_t>(loadAddress++)] = byte;
        }
    }
    if (m.display) m.display->MemoryChanged();
    return true;
}

}  // namespace machine
