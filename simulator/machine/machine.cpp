/*
 * Holds the basic operations on the machine's state: memory, registers, PC, core states, width and
 * language. The setters for registers, PC and state change the field first and then tell the
 * display, if there is one, so a display that looks back at the machine sees the new value. A
 * memory access outside RAM is not returned as an error: it records ErrorText and ends the core in
 * CurrentCore abnormally, so CurrentCore must name the accessing core before ReadMem or WriteMem
 * is called.
 */
#include "simulator/machine/machine.h"

#include "simulator/machine/run_loop.h"

namespace machine {

StateLook StateLookOf(CoreState state) {
    return StateLookOf(state, TextsFor(Language::Russian));
}

StateLook StateLookOf(CoreState state, const MachineTexts& texts) {
    // Indexed by the value of CoreState, in step with stateCaptions: a new state needs an entry in
    // both. The check below also catches a negative state, which becomes a huge size_t.
    static constexpr uint32_t kColours[] = {0xC0C0C0, 0xFFFF00, 0x008000, 0x00FFFF, 0x800000};
    const auto k = static_cast<size_t>(state);
    if (k >= texts.stateCaptions.size()) return {0, ""};
    // The catalog's texts are literals: each ends with a zero.
    return {kColours[k], texts.stateCaptions[k].data()};
}

// The report keeps its own reference to the texts, so both are switched together; otherwise
// messages and report would differ in language.
void SetLanguage(Machine& m, Language language) {
    m.texts = &TextsFor(language);
    m.report.SetTexts(*m.texts);
}

const char* StateName(CoreState state) {
    switch (state) {
        case CoreState::NoProgram:
            return "NoProgram";
        case CoreState::ReadyToStart:
            return "ReadyToStart";
        case CoreState::Running:
            return "Running";
        case CoreState::NormalEnd:
            return "NormalEnd";
        case CoreState::AbnormalEnd:
            return "AbnormalEnd";
    }
    return "";
}

// Without message boxes the text is dropped and the caller carries on, so showing an error does
// not stop anything by itself.
void ShowError(Machine& m, std::string_view text) {
    if (m.messages) m.messages->Error(text);
}
void ShowWarning(Machine& m, std::string_view text) {
    if (m.messages) m.messages->Warning(text);
}
void ShowPlain(Machine& m, std::string_view text) {
    if (m.messages) m.messages->Plain(text);
}

void ClearRam(Machine& m) {
    m.RAM.fill(0);
    if (m.display) m.display->MemoryChanged();
}

namespace {
bool InRam(int64_t address) {
    return address >= 0 && address < RamSize;
}
}  // namespace

// Bytes are little-endian: going downwards, each shift moves the higher bytes up. With 4096 bytes
// of RAM, 4 bytes at 4094 fail at once on 4097. A fault returns 0, which looks like a stored zero,
// so the caller must check the core's state to tell them apart.
int64_t ReadMem(Machine& m, int32_t address, int size, ReadKind kind) {
    if (size <= 0) return 0;
    uint64_t value = 0;
    // The highest address first, so an access that reaches past RAM reads nothing.
    for (int64_t a = int64_t{address} + size - 1; a >= address; --a) {
        if (!InRam(a)) {
            m.ErrorText = m.texts->outOfMemory;
            EndAbnormally(m);
            return 0;
        }
        value = (value << 8) | m.RAM[static_cast<size_t>(a)];
    }
    // Eight bytes already fill the value, and a shift by 64 would be undefined. One byte 0x80 read
    // as signed becomes -128.
    if (kind == ReadKind::Signed && size < 8) {
        const int bits = 8 * size;
        if (value & (uint64_t{1} << (bits - 1))) value |= ~uint64_t{0} << bits;
    }
    return static_cast<int64_t>(value);
}

void WriteMem(Machine& m, int32_t address, int size, int64_t value) {
    ForgetCode(m, address, size);  // before the first byte: a write past RAM stops halfway
    auto v = static_cast<uint64_t>(value);
    // Lowest byte first, so 4 bytes at 4094 store two and then fault at 4096; those two stay
    // written.
    for (int64_t a = address; a < int64_t{address} + size; ++a) {
        if (!InRam(a)) {
            m.ErrorText = m.texts->outOfMemory;
            EndAbnormally(m);
            return;
        }
        m.RAM[static_cast<size_t>(a)] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
    if (m.display) m.display->MemoryChanged();
}

int64_t GetValue(Machine& m, int core, int reg) {
    if (core < 0 || core >= CoreCount) {
        ShowPlain(m, "Internal error in GetValue(), core=" + std::to_string(core));
        return 0;
    }
    if (reg == 0) return 0;
    if (reg < 0 || reg > 31) {
        ShowPlain(m, "Internal error in GetValue(), register=" + std::to_string(reg));
        return 0;
    }
    return m.cores[static_cast<size_t>(core)].x[reg];
}

void SetValue(Machine& m, int core, int reg, int64_t value) {
    if (core < 0 || core >= CoreCount) {
        ShowPlain(m, "Internal error in SetValue(), core=" + std::to_string(core));
        return;
    }
    // Register 0 reads as zero whatever is written, so the write is dropped without telling the
    // display.
    if (reg == 0) return;
    if (reg < 0 || reg > 31) {
        ShowPlain(m, "Internal error in SetValue(), register=" + std::to_string(reg));
        return;
    }
    m.cores[static_cast<size_t>(core)].x[reg] = value;
    if (m.display) m.display->RegisterChanged(core, reg, value);
}

// Unlike SetValue, this does not check core: it must be from 0 to CoreCount - 1. The same holds
// for SetState and SetStart.
void SetPC(Machine& m, int core, int64_t value) {
    m.cores[static_cast<size_t>(core)].PC = value;
    if (m.display) m.display->PcChanged(core, value);
}

void SetState(Machine& m, int core, CoreState state) {
    m.cores[static_cast<size_t>(core)].state = state;
    if (m.display) m.display->StateChanged(core, state);
}

void SetStart(Machine& m, int core, int64_t address) {
    m.cores[static_cast<size_t>(core)].StartAddress = address;
}

void EndNormally(Machine& m) {
    SetState(m, m.CurrentCore, CoreState::NormalEnd);
}

// AbnormalFlag is set after SetState, so it is not yet set by this call while StateChanged runs.
void EndAbnormally(Machine& m) {
    SetState(m, m.CurrentCore, CoreState::AbnormalEnd);
    m.AbnormalFlag = true;
}

// Clears registers and PCs even when width is the current one, but leaves RAM, core states and
// start addresses alone. The display hears of the width first, so the zeros that follow reach it
// in the new layout.
void SetBitMode(Machine& m, int width) {
    m.BitMode = width;
    if (m.display) m.display->BitModeChanged();
    for (int core = 0; core < CoreCount; ++core) {
        for (int r = 1; r <= 31; ++r) SetValue(m, core, r, 0);
        SetPC(m, core, 0);
    }
}

}  // namespace machine
