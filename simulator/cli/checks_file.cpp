/*
 * Turns a teacher's TOML checks into a ChecksFile of program settings and runs, each run pairing
 * one input with its checks, or refuses them with a message that names a line. ReadChecksFile
 * brings in the bytes and ParseChecks hands the parsed tree to a Reader, which walks it once and
 * stops at the first refusal. The [program] table has to be read before the checks, since they
 * take their register width and default input from it. The result is built in a local ChecksFile
 * and moved to the caller only when everything was accepted, so a refusal leaves the caller's copy
 * as it was.
 */
#include "simulator/cli/checks_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/textfile.h"
#include "simulator/cli/number_text.h"
#include "simulator/machine/machine.h"

namespace headless {

namespace {

using machine::Fill;

// The wording of the refusals in one language. Texts with % marks go through Fill, which puts the
// values in by position, so a translation may move the marks about but must keep their numbers.
// Those marked "no %" are used as they stand.
struct ReaderTexts {
    const char* atLine;         // %1 the file, %2 the line, %3 the message
    const char* tooLarge;       // %1 the file, %2 the limit in bytes
    const char* topLevel;       // where a key outside every table stands
    const char* unknownKey;     // %1 the key, %2 the table
    const char* notBoolean;     // %1 the key
    const char* notText;        // %1 the key
    const char* notNumber;      // %1 the key
    const char* badCycles;      // %1 the largest
    const char* notTable;       // %1 the key
    const char* notTables;      // %1 the key
    const char* oneKind;        // no %
    const char* badRegister;    // %1 the name
    const char* needsEquals;    // no %
    const char* doesNotFit;     // %1 the value as written, %2 bits
    const char* memoryNeeds;    // no %
    const char* beyondRam;      // %1 the address, %2 the bytes
    const char* badState;       // no %
    const char* emptyList;      // %1 the key
    const char* notWithKind;    // %1 the key, %2 the check's kind key
    const char* tooManyChecks;  // %1 the limit
    const char* tooManyCases;   // %1 the limit
    const char* noChecks;       // no %
    const char* caseNoChecks;   // %1 the case's name
};

// Designated initialisers must follow the order of the fields in ReaderTexts. A field left out
// would be a null pointer, so a new text has to be added to both languages. The RAM bounds and the
// lists of keys are spelled out in these texts and have to follow machine::RamSize and the keys
// that OneCheck accepts.
constexpr ReaderTexts kEnglish = {
    .atLine = "%1, line %2: %3",
    .tooLarge = "%1: a checks file of more than %2 bytes is refused",
    .topLevel = "the file, outside every table",
    .unknownKey = "unknown key \"%1\" in %2",
    .notBoolean = "\"%1\" takes true or false",
    .notText = "\"%1\" takes a text in quotes",
    .notNumber = "\"%1\" takes a whole number, decimal or 0x hex (or a list of them)",
    .badCycles = "max_cycles takes a whole number from 1 to %1",
    .notTable = "\"%1\" is a table: [%1]",
    .notTables = "\"%1\" is a list of tables: [[%1]]",
    .oneKind = "a check needs exactly one of register, memory, output, state, cycles_at_most",
    .badRegister = "unknown register \"%1\" (x0 to x31, an ABI name such as a0, or pc)",
    .needsEquals = "a register check needs equals",
    .doesNotFit = "%1 does not fit in %2 bits",
    .memoryNeeds = "a memory check needs one of bytes, halves, words, dwords, string",
    .beyondRam = "%2 bytes from address %1 reach beyond RAM (0 to 4095)",
    .badState = "state takes \"NormalEnd\" or \"AbnormalEnd\"",
    .emptyList = "\"%1\" needs at least one value",
    .notWithKind = "\"%1\" does not go with %2",
    .tooManyChecks = "more than %1 checks",
    .tooManyCases = "more than %1 cases",
    .noChecks = "no [[check]] and no [[case]]: nothing to judge",
    .caseNoChecks = "the case \"%1\" has no [[case.check]]",
};

// Keys and state names stay in English because they are the file's own syntax. The topLevel text
// is worded to stand after the preposition in unknownKey, where it takes the place of %2.
constexpr ReaderTexts kRussian = {
    .atLine = "%1, строка %2: %3",
    .tooLarge = "%1: файл проверок больше %2 байт не принимается",
    .topLevel = "файле, вне всех таблиц",
    .unknownKey = "неизвестный ключ \"%1\" в %2",
    .notBoolean = "\"%1\" принимает true или false",
    .notText = "\"%1\" принимает текст в кавычках",
    .notNumber =
        "\"%1\" принимает целое число, десятичное или 0x шестнадцатеричное (или их список)",
    .badCycles = "max_cycles принимает целое число от 1 до %1",
    .notTable = "\"%1\" - таблица: [%1]",
    .notTables = "\"%1\" - список таблиц: [[%1]]",
    .oneKind =
        "проверке нужен ровно один из ключей register, memory, output, state, cycles_at_most",
    .badRegister = "неизвестный регистр \"%1\" (x0..x31, имя ABI, например a0, или pc)",
    .needsEquals = "проверке регистра нужен ключ equals",
    .doesNotFit = "%1 не помещается в %2 бит",
    .memoryNeeds = "проверке памяти нужен один из ключей bytes, halves, words, dwords, string",
    .beyondRam = "%2 байт от адреса %1 выходят за пределы ОЗУ (0..4095)",
    .badState = "state принимает \"NormalEnd\" или \"AbnormalEnd\"",
    .emptyList = "\"%1\" требует хотя бы одного значения",
    .notWithKind = "\"%1\" не сочетается с %2",
    .tooManyChecks = "проверок больше %1",
    .tooManyCases = "случаев больше %1",
    .noChecks = "нет ни [[check]], ни [[case]]: проверять нечего",
    .caseNoChecks = "в случае \"%1\" нет ни одной [[case.check]]",
};

// A refusal: the line it names and the message.
struct Refusal {
    int line;
    std::string message;
};

// Walks one parsed document and fills `out` as it goes. In its methods an empty optional means
// success and a Refusal ends the whole read, so `out` may be half filled after a refusal and must
// then be dropped. The counters run over the whole document, so a Reader serves for one Read.
class Reader {
  public:
    Reader(const ReaderTexts& texts, ChecksFile& out) : t_(texts), out_(out) {}

