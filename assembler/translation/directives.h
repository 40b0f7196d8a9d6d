// Directives of the source: the sections (.text, .data, .rodata, .bss, .section), data
// (.word, .half, .byte, .dword, .string, .asciz, .ascii, .space, .zero), alignment (.align,
// .p2align, .balign), constants (.equ, .set) and the accepted ones without effect (.globl,
// .global, .type, .size, .file, .option).
//
// Code is laid out from address 0; the data sections follow the code at the next multiple of
// 16 (or of their largest alignment), in the order .data, .rodata, .bss. Each data directive
// gives listing lines of at most four bytes that carry a data mark after the address:
// "# Line N; PC=A; data .word" (kinds .word, .half, .byte, .dword, .ascii, .zero).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace translation {

struct Assembler;

enum SectionId { TextSection = 0, DataSection = 1, RodataSection = 2, BssSection = 3 };
constexpr int SectionCount = 4;

struct Sections {
    int current = TextSection;
    int32_t counter[SectionCount] = {};          // bytes laid out so far in each section
    int32_t align[SectionCount] = {1, 1, 1, 1};  // the largest alignment asked for
    int32_t base[SectionCount] = {};             // start addresses, set at the end of pass 1
};

struct EquRecord {
    std::string name;
    int64_t value = 0;
};

struct EquTable {
    static constexpr int EquSize = 100;
    EquRecord entries[EquSize];
    int32_t count = 0;
};

struct PcrelRecord {
    int32_t address = 0;  // of the AUIPC
    int64_t target = 0;   // the address its %PCREL_HI names
};

// The mark that ends the comment of a data line, before its kind.
inline constexpr const char* DataMark = "; data ";

// True for a mnemonic that names a directive (it begins with ".").
bool IsDirective(std::string_view mnemonic);

// Preprocessing of a directive line: `label` with its ":" (or empty), `name` upper case,
// `operands` as written (upper case outside quotes, no comment). Checks the directive, defines
// .equ names and gives back the preprocessed line without its marker; errors are reported for
// line `lineNumber`.
std::string PreprocessDirective(Assembler& assembler, const std::string& label,
                                const std::string& name, const std::string& operands,
                                int lineNumber);

// Pass 1 of a directive (the rest of the line after the label): switches the section or
// advances its counter. Gives back the pass-1 line for a directive that lays out bytes, an
// empty text for the others.
std::string Pass1Directive(Assembler& assembler, const std::string& text);

// After pass 1: each section's start address, the labels moved to their sections, and the
// data lines of the Pass1Text given their addresses.
void PlaceSections(Assembler& assembler);

// Pass 2 of a directive's pass-1 line: its listing lines (without "???? " marks).
std::vector<std::string> DirectiveListing(Assembler& assembler, const std::string& line);

// The filling between the sections: listing lines for the bytes from `from` to `to` (NOPs in
// the code when `code`, zeros otherwise), numbered with source line `lineNumber`.
std::vector<std::string> FillingLines(int32_t from, int32_t to, bool code,
                                      const std::string& lineNumber);

}  // namespace translation
