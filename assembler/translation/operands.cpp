#include "assembler/translation/operands.h"

#include <algorithm>
#include <string_view>

#include "assembler/translation/assembler.h"
#include "assembler/translation/expressions.h"

namespace translation {

using namespace std::string_view_literals;

namespace {

constexpr const char* ConstPiece = "const";

bool StartsWith(const std::string& text, const char* piece) {
    return text.rfind(piece, 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& piece) {
    return text.size() >= piece.size() &&
           text.compare(text.size() - piece.size(), piece.size(), piece) == 0;
}

void DropTrailingBlank(std::string& text) {
    if (!text.empty() && text.back() == ' ') text.pop_back();
}

void Report(Assembler& assembler, const std::string& piece, MessageId id) {
    ReportError(assembler, piece, assembler.CurrentLineNumber, id);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool LineFailed(const Assembler& assembler) {
    return !assembler.LastErrorText.empty();
}

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The value of a number text that passed its syntax check: "0X" and up to eight hex digits
// give the 32-bit pattern they spell (0XFFFFFFFF is -1); a decimal text gives its value, held
// at +-2^40 when it is larger, so that it still breaks every bound. False for a hex text of
// more than eight digits, which has no 32-bit value.
bool NumberValue(const std::string& constant, int64_t& value) {
    constexpr int64_t Limit = int64_t{1} << 40;
    if (StartsWith(constant, "0X")) {
        if (constant.size() - 2 > 8) return false;
        uint32_t bits = 0;
        for (std::size_t i = 2; i < constant.size(); ++i) {
            char c = constant[i];
            uint32_t digit = c <= '9'   ? static_cast<uint32_t>(c - '0')
                             : c >= 'a' ? static_cast<uint32_t>(c - 'a' + 10)
                                        : static_cast<uint32_t>(c - 'A' + 10);
            bits = bits * 16 + digit;
        }
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool negative = constant[0] == '-';
    int64_t magnitude = 0;
    for (std::size_t i = negative ? 1 : 0; i < constant.size(); ++i) {
        magnitude = std::min(magnitude * 10 + (constant[i] - '0'), Limit);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// A constant as the readers take it: one trailing blank dropped, the "H" form turned into the
// "0X" form.
std::string NormalizedConstant(std::string constant) {
    DropTrailingBlank(constant);
    if (!constant.empty() && constant.back() == 'H') {
        constant.pop_back();
        constant = "0X" + constant;
    }
    return constant;
}

bool IsNumberText(const std::string& constant) {
    return StartsWith(constant, "0X") ? IsHexDigits(constant) : IsDecimal(constant, true);
}

// The value of a number text (IsNumberText) for a field narrower than 32 bits, checked against
// the field's bounds: hexadecimal digits are an unsigned number (0XFFFFFFFF is 4294967295 here,
// not -1, and more than eight digits lie beyond every field); a decimal text is its value.
int64_t FieldValue(const std::string& constant) {
    int64_t value = 0;
    if (!NumberValue(constant, value)) return int64_t{1} << 32;
    if (StartsWith(constant, "0X")) value &= 0xFFFFFFFF;
    return value;
}

// All of `text` as a branch or jump target whose offset must lie within low..high (and be even
// when `even`); the offset, also after an error. An unusable target is reported with its text
// (trailing blank included), one beyond the bounds with the bound it breaks: a number as
// "4096>4094", a label with the offset it gives, "FAR (4100>4094)".
int32_t ReadTarget(Assembler& assembler, std::string& text, int32_t pc, int32_t low, int32_t high,
                   bool even) {
    std::string target = text;
    text.clear();
    const int32_t offset = BranchOffset(assembler, target, pc);
    if (offset == 1 || (even && offset % 2 != 0)) {
        Report(assembler, target, 6);
    } else if (offset < low || offset > high) {
        std::string name = target;
        DropTrailingBlank(name);
        const std::string number = std::to_string(offset);
        const std::string bound =
            offset < low ? "<" + std::to_string(low) : ">" + std::to_string(high);
        Report(assembler, name == number ? number + bound : name + " (" + number + bound + ")", 6);
    }
    return offset;
}

// ---- compressed lines ----

enum class RegisterRule { Any, NotX0, Compressed, X2Only, NotX0NorX2 };

RegisterRule RuleOfMarker(const std::string& marker) {
    if (marker == "x!=0"sv) return RegisterRule::NotX0;
    if (marker == "z"sv) return RegisterRule::Compressed;
    return RegisterRule::Any;
}

bool Obeys(int reg, RegisterRule rule) {
    switch (rule) {
        case RegisterRule::Any:
            return true;
        case RegisterRule::NotX0:
            return reg != 0;
        case RegisterRule::Compressed:
            return reg >= 8 && reg <= 15;
        case RegisterRule::X2Only:
            return reg == 2;
        case RegisterRule::NotX0NorX2:
            return reg != 0 && reg != 2;
    }
    return true;
}

// ReadRegister, then the format's rule for the register (message 4 with the operand).
int ReadRegisterByRule(Assembler& assembler, std::string& text, RegisterRule rule) {
    std::string token = text.substr(0, text.find(','));
    int reg = ReadRegister(assembler, text);
    if (!LineFailed(assembler) && !Obeys(reg, rule)) Report(assembler, token, 4);
    return reg;
}

struct ImmediateRule {
    int64_t low;
    int64_t high;
    int64_t multiple;  // the value must be a multiple of it
    bool nonZero;
    bool upper = false;  // C.LUI: 0XFFFE0..0XFFFFF stand for -32..-1
};

// All of `text` as an immediate of a compressed line, checked against the rule. A hexadecimal
// constant is read as the shift amounts of the base formats read it: unsigned, so 0XFFFFFFFF
// is far beyond a 6-bit field and never -1.
int32_t ReadImmediate(Assembler& assembler, std::string text, const ImmediateRule& rule) {
    if (text.empty() || text == " "sv) {
        Report(assembler, ConstPiece, 7);
        return 0;
    }
    std::string constant = NormalizedConstant(text);
    if (!IsNumberText(constant)) {
        Report(assembler, constant, 5);
        return 0;
    }
    int64_t value = FieldValue(constant);
    if (rule.upper && value >= 0xFFFE0 && value <= 0xFFFFF) value -= 0x100000;
    if (value < rule.low) {
        Report(assembler, constant + "<" + std::to_string(rule.low), 5);
    } else if (value > rule.high) {
        Report(assembler, constant + ">" + std::to_string(rule.high), 5);
    } else if (value % rule.multiple != 0) {
        Report(assembler, constant + " % " + std::to_string(rule.multiple), 5);
    } else if (rule.nonZero && value == 0) {
        Report(assembler, constant, 5);
    }
    return Clamp32(value);
}

// A name inside "(...)" has not been through the substitution table: apply its rows here as
// preprocessing applies them to whole operands (SP becomes X2).
std::string Substituted(const Assembler& assembler, std::string name) {
    const SubstitutionTable& table = assembler.substitutionTable;
    for (int k = 1; k <= table.count; ++k) {
        if (name == table.rows[k].find) name = table.rows[k].replace;
    }
    return name;
}

// The last operand as offset(base): the base register into `base` by its rule, then the
// offset, 0 to `maxOffset` in steps of `scale`, into `offset`. As in the address of a base load
// or store, text after the ")" stays with the base register, which is then refused
// ("X9)JUNK"), and an offset must be written (a missing one is message 7).
void ReadAddress(Assembler& assembler, std::string& text, RegisterRule baseRule, int32_t maxOffset,
                 int32_t scale, int32_t& base, int32_t& offset) {
    std::string operand = text;
    text.clear();
    DropTrailingBlank(operand);
    std::size_t open = operand.find('(');
    if (open == std::string::npos) {
        Report(assembler, std::string(Text(assembler.language, TextId::RegisterNamePiece)), 7);
        return;
    }
    std::size_t close = operand.find(')', open + 1);
    std::string baseText;
    if (close == std::string::npos) {
        baseText.clear();
    } else if (close + 1 == operand.size()) {
        baseText = operand.substr(open + 1, close - open - 1);
    } else {
        baseText = operand.substr(open + 1);
    }
    baseText = Substituted(assembler, baseText);
    base = ReadRegisterByRule(assembler, baseText, baseRule);
    if (LineFailed(assembler)) return;
    offset = ReadImmediate(assembler, operand.substr(0, open), {0, maxOffset, scale, false});
}

// Checks the operand count of a compressed line: `required` operands, where 0 means an empty
// operand text.
bool CountIs(Assembler& assembler, int count, const std::string& text, int required) {
    bool ok = required == 0 ? count == 1 && (text.empty() || text == " "sv) : count == required;
    if (!ok) Report(assembler, std::to_string(required), 8);
    return ok;
}

}  // namespace

int ReadRegister(Assembler& assembler, std::string& text) {
    const std::size_t comma = text.find(',');
    const std::string_view token = std::string_view(text).substr(0, comma);
    if (token.empty() || token == " "sv) {
        Report(assembler, std::string(Text(assembler.language, TextId::RegisterNamePiece)), 7);
        return 0;
    }
    bool valid = false;
    int value = -1;
    if (text[0] == 'X') {
        // One or two digits after the X; the last operand may end in one blank.
        std::string_view name = token.substr(1);
        if (comma == std::string::npos && !name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        if ((name.size() == 1 || name.size() == 2) && IsDigit(name[0]) && IsDigit(name.back())) {
            value = 0;
            for (char c : name) value = value * 10 + (c - '0');
            valid = value < 32;
        }
    }
    const std::string bad = valid ? std::string() : std::string(token);
    if (text[0] == 'X') {
        if (comma != std::string::npos) {
            text.erase(0, comma + 1);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        } else {
            text.clear();
        }
    }
    if (!valid) {
        Report(assembler, bad, 4);
        return -1;
    }
    return value;
}

int32_t ReadConstant(Assembler& assembler, std::string& text, ConstantKind kind) {
    std::string constant = text;
    text.clear();
    if (constant.empty() || constant == " "sv) {
        Report(assembler, ConstPiece, 7);
        return 0;
    }
    constant = NormalizedConstant(constant);
    bool hex = StartsWith(constant, "0X");
    int64_t value = 0;
    bool valid = IsNumberText(constant);
    if (!valid && LooksLikeExpression(assembler, constant)) {
        // Not a plain number: an expression (.equ names, labels, %HI, %LO, %PCREL_...).
        std::string piece;
        ExpressionContext context{true, assembler.pass2PC};
        if (EvaluateExpression(assembler, constant, context, value, piece) !=
            ExpressionStatus::Value) {
            Report(assembler, piece.empty() ? constant : piece, 5);
            return 0;
        }
        hex = false;
    } else if (!valid) {
        Report(assembler, constant, 5);
    }
    // A hex text of more than eight digits has no 32-bit value; its digit count is reported below.
    if (valid && !NumberValue(constant, value)) value = 0;

    const int64_t low = kind == ConstantKind::I ? -2048 : 0;
    const int64_t high = kind == ConstantKind::I ? 2047 : 1048575;
    const std::size_t maxDigits = kind == ConstantKind::I ? 3 : 5;
    if (hex) {
        if (constant.size() - 2 > maxDigits) {
            Report(assembler, constant + " > " + std::string(maxDigits, 'F'), 5);
        }
        if (kind == ConstantKind::I && (value & ~int64_t{0x7FF}) != 0) value -= 4096;
    } else if (value < low) {
        Report(assembler, constant + "<" + std::to_string(low), 5);
    } else if (value > high) {
        Report(assembler, constant + ">" + std::to_string(high), 5);
    }
    return Clamp32(value);
}

int32_t ReadShiftAmount(Assembler& assembler, std::string& text, int width) {
    std::string constant = text;
    text.clear();
    if (constant.empty() || constant == " "sv) {
        Report(assembler, ConstPiece, 7);
        return 0;
    }
    constant = NormalizedConstant(constant);
    if (!IsNumberText(constant)) {
        Report(assembler, constant, 5);
        return 0;
    }
    const int64_t high = (int64_t{1} << width) - 1;
    const int64_t value = FieldValue(constant);
    if (value < 0) {
        Report(assembler, constant + "<0", 5);
    } else if (value > high) {
        Report(assembler, constant + ">" + std::to_string(high), 5);
    }
    return Clamp32(value);
}

int32_t LabelAddress(const LabelTable& labels, const std::string& name) {
    int32_t address = 1;
    for (int k = 0; k < labels.count; ++k) {
        if (labels.entries[k].name == name) address = labels.entries[k].address;
    }
    return address;
}

int32_t BranchOffset(const Assembler& assembler, const std::string& target, int32_t pc) {
    if (pc == 1) return 1;
    std::string name = target;
    DropTrailingBlank(name);
    int32_t address = LabelAddress(assembler.labelTable, name);
    if (address != 1) return address - pc;
    int64_t value = 0;
    if (!IsDecimal(name, true)) {
        // An expression of labels and numbers names an address (LOOP+8).
        std::string piece;
        if (!LooksLikeExpression(assembler, name) ||
            EvaluateExpression(assembler, name, {true, pc}, value, piece) !=
                ExpressionStatus::Value ||
            value - pc < INT32_MIN || value - pc > INT32_MAX || (value - pc) == 1)
            return 1;
        return static_cast<int32_t>(value - pc);
    }
    NumberValue(name, value);
    if (value < INT32_MIN || value > INT32_MAX) return 1;
    return static_cast<int32_t>(value);
}

void ReadOperands(Assembler& assembler, const std::string& format, int count, std::string& text,
                  int32_t pc, int shiftWidth) {
    const bool r = format == "R"sv, i = format == "I"sv, s = format == "S"sv, b = format == "B"sv,
               u = format == "U"sv, j = format == "J"sv;
    if (!(r || i || s || b || u || j)) return;
    const int required = u || j ? 2 : 3;
    if (count != required) {
        Report(assembler, std::to_string(required), 8);
        return;
    }
    Operands& ops = assembler.operands;

    if (s) {
        ops.rs1 = ReadRegister(assembler, text);
        if (LineFailed(assembler)) return;
        ops.rd = ReadRegister(assembler, text);
        if (LineFailed(assembler)) return;
        ops.rs2imm = ReadConstant(assembler, text, ConstantKind::I);
        return;
    }
    ops.rd = ReadRegister(assembler, text);
    if (LineFailed(assembler)) return;
    if (u || j) {
        ops.rs1 = 0;
        if (u) ops.rs2imm = ReadConstant(assembler, text, ConstantKind::U);
        if (j) ops.rs2imm = ReadTarget(assembler, text, pc, -1048576, 1048574, false);
        return;
    }
    ops.rs1 = ReadRegister(assembler, text);
    if (LineFailed(assembler)) return;
    if (r) ops.rs2imm = ReadRegister(assembler, text);
    if (i && shiftWidth >= 0) {
        ops.rs2imm = ReadShiftAmount(assembler, text, shiftWidth);
    } else if (i) {
        ops.rs2imm = ReadConstant(assembler, text, ConstantKind::I);
    }
    if (b) ops.rs2imm = ReadTarget(assembler, text, pc, -4096, 4094, false);
}

bool IsCompressedFormat(const std::string& format) {
    return StartsWith(format, "CR") || format == "CI"sv || format == "CI'"sv || format == "CSS"sv ||
           format == "CIW"sv || format == "CL"sv || format == "CS"sv || format == "CA"sv ||
           format == "CB"sv || format == "CB'"sv || format == "CJ"sv;
}

int32_t CompressedScale(const std::string& mnemonic) {
    if (mnemonic == "C.ADDI16SP"sv) return 16;
    std::string name = StartsWith(mnemonic, "C.") ? mnemonic.substr(2) : mnemonic;
    if (StartsWith(name, "F")) name = name.substr(1);  // C.FLD, C.FSWSP, ...
    if (EndsWith(name, "SP")) name.resize(name.size() - 2);
    if (name == "LD"sv || name == "SD"sv) return 8;
    if (name == "LQ"sv || name == "SQ"sv) return 16;
    return 4;
}

void ReadCompressedOperands(Assembler& assembler, const InstructionEntry& entry, int count,
                            std::string& text, int32_t pc) {
    Operands& ops = assembler.operands;
    ops.scale = CompressedScale(entry.mnemonic);
    const std::string& format = entry.format;
    const std::string& mnemonic = entry.mnemonic;
    auto failed = [&] { return LineFailed(assembler); };

    if (mnemonic == "C.LUI"sv || mnemonic == "C.ADDI16SP"sv) {
        if (!CountIs(assembler, count, text, 2)) return;
        const bool lui = mnemonic == "C.LUI"sv;
        ops.rd = ReadRegisterByRule(assembler, text,
                                    lui ? RegisterRule::NotX0NorX2 : RegisterRule::X2Only);
        if (failed()) return;
        ImmediateRule rule =
            lui ? ImmediateRule{-32, 31, 1, true, true} : ImmediateRule{-512, 496, 16, true};
        ops.rs2imm = ReadImmediate(assembler, text, rule);
        text.clear();
        return;
    }

    if (StartsWith(format, "CR")) {
        // A three-letter CR format (CRJ) takes its register in rs1, plain CR in rd.
        const bool first = entry.layout4 != "x=0"sv;
        const bool second = entry.layout5 != "x=0"sv;
        if (!CountIs(assembler, count, text, (first ? 1 : 0) + (second ? 1 : 0))) return;
        if (first) {
            int reg = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout4));
            (format.size() == 3 ? ops.rs1 : ops.rd) = reg;
            if (failed()) return;
        }
        if (second) ops.rs2imm = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout5));
    } else if (format == "CI"sv) {
        const bool reg = entry.layout4 != "x=0"sv;
        const bool imm = entry.layout5 != "c2=0"sv;
        if (!CountIs(assembler, count, text, (reg ? 1 : 0) + (imm ? 1 : 0))) return;
        if (reg) {
            ops.rd = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout4));
            if (failed()) return;
        }
        if (imm) {
            const bool nonZero = entry.layout5 == "c2!=0"sv;
            ImmediateRule rule = mnemonic == "C.SLLI"sv ? ImmediateRule{0, 31, 1, nonZero}
                                                        : ImmediateRule{-32, 31, 1, nonZero};
            ops.rs2imm = ReadImmediate(assembler, text, rule);
        }
    } else if (format == "CI'"sv || format == "CSS"sv) {
        if (!CountIs(assembler, count, text, 2)) return;
        ops.rd = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout3));
        if (failed()) return;
        ReadAddress(assembler, text, RegisterRule::X2Only, 63 * ops.scale, ops.scale, ops.rs1,
                    ops.rs2imm);
    } else if (format == "CIW"sv) {
        if (!CountIs(assembler, count, text, 3)) return;
        ops.rd = ReadRegisterByRule(assembler, text, RegisterRule::Compressed);
        if (failed()) return;
        ops.rs1 = ReadRegisterByRule(assembler, text, RegisterRule::X2Only);
        if (failed()) return;
        // The encoder takes the amount in words (nzuimm[9:2]).
        ops.rs2imm = ReadImmediate(assembler, text, {4, 1020, 4, true}) / 4;
    } else if (format == "CL"sv || format == "CS"sv) {
        if (!CountIs(assembler, count, text, 2)) return;
        ops.rd = ReadRegisterByRule(assembler, text, RegisterRule::Compressed);
        if (failed()) return;
        ReadAddress(assembler, text, RegisterRule::Compressed, 31 * ops.scale, ops.scale, ops.rs1,
                    ops.rs2imm);
    } else if (format == "CA"sv) {
        if (!CountIs(assembler, count, text, 2)) return;
        ops.rd = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout3));
        if (failed()) return;
        ops.rs2imm = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout5));
    } else if (format == "CB"sv) {
        if (!CountIs(assembler, count, text, 2)) return;
        ops.rs1 = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout4));
        if (failed()) return;
        ops.rs2imm = ReadTarget(assembler, text, pc, -256, 254, true);
    } else if (format == "CB'"sv) {
        if (!CountIs(assembler, count, text, 2)) return;
        ops.rd = ReadRegisterByRule(assembler, text, RuleOfMarker(entry.layout4));
        if (failed()) return;
        ImmediateRule rule = mnemonic == "C.ANDI"sv ? ImmediateRule{-32, 31, 1, false}
                                                    : ImmediateRule{0, 63, 1, true};
        ops.rs2imm = ReadImmediate(assembler, text, rule);
    } else if (format == "CJ"sv) {
        if (!CountIs(assembler, count, text, 1)) return;
        ops.rs2imm = ReadTarget(assembler, text, pc, -2048, 2046, true);
    }
    text.clear();
}

}  // namespace translation
