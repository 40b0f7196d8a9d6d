#include "simulator/machine/do_op.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "simulator/machine/compressed.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/services.h"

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

int64_t SignExtend32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
int64_t Wrap(uint64_t v) {
    return static_cast<int64_t>(v);
}

// The little-endian word at pc (pc <= RamSize - 4).
uint32_t WordAt(const Machine& m, int64_t pc) {
    uint32_t word;
    std::memcpy(&word, &m.RAM[static_cast<size_t>(pc)], 4);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    return word;
}

// A fetch read: an address that is not even a 32-bit number is outside RAM too.
int64_t FetchRead(Machine& m, int64_t address, int size) {
    if (address != static_cast<int32_t>(address)) {
        if (size == 0) return 0;
        m.ErrorText = m.texts->outOfMemory;
        EndAbnormally(m);
        return 0;
    }
    return ReadMem(m, static_cast<int32_t>(address), size, ReadKind::Unsigned);
}

// The general fetch: first byte, length, the bytes, their bit text.
[[gnu::noinline, gnu::cold]] const DecodedSlot& SlowFetch(Machine& m, int64_t pc) {
    const int64_t first = FetchRead(m, pc, 1);
    std::string firstBits;
    for (char c : HexToBits(HexBytes(1, first))) {
        if (c != ' ') firstBits += c;
    }
    const int bytes = InstructionLength(BitField(firstBits, 0, 6)) / 8;
    const int64_t value = SignExtend32(FetchRead(m, pc, bytes));
    // A 16-bit word runs as its expansion when compressed code runs and its two bytes were read.
    const bool compressed = bytes == 2 && m.Rvc && m.ErrorText.empty();
    DecodedInstruction decoded =
        compressed ? DecodeCompressedInstruction(static_cast<uint16_t>(value), m.BitMode)
                   : DecodeInstruction(HexToBits(HexBytes(bytes, value)), m.BitMode);
    FillSlot(m.scratch, m.scratchText, std::move(decoded), static_cast<uint32_t>(value), m.BitMode,
             bytes);
    m.scratch.decodable = bytes == 4 || compressed;
    return m.scratch;
}

bool Is32BitWord(uint32_t word) {
    return (word & 0x3) == 0x3 && (word & 0x1C) != 0x1C;
}

[[gnu::noinline]] void Redecode(Machine& m, size_t index, uint32_t word) {
    if (IsCompressedWord(word)) {
        FillSlot(m.decodeCache[index], m.decodedTexts[index],
                 DecodeCompressedInstruction(static_cast<uint16_t>(word), m.BitMode), word,
                 m.BitMode, 2);
    } else {
        FillSlot(m.decodeCache[index], m.decodedTexts[index],
                 DecodeInstruction(WordBits(word), m.BitMode), word, m.BitMode);
    }
}

// The remembered decoding of the instruction at pc; null when pc is odd, or not inside RAM with
// four bytes to read, or its word is neither a 32-bit instruction nor, while compressed code runs,
// a 16-bit one. A 32-bit word always decodes alike in a width, so its match needs no further
// check; a compressed one is used only while compressed code runs.
inline const DecodedSlot* CachedAt(Machine& m, int64_t pc) {
    if (static_cast<uint64_t>(pc) > RamSize - 4 || (pc & 1) != 0) return nullptr;
    const uint32_t word = WordAt(m, pc);
    const auto index = static_cast<size_t>(pc / 2);
    const DecodedSlot& slot = m.decodeCache[index];
    if (slot.word == word && slot.mode == m.BitMode) [[likely]]
        return slot.length == 4 || m.Rvc ? &slot : nullptr;
    if (!Is32BitWord(word) && !(m.Rvc && IsCompressedWord(word))) return nullptr;
    Redecode(m, index, word);
    return &slot;
}

int32_t DataAddress(int64_t operand1, int64_t operand2) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(operand1) + static_cast<uint64_t>(operand2)));
}

[[gnu::noinline, gnu::cold]] void WarnOverflow(Machine& m, std::string_view mnemonic,
                                               int64_t result) {
    std::string hex = HexBytes(8, result);
    hex[hex.find('.')] = ')';
    const bool negative = (static_cast<uint64_t>(result) >> 31) & 1;
    ShowWarning(m, Fill(m.texts->overflowWarning, {mnemonic, negative ? "-" : "+", hex}));
}

[[gnu::noinline, gnu::cold]] void RefuseWidth(Machine& m, const DecodedSlot& s) {
    ShowError(m, Fill(m.texts->wideInstruction, {s.decoded->Text}));
    m.ErrorText = m.texts->wrongWidth;
}

}  // namespace

const DecodedSlot& DecodedAt(Machine& m, uint64_t pc, uint32_t word) {
    const DecodedSlot& slot = m.decodeCache[pc / 2];
    if (slot.word != word || slot.mode != m.BitMode) Redecode(m, pc / 2, word);
    return slot;
}