    std::optional<Refusal> Read(const toml::table& root) {
        // This pass reads [program] and tests only the shape of the other keys. toml++ keeps a
        // table's keys sorted, so "case" and "check" come up before "program" wherever they stand
        // in the file; reading checks here would use settings not yet read.
        for (auto&& [key, node] : root) {
            const std::string_view k = key.str();
            if (k == "program") {
                if (!node.is_table()) return At(node, Fill(t_.notTable, {k}));
                if (auto r = Program(*node.as_table())) return r;
            } else if (k == "check" || k == "case") {
                // An empty array is refused here too, because toml++ does not count it as an array
                // of tables. Past this test each element is known to be a table, which the
                // as_table() dereferences below depend on.
                if (!node.is_array_of_tables()) return At(node, Fill(t_.notTables, {k}));
            } else {
                // An unknown key is reported at the key itself, not at its value, which may begin
                // on a later line.
                return At(key, Fill(t_.unknownKey, {k, t_.topLevel}));
            }
        }
        // The checks outside any case, then each case, in the file's order.
        if (const toml::array* checks = root["check"].as_array()) {
            // All checks outside the cases share one run, which takes the program's input and is
            // given no name here. It is put before the runs of the cases.
            CheckedRun run;
            run.input = out_.program.input;
            for (const toml::node& c : *checks)
                if (auto r = OneCheck(*c.as_table(), run.checks)) return r;
            out_.runs.push_back(std::move(run));
        }
        if (const toml::array* cases = root["case"].as_array()) {
            if (cases->size() > kMaxCases) {
                return At(*cases, Fill(t_.tooManyCases, {std::to_string(kMaxCases)}));
            }
            for (const toml::node& c : *cases)
                if (auto r = Case(*c.as_table())) return r;
        }
        if (out_.runs.empty()) return Refusal{1, t_.noChecks};
        return std::nullopt;
    }

