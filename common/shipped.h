// Where the files shipped with the programs lie (the tables, the register help, the examples):
// found from the running program's own executable, never through a path fixed at build time,
// so that a build tree or an installed tree can be moved anywhere.
//
//   installed:  DIR/bin/quillet-cli          DIR/share/riscv-toolset/data/Instr_Set.txt
//   build tree: build/assembler/cli/quillet-cli   build/share/riscv-toolset/data/Instr_Set.txt
#pragma once

#include <string>

namespace common {

// The shipped folders, below an ancestor of the program's folder.
inline constexpr const char* kShippedData = "share/riscv-toolset/data";
inline constexpr const char* kShippedExamples = "share/riscv-toolset/examples";

// The folder of the running program's executable (from /proc/self/exe); empty when unknown.
std::string ExecutableFolder();

// The shipped data folder for a program in `programFolder`: kShippedData below the nearest of
// the program's folder's parent and grandparent that holds `probe` there. Empty when neither
// does.
std::string ShippedDataFolder(const std::string& programFolder, const std::string& probe);

}  // namespace common
