#include "simulator/machine/services.h"

#include <charconv>
#include <string>

#include "simulator/machine/machine.h"

namespace machine {
namespace {

constexpr int kA0 = 10;
constexpr int kA1 = 11;
constexpr int kA2 = 12;
constexpr int kA7 = 17;
constexpr int64_t kBadFileNumber = -9;  // EBADF, as Linux answers a read or write of another fd
// The longest line a read integer looks at; a longer one is not a number of 64 bits anyway.
constexpr size_t kShownNumberChars = 40;

// A register as the width sees it: the low 32 bits, sign-extended, in 32-bit mode.
int64_t Reg(const Machine& m, int core, int reg) {
    const int64_t v = m.cores[static_cast<size_t>(core)].x[reg];
    return m.BitMode == 32 ? static_cast<int32_t>(static_cast<uint32_t>(v)) : v;
}
uint64_t UReg(const Machine& m, int core, int reg) {
    const auto v = static_cast<uint64_t>(m.cores[static_cast<size_t>(core)].x[reg]);
    return m.BitMode == 32 ? (v & 0xFFFFFFFFu) : v;
}
void SetA0(Machine& m, int core, int64_t value) {
    SetValue(m, core, kA0, m.BitMode == 32 ? static_cast<int32_t>(value) : value);
}

void Fault(Machine& m, std::string text) {
    m.serviceFault = std::move(text);
    m.ErrorText = m.serviceFault;
    EndAbnormally(m);
}

void Write(Machine& m, std::string_view text, int fd) {
    if (!m.io) return;
    m.io->output.append(text);
    if (m.io->sink) m.io->sink(text, fd);
}

void Exit(Machine& m, int64_t code) {
    if (m.io) {
        m.io->exited = true;
        m.io->exitCode = code;
    }
    EndNormally(m);
}

// The input not yet read; empty without a ProgramIO.
std::string_view Unread(const Machine& m) {
    if (!m.io) return {};
    return std::string_view(m.io->input).substr(m.io->inputRead);
}
bool InputClosed(const Machine& m) {
    return !m.io || m.io->inputClosed;
}
void Consume(Machine& m, size_t bytes) {
    if (m.io) m.io->inputRead += bytes;
}

// A read needs a whole line (or the end of input) and none is there yet.
bool MustWaitForLine(const Machine& m) {
    return !InputClosed(m) && Unread(m).find('\n') == std::string_view::npos;
}

// The bytes of RAM from `address` on, `count` of them; false (a fault, as a load's) when
// they do not lie in RAM.
bool ReadBytes(Machine& m, uint64_t address, uint64_t count, std::string& out) {
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t a = address + i;
        if (a >= RamSize) {
            m.ErrorText = m.texts->outOfMemory;
            EndAbnormally(m);
            return false;
        }
        out += static_cast<char>(m.RAM[a]);
    }
    return true;
}

// Stores bytes as a store would: the ones before a fault stay written.
bool StoreBytes(Machine& m, uint64_t address, std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint64_t a = address + i;
        if (a >= RamSize) {
            m.ErrorText = m.texts->outOfMemory;
            EndAbnormally(m);
            return false;
        }
        WriteMem(m, static_cast<int32_t>(a), 1, static_cast<uint8_t>(bytes[i]));
    }
    return true;
}

std::string HexDigits(uint64_t v, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 15];
    return s;
}

std::string BinaryDigits(uint64_t v, int digits) {
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 1) s[static_cast<size_t>(i)] = (v & 1) ? '1' : '0';
    return s;
}

// A whole number in decimal, optionally signed, with blanks around it; false when the text is
// anything else or the number does not fit the width.
bool ParseInteger(std::string_view text, int width, int64_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) return false;
    return width == 64 || value == static_cast<int32_t>(value);
}

bool ReadInteger(Machine& m, int core) {
    if (MustWaitForLine(m)) return false;
    const std::string_view unread = Unread(m);
    if (unread.empty()) {
        Fault(m, std::string(m.texts->readIntegerEnd));
        return true;
    }
    const size_t newline = unread.find('\n');
    const std::string_view line = unread.substr(0, newline);
    Consume(m, newline == std::string_view::npos ? unread.size() : newline + 1);
    int64_t value = 0;
    if (!ParseInteger(line, m.BitMode, value)) {
        std::string shown(line.substr(0, kShownNumberChars));
        if (line.size() > kShownNumberChars) shown += "…";
        Fault(m, Fill(m.texts->badInteger, {shown, std::to_string(m.BitMode)}));
        return true;
    }
    SetA0(m, core, value);
    return true;
}

