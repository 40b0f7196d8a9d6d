/*
 * Turns a condition typed as text into a list of nodes and tests it against a machine. The parser
 * goes down from Or through And and Part to Value, so that && binds tighter than ||; its methods
 * share the reading place, the node list and the first error. Nodes refer to their children by
 * index, so the list may move as it grows. Holds walks the tree from the root and reads the
 * registers and PC of core 0 and the RAM, changing nothing.
 */
#include "simulator/machine/condition.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>

#include "simulator/machine/machine.h"

namespace machine {
namespace {

constexpr std::array<std::string_view, 32> kAbiNames = {
    "zero", "ra", "sp", "gp", "tp",  "t0",  "t1", "t2", "s0", "s1", "a0",
    "a1",   "a2", "a3", "a4", "a5",  "a6",  "a7", "s2", "s3", "s4", "s5",
    "s6",   "s7", "s8", "s9", "s10", "s11", "t3", "t4", "t5", "t6"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The register a name stands for, or -1.
int RegisterOf(const std::string& name) {
    // A second name for s0, so it has no place of its own in the table.
    if (name == "fp") return 8;
    for (size_t r = 0; r < kAbiNames.size(); ++r) {
        if (name == kAbiNames[r]) return static_cast<int>(r);
    }
    // Takes x0 to x31 without a leading zero: x5 and x31 pass, x05 and x32 do not. The number must
    // reach the end of the name, which turns away x1a.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'x') {
        int r = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), r);
        if (ec == std::errc() && end == name.data() + name.size() && r >= 0 && r < 32 &&
            !(name.size() == 3 && name[1] == '0'))
            return r;
    }
    return -1;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

class Parser {
  public:
    // Keeps a view of the text and a reference to the messages, so both must outlive the parser.
    Parser(std::string_view text, const ConditionTexts& texts) : text_(text), texts_(texts) {}

    ConditionParse Run() {
        ConditionParse out;
        // Copied first, so that even a failed parse hands back the text it was given.
        out.condition.text.assign(text_);
        SkipBlanks();
        if (at_ >= text_.size()) {
            out.error.assign(texts_.empty);
            return out;
        }
        const int root = Or();
        if (error_.empty()) {
            SkipBlanks();
            // The whole text must be used up: in "a0 == 1 5" the comparison is complete after 1,
            // and the 5 is reported here.
            if (at_ < text_.size()) Fail(texts_.extraText);
        }
        if (!error_.empty()) {
            out.error = error_;
            return out;
        }
        // The nodes are handed over only on success, so a partial tree never reaches Holds.
        out.condition.nodes = std::move(nodes_);
        out.condition.root = root;
        return out;
    }

  private:
    int Add(const ConditionNode& node) {
        nodes_.push_back(node);
        return static_cast<int>(nodes_.size() - 1);
    }

    void SkipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    // What lies at the current place, for a message: the next word or sign, or the end.
    std::string Found() const {
        if (at_ >= text_.size()) return std::string(texts_.endOfText);
        size_t end = at_;
        if (IsNameChar(text_[at_])) {
            while (end < text_.size() && IsNameChar(text_[end])) ++end;
        } else {
            // Two operator signs in a row are quoted together, such as "&&" or "<="; a bracket is
            // quoted alone.
            end = at_ + 1;
            if (end < text_.size() && std::strchr("=&|<>!", text_[end]) &&
                std::strchr("=&|<>!", text_[at_]))
                ++end;
        }
        return "\"" + std::string(text_.substr(at_, end - at_)) + "\"";
    }

    void Fail(std::string_view pattern, std::string_view what = {}) {
        // The first error stays, since those after it mostly follow from it. Places in messages
        // count from 1.
        if (!error_.empty()) return;
        const std::string found = what.empty() ? Found() : std::string(what);
        error_ = Fill(pattern, {std::to_string(at_ + 1), found});
    }

    bool Take(std::string_view sign) {
        SkipBlanks();
        // At the end of the text substr gives an empty view, which matches no sign. On a mismatch
        // the blanks stay skipped but nothing else is taken.
        if (text_.substr(at_, sign.size()) != sign) return false;
        at_ += sign.size();
        return true;
    }