  private:
    // A template because toml++ keys and nodes are unrelated types that both offer source(). Its
    // line numbers start at 1.
    template <typename Node>
    static Refusal At(const Node& node, std::string message) {
        return {static_cast<int>(node.source().begin.line), std::move(message)};
    }

    std::optional<Refusal> Boolean(const toml::node& node, std::string_view key, bool& value) {
        if (!node.is_boolean()) return At(node, Fill(t_.notBoolean, {key}));
        value = node.as_boolean()->get();
        return std::nullopt;
    }

    std::optional<Refusal> Text(const toml::node& node, std::string_view key, std::string& value) {
        if (!node.is_string()) return At(node, Fill(t_.notText, {key}));
        value = node.as_string()->get();
        return std::nullopt;
    }

    // A whole number: a TOML integer, or a text in decimal or 0x hex (for the 64-bit patterns
    // above TOML's integers, 0xFFFFFFFFFFFFFFFF).
    std::optional<Refusal> Number(const toml::node& node, std::string_view key, int64_t& value) {
        // A floating-point value such as 5.0 is not an integer to TOML and ends in the refusal
        // below, as does a list inside a list.
        if (node.is_integer()) {
            value = node.as_integer()->get();
            return std::nullopt;
        }
        if (node.is_string() && ParseWholeNumber(node.as_string()->get(), value))
            return std::nullopt;
        return At(node, Fill(t_.notNumber, {key}));
    }

    // One number or a list of them, each fitting in `bits` (as a signed or an unsigned value).
    std::optional<Refusal> Numbers(const toml::node& node, std::string_view key, int bits,
                                   std::vector<int64_t>& values) {
        // Takes one number and appends it to `values`, reporting a bad one at its own line within
        // a long list.
        auto one = [&](const toml::node& n) -> std::optional<Refusal> {
            int64_t v = 0;
            if (auto r = Number(n, key, v)) return r;
            // The range joins the signed and unsigned ones: 8 bits take -128 to 255, and 32 bits
            // take -2147483648 to 4294967295. With 64 bits every int64_t fits, and the shift by 64
            // would be undefined, so the test is left out. The value is kept as read: -1 and 255
            // are both accepted as a byte but stay different numbers in the list.
            if (bits < 64) {
                const int64_t low = -(int64_t{1} << (bits - 1));
                const int64_t high = (int64_t{1} << bits) - 1;
                if (v < low || v > high) {
                    // A number written as text is shown as the teacher typed it, so "0x100" in a
                    // list of bytes is not reported as 256.
                    std::string shown =
                        n.is_string() ? std::string(n.as_string()->get()) : std::to_string(v);
                    return At(n, Fill(t_.doesNotFit, {shown, std::to_string(bits)}));
                }
            }
            values.push_back(v);
            return std::nullopt;
        };
        if (const toml::array* list = node.as_array()) {
            if (list->empty()) return At(node, Fill(t_.emptyList, {key}));
            for (const toml::node& n : *list)
                if (auto r = one(n)) return r;
            return std::nullopt;
        }
        return one(node);
    }

    std::optional<Refusal> Program(const toml::table& table) {
        ProgramSettings& p = out_.program;
        for (auto&& [key, node] : table) {
            const std::string_view k = key.str();
            std::optional<Refusal> r;
            if (k == "rv64") {
                r = Boolean(node, k, p.rv64);
            } else if (k == "rvc") {
                r = Boolean(node, k, p.rvc);
            } else if (k == "m") {
                r = Boolean(node, k, p.m);
            } else if (k == "services") {
                r = Boolean(node, k, p.services);
            } else if (k == "input") {
                r = Text(node, k, p.input);
            } else if (k == "max_cycles") {
                int64_t v = 0;
                r = Number(node, k, v);
                // The test for less than 1 comes first, so a negative number never reaches the
                // unsigned comparison. When Number has refused, its own message is kept.
                if (!r && (v < 1 || static_cast<uint64_t>(v) > kMaxCyclesLimit))
                    r = At(node, Fill(t_.badCycles, {std::to_string(kMaxCyclesLimit)}));
                p.maxCycles = static_cast<uint64_t>(v);
            } else {
                r = At(key, Fill(t_.unknownKey, {k, "[program]"}));
            }
            if (r) return r;
        }
        return std::nullopt;
    }

