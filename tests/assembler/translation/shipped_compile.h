// A whole compilation with the tables that ship with the assembler, for tests that look at the
// bytes a line gives or the messages it reports.
#pragma once

#include <string>
#include <vector>

#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"
#include "recording_window.h"

namespace translation_test {

// The message line of every error block in the list.
inline std::vector<std::string> Messages(const std::vector<std::string>& errorList) {
    std::vector<std::string> messages;
    for (std::size_t i = 1; i < errorList.size(); ++i) {
        if (errorList[i] == "----------") messages.push_back(errorList[i - 1]);
    }
    return messages;
}

struct Compiled {
    bool success;
    std::vector<std::string> listing;
    std::vector<std::string> messages;  // the message line of every error block
};

inline Compiled CompileWithShippedTables(const std::vector<std::string>& source) {
    using namespace translation;
    TestAssembler t;
    Assembler& a = t.assembler;
    EXPECT_TRUE(LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt"));
    EXPECT_TRUE(LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt"));
    std::vector<std::string> lines;
    std::vector<std::string> notes;
    std::string error;
    EXPECT_TRUE(common::ReadTextLines(SOURCE_DIR "/data/Instr_Set.txt", lines, error));
    LoadInstructionSet(a.instructionSetTable, lines, notes);
    t.SetSource(source);
    const bool success = FullCompilation(a);
    return {success, a.CodeListing, Messages(a.ErrorList)};
}

// The bytes of listing line n, without the comment.
inline std::string Bytes(const std::vector<std::string>& listing, std::size_t n) {
    if (n >= listing.size()) return "(no line)";
    return listing[n].substr(0, listing[n].find(" #"));
}

}  // namespace translation_test
