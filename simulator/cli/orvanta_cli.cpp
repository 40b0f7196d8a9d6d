// orvanta-cli: runs code files on the simulated machine without any window and prints the
// final registers of each (or one JSON object per file, one per line), optionally streaming
// the execution report, bounded in size; or lists the instructions of code files.
//
//   orvanta-cli [--lang ru|en] [--rv64] [--rvc] [--m] [--services] [--max-cycles N]
//               [--report FILE|-] [--report-limit BYTES] [--json] [--dump ADDR:BYTES]...
//               [--trace FILE.jsonl [--trace-limit BYTES]] [--watch-write ADDR[:BYTES]]
//               [--watch-read ADDR[:BYTES]] [--break ADDR] [--break-if EXPR] FILE.COD...
//   orvanta-cli --disassemble [--rv64] [--m] [--abi] FILE.COD...
//   orvanta-cli --explain [--lang ru|en] [--rv64] [--rvc] [--m] WORD...
//   orvanta-cli --check CHECKS.toml [--gradebook FILE.csv] [-j N] FILE.COD|FILE.ASM...
//
// Exit status, the largest over the files: 0 normal end, 1 abnormal end, 2 usage error or a
// file that cannot be read, loaded or written, 3 stopped at the cycle limit, 8 stopped by a
// watchpoint, a breakpoint or a condition; 4 more when the
// report or the trace was cut at its size limit. With --check (grade_command.h): 0 every check
// passed, 1 a check failed, 2 a file that cannot be read or written.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "common/savefile.h"
#include "common/system_errors.h"
#include "common/textfile.h"
#include "simulator/cli/cycle_limit.h"
#include "simulator/cli/grade_command.h"
#include "common/json_text.h"
#include "simulator/cli/memory_dump.h"
#include "simulator/cli/number_text.h"
#include "simulator/machine/trace.h"
#include "simulator/machine/disassemble.h"
#include "simulator/machine/explain.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/condition.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/machine/services.h"

