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

}  // namespace

std::string MessageText(Language language, MessageId id) {
    if (id < 1 || id > MessageCount) return {};
    return Messages[2 * (id - 1) + (language == Language::Russian ? 1 : 0)];
}

int LineNumberValue(const std::string& lineNumber) {
    if (!IsDecimal(lineNumber, true)) return -1;
    bool negative = lineNumber[0] == '-';
    int64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < lineNumber.size(); ++i) {
        value = value * 10 + (lineNumber[i] - '0');
        if (value > INT32_MAX) return -1;
    }
    return static_cast<int>(negative ? -value : value);
}

void ReportError(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                 MessageId id) {
    SourceWindow& window = *assembler.window;
    assembler.ErrorFlag = true;
    int n = LineNumberValue(lineNumber);
    if (assembler.FirstErrorLine == -1) assembler.FirstErrorLine = n;

    std::string message = MessageText(assembler.language, id);
    std::size_t at = message.find('@');
    if (at != std::string::npos) message.replace(at, 1, "\"" + piece + "\"");
    assembler.LastErrorText =
        "Ошибка в строке " + lineNumber + ":\\" + window.SourceLine(n) + "\\" + message;

    std::size_t start = 0;
    while (true) {
        std::size_t slash = assembler.LastErrorText.find('\\', start);
        std::string line = assembler.LastErrorText.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        assembler.ErrorList.push_back(line);
        window.AppendErrorLine(line);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    assembler.ErrorList.push_back("----------");
    window.AppendErrorLine("----------");

    window.EnableErrorLineCommand(true);
    window.GoToLine(assembler.FirstErrorLine);
}

}  // namespace translation
