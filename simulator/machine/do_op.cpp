#include "simulator/machine/do_op.h"

#include <string_view>

#include "simulator/machine/hex.h"

namespace machine {
namespace {

struct OpName {
    std::string_view name;
    Op op;
};
// Mnemonics as they run, once a W form's "W" and format I's final "I" are dropped.
constexpr OpName kOps[] = {
    {"ADD", Op::ADD},   {"SUB", Op::SUB},   {"SLL", Op::SLL},     {"SLT", Op::SLT},
    {"SLTU", Op::SLTU}, {"XOR", Op::XOR},   {"SRL", Op::SRL},     {"SRA", Op::SRA},
    {"OR", Op::OR},     {"AND", Op::AND},   {"LB", Op::LB},       {"LH", Op::LH},
    {"LW", Op::LW},     {"LD", Op::LD},     {"LBU", Op::LBU},     {"LHU", Op::LHU},
    {"LWU", Op::LWU},   {"SB", Op::SB},     {"SH", Op::SH},       {"SW", Op::SW},
    {"SD", Op::SD},     {"BEQ", Op::BEQ},   {"BNE", Op::BNE},     {"BLT", Op::BLT},
    {"BGE", Op::BGE},   {"BLTU", Op::BLTU}, {"BGEU", Op::BGEU},   {"JAL", Op::JAL},
    {"JALR", Op::JALR}, {"LUI", Op::LUI},   {"AUIPC", Op::AUIPC}, {"ECALL", Op::ECALL},
};

Op OpOf(std::string_view mnemonic) {
    for (const auto& entry : kOps) {
        if (entry.name == mnemonic) return entry.op;
    }
    return Op::Invalid;
}

int64_t SignExtend32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
int64_t Wrap(uint64_t v) { return static_cast<int64_t>(v); }

uint32_t WordAt(const Machine& m, int64_t pc) {
    const auto* p = &m.RAM[static_cast<size_t>(pc)];
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A fetch read: an address that is not even a 32-bit number is outside RAM too.
int64_t FetchRead(Machine& m, int64_t address, int size) {
    if (address != static_cast<int32_t>(address)) {
        if (size == 0) return 0;
        m.ErrorText = kOutOfMemory;
        EndAbnormally(m);
        return 0;
    }
    return ReadMem(m, static_cast<int32_t>(address), size, ReadKind::Unsigned);
}

// The general fetch: first byte, length, the bytes, their bit text.
const DecodedSlot& SlowFetch(Machine& m, ExecutionRecord& r) {
    const int64_t first = FetchRead(m, r.Pc, 1);
    std::string firstBits;
    for (char c : HexToBits(HexBytes(1, first))) {
        if (c != ' ') firstBits += c;
    }
    const int bytes = InstructionLength(BitField(firstBits, 0, 6)) / 8;
    r.NextPc = r.Pc + bytes;
    const int64_t value = SignExtend32(FetchRead(m, r.Pc, bytes));
    DecodedInstruction decoded = DecodeInstruction(HexToBits(HexBytes(bytes, value)), m.BitMode);
    r.Word = static_cast<uint32_t>(value);
    r.Valid32 = bytes == 4;
    r.DecodeMode = static_cast<uint8_t>(m.BitMode);
    FillSlot(m.scratch, std::move(decoded), r.Word, m.BitMode);
    return m.scratch;
}

const DecodedSlot& Fetch(Machine& m, ExecutionRecord& r) {
    const int64_t pc = r.Pc;
    if (pc >= 0 && pc <= RamSize - 4) {
        const uint32_t word = WordAt(m, pc);
        if ((word & 0x3) == 0x3 && (word & 0x1C) != 0x1C) {  // a 32-bit instruction
            r.NextPc = pc + 4;
            r.Word = word;
            r.Valid32 = true;
            r.DecodeMode = static_cast<uint8_t>(m.BitMode);
            DecodedSlot& slot = m.decodeCache[static_cast<size_t>(pc)];
            if (slot.word != word || slot.mode != m.BitMode) {
                FillSlot(slot, DecodeInstruction(WordBits(word), m.BitMode), word, m.BitMode);
            }
            return slot;
        }
    }
    return SlowFetch(m, r);
}

int64_t Load(Machine& m, int32_t address, int size, ReadKind kind) {
    if (address >= 0 && address <= RamSize - size) {
        uint64_t v = 0;
        for (int k = size - 1; k >= 0; --k) v = (v << 8) | m.RAM[static_cast<size_t>(address + k)];
        if (kind == ReadKind::Signed && size < 8) {
            const int bits = 8 * size;
            if (v & (uint64_t{1} << (bits - 1))) v |= ~uint64_t{0} << bits;
        }
        return Wrap(v);
    }
    return ReadMem(m, address, size, kind);
}

void Store(Machine& m, int32_t address, int size, int64_t value) {
    if (address >= 0 && address <= RamSize - size && !m.display) {
        auto v = static_cast<uint64_t>(value);
        for (int k = 0; k < size; ++k, v >>= 8) m.RAM[static_cast<size_t>(address + k)] = static_cast<uint8_t>(v);
        return;
    }
    WriteMem(m, address, size, value);
}

int32_t DataAddress(int64_t operand1, int64_t operand2) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(operand1) +
                                                      static_cast<uint64_t>(operand2)));
}

