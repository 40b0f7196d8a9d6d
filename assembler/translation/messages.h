// Error reporting of the translation: the bilingual table of the nine error messages, the
// other texts the translation reports (error block heading, table reading messages, table
// headings) in both languages, the language setting and ReportError, which writes an error
// block into the ErrorList and keeps the error state (ErrorFlag, FirstErrorLine,
// LastErrorText) of the Assembler.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace translation {

struct Assembler;

enum class Language { English, Russian };

// 1 operation not found, 2 summary after pass 1, 3 summary after pass 2, 4 register name,
// 5 constant, 6 branch target, 7 missing operand, 8 operand count, 9 label defined twice.
using MessageId = int;
constexpr MessageId MessageCount = 9;

// The table text of message `id` (1..9) in `language`; empty for any other id.
std::string MessageText(Language language, MessageId id);

// The other texts of the translation. "%1", "%2"... stand for values the caller fills in
// (FillText). The Russian texts are the program's own; a few of them were always English
// ("File not found", "VocSize is too small!") and stay so in Russian.
enum class TextId {
    ErrorInLine,         // "Ошибка в строке " before the line number of an error block
    NoErrors,            // ends a translation without errors
    RegisterNamePiece,   // what message 7 says is missing for a register operand
    FileNotFound,        // a table file that does not exist
    VocSizeTooSmall,     // change.txt has more lines than the table holds
    PseudoSizeTooSmall,  // pseudo.txt has more lines than the table holds
    PseudoRuleRefused,   // %1 line number
    PseudoMoreRefused,   // %1 how many more lines were refused
    InstrSetMoreLong,    // %1 how many more lines have too many fields
    InstrSetFull,        // %1 capacity, %2 first line refused, %3 last line, %4 their count
    InstrSetLongLine,    // %1 line number, %2 its field count, %3 the most a line holds
    FindHeading,         // the substitution table's headings
    ReplaceHeading,
    PseudoOpHeading,  // the pseudo-operation table's headings
    TextHeading,
    RuleHeading,
    NothingToSave,  // a translation that gave no code to save
    // Errors of directives and data, reported with ReportText: "@" is the piece.
    UnknownDirective,  // a directive this assembler does not know
    BadData,           // a value, string or count a directive cannot take
    NeedsBitMode64,    // .dword in a program for the 32-bit machine
    EquFull,           // more .equ names than the table holds (%1)
    // A warning after a translation without errors: %1 the bytes of code and data, %2 the
    // simulator's RAM.
    BeyondSimulatorRam,
    Count
};

// The text `id` in `language`.
std::string_view Text(Language language, TextId id);

// `pattern` with "%1".."%9" replaced by the values in order; any other '%' stays.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values);

// Reports an error about `piece` (may be empty) on the source line whose decimal number is
// `lineNumber`: sets ErrorFlag and FirstErrorLine, composes LastErrorText, appends its lines
// and "----------" to the ErrorList, enables the "error line" command and moves the editor to
// FirstErrorLine.
void ReportError(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                 MessageId id);

// ReportError with the text `id` (which holds "@" for the piece) instead of a numbered message.
void ReportText(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                TextId id);

// The number a line number text stands for; -1 when it is not a decimal number that fits.
int LineNumberValue(const std::string& lineNumber);

}  // namespace translation
