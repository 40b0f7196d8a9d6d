// A teacher's checks file (TOML): how every submission is run and what its run must leave.
//
//   [program]                      all optional: rv64, rvc, m, services, max_cycles, input
//   [[check]]                      name, and one of: register (+ equals), memory (+ bytes,
//                                  halves, words, dwords or string), output, state,
//                                  cycles_at_most
//   [[case]]                       name, input, and its own [[case.check]] tables: the same
//                                  program run once more with that input
//
// The checks outside any [[case]] judge one run with [program]'s input; each [[case]] is a
// run of its own. A file the reader refuses gets a message naming the line, and nothing runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/texts.h"

namespace headless {

enum class CheckKind { Register, Memory, Output, State, CyclesAtMost };

inline constexpr int kPcRegister = 32;  // Check::reg of "pc"

struct Check {
    std::string name;
    CheckKind kind = CheckKind::Register;
    int line = 0;                   // where its table starts in the checks file
    int reg = 0;                    // Register: 0..31, or kPcRegister
    std::vector<int64_t> accepted;  // Register: any of these values (compared in the width)
    int32_t address = 0;            // Memory: the first byte
    int unit = 1;                   // Memory: bytes per value (1, 2, 4, 8); 0 for a string
    std::vector<int64_t> values;    // Memory: the values from `address` on
    std::string text;               // Memory: the string (a zero byte after it); Output; State
    uint64_t cycles = 0;            // CyclesAtMost
};

// One run of the submission and the checks that judge it.
struct CheckedRun {
    std::string name;  // the [[case]]'s name; empty for the checks outside any case
    std::string input;
    std::vector<Check> checks;
};

struct ProgramSettings {
    bool rv64 = false;
    bool rvc = false;
    bool m = false;
    bool services = false;
    uint64_t maxCycles = 100000;
    std::string input;
};

struct ChecksFile {
    ProgramSettings program;
    std::vector<CheckedRun> runs;
};

// Limits that keep a checks file from turning into work without end.
inline constexpr std::uintmax_t kMaxChecksFileBytes = 1u << 20;
inline constexpr size_t kMaxChecks = 1000;  // over every run
inline constexpr size_t kMaxCases = 100;
inline constexpr uint64_t kMaxCyclesLimit = uint64_t{1} << 40;

// Reads the checks file at `path`. False with a message naming the file and the line.
bool ReadChecksFile(const std::string& path, ChecksFile& checks, std::string& error,
                    machine::Language language);

// The same for a text already read; `source` names it in the messages.
bool ParseChecks(std::string_view text, const std::string& source, ChecksFile& checks,
                 std::string& error, machine::Language language);

// "x10", "a0", "pc" (either case) to a register number or kPcRegister; -1 for anything else.
int RegisterNumber(std::string_view name);

}  // namespace headless