namespace {

using namespace machine;
using headless::CycleLimit;
using common::JsonString;

// 64 times 2^20 is 67108864 bytes. The trace starts from the same default as the report, and both
// usage texts spell the number out, so a change here has to be made there too.
constexpr uint64_t kDefaultReportLimit = 64u << 20;
// The exit status of a run stopped by a watchpoint, a breakpoint or a condition.
constexpr int kStoppedStatus = 8;

// The command's own texts. With no --lang they are English and the machine's texts Russian,
// as they always were; --lang chooses one language for both.
struct CliTexts {
    // Both language tables fill this struct by designated initializers, which must keep the order
    // of the fields. A field left out of one table becomes a null pointer and would only show when
    // that message is printed, so a new text goes into both tables at once.
    const char* usage;
    const char* error;  // kinds of message box
    const char* warning;
    const char* information;
    const char* question;
    const char* message;
    const char* state;           // "state: NormalEnd"
    const char* notRun;          // %1 why
    const char* stoppedAfter;    // %1 the cycle limit
    const char* needsValue;      // %1 the option
    const char* badReportLimit;  // %1 the value
    const char* badMaxCycles;    // %1 the value
    const char* unknownOption;   // %1 the option
    const char* noCodeFile;
    const char* disassembleAlone;
    const char* abiAlone;
    const char* reportLimitAlone;
    const char* jsonAndReport;
    const char* reportWasCut;   // %1 the limit in bytes
    const char* badLanguage;    // %1 the value
    const char* badJobs;        // %1 the value
    const char* badDump;        // %1 the value
    const char* badTraceLimit;  // %1 the value
    const char* checkAlone;
    const char* gradingAlone;
    const char* traceOneFile;
    const char* traceLimitAlone;
    const char* traceWasCut;  // %1 the limit in bytes
    const char* explainAlone;
    const char* noWord;
    const char* badWord;  // %1 the argument
    // The stops of --watch-write, --watch-read, --break, --break-if.
    const char* badRange;       // %1 the option, %2 the value
    const char* badBreak;       // %1 the value
    const char* badCondition;   // %1 the condition, %2 what is wrong
    // The placeholders are numbered so that a translation can put them in another order: the
    // sentence for a write names %2 before %1. The numbers follow the order of the argument lists
    // in StoppedLine, and the two change together.
    const char* stoppedWrite;   // %1 address, %2 pc, %3 old value, %4 new value, %5 bytes
    const char* stoppedRead;    // %1 address, %2 pc, %3 value, %4 bytes
    const char* stoppedBreak;   // %1 address
    const char* stoppedCondition;  // %1 pc of the instruction after which it held, %2 pc now
};

// The defaults in the usage text, 100000000 cycles and 67108864 bytes, are typed in by hand and
// repeat the initial values in Options. The RAM range 0 to 4095 in the messages is also plain
// text, while the checks themselves compare with RamSize.
constexpr CliTexts kEnglish = {
    .usage =
        "usage: orvanta-cli [--lang ru|en] [--rv64] [--rvc] [--m] [--services] [--max-cycles N]\n"
        "                   [--report FILE|-] [--report-limit BYTES] [--json]\n"
        "                   [--dump ADDR:BYTES]... [--trace FILE.jsonl [--trace-limit BYTES]]\n"
        "                   FILE.COD...\n"
        "                   [--watch-write ADDR[:BYTES]] [--watch-read ADDR[:BYTES]]\n"
        "                   [--break ADDR] [--break-if EXPR]\n"
        "       orvanta-cli --disassemble [--rv64] [--m] [--abi] FILE.COD...\n"
        "       orvanta-cli --explain [--lang ru|en] [--rv64] [--rvc] [--m] WORD...\n"
        "       orvanta-cli [--lang ru|en] --check CHECKS.toml [--gradebook FILE.csv] [-j N]\n"
        "                   FILE.COD|FILE.ASM...\n"
        "  Loads each code file into a fresh machine, runs it until every core has ended, and\n"
        "  prints the final state, PC and registers x1 to x31. With several files, a line\n"
        "  \"=== FILE.COD\" comes before each file's output.\n"
        "  --lang ru|en     the language of every message and of the report: Russian or\n"
        "                   English. Without it the machine's texts (report, faults, load\n"
        "                   errors) are Russian and this command's own English\n"
        "  --rv64           run in 64-bit mode (RV64I); the default is 32-bit mode (RV32I)\n"
        "  --rvc            run the 16-bit compressed instructions (C.ADDI, C.LW, ...) as the\n"
        "                   base instructions they stand for; without it they are invalid\n"
        "  --m              run multiply and divide (RV32M/RV64M: MUL, MULH, MULHSU, MULHU,\n"
        "                   DIV, DIVU, REM, REMU, and MULW, DIVW, DIVUW, REMW, REMUW in\n"
        "                   64-bit mode); without it they are invalid\n"
        "  --services       ECALL asks for the service numbered by a7 (print and read integers,\n"
        "                   characters and strings: 1, 4, 5, 8, 11, 12, 34, 35, 36; exit: 10,\n"
        "                   93; Linux's read 63 and write 64) instead of ending the program,\n"
        "                   and sp starts at 4096. What the program writes goes to standard\n"
        "                   output as it is written, what it reads comes from standard input\n"
        "  --max-cycles N   stop a run after N execution cycles (default 100000000)\n"
        "  --report FILE    write the execution report of every run to FILE (Windows-1251,\n"
        "                   CR LF); \"-\" writes it to standard output\n"
        "  --report-limit BYTES\n"
        "                   the report stops at BYTES bytes (default 67108864, 64 MB) and ends\n"
        "                   with a line saying it was cut; the runs go on to their end\n"
        "  --json           print one JSON object per file, one per line: file, state, pc,\n"
        "                   regs (x0 to x31), cycles, error (the fault, the load error or the\n"
        "                   cycle limit; empty after a normal end); with --report also\n"
        "                   report_cut (true when the report lacks some of this file's lines);\n"
        "                   with --services also output (what the program wrote, then not\n"
        "                   written to standard output) and exit_code (the low 8 bits of a0\n"
        "                   at an exit service; absent when the program did not exit so)\n"
        "  --dump ADDR:BYTES\n"
        "                   after the run, show BYTES bytes of RAM from ADDR (decimal or 0x\n"
        "                   hex; repeatable): as lines \"0100: 37 00 00 00\", with --json as\n"
        "                   memory: [{\"address\": 256, \"bytes\": [55, 0, 0, 0]}]\n"
        "  --trace FILE.jsonl\n"
        "                   write one JSON object per executed instruction (one code file):\n"
        "                   cycle, pc, instruction, regs (written, new values), memory (written)\n"
        "  --trace-limit BYTES\n"
        "                   the trace stops at BYTES bytes (default 67108864) with {\"cut\": "
        "BYTES}\n"
        "  --check CHECKS.toml\n"
        "                   grade each file (.ASM through quillet-cli) against a checks file;\n"
        "                   one JSON line per file: file, passed, failed, error, checks (name,\n"
        "                   ok, seen, expected), runs; how to run comes from the checks file\n"
        "  --gradebook FILE.csv\n"
        "                   with --check: also write a CSV gradebook (UTF-8, a row per file)\n"
        "  -j N             with --check: grade on N threads (default: one per core)\n"
        "  --watch-write ADDR[:BYTES]\n"
        "                   stop right after an instruction that writes a byte of the BYTES\n"
        "                   bytes (default 4) at ADDR (decimal or 0x...)\n"
        "  --watch-read ADDR[:BYTES]\n"
        "                   the same for a load that reads one of them\n"
        "  --break ADDR     stop before the instruction at ADDR\n"
        "  --break-if EXPR  stop after the instruction after which EXPR became true, such as\n"
        "                   'x10 == 5', 'a0 >= 100 && t1 != 0', 'mem32[0x100] == 55',\n"
        "                   'pc == 0x40': registers x0..x31 or ABI names, pc, mem8, mem16,\n"
        "                   mem32, mem64[ADDR], numbers, == != < <= > >=, && ||, ( )\n"
        "                   These four may be repeated; the run stops at the first stop met.\n"
        "                   With --json the line then gains \"stopped\": {\"why\": \"write\",\n"
        "                   \"read\", \"break\" or \"condition\", \"pc\": the instruction that\n"
        "                   wrote or read (the breakpoint's address; for a condition the PC\n"
        "                   when it first held), \"address\": the address written or read (the\n"
        "                   breakpoint's; for a condition the instruction after which it held)}\n"
        "  --disassemble    run nothing: list each file's instructions as the machine reads\n"
        "                   them from RAM, one line each: address, bytes, assembly text\n"
        "  --abi            with --disassemble: ABI register names (ZERO, RA, SP, ...)\n"
        "  --explain        run nothing: explain each instruction word given in hexadecimal\n"
        "                   (0x00A28293; a 16-bit one with --rvc): its fields with their bits\n"
        "                   and values, its assembly text and what it does; the status is 1\n"
        "                   when a word is no instruction in the mode chosen\n"
        "  -h, --help       print this text\n"
        "Exit status (the largest over the files): 0 normal end, 1 abnormal end (a fault),\n"
        "2 usage error or a file that cannot be read, loaded or written, 3 stopped at the cycle\n"
        "limit, 8 stopped by a watchpoint, a breakpoint or a condition;\n"
        "4 is added when the report was cut at its size limit (4 to 7, or 12), and as well\n"
        "when the trace was.\n"
        "With --check: 0 every check passed, 1 a check failed, 2 usage error or a file that\n"
        "cannot be read or written.\n",
    .error = "error",
    .warning = "warning",
    .information = "information",
    .question = "question",
    .message = "message",
    .state = "state",
    .notRun = "not run: %1",
    .stoppedAfter = "stopped after %1 cycles",
    .needsValue = "%1 needs a value",
    .badReportLimit = "--report-limit needs a whole number of bytes, not \"%1\"",
    .badMaxCycles = "--max-cycles needs a positive whole number, not \"%1\"",
    .unknownOption = "unknown option %1",
    .noCodeFile = "no code file given (FILE.COD)",
    .disassembleAlone =
        "--disassemble runs nothing: not together with --json, --report, --dump or --trace",
    .abiAlone = "--abi goes with --disassemble",
    .reportLimitAlone = "--report-limit goes with --report",
    .jsonAndReport =
        "--json and --report - would both write to standard output; give --report a file",
    .reportWasCut = "the report was cut at %1 bytes (--report-limit)",
    .badLanguage = "--lang takes ru or en, not \"%1\"",
    .badJobs = "-j needs a number of threads from 1 to 256, not \"%1\"",
    .badDump = "--dump takes ADDR:BYTES inside RAM (0 to 4095), decimal or 0x hex, not \"%1\"",
    .badTraceLimit = "--trace-limit needs a whole number of bytes, not \"%1\"",
    .checkAlone =
        "--check takes how to run from the checks file: not together with --rv64, "
        "--rvc, --services, --max-cycles, --json, --report, --disassemble, --dump or --trace",
    .gradingAlone = "--gradebook and -j go with --check",
    .traceOneFile = "--trace writes the run of one code file: give one",
    .traceLimitAlone = "--trace-limit goes with --trace",
    .traceWasCut = "the trace was cut at %1 bytes (--trace-limit)",
    .explainAlone = "--explain runs nothing: not together with --json, --report or --disassemble",
    .noWord = "no instruction word given (in hexadecimal, such as 0x00A28293)",
    .badWord = "\"%1\" is not an instruction word in hexadecimal (at most 8 digits)",
    .badRange = "%1 needs ADDR or ADDR:BYTES inside RAM (0 to 4095, decimal or 0x...), not \"%2\"",
    .badBreak = "--break needs an address inside RAM (0 to 4095, decimal or 0x...), not \"%1\"",
    .badCondition = "--break-if '%1': %2",
    .stoppedWrite = "stopped by a watchpoint: the instruction at %2 wrote %5 bytes at %1: %3 -> %4",
    .stoppedRead = "stopped by a watchpoint: the instruction at %2 read %4 bytes at %1: %3",
    .stoppedBreak = "stopped at the breakpoint at %1",
    .stoppedCondition = "stopped: the condition became true after the instruction at %1; PC = %2",
};

// Each message keeps the placeholders of its English twin, since the callers fill both tables with
// the same arguments. The address of this table also serves as the mark that the command speaks
// Russian: ReadStop and main compare cli with it.
constexpr CliTexts kRussian = {
    .usage =
        "вызов: orvanta-cli [--lang ru|en] [--rv64] [--rvc] [--m] [--services] [--max-cycles N]\n"
        "                   [--report ФАЙЛ|-] [--report-limit БАЙТ] [--json]\n"
        "                   [--dump АДРЕС:БАЙТ]... [--trace ФАЙЛ.jsonl [--trace-limit БАЙТ]]\n"
        "                   ФАЙЛ.COD...\n"
        "                   [--watch-write АДРЕС[:БАЙТ]] [--watch-read АДРЕС[:БАЙТ]]\n"
        "                   [--break АДРЕС] [--break-if УСЛОВИЕ]\n"
        "       orvanta-cli --disassemble [--rv64] [--m] [--abi] ФАЙЛ.COD...\n"
        "       orvanta-cli --explain [--lang ru|en] [--rv64] [--rvc] [--m] СЛОВО...\n"
        "       orvanta-cli [--lang ru|en] --check ПРОВЕРКИ.toml [--gradebook ФАЙЛ.csv] [-j N]\n"
        "                   ФАЙЛ.COD|ФАЙЛ.ASM...\n"
        "  Загружает каждый файл кода в новую машину, выполняет его, пока не завершатся все\n"
        "  ядра, и выводит итоговое состояние, PC и регистры x1..x31. Если файлов несколько,\n"
        "  перед выводом каждого стоит строка \"=== ФАЙЛ.COD\".\n"
        "  --lang ru|en     язык всех сообщений и отчета: русский или английский. Без него\n"
        "                   тексты машины (отчет, аварии, ошибки загрузки) русские, а\n"
        "                   собственные сообщения команды английские\n"
        "  --rv64           режим 64 бита (RV64I); по умолчанию режим 32 бита (RV32I)\n"
        "  --rvc            выполнять 16-битные сжатые инструкции (C.ADDI, C.LW, ...) как\n"
        "                   базовые, которые они заменяют; без него они неверны\n"
        "  --m              выполнять умножение и деление (RV32M/RV64M: MUL, MULH, MULHSU,\n"
        "                   MULHU, DIV, DIVU, REM, REMU, а в режиме 64 бита и MULW, DIVW,\n"
        "                   DIVUW, REMW, REMUW); без него они неверны\n"
        "  --services       ECALL вызывает сервис с номером из a7 (вывод и ввод целых чисел,\n"
        "                   символов и строк: 1, 4, 5, 8, 11, 12, 34, 35, 36; выход: 10, 93;\n"
        "                   read 63 и write 64 Linux) вместо конца программы, а sp в начале\n"
        "                   равен 4096. Вывод программы идет в стандартный вывод по мере\n"
        "                   записи, ввод берется из стандартного ввода\n"
        "  --max-cycles N   остановить выполнение после N тактов (по умолчанию 100000000)\n"
        "  --report ФАЙЛ    записать отчет о выполнении каждой программы в ФАЙЛ (Windows-1251,\n"
        "                   CR LF); \"-\" выводит его в стандартный вывод\n"
        "  --report-limit БАЙТ\n"
        "                   отчет останавливается на БАЙТ байтах (по умолчанию 67108864, 64 МБ)\n"
        "                   и кончается строкой о том, что он обрезан; выполнение идет до конца\n"
        "  --json           выводить по одному объекту JSON на файл, по одному в строке: file,\n"
        "                   state, pc, regs (x0..x31), cycles, error (авария, ошибка загрузки\n"
        "                   или предел тактов; пусто после нормального завершения); с --report\n"
        "                   также report_cut (true, если в отчете нет части строк этого файла);\n"
        "                   с --services также output (вывод программы, который тогда не идет\n"
        "                   в стандартный вывод) и exit_code (младшие 8 бит a0 при сервисе\n"
        "                   выхода; нет, если программа завершилась иначе)\n"
        "  --dump АДРЕС:БАЙТ\n"
        "                   после выполнения показать БАЙТ байтов ОЗУ от АДРЕСА (десятичные или\n"
        "                   0x шестнадцатеричные; можно повторять): строками \"0100: 37 00 00 "
        "00\",\n"
        "                   с --json как memory: [{\"address\": 256, \"bytes\": [55, 0, 0, 0]}]\n"
        "  --trace ФАЙЛ.jsonl\n"
        "                   записать по объекту JSON на каждую выполненную инструкцию (один файл\n"
        "                   кода): cycle, pc, instruction, regs (записанные, новые значения),\n"
        "                   memory (записанные байты)\n"
        "  --trace-limit БАЙТ\n"
        "                   трасса останавливается на БАЙТ байтах (по умолчанию 67108864)\n"
        "  --check ПРОВЕРКИ.toml\n"
        "                   проверить каждый файл (.ASM через quillet-cli) по файлу проверок;\n"
        "                   по строке JSON на файл: file, passed, failed, error, checks (name,\n"
        "                   ok, seen, expected), runs; как выполнять, задает файл проверок\n"
        "  --gradebook ФАЙЛ.csv\n"
        "                   с --check: записать и ведомость CSV (UTF-8, строка на файл)\n"
        "  -j N             с --check: проверять в N потоков (по умолчанию по одному на ядро)\n"
        "  --watch-write АДРЕС[:БАЙТ]\n"
        "                   остановиться сразу после инструкции, записавшей байт из БАЙТ\n"
        "                   байтов (по умолчанию 4) по АДРЕСУ (десятичному или 0x...)\n"
        "  --watch-read АДРЕС[:БАЙТ]\n"
        "                   то же для загрузки, прочитавшей один из них\n"
        "  --break АДРЕС    остановиться перед инструкцией по АДРЕСУ\n"
        "  --break-if УСЛОВИЕ\n"
        "                   остановиться после инструкции, после которой УСЛОВИЕ стало\n"
        "                   истинным, например 'x10 == 5', 'a0 >= 100 && t1 != 0',\n"
        "                   'mem32[0x100] == 55', 'pc == 0x40': регистры x0..x31 или имена ABI,\n"
        "                   pc, mem8, mem16, mem32, mem64[АДРЕС], числа, == != < <= > >=,\n"
        "                   && ||, ( )\n"
        "                   Эти четыре можно повторять; выполнение останавливается на первой\n"
        "                   встреченной остановке. С --json строка получает \"stopped\":\n"
        "                   {\"why\": \"write\", \"read\", \"break\" или \"condition\", \"pc\":\n"
        "                   инструкция, которая записала или прочитала (адрес точки останова;\n"
        "                   для условия PC, когда оно впервые выполнилось), \"address\": адрес\n"
        "                   записи или чтения (адрес точки; для условия инструкция, после\n"
        "                   которой оно выполнилось)}\n"
        "  --disassemble    ничего не выполнять: перечислить инструкции каждого файла так, как\n"
        "                   машина читает их из ОЗУ, по одной в строке: адрес, байты, текст\n"
        "  --abi            с --disassemble: имена регистров ABI (ZERO, RA, SP, ...)\n"
        "  --explain        ничего не выполнять: разобрать каждое слово инструкции, заданное\n"
        "                   в шестнадцатеричном виде (0x00A28293; 16-битное с --rvc): его поля\n"
        "                   с битами и значениями, текст на ассемблере и что оно делает; код\n"
        "                   завершения 1, если слово не инструкция в выбранном режиме\n"
        "  -h, --help       вывести этот текст\n"
        "Код завершения (наибольший по файлам): 0 нормальное завершение, 1 аварийное\n"
        "завершение, 2 ошибка вызова или файл, который нельзя прочитать, загрузить или\n"
        "записать, 3 остановлено на пределе тактов, 8 остановлено\n"
        "точкой наблюдения, точкой останова или условием; 4 прибавляется, если отчет или трасса\n"
        "обрезаны на пределе размера (от 4 до 7). С --check: 0 все проверки пройдены, 1 какая-то\n"
        "не пройдена, 2 ошибка вызова или файл, который нельзя прочитать или записать.\n",
    .error = "ошибка",
    .warning = "внимание",
    .information = "сведения",
    .question = "вопрос",
    .message = "сообщение",
    .state = "состояние",
    .notRun = "не выполнялась: %1",
    .stoppedAfter = "остановлено после %1 тактов",
    .needsValue = "%1: нужно значение",
    .badReportLimit = "--report-limit требует целого числа байтов, а не \"%1\"",
    .badMaxCycles = "--max-cycles требует целого положительного числа, а не \"%1\"",
    .unknownOption = "неизвестный параметр %1",
    .noCodeFile = "не задан файл кода (ФАЙЛ.COD)",
    .disassembleAlone =
        "--disassemble ничего не выполняет: не вместе с --json, --report, --dump или --trace",
    .abiAlone = "--abi используется только с --disassemble",
    .reportLimitAlone = "--report-limit используется только с --report",
    .jsonAndReport =
        "--json и --report - оба писали бы в стандартный вывод; укажите для --report файл",
    .reportWasCut = "отчет обрезан на %1 байтах (--report-limit)",
    .badLanguage = "--lang принимает ru или en, а не \"%1\"",
    .badJobs = "-j требует числа потоков от 1 до 256, а не \"%1\"",
    .badDump =
        "--dump принимает АДРЕС:БАЙТ в пределах ОЗУ (0..4095), десятичные или 0x, а не "
        "\"%1\"",
    .badTraceLimit = "--trace-limit требует целого числа байтов, а не \"%1\"",
    .checkAlone =
        "--check берет способ выполнения из файла проверок: не вместе с --rv64, --rvc, "
        "--services, --max-cycles, --json, --report, --disassemble, --dump или --trace",
    .gradingAlone = "--gradebook и -j используются только с --check",
    .traceOneFile = "--trace записывает выполнение одного файла кода: укажите один",
    .traceLimitAlone = "--trace-limit используется только с --trace",
    .traceWasCut = "трасса обрезана на %1 байтах (--trace-limit)",
    .explainAlone = "--explain ничего не выполняет: не вместе с --json, --report или --disassemble",
    .noWord = "не задано слово инструкции (в шестнадцатеричном виде, например 0x00A28293)",
    .badWord = "\"%1\" не слово инструкции в шестнадцатеричном виде (не больше 8 цифр)",
    .badRange = "%1 требует АДРЕС или АДРЕС:БАЙТ в пределах ОЗУ (от 0 до 4095, десятичный или "
                "0x...), а не \"%2\"",
    .badBreak = "--break требует адреса в пределах ОЗУ (от 0 до 4095, десятичного или 0x...), а не "
                "\"%1\"",
    .badCondition = "--break-if '%1': %2",
    .stoppedWrite =
        "остановлено точкой наблюдения: инструкция по адресу %2 записала %5 байт по адресу %1: "
        "%3 -> %4",
    .stoppedRead =
        "остановлено точкой наблюдения: инструкция по адресу %2 прочитала %4 байт по адресу %1: %3",
    .stoppedBreak = "остановлено в точке останова %1",
    .stoppedCondition = "остановлено: условие выполнилось после инструкции по адресу %1; PC = %2",
};

// The line that ends a cut report, in the machine's language; %1 the limit in bytes.
constexpr const char* kReportCutRussian =
    "... конец отчёта обрезан: отчёт достиг предела в %1 байт (--report-limit)";
// Goes through the same encoding as the other report lines, so a report in a file ends with it in
// Windows-1251 and one on standard output in UTF-8.
constexpr const char* kReportCutEnglish =
    "... end of the report cut: the report reached its limit of %1 bytes (--report-limit)";

// The command's texts (English unless --lang ru) and the machine's language (Russian unless
// --lang en).
const CliTexts* cli = &kEnglish;
// Kept apart from cli because the two differ when no --lang is given. main sets both before the
// options are read, and nothing changes them afterwards; grading is handed its languages as
// arguments instead of reading these variables.
Language machineLanguage = Language::Russian;

// Returns the status as well as printing, so that a caller can end with "return UsageError(...)".
// The whole usage text follows the message, in the language cli points to at that moment, which is
// why main settles the language first.
int UsageError(const std::string& message) {
    std::cerr << "orvanta-cli: " << message << '\n' << cli->usage;
    return 2;
}

// Message boxes go to standard error and never wait; the last error is kept (a load error).
class StderrMessages : public MessageBoxes {
  public:
    // Decided once, when the object is made: warnings are gathered when standard error is not a
    // terminal, as with "2>log".
    StderrMessages() : gather_(isatty(STDERR_FILENO) == 0) {}
    // Covers the ways out that have no Flush of their own, such as the early return of
    // DisassembleFile after a failed load; warnings still in the buffer would otherwise be lost.
    ~StderrMessages() override { Flush(); }
    void Error(std::string_view text) override {
        Print(cli->error, text);
        // The view is copied because the text behind it may be gone by the time RunFile looks.
        // After a failed LoadCode, this is where the reason for the outcome comes from; an earlier
        // error is overwritten.
        lastError.assign(text);
    }
    // Sent to a file or a pipe, the warnings are gathered and written in large pieces: a run
    // that overflows in a loop gives thousands of them, and a system call each took a fifth of
    // the run. On a terminal each appears at once.
    void Warning(std::string_view text) override {
        if (!gather_) {
            Print(cli->warning, text);
            return;
        }
        Append(gathered_, cli->warning, text);
        // The size is tested after the append, so the buffer can pass 64 KB by part of one message
        // before it is written. A message is never split between two writes.
        if (gathered_.size() >= kGatheredAtMost) Flush();
    }
    void Information(std::string_view text) override { Print(cli->information, text); }
    // Nobody is there to answer, so the question is shown and the answer is no at once. A caller
    // must be able to go on with that answer.
    bool Confirm(std::string_view text) override {
        Print(cli->question, text);
        return false;
    }
    void Plain(std::string_view text) override { Print(cli->message, text); }
    // Writes the warnings gathered so far: before anything else is written, so that the order
    // of what the command prints stays the order of events.
    void Flush() {
        // Called often, before program output and before reads, so an empty buffer costs nothing
        // more than this test.
        if (gathered_.empty()) return;
        std::cerr.write(gathered_.data(), static_cast<std::streamsize>(gathered_.size()));
        gathered_.clear();
    }
    std::string lastError;