std::string OverflowWarning(std::string_view mnemonic, int64_t result) {
    std::string hex = HexBytes(8, result);
    hex[hex.find('.')] = ')';
    const bool negative = (static_cast<uint64_t>(result) >> 31) & 1;
    return std::string("Внимание!\n") + "В инструкции " + std::string(mnemonic) + " получено\n" +
           "некорректное (для режима 32 бита) \"" + (negative ? "-" : "+") + "\" число:\n" + "(" +
           hex;
}

}  // namespace

void FillSlot(DecodedSlot& slot, DecodedInstruction decoded, uint32_t word, int mode) {
    slot.word = word;
    slot.mode = static_cast<uint8_t>(mode);
    slot.decoded = std::move(decoded);
    const std::string& mn = slot.decoded.Mnemonic;
    slot.format = slot.decoded.Format.empty() ? 0 : slot.decoded.Format[0];
    slot.only64 = mn == "SD" || mn == "LD" || mn == "LWU";
    slot.wordOp = !mn.empty() && mn.back() == 'W' && mn != "SW" && mn != "LW";
    size_t length = mn.size();
    if (slot.wordOp) {
        slot.only64 = true;
        --length;
    }
    slot.lengthAfterW = static_cast<uint8_t>(length);
    if (slot.format == 'I' && length > 0 && mn[length - 1] == 'I') --length;
    slot.lengthToRun = static_cast<uint8_t>(length);
    slot.op = slot.decoded.Text == "???" ? Op::Invalid : OpOf(std::string_view(mn).substr(0, length));
}

bool UnsignedLess(const Machine& m, int64_t a, int64_t b) {
    auto ua = static_cast<uint64_t>(a);
    auto ub = static_cast<uint64_t>(b);
    if (m.BitMode == 32) {
        ua &= 0xFFFFFFFFu;
        ub &= 0xFFFFFFFFu;
    }
    return ua < ub;
}

