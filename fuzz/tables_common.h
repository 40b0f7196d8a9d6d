// What the table fuzz targets share: the shipped tables, an example program, and one whole
// translation with a table replaced by the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"

namespace fuzz {

inline std::vector<std::string> Lines(std::string_view bytes) {
    return common::SplitLines(common::DecodeText(bytes));
}

inline std::vector<std::string> ShippedFile(const std::string& relative) {
    std::vector<std::string> lines;
    std::string error;
    common::ReadTextLines(std::string(SOURCE_DIR "/") + relative, lines, error);
    return lines;
}

enum class Table { Substitution, PseudoOp, InstructionSet };

// The shipped tables, with `which` read from `bytes`, then the translation of an example
// that uses register names, pseudo-operations and most instruction formats.
inline void TranslateWith(Table which, const uint8_t* data, size_t size) {
    static const auto change = ShippedFile("data/change.txt");
    static const auto pseudo = ShippedFile("data/pseudo.txt");
    static const auto instructions = ShippedFile("data/Instr_Set.txt");
    static const auto source = [] {
        auto lines = ShippedFile("examples/pseudo.ASM");
        for (const auto& line : ShippedFile("examples/loadstore.ASM")) lines.push_back(line);
        return lines;
    }();

    const auto table = Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    translation::Assembler a;
    translation::LoadSubstitutionTable(a, which == Table::Substitution ? table : change);
    translation::LoadPseudoOpTable(a, which == Table::PseudoOp ? table : pseudo);
    std::vector<std::string> messages;
    translation::LoadInstructionSet(
        a.instructionSetTable, which == Table::InstructionSet ? table : instructions, messages);
    a.SourceText = source;
    translation::FullCompilation(a);
}

}  // namespace fuzz