  private:
    static constexpr size_t kGatheredAtMost = 64 * 1024;
    static void Append(std::string& to, const char* kind, std::string_view text) {
        to += kind;
        to += ": ";
        to += text;
        to += '\n';
    }
    // One write for the whole message: standard error is unbuffered.
    void Print(const char* kind, std::string_view text) {
        // Errors, questions and notes overtake nothing: with warnings A and B still gathered, an
        // error C comes out as A, B, C. On a terminal the buffer is always empty and this does
        // nothing.
        Flush();
        std::string line;
        Append(line, kind, text);
        std::cerr << line;
    }

    bool gather_;
    std::string gathered_;
};

// The report streamed to a file by the rules of every save (Windows-1251 with CR LF), or to
// standard output in UTF-8, up to a size limit: the line that would pass it is replaced by one
// saying that the report was cut, and nothing follows.
class ReportOutput {
  public:
    // Until OpenFile is called the report goes to standard output. RunFiles uses exactly that for
    // "--report -": it makes the object and opens nothing.
    explicit ReportOutput(uint64_t limit) : limit_(limit) {}
    bool OpenFile(const std::string& path, std::string& error) {
        // Set before the first line is encoded, because it chooses both the encoding and the line
        // end. A line written before this call would go to standard output and still count toward
        // the limit.
        toFile_ = true;
        return file_.Open(path, error);
    }
    void Line(std::string_view line) {
        if (cut_) return;
        // Encoded before the limit is tested, as the limit counts the bytes really written. A
        // Russian letter takes one byte in Windows-1251 and two in UTF-8, so the same report can
        // be cut at a different line in a file than on standard output.
        Encode(line);
        // A line that fills the limit exactly still fits. With a limit of 100 and 90 bytes
        // written, a line of 8 characters makes 10 bytes with CR LF in a file and is kept; one of
        // 9 makes 101 and is replaced.
        if (written_ + bytes_.size() > limit_) {
            cut_ = true;
            // Encode overwrites bytes_, so the line that did not fit is dropped whole and never
            // written in part. The notice itself is not tested against the limit: a cut report may
            // end up longer than the limit by about the length of this line.
            Encode(
                Fill(machineLanguage == Language::English ? kReportCutEnglish : kReportCutRussian,
                     {std::to_string(limit_)}));
        }
        written_ += bytes_.size();
        if (toFile_) {
            file_.Write(bytes_);
        } else {
            std::fwrite(bytes_.data(), 1, bytes_.size(), stdout);
        }
    }
    bool Cut() const { return cut_; }
    // Standard output has nothing to close, so it always succeeds here. For a file the result of
    // the save is known only after this call, and RunFiles makes it once, after the last run.
    bool Finish(std::string& error) { return !toFile_ || file_.Finish(error); }