    int Or() {
        int left = And();
        // The loop groups a chain from the left. In A || B && C, And has already joined B and C
        // before this node is made.
        while (error_.empty() && Take("||")) {
            // If this side fails, the node below may hold -1 as a child; the error makes Run drop
            // the list, so the index is never followed.
            const int right = And();
            ConditionNode n;
            n.kind = ConditionNode::Kind::Or;
            n.left = left;
            n.right = right;
            left = Add(n);
        }
        return left;
    }

    int And() {
        int left = Part();
        while (error_.empty() && Take("&&")) {
            const int right = Part();
            ConditionNode n;
            n.kind = ConditionNode::Kind::And;
            n.left = left;
            n.right = right;
            left = Add(n);
        }
        return left;
    }

    int Part() {
        // Parentheses hold whole conditions, not values: "(a0) == 1" fails, because a comparison
        // sign is expected before the closing one.
        if (Take("(")) {
            const int inside = Or();
            if (error_.empty() && !Take(")")) Fail(texts_.closeExpected);
            return inside;
        }
        ConditionNode n;
        n.kind = ConditionNode::Kind::Compare;
        n.left = Value();
        if (!error_.empty()) return -1;
        SkipBlanks();
        // The two-character signs must come first. With "<" ahead of "<=", "a0 <= 5" would take
        // "<" and then fail on the "=".
        static constexpr std::pair<std::string_view, Compare> kSigns[] = {
            {"==", Compare::Equal},         {"!=", Compare::NotEqual},
            {"<=", Compare::LessOrEqual},   {">=", Compare::GreaterOrEqual},
            {"<", Compare::Less},           {">", Compare::Greater}};
        bool found = false;
        for (const auto& [sign, compare] : kSigns) {
            if (text_.substr(at_, sign.size()) == sign) {
                at_ += sign.size();
                n.compare = compare;
                found = true;
                break;
            }
        }
        if (!found) {
            Fail(texts_.compareExpected);
            return -1;
        }
        n.right = Value();
        return Add(n);
    }

    int Value() {
        SkipBlanks();
        if (at_ >= text_.size() || !(IsNameChar(text_[at_]) || text_[at_] == '-')) {
            Fail(texts_.valueExpected);
            return -1;
        }
        if (text_[at_] == '-' || std::isdigit(static_cast<unsigned char>(text_[at_])))
            return Number();
        const size_t start = at_;
        size_t end = at_;
        while (end < text_.size() && IsNameChar(text_[end])) ++end;
        const std::string name = Lower(text_.substr(start, end - start));
        ConditionNode n;
        if (name == "pc") {
            at_ = end;
            n.kind = ConditionNode::Kind::Pc;
            return Add(n);
        }
        const int reg = RegisterOf(name);
        if (reg >= 0) {
            at_ = end;
            n.kind = ConditionNode::Kind::Register;
            n.reg = reg;
            return Add(n);
        }
        const int bytes = name == "mem8"    ? 1
                          : name == "mem16" ? 2
                          : name == "mem32" ? 4
                          : name == "mem64" ? 8
                                            : 0;
        // The place has not moved past the name yet, so the message points at its start and quotes
        // it as typed, not in lower case.
        if (bytes == 0) {
            Fail(texts_.unknownName, text_.substr(start, end - start));
            return -1;
        }
        at_ = end;
        if (!Take("[")) {
            Fail(texts_.bracketOpenExpected);
            return -1;
        }
        const size_t addressAt = at_;
        n.kind = ConditionNode::Kind::Memory;
        n.bytes = bytes;
        // The address is a value of its own, so reads can nest, as in mem32[mem32[sp]].
        n.left = Value();
        if (!error_.empty()) return -1;
        // A fixed address must lie in RAM with all its bytes.
        const ConditionNode& address = nodes_[static_cast<size_t>(n.left)];
        // Only a literal can be checked now; an address from a register or memory is known when
        // the condition is tested. The last byte counts too: with 4096 bytes of RAM, mem32 reaches
        // 4092. The reference is used before the next Add, which could move the nodes.
        if (address.kind == ConditionNode::Kind::Number &&
            (address.number < 0 || address.number > RamSize - bytes)) {
            // The place goes back to the address for the message alone, so the error points there
            // and not behind it.
            const size_t here = at_;
            at_ = addressAt;
            SkipBlanks();
            Fail(texts_.outsideRam, std::to_string(address.number));
            at_ = here;
            return -1;
        }
        if (!Take("]")) {
            Fail(texts_.bracketExpected);
            return -1;
        }
        return Add(n);
    }

