// The simulated machine's state: RAM, cores with their registers, PC, state and start
// address, the width BitMode, the working variables the executor and run control share,
// and the operations through which every other module reads and changes that state.
// Every change shows through the display hooks (hooks.h) when a display is attached.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "simulator/machine/breakpoints.h"
#include "simulator/machine/decode.h"
#include "simulator/machine/fast_slot.h"
#include "simulator/machine/hooks.h"
#include "simulator/machine/report.h"
#include "simulator/machine/services.h"
#include "simulator/machine/stops.h"
#include "simulator/machine/texts.h"
#include "simulator/machine/watchpoints.h"

namespace machine {

constexpr int RamSize = 4096;
static_assert(RamSize == kBreakpointBytes && RamSize == kWatchMapBytes);
constexpr int CoreCount = 1;
constexpr int MaxCores = 5;
constexpr int LargestWidth = 64;
static_assert(CoreCount >= 1 && CoreCount <= MaxCores);

enum class CoreState : int {
    NoProgram = 0,
    ReadyToStart = 1,
    Running = 2,
    NormalEnd = 3,
    AbnormalEnd = 4
};

struct StateLook {
    uint32_t rgb;
    const char* caption;
};
// Colour of the state circle and its caption in the core state help window (Russian, or
// the captions of `texts`).
StateLook StateLookOf(CoreState state);
StateLook StateLookOf(CoreState state, const MachineTexts& texts);
const char* StateName(CoreState state);  // "NoProgram", "ReadyToStart", ...

enum class ReadKind { Signed, Unsigned };

// Fault texts of ErrorText in Russian, the default language (texts.h holds every language's).
inline constexpr std::string_view kOutOfMemory = "out of memory!";
inline constexpr std::string_view kWrongWidth = "неверная разрядность инструкции";
inline constexpr std::string_view kInvalidCode = "неверный код инструкции";

struct Core {
    int64_t x[32] = {};  // x[0] stays 0
    int64_t PC = 0;
    CoreState state = CoreState::NoProgram;
    int64_t StartAddress = -1;
};

// A decoded instruction remembered per even RAM address; valid while the word and BitMode
// match (a compressed one, whose word holds the next two bytes too, only while Rvc is on).
// 64 bytes, so that the few slots a loop uses lie close together.
// Everything that depends only on the word and the width is worked out once, here, so
// that executing it again costs as little as possible. Hot fields come first.
struct alignas(64) DecodedSlot {
    uint32_t word = 0;
    uint8_t mode = 0;  // BitMode it was decoded with; 0: empty
    Op op = Op::Invalid;
    char format = 0;              // first letter of the format; 0 when invalid
    bool wordOp = false;          // a W form: a 32-bit operation of RV64I
    bool only64 = false;          // exists only in RV64I
    bool needsM = false;          // runs only while ExtensionM is on
    bool refused = false;         // only64 in 32-bit mode
    bool decodable = false;       // `word` decodes again to this: a 32-bit instruction, or a
                                  // compressed one (in the low half) fetched with Rvc on
    uint8_t length = 4;           // bytes the fetch took: the PC moves on by this many
    bool narrow = false;          // results are cut to 32 bits: 32-bit mode or a W form
    bool writesBack = false;      // every format but B and S writes rd
    bool checksOverflow = false;  // ADD or SUB in 32-bit mode
    bool operand1IsPc = false;    // U and JAL take the PC as Operand1
    bool operand2IsReg = false;   // R and B take Operand2 from a register
    uint8_t source1 = 0;          // register of Operand1
    uint8_t source2 = 0;          // register of Operand2
    uint8_t shiftMask = 31;
    uint8_t lengthAfterW = 0;  // mnemonic length once a W form's final "W" is dropped
    uint8_t lengthToRun = 0;   // ... and once format I's final "I" is dropped
    int32_t regA = 0;
    int32_t regB = 0;
    int64_t imm = 0;
    int64_t operand2Imm = 0;  // Operand2 when it is not a register (Imm, or Imm x 4096 for U)
    const DecodedInstruction* decoded = nullptr;  // the decoder's record, kept beside the slots
};

// The working values of the instruction being executed; kept until the next one.
// The decoder's record is read through `Slot`, which stays valid until the next fetch.
struct ExecutionRecord {
    int64_t Pc = 0;
    int64_t NextPc = 0;
    const DecodedSlot* Slot = nullptr;
    uint8_t MnemonicLength = 0;  // the mnemonic as it runs is the decoder's, shortened
    int64_t Operand1 = 0;
    int64_t Operand2 = 0;
    int64_t Result = 0;
    bool Jump = false;
    int64_t JumpOffset = 0;