  private:
    // Leaves the encoded line in bytes_, which is reused from line to line, so a long report does
    // not need a new string for each one. Its content is valid until the next call.
    void Encode(std::string_view line) {
        if (!toFile_) {
            bytes_.assign(line);
            bytes_ += '\n';
            return;
        }
        // Every report text has a Windows-1251 code; anything else is kept as UTF-8.
        if (!common::Utf8ToCp1251(line, bytes_)) bytes_.assign(line);
        bytes_ += "\r\n";
    }

    uint64_t limit_;
    // Counts over all the files of the command, since they share one report: a long first run can
    // use up the room of the later ones.
    uint64_t written_ = 0;
    bool cut_ = false;
    bool toFile_ = false;
    common::SaveFile file_;
    std::string bytes_;
};

// The have... flags are there where a value cannot tell whether its option was given: --max-cycles
// 100000000 equals the default and must still be refused next to --check. For the trace, checks
// and gradebook paths an empty string means not given, for jobs the value 0.
struct Options {
    bool rv64 = false;
    bool rvc = false;
    bool m = false;  // multiply and divide
    bool services = false;
    bool json = false;
    uint64_t maxCycles = 100000000;
    bool haveMaxCycles = false;
    bool haveReport = false;
    std::string reportPath;
    bool haveReportLimit = false;
    uint64_t reportLimit = kDefaultReportLimit;
    bool disassemble = false;
    bool abi = false;
    bool explain = false;
    std::vector<headless::DumpRange> dumps;
    std::string tracePath;
    bool haveTraceLimit = false;
    uint64_t traceLimit = kDefaultReportLimit;
    std::string checksPath;
    std::string gradebookPath;
    // 0 stands for no -j, which is possible because ReadOptions takes only 1 to 256. It is handed
    // on to the grading as it is.
    int jobs = 0;
    // Filled with every argument that is not an option nor the value of one, in the order given;
    // outcomes are printed in that order too.
    std::vector<std::string> files;  // with --explain: the words
    // The stops checked as the run goes.
    std::vector<WatchRange> watches;
    std::vector<int64_t> breaks;
    std::vector<Condition> conditions;
};

// What a run gives, printed as text or JSON.
struct Outcome {
    // The defaults describe a file that could not be read: no program, not run, status 2. RunFile
    // returns early on the strength of them and adds little more than the error text, so changing
    // one changes what such a file reports.
    std::string state = "NoProgram";
    int64_t pc = 0;
    int64_t regs[32] = {};
    uint64_t cycles = 0;
    std::string error;
    bool run = false;  // false: the file was not run (not read, or not loaded)
    // In plain output it sets how many bytes of PC and of each register are shown in hexadecimal.
    // RunFile takes it from the machine's cell size after the run, so it follows --rv64.
    int width = 4;     // bytes shown per register
    int status = 2;
    bool reportCut = false;  // the report lacks some of this file's lines
    std::string output;      // with --services: what the program wrote
    bool exited = false;     // ... and whether it exited through a service, with which status
    int exitCode = 0;
    std::string memoryText;         // --dump: the lines of the plain output
    // An empty array and not an empty string, so that the JSON line stays well formed when --dump
    // was given and the file could not be read: it then says "memory": [].
    std::string memoryJson = "[]";  // --dump: the value of "memory"
    StopReason stop;         // why the run stopped before its end, if it did
};

// ADDR or ADDR:BYTES of --watch-write and --watch-read; false when it is not one inside RAM.
bool ParseRange(std::string_view text, WatchKind kind, WatchRange& range) {
    // "0x100:8" gives address 256 and 8 bytes. In "0x100" no colon is found, substr takes the
    // whole text, and the count keeps its default of 4. "0x100:" is refused, because an empty
    // count is no number.
    const size_t colon = text.find(':');
    int64_t address = 0, bytes = 4;
    if (!headless::ParseWholeNumber(text.substr(0, colon), address)) return false;
    if (colon != std::string_view::npos &&
        !headless::ParseWholeNumber(text.substr(colon + 1), bytes))
        return false;
    // The address is checked first, so RamSize - address cannot overflow, and the count then fits
    // an int. The default of 4 bytes is held to the same rule: with 4096 bytes of RAM, 4092 alone
    // is accepted, 4094 alone is not, and 4094:2 is.
    if (address < 0 || address >= RamSize || bytes < 1 || bytes > RamSize - address) return false;
    range = WatchRange{address, static_cast<int>(bytes), kind, true};
    return true;
}

// Gives the machine the stops of the command line.
void SetStops(Machine& m, const Options& options) {
    // Called for each file, since each gets a machine of its own; the options stay unchanged, and
    // the same stops apply to all the files.
    for (const WatchRange& r : options.watches) m.watchpoints.Add(r);
    for (int64_t a : options.breaks) m.breakpoints.Set(a, true);
    for (const Condition& c : options.conditions) m.conditions.Add({-1, c});
}

// The "stopped" member of a JSON line, or "" when the run did not stop so.
std::string StoppedJson(const StopReason& stop) {
    // The text begins with a comma because Print puts it behind the other members, just before the
    // closing brace. The empty string leaves the line without a "stopped" member, which is how a
    // reader tells a run that was not stopped this way.
    if (stop.why == StopWhy::None) return "";
    return std::string(", \"stopped\": {\"why\": \"") + StopWhyName(stop.why) +
           "\", \"pc\": " + std::to_string(stop.pc) +
           ", \"address\": " + std::to_string(stop.address) + "}";
}

// The line of plain output that says why the run stopped.
std::string StoppedLine(const StopReason& stop, int width) {
    // Addresses are shown both ways, 256 as "0x0100 (256)", so that they can be matched with a
    // dump as well as with the decimal numbers of the JSON line.
    const auto at = [](int64_t a) { return "0x" + HexMin(a, 4) + " (" + std::to_string(a) + ")"; };
    // The width is that of a register, not of the access: a one-byte store is also shown at full
    // width, and the number of bytes it touched is a placeholder of its own.
    const auto value = [width](int64_t v) {
        return HexBytes(width, v) + " = " + std::to_string(v);
    };
    // The meaning of the two addresses depends on the kind of stop. For a write or a read, pc is
    // the instruction and address the place in RAM; for a condition, address is the instruction
    // after which it held and pc the place reached.
    switch (stop.why) {
        case StopWhy::Write:
            return Fill(cli->stoppedWrite, {at(stop.address), at(stop.pc), value(stop.oldValue),
                                            value(stop.newValue), std::to_string(stop.size)});
        case StopWhy::Read:
            // A load changes nothing in memory, so there is one value to show, and it is taken
            // from newValue.
            return Fill(cli->stoppedRead, {at(stop.address), at(stop.pc), value(stop.newValue),
                                           std::to_string(stop.size)});
        case StopWhy::Break:
            return Fill(cli->stoppedBreak, {at(stop.pc)});
        case StopWhy::Condition:
            return Fill(cli->stoppedCondition, {at(stop.address), at(stop.pc)});
        case StopWhy::None:
            break;
    }
    return "";
}

// Writes to std::cout only. RunFiles empties the C stream before the call, because the report and
// the program's own output are written there with fwrite and have to come first.
void Print(const Options& options, const std::string& file, const Outcome& o) {
    if (options.json) {
        std::string out = "{\"file\": " + JsonString(file) + ", \"state\": " + JsonString(o.state) +
                          ", \"pc\": " + std::to_string(o.pc) + ", \"regs\": [";
        // x0 is included, so the position in the array is the register's number: regs[10] is a0.
        for (int r = 0; r < 32; ++r) {
            if (r) out += ", ";
            out += std::to_string(o.regs[r]);
        }
        out += "], \"cycles\": " + std::to_string(o.cycles) + ", \"error\": " + JsonString(o.error);
        // Members that depend on an option appear only with that option, so the line keeps the
        // same members for each run file of one command, apart from exit_code and stopped, which
        // depend on how the run went.
        if (options.haveReport)
            out += std::string(", \"report_cut\": ") + (o.reportCut ? "true" : "false");
        if (options.services) {
            out += ", \"output\": " + JsonString(o.output);
            if (o.exited) out += ", \"exit_code\": " + std::to_string(o.exitCode);
        }
        if (!options.dumps.empty()) out += ", \"memory\": " + o.memoryJson;
        out += StoppedJson(o.stop);
        out += "}";
        std::cout << out << '\n';
        return;
    }
    if (options.files.size() > 1) std::cout << "=== " << file << '\n';
    // A file that did not run has no registers to show: one line with the state and the reason
    // takes their place. The reason also went to standard error, which may lead somewhere else.
    if (!o.run) {
        if (!o.error.empty())
            std::cout << cli->state << ": " << o.state << " (" << Fill(cli->notRun, {o.error})
                      << ")\n";
        return;
    }
    // The state on a line of its own after what the program wrote.
    if (!o.output.empty() && o.output.back() != '\n') std::cout << '\n';
    std::cout << cli->state << ": " << o.state;
    // Status 3 is the cycle limit, whose text is a remark on the state and goes in brackets, as in
    // "state: ... (stopped after 500 cycles)". A fault explains the state and follows a colon.
    if (!o.error.empty()) std::cout << (o.status == 3 ? " (" + o.error + ")" : ": " + o.error);
    std::cout << '\n';
    if (o.stop.why != StopWhy::None) std::cout << StoppedLine(o.stop, o.width) << '\n';
    std::cout << "PC  = " << HexBytes(o.width, o.pc) << " = " << o.pc << '\n';
    // Starts at x1, because x0 is zero by the definition of RISC-V.
    for (int r = 1; r < 32; ++r) {
        std::string name = "x" + std::to_string(r);
        // Pads "x1" to the three characters of "x10", so that the equals signs stand in one
        // column, also with "PC " above.
        name.resize(3, ' ');
        std::cout << name << " = " << HexBytes(o.width, o.regs[r]) << " = " << o.regs[r] << '\n';
    }
    // Empty without --dump. The stretches come after the registers in the order of the options,
    // one directly after the other.
    std::cout << o.memoryText;
}

// Adds the next line of standard input (with its line end) to the program's input; false at
// the end of standard input.
bool ReadInputLine(ProgramIO& io) {
    // getline allocates the buffer itself when given a null pointer, and may do so even when it
    // reads nothing, so it is freed on both outcomes.
    char* line = nullptr;
    size_t capacity = 0;
    const ssize_t length = getline(&line, &capacity, stdin);
    // The length is -1 at the end of input and must not reach the cast. A last line without a line
    // end is delivered as it stands; the call after it returns false.
    if (length > 0) AddInput(io, std::string_view(line, static_cast<size_t>(length)));
    std::free(line);
    return length > 0;
}

// Runs one code file on a fresh machine. `report` receives the report lines, and `trace` every
// instruction, when wanted.
Outcome RunFile(const Options& options, const std::string& path, ReportOutput* report,
                TraceOutput* trace) {
    // The steps below depend on each other: read the file, set up a fresh machine, connect
    // messages, limit, input and report to it, load, run, and only then copy the results into this
    // object. The machine ends with the function, so whatever Print needs has to be copied here.
    Outcome o;
    std::vector<std::string> prog;
    std::string error;
    if (!ReadCodeFile(path, prog, error, TextsFor(machineLanguage))) {
        std::cerr << "orvanta-cli: " << error << '\n';
        o.error = error;
        // The report is shared by all the files. If an earlier run has already used up its limit,
        // this file's lines are lacking too, although it never ran.
        o.reportCut = report && report->Cut();
        return o;
    }

    auto owned = std::make_unique<Machine>();
    // The machine holds plain pointers to messages, limit and io, which are locals of this
    // function. None of them may be moved or go out of scope while the machine still runs.
    Machine& m = *owned;
    StderrMessages messages;
    CycleLimit limit(m, options.maxCycles);
    m.messages = &messages;
    m.events = &limit;
    // Set before the load, so that a load error is already worded in the chosen language.
    SetLanguage(m, machineLanguage);
    SetUpMachine(m);
    ClearRam(m);
    // The mode and the extensions are applied after SetUpMachine, so that nothing it sets can
    // replace what the command line asked for.
    if (options.rv64) SetBitMode(m, 64);
    m.Rvc = options.rvc;
    m.ExtensionM = options.m;
    ProgramIO io;
    // Without --services the machine is given no ProgramIO; the local one stays as it was made,
    // and the outcome is still read from it below.
    if (options.services) {
        m.Services = true;
        m.io = &io;
        // Streamed as written, unless the JSON line carries it.
        if (!options.json) {
            // Descriptor 2 goes to standard error, as a Linux program would expect of it, and
            // others to standard output. Warnings are flushed first: one raised before the program
            // printed something would otherwise appear after that text.
            io.sink = [&messages](std::string_view text, int fd) {
                messages.Flush();
                std::fwrite(text.data(), 1, text.size(), fd == 2 ? stderr : stdout);
            };
        }
    }
    SetStops(m, options);
    // A report that an earlier file has already cut is treated like no report at all: the flags
    // are cleared, and the run does not produce lines that would be thrown away.
    if (report && !report->Cut()) {
        m.ClearFlag = false;
        // The sink refers to the machine and the report by address, so it must not outlive this
        // run; it is taken off again right after it.
        m.report.SetSink([&m, report](std::string_view line) {
            report->Line(line);
            // Once the report is cut nobody reads it: the run goes on without it, faster.
            if (report->Cut()) m.ReportFlag.fill(false);
        });
    } else {
        m.ReportFlag.fill(false);
    }

    ClearProgram(m);
    // A failed load tells its reason through messages.Error, and the text is picked up from
    // lastError further down. stopped and cycles then keep their initial values, since the run is
    // skipped.
    const bool loaded = LoadCode(m, prog);
    bool stopped = false;
    uint64_t cycles = 0;
    if (loaded) {
        // Done after the load and once only. The loop that waits for input calls RunProgram again
        // without it, since a reset there would start the program over at each line read.
        ResetPC(m);
        if (trace) {
            // A traced run takes the cycle limit as an argument and returns its own count and
            // whether it was stopped, while the plain run leaves both to the CycleLimit object.
            // Both branches end with the same two variables, so the code after them need not know
            // which one ran.
            const TracedRun traced =
                RunTraced(m, options.maxCycles, *trace, [&io, &messages] {
                    // The same three steps as in the plain loop below: a prompt the program has
                    // written must be visible before the read blocks.
                    messages.Flush();
                    std::fflush(stdout);
                    if (!ReadInputLine(io)) io.inputClosed = true;
                });
            stopped = traced.stopped;
            cycles = traced.cycles;
        } else {
            RunProgram(m);
            // A read found no input: one more line of standard input, or its end, and on.
            while (m.WaitingForInput) {
                // Both outputs are emptied before the read blocks. A prompt such as "n = " has no
                // line end and could otherwise stay in the buffer while the user waits for it.
                messages.Flush();
                std::fflush(stdout);
                // Marks the end of standard input before the run goes on, so that the program's
                // read can finish instead of waiting for a line that will not come.
                if (!ReadInputLine(io)) io.inputClosed = true;
                // Goes on where the program stopped to wait. A line may not be enough for what the
                // program wants to read, which is why this is a loop and not a single second try.
                RunProgram(m);
            }
            // Read after the last RunProgram; earlier, while the program was only waiting for
            // input, the run was not over and the values were not final.
            stopped = limit.hit;
            cycles = limit.Cycles();
        }
    }
    // From here on nothing the machine says can reach the report, and the references kept in the
    // sink are gone before their owners are.
    m.report.SetSink(nullptr);
    // The outcome is printed by RunFiles after the return, so the warnings of the run have to be
    // out by then to stay ahead of it.
    messages.Flush();

    // The run lasts until every core has ended, but the state, PC and registers shown are those of
    // the first core alone. The fault and the status below follow it as well.
    const Core& core = m.cores[0];
    o.state = StateName(core.state);
    o.pc = core.PC;
    for (int r = 0; r < 32; ++r) o.regs[r] = core.x[r];
    o.width = CellSize(m);
    o.cycles = cycles;
    o.run = loaded;
    o.reportCut = report && report->Cut();
    o.output = io.output;
    o.exited = io.exited;
    o.exitCode = ExitStatus(io);
    // The order of the tests decides the status when several hold. A failed load comes first,
    // because the other values mean nothing then; a stop the user asked for comes before the cycle
    // limit; the state of the core is looked at only when neither cut the run short.
    if (!loaded) {
        o.error = messages.lastError;
        o.status = 2;
    } else if (m.stop.why != StopWhy::None && AnyCoreActive(m)) {
        // A recorded stop counts only while some core is still active. If the instruction that met
        // it also ended the program, the run is reported by its normal or abnormal end.
        o.stop = m.stop;
        o.status = kStoppedStatus;
    } else if (stopped) {
        o.error = Fill(cli->stoppedAfter, {std::to_string(options.maxCycles)});
        // Print recognises the cycle limit by this number when it chooses between brackets and a
        // colon, so the two places change together.
        o.status = 3;
    } else if (core.state == CoreState::NormalEnd) {
        o.status = 0;
    } else {
        // Reached for each state of the first core other than a normal end. Only an abnormal end
        // has a fault text to give; for another state the status is 1 with no explanation.
        o.error = core.state == CoreState::AbnormalEnd ? std::string(m.ErrorText) : "";
        o.status = 1;
    }
    // Outside the tests above, so RAM is also taken after a fault, a stop or a failed load. After
    // a failed load the JSON line carries it, while the plain output ends before it.
    if (!options.dumps.empty()) {
        o.memoryText = headless::DumpText(m, options.dumps);
        o.memoryJson = headless::DumpJson(m, options.dumps);
    }
    return o;
}

// Lists the instructions of one code file as the machine reads them from RAM: address, bytes
// (most significant first, as the code file writes them) and text. Returns the exit status.
int DisassembleFile(const Options& options, const std::string& path) {
    // The files are independent: one that fails returns 2 here, and main still goes on to the
    // next.
    if (options.files.size() > 1) std::cout << "=== " << path << '\n';
    std::vector<std::string> prog;
    std::string error;
    if (!ReadCodeFile(path, prog, error, TextsFor(machineLanguage))) {
        // Puts the "===" line out ahead of the error, so that the two keep their order when both
        // streams go to one terminal or log.
        std::cout.flush();
        std::cerr << "orvanta-cli: " << error << '\n';
        return 2;
    }
    // The load's own checks: a core separator, a program that does not fit.
    auto machine = std::make_unique<Machine>();
    StderrMessages messages;
    machine->messages = &messages;
    SetLanguage(*machine, machineLanguage);
    // Flushed for the same reason: LoadCode reports its errors straight to standard error.
    std::cout.flush();
    // The machine serves only to check the program, and its RAM is not read afterwards. The
    // listing is made from the lines of the file, and that is sound only because a program that
    // does not load is refused here.
    if (!LoadCode(*machine, prog)) return 2;
    std::vector<uint8_t> bytes;
    // The lines are joined into one run of bytes before anything is decoded. Instructions are then
    // cut by their own length, so the way the file breaks its lines does not matter.
    for (const std::string& line : prog) {
        const std::vector<uint8_t> some = CodeLineBytes(line);
        bytes.insert(bytes.end(), some.begin(), some.end());
    }
    const int width = options.rv64 ? 64 : 32;
    const RegisterNames names = options.abi ? RegisterNames::Abi : RegisterNames::Numbers;
    // The step is made at the end of the body, by the length of the instruction. That length is at
    // least 1, as some byte is left whenever the loop is entered, so the loop ends.
    for (size_t at = 0; at < bytes.size();) {
        // RISC-V stores the low byte first and marks the length of an instruction in its low bits,
        // so the first byte is enough to tell.
        const int announced = InstructionBytes(bytes[at]);
        // Where no length is announced, two bytes are shown and passed over, the smallest step
        // between instructions. At the end of the program the length shrinks to what is left.
        const size_t length = std::min(bytes.size() - at, size_t(announced == 0 ? 2 : announced));
        uint32_t word = 0;
        std::string shown;
        // Walks from the last byte to the first, as RAM is little-endian. The bytes 93 82 A2 00
        // are shown as 00 A2 82 93, and word grows as 00, 00A2, 00A282, 00A28293. Of a longer
        // instruction only the lowest four bytes enter the word.
        for (size_t k = length; k-- > 0;) {
            if (k < 4) word = word << 8 | bytes[at + k];
            shown += HexBytes(1, bytes[at + k]);
            if (k > 0) shown += ' ';
        }
        const bool whole = length == size_t(announced) && (length == 2 || length == 4);
        // Four bytes take 4 x 2 digits and 3 spaces, 11 characters. A 2-byte instruction has 5 and
        // is padded, so the assembly text starts in one column; a longer one keeps its length and
        // is not cut.
        shown.resize(std::max<size_t>(shown.size(), 11), ' ');
        std::cout << HexMin(static_cast<int64_t>(at), 4) << ": " << shown << "  "
                  << (whole ? Disassemble(word, width, names, options.m) : "???") << '\n';
        at += length;
    }
    return 0;
}

// The word of an argument in hexadecimal ("0x00A28293", "00a28293", "4501"); false when it is none.
bool ParseWord(std::string_view text, uint32_t& word) {
    // from_chars does not accept a "0x" in base 16, so it is taken off by hand. A bare "0x" keeps
    // its prefix and fails below, where the parse stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    // Eight digits are the 32 bits of a word. Digits are counted, not the value: nine are refused
    // even when the first is a zero.
    if (text.empty() || text.size() > 8) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), word, 16);
    // Both tests are needed: from_chars also succeeds on a text that merely begins with a number,
    // and "12G4" would pass as 12.
    return ec == std::errc() && end == text.data() + text.size();
}

