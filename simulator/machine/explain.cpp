/*
 * Turns an instruction word into the texts of a teaching view. Explain tells compressed words from
 * 32-bit ones, cuts the bits into fields by one of the constant layouts, then decodes the word, or
 * the 32-bit expansion of a compressed one, and has Meaning build the sentence from the decoded
 * row. Fields are added before validity is settled, so a word that decodes to nothing still shows
 * its bits. ExplanationLines then sets a finished Explanation in columns. No state is kept between
 * calls; the wording comes from the ExplainTexts passed in.
 */
#include "simulator/machine/explain.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "simulator/machine/compressed.h"
#include "simulator/machine/decode.h"
#include "simulator/machine/disassemble.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/instructions.h"

namespace machine {
namespace {

// One field of a layout. `high` and `low` are inclusive positions in the word, whereas the numbers
// inside a label such as imm[11:5] are bits of the immediate.
struct FieldSpec {
    const char* name;
    int high, low;
};

// The layouts of the 32-bit formats, from the highest bits down.
constexpr FieldSpec kR[] = {{"funct7", 31, 25}, {"rs2", 24, 20}, {"rs1", 19, 15},
                            {"funct3", 14, 12}, {"rd", 11, 7},   {"opcode", 6, 0}};
constexpr FieldSpec kI[] = {
    {"imm[11:0]", 31, 20}, {"rs1", 19, 15}, {"funct3", 14, 12}, {"rd", 11, 7}, {"opcode", 6, 0}};
constexpr FieldSpec kShift5[] = {{"funct7", 31, 25}, {"shamt", 24, 20}, {"rs1", 19, 15},
                                 {"funct3", 14, 12}, {"rd", 11, 7},     {"opcode", 6, 0}};
// Here the shift amount takes bit 25 too, which kShift5 counts to funct7. A shift by 40 (101000)
// reads as shamt 40 in this layout; kShift5 would show 8.
constexpr FieldSpec kShift6[] = {{"funct6", 31, 26}, {"shamt", 25, 20}, {"rs1", 19, 15},
                                 {"funct3", 14, 12}, {"rd", 11, 7},     {"opcode", 6, 0}};
constexpr FieldSpec kSystem[] = {
    {"funct12", 31, 20}, {"rs1", 19, 15}, {"funct3", 14, 12}, {"rd", 11, 7}, {"opcode", 6, 0}};
constexpr FieldSpec kS[] = {{"imm[11:5]", 31, 25}, {"rs2", 24, 20},     {"rs1", 19, 15},
                            {"funct3", 14, 12},    {"imm[4:0]", 11, 7}, {"opcode", 6, 0}};
// The pieces are shown as they lie in the word, not joined: an offset of -8 appears as 127 in the
// upper piece (1111111) and 25 in the lower one (11001). The joined number is given separately, as
// the Explanation's immediate.
constexpr FieldSpec kB[] = {{"imm[12|10:5]", 31, 25}, {"rs2", 24, 20},         {"rs1", 19, 15},
                            {"funct3", 14, 12},       {"imm[4:1|11]", 11, 7}, {"opcode", 6, 0}};
constexpr FieldSpec kU[] = {{"imm[31:12]", 31, 12}, {"rd", 11, 7}, {"opcode", 6, 0}};
// The order in the label matters to a reader: an offset of 8 is 4 in imm[10:1], with nine more
// bits below it, so this field's value is 2048.
constexpr FieldSpec kJ[] = {{"imm[20|10:1|11|19:12]", 31, 12}, {"rd", 11, 7}, {"opcode", 6, 0}};

// The layouts of the compressed formats.
constexpr FieldSpec kCR[] = {{"funct4", 15, 12}, {"rd/rs1", 11, 7}, {"rs2", 6, 2}, {"op", 1, 0}};
// Two entries are named imm because the immediate lies on both sides of the register. The halfword
// 0x02A9 (C.ADDI) gives the values 0, 0, 5, 10 and 1.
constexpr FieldSpec kCI[] = {
    {"funct3", 15, 13}, {"imm", 12, 12}, {"rd/rs1", 11, 7}, {"imm", 6, 2}, {"op", 1, 0}};
constexpr FieldSpec kCSS[] = {{"funct3", 15, 13}, {"imm", 12, 7}, {"rs2", 6, 2}, {"op", 1, 0}};
// A primed register has three bits and counts from x8, so a field value of 2 means x10. The value
// shown stays the raw 2.
constexpr FieldSpec kCIW[] = {{"funct3", 15, 13}, {"imm", 12, 5}, {"rd'", 4, 2}, {"op", 1, 0}};
constexpr FieldSpec kCL[] = {{"funct3", 15, 13}, {"imm", 12, 10}, {"rs1'", 9, 7},
                             {"imm", 6, 5},      {"rd'", 4, 2},   {"op", 1, 0}};
constexpr FieldSpec kCS[] = {{"funct3", 15, 13}, {"imm", 12, 10}, {"rs1'", 9, 7},
                             {"imm", 6, 5},      {"rs2'", 4, 2},  {"op", 1, 0}};
constexpr FieldSpec kCA[] = {
    {"funct6", 15, 10}, {"rd'/rs1'", 9, 7}, {"funct2", 6, 5}, {"rs2'", 4, 2}, {"op", 1, 0}};
constexpr FieldSpec kCBranch[] = {
    {"funct3", 15, 13}, {"offset", 12, 10}, {"rs1'", 9, 7}, {"offset", 6, 2}, {"op", 1, 0}};
constexpr FieldSpec kCBImmediate[] = {{"funct3", 15, 13}, {"imm", 12, 12}, {"funct2", 11, 10},
                                      {"rd'/rs1'", 9, 7}, {"imm", 6, 2},   {"op", 1, 0}};
constexpr FieldSpec kCJ[] = {{"funct3", 15, 13}, {"jump target", 12, 2}, {"op", 1, 0}};
constexpr FieldSpec kCUnknown[] = {{"funct3", 15, 13}, {"bits", 12, 2}, {"op", 1, 0}};

// The array's length is deduced from the layout, so a layout can gain or lose entries without a
// count to keep in step. Fields come out in the layout's order.
template <size_t n>
void AddFields(Explanation& e, uint32_t word, const FieldSpec (&specs)[n]) {
    for (const FieldSpec& spec : specs) {
        ExplainedField f;
        f.name = spec.name;
        f.high = spec.high;
        f.low = spec.low;
        for (int bit = spec.high; bit >= spec.low; --bit) f.bits += ((word >> bit) & 1) ? '1' : '0';
        // The raw bits as an unsigned number: a 12-bit immediate of -8 gives 4088 here. The mask
        // is built in 64 bits, so that even a field of 32 bits would not shift by the full width
        // of the type.
        f.value = (word >> spec.low) & ((uint64_t{1} << (spec.high - spec.low + 1)) - 1);
        e.fields.push_back(std::move(f));
    }
}

// Picks the layout by mnemonic, because instructions with the same funct3 and op can differ in
// format. An empty mnemonic means that the halfword is not to be read as a known instruction; its
// middle bits then stay one unnamed group.
void AddCompressedFields(Explanation& e, uint16_t half, std::string_view mnemonic) {
    const auto is = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            if (mnemonic == name) return true;
        }
        return false;
    };
    // The names are compared exactly, so they must match the decoder's spelling. A mnemonic
    // missing from these lists falls through to kCI: a new instruction of another format has to be
    // added here.
    if (is({"C.JR", "C.JALR", "C.MV", "C.ADD", "C.EBREAK"}))
        AddFields(e, half, kCR);
    else if (is({"C.SWSP", "C.SDSP"}))
        AddFields(e, half, kCSS);
    else if (is({"C.ADDI4SPN"}))
        AddFields(e, half, kCIW);
    else if (is({"C.LW", "C.LD"}))
        AddFields(e, half, kCL);
    else if (is({"C.SW", "C.SD"}))
        AddFields(e, half, kCS);
    else if (is({"C.SUB", "C.XOR", "C.OR", "C.AND", "C.SUBW", "C.ADDW"}))
        AddFields(e, half, kCA);
    else if (is({"C.BEQZ", "C.BNEZ"}))
        AddFields(e, half, kCBranch);
    else if (is({"C.SRLI", "C.SRAI", "C.ANDI"}))
        AddFields(e, half, kCBImmediate);
    else if (is({"C.J", "C.JAL"}))
        AddFields(e, half, kCJ);
    else if (!mnemonic.empty())
        AddFields(e, half, kCI);
    else
        AddFields(e, half, kCUnknown);
}

