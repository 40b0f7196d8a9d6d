// The machine's texts for a person, one catalog per language: the execution report and its
// state words, the fault texts, the loader's messages and the warnings of a run. A front end
// chooses the language once (SetLanguage in machine.h); the machine keeps a pointer to the
// chosen catalog, so a text costs no lookup while the machine runs.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace machine {

enum class Language { Russian, English };

// "%1", "%2"... in a text stand for the values the caller fills in (Fill).
struct MachineTexts {
    // The execution report.
    std::string_view reportTitle;  // first line of a new report
    std::string_view instruction;  // "PC=..., <instruction> ADDI X1, X0, 5"
    std::string_view operand1;     // "<operand1>: ..."
    std::string_view operand2;
    std::string_view result;         // "<result>=..."
    std::string_view jumpTo;         // "<jump to> 0010"
    std::string_view noJump;         // a branch not taken
    std::string_view coreFault;      // "##### %1: " before the fault text; %1 the core number
    std::string_view reportDropped;  // %1 the number of lines dropped from the start

    // Fault texts (ErrorText).
    std::string_view outOfMemory;
    std::string_view wrongWidth;
    std::string_view invalidCode;

    // Core states, as captions beside the state circles (by CoreState's value).
    std::array<std::string_view, 5> stateCaptions;

    // Messages of a run.
    std::string_view noProgram;
    std::string_view overflowWarning;  // %1 mnemonic, %2 sign, %3 the value's hex digits
    std::string_view wideInstruction;  // %1 the instruction's text

    // Faults of the ECALL services.
    std::string_view unknownService;  // %1 a7's value
    std::string_view readIntegerEnd;  // read integer with no input left
    std::string_view badInteger;      // %1 the line read, %2 the width in bits

    // The loader's messages.
    std::string_view noCoresLeft;
    std::string_view doesNotFit;    // %1 RAM size, %2 line number
    std::string_view fileTooLarge;  // %1 path, %2 size, %3 the limit in MB
    std::string_view tooManyLines;  // %1 path, %2 line count, %3 the limit
    std::string_view lineTooLong;   // %1 path, %2 line number, %3 the limit
    std::string_view notACodeLine;  // %1 path, %2 line number, %3 the line as shown
    std::string_view codeFileHint;  // follows notACodeLine on its own line
    std::string_view lineCut;       // after a line cut for a message; %1 its character count
};

const MachineTexts& TextsFor(Language language);

// Every text of a catalog in order, for the checks that none is missing.
std::array<std::string_view, 31> TextList(const MachineTexts& texts);

// `pattern` with "%1".."%9" replaced by the values in order; any other '%' stays.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace machine