// Explains each word: a line with the word and its assembly text, its fields, its meaning.
// Returns 0, 1 when some word is no instruction in the mode chosen, 2 for an argument that is
// no word (the others are explained still).
int ExplainWords(const Options& options) {
    // The explanations follow the machine's language, which is Russian without --lang, while the
    // message about a bad argument below follows the command's own.
    const ExplainTexts& texts = ExplainTextsFor(machineLanguage);
    ExplainSwitches switches;
    switches.bitMode = options.rv64 ? 64 : 32;
    switches.rvc = options.rvc;
    switches.extensionM = options.m;
    int status = 0;
    for (const std::string& argument : options.files) {
        uint32_t word = 0;
        if (!ParseWord(argument, word)) {
            std::cout.flush();
            std::cerr << "orvanta-cli: " << Fill(cli->badWord, {argument}) << '\n';
            // May be set directly, since 2 is the highest status this function gives. The
            // remaining words are still explained.
            status = 2;
            continue;
        }
        const Explanation e = Explain(word, switches, texts);
        const std::vector<std::string> lines = ExplanationLines(e, texts);
        // One hexadecimal digit for each four bits: 4 digits for a 16-bit instruction, 8 for a
        // 32-bit one.
        const int digits = e.length / 4;
        // An argument may have more digits than the instruction has bits. For a 16-bit instruction
        // the upper half is masked off, so the number shown is exactly what is explained beside
        // it.
        std::cout << "0x" << HexMin(word & (e.length == 16 ? 0xFFFFu : 0xFFFFFFFFu), digits) << "  "
                  << lines[0] << '\n';
        for (size_t i = 1; i < lines.size(); ++i) std::cout << lines[i] << '\n';
        // The larger status is kept, so an invalid instruction does not hide a bad argument met
        // before it: 2 stays 2.
        if (!e.valid) status = std::max(status, 1);
    }
    return status;
}

