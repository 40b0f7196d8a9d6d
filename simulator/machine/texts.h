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

// The texts of an instruction explained field by field (explain.h), one catalog per language.
// %1, %2, ... as in MachineTexts.
struct ExplainTexts {
    std::string_view immediate;    // "immediate = %1"
    std::string_view invalid;      // a word that is no instruction in this mode
    std::string_view compressed;   // %1 the base instruction a compressed one stands for
    std::string_view only64;       // an instruction of RV64 explained in 32-bit mode
    std::string_view needsM;       // an instruction of the M extension while it is off
    std::string_view wordForm;     // after a W form's meaning
    std::string_view load;         // %1 rd, %2 the address, %3 the bytes
    std::string_view loadUnsigned;
    std::string_view store;        // %1 the address, %2 rs2, %3 the bytes
    std::string_view branch;       // %1 the condition, %2 the offset, %3 the target
    std::string_view jump;         // %1 rd, %2 the target
    std::string_view target;       // "address %1", when the instruction's address is known
    std::string_view ecall;
    std::string_view multiplyHigh;  // %1, %2 the operands, %3 how they are read
    std::string_view signedSigned;
    std::string_view signedUnsigned;
    std::string_view unsignedUnsigned;
    std::string_view divide;       // %1 / %2, the quotient's rule
    std::string_view remainder;
    std::string_view unsignedNote;  // after an unsigned division or remainder
};

const ExplainTexts& ExplainTextsFor(Language language);
std::array<std::string_view, 20> ExplainTextList(const ExplainTexts& texts);

// The messages of a condition that cannot be parsed (condition.h), one catalog per language.
// %1 is the column (from 1) where the fault lies, %2 the text found there.
struct ConditionTexts {
    std::string_view empty;           // nothing but blanks
    std::string_view valueExpected;   // %1, %2
    std::string_view unknownName;     // %1, %2 the name
    std::string_view compareExpected; // %1, %2
    std::string_view closeExpected;   // ")" missing; %1, %2
    std::string_view bracketOpenExpected; // "[" missing after memN; %1, %2
    std::string_view bracketExpected; // "]" missing; %1, %2
    std::string_view badNumber;       // %1, %2 the number
    std::string_view outsideRam;      // %1, %2 the address
    std::string_view extraText;       // %1, %2
    std::string_view endOfText;       // %2 when the fault is at the end
};

const ConditionTexts& ConditionTextsFor(Language language);
std::array<std::string_view, 11> ConditionTextList(const ConditionTexts& texts);

// The sentences of running backwards and of the call stack (reverse.h, call_stack.h), one
// catalog per language.
struct ReverseTexts {
    std::string_view memory;          // "RAM[%1] (bytes: %2)": %1 the address, %2 the bytes
    std::string_view stopped;         // at an earlier stop; %1 the PC
    std::string_view startOfHistory;  // no earlier stop; %1 the PC
    std::string_view written;         // %1 the register or the memory, %2 the PC
    std::string_view nothingWrote;    // %1 the register or the memory
    std::string_view callsBeforeHistory;  // the call stack misses the calls before the history
    std::string_view stepEnded;           // step over or out: the program ended on the way
};

const ReverseTexts& ReverseTextsFor(Language language);
std::array<std::string_view, 7> ReverseTextList(const ReverseTexts& texts);

// `pattern` with "%1".."%9" replaced by the values in order; any other '%' stays.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace machine