// RARS' read string: up to size - 1 bytes of the next line, its line end included when it fits,
// then a zero; what does not fit stays for the next read. At the end of input: an empty string.
bool ReadString(Machine& m, int core) {
    const uint64_t buffer = UReg(m, core, kA0);
    const int64_t size = Reg(m, core, kA1);
    if (size <= 0) return true;
    const std::string_view unread = Unread(m);
    const auto room = static_cast<uint64_t>(size - 1);
    if (MustWaitForLine(m) && unread.size() < room) return false;
    size_t take = unread.find('\n');
    take = take == std::string_view::npos ? unread.size() : take + 1;
    if (take > room) take = static_cast<size_t>(room);
    std::string bytes(unread.substr(0, take));
    bytes += '\0';
    if (!StoreBytes(m, buffer, bytes)) return true;
    Consume(m, take);
    return true;
}

bool ReadCharacter(Machine& m, int core) {
    const std::string_view unread = Unread(m);
    if (unread.empty()) {
        if (!InputClosed(m)) return false;
        SetA0(m, core, -1);  // end of input
        return true;
    }
    SetA0(m, core, static_cast<uint8_t>(unread.front()));
    Consume(m, 1);
    return true;
}

// Linux's read: what the next line holds (a terminal's answer), up to `count` bytes.
bool ReadFile(Machine& m, int core) {
    if (Reg(m, core, kA0) != 0) {
        SetA0(m, core, kBadFileNumber);
        return true;
    }
    const uint64_t buffer = UReg(m, core, kA1);
    const uint64_t count = UReg(m, core, kA2);
    if (count == 0) {
        SetA0(m, core, 0);
        return true;
    }
    const std::string_view unread = Unread(m);
    if (unread.empty()) {
        if (!InputClosed(m)) return false;
        SetA0(m, core, 0);  // end of input
        return true;
    }
    size_t take = unread.find('\n');
    take = take == std::string_view::npos ? unread.size() : take + 1;
    if (take > count) take = static_cast<size_t>(count);
    if (!StoreBytes(m, buffer, unread.substr(0, take))) return true;
    Consume(m, take);
    SetA0(m, core, static_cast<int64_t>(take));
    return true;
}

void WriteFile(Machine& m, int core) {
    const int64_t fd = Reg(m, core, kA0);
    if (fd != 1 && fd != 2) {
        SetA0(m, core, kBadFileNumber);
        return;
    }
    const uint64_t count = UReg(m, core, kA2);
    std::string bytes;
    if (!ReadBytes(m, UReg(m, core, kA1), count, bytes)) return;
    Write(m, bytes, static_cast<int>(fd));
    SetA0(m, core, static_cast<int64_t>(count));
}

void PrintString(Machine& m, int core) {
    std::string bytes;
    for (uint64_t a = UReg(m, core, kA0);; ++a) {
        if (a >= RamSize) {
            m.ErrorText = m.texts->outOfMemory;
            EndAbnormally(m);
            return;
        }
        if (m.RAM[a] == 0) break;
        bytes += static_cast<char>(m.RAM[a]);
    }
    Write(m, bytes, 1);
}

}  // namespace

void AddInput(ProgramIO& io, std::string_view text) {
    io.input.append(text);
}

void ClearProgramIO(ProgramIO& io) {
    io.input.clear();
    io.inputRead = 0;
    io.output.clear();
    io.exited = false;
    io.exitCode = 0;
}

int ExitStatus(const ProgramIO& io) {
    return static_cast<int>(static_cast<uint64_t>(io.exitCode) & 0xFF);
}

bool CallService(Machine& m, int core) {
    const int64_t service = Reg(m, core, kA7);
    const int width = m.BitMode;
    switch (service) {
        case 1:
            Write(m, std::to_string(Reg(m, core, kA0)), 1);
            return true;
        case 4:
            PrintString(m, core);
            return true;
        case 5:
            return ReadInteger(m, core);
        case 8:
            return ReadString(m, core);
        case 10:
            Exit(m, 0);
            return true;
        case 11:
            Write(m, std::string(1, static_cast<char>(UReg(m, core, kA0) & 0xFF)), 1);
            return true;
        case 12:
            return ReadCharacter(m, core);
        case 34:
            Write(m, "0x" + HexDigits(UReg(m, core, kA0), width / 4), 1);
            return true;
        case 35:
            Write(m, BinaryDigits(UReg(m, core, kA0), width), 1);
            return true;
        case 36:
            Write(m, std::to_string(UReg(m, core, kA0)), 1);
            return true;
        case 63:
            return ReadFile(m, core);
        case 64:
            WriteFile(m, core);
            return true;
        case 93:
            Exit(m, Reg(m, core, kA0));
            return true;
        default:
            Fault(m, Fill(m.texts->unknownService, {std::to_string(service)}));
            return true;
    }
}

}  // namespace machine