    std::string_view Format() const { return Slot ? std::string_view(Slot->decoded->Format) : ""; }
    std::string_view Text() const { return Slot ? std::string_view(Slot->decoded->Text) : ""; }
    int RegA() const { return Slot ? Slot->regA : 0; }
    int RegB() const { return Slot ? Slot->regB : 0; }
    int64_t Imm() const { return Slot ? Slot->imm : 0; }
    bool WordOp() const { return Slot && Slot->wordOp; }
    bool Only64() const { return Slot && Slot->only64; }
    // The decoder's mnemonic, shortened on the way (ADDIW runs as ADD).
    std::string_view Mnemonic() const {
        return Slot ? std::string_view(Slot->decoded->Mnemonic).substr(0, MnemonicLength) : "";
    }
};

struct Machine {
    // Touched every cycle.
    std::array<Core, CoreCount> cores{};
    int BitMode = 32;
    // Compressed code runs: a 16-bit instruction (C.ADDI, C.LW, ...) executes as the base
    // instruction it stands for, and the PC moves on by 2. Off, every 16-bit instruction is
    // "неверный код инструкции". May be switched at any time; it takes effect at the next fetch.
    bool Rvc = false;
    // Multiply and divide run (RV32M, RV64M: the rows of extension M in instructions.def). Off,
    // each of them is "неверный код инструкции". May be switched at any time; it takes effect at
    // the next fetch.
    bool ExtensionM = false;
    // ECALL services (services.h): ECALL asks for the service a7 names, and ResetPC points sp
    // at the end of RAM. Off, ECALL ends the program normally.
    bool Services = false;
    // A service read found no input yet: the run stopped on the ECALL, which runs again when the
    // run goes on (services.h). Cleared at the start of every run and cycle.
    bool WaitingForInput = false;
    int CurrentCore = 0;
    std::string_view ErrorText;
    bool AbnormalFlag = false;
    bool ClearFlag = true;
    std::array<bool, CoreCount> ReportFlag = [] {
        std::array<bool, CoreCount> flags{};
        flags.fill(true);
        return flags;
    }();
    ExecutionRecord record;
    ExecutionReport report;
    // The texts of the chosen language (SetLanguage); Russian unless a front end chooses.
    const MachineTexts* texts = &TextsFor(Language::Russian);

    // Seams; null means nobody is watching.
    MachineDisplay* display = nullptr;
    MessageBoxes* messages = nullptr;
    EventPump* events = nullptr;
    // The program's input and output for the services; null: no input, the output is lost.
    ProgramIO* io = nullptr;
    // The text of a service's fault, which ErrorText then points at.
    std::string serviceFault;
    // The history for step back; null: none is kept (history.h).
    CycleHistory* history = nullptr;

