// The pass driver: pass 1 over the PreprocessedText, then pass 2, which reads each pass-1
// line's operands, encodes the instruction and writes its bytes in hexadecimal with the line's
// comment into the CodeListing; and the "full compilation" sequence that starts from the
// SourceText. Everything the windows see goes through the assembler's SourceWindow.
#pragma once

#include <string>

namespace translation {

struct Assembler;

// Pass 1 over the whole PreprocessedText; when it reported no error, the label grid and
// pass 2 over the whole Pass1Text into a new CodeListing. A failed pass ends with its summary
// box (message 2 or 3) and the source window in front. Faulty lines are marked "???? ".
void RunPasses(Assembler& assembler);

// Pass 2 of one Pass1Text line: the CodeListing line without its "???? " mark.
std::string Pass2Line(Assembler& assembler, const std::string& line);

// Hexadecimal byte pairs of a bit text, each pair followed by one blank ("?" counts as 0).
std::string ListingHex(const std::string& bits);

// Preprocess, show the code window, RunPasses, then the error indicator: red when the
// ErrorList holds anything (a preprocessing error included), otherwise "Ошибок нет" is added
// to the ErrorList and it turns green. True when the compilation had no error.
bool FullCompilation(Assembler& assembler);

}  // namespace translation
