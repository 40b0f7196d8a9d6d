// Any bytes as the assembler's input: up to four parts separated by NUL bytes — the source,
// then change.txt, pseudo.txt and Instr_Set.txt (the shipped tables stand in for parts that are
// missing). The full compilation must end without a crash, a hang or a write outside a table.
// The source reaches the directives and data too (sections, strings, expressions, alignment);
// an input of odd length is translated for the 64-bit machine, so .dword is laid out as well.
// When the translation succeeds, the listing's addresses only grow and stay within reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"

namespace {

std::vector<std::string> Lines(std::string_view bytes) {
    return common::SplitLines(common::DecodeText(bytes));
}

std::vector<std::string> Shipped(const char* name) {
    std::vector<std::string> lines;
    std::string error;
    common::ReadTextLines(std::string(SOURCE_DIR "/data/") + name, lines, error);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto change = Shipped("change.txt");
    static const auto pseudo = Shipped("pseudo.txt");
    static const auto instructions = Shipped("Instr_Set.txt");

    std::vector<std::string_view> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (parts.size() < 3) {
        const size_t nul = rest.find('\0');
        if (nul == std::string_view::npos) break;
        parts.push_back(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    parts.push_back(rest);

    translation::Assembler a;
    translation::LoadSubstitutionTable(a, parts.size() > 1 ? Lines(parts[1]) : change);
    translation::LoadPseudoOpTable(a, parts.size() > 2 ? Lines(parts[2]) : pseudo);
    std::vector<std::string> messages;
    translation::LoadInstructionSet(a.instructionSetTable,
                                    parts.size() > 3 ? Lines(parts[3]) : instructions, messages);
    a.SourceText = Lines(parts[0]);
    a.bitMode = size % 2 == 1 ? 64 : 32;
    if (translation::FullCompilation(a)) {
        long last = -1;
        for (const std::string& line : a.CodeListing) {
            const size_t at = line.rfind("PC=");
            if (at == std::string::npos) continue;
            const long pc = std::stol(line.substr(at + 3));
            if (pc <= last || pc > 1L << 20) __builtin_trap();
            last = pc;
        }
    }
    return 0;
}
