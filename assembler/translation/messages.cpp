/*
 * Holds the translation's texts in two languages and turns a reported error into a block of lines.
 * ReportError takes a numbered message and ReportText a text by TextId; both pass the finished
 * pattern to one helper, which puts in the offending piece, updates the error state of the
 * Assembler and writes the block to both ErrorList and the source window. The two tables order
 * their languages differently, so each lookup has its own index rule.
 */
#include "assembler/translation/messages.h"

#include <cstdint>

#include "assembler/translation/assembler.h"

namespace translation {

namespace {

// English, then Russian, message after message.
const char* const Messages[2 * MessageCount] = {
    "operation @ not found",
    "операция @ не найдена",
    "Error in operation mnemonics",
    "Ошибки в мнемонике операций",
    "Error in operands",
    "Ошибки в операндах",
    "invalid register name @",
    "недопустимое имя регистра @",
    "invalid const: @",
    "недопустимая const: @",
    "incorrect branch to @",
    "неправильный переход на @",
    "no @ found",
    "не найдено: @",
    "@ operands expected",
    "ожидалось @ операнда",
    "label @ already defined",
    "метка @ уже определена",
};

// Russian, then English, text after text, in the order of TextId.
constexpr std::string_view Texts[static_cast<int>(TextId::Count)][2] = {
    {"Ошибка в строке ", "Error in line "},
    {"Ошибок нет", "No errors"},
    {"имя регистра", "register name"},
    {"File not found", "File not found"},
    {"VocSize is too small!", "change.txt: the table is full; the lines after it are skipped"},
    {"PseudoSize is too small!", "pseudo.txt: the table is full; the lines after it are skipped"},
    {"pseudo.txt, строка %1: после \"@\" должна стоять цифра 1, 2 или 3; строка пропущена",
     "pseudo.txt, line %1: \"@\" must be followed by the digit 1, 2 or 3; line skipped"},
    {"pseudo.txt: пропущено еще строк с той же ошибкой: %1",
     "pseudo.txt: more lines skipped for the same error: %1"},
    {"Instr_Set.txt: пропущено еще строк с лишними полями: %1",
     "Instr_Set.txt: more lines skipped for too many fields: %1"},
    {"Instr_Set.txt: таблица команд вмещает %1 строк; строки с %2 по %3 (%4) не прочитаны",
     "Instr_Set.txt: the instruction table holds %1 lines; lines %2 to %3 (%4) are not read"},
    {"Instr_Set.txt, строка %1: %2 полей, строка команды вмещает не более %3; строка пропущена",
     "Instr_Set.txt, line %1: %2 fields, an instruction line holds at most %3; line skipped"},
    {"НАЙТИ", "FIND"},
    {"ЗАМЕНИТЬ", "REPLACE"},
    {"ПСЕВ.ОП.", "PSEUDO-OP"},
    {"ТЕКСТ", "TEXT"},
    {"ПРАВИЛО", "RULE"},
    {"Нечего сохранять!", "Nothing to save!"},
    {"неизвестная директива @", "unknown directive @"},
    {"недопустимые данные: @", "invalid data: @"},
    {"@ только для 64-битной машины", "@ is for the 64-bit machine only"},
    {"таблица .equ вмещает %1 имен: @", "the .equ table holds %1 names: @"},
    {"Внимание: код и данные занимают %1 байт, больше памяти симулятора (%2 байт); файл кода "
     "записан, но целиком в симулятор не загрузится",
     "Warning: the code and data take %1 bytes, more than the simulator's memory (%2 bytes); "
     "the code file is written, but it will not load whole into the simulator"},
};

}  // namespace

// The view points into string literals, so it stays valid for the whole run. Count and values
// outside the enum give an empty view instead of reading past the table.
std::string_view Text(Language language, TextId id) {
    const int k = static_cast<int>(id);
    if (k < 0 || k >= static_cast<int>(TextId::Count)) return {};
    return Texts[k][language == Language::Russian ? 0 : 1];
}

// One left-to-right pass: an inserted value is not searched for markers again. A marker without a
// value stays as written, so "%1>%2" with the single value "5" gives "5>%2". Only one digit is
// read, so "%10" is value 1 followed by "0".
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < values.size()) {
                out += values.begin()[k];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string MessageText(Language language, MessageId id) {
    if (id < 1 || id > MessageCount) return {};
    // Ids start at 1 and each message takes two entries, English first: id 2 in Russian is entry 2
    // * 1 + 1 = 3.
    return Messages[2 * (id - 1) + (language == Language::Russian ? 1 : 0)];
}

int LineNumberValue(const std::string& lineNumber) {
    if (!IsDecimal(lineNumber, true)) return -1;
    bool negative = lineNumber[0] == '-';
    int64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < lineNumber.size(); ++i) {
        value = value * 10 + (lineNumber[i] - '0');
        // Checked after every digit, so the next multiplication by ten starts from at most
        // INT32_MAX and cannot overflow 64 bits. The sign is applied later, so -2147483648 is
        // refused too.
        if (value > INT32_MAX) return -1;
    }
    return static_cast<int>(negative ? -value : value);
}

namespace {

void ReportMessage(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                   std::string message) {
    SourceWindow& window = *assembler.window;
    assembler.ErrorFlag = true;
    int n = LineNumberValue(lineNumber);
    // -1 means no error line is known yet. An unreadable line number also gives -1 and so leaves
    // the place to the next error.
    if (assembler.FirstErrorLine == -1) assembler.FirstErrorLine = n;

    std::size_t at = message.find('@');
    // Only the first "@" is replaced, so one inside the piece itself survives. A message without
    // "@" drops the piece.
    if (at != std::string::npos) message.replace(at, 1, "\"" + piece + "\"");
    const std::string heading =
        std::string(Text(assembler.language, TextId::ErrorInLine)) + lineNumber + ":";
    const std::string source = window.SourceLine(n);
    // The operand readers take a non-empty LastErrorText as the sign that the current line has
    // failed, and stop reading it. A later report overwrites the text, while ErrorList keeps every
    // block.
    assembler.LastErrorText = heading + "\\" + source + "\\" + message;

    // The block's lines: the text cut at every backslash, a source line's own ones too.
    std::size_t start = 0;
    // A source line A\B gives four entries: the heading, "A", "B" and the message. The piece after
    // the last backslash is added before the loop ends.
    while (true) {
        const std::size_t slash = assembler.LastErrorText.find('\\', start);
        const std::string line = assembler.LastErrorText.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        assembler.ErrorList.push_back(line);
        window.AppendErrorLine(line);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    assembler.ErrorList.push_back("----------");
    window.AppendErrorLine("----------");

    window.EnableErrorLineCommand(true);
    // Goes to the first error, not the one just reported, so later errors don't move the editor
    // away from it.
    window.GoToLine(assembler.FirstErrorLine);
}

}  // namespace

// An id outside 1..9 still sets the error state and writes a block, with an empty message line.
void ReportError(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                 MessageId id) {
    ReportMessage(assembler, piece, lineNumber, MessageText(assembler.language, id));
}

void ReportText(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                TextId id) {
    // %1 is filled with the .equ table's capacity whatever the id, so only texts where %1 has that
    // meaning, or that have no %1, belong here. Filling comes before the piece is put in, so a
    // "%1" in the source text is left alone.
    ReportMessage(assembler, piece, lineNumber,
                  FillText(Text(assembler.language, id), {std::to_string(EquTable::EquSize)}));
}

}  // namespace translation