// Without a row there is no format to go by, and the bits are shown in the R layout.
void AddBaseFields(Explanation& e, uint32_t word, const InstructionRow* row, int bitMode) {
    if (!row) return AddFields(e, word, kR);
    // The register and immediate shifts share their Op, so the format is needed to tell them
    // apart; only the immediate ones have a shamt field.
    const bool shift = row->format == 'I' &&
                       (row->op == Op::SLL || row->op == Op::SRL || row->op == Op::SRA);
    switch (row->format) {
        case 'I':
            // Both conditions are needed for six bits of shift amount: the row must allow them and
            // the machine must be in 64-bit mode.
            if (shift) return row->shamt6 && bitMode == 64 ? AddFields(e, word, kShift6)
                                                           : AddFields(e, word, kShift5);
            return AddFields(e, word, kI);
        case 'S':
            return AddFields(e, word, kS);
        case 'B':
            return AddFields(e, word, kB);
        case 'U':
            return AddFields(e, word, kU);
        case 'J':
            return AddFields(e, word, kJ);
        default:
            return row->op == Op::ECALL ? AddFields(e, word, kSystem) : AddFields(e, word, kR);
    }
}

// The bytes a load or a store moves, and whether a load extends them with zeros.
int AccessBytes(Op op) {
    // The cases are generated from the operation list, so a load or store added there is covered
    // here without an edit.
    switch (op) {
// Passes each operation on to the macro of its kind. __VA_OPT__ puts in the comma only when the
// operation has further arguments, such as a load's type.
#define BYTES_OF(name, kind, ...) BYTES_##kind(name __VA_OPT__(, ) __VA_ARGS__)
#define BYTES_Load(name, type) \
    case Op::name:             \
        return sizeof(type);
// An alias, not a copy: it expands to whatever BYTES_Load means at the point of use, so the
// redefinition further down changes the stores' cases as well.
#define BYTES_Store BYTES_Load
// The kinds from here on move no memory; they expand to nothing and end in the default case.
#define BYTES_Alu(...)
#define BYTES_AluChecked(...)
#define BYTES_AluRegister(...)
#define BYTES_Branch(...)
#define BYTES_Jal(...)
#define BYTES_Jalr(...)
#define BYTES_Lui(...)
#define BYTES_Auipc(...)
#define BYTES_Ecall(...)
        MACHINE_OPERATIONS(BYTES_OF)
        default:
            return 0;
    }
}
// Reuses the macros above with only BYTES_Load replaced, which is why they are not undefined until
// after this function. Stores get cases too, but Meaning asks only about loads.
bool ZeroExtends(Op op) {
    switch (op) {
#undef BYTES_Load
#define BYTES_Load(name, type) \
    case Op::name:             \
        return std::is_unsigned_v<type>;
        MACHINE_OPERATIONS(BYTES_OF)
        default:
            return false;
    }
#undef BYTES_OF
#undef BYTES_Load
#undef BYTES_Store
#undef BYTES_Alu
#undef BYTES_AluChecked
#undef BYTES_AluRegister
#undef BYTES_Branch
#undef BYTES_Jal
#undef BYTES_Jalr
#undef BYTES_Lui
#undef BYTES_Auipc
#undef BYTES_Ecall
}

