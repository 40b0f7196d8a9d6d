/*
 * Holds the wording shown to a person, as constant catalogs in Russian and English, and fills
 * values into it. Each family of texts has a struct, one catalog per language, a function that
 * picks the catalog and a function that flattens it into an array for checks. A caller picks a
 * catalog, takes a pattern from it and passes it to Fill with the values. Nothing here changes at
 * run time, so references to the catalogs stay valid for the whole program.
 */
#include "simulator/machine/texts.h"

namespace machine {

namespace {

// Fill goes by the number after '%', not by position, so a translation may reorder the
// placeholders but must keep their meaning. The initializers have to follow the order of the
// struct's fields. A field left out still compiles and becomes an empty text, which is what a
// check over TextList can find. In fileTooLarge the size is worded in bytes and the limit in MB,
// so %2 and %3 take different units.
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

// Each pattern takes the same numbered values as its Russian counterpart, since callers fill both
// with one list of values. A new placeholder therefore has to be added to both catalogs and to the
// call that fills it.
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
    // Any value other than English gets the Russian catalog. The reference is to a constant that
    // is never destroyed, so a pointer to it can be kept.
    return language == Language::English ? kEnglish : kRussian;
}

// A text added to the catalog must be added to the list too.
static_assert(sizeof(MachineTexts) == 31 * sizeof(std::string_view));

// The order differs from the struct's: the three ECALL service texts come last, after the loader's
// messages. The five state captions count one by one, which is how 27 fields give the 31 entries.
// An entry missing here would still compile and leave an empty view at the end of the array.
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

namespace {

// Some texts are pieces to be joined to others. wordForm, target and unsignedNote begin with a
// space because they follow other text directly, and signedSigned and its two neighbours are
// values for %3 of multiplyHigh. An empty target leaves no stray blank in branch.
constexpr ExplainTexts kExplainRussian = {
    .immediate = "непосредственное значение = %1",
    .invalid = "неверный код инструкции",
    .compressed = "сжатая инструкция; заменяет %1",
    .only64 = "инструкция режима 64 бита; в режиме 32 бита не выполняется",
    .needsM = "инструкция расширения M (умножение и деление); выполняется, только когда оно включено",
    .wordForm = " (над младшими 32 битами; результат расширяется знаком)",
    .load = "%1 := ОЗУ[%2] (байт: %3, со знаком)",
    .loadUnsigned = "%1 := ОЗУ[%2] (байт: %3, без знака)",
    .store = "ОЗУ[%1] := %2 (байт: %3)",
    .branch = "если %1, то PC := PC %2%3",
    .jump = "%1 := PC + длина инструкции; PC := %2",
    .target = " (адрес %1)",
    .ecall = "конец программы (ECALL): ядро завершается нормально",
    .multiplyHigh = "старшая половина произведения %1 × %2 (%3)",
    .signedSigned = "оба со знаком",
    .signedUnsigned = "первый со знаком, второй без знака",
    .unsignedUnsigned = "оба без знака",
    .divide = "%1 / %2 с округлением к нулю; на 0: -1",
    .remainder = "остаток %1 / %2 со знаком делимого; на 0: %1",
    .unsignedNote = " (без знака)",
};

// A filled target can serve as %3 of branch: with "x1 == x2", "+ 8" and " (address 16)" the result
// is "if x1 == x2 then PC := PC + 8 (address 16)". The remainder pattern uses %1 twice, and Fill
// replaces both, so x5 and x6 end in "by 0: x5".
constexpr ExplainTexts kExplainEnglish = {
    .immediate = "immediate = %1",
    .invalid = "invalid instruction code",
    .compressed = "a compressed instruction; it stands for %1",
    .only64 = "an instruction of 64-bit mode; it does not run in 32-bit mode",
    .needsM = "an instruction of the M extension (multiply and divide); it runs only with it on",
    .wordForm = " (on the low 32 bits; the result sign-extended)",
    .load = "%1 := RAM[%2] (%3 bytes, signed)",
    .loadUnsigned = "%1 := RAM[%2] (%3 bytes, unsigned)",
    .store = "RAM[%1] := %2 (%3 bytes)",
    .branch = "if %1 then PC := PC %2%3",
    .jump = "%1 := PC + the instruction's length; PC := %2",
    .target = " (address %1)",
    .ecall = "end of the program (ECALL): the core ends normally",
    .multiplyHigh = "upper half of the product %1 × %2 (%3)",
    .signedSigned = "both signed",
    .signedUnsigned = "the first signed, the second unsigned",
    .unsignedUnsigned = "both unsigned",
    .divide = "%1 / %2 rounded toward zero; by 0: -1",
    .remainder = "remainder of %1 / %2 with the dividend's sign; by 0: %1",
    .unsignedNote = " (unsigned)",
};

}  // namespace

const ExplainTexts& ExplainTextsFor(Language language) {
    return language == Language::English ? kExplainEnglish : kExplainRussian;
}

// A text added to the catalog must be added to the list too.
static_assert(sizeof(ExplainTexts) == 20 * sizeof(std::string_view));

// Keeps the order of the struct's fields, so an entry's index tells which field is empty.
std::array<std::string_view, 20> ExplainTextList(const ExplainTexts& t) {
    return {t.immediate,    t.invalid,        t.compressed,       t.only64,    t.needsM,
            t.wordForm,     t.load,           t.loadUnsigned,     t.store,     t.branch,
            t.jump,         t.target,         t.ecall,            t.multiplyHigh,
            t.signedSigned, t.signedUnsigned, t.unsignedUnsigned, t.divide,    t.remainder,
            t.unsignedNote};
}

namespace {

// The range 0..4095 in outsideRam is part of the text and not a placeholder, so it has to be kept
// in step with RamSize by hand, in both languages.
constexpr ConditionTexts kConditionRussian = {
    .empty = "условие пусто",
    .valueExpected = "позиция %1: ожидалось значение (регистр, pc, число или memN[адрес]), а "
                     "найдено %2",
    .unknownName = "позиция %1: неизвестное имя \"%2\" (регистры x0..x31 или имена ABI, pc, "
                   "mem8, mem16, mem32, mem64)",
    .compareExpected = "позиция %1: ожидалось сравнение (== != < <= > >=), а найдено %2",
    .closeExpected = "позиция %1: ожидалась \")\", а найдено %2",
    .bracketOpenExpected = "позиция %1: после memN ожидалась \"[\", а найдено %2",
    .bracketExpected = "позиция %1: ожидалась \"]\", а найдено %2",
    .badNumber = "позиция %1: \"%2\" не число или не помещается в 64 бита",
    .outsideRam = "позиция %1: адрес %2 вне ОЗУ (0..4095)",
    .extraText = "позиция %1: лишний текст %2",
    .endOfText = "конец условия",
};

// endOfText is no message of its own: it goes in as %2 of another one, as in "column 5: ")"
// expected, found the end of the condition". The "found %2" patterns put no quotation marks around
// %2 for this reason; unknownName and badNumber, which quote a name or a number, do.
constexpr ConditionTexts kConditionEnglish = {
    .empty = "the condition is empty",
    .valueExpected =
        "column %1: a value (register, pc, number or memN[address]) expected, found %2",
    .unknownName = "column %1: unknown name \"%2\" (registers x0..x31 or ABI names, pc, mem8, "
                   "mem16, mem32, mem64)",
    .compareExpected = "column %1: a comparison (== != < <= > >=) expected, found %2",
    .closeExpected = "column %1: \")\" expected, found %2",
    .bracketOpenExpected = "column %1: \"[\" expected after memN, found %2",
    .bracketExpected = "column %1: \"]\" expected, found %2",
    .badNumber = "column %1: \"%2\" is not a number or does not fit in 64 bits",
    .outsideRam = "column %1: address %2 is outside RAM (0..4095)",
    .extraText = "column %1: unexpected text %2",
    .endOfText = "the end of the condition",
};

}  // namespace

namespace {

// The memory text is a value for other sentences, so its wording must fit as %1 of both written
// and nothingWrote.
constexpr ReverseTexts kReverseRussian = {
    .memory = "ОЗУ[%1] (байт: %2)",
    .stopped = "Назад до остановки: PC = %1.",
    .startOfHistory = "Начало истории (PC = %1): раньше остановок нет.",
    .written = "%1 записан инструкцией по адресу %2.",
    .nothingWrote = "В истории нет записи в %1.",
    .callsBeforeHistory = "Вызовы, сделанные до начала истории, не видны.",
    .stepEnded = "Программа завершилась, не вернувшись из функции.",
};

// Two steps of Fill build a sentence about memory: 16 and 4 in the memory text give "RAM[16]
// (bytes: 4)", which with PC 8 gives "RAM[16] (bytes: 4) was written by the instruction at 8."
constexpr ReverseTexts kReverseEnglish = {
    .memory = "RAM[%1] (bytes: %2)",
    .stopped = "Back to a stop: PC = %1.",
    .startOfHistory = "The start of the history (PC = %1): no earlier stop.",
    .written = "%1 was written by the instruction at %2.",
    .nothingWrote = "Nothing in the history wrote %1.",
    .callsBeforeHistory = "Calls made before the start of the history are not shown.",
    .stepEnded = "The program ended without returning from the function.",
};

}  // namespace

const ReverseTexts& ReverseTextsFor(Language language) {
    return language == Language::English ? kReverseEnglish : kReverseRussian;
}

// The array's size is part of the declared type, so a new text changes the header as well as this
// list.
std::array<std::string_view, 7> ReverseTextList(const ReverseTexts& t) {
    return {t.memory,       t.stopped,           t.startOfHistory, t.written,
            t.nothingWrote, t.callsBeforeHistory, t.stepEnded};
}

const ConditionTexts& ConditionTextsFor(Language language) {
    return language == Language::English ? kConditionEnglish : kConditionRussian;
}

// A text added to the catalog must be added to the list too.
static_assert(sizeof(ConditionTexts) == 11 * sizeof(std::string_view));

std::array<std::string_view, 11> ConditionTextList(const ConditionTexts& t) {
    return {t.empty,           t.valueExpected, t.unknownName, t.compareExpected,
            t.closeExpected,   t.bracketOpenExpected, t.bracketExpected, t.badNumber, t.outsideRam,
            t.extraText,       t.endOfText};
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 32);
    size_t from = 0;  // the text not yet copied
    for (size_t i = pattern.find('%'); i != std::string_view::npos; i = pattern.find('%', i + 1)) {
        // One digit is read, so "%10" is the first value followed by "0". There is no escape: in
        // "%%1" the first mark stays and the second is still replaced.
        if (i + 1 >= pattern.size() || pattern[i + 1] < '1' || pattern[i + 1] > '9') continue;
        const size_t k = static_cast<size_t>(pattern[i + 1] - '1');
        // A number without a value stays in the text as written, because `from` has not moved. The
        // test also guards the unchecked indexing below.
        if (k >= values.size()) continue;
        out.append(pattern.substr(from, i - from));
        out.append(values.begin()[k]);
        from = i + 2;
        // Together with the loop's own i + 1, this resumes the search after the digit.
        ++i;
    }
    // `from` is at most the pattern's size, which substr accepts, so a pattern ending in a
    // placeholder adds an empty tail.
    out.append(pattern.substr(from));
    return out;
}

}  // namespace machine
