// Reading and writing the 8-bit text files both programs use (code files, tables,
// settings): Windows-1251 or UTF-8 on disk, UTF-8 std::string in memory.
//
// Reading: bytes that are valid UTF-8 and hold any byte above 127 are UTF-8,
// anything else is Windows-1251; a UTF-8 byte-order mark at the start is dropped. Line ends CR LF,
// LF or CR alone; a last line without a line end counts. Writing: Windows-1251 with CR LF after
// every line, or UTF-8 when the text holds a character Windows-1251 cannot represent. Saved by the
// rules of savefile.h: a failed write leaves the old file whole, and nothing but a regular file is
// ever replaced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Appends one character (code point) to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t c);

// Windows-1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251; false (and `out` unspecified) when a character has no
// Windows-1251 byte or the text is not valid UTF-8.
bool Utf8ToCp1251(std::string_view text, std::string& out);

// The file's bytes as UTF-8 text, by the rule above (without a leading byte-order mark).
std::string DecodeText(std::string_view bytes);

// True when DecodeText reads the bytes as Windows-1251: one is above 127 and they are not UTF-8.
bool IsCp1251Text(std::string_view bytes);

// True when EncodeLines writes these lines in Windows-1251: every character has a byte there.
bool EncodesAsCp1251(const std::vector<std::string>& lines);

// Cuts a text into lines at CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text);

// The bytes of a text file with these lines, each followed by CR LF.
std::string EncodeLines(const std::vector<std::string>& lines);

// The largest file the programs read: far beyond any program, table or settings file, and
// small enough that reading it can never exhaust memory.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

// The most lines a text file may have: a million lines of program are read, while a file of
// nothing but line ends cannot turn 64 MB into tens of millions of texts.
constexpr std::size_t MaxFileLines = std::size_t{1} << 20;

// Reads a whole text file into lines. On failure returns false and sets `error`
// to a message naming the file (also for a file of more than MaxFileLines lines). `cp1251`, when
// given, is set to whether the file was read as Windows-1251 (IsCp1251Text).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error,
                   bool* cp1251 = nullptr);

// Reads a file's raw bytes; false with a message naming the file on failure, also for a file
// larger than MaxFileBytes.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);

// Writes the lines as a text file through SaveBytes (savefile.h). On failure returns false,
// sets `error` to a message naming the file, and a regular target is untouched.
// `syncToDisk`: see SaveFile::syncToDisk.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string& error, bool syncToDisk = true);

// The characters (code points) of a UTF-8 text; a byte that starts no valid sequence stands
// for itself.
std::u32string ToChars(std::string_view text);

// Number of characters (code points) in a UTF-8 text.
std::size_t CharCount(std::string_view text);

}  // namespace common