// The options that give a stop: each takes a value.
bool TakesStop(std::string_view arg) {
    // ReadOptions asks this twice, once to demand a value and once to pass it to ReadStop.
    // ReadStop takes whatever is neither --break-if nor --break for a watch, so an option added
    // here needs a branch of its own there.
    return arg == "--watch-write" || arg == "--watch-read" || arg == "--break" ||
           arg == "--break-if";
}

// Reads the value of one of them into the options; returns the message of a bad one, or "".
std::string ReadStop(std::string_view arg, std::string_view value, Options& options) {
    // Nothing is stored when the value is bad: each branch returns its message before it adds to
    // the options. Good values are added to those already given, which is what makes these options
    // repeatable.
    if (arg == "--break-if") {
        // The condition is parsed here once, before anything runs, so a mistake in it ends the
        // command as a usage error. Its messages follow the language of the command, not of the
        // machine, as they become part of one.
        const ConditionParse p = ParseCondition(
            value, ConditionTextsFor(cli == &kRussian ? Language::Russian : Language::English));
        if (!p.error.empty()) return Fill(cli->badCondition, {value, p.error});
        options.conditions.push_back(p.condition);
    } else if (arg == "--break") {
        int64_t address = 0;
        // The address is read as a signed 64-bit number and then held to RAM: with 4096 bytes,
        // 4095 is accepted, while 4096 and -1 are refused.
        if (!headless::ParseWholeNumber(value, address) || address < 0 || address >= RamSize)
            return Fill(cli->badBreak, {value});
        options.breaks.push_back(address);
    } else {
        WatchRange range;
        if (!ParseRange(value, arg == "--watch-write" ? WatchKind::Write : WatchKind::Read, range))
            return Fill(cli->badRange, {arg, value});
        options.watches.push_back(range);
    }
    return "";
}

