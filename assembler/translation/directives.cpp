/*
 * Carries a directive from source line to listing bytes in stages that meet through text.
 * PreprocessDirective checks the operands and writes them back in a plain form, Pass1Directive
 * reads that form to advance PC and notes the start offset on the line, PlaceSections turns
 * offsets into addresses once the section sizes are known, and DirectiveListing produces the
 * bytes. The stages must run in that order and agree on how many bytes a directive takes, or
 * labels and listing drift apart. They share PC, the section counters and the label and .equ
 * tables through Assembler.
 */
#include "assembler/translation/directives.h"

#include <algorithm>

#include "assembler/translation/assembler.h"
#include "assembler/translation/expressions.h"
#include "assembler/translation/literals.h"
#include "common/textfile.h"

namespace translation {

namespace {

// Unknown is reported in preprocessing; like Ignored and Equ it lays out nothing, so pass 1 gives
// back an empty line for it.
enum class Kind { Section, Ignored, Equ, Value, String, Space, Align, Unknown };

// What a directive name means to the stages. Each stage looks it up again through InfoOf, since
// just the text passes between them.
struct DirectiveInfo {
    Kind kind = Kind::Unknown;
    int size = 0;        // bytes per value; for strings 1 when a zero ends each
    bool power = false;  // .align and .p2align take an exponent
    // -1 leaves the choice to the operand, as .SECTION does.
    int section = TextSection;
    const char* mark = "";  // the kind written after the data mark
};

// Names are compared in upper case, so the caller must convert them first. A name not listed keeps
// the default Kind::Unknown.
DirectiveInfo InfoOf(const std::string& name) {
    DirectiveInfo d;
    if (name == ".TEXT") return {Kind::Section, 0, false, TextSection};
    if (name == ".DATA") return {Kind::Section, 0, false, DataSection};
    if (name == ".RODATA") return {Kind::Section, 0, false, RodataSection};
    if (name == ".BSS") return {Kind::Section, 0, false, BssSection};
    if (name == ".SECTION") return {Kind::Section, 0, false, -1};
    if (name == ".GLOBL" || name == ".GLOBAL" || name == ".TYPE" || name == ".SIZE" ||
        name == ".FILE" || name == ".OPTION" || name == ".IDENT" || name == ".LOCAL")
        return {Kind::Ignored};
    if (name == ".EQU" || name == ".SET") return {Kind::Equ};
    if (name == ".WORD" || name == ".LONG" || name == ".4BYTE")
        return {Kind::Value, 4, false, 0, ".word"};
    if (name == ".HALF" || name == ".SHORT" || name == ".2BYTE")
        return {Kind::Value, 2, false, 0, ".half"};
    if (name == ".BYTE") return {Kind::Value, 1, false, 0, ".byte"};
    if (name == ".DWORD" || name == ".QUAD" || name == ".8BYTE")
        return {Kind::Value, 8, false, 0, ".dword"};
    if (name == ".STRING" || name == ".ASCIZ") return {Kind::String, 1, false, 0, ".ascii"};
    if (name == ".ASCII") return {Kind::String, 0, false, 0, ".ascii"};
    if (name == ".SPACE" || name == ".ZERO" || name == ".SKIP")
        return {Kind::Space, 0, false, 0, ".zero"};
    // The same boundary can be written two ways: .ALIGN 3 and .BALIGN 8 both ask for a multiple of
    // 8.
    if (name == ".ALIGN" || name == ".P2ALIGN") return {Kind::Align, 0, true, 0, ".zero"};
    if (name == ".BALIGN") return {Kind::Align, 0, false, 0, ".zero"};
    return d;
}

// The section a .section operand names: .text, .data, .rodata, .bss and their variants
// (.sdata, .rodata.str1.1, ...); -1 for any other.
int SectionNamed(const std::string& operand) {
    // Without a comma, find gives npos and the whole operand is the name; flags after a comma are
    // dropped.
    std::string name = operand.substr(0, operand.find(','));
    // rfind from position 0 can match just at the start, so .TEXT.HOT counts as .TEXT.
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts(".TEXT")) return TextSection;
    if (starts(".RODATA") || starts(".SRODATA")) return RodataSection;
    if (starts(".DATA") || starts(".SDATA")) return DataSection;
    if (starts(".BSS") || starts(".SBSS")) return BssSection;
    return -1;
}

constexpr int32_t RamBytes = 4096;
constexpr int32_t MaxAlignExponent = 12;  // 4096, the whole RAM

// Rounds up by integer division: 13 with alignment 8 gives 20 / 8 * 8 = 16, while 16 stays 16.
// Alignments 0 and 1 return the value unchanged, which also keeps zero out of the division.
int32_t AlignUp(int32_t value, int32_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Lower case is refused because operands arrive in upper case outside quotes; refusing a leading
// digit keeps names apart from numbers.
bool IsName(const std::string& text) {
    if (text.empty()) return false;
    const char c = text[0];
    if (!((c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$')) return false;
    return std::all_of(text.begin(), text.end(), [](char x) {
        return (x >= 'A' && x <= 'Z') || (x >= '0' && x <= '9') || x == '_' || x == '.' || x == '$';
    });
}

void Bad(Assembler& assembler, const std::string& piece, int lineNumber) {
    ReportText(assembler, piece, std::to_string(lineNumber), TextId::BadData);
}

// A constant operand of .align, .balign, .space (numbers and .equ names only), written back
// in decimal; false after reporting.
bool ConstantOperand(Assembler& assembler, std::string& operand, int64_t low, int64_t high,
                     int lineNumber) {
    // On success the later stages can read the operand with std::stoi and need no evaluation. On
    // failure it stays as written, and the caller must put a default in its place.
    int64_t value = 0;
    std::string piece;
    if (EvaluateExpression(assembler, operand, {}, value, piece) != ExpressionStatus::Value) {
        Bad(assembler, operand, lineNumber);
        return false;
    }
    if (value < low || value > high) {
        // The report shows the limit that was passed: exponent 13 against the limit 12 reads
        // "13>12".
        Bad(assembler,
            operand + (value < low ? "<" + std::to_string(low) : ">" + std::to_string(high)),
            lineNumber);
        return false;
    }
    operand = std::to_string(value);
    return true;
}

// The search comes first, so a repeated definition replaces the value even when the table is full;
// just a new name can fail for lack of room.
void DefineEqu(Assembler& assembler, const std::string& name, int64_t value, int lineNumber) {
    EquTable& table = assembler.equTable;
    for (int k = 0; k < table.count; ++k) {
        if (table.entries[k].name == name) {
            table.entries[k].value = value;
            return;
        }
    }
    if (table.count == EquTable::EquSize) {
        ReportText(assembler, name, std::to_string(lineNumber), TextId::EquFull);
        return;
    }
    table.entries[table.count++] = {name, value};
}

// The parts of a directive's pass-1 line: name, operands, and the comment from its "#".
struct DirectiveLine {
    std::string name;
    std::vector<std::string> operands;
    std::string comment;
};

// Reads both preprocessed and pass-1 lines. The "; PC=" mark follows the line marker, so it ends
// up in the comment and never in an operand.
DirectiveLine SplitDirective(const std::string& text) {
    DirectiveLine d;
    std::string body = text;
    // A "#" inside a string literal belongs to the data and must not start the comment.
    const std::size_t hash = FindOutsideQuotes(body, '#');
    if (hash != std::string::npos) {
        d.comment = body.substr(hash);
        body.resize(hash);
    }
    while (!body.empty() && body.back() == ' ') body.pop_back();
    const std::size_t blank = body.find(' ');
    d.name = body.substr(0, blank);
    if (blank != std::string::npos) d.operands = SplitOutsideQuotes(body.substr(blank + 1));
    for (std::string& op : d.operands) op = RemoveBlanksOutsideQuotes(op);
    return d;
}

// Counts the bytes after escapes are read, plus one zero per literal for .STRING and .ASCIZ: "ab",
// "c" takes 2 + 1 + 1 + 1 = 5. The String case of DirectiveListing must produce exactly this many.
int32_t StringLength(const DirectiveLine& d, const DirectiveInfo& info) {
    int32_t length = 0;
    for (const std::string& op : d.operands) {
        std::string bytes;
        // The result can be ignored here, because PreprocessDirective has reported a bad literal
        // and replaced it with an empty one.
        StringBytes(op, bytes);
        length += static_cast<int32_t>(bytes.size()) + info.size;
    }
    return length;
}

std::string HexByte(unsigned char b) {
    std::string s;
    s += "0123456789ABCDEF"[b >> 4];
    s += "0123456789ABCDEF"[b & 15];
    return s;
}

// One listing line of bytes in memory order: the last byte's token first.
std::string BytesLine(const std::string& bytes, const std::string& comment) {
    std::string line;
    // Counting down makes a little-endian value read as a number: the bytes 78 56 34 12 in memory
    // print as "12 34 56 78 ". The test before the decrement stops the unsigned index at zero.
    for (std::size_t k = bytes.size(); k-- > 0;) {
        line += HexByte(static_cast<unsigned char>(bytes[k]));
        line += ' ';
    }
    return line + comment;
}

// An empty mark leaves the data mark off, which is how NOP filling is told apart from data.
std::string Comment(const std::string& lineNumber, int32_t address, const char* mark) {
    std::string c = "# Line " + lineNumber + "; PC=" + std::to_string(address);
    if (mark[0] != '\0') c += std::string(DataMark) + mark;
    return c;
}

// Bytes as listing lines of at most four, starting at `address`; a line never crosses a
// multiple of 4.
void ChunkLines(const std::string& bytes, int32_t address, const std::string& lineNumber,
                const char* mark, std::vector<std::string>& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The room left before the next multiple of 4. Five bytes at address 6 give a line of two
        // at 6 and a line of three at 8.
        const auto room = static_cast<std::size_t>(4 - (address & 3));
        const std::size_t n = std::min(room, bytes.size() - at);
        out.push_back(BytesLine(bytes.substr(at, n), Comment(lineNumber, address, mark)));
        at += n;
        address += static_cast<int32_t>(n);
    }
}

// Covers the bytes from `from` up to but not including `to`; an empty or reversed range adds no
// line.
void FillLines(int32_t from, int32_t to, bool code, unsigned char fill,
               const std::string& lineNumber, std::vector<std::string>& out) {
    if (to <= from) return;
    if (!code) {
        ChunkLines(std::string(static_cast<std::size_t>(to - from), static_cast<char>(fill)), from,
                   lineNumber, fill == 0 ? ".zero" : ".byte", out);
        return;
    }
    // Code is filled with NOPs (ADDI X0, X0, 0) from the first multiple of 4.
    const int32_t words = AlignUp(from, 4);
    // Zeros lead up to the first whole word, and min keeps them inside a range that ends sooner.
    // From 6 to 16 this gives two zero bytes at 6, then NOPs at 8 and 12.
    ChunkLines(std::string(static_cast<std::size_t>(std::min(words, to) - from), '\0'), from,
               lineNumber, ".zero", out);
    // An alignment of 4 or more ends on a multiple of 4, so whole NOPs reach `to` exactly.
    for (int32_t a = words; a + 4 <= to; a += 4)
        out.push_back("00 00 00 13 " + Comment(lineNumber, a, ""));
}

}  // namespace

bool IsDirective(std::string_view mnemonic) {
    return !mnemonic.empty() && mnemonic[0] == '.';
}

// A bad operand of .SPACE, .ALIGN, .BALIGN or a string is reported and then replaced by a neutral
// one, so that the later stages can parse the line without checks of their own.
std::string PreprocessDirective(Assembler& assembler, const std::string& label,
                                const std::string& name, const std::string& operandText,
                                int lineNumber) {
    const DirectiveInfo info = InfoOf(name);
    std::vector<std::string> operands = SplitOutsideQuotes(operandText);
    for (std::string& op : operands) op = RemoveBlanksOutsideQuotes(op);
    const std::string line = std::to_string(lineNumber);

    switch (info.kind) {
        case Kind::Unknown:
            ReportText(assembler, name, line, TextId::UnknownDirective);
            break;
        case Kind::Section:
            // Just .SECTION has a negative section here; .TEXT and the other short forms ignore
            // their operands.
            if (info.section < 0 && (operands.empty() || SectionNamed(operands[0]) < 0))
                Bad(assembler, operands.empty() ? name : operands[0], lineNumber);
            break;
        case Kind::Ignored:
            break;
        case Kind::Equ: {
            if (operands.size() != 2 || !IsName(operands[0])) {
                Bad(assembler, operandText, lineNumber);
                break;
            }
            int64_t value = 0;
            std::string piece;
            // The value is computed now and stored as a number, so redefining a name used in it
            // later does not change it.
            if (EvaluateExpression(assembler, operands[1], {}, value, piece) !=
                ExpressionStatus::Value) {
                ReportError(assembler, piece.empty() ? operands[1] : piece, line, 5);
                break;
            }
            DefineEqu(assembler, operands[0], value, lineNumber);
            break;
        }
        case Kind::Value:
            // Values are not evaluated yet, because they may name labels whose addresses are
            // settled only by PlaceSections. Here it is enough that each operand is present.
            if (operands.empty()) Bad(assembler, name, lineNumber);
            if (info.size == 8 && assembler.bitMode != 64)
                ReportText(assembler, name, line, TextId::NeedsBitMode64);
            for (const std::string& op : operands) {
                if (op.empty()) Bad(assembler, operandText, lineNumber);
            }
            break;
        case Kind::String:
            if (operands.empty()) Bad(assembler, name, lineNumber);
            for (std::string& op : operands) {
                // A source read as Windows-1251 gives its strings the file's own bytes: their
                // characters go back to that code page before the escapes are read. A character
                // it has no byte for (typed since) keeps its UTF-8, as a UTF-8 source does.
                std::string literal;
                const bool cp1251 = assembler.sourceCp1251 && common::Utf8ToCp1251(op, literal);
                // Replaces whatever a failed conversion left in `literal` with the operand's own
                // text.
                if (!cp1251) literal = op;
                std::string bytes;
                if (!StringBytes(literal, bytes)) {
                    Bad(assembler, op, lineNumber);
                    // An empty literal keeps the operand count: it takes no byte under .ASCII and
                    // just the closing zero under .STRING.
                    op = "\"\"";
                } else {
                    // Writing the string back from its bytes lets both passes read it again with
                    // StringBytes, without knowing the source's code page.
                    op = RewriteString(bytes, !cp1251);
                }
            }
            break;
        case Kind::Space:
            if (operands.empty() || operands.size() > 2) {
                Bad(assembler, name + " " + operandText, lineNumber);
                // A count of 0 makes the refused directive take no room in either pass.
                operands = {"0"};
                break;
            }
            if (!ConstantOperand(assembler, operands[0], 0, RamBytes, lineNumber))
                operands[0] = "0";
            // The range covers a byte written signed or unsigned: -1 and 255 both store FF.
            if (operands.size() == 2 &&
                !ConstantOperand(assembler, operands[1], -128, 255, lineNumber))
                operands[1] = "0";
            break;
        case Kind::Align:
            if (operands.empty() || operands.size() > 2) {
                Bad(assembler, name + " " + operandText, lineNumber);
                operands = {"0"};
                break;
            }
            if (info.power) {
                if (!ConstantOperand(assembler, operands[0], 0, MaxAlignExponent, lineNumber))
                    operands[0] = "0";
            } else if (ConstantOperand(assembler, operands[0], 0, RamBytes, lineNumber)) {
                const int64_t v = std::stoll(operands[0]);
                // Clearing the lowest set bit leaves zero for a power of two: 8 & 7 is 0, but 12 &
                // 11 is 8, so 12 is refused. Zero is let through and later counts as alignment 1.
                if (v != 0 && (v & (v - 1)) != 0) {
                    Bad(assembler, operands[0], lineNumber);
                    operands[0] = "1";
                }
            } else {
                // ConstantOperand has already reported the operand; alignment 1 adds no filling.
                operands[0] = "1";
            }
            if (operands.size() == 2 &&
                !ConstantOperand(assembler, operands[1], -128, 255, lineNumber))
                operands[1] = "0";
            break;
    }

    // The operands are joined so that SplitDirective can take them apart again in the passes.
    std::string result = label + name;
    for (std::size_t k = 0; k < operands.size(); ++k) result += (k == 0 ? " " : ", ") + operands[k];
    return result;
}

// While this runs, PC is an offset inside the current section, not yet a final address.
std::string Pass1Directive(Assembler& assembler, const std::string& text) {
    const DirectiveLine d = SplitDirective(text);
    const DirectiveInfo info = InfoOf(d.name);
    Sections& s = assembler.sections;
    // Kept before PC moves, since the line must carry the address of its first byte; for an
    // alignment that is where the filling begins.
    const int32_t start = assembler.PC;
    switch (info.kind) {
        case Kind::Section: {
            const int to = info.section >= 0
                               ? info.section
                               : (d.operands.empty() ? -1 : SectionNamed(d.operands[0]));
            // The bad name was reported in preprocessing, so the current section simply goes on.
            if (to < 0) return {};
            // The old section's counter must be saved before `current` changes. With 8 bytes of
            // code laid out, a visit to .DATA and a return to .TEXT continue at 8.
            s.counter[s.current] = assembler.PC;
            s.current = to;
            assembler.PC = s.counter[to];
            return {};
        }
        case Kind::Value:
            // The size follows from the operand count alone, so forward references do no harm:
            // three operands of .WORD take 12 bytes.
            assembler.PC += info.size * static_cast<int32_t>(d.operands.size());
            break;
        case Kind::String:
            assembler.PC += StringLength(d, info);
            break;
        case Kind::Space:
            assembler.PC += d.operands.empty() ? 0 : std::stoi(d.operands[0]);
            break;
        case Kind::Align: {
            const int v = d.operands.empty() ? 0 : std::stoi(d.operands[0]);
            // Exponent 3 gives 1 << 3 = 8. The plain form turns 0 into 1, so AlignUp gets a
            // positive alignment either way.
            const int32_t alignment =
                info.power ? int32_t{1} << std::min(v, MaxAlignExponent) : std::max(v, 1);
            assembler.PC = AlignUp(assembler.PC, alignment);
            // Only the offset is aligned here. The section's base must be a multiple of the same
            // alignment for the final address to be aligned too, so PlaceSections needs the
            // largest one.
            s.align[s.current] = std::max(s.align[s.current], alignment);
            break;
        }
        default:
            return {};
    }
    // Counters stay within reach of every sum: a section longer than the RAM is refused.
    if (assembler.PC > 4 * RamBytes) {
        ReportText(assembler, d.name, assembler.CurrentLineNumber, TextId::BadData);
        assembler.PC = start;
    }
    // The offset written here is relative to the section; PlaceSections adds the base for the data
    // sections.
    std::string body = text;
    return body + "; PC=" + std::to_string(start);
}

// Must run once, after the last line of pass 1: it adds the bases to labels and lines in place, so
// a second run would add them twice.
void PlaceSections(Assembler& assembler) {
    Sections& s = assembler.sections;
    // The current section's count lives in PC and its stored counter is stale until this line.
    s.counter[s.current] = assembler.PC;
    // The code is filled up to its alignment; a data section ends where its data ends.
    int32_t size[SectionCount];
    for (int k = 0; k < SectionCount; ++k) size[k] = s.counter[k];
    size[TextSection] = AlignUp(s.counter[TextSection], s.align[TextSection]);
    // The data area starts at the strictest alignment of its three sections, and at least at 16.
    // With 20 bytes of code and no alignment asked for, .DATA starts at 32.
    int32_t dataAlign = 16;
    for (int k = DataSection; k < SectionCount; ++k) dataAlign = std::max(dataAlign, s.align[k]);
    s.base[TextSection] = 0;
    s.base[DataSection] = AlignUp(AlignUp(size[TextSection], 16), dataAlign);
    // Each later section needs just its own alignment: 5 bytes of data from 32 end at 37, and a
    // .RODATA aligned to 4 starts at 40.
    s.base[RodataSection] =
        AlignUp(s.base[DataSection] + size[DataSection], s.align[RodataSection]);
    s.base[BssSection] = AlignUp(s.base[RodataSection] + size[RodataSection], s.align[BssSection]);

    // Labels hold section offsets up to here. Those in the code do not move, as its base is 0.
    LabelTable& labels = assembler.labelTable;
    for (int k = 0; k < labels.count; ++k)
        labels.entries[k].address += s.base[labels.entries[k].section];

    // The two lists run in parallel, one section for each pass-1 line; the shorter one ends the
    // loop.
    for (std::size_t i = 0; i < assembler.Pass1Text.size() && i < assembler.Pass1Sections.size();
         ++i) {
        const int section = assembler.Pass1Sections[i];
        if (section == TextSection) continue;
        std::string& line = assembler.Pass1Text[i];
        // The search goes from the end because a string operand may contain the same characters;
        // the real mark is the last one.
        const std::size_t at = line.rfind("; PC=");
        if (at == std::string::npos) continue;
        // The mark "; PC=" is 5 characters long, so the number starts at at + 5.
        const int32_t address = std::stoi(line.substr(at + 5)) + s.base[section];
        line = line.substr(0, at) + "; PC=" + std::to_string(address);
    }
}

// Needs the addresses set by PlaceSections. A value that cannot be evaluated is reported and
// listed as zero, so the bytes after it keep their places.
std::vector<std::string> DirectiveListing(Assembler& assembler, const std::string& line) {
    std::vector<std::string> out;
    const DirectiveLine d = SplitDirective(line);
    const DirectiveInfo info = InfoOf(d.name);
    const std::string lineNumber = MarkerLineNumber(d.comment);
    assembler.CurrentLineNumber = lineNumber;
    // The last "PC=" is the one that Pass1Directive appended.
    const std::size_t at = d.comment.rfind("PC=");
    const int32_t pc = at == std::string::npos ? 0 : std::stoi(d.comment.substr(at + 3));
    const int section = assembler.sections.current;  // set by the caller for this line
    const bool code = section == TextSection;
    const int n = LineNumberValue(lineNumber);

    std::string bytes;
    switch (info.kind) {
        case Kind::Value: {
            int32_t address = pc;
            for (const std::string& op : d.operands) {
                int64_t value = 0;
                std::string piece;
                // The expression gets the address of this value, not of the directive: the third
                // operand of a .WORD at 32 is evaluated at 40.
                if (EvaluateExpression(assembler, op, {true, address}, value, piece) !=
                    ExpressionStatus::Value) {
                    ReportError(assembler, piece.empty() ? op : piece, lineNumber, 5);
                    value = 0;
                } else if (info.size < 8) {
                    // Signed and unsigned spellings are both accepted, so a byte may run from -128
                    // to 255 and a half from -32768 to 65535. Eight-byte values skip the test, as
                    // a shift by 64 would be undefined.
                    const int bits = 8 * info.size;
                    const int64_t low = -(int64_t{1} << (bits - 1));
                    const int64_t high = (int64_t{1} << bits) - 1;
                    if (value < low || value > high) {
                        Bad(assembler,
                            op + (value < low ? "<" + std::to_string(low)
                                              : ">" + std::to_string(high)),
                            n);
                    }
                }
                std::string item;
                // The lowest byte goes first: 0x1234 as .HALF is stored as 34 12. The unsigned
                // cast keeps the shift well defined for negative values.
                for (int k = 0; k < info.size; ++k)
                    item += static_cast<char>((static_cast<uint64_t>(value) >> (8 * k)) & 0xFF);
                // Single bytes are collected to share lines of up to four; a wider value gets a
                // line of its own.
                if (info.size == 1) {
                    bytes += item;
                } else {
                    out.push_back(BytesLine(item, Comment(lineNumber, address, info.mark)));
                }
                address += info.size;
            }
            if (info.size == 1) ChunkLines(bytes, pc, lineNumber, info.mark, out);
            break;
        }
        case Kind::String:
            for (const std::string& op : d.operands) {
                std::string b;
                StringBytes(op, b);
                bytes += b;
                // The zero is added after each literal, not once per directive, just as
                // StringLength counts it.
                if (info.size == 1) bytes += '\0';
            }
            ChunkLines(bytes, pc, lineNumber, info.mark, out);
            break;
        case Kind::Space: {
            const int32_t count = d.operands.empty() ? 0 : std::stoi(d.operands[0]);
            const int fill = d.operands.size() > 1 ? std::stoi(d.operands[1]) : 0;
            FillLines(pc, pc + count, false, static_cast<unsigned char>(fill), lineNumber, out);
            // The check after the switch asks just whether `bytes` holds something other than
            // zero, so one character is enough to tell it of a nonzero fill.
            if (fill != 0) bytes = "x";
            break;
        }
        case Kind::Align: {
            const int v = d.operands.empty() ? 0 : std::stoi(d.operands[0]);
            const int32_t alignment =
                info.power ? int32_t{1} << std::min(v, MaxAlignExponent) : std::max(v, 1);
            const int fill = d.operands.size() > 1 ? std::stoi(d.operands[1]) : 0;
            // NOPs are used just in code without a fill operand; an explicit fill, even 0, is
            // written as bytes. The section's base is a multiple of this alignment, so the filling
            // is as long as in pass 1: offset 5 aligned to 4 takes 3 bytes, and so does address
            // 37.
            FillLines(pc, AlignUp(pc, alignment), code && d.operands.size() < 2,
                      static_cast<unsigned char>(fill), lineNumber, out);
            break;
        }
        default:
            break;
    }
    if (section == BssSection && bytes.find_first_not_of('\0') != std::string::npos)
        Bad(assembler, d.name + " (.bss)", n);
    return out;
}

// A fill of 0 marks the bytes outside code as .zero.
std::vector<std::string> FillingLines(int32_t from, int32_t to, bool code,
                                      const std::string& lineNumber) {
    std::vector<std::string> out;
    FillLines(from, to, code, 0, lineNumber, out);
    return out;
}

}  // namespace translation
