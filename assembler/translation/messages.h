// Error reporting of the translation: the bilingual table of the nine error messages, the
// language setting and ReportError, which writes an error block into the ErrorList and keeps
// the error state (ErrorFlag, FirstErrorLine, LastErrorText) of the Assembler.
#pragma once

#include <string>

namespace translation {

struct Assembler;

enum class Language { English, Russian };

// 1 operation not found, 2 summary after pass 1, 3 summary after pass 2, 4 register name,
// 5 constant, 6 branch target, 7 missing operand, 8 operand count, 9 label defined twice.
using MessageId = int;
constexpr MessageId MessageCount = 9;

// The table text of message `id` (1..9) in `language`; empty for any other id.
std::string MessageText(Language language, MessageId id);

// Reports an error about `piece` (may be empty) on the source line whose decimal number is
// `lineNumber`: sets ErrorFlag and FirstErrorLine, composes LastErrorText, appends its lines
// and "----------" to the ErrorList, enables the "error line" command and moves the editor to
// FirstErrorLine.
void ReportError(Assembler& assembler, const std::string& piece, const std::string& lineNumber,
                 MessageId id);

// The number a line number text stands for; -1 when it is not a decimal number that fits.
int LineNumberValue(const std::string& lineNumber);

}  // namespace translation