void FillSlot(DecodedSlot& slot, DecodedInstruction& text, DecodedInstruction decoded,
              uint32_t word, int mode, int bytes) {
    slot.word = word;
    slot.mode = static_cast<uint8_t>(mode);
    text = std::move(decoded);
    slot.decoded = &text;
    const DecodedInstruction& d = text;
    slot.decodable = true;
    slot.length = static_cast<uint8_t>(bytes);
    slot.regA = d.RegA;
    slot.regB = d.RegB;
    slot.imm = d.Imm;
    const std::string& mn = d.Mnemonic;
    slot.format = d.Format.empty() ? 0 : d.Format[0];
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
    slot.op = d.Text == "???" ? Op::Invalid : OpOf(std::string_view(mn).substr(0, length));

    // What executing it needs, worked out once.
    slot.refused = mode == 32 && slot.only64;
    slot.narrow = mode == 32 || slot.wordOp;
    slot.shiftMask = slot.narrow ? 31 : 63;
    slot.writesBack = slot.format != 'B' && slot.format != 'S';
    slot.checksOverflow = mode == 32 && (slot.op == Op::ADD || slot.op == Op::SUB);
    slot.operand1IsPc = false;
    slot.operand2IsReg = false;
    slot.source1 = slot.source2 = 0;
    slot.operand2Imm = 0;
    switch (slot.format) {
        case 'R':  // x[rs1], x[rs2]; ECALL: x10, x0
            slot.source1 = static_cast<uint8_t>(d.RegB);
            slot.source2 = static_cast<uint8_t>(d.Imm);
            slot.operand2IsReg = true;
            break;
        case 'I':
        case 'S':
            slot.source1 = static_cast<uint8_t>(d.RegB);
            slot.operand2Imm = d.Imm;
            break;
        case 'U':
            slot.operand1IsPc = true;
            // RV64I sign-extends the upper immediate from bit 31.
            slot.operand2Imm =
                mode == 64 ? static_cast<int32_t>(static_cast<uint32_t>(d.Imm << 12)) : d.Imm << 12;
            break;
        case 'B':
            slot.source1 = static_cast<uint8_t>(d.RegA);
            slot.source2 = static_cast<uint8_t>(d.RegB);
            slot.operand2IsReg = true;
            break;
        default:
            break;
    }
    if (slot.op == Op::JAL) {
        slot.operand1IsPc = true;
        slot.operand2IsReg = false;
        slot.operand2Imm = d.Imm;
    }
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
    ExecuteOn(m, m.CurrentCore);
}