// A trailing u marks the unsigned comparisons, as in Formula. The views returned point at literals
// and stay valid after the call.
std::string_view BranchCondition(Op op) {
    switch (op) {
        case Op::BEQ:
            return "=";
        case Op::BNE:
            return "≠";
        case Op::BLT:
            return "<";
        case Op::BGE:
            return "≥";
        case Op::BLTU:
            return "<u";
        case Op::BGEU:
            return "≥u";
        default:
            return "?";
    }
}

std::string X(int r) {
    return "x" + std::to_string(r);
}

std::string Signed(int64_t v) {  // "+ 10", "- 8"
    // The negation is done in unsigned arithmetic, since the lowest int64_t has no positive
    // counterpart; -8 still gives "- 8".
    return v < 0 ? "- " + std::to_string(-static_cast<uint64_t>(v)) : "+ " + std::to_string(v);
}

// What an operation on two values gives, as a formula of a and b.
std::string Formula(Op op, const std::string& a, const std::string& b, const ExplainTexts& t) {
    // `a` and `b` are already written out as registers or numbers, so one case serves the register
    // and the immediate form of an operation. An operation with no case gives an empty text.
    switch (op) {
        case Op::ADD:
            return a + " + " + b;
        case Op::SUB:
            return a + " - " + b;
        case Op::SLL:
            return a + " << " + b;
        case Op::SLT:
            return "(" + a + " < " + b + ") ? 1 : 0";
        case Op::SLTU:
            return "(" + a + " <u " + b + ") ? 1 : 0";
        case Op::XOR:
            return a + " ^ " + b;
        case Op::SRL:
            return a + " >>u " + b;
        case Op::SRA:
            return a + " >>s " + b;
        case Op::OR:
            return a + " | " + b;
        case Op::AND:
            return a + " & " + b;
        case Op::MUL:
            return a + " × " + b;
        case Op::MULH:
            return Fill(t.multiplyHigh, {a, b, t.signedSigned});
        case Op::MULHSU:
            return Fill(t.multiplyHigh, {a, b, t.signedUnsigned});
        case Op::MULHU:
            return Fill(t.multiplyHigh, {a, b, t.unsignedUnsigned});
        case Op::DIV:
            return Fill(t.divide, {a, b});
        case Op::DIVU:
            return Fill(t.divide, {a, b}) + std::string(t.unsignedNote);
        case Op::REM:
            return Fill(t.remainder, {a, b});
        case Op::REMU:
            return Fill(t.remainder, {a, b}) + std::string(t.unsignedNote);
        default:
            return {};
    }
}

