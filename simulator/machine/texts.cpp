#include "simulator/machine/texts.h"

namespace machine {

namespace {

constexpr MachineTexts kRussian = {
    .reportTitle = "Отчет о выполнении инструкций",
    .instruction = "инструкция",
    .operand1 = "операнд1",
    .operand2 = "операнд2",
    .result = "результат",
    .jumpTo = "переход на адрес",
    .noJump = "переход не происходит",
    .coreFault = "##### ядро %1: ",
    .reportDropped = "... начало отчёта удалено (строк: %1)",
    .outOfMemory = "out of memory!",
    .wrongWidth = "неверная разрядность инструкции",
    .invalidCode = "неверный код инструкции",
    .stateCaptions = {"нет программы", "готово к старту", "выполняет программу",
                      "нормальное завершение", "аварийное завершение"},
    .noProgram = "Нет программы!",
    .overflowWarning =
        "Внимание!\nВ инструкции %1 получено\n"
        "некорректное (для режима 32 бита) \"%2\" число:\n(%3",
    .wideInstruction = "64-битная инструкция в 32-битном режиме\n%1",
    .unknownService = "ECALL: нет сервиса с номером %1 (a7)",
    .readIntegerEnd = "ECALL, ввод целого: ввод кончился",
    .badInteger = "ECALL, ввод целого: \"%1\" не целое число из %2 бит",
    .noCoresLeft = "Не хватило ядер для программы!",
    .doesNotFit = "Программа не помещается в ОЗУ (%1 байт): загрузка остановлена на строке %2.",
    .fileTooLarge = "%1: файл слишком велик (байт: %2); файл кода может занимать не больше %3 МБ.",
    .tooManyLines = "%1: слишком много строк (%2); файл кода может содержать не больше %3 строк.",
    .lineTooLong = "%1: строка %2 длиннее %3 символов.",
    .notACodeLine = "%1: строка %2 не является строкой кода: \"%3\".",
    .codeFileHint =
        "В файле кода (.COD) бывают только строки байтов (например 00 31 81 B3 # Line 5; PC=8), "
        "комментарии (#...) и пустые строки. Такой файл пишет ассемблер: переведите в нём "
        "программу (.ASM) и сохраните код (\"сохранить .COD...\", Ctrl+S).",
    .lineCut = "… (символов в строке: %1)",
};

constexpr MachineTexts kEnglish = {
    .reportTitle = "Instruction execution report",
    .instruction = "instruction",
    .operand1 = "operand1",
    .operand2 = "operand2",
    .result = "result",
    .jumpTo = "jump to address",
    .noJump = "no jump",
    .coreFault = "##### core %1: ",
    .reportDropped = "... start of the report removed (lines: %1)",
    .outOfMemory = "out of memory!",
    .wrongWidth = "wrong instruction width",
    .invalidCode = "invalid instruction code",
    .stateCaptions = {"no program", "ready to start", "running the program", "normal end",
                      "abnormal end"},
    .noProgram = "No program!",
    .overflowWarning =
        "Warning!\nThe instruction %1 gave\n"
        "a \"%2\" number that is invalid in 32-bit mode:\n(%3",
    .wideInstruction = "64-bit instruction in 32-bit mode\n%1",
    .unknownService = "ECALL: no service number %1 (a7)",
    .readIntegerEnd = "ECALL, read integer: no input left",
    .badInteger = "ECALL, read integer: \"%1\" is not a whole number of %2 bits",
    .noCoresLeft = "Not enough cores for the program!",
    .doesNotFit = "The program does not fit in RAM (%1 bytes): loading stopped at line %2.",
    .fileTooLarge = "%1: the file is too large (bytes: %2); a code file may take at most %3 MB.",
    .tooManyLines = "%1: too many lines (%2); a code file may have at most %3 lines.",
    .lineTooLong = "%1: line %2 is longer than %3 characters.",
    .notACodeLine = "%1: line %2 is not a code line: \"%3\".",
    .codeFileHint =
        "A code file (.COD) holds only lines of bytes (for example 00 31 81 B3 # Line 5; PC=8), "
        "comments (#...) and empty lines. The assembler writes such a file: translate the "
        "program (.ASM) there and save the code (\"Save .COD...\", Ctrl+S).",
    .lineCut = "… (characters in the line: %1)",
};

}  // namespace

const MachineTexts& TextsFor(Language language) {
    return language == Language::English ? kEnglish : kRussian;
}

// A text added to the catalog must be added to the list too.
static_assert(sizeof(MachineTexts) == 31 * sizeof(std::string_view));

std::array<std::string_view, 31> TextList(const MachineTexts& t) {
    return {t.reportTitle,      t.instruction,      t.operand1,         t.operand2,
            t.result,           t.jumpTo,           t.noJump,           t.coreFault,
            t.reportDropped,    t.outOfMemory,      t.wrongWidth,       t.invalidCode,
            t.stateCaptions[0], t.stateCaptions[1], t.stateCaptions[2], t.stateCaptions[3],
            t.stateCaptions[4], t.noProgram,        t.overflowWarning,  t.wideInstruction,
            t.noCoresLeft,      t.doesNotFit,       t.fileTooLarge,     t.tooManyLines,
            t.lineTooLong,      t.notACodeLine,     t.codeFileHint,     t.lineCut,
            t.unknownService,   t.readIntegerEnd,   t.badInteger};
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 32);
    size_t from = 0;  // the text not yet copied
    for (size_t i = pattern.find('%'); i != std::string_view::npos; i = pattern.find('%', i + 1)) {
        if (i + 1 >= pattern.size() || pattern[i + 1] < '1' || pattern[i + 1] > '9') continue;
        const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
        if (k >= values.size()) continue;
        out.append(pattern.substr(from, i - from));
        out.append(values.begin()[k]);
        from = i + 2;
        ++i;
    }
    out.append(pattern.substr(from));
    return out;
}

}  // namespace machine