    // Reads one [[case]] into a run of its own. The input starts as the program's and is replaced
    // only if the case gives one.
    std::optional<Refusal> Case(const toml::table& table) {
        CheckedRun run;
        run.input = out_.program.input;
        // The default name counts the cases from 1, named ones included: an unnamed case after two
        // named ones is "case 3".
        run.name = "case " + std::to_string(cases_ + 1);
        ++cases_;
        const toml::node* checks = nullptr;
        for (auto&& [key, node] : table) {
            const std::string_view k = key.str();
            std::optional<Refusal> r;
            if (k == "name") {
                r = Text(node, k, run.name);
            } else if (k == "input") {
                r = Text(node, k, run.input);
            } else if (k == "check") {
                if (!node.is_array_of_tables()) r = At(node, Fill(t_.notTables, {"case.check"}));
                // Only remembered here and read after the loop, when the array is known to be well
                // formed and the case's other keys have been taken in.
                checks = &node;
            } else {
                r = At(key, Fill(t_.unknownKey, {k, "[[case]]"}));
            }
            if (r) return r;
        }
        if (!checks) return At(table, Fill(t_.caseNoChecks, {run.name}));
        for (const toml::node& c : *checks->as_array())
            if (auto r = OneCheck(*c.as_table(), run.checks)) return r;
        out_.runs.push_back(std::move(run));
        return std::nullopt;
    }

