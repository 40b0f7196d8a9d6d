// Constant expressions of the source: numbers (decimal, 0X hexadecimal, 0B binary), character
// constants already turned into numbers, .equ names, labels (once pass 1 has given them their
// addresses), unary - + ~, the binary operators * / % << >> | & ^ + - with their usual
// assembler precedence (* / % << >> before | & ^ before + -), parentheses, and the relocation
// operators %HI, %LO, %PCREL_HI and %PCREL_LO. The text is upper case and holds no blanks.
#pragma once

#include <cstdint>
#include <string>

namespace translation {

struct Assembler;

struct ExpressionContext {
    bool labels = false;  // labels may be used (pass 2); otherwise only .equ names
    int32_t pc = 0;       // the address of the line, for %PCREL_HI and %PCREL_LO
};

enum class ExpressionStatus {
    Value,      // `value` holds the result
    Unknown,    // a name that is neither an .equ name nor (when allowed) a label: `piece`
    Malformed,  // not an expression, or a division by zero: `piece` is the text
};

ExpressionStatus EvaluateExpression(const Assembler& assembler, const std::string& text,
                                    const ExpressionContext& context, int64_t& value,
                                    std::string& piece);

// True when the text could only be an expression, not a register or label name: it holds an
// operator, a parenthesis or a "%", or is an .equ name.
bool LooksLikeExpression(const Assembler& assembler, const std::string& text);

// The value of an .equ name; false when there is none.
bool EquValue(const Assembler& assembler, const std::string& name, int64_t& value);

// %HI and %LO of an address: the upper 20 bits rounded for the sign of the lower 12, and the
// lower 12 as a signed number.
int64_t HighPart(int64_t value);
int64_t LowPart(int64_t value);

}  // namespace translation
