/*
 * Writes instructions and data lines back as assembly text. A code line is first turned into
 * bytes; a data mark in its comment sends them to the directive's notation, otherwise they are
 * joined into a word for Disassemble. That function separates compressed words from 32-bit ones,
 * has the machine's decoder take them apart and prints the operands in the order of their format.
 * The two name tables are constant and indexed by register number, so the choice of names never
 * affects decoding.
 */
#include "simulator/machine/disassemble.h"

#include <vector>

#include "simulator/machine/compressed.h"
#include "simulator/machine/decode.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/instructions.h"
#include "simulator/machine/loader.h"

namespace machine {
namespace {

constexpr RegisterNameTable kNumbered = {"X0",  "X1",  "X2",  "X3",  "X4",  "X5",  "X6",  "X7",
                                         "X8",  "X9",  "X10", "X11", "X12", "X13", "X14", "X15",
                                         "X16", "X17", "X18", "X19", "X20", "X21", "X22", "X23",
                                         "X24", "X25", "X26", "X27", "X28", "X29", "X30", "X31"};
// The order is that of the register numbers, so the groups are split: S2 is entry 18 and T3 is
// entry 28.
constexpr RegisterNameTable kAbi = {"ZERO", "RA", "SP",  "GP",  "TP", "T0", "T1", "T2",
                                    "S0",   "S1", "A0",  "A1",  "A2", "A3", "A4", "A5",
                                    "A6",   "A7", "S2",  "S3",  "S4", "S5", "S6", "S7",
                                    "S8",   "S9", "S10", "S11", "T3", "T4", "T5", "T6"};

std::string BaseText(const DecodedInstruction& d, const RegisterNameTable& names) {
    // The mask keeps the index within the 32 names; it takes 64 bits because R instructions pass
    // their second source in Imm.
    auto reg = [&](int64_t r) { return std::string(names[static_cast<size_t>(r & 31)]); };
    if (!d.Row) return "???";
    // The assembler's name, which is not always the decoder's.
    const std::string mnemonic(d.Row->name);
    const std::string imm = std::to_string(d.Imm);
    switch (d.Row->format) {
        case 'R':
            if (d.Row->op == Op::ECALL) return mnemonic;
            return mnemonic + " " + reg(d.RegA) + ", " + reg(d.RegB) + ", " + reg(d.Imm);
        case 'I':
            if (d.Row->kind() == OperationKind::Load)
                return mnemonic + " " + reg(d.RegA) + ", " + imm + "(" + reg(d.RegB) + ")";
            return mnemonic + " " + reg(d.RegA) + ", " + reg(d.RegB) + ", " + imm;
        case 'S':
            return mnemonic + " " + reg(d.RegA) + ", " + imm + "(" + reg(d.RegB) + ")";
        case 'B':
            return mnemonic + " " + reg(d.RegA) + ", " + reg(d.RegB) + ", " + imm;
        case 'J':
            return mnemonic + " " + reg(d.RegA) + ", " + imm;
        case 'U':  // the upper immediate as the assembler's hexadecimal
            return mnemonic + " " + reg(d.RegA) + ", 0X" + HexMin(d.Imm, 1);
        default:
            return "???";
    }
}

// The kind of data a line of the code file holds: what follows "; data " in its comment (".word",
// ".ascii"...), or empty for an instruction's line.
std::string_view DataKind(std::string_view line) {
    // The mark counts only after the '#'. The result is a view into the line, so it lives no
    // longer than the line's text.
    const size_t comment = line.find('#');
    if (comment == std::string_view::npos) return {};
    const size_t mark = line.find("; data ", comment);
    if (mark == std::string_view::npos) return {};
    // 7 is the length of "; data ". Trailing blanks and a carriage return are cut next, since
    // DataText compares the kind exactly.
    std::string_view kind = line.substr(mark + 7);
    while (!kind.empty() && (kind.back() == ' ' || kind.back() == '\r')) kind.remove_suffix(1);
    return kind;
}

// The bytes of a data line as the directive that made them: ".word 0x0000002A", ".ascii
// "Hi\n"", ".byte 0x01, 0x02", ".zero 4".
std::string DataText(std::string_view kind, const std::vector<uint8_t>& bytes) {
    std::string text(kind);
    // Only the count is shown; the byte values are not looked at.
    if (kind == ".zero") return text + " " + std::to_string(bytes.size());
    if (kind == ".ascii") {
        text += " \"";
        for (uint8_t b : bytes) {
            switch (b) {
                case '\n': text += "\\n"; break;
                case '\t': text += "\\t"; break;
                case '\r': text += "\\r"; break;
                case 0: text += "\\0"; break;
                case '"': text += "\\\""; break;
                case '\\': text += "\\\\"; break;
                default:
                    if (b >= 32 && b < 127) {
                        text += static_cast<char>(b);
                    } else {
                        // Other bytes, those from 127 up included, become a hexadecimal escape.
                        text += "\\x" + HexMin(b, 2);
                    }
            }
        }
        return text + "\"";
    }
    if (kind == ".byte") {
        for (size_t i = 0; i < bytes.size(); ++i) text += (i ? ", 0x" : " 0x") + HexMin(bytes[i], 2);
        return text;
    }
    // .half, .word, .dword: one value, lowest byte first.
    uint64_t value = 0;
    // Runs from the last byte to the first, so the last ends up highest: 2A 00 00 00 gives
    // 0x0000002A, with two digits per byte. Beyond eight bytes the highest ones would be shifted
    // out.
    for (size_t k = bytes.size(); k-- > 0;) value = value << 8 | bytes[k];
    return text + " 0x" + HexMin(static_cast<int64_t>(value), static_cast<int>(bytes.size() * 2));
}

}  // namespace

std::string Disassemble(uint32_t word, int bitMode, RegisterNames names, bool extensionM) {
    const RegisterNameTable& table = names == RegisterNames::Abi ? kAbi : kNumbered;
    // Tested first because the upper half of such a word may belong to the next instruction; the
    // cast to 16 bits drops it.
    if (IsCompressedWord(word)) {
        const CompressedInstruction c = DecodeCompressed(static_cast<uint16_t>(word), bitMode);
        return c.Mnemonic.empty() ? "???" : CompressedText(c, table);
    }
    // Longer encodings stop here, before the 32-bit decoder could misread their first four bytes.
    if (InstructionBytes(static_cast<uint8_t>(word)) != 4) return "???";
    return BaseText(DecodeWord(word, bitMode, extensionM), table);
}

std::string DisassembleLine(std::string_view line, int bitMode, RegisterNames names,
                            bool extensionM) {
    const std::vector<uint8_t> bytes = CodeLineBytes(line);
    if (bytes.empty()) return {};
    // Data is settled before any decoding, as its bytes may happen to form a valid instruction.
    if (const std::string_view kind = DataKind(line); !kind.empty()) return DataText(kind, bytes);
    // The first byte tells the instruction's length, and the line must hold exactly that many
    // bytes. The index is valid because an empty line has already returned.
    if (static_cast<int>(bytes.size()) != InstructionBytes(bytes[0])) return "???";
    uint32_t word = 0;
    // Lowest byte first again: 13 05 A0 00 becomes 0x00A00513, which is ADDI X10, X0, 10.
    for (size_t k = bytes.size(); k-- > 0;) word = word << 8 | bytes[k];
    // A longer encoding can match its own length above, but its high bytes no longer fit in the
    // word.
    if (bytes.size() != 2 && bytes.size() != 4) return "???";
    return Disassemble(word, bitMode, names, extensionM);
}

}  // namespace machine