    // Reads one check in three steps: find its kind, take in the keys, then read the expected
    // values, whose size and limits depend on several keys together. The check is appended only
    // when all of it was accepted.
    std::optional<Refusal> OneCheck(const toml::table& table, std::vector<Check>& checks) {
        // The count runs over all runs together, so the limit holds for the file and not for each
        // case. Exactly kMaxChecks checks are still accepted.
        if (++checkCount_ > kMaxChecks)
            return At(table, Fill(t_.tooManyChecks, {std::to_string(kMaxChecks)}));
        Check c;
        c.line = static_cast<int>(table.source().begin.line);
        bool named = false;
        // The kind first: the other keys are read by what the check is.
        static constexpr std::string_view kKinds[] = {"register", "memory", "output", "state",
                                                      "cycles_at_most"};
        std::string_view kind;
        // Sorted keys put "equals" before "register" and "bytes" before "memory", so the main loop
        // could not tell by itself whether such a key belongs. Two kinds in one check are refused,
        // and so is none.
        for (std::string_view k : kKinds) {
            if (!table.contains(k)) continue;
            if (!kind.empty()) return At(table, t_.oneKind);
            kind = k;
        }
        if (kind.empty()) return At(table, t_.oneKind);
        const int width = out_.program.rv64 ? 64 : 32;
        const toml::node* equals = nullptr;
        const toml::node* values = nullptr;
        std::string_view valuesKey;
        for (auto&& [key, node] : table) {
            const std::string_view k = key.str();
            std::optional<Refusal> r;
            if (k == "name") {
                r = Text(node, k, c.name);
                // Set even for an empty text, so a check with name = "" keeps its empty name and
                // gets no default.
                named = true;
            } else if (k == "register") {
                c.kind = CheckKind::Register;
                std::string name;
                r = Text(node, k, name);
                if (!r) {
                    c.reg = RegisterNumber(name);
                    if (c.reg < 0) r = At(node, Fill(t_.badRegister, {name}));
                }
            } else if (k == "memory") {
                c.kind = CheckKind::Memory;
                int64_t address = 0;
                r = Number(node, k, address);
                // Tested before the address is narrowed to 32 bits, where a large number could
                // turn into a valid one. It also leaves at least one byte of RAM after the address
                // for the size test further down.
                if (!r && (address < 0 || address >= machine::RamSize))
                    r = At(node, Fill(t_.beyondRam, {std::to_string(address), "1"}));
                c.address = static_cast<int32_t>(address);
            } else if (k == "output") {
                c.kind = CheckKind::Output;
                r = Text(node, k, c.text);
            } else if (k == "state") {
                c.kind = CheckKind::State;
                r = Text(node, k, c.text);
                if (!r && c.text != "NormalEnd" && c.text != "AbnormalEnd")
                    r = At(node, t_.badState);
            } else if (k == "cycles_at_most") {
                c.kind = CheckKind::CyclesAtMost;
                int64_t v = 0;
                r = Number(node, k, v);
                // A negative count would become a huge limit once made unsigned, and the check
                // would then hardly ever fail.
                if (!r && v < 0) r = At(node, Fill(t_.doesNotFit, {std::to_string(v), "64"}));
                c.cycles = static_cast<uint64_t>(v);
            } else if (k == "equals") {
                if (kind != "register") r = At(key, Fill(t_.notWithKind, {k, kind}));
                equals = &node;
            } else if (k == "bytes" || k == "halves" || k == "words" || k == "dwords" ||
                       k == "string") {
                if (kind != "memory") r = At(key, Fill(t_.notWithKind, {k, kind}));
                // A second value key, such as words beside bytes, is refused rather than replacing
                // the first.
                if (values) r = At(key, t_.memoryNeeds);
                values = &node;
                valuesKey = k;
            } else {
                r = At(key, Fill(t_.unknownKey, {k, "[[check]]"}));
            }
            if (r) return r;
        }
        // Several values in equals all go into c.accepted. The width follows rv64, so 0x1FFFFFFFF
        // is refused for a 32-bit program and taken for a 64-bit one.
        if (c.kind == CheckKind::Register) {
            if (!equals) return At(table, t_.needsEquals);
            if (auto r = Numbers(*equals, "equals", width, c.accepted)) return r;
        }
        if (c.kind == CheckKind::Memory) {
            if (!values) return At(table, t_.memoryNeeds);
            int64_t bytes = 0;
            if (valuesKey == "string") {
                // A unit of 0 marks a string. It takes one byte more than its text: "Hi" needs 3,
                // so with RAM ending at 4095 it fits at address 4093 but not at 4094.
                c.unit = 0;
                if (auto r = Text(*values, valuesKey, c.text)) return r;
                bytes = static_cast<int64_t>(c.text.size()) + 1;
            } else {
                // The unit is the size of one value in bytes, and 8 times it is the width given to
                // Numbers. The last branch stands for dwords, so a new key needs a branch of its
                // own. Dwords are accepted for a 32-bit program too.
                c.unit = valuesKey == "bytes"    ? 1
                         : valuesKey == "halves" ? 2
                         : valuesKey == "words"  ? 4
                                                 : 8;
                if (auto r = Numbers(*values, valuesKey, 8 * c.unit, c.values)) return r;
                bytes = static_cast<int64_t>(c.values.size()) * c.unit;
            }
            // Waits until after the loop because the values may be visited before the address. For
            // example, three words at 0xFF8 need 12 bytes where 4096 - 4088 leaves 8, so they are
            // refused.
            if (bytes > machine::RamSize - c.address) {
                return At(*values,
                          Fill(t_.beyondRam, {std::to_string(c.address), std::to_string(bytes)}));
            }
        }
        if (!named) c.name = DefaultName(c, table);
        checks.push_back(std::move(c));
        return std::nullopt;
    }

