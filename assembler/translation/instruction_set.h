// The instruction set table: reading Instr_Set.txt and looking instructions up.
#pragma once

#include <string>
#include <vector>

#include "assembler/translation/common.h"
#include "assembler/translation/messages.h"

namespace translation {

// Fills the table from the lines of Instr_Set.txt, entry n from line n. Nothing is written past
// the table: lines past its capacity are refused with one message naming the capacity, and a
// line of more than nine fields leaves its entry empty (never found, number kept) with a message
// of its own. Messages, in `language`, are appended to `messages`; the caller shows them.
void LoadInstructionSet(InstructionSetTable& table, const std::vector<std::string>& lines,
                        std::vector<std::string>& messages,
                        Language language = Language::Russian);

// Number (1..count) of the first entry whose mnemonic equals `mnemonic` exactly; 0 when none.
int FindInstruction(const InstructionSetTable& table, const std::string& mnemonic);

// Entry n, 1 <= n <= count; an empty entry for any other n.
const InstructionEntry& Entry(const InstructionSetTable& table, int n);

// 4 when the last two characters of the entry's field 9 are "11", otherwise 2.
int EntryByteLength(const InstructionSetTable& table, int n);

}  // namespace translation
