#include "simulator/machine/do_op.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "simulator/machine/compressed.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/instructions.h"
#include "simulator/machine/operations.h"
#include "simulator/machine/services.h"

namespace machine {
namespace {

using operations::SignedWord;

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

// The general fetch: first byte, length, the bytes. Only a 32-bit word, or a 16-bit one while
// compressed code runs, can be an instruction; a word of the M extension is one only while it
// is on. A word that is none is reported as "???".
[[gnu::noinline, gnu::cold]] const DecodedSlot& SlowFetch(Machine& m, int64_t pc) {
    const int64_t first = FetchRead(m, pc, 1);
    const int bytes = InstructionBytes(static_cast<uint8_t>(first));
    const int64_t value = SignedWord(FetchRead(m, pc, bytes));
    // A 16-bit word runs as its expansion when compressed code runs and its two bytes were read.
    const bool compressed = bytes == 2 && m.Rvc && m.ErrorText.empty();
    DecodedInstruction decoded;
    if (compressed)
        decoded = DecodeCompressedInstruction(static_cast<uint16_t>(value), m.BitMode);
    else if (bytes == 4)
        decoded = DecodeWord(static_cast<uint32_t>(value), m.BitMode, m.ExtensionM);
    else
        decoded.Text = "???";
    const bool valid = decoded.Row != nullptr;
    FillSlot(m.scratch, m.scratchText, std::move(decoded), static_cast<uint32_t>(value), m.BitMode,
             bytes);
    m.scratch.decodable = (bytes == 4 || compressed) && valid;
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
        FillSlot(m.decodeCache[index], m.decodedTexts[index], DecodeWord(word, m.BitMode, true),
                 word, m.BitMode);
    }
}

// Whether a remembered decoding may run with the machine's switches: a compressed one only while
// compressed code runs, one of the M extension only while that is on.
inline bool Allowed(const Machine& m, const DecodedSlot& slot) {
    return (slot.length == 4 || m.Rvc) && (!slot.needsM || m.ExtensionM);
}

// The remembered decoding of the instruction at pc; null when pc is odd, or not inside RAM with
// four bytes to read, or its word is neither a 32-bit instruction nor, while compressed code runs,
// a 16-bit one, or the switches do not allow it (the slow fetch then finds it invalid). A word
// always decodes alike in a width (the M rows included), so its match needs no further check.
inline const DecodedSlot* CachedAt(Machine& m, int64_t pc) {
    if (static_cast<uint64_t>(pc) > RamSize - 4 || (pc & 1) != 0) return nullptr;
    const uint32_t word = WordAt(m, pc);
    const auto index = static_cast<size_t>(pc / 2);
    const DecodedSlot& slot = m.decodeCache[index];
    if (slot.word == word && slot.mode == m.BitMode) [[likely]]
        return Allowed(m, slot) ? &slot : nullptr;
    if (!Is32BitWord(word) && !(m.Rvc && IsCompressedWord(word))) return nullptr;
    Redecode(m, index, word);
    return Allowed(m, slot) ? &slot : nullptr;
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
    const InstructionRow* row = d.Row;
    slot.format = row ? row->format : 0;
    slot.only64 = row && row->only64;
    slot.wordOp = row && row->wordOp;
    slot.needsM = row && row->extension == Extension::M;
    size_t length = mn.size();
    if (slot.wordOp) --length;
    slot.lengthAfterW = static_cast<uint8_t>(length);
    if (slot.format == 'I' && length > 0 && mn[length - 1] == 'I') --length;
    slot.lengthToRun = static_cast<uint8_t>(length);
    slot.op = row ? row->op : Op::Invalid;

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

void ExecuteInstruction(Machine& m) {
    ExecuteOn(m, m.CurrentCore);
}

void ExecuteOn(Machine& m, const int core) {
    using namespace operations;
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
    int64_t result = 0;
    bool jump = false;
    bool taken = false;  // a taken branch or JAL: the PC goes to Pc + JumpOffset, even + 0
    int64_t jumpOffset = 0;
    switch (s.op) {
        // The operations of instructions.def: each kind's part of the cycle, with the arithmetic
        // written there. An Alu operation, a branch's condition: for the width they run in.
#define NARROW_OR_WIDE(...)                               \
    if (s.narrow) {                                       \
        [[maybe_unused]] constexpr bool narrow = true;    \
        __VA_ARGS__                                       \
    } else {                                              \
        [[maybe_unused]] constexpr bool narrow = false;   \
        __VA_ARGS__                                       \
    }
#define READ_Same(v) (v)
#define READ_LowWord(v) (narrow ? operations::LowWord(v) : (v))
#define ORDINARY_Alu(operand1Form, ...) \
    NARROW_OR_WIDE(operand1 = READ_##operand1Form(operand1); \
                   const int64_t A = operand1, B = operand2; result = (__VA_ARGS__);)
#define ORDINARY_AluChecked ORDINARY_Alu
#define ORDINARY_AluRegister ORDINARY_Alu
#define ORDINARY_Load(type)                                                           \
    result = ReadMem(m, DataAddress(operand1, operand2), sizeof(type),                \
                     std::is_signed_v<type> ? ReadKind::Signed : ReadKind::Unsigned); \
    if (m.watchpoints.Any()) [[unlikely]]                                             \
        NoteLoad(m, pc, DataAddress(operand1, operand2), sizeof(type), result);
#define ORDINARY_Store(type)                                                          \
    if (m.watchpoints.Any()) [[unlikely]]                                             \
        NoteStore(m, pc, DataAddress(operand1, operand2), sizeof(type), x[s.regA]);   \
    WriteMem(m, DataAddress(operand1, operand2), sizeof(type), result = x[s.regA]);
#define ORDINARY_Branch(...)                                                       \
    jump = true;                                                                   \
    NARROW_OR_WIDE(const int64_t A = operand1, B = operand2; taken = (__VA_ARGS__);) \
    jumpOffset = taken ? s.imm : 0;                                                \
    result = jumpOffset;
#define ORDINARY_Jal()       \
    jump = true, taken = true; \
    jumpOffset = s.imm;        \
    result = nextPc;
#define ORDINARY_Jalr()                                   \
    jump = true;                                          \
    jumpOffset = Wrap((u1 + u2) & ~uint64_t{1});          \
    result = nextPc;
#define ORDINARY_Lui() result = operand2;
#define ORDINARY_Auipc() result = Wrap(u1 + u2);
#define ORDINARY_Ecall()                                               \
    result = r.Result; /* left as the previous instruction had it */ \
    if (!m.Services) {                                                 \
        EndNormally(m);                                                \
    } else if (!CallService(m, core)) {                                \
        m.WaitingForInput = true; /* runs again once input came */     \
        nextPc = pc;                                                   \
    }
#define ORDINARY(name, kind, ...) \
    case Op::name: {              \
        ORDINARY_##kind(__VA_ARGS__) break; \
    }
        MACHINE_OPERATIONS(ORDINARY)
#undef ORDINARY
#undef ORDINARY_Alu
#undef ORDINARY_AluChecked
#undef ORDINARY_AluRegister
#undef ORDINARY_Load
#undef ORDINARY_Store
#undef ORDINARY_Branch
#undef ORDINARY_Jal
#undef ORDINARY_Jalr
#undef ORDINARY_Lui
#undef ORDINARY_Auipc
#undef ORDINARY_Ecall
#undef READ_Same
#undef READ_LowWord
#undef NARROW_OR_WIDE
        case Op::Invalid:
            break;
    }

    // Write-back.
    if (s.writesBack) {
        if (s.checksOverflow && result != SignedWord(result))
            WarnOverflow(m, r.Mnemonic(), result);
        if (s.narrow) result = SignedWord(result);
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