    // A check without a name is called by what it looks at: "a0", "memory 0x100", "output".
    static std::string DefaultName(const Check& c, const toml::table& table) {
        switch (c.kind) {
            case CheckKind::Register:
                // The name is taken from the file as written, so "A0" stays "A0" and x10 is not
                // turned into a0. The value is known to be text by now, as OneCheck has already
                // refused anything else.
                return std::string(table["register"].value_or(std::string_view()));
            case CheckKind::Memory: {
                char buf[32];
                std::snprintf(buf, sizeof buf, "memory 0x%X", static_cast<unsigned>(c.address));
                return buf;
            }
            case CheckKind::Output:
                return "output";
            case CheckKind::State:
                return "state";
            case CheckKind::CyclesAtMost:
                return "cycles_at_most";
        }
        return "";
    }

    // Both are references, so the texts and the output must outlive the Reader. ParseChecks makes
    // it as a temporary for a single call.
    const ReaderTexts& t_;
    ChecksFile& out_;
    size_t checkCount_ = 0;
    int cases_ = 0;
};

// Any language other than English gets the Russian texts.
const ReaderTexts& TextsOf(machine::Language language) {
    return language == machine::Language::English ? kEnglish : kRussian;
}

}  // namespace

// Gives 0 to 31 for a general register, kPcRegister for the PC and -1 for an unknown name,
// ignoring case: "A0" and "x10" both give 10. OneCheck takes any negative result as unknown, so
// kPcRegister must not be negative.
int RegisterNumber(std::string_view name) {
    std::string n(name);
    // The unsigned char matters: tolower is undefined for a negative char, which a non-ASCII byte
    // in the name could be.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (n == "pc") return kPcRegister;
    // The position in this list is the register's number, so the order must be kept. The s
    // registers are split: s0 and s1 are 8 and 9, while s2 to s11 are 18 to 27.
    static constexpr std::string_view kAbi[32] = {
        "zero", "ra", "sp", "gp", "tp",  "t0",  "t1", "t2", "s0", "s1", "a0",
        "a1",   "a2", "a3", "a4", "a5",  "a6",  "a7", "s2", "s3", "s4", "s5",
        "s6",   "s7", "s8", "s9", "s10", "s11", "t3", "t4", "t5", "t6"};
    for (int r = 0; r < 32; ++r) {
        // The x form is compared with the number written plainly, so "x5" is found but "x05" is
        // not.
        if (n == kAbi[r] || n == "x" + std::to_string(r)) return r;
    }
    // The frame pointer is a second name for s0, and the table holds only one name for each
    // number.
    if (n == "fp") return 8;
    return -1;
}

// On failure `error` holds the source, the line and the message in the chosen language, and
// `checks` is untouched. Whatever `checks` held before is replaced on success, not added to.
bool ParseChecks(std::string_view text, const std::string& source, ChecksFile& checks,
                 std::string& error, machine::Language language) {
    const ReaderTexts& t = TextsOf(language);
    ChecksFile read;
    std::optional<Refusal> refusal;
    try {
        const toml::table root = toml::parse(text, source);
        refusal = Reader(t, read).Read(root);
    } catch (const toml::parse_error& e) {
        refusal = Refusal{static_cast<int>(e.source().begin.line), std::string(e.description())};
    }
    if (refusal) {
        error = Fill(t.atLine, {source, std::to_string(refusal->line), refusal->message});
        return false;
    }
    checks = std::move(read);
    return true;
}

// A file that cannot be read or is too large is refused without a line number, since nothing has
// been parsed yet.
bool ReadChecksFile(const std::string& path, ChecksFile& checks, std::string& error,
                    machine::Language language) {
    std::string bytes;
    if (!common::ReadFileBytes(path, bytes, error)) return false;
    // The limit is tested on the raw bytes before parsing, with any byte-order mark counted in. A
    // file of exactly the limit is accepted.
    if (bytes.size() > kMaxChecksFileBytes) {
        error = Fill(TextsOf(language).tooLarge, {path, std::to_string(kMaxChecksFileBytes)});
        return false;
    }
    // A byte-order mark, as an editor on another system may leave, is no part of the text.
    std::string_view text = bytes;
    // A file shorter than three bytes is no trouble, as substr gives what there is and the
    // comparison fails. Only the view moves forward; `bytes` still owns the text and must live
    // until the parse is done.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return ParseChecks(text, path, checks, error, language);
}

}  // namespace headless