    // A run stops before the instruction at a breakpoint; AtBreakpoint says the last run
    // stopped so (the core stays ReadyToStart or Running).
    Breakpoints breakpoints;
    bool AtBreakpoint = false;
    // "пауза": set during a run (by a command between two stretches), the run returns after
    // the instruction it is at, the cores still ReadyToStart or Running; Paused says the last
    // run ended so.
    bool PauseRequested = false;
    bool Paused = false;
    // The stops checked as the run goes (stops.h): watched ranges, breakpoints with a condition
    // or a hit count, conditions without an address. With a condition set the run goes cycle
    // by cycle through the ordinary cycle; with watchpoints alone the fast loop looks up loads
    // and stores in their maps; with none the fast loop never looks at them.
    Watchpoints watchpoints;
    ConditionalBreaks conditions;
    // Why the last run stopped before its end (a breakpoint too); why is None otherwise.
    StopReason stop;

    // The fast loop's handlers, one slot per even RAM address and one more, always empty, where
    // a run off the end of RAM stops. `codeMap` marks the bytes the words of filled slots
    // hold; `filledSlots` lists the slots ever filled since the table was last emptied.
    std::array<FastSlot, RamSize / 2 + 1> fastSlots{};
    std::array<uint32_t, RamSize / 2 + 1> fastWords{};  // the word each slot was decoded from
    std::array<bool, RamSize / 2> fastListed{};         // the slot is in filledSlots
    // Which source register of each slot its handler takes from the previous instruction's
    // result (run_loop.h, Forward).
    std::array<Forward, RamSize / 2 + 1> fastForward{};
    std::array<uint8_t, RamSize> codeMap{};
    std::array<uint16_t, RamSize / 2> filledSlots{};
    int filledCount = 0;
    // RAM as the last run left it: a run whose RAM is still so skips looking at every slot.
    std::array<uint8_t, RamSize> ramAfterRun{};
    const void* const* fastCode = nullptr;  // the code of each handler, once the loop ran
    // The same for the loop that also notes what a display must be told: its code of each
    // handler, and of each slot's handler (a slot's own `code` is the other loop's).
    const void* const* notingCode = nullptr;
    std::array<const void*, RamSize / 2 + 1> notingSlotCode{};
    int fastSlotsMode = 0;  // the BitMode they were worked out for, plus 1 with Rvc, plus 2 with
                            // ExtensionM; 0: none yet
    uint32_t fastSlotsBreakpoints = 0;  // the breakpoints' Version they were worked out for

    // Decode once, execute many: one slot per even RAM address, the texts beside them.
    std::array<DecodedSlot, RamSize / 2> decodeCache{};
    std::array<uint8_t, RamSize> RAM{};
    std::array<DecodedInstruction, RamSize / 2> decodedTexts{};
    // What the fetch decoded without remembering it (odd addresses, 16-bit words, the end of RAM).
    DecodedSlot scratch;
    DecodedInstruction scratchText;

    Machine() = default;
    Machine(const Machine&) = delete;  // the slots point at the texts beside them
    Machine& operator=(const Machine&) = delete;
};

inline int CellSize(const Machine& m) {
    return m.BitMode / 8;
}

void ClearRam(Machine& m);
int64_t ReadMem(Machine& m, int32_t address, int size, ReadKind kind);
void WriteMem(Machine& m, int32_t address, int size, int64_t value);
int64_t GetValue(Machine& m, int core, int reg);
void SetValue(Machine& m, int core, int reg, int64_t value);
inline int64_t GetPC(const Machine& m, int core) {
    return m.cores[core].PC;
}
void SetPC(Machine& m, int core, int64_t value);
void SetState(Machine& m, int core, CoreState state);
void SetStart(Machine& m, int core, int64_t address);
void EndNormally(Machine& m);
void EndAbnormally(Machine& m);
void SetBitMode(Machine& m, int width);
// Chooses the language of the machine's texts: report, faults, messages and state captions.
void SetLanguage(Machine& m, Language language);

// Message boxes through the seam (nothing happens without one).
void ShowError(Machine& m, std::string_view text);
void ShowWarning(Machine& m, std::string_view text);
void ShowPlain(Machine& m, std::string_view text);

}  // namespace machine