// A whole number of bytes for a size limit.
bool ParseBytes(std::string_view n, uint64_t& value) {
    // Decimal digits only: "-1", "0x100", "64MB", an empty text and a number beyond 64 bits are
    // refused. 0 is accepted, and a report with that limit consists of its closing notice alone.
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    return ec == std::errc() && end == n.data() + n.size();
}

// Reads the options after --lang was read. Returns -1 to go on, or the exit status of a usage
// error or of --help.
int ReadOptions(int argc, char** argv, Options& options) {
    // Goes through the arguments once and stores what they say; the combinations are judged after
    // the loop, so the order of the options on the command line does not matter. An error in a
    // value ends the loop at once, and the first one is reported.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option that reads argv[++i] below has to be listed here. One left out would, as the
        // last argument, read argv[argc], which is a null pointer. A value is taken whatever it
        // looks like, so "--report -" works.
        const bool takesValue = arg == "--max-cycles" || arg == "--report" ||
                                arg == "--report-limit" || arg == "--lang" || arg == "--dump" ||
                                arg == "--trace" || arg == "--trace-limit" || arg == "--check" ||
                                arg == "--gradebook" || arg == "-j" || TakesStop(arg);
        if (takesValue && i + 1 >= argc) return UsageError(Fill(cli->needsValue, {arg}));
        if (arg == "--lang") {
            // The value still has to be stepped over, or "en" would be taken for a code file.
            ++i;  // read before
        } else if (arg == "--rv64") {
            options.rv64 = true;
        } else if (arg == "--rvc") {
            options.rvc = true;
        } else if (arg == "--m") {
            options.m = true;
        } else if (arg == "--services") {
            options.services = true;
        } else if (arg == "--explain") {
            options.explain = true;
        } else if (arg == "--disassemble") {
            options.disassemble = true;
        } else if (arg == "--abi") {
            options.abi = true;
        } else if (arg == "--report-limit") {
            const std::string_view n = argv[++i];
            if (!ParseBytes(n, options.reportLimit))
                return UsageError(Fill(cli->badReportLimit, {n}));
            options.haveReportLimit = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--max-cycles") {
            const std::string_view n = argv[++i];
            uint64_t value = 0;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
            // Three ways to fail: not a number or too large, something left after the digits as in
            // "100k", and zero, since a run of no cycles would show nothing.
            if (ec != std::errc() || end != n.data() + n.size() || value == 0) {
                return UsageError(Fill(cli->badMaxCycles, {n}));
            }
            options.maxCycles = value;
            options.haveMaxCycles = true;
        } else if (arg == "--report") {
            // Given twice, the last path is the one used. This holds for the other options with a
            // single value too, unlike --dump and the stops, which add up.
            options.reportPath = argv[++i];
            options.haveReport = true;
        } else if (TakesStop(arg)) {
            const std::string error = ReadStop(arg, argv[++i], options);
            if (!error.empty()) return UsageError(error);
        } else if (arg == "--dump") {
            headless::DumpRange range;
            // The index moves inside the condition, so argv[i] in the message is already the value
            // and not the option.
            if (!headless::ParseDumpRange(argv[++i], range))
                return UsageError(Fill(cli->badDump, {argv[i]}));
            options.dumps.push_back(range);
        } else if (arg == "--trace") {
            options.tracePath = argv[++i];
        } else if (arg == "--trace-limit") {
            const std::string_view n = argv[++i];
            if (!ParseBytes(n, options.traceLimit))
                return UsageError(Fill(cli->badTraceLimit, {n}));
            options.haveTraceLimit = true;
        } else if (arg == "--check") {
            options.checksPath = argv[++i];
        } else if (arg == "--gradebook") {
            options.gradebookPath = argv[++i];
        } else if (arg == "-j") {
            int64_t n = 0;
            if (!headless::ParseWholeNumber(argv[++i], n) || n < 1 || n > 256)
                return UsageError(Fill(cli->badJobs, {argv[i]}));
            // The range check just made keeps the conversion to int exact.
            options.jobs = static_cast<int>(n);
        } else if (arg == "-h" || arg == "--help") {
            // Takes effect where it stands: a bad option before it has already ended the command
            // with status 2, and whatever follows is not looked at. The 0 returned ends main,
            // which goes on only for -1.
            std::cout << cli->usage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            // A lone "-" is not an option and goes to the files, as does an empty argument.
            return UsageError(Fill(cli->unknownOption, {arg}));
        } else {
            options.files.emplace_back(arg);
        }
    }
    // Judged before the rest, because the arguments are then instruction words: the messages below
    // about code files would make no sense for them.
    if (options.explain) {
        if (options.json || options.haveReport || options.disassemble || options.abi ||
            !options.checksPath.empty())
            return UsageError(cli->explainAlone);
        if (options.files.empty()) return UsageError(cli->noWord);
        return -1;
    }
    // Comes before the tests of combinations, so a command without a file gets this message even
    // when its options also disagree.
    if (options.files.empty()) return UsageError(cli->noCodeFile);
    // What the checks file decides in a graded run. A new option that changes how a program runs
    // belongs in this list, or it would be ignored without a word next to --check. --abi and the
    // two limits are not needed here: the tests below refuse them without --disassemble, --report
    // and --trace, which are listed.
    const bool runOptions = options.rv64 || options.rvc || options.m || options.services ||
                            options.haveMaxCycles || options.json || options.haveReport ||
                            options.disassemble || !options.dumps.empty() ||
                            !options.tracePath.empty() || !options.watches.empty() ||
                            !options.breaks.empty() || !options.conditions.empty();
    if (!options.checksPath.empty() && runOptions) return UsageError(cli->checkAlone);
    // The opposite case: options that mean something only for grading are refused, not ignored,
    // when there is no checks file.
    if (options.checksPath.empty() && (!options.gradebookPath.empty() || options.jobs > 0))
        return UsageError(cli->gradingAlone);
    if (options.disassemble && (options.json || options.haveReport || !options.dumps.empty() ||
                                !options.tracePath.empty())) {
        return UsageError(cli->disassembleAlone);
    }
    if (options.abi && !options.disassemble) return UsageError(cli->abiAlone);
    if (options.haveReportLimit && !options.haveReport) {
        return UsageError(cli->reportLimitAlone);
    }
    if (options.haveTraceLimit && options.tracePath.empty())
        return UsageError(cli->traceLimitAlone);
    // The trace has no line that names a file, so the instructions of two runs could not be told
    // apart in it.
    if (!options.tracePath.empty() && options.files.size() != 1)
        return UsageError(cli->traceOneFile);
    // The lines of the report would fall between the JSON lines, and a reader that expects one
    // object per line would fail on them. A report in a file goes with --json without trouble.
    if (options.json && options.haveReport && options.reportPath == "-") {
        return UsageError(cli->jsonAndReport);
    }
    return -1;
}

