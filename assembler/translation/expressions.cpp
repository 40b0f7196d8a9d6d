/*
 * Evaluates operand expressions by recursive descent over one string, and tells which texts have
 * to be read that way. EvaluateExpression starts a Reader at Sum, which calls Bits, then Product,
 * then Primary; Primary goes back to Sum for parentheses and relocation operands, so the nesting
 * of the calls is the precedence. The methods share the position `at` and the status, and once
 * Fail has set a fault the returned number means nothing. Names come from the assembler's .equ and
 * label tables and %PCREL_LO consults its pcrelHigh records, so these have to be filled before an
 * expression that needs them is read.
 */
#include "assembler/translation/expressions.h"

#include <string_view>

#include "assembler/translation/assembler.h"

namespace translation {

using namespace std::string_view_literals;

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.' || c == '$';
}

bool IsDecimalDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// A recursive-descent reader over one text; the first fault ends it.
struct Reader {
    const Assembler& assembler;
    const std::string& text;
    const ExpressionContext& context;
    // Index of the next unread character. It stays at or below text.size(), which Take relies on:
    // compare throws when its start lies beyond the end.
    std::size_t at = 0;
    ExpressionStatus status = ExpressionStatus::Value;
    std::string piece;
    int depth = 0;

    bool Failed() const { return status != ExpressionStatus::Value; }

    // Keeps the first fault and drops later ones, so `piece` names the original cause even when a
    // caller fails again on the 0 returned here.
    int64_t Fail(ExpressionStatus s, const std::string& what) {
        if (!Failed()) {
            status = s;
            piece = what;
        }
        return 0;
    }

    // Moves the position only on a match, so callers can try one operator after another.
    bool Take(const char* op) {
        const std::string o = op;
        if (text.compare(at, o.size(), o) != 0) return false;
        at += o.size();
        return true;
    }

