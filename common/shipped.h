// Where the files shipped with the programs lie (the tables, the register help, the examples):
// found from the running program's own executable, never through a path fixed at build time,
// so that a build tree or an installed tree can be moved anywhere.
//
//   installed:  DIR/bin/quillet-cli          DIR/share/riscv-toolset/data/Instr_Set.txt
//   build tree: build/assembler/cli/quillet-cli   build/share/riscv-toolset/data/Instr_Set.txt
//
// A data file is looked for where the programs have always read it (the working folder, or
// ../info/ for Instr_Set.txt), and where it is not there, in the shipped data folder: a
// teacher's edited copy in the working folder wins, and a program started from anywhere still
// finds the shipped one.
#pragma once

#include <string>
#include <vector>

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

// Every folder ShippedDataFolder looks in for a program in `programFolder`, nearest first
// (none for an empty folder).
std::vector<std::string> ShippedDataCandidates(const std::string& programFolder);

// Where a data file was found, or every place that was looked in.
struct DataFileSearch {
    std::string path;                 // empty: found nowhere
    std::vector<std::string> looked;  // absolute paths, in the order they were tried
};

// The file `name` at `usual` (relative to the working folder, or absolute) when anything exists
// there (a file that then cannot be read is reported by its reader); otherwise the first of
// `shippedFolders`/`name` that is a regular file.
DataFileSearch FindDataFile(const std::string& usual, const std::string& name,
                            const std::vector<std::string>& shippedFolders);

// The message for a data file found nowhere: `lead` (the reader's own words for a missing file)
// on the first line, then the file's name and every place looked in, one a line.
std::string NotFoundMessage(const std::string& lead, const std::string& name,
                            const DataFileSearch& search);

}  // namespace common
