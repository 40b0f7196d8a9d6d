#include "assembler/translation/instruction_set.h"

namespace translation {

void LoadInstructionSet(InstructionSetTable& table, const std::vector<std::string>& lines,
                        std::vector<std::string>& messages) {
    (void)lines;
    (void)messages;
    table.count = 0;  // to be written
}

int FindInstruction(const InstructionSetTable& table, const std::string& mnemonic) {
    for (int n = 1; n <= table.count; ++n) {
        if (table.entries[n - 1].mnemonic == mnemonic) return n;
    }
    return 0;
}

const InstructionEntry& Entry(const InstructionSetTable& table, int n) {
    return table.entries[n - 1];
}

int EntryByteLength(const InstructionSetTable& table, int n) {
    const std::string& f9 = table.entries[n - 1].layout6;
    return f9.size() >= 2 && f9.compare(f9.size() - 2, 2, "11") == 0 ? 4 : 2;
}

}  // namespace translation
