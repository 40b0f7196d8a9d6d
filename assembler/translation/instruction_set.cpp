#include "assembler/translation/instruction_set.h"

#include <array>

namespace translation {

namespace {

constexpr int FieldsPerLine = 9;
// Lines of too many fields named one by one; the rest are counted in one further message.
constexpr int LongLinesNamed = 10;

// Cuts `line` at the first `marker`: returns what follows it and leaves what precedes it.
std::string CutAfter(std::string& line, const std::string& marker) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    std::string rest = line.substr(at + marker.size());
    line.erase(at);
    return rest;
}

// Splits at every "#"; the text after the last "#" is a field only when it is not empty.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) fields.push_back(text.substr(start));
    return fields;
}

const InstructionEntry& EmptyEntry() {
    static const InstructionEntry empty;
    return empty;
}

}  // namespace

void LoadInstructionSet(InstructionSetTable& table, const std::vector<std::string>& lines,
                        std::vector<std::string>& messages, Language language) {
    table.count = 0;
    int longLines = 0;
    const auto countLongLines = [&] {
        if (longLines > LongLinesNamed) {
            messages.push_back(FillText(Text(language, TextId::InstrSetMoreLong),
                                        {std::to_string(longLines - LongLinesNamed)}));
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        if (table.count == InstructionSetTable::Capacity) {
            countLongLines();
            const std::size_t refused = lines.size() - i;
            messages.push_back(
                FillText(Text(language, TextId::InstrSetFull),
                         {std::to_string(InstructionSetTable::Capacity), std::to_string(lineNumber),
                          std::to_string(lines.size()), std::to_string(refused)}));
            return;
        }
        InstructionEntry& entry = table.entries[table.count];
        table.count += 1;
        entry = InstructionEntry{};

        std::string rest = lines[i];
        entry.note = CutAfter(rest, "@@");
        entry.comment = CutAfter(rest, "//");
        std::string packed;
        packed.reserve(rest.size());
        for (char c : rest) {
            if (c != ' ') packed += c;
        }
        const std::vector<std::string> fields = SplitFields(packed);
        if (fields.size() > FieldsPerLine) {
            // The entry keeps its number (so later entries still match their lines) but stays
            // empty: a mnemonic with an unreadable layout must not be found.
            if (++longLines > LongLinesNamed) continue;
            messages.push_back(FillText(Text(language, TextId::InstrSetLongLine),
                                        {std::to_string(lineNumber), std::to_string(fields.size()),
                                         std::to_string(FieldsPerLine)}));
            continue;
        }
        std::array<std::string*, FieldsPerLine> slots = {
            &entry.subset,  &entry.mnemonic, &entry.format,  &entry.layout1, &entry.layout2,
            &entry.layout3, &entry.layout4,  &entry.layout5, &entry.layout6};
        for (std::size_t f = 0; f < fields.size(); ++f) *slots[f] = fields[f];
    }
    countLongLines();
}

int FindInstruction(const InstructionSetTable& table, const std::string& mnemonic) {
    if (mnemonic.empty()) return 0;
    for (int n = 1; n <= table.count; ++n) {
        const std::string& name = table.entries[n - 1].mnemonic;
        if (name.size() == mnemonic.size() && name[0] == mnemonic[0] && name == mnemonic) return n;
    }
    return 0;
}

const InstructionEntry& Entry(const InstructionSetTable& table, int n) {
    if (n < 1 || n > table.count) return EmptyEntry();
    return table.entries[n - 1];
}

int EntryByteLength(const InstructionSetTable& table, int n) {
    const std::string& f9 = Entry(table, n).layout6;
    return f9.size() >= 2 && f9.compare(f9.size() - 2, 2, "11") == 0 ? 4 : 2;
}

}  // namespace translation