// Runs every code file and prints its outcome; the report and the trace go where asked.
int RunFiles(const Options& options) {
    // One report and one trace serve the whole command. Both are opened before the first run, so a
    // path that cannot be written ends the command with 2 before a program has run or printed
    // anything.
    std::unique_ptr<ReportOutput> report;
    std::string error;
    if (options.haveReport) {
        report = std::make_unique<ReportOutput>(options.reportLimit);
        // "-" opens nothing, and the report then stays on standard output.
        if (options.reportPath != "-" && !report->OpenFile(options.reportPath, error)) {
            std::cerr << "orvanta-cli: " << error << '\n';
            return 2;
        }
    }
    std::unique_ptr<TraceOutput> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<TraceOutput>(options.traceLimit);
        if (!trace->Open(options.tracePath, error)) {
            std::cerr << "orvanta-cli: " << error << '\n';
            return 2;
        }
    }

    int status = 0;
    for (const std::string& file : options.files) {
        // The heading is a report line like others and counts toward the limit. If it is the line
        // that does not fit, the notice takes its place and the file leaves no trace in the
        // report.
        if (report && options.files.size() > 1) report->Line("=== " + file);
        const Outcome outcome = RunFile(options, file, report.get(), trace.get());
        // The program and a report on standard output wrote through the C stream, Print writes
        // through std::cout. Emptying one before the other is used keeps their texts in order.
        std::fflush(stdout);
        Print(options, file, outcome);
        // The outcome has to be out before the next file starts, whose warnings and errors go to
        // standard error.
        std::cout.flush();
        // The worst file decides: statuses 0, 3 and 1 give 3. A stop, 8, outranks a file that
        // could not be read, 2.
        status = std::max(status, outcome.status);
    }
    // Finished even when runs went wrong, since the report of a failed run is still wanted. A
    // failure here raises the status to 2 but does not lower a 3 or an 8.
    if (report && !report->Finish(error)) {
        std::cerr << "orvanta-cli: " << error << '\n';
        status = std::max(status, 2);
    }
    if (trace && !trace->Finish(error)) {
        std::cerr << "orvanta-cli: " << error << '\n';
        status = std::max(status, 2);
    }
    // Asked after the files are finished, so that the notices about a cut come last, behind each
    // outcome and each write error.
    const bool reportCut = report && report->Cut();
    const bool traceCut = trace && trace->Cut();
    if (reportCut) {
        std::cerr << "orvanta-cli: "
                  << Fill(cli->reportWasCut, {std::to_string(options.reportLimit)}) << '\n';
    }
    if (traceCut) {
        std::cerr << "orvanta-cli: " << Fill(cli->traceWasCut, {std::to_string(options.traceLimit)})
                  << '\n';
    }
    // Added once, even when both were cut: 0 becomes 4, 3 becomes 7 and 8 becomes 12. It is an
    // addition to the largest status, so it must stay after the last use of std::max.
    if (reportCut || traceCut) status += 4;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The language first, so that every message, a usage error's too, speaks it.
    std::string badLanguage;
    // Stops one short of the end, so a --lang in last place is passed over here; ReadOptions then
    // reports that it needs a value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) != "--lang") continue;
        const std::string_view value = argv[++i];
        if (value == "en") {
            cli = &kEnglish;
            machineLanguage = Language::English;
            // The code in common keeps a language of its own for its messages, such as those of
            // failed saves, so it has to be told as well. Without --lang it is left at its
            // default.
            common::SetLanguage(common::Language::English);
        } else if (value == "ru") {
            cli = &kRussian;
            machineLanguage = Language::Russian;
            common::SetLanguage(common::Language::Russian);
        } else {
            // Remembered instead of reported at once, so that the scan can finish: with "--lang xx
            // --lang ru" the complaint about xx comes out in Russian.
            badLanguage = value;
        }
    }
    if (!badLanguage.empty()) return UsageError(Fill(cli->badLanguage, {badLanguage}));
    // A status of 0 or more ends the command, including the 0 of --help; -1 means the options hold
    // together. The branches below rely on the checks made there and do not repeat them.
    if (const int status = ReadOptions(argc, argv, options); status >= 0) return status;

    if (options.explain) return ExplainWords(options);

    if (options.disassemble) {
        // Each file is listed even when one before it failed, and the largest status is returned,
        // the same rule as for runs.
        int status = 0;
        for (const std::string& file : options.files)
            status = std::max(status, DisassembleFile(options, file));
        return status;
    }
    if (!options.checksPath.empty()) {
        const headless::GradeCommand command{options.checksPath, options.gradebookPath,
                                             options.jobs, options.files};
        // The two languages are passed separately, because without --lang the command speaks
        // English and the machine Russian. The first is worked out from the table in use, as no
        // variable holds it.
        return headless::RunGradeCommand(
            command, cli == &kRussian ? Language::Russian : Language::English, machineLanguage);
    }
    return RunFiles(options);
}