std::string Hex(int64_t address) {
    // At least four digits: 0xF8 is written 0x00F8. An address below zero comes out as 16 digits
    // of two's complement.
    return "0x" + HexMin(address, 4);
}

// The sentence of what the decoded instruction does.
std::string Meaning(const DecodedInstruction& d, int64_t pc, const ExplainTexts& t) {
    // The caller must have checked that Row is not null.
    const InstructionRow& row = *d.Row;
    // The decoder's registers by format: R rd, rs1 (RegA, RegB) and rs2 (Imm); I rd, rs1, imm;
    // S rs2, rs1, imm; B rs1, rs2, offset; U and J rd, imm.
    switch (row.kind()) {
        case OperationKind::Alu:
        case OperationKind::AluChecked:
        case OperationKind::AluRegister: {
            // In an R row Imm holds the number of rs2, not a value. Since X never gives an empty
            // text, an empty `b` can stand for the immediate form below.
            const std::string b = row.format == 'R' ? X(static_cast<int>(d.Imm)) : "";
            std::string text;
            // Adding an immediate is written with its sign, so that -8 reads "x5 := x5 - 8" and
            // not "x5 := x5 + -8".
            if (row.format == 'I' && row.op == Op::ADD)
                text = X(d.RegA) + " := " + X(d.RegB) + " " + Signed(d.Imm);
            else
                text = X(d.RegA) + " := " +
                       Formula(row.op, X(d.RegB), b.empty() ? std::to_string(d.Imm) : b, t);
            if (row.wordOp) text += t.wordForm;
            return text;
        }
        case OperationKind::Load: {
            const auto bytes = std::to_string(AccessBytes(row.op));
            const std::string address = X(d.RegB) + " " + Signed(d.Imm);
            return Fill(ZeroExtends(row.op) ? t.loadUnsigned : t.load, {X(d.RegA), address, bytes});
        }
        case OperationKind::Store:
            // A store names its registers the other way round from a load: RegA is the value
            // stored, RegB the base of the address.
            return Fill(t.store, {X(d.RegB) + " " + Signed(d.Imm), X(d.RegA),
                                  std::to_string(AccessBytes(row.op))});
        case OperationKind::Branch: {
            const std::string condition =
                X(d.RegA) + " " + std::string(BranchCondition(row.op)) + " " + X(d.RegB);
            // Without a known address the target is left empty and only the offset is told. From
            // 0x100 an offset of -8 gives 0x00F8.
            const std::string target = pc >= 0 ? Fill(t.target, {Hex(pc + d.Imm)}) : "";
            return Fill(t.branch, {condition, Signed(d.Imm), target});
        }
        case OperationKind::Jal: {
            const std::string target = pc >= 0 ? Fill(t.target, {Hex(pc + d.Imm)}) : "";
            return Fill(t.jump, {X(d.RegA), "PC " + Signed(d.Imm) + target});
        }
        case OperationKind::Jalr:
            // The target depends on a register's value at run time, so no address can be given
            // even when pc is known. The mask shows that the lowest bit is cleared.
            return Fill(t.jump, {X(d.RegA), "(" + X(d.RegB) + " " + Signed(d.Imm) + ") & ~1"});
        case OperationKind::Lui:
            return X(d.RegA) + " := " + std::to_string(d.Imm) + " << 12";
        case OperationKind::Auipc:
            return X(d.RegA) + " := PC + (" + std::to_string(d.Imm) + " << 12)";
        case OperationKind::Ecall:
            return std::string(t.ecall);
        default:
            return {};
    }
}

}  // namespace