    int Number() {
        const size_t start = at_;
        // Takes letters along with the digits, so that 12ab is refused whole and not read as 12
        // with text left over.
        size_t end = at_ + (text_[at_] == '-' ? 1 : 0);
        while (end < text_.size() && IsNameChar(text_[end])) ++end;
        const std::string_view word = text_.substr(start, end - start);
        ConditionNode n;
        n.kind = ConditionNode::Kind::Number;
        bool good = false;
        // Hexadecimal is read unsigned, so sixteen F digits fit and become -1. A minus sign works
        // only with decimal: -0x10 stops at the x and is refused.
        if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
            uint64_t v = 0;
            auto [p, ec] = std::from_chars(word.data() + 2, word.data() + word.size(), v, 16);
            good = ec == std::errc() && p == word.data() + word.size();
            n.number = static_cast<int64_t>(v);
        } else {
            auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), n.number);
            good = ec == std::errc() && p == word.data() + word.size();
        }
        if (!good) {
            Fail(texts_.badNumber, word);
            return -1;
        }
        at_ = end;
        return Add(n);
    }

    std::string_view text_;
    const ConditionTexts& texts_;
    size_t at_ = 0;
    std::vector<ConditionNode> nodes_;
    std::string error_;
};

// Reads `bytes` bytes at the address, little-endian; a byte outside RAM reads as 0.
int64_t Peek(const Machine& m, int64_t address, int bytes) {
    uint64_t v = 0;
    // Starts at the highest byte and shifts each earlier one up: bytes 0x34, 0x12 give 0x1234.
    // Short reads are not sign-extended here, so mem8 of 0xFF is 255, not -1.
    for (int k = bytes - 1; k >= 0; --k) {
        const int64_t a = address + k;
        v = (v << 8) | (a >= 0 && a < RamSize ? m.RAM[static_cast<size_t>(a)] : 0);
    }
    return static_cast<int64_t>(v);
}

int64_t ValueOf(const Condition& c, int index, const Machine& m) {
    const ConditionNode& n = c.nodes[static_cast<size_t>(index)];
    int64_t v = 0;
    switch (n.kind) {
        case ConditionNode::Kind::Number:
            v = n.number;
            break;
        case ConditionNode::Kind::Register:
            // Register 0 reads as 0 whatever the array holds.
            v = n.reg == 0 ? 0 : m.cores[0].x[n.reg];
            break;
        case ConditionNode::Kind::Pc:
            v = m.cores[0].PC;
            break;
        case ConditionNode::Kind::Memory:
            v = Peek(m, ValueOf(c, n.left, m), n.bytes);
            break;
        default:
            break;
    }
    // In 32-bit mode each value, an address included, is cut to 32 bits and sign-extended, so that
    // 0xFFFFFFFF equals a register holding -1. In 64-bit mode the two differ.
    return m.BitMode == 32 ? static_cast<int64_t>(static_cast<int32_t>(v)) : v;
}

bool Test(const Condition& c, int index, const Machine& m) {
    const ConditionNode& n = c.nodes[static_cast<size_t>(index)];
    switch (n.kind) {
        case ConditionNode::Kind::And:
            return Test(c, n.left, m) && Test(c, n.right, m);
        case ConditionNode::Kind::Or:
            return Test(c, n.left, m) || Test(c, n.right, m);
        case ConditionNode::Kind::Compare: {
            // Both sides are signed, so the order signs are too: a value with its top bit set is
            // less than 0.
            const int64_t a = ValueOf(c, n.left, m);
            const int64_t b = ValueOf(c, n.right, m);
            switch (n.compare) {
                case Compare::Equal:
                    return a == b;
                case Compare::NotEqual:
                    return a != b;
                case Compare::Less:
                    return a < b;
                case Compare::LessOrEqual:
                    return a <= b;
                case Compare::Greater:
                    return a > b;
                case Compare::GreaterOrEqual:
                    return a >= b;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace

ConditionParse ParseCondition(std::string_view text, const ConditionTexts& texts) {
    return Parser(text, texts).Run();
}

bool Holds(const Condition& condition, const Machine& m) {
    // An empty condition holds at once, and Test is then not called with its root.
    return condition.Empty() || Test(condition, condition.root, m);
}

}  // namespace machine