void ExecuteInstruction(Machine& m) {
    m.ErrorText = {};
    const int core = m.CurrentCore;
    int64_t* x = m.cores[static_cast<size_t>(core)].x;
    ExecutionRecord& r = m.record;
    r.Pc = GetPC(m, core);

    const DecodedSlot& s = Fetch(m, r);
    const DecodedInstruction& d = s.decoded;
    r.Format = d.Format;
    r.Text = d.Text;
    r.RegA = d.RegA;
    r.RegB = d.RegB;
    r.Imm = d.Imm;
    r.Mnemonic = std::string_view(d.Mnemonic).substr(0, s.lengthAfterW);
    r.WordOp = s.wordOp;
    r.Only64 = s.only64;

    if (m.BitMode == 32 && r.Only64) {
        ShowError(m, "64-битная инструкция в 32-битном режиме\n" + d.Text);
        m.ErrorText = kWrongWidth;
    }
    if (s.op == Op::Invalid || !m.ErrorText.empty()) {
        if (m.ErrorText.empty()) m.ErrorText = kInvalidCode;
        EndAbnormally(m);
        SetPC(m, core, r.NextPc);
        return;
    }

    // Operands, by format.
    switch (s.format) {
        case 'R': r.Operand1 = x[r.RegB], r.Operand2 = x[r.Imm]; break;
        case 'I':
            r.Operand1 = x[r.RegB], r.Operand2 = r.Imm;
            r.Mnemonic = r.Mnemonic.substr(0, s.lengthToRun);
            break;
        case 'U':
            r.Operand1 = r.Pc;
            // RV64I sign-extends the upper immediate from bit 31.
            r.Operand2 = m.BitMode == 64 ? SignExtend32(r.Imm << 12) : r.Imm << 12;
            break;
        case 'S': r.Operand1 = x[r.RegB], r.Operand2 = r.Imm; break;
        case 'B': r.Operand1 = x[r.RegA], r.Operand2 = x[r.RegB]; break;
        default: break;
    }
    if (s.op == Op::JAL) r.Operand1 = r.Pc, r.Operand2 = r.Imm;

    // The operation.
    const bool narrow = m.BitMode == 32 || r.WordOp;
    const int shiftMask = narrow ? 31 : 63;
    const auto op1 = static_cast<uint64_t>(r.Operand1);
    const auto op2 = static_cast<uint64_t>(r.Operand2);
    r.Jump = false;
    r.JumpOffset = 0;
    switch (s.op) {
        case Op::ADD: r.Result = Wrap(op1 + op2); break;
        case Op::SUB: r.Result = Wrap(op1 - op2); break;
        case Op::SLL: r.Result = Wrap(op1 << (op2 & shiftMask)); break;
        case Op::SLT: r.Result = r.Operand1 < r.Operand2 ? 1 : 0; break;
        case Op::SLTU: r.Result = UnsignedLess(m, r.Operand1, r.Operand2) ? 1 : 0; break;
        case Op::XOR: r.Result = Wrap(op1 ^ op2); break;
        case Op::OR: r.Result = Wrap(op1 | op2); break;
        case Op::AND: r.Result = Wrap(op1 & op2); break;
        case Op::SRL:
            if (narrow) r.Operand1 = Wrap(op1 & 0xFFFFFFFFu);
            r.Result = Wrap(static_cast<uint64_t>(r.Operand1) >> (op2 & shiftMask));
            break;
        case Op::SRA:
            if (narrow) {
                const auto low = static_cast<int32_t>(static_cast<uint32_t>(op1));
                r.Result = static_cast<uint32_t>(low >> (op2 & shiftMask));
            } else {
                r.Result = r.Operand1 >> (op2 & shiftMask);
            }
            break;
        case Op::LB: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 1, ReadKind::Signed); break;
        case Op::LH: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 2, ReadKind::Signed); break;
        case Op::LW: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 4, ReadKind::Signed); break;
        case Op::LD: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 8, ReadKind::Signed); break;
        case Op::LBU: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 1, ReadKind::Unsigned); break;
        case Op::LHU: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 2, ReadKind::Unsigned); break;
        case Op::LWU: r.Result = Load(m, DataAddress(r.Operand1, r.Operand2), 4, ReadKind::Unsigned); break;
        case Op::SB:
        case Op::SH:
        case Op::SW:
        case Op::SD: {
            const int size = s.op == Op::SB ? 1 : s.op == Op::SH ? 2 : s.op == Op::SW ? 4 : 8;
            r.Result = x[r.RegA];
            Store(m, DataAddress(r.Operand1, r.Operand2), size, r.Result);
            break;
        }
        case Op::BEQ:
        case Op::BNE:
        case Op::BLT:
        case Op::BGE:
        case Op::BLTU:
        case Op::BGEU: {
            bool taken = false;
            switch (s.op) {
                case Op::BEQ: taken = r.Operand1 == r.Operand2; break;
                case Op::BNE: taken = r.Operand1 != r.Operand2; break;
                case Op::BLT: taken = r.Operand1 < r.Operand2; break;
                case Op::BGE: taken = r.Operand1 >= r.Operand2; break;
                case Op::BLTU: taken = UnsignedLess(m, r.Operand1, r.Operand2); break;
                default: taken = !UnsignedLess(m, r.Operand1, r.Operand2); break;
            }
            r.Jump = true;
            if (taken) r.JumpOffset = r.Imm;
            r.Result = r.JumpOffset;
            break;
        }
        case Op::JAL:
            r.Jump = true;
            r.JumpOffset = r.Imm;
            r.Result = r.NextPc;
            break;
        case Op::JALR:
            r.Jump = true;
            r.JumpOffset = Wrap((op1 + op2) & ~uint64_t{1});
            r.Result = r.NextPc;
            break;
        case Op::LUI: r.Result = r.Operand2; break;
        case Op::AUIPC: r.Result = Wrap(op1 + op2); break;
        case Op::ECALL: EndNormally(m); break;
        case Op::Invalid: break;
    }

    // Write-back.
    if (s.format != 'B' && s.format != 'S') {
        if (m.BitMode == 32 && (s.op == Op::ADD || s.op == Op::SUB) &&
            r.Result != SignExtend32(r.Result)) {
            ShowWarning(m, OverflowWarning(r.Mnemonic, r.Result));
        }
        if (narrow) r.Result = SignExtend32(r.Result);
        if (r.RegA != 0) {
            x[r.RegA] = r.Result;
            if (m.display) m.display->RegisterChanged(core, r.RegA, r.Result);
        }
    }

    if (r.JumpOffset != 0) r.NextPc = r.Pc + r.JumpOffset;
    if (s.op == Op::JALR) r.NextPc = r.JumpOffset;
    SetPC(m, core, r.NextPc);
}

}  // namespace machine