Explanation Explain(uint32_t word, const ExplainSwitches& s, const ExplainTexts& t) {
    Explanation e;
    const bool compressed = IsCompressedWord(word);
    DecodedInstruction d;
    if (compressed) {
        const auto half = static_cast<uint16_t>(word);
        e.length = 16;
        const CompressedInstruction c = DecodeCompressed(half, s.bitMode);
        // With compressed instructions off, the mnemonic is withheld, so the bits are not labelled
        // as fields of an instruction that would not run.
        AddCompressedFields(e, half, s.rvc ? c.Mnemonic : std::string_view());
        if (!s.rvc || c.Mnemonic.empty()) {
            e.assembly = "???";
            e.meaning.emplace_back(t.invalid);
            return e;
        }
        e.assembly = Disassemble(word, s.bitMode);
        // Meaning works from the 32-bit expansion, whereas the assembly keeps the compressed form.
        // If the expansion has no row, the common check after both branches marks the word
        // invalid.
        d = DecodeWord(c.Expansion, s.bitMode);
        if (d.Row) {
            // The operand form decides here: the expansion can have an immediate that the
            // compressed instruction does not write, as C.JR expands to a JALR with offset 0.
            e.hasImmediate = c.Operands != CompressedOperands::None &&
                             c.Operands != CompressedOperands::Reg &&
                             c.Operands != CompressedOperands::RegReg;
            e.immediate = c.Imm;
            e.meaning.push_back(Fill(t.compressed, {Disassemble(c.Expansion, s.bitMode)}));
        }
    } else {
        // The low byte tells the instruction's length. Anything but 4 bytes gets no row, and so
        // the plain R layout.
        const InstructionRow* row = InstructionBytes(static_cast<uint8_t>(word)) == 4
                                        ? FindRow(word, s.bitMode, true)
                                        : nullptr;
        AddBaseFields(e, word, row, s.bitMode);
        d = DecodeWord(word, s.bitMode, true);
        e.assembly = d.Row ? Disassemble(word, s.bitMode, RegisterNames::Numbers, true) : "???";
        // An R row is left out because its Imm is the number of rs2, which would be shown as if it
        // were an immediate.
        if (d.Row && d.Row->format != 'R') {
            e.hasImmediate = true;
            e.immediate = d.Imm;
        }
    }
    if (!d.Row) {
        e.meaning.emplace_back(t.invalid);
        return e;
    }
    e.valid = true;
    // Goes in at the front, because a compressed word has already added the sentence about its
    // base instruction.
    e.meaning.insert(e.meaning.begin(), Meaning(d, s.pc, t));
    if (d.Row->only64 && s.bitMode == 32) e.meaning.emplace_back(t.only64);
    // The assembly and meaning are kept although the word is marked invalid, so the view can say
    // what it would do with the extension on. Callers must go by `valid`, not by an empty meaning.
    if (d.Row->extension == Extension::M && !s.extensionM) {
        e.valid = false;
        e.meaning.emplace_back(t.needsM);
    }
    return e;
}

std::vector<std::string> ExplanationLines(const Explanation& e, const ExplainTexts& t) {
    std::vector<std::string> lines;
    lines.push_back(e.assembly);
    // A first pass finds the widths, which the padding below relies on: no name or bit text is
    // longer than its column, so the subtractions cannot wrap.
    size_t nameWidth = 0, bitsWidth = 0;
    for (const ExplainedField& f : e.fields) {
        nameWidth = std::max(nameWidth, f.name.size());
        bitsWidth = std::max(bitsWidth, f.bits.size());
    }
    for (const ExplainedField& f : e.fields) {
        std::string range = std::to_string(f.high) + ".." + std::to_string(f.low);
        // The range is set to the right in six places, the length of "31..25"; "6..0" gets two
        // blanks before it. The min keeps the unsigned subtraction from wrapping on a longer
        // range.
        std::string line = "  " + f.name + std::string(nameWidth - f.name.size(), ' ') + "  " +
                           std::string(6 - std::min<size_t>(6, range.size()), ' ') + range +
                           "  " + f.bits + std::string(bitsWidth - f.bits.size(), ' ') + "  " +
                           std::to_string(f.value);
        lines.push_back(std::move(line));
    }
    if (e.hasImmediate) lines.push_back("  " + Fill(t.immediate, {std::to_string(e.immediate)}));
    for (const std::string& sentence : e.meaning) lines.push_back("  " + sentence);
    return lines;
}

}  // namespace machine