void ExecuteOn(Machine& m, const int core) {
    m.ErrorText = {};
    int64_t* x = m.cores[static_cast<size_t>(core)].x;
    ExecutionRecord& r = m.record;
    const int64_t pc = m.cores[static_cast<size_t>(core)].PC;
    r.Pc = pc;

    const DecodedSlot* cached = CachedAt(m, pc);
    const DecodedSlot& s = cached ? *cached : SlowFetch(m, pc);
    r.Slot = &s;
    int64_t nextPc = pc + s.length;
    r.NextPc = nextPc;
    r.MnemonicLength = s.lengthAfterW;

    // Refused for its width, an invalid word, or a fetch that faulted.
    if (s.refused || s.op == Op::Invalid || !m.ErrorText.empty()) [[unlikely]] {
        if (s.refused) RefuseWidth(m, s);
        if (m.ErrorText.empty()) m.ErrorText = m.texts->invalidCode;
        EndAbnormally(m);
        SetPC(m, core, nextPc);
        return;
    }
    if (s.format == 'I') r.MnemonicLength = s.lengthToRun;

    // The working values live in locals and reach the record once, at the end.
    int64_t operand1 = s.operand1IsPc ? pc : x[s.source1];
    const int64_t operand2 = s.operand2IsReg ? x[s.source2] : s.operand2Imm;
    const auto u1 = static_cast<uint64_t>(operand1);
    const auto u2 = static_cast<uint64_t>(operand2);
    const unsigned shift = static_cast<unsigned>(u2 & s.shiftMask);
    int64_t result = 0;
    bool jump = false;
    bool taken = false;  // a taken branch or JAL: the PC goes to Pc + JumpOffset, even + 0
    int64_t jumpOffset = 0;
    switch (s.op) {
        case Op::ADD:
            result = Wrap(u1 + u2);
            break;
        case Op::SUB:
            result = Wrap(u1 - u2);
            break;
        case Op::SLL:
            result = Wrap(u1 << shift);
            break;
        case Op::SLT:
            result = operand1 < operand2 ? 1 : 0;
            break;
        case Op::SLTU:
            result = UnsignedLess(m, operand1, operand2) ? 1 : 0;
            break;
        case Op::XOR:
            result = Wrap(u1 ^ u2);
            break;
        case Op::OR:
            result = Wrap(u1 | u2);
            break;
        case Op::AND:
            result = Wrap(u1 & u2);
            break;
        case Op::SRL:
            // A 32-bit shift starts from the low word; the report shows Operand1 so.
            if (s.narrow) operand1 = Wrap(u1 & 0xFFFFFFFFu);
            result = Wrap(static_cast<uint64_t>(operand1) >> shift);
            break;
        case Op::SRA:
            if (s.narrow) {
                result =
                    static_cast<uint32_t>(static_cast<int32_t>(static_cast<uint32_t>(u1)) >> shift);
            } else {
                result = operand1 >> shift;
            }
            break;
        case Op::LB:
            result = ReadMem(m, DataAddress(operand1, operand2), 1, ReadKind::Signed);
            break;
        case Op::LH:
            result = ReadMem(m, DataAddress(operand1, operand2), 2, ReadKind::Signed);
            break;
        case Op::LW:
            result = ReadMem(m, DataAddress(operand1, operand2), 4, ReadKind::Signed);
            break;
        case Op::LD:
            result = ReadMem(m, DataAddress(operand1, operand2), 8, ReadKind::Signed);
            break;
        case Op::LBU:
            result = ReadMem(m, DataAddress(operand1, operand2), 1, ReadKind::Unsigned);
            break;
        case Op::LHU:
            result = ReadMem(m, DataAddress(operand1, operand2), 2, ReadKind::Unsigned);
            break;
        case Op::LWU:
            result = ReadMem(m, DataAddress(operand1, operand2), 4, ReadKind::Unsigned);
            break;
        case Op::SB:
            WriteMem(m, DataAddress(operand1, operand2), 1, result = x[s.regA]);
            break;
        case Op::SH:
            WriteMem(m, DataAddress(operand1, operand2), 2, result = x[s.regA]);
            break;
        case Op::SW:
            WriteMem(m, DataAddress(operand1, operand2), 4, result = x[s.regA]);
            break;
        case Op::SD:
            WriteMem(m, DataAddress(operand1, operand2), 8, result = x[s.regA]);
            break;
        case Op::BEQ:
            jump = true, taken = operand1 == operand2, jumpOffset = taken ? s.imm : 0;
            result = jumpOffset;
            break;
        case Op::BNE:
            jump = true, taken = operand1 != operand2, jumpOffset = taken ? s.imm : 0;
            result = jumpOffset;
            break;
        case Op::BLT:
            jump = true, taken = operand1 < operand2, jumpOffset = taken ? s.imm : 0;
            result = jumpOffset;
            break;
        case Op::BGE:
            jump = true, taken = operand1 >= operand2, jumpOffset = taken ? s.imm : 0;
            result = jumpOffset;
            break;
        case Op::BLTU:
            jump = true, taken = UnsignedLess(m, operand1, operand2);
            jumpOffset = taken ? s.imm : 0;
            result = jumpOffset;
            break;
        case Op::BGEU:
            jump = true, taken = !UnsignedLess(m, operand1, operand2);
            jumpOffset = taken ? s.imm : 0;
            result = jumpOffset;
            break;
        case Op::JAL:
            jump = true, taken = true;
            jumpOffset = s.imm;
            result = nextPc;
            break;
        case Op::JALR:
            jump = true;
            jumpOffset = Wrap((u1 + u2) & ~uint64_t{1});
            result = nextPc;
            break;
        case Op::LUI:
            result = operand2;
            break;
        case Op::AUIPC:
            result = Wrap(u1 + u2);
            break;
        case Op::ECALL:
            result = r.Result;  // left as the previous instruction had it
            if (!m.Services) {
                EndNormally(m);
            } else if (!CallService(m, core)) {
                m.WaitingForInput = true;  // runs again once input came
                nextPc = pc;
            }
            break;
        case Op::Invalid:
            break;
    }

    // Write-back.
    if (s.writesBack) {
        if (s.checksOverflow && result != SignExtend32(result))
            WarnOverflow(m, r.Mnemonic(), result);
        if (s.narrow) result = SignExtend32(result);
        if (s.regA != 0) {
            x[s.regA] = result;
            if (m.display) m.display->RegisterChanged(core, s.regA, result);
        }
    }

    // A jump to itself (offset 0) is how a program waits for the stop command.
    if (taken) nextPc = pc + jumpOffset;
    if (s.op == Op::JALR) nextPc = jumpOffset;
    r.Operand1 = operand1;
    r.Operand2 = operand2;
    r.Result = result;
    r.Jump = jump;
    r.JumpOffset = jumpOffset;
    r.NextPc = nextPc;
    SetPC(m, core, nextPc);
}

}  // namespace machine