    int64_t Number() {
        const std::size_t start = at;
        uint64_t value = 0;
        int base = 10;
        if (text[at] == '0' && at + 1 < text.size() &&
            (text[at + 1] == 'X' || text[at + 1] == 'x')) {
            base = 16;
            at += 2;
        } else if (text[at] == '0' && at + 1 < text.size() &&
                   (text[at + 1] == 'B' || text[at + 1] == 'b') && at + 2 < text.size() &&
                   (text[at + 2] == '0' || text[at + 2] == '1')) {
            // The prefix needs a 0 or 1 behind it: 0B101 is 5, while 0B+4 stays in base 10 and is
            // read below as local label 0, backward, plus 4.
            base = 2;
            at += 2;
        }
        if (base == 10) {
            // A local label: digits then B (the last before this line) or F (the next after).
            std::size_t end = at;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            // The letter must not be followed by more of a name: 1F is a label, but 1F2 falls
            // through and is refused as a malformed number.
            if (end < text.size() && (text[end] == 'B' || text[end] == 'F') &&
                (end + 1 == text.size() || !IsNameChar(text[end + 1]))) {
                const std::string name = text.substr(at, end - at);
                at = end + 1;
                return LocalLabel(name, text[end] == 'B');
            }
        }
        std::size_t digits = 0;
        while (at < text.size()) {
            const char c = text[at];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (d < 0 || d >= base) break;
            // Tested before multiplying, because the unsigned product would wrap unnoticed. The
            // full 64 bits are allowed, so 0XFFFFFFFFFFFFFFFF passes and becomes -1 in the final
            // cast.
            if (value > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
                return Fail(ExpressionStatus::Malformed, text.substr(start));
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            ++at;
            ++digits;
        }
        // Refuses 12A and a bare 0X instead of reading them as 12 and 0.
        if (digits == 0 || (at < text.size() && IsNameChar(text[at])))
            return Fail(ExpressionStatus::Malformed, text.substr(start));
        return static_cast<int64_t>(value);
    }

    // Backward takes the last table entry at or below pc, so a label on the line itself counts as
    // B; forward takes the first entry above pc. These are the nearest ones as long as labels of
    // one name stand in rising address order. With label 1 at 0, 8 and 16 and pc at 8, 1B gives 8
    // and 1F gives 16.
    int64_t LocalLabel(const std::string& name, bool backward) {
        if (context.labels) {
            const LabelTable& labels = assembler.labelTable;
            int found = -1;
            for (int k = 0; k < labels.count; ++k) {
                const LabelRecord& r = labels.entries[k];
                if (r.name != name) continue;
                if (backward && r.address <= context.pc) found = k;
                if (!backward && r.address > context.pc) {
                    found = k;
                    break;
                }
            }
            if (found >= 0) return labels.entries[found].address;
        }
        return Fail(ExpressionStatus::Unknown, name + (backward ? "B" : "F"));
    }

    // An .equ name hides a label of the same name, being looked up first. Both searches run from
    // the end of their table, so of duplicates the later entry wins.
    int64_t Symbol() {
        const std::size_t start = at;
        while (at < text.size() && IsNameChar(text[at])) ++at;
        const std::string name = text.substr(start, at - start);
        int64_t value = 0;
        if (EquValue(assembler, name, value)) return value;
        if (context.labels) {
            const LabelTable& labels = assembler.labelTable;
            for (int k = labels.count - 1; k >= 0; --k) {
                if (labels.entries[k].name == name) return labels.entries[k].address;
            }
        }
        return Fail(ExpressionStatus::Unknown, name);
    }

    int64_t Relocation() {
        // The operator's name up to its "(".
        const std::size_t open = text.find('(', at);
        if (open == std::string::npos) return Fail(ExpressionStatus::Malformed, text.substr(at));
        const std::string name = text.substr(at, open - at);
        at = open + 1;
        int64_t inner = Sum();
        if (Failed()) return 0;
        if (!Take(")")) return Fail(ExpressionStatus::Malformed, text);
        if (name == "%HI"sv) return HighPart(inner);
        if (name == "%LO"sv) return LowPart(inner);
        // The distance counts from the AUIPC's own address, and %PCREL_LO must use that same
        // distance. With the AUIPC at 0x1000 and the target at 0x2800 it is 0x1800: the high part
        // is 2, the low part -0x800, and 0x2000 - 0x800 is 0x1800 again.
        if (name == "%PCREL_HI"sv) return HighPart(inner - context.pc);
        if (name == "%PCREL_LO"sv) {
            // The operand names the AUIPC whose %PCREL_HI this completes; a symbol that is not
            // such an AUIPC's address is taken relative to the instruction just before.
            // A built-in pair (la, call, tail...) names the target itself: the AUIPC just
            // before took its %PCREL_HI of the same target.
            for (const PcrelRecord& r : assembler.pcrelHigh) {
                // Has to come before the search by address: the target may itself be the address
                // of another recorded AUIPC, whose low part would then be returned.
                if (r.address == context.pc - 4 && r.target == inner)
                    return LowPart(r.target - r.address);
            }
            for (const PcrelRecord& r : assembler.pcrelHigh) {
                if (r.address == inner) return LowPart(r.target - r.address);
            }
            return LowPart(inner - (context.pc - 4));
        }
        return Fail(ExpressionStatus::Malformed, name);
    }

    int64_t Primary() {
        if (at >= text.size()) return Fail(ExpressionStatus::Malformed, text);
        // Bounds the nesting, so a long run of "(" or "-" fails here instead of exhausting the
        // stack.
        if (++depth > 100) return Fail(ExpressionStatus::Malformed, text);
        int64_t value = 0;
        const char c = text[at];
        if (c == '-') {
            ++at;
            // Negating the smallest int64_t is undefined, so this is done unsigned, where it
            // wraps. The sign takes one Primary: -2+5 is 3.
            value = static_cast<int64_t>(0 - static_cast<uint64_t>(Primary()));
        } else if (c == '+') {
            ++at;
            value = Primary();
        } else if (c == '~') {
            ++at;
            value = ~Primary();
        } else if (c == '(') {
            ++at;
            value = Sum();
            if (!Failed() && !Take(")")) value = Fail(ExpressionStatus::Malformed, text);
        } else if (c == '%') {
            // A "%" where an operand is due starts a relocation operator; after an operand,
            // Product takes it as the remainder.
            value = Relocation();
        } else if (c >= '0' && c <= '9') {
            value = Number();
        } else if (IsNameStart(c)) {
            value = Symbol();
        } else {
            value = Fail(ExpressionStatus::Malformed, text.substr(at));
        }
        --depth;
        return value;
    }

    // Values are kept to 64 bits; a shift takes its amount modulo 64.
    int64_t Product() {
        int64_t value = Primary();
        while (!Failed() && at < text.size()) {
            if (Take("*")) {
                value = static_cast<int64_t>(static_cast<uint64_t>(value) *
                                             static_cast<uint64_t>(Primary()));
            } else if (Take("/") || Take("%")) {
                // Must be read before Primary moves the position.
                const bool divide = text[at - 1] == '/';
                const int64_t d = Primary();
                // A failed Primary also arrives here with 0; Fail then keeps the earlier fault.
                if (d == 0) return Fail(ExpressionStatus::Malformed, text);
                // The smallest int64_t divided by -1 overflows, which is undefined, so the
                // quotient is a wrapping negation and the remainder 0.
                if (d == -1) {
                    value = divide ? static_cast<int64_t>(0 - static_cast<uint64_t>(value)) : 0;
                } else {
                    value = divide ? value / d : value % d;
                }
            } else if (Take("<<")) {
                value = static_cast<int64_t>(static_cast<uint64_t>(value) << (Primary() & 63));
            } else if (Take(">>")) {
                value = value >> (Primary() & 63);
            } else {
                break;
            }
        }
        return value;
    }

    // The three operators share one level and go left to right, unlike in C: 1|2&2 is (1|2)&2,
    // which is 2 and not 3.
    int64_t Bits() {
        int64_t value = Product();
        while (!Failed() && at < text.size()) {
            if (Take("|")) {
                value |= Product();
            } else if (Take("&")) {
                value &= Product();
            } else if (Take("^")) {
                value ^= Product();
            } else {
                break;
            }
        }
        return value;
    }

    // The loosest level: 1+1|1 is 1+(1|1), which is 2, where C gives 3. The unsigned arithmetic
    // makes overflow wrap.
    int64_t Sum() {
        int64_t value = Bits();
        while (!Failed() && at < text.size()) {
            if (Take("+")) {
                value = static_cast<int64_t>(static_cast<uint64_t>(value) +
                                             static_cast<uint64_t>(Bits()));
            } else if (Take("-")) {
                value = static_cast<int64_t>(static_cast<uint64_t>(value) -
                                             static_cast<uint64_t>(Bits()));
            } else {
                break;
            }
        }
        return value;
    }
};

}  // namespace

// Adding 0x800 carries into the upper part when bit 11 is set, which makes up for LowPart being
// negative then. 0x12345FFF gives 0x12346 here and -1 there. The mask leaves a 20-bit field, so
// -0x1000 gives 0xFFFFF.
int64_t HighPart(int64_t value) {
    return ((value + 0x800) >> 12) & 0xFFFFF;
}

// The result lies in -0x800 to 0x7FF, the range of a signed 12-bit immediate.
int64_t LowPart(int64_t value) {
    const int64_t low = value & 0xFFF;
    return low >= 0x800 ? low - 0x1000 : low;
}

// `value` is left untouched when the name is not found.
bool EquValue(const Assembler& assembler, const std::string& name, int64_t& value) {
    const EquTable& table = assembler.equTable;
    for (int k = table.count - 1; k >= 0; --k) {
        if (table.entries[k].name == name) {
            value = table.entries[k].value;
            return true;
        }
    }
    return false;
}

ExpressionStatus EvaluateExpression(const Assembler& assembler, const std::string& text,
                                    const ExpressionContext& context, int64_t& value,
                                    std::string& piece) {
    // The initialisers follow the order of Reader's fields, so a field added or moved there
    // changes this line.
    Reader reader{assembler, text, context, 0, ExpressionStatus::Value, {}, 0};
    value = reader.Sum();
    // Sum stops at the first character it cannot use. For "2)" it returns 2 with the ")" unread,
    // and this test turns that into a fault.
    if (!reader.Failed() && reader.at != text.size()) {
        reader.Fail(ExpressionStatus::Malformed, text);
    }
    piece = reader.piece;
    return reader.status;
}

bool LooksLikeExpression(const Assembler& assembler, const std::string& text) {
    if (text.empty()) return false;
    // "-" is missing from the list because it may just be the sign of a plain number such as -12;
    // the tests after the loop sort that out.
    for (char c : text) {
        switch (c) {
            case '+':
            case '*':
            case '/':
            case '%':
            case '<':
            case '>':
            case '|':
            case '&':
            case '^':
            case '~':
            case '(':
            case ')':
                return true;
            default:
                break;
        }
    }
    // Local label references such as 1B or 12F. 0X1F is not caught, as 0X1 is not all decimal
    // digits.
    if (text.size() >= 2 && (text.back() == 'B' || text.back() == 'F') &&
        IsDecimalDigits(text.substr(0, text.size() - 1)))
        return true;
    // Starts at 1 to pass over a leading sign, so A-4 matches and -4 does not.
    if (text.find('-', 1) != std::string::npos) return true;
    if (text[0] == '-' && text.size() > 1 && !(text[1] >= '0' && text[1] <= '9')) return true;
    if (text.rfind("-0X", 0) == 0 || text.rfind("0B", 0) == 0 || text.rfind("-0B", 0) == 0)
        return true;
    int64_t value = 0;
    return EquValue(assembler, text, value);
}

}  // namespace translation
