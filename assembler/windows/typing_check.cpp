#include "assembler/windows/typing_check.h"

#include <algorithm>

#include "assembler/translation/messages.h"
#include "assembler/translation/passes.h"
#include "assembler/windows/editor.h"

namespace quillet {

namespace {

// The source line and the message of an error text as ReportError composes it:
// "Ошибка в строке " (the head of `language`) n ":\" the source line "\" the message.
LineError ErrorOf(const std::string& text, const std::vector<std::string>& source,
                  translation::Language language) {
    const std::string head(translation::Text(language, translation::TextId::ErrorInLine));
    LineError error{-1, {}};
    if (text.compare(0, head.size(), head) != 0) return error;
    const std::size_t colon = text.find(":\\", head.size());
    if (colon == std::string::npos) return error;
    error.line = translation::LineNumberValue(text.substr(head.size(), colon - head.size()));
    const std::size_t lineStart = colon + 2;
    if (error.line >= 1 && static_cast<std::size_t>(error.line) <= source.size()) {
        const std::string& line = source[static_cast<std::size_t>(error.line) - 1];
        const std::size_t end = lineStart + line.size();
        if (text.compare(lineStart, line.size(), line) == 0 && end < text.size() &&
            text[end] == '\\') {
            error.message = text.substr(end + 1);
            return error;
        }
    }
    const std::size_t last = text.rfind('\\');
    error.message = text.substr(last + 1);
    return error;
}

}  // namespace

ErrorRecorder::ErrorRecorder(const translation::Assembler& assembler,
                             std::function<void()> processEvents)
    : assembler_(assembler), processEvents_(std::move(processEvents)) {}

std::string ErrorRecorder::SourceLine(int n) {
    const translation::TextLines& lines = assembler_.SourceText;
    if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return {};
    return lines[static_cast<std::size_t>(n) - 1];
}

void ErrorRecorder::AppendErrorLine(const std::string& line) {
    (void)line;
    // ReportError appends the pieces of LastErrorText (cut at every backslash) and a separator;
    // the first of them is where the error is recorded. Nothing else is appended while
    // LastErrorText is empty ("Ошибок нет" ends a translation without errors).
    if (remaining_ > 0) {
        --remaining_;
        return;
    }
    const std::string& text = assembler_.LastErrorText;
    if (text.empty()) return;
    remaining_ = static_cast<int>(std::count(text.begin(), text.end(), '\\')) + 1;
    const LineError error = ErrorOf(text, assembler_.SourceText, assembler_.language);
    if (error.line >= 1) errors.push_back(error);
}

void ErrorRecorder::ProcessEvents() {
    if (processEvents_) processEvents_();
}

std::vector<LineError> CheckSource(const translation::Assembler& tables,
                                   std::vector<std::string> lines,
                                   const std::function<void()>& processEvents) {
    translation::Assembler copy;
    copy.language = tables.language;
    copy.substitutionTable = tables.substitutionTable;
    copy.pseudoOpTable = tables.pseudoOpTable;
    copy.instructionSetTable = tables.instructionSetTable;
    copy.SourceText = std::move(lines);
    ErrorRecorder recorder(copy, processEvents);
    copy.window = &recorder;
    translation::FullCompilation(copy);
    return std::move(recorder.errors);
}

TypingCheck::TypingCheck(const translation::Assembler& assembler, Editor& editor,
                         std::function<bool()> busy)
    : assembler_(assembler), editor_(editor), busy_(std::move(busy)) {
    timer.setSingleShot(true);
    timer.setInterval(WaitMilliseconds);
    connect(&timer, &QTimer::timeout, this, [this] { Run(); });
}

void TypingCheck::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    ++edits_;  // a check going on now shows nothing
    if (enabled) {
        timer.start();
    } else {
        timer.stop();
        editor_.SetCheckMarks({});
    }
}

void TypingCheck::Edited() {
    ++edits_;
    if (enabled_) timer.start();
}

void TypingCheck::Run() {
    if (!enabled_) return;
    if (running_ || (busy_ && busy_())) {
        timer.start();  // after the work going on now
        return;
    }
    if (editor_.LineCount() > MaxLines) {
        editor_.SetCheckMarks({});
        return;
    }
    running_ = true;
    const std::uint64_t edits = edits_;
    pump.Restart();
    const std::vector<LineError> errors =
        CheckSource(assembler_, editor_.Lines(), [this] { pump.Tick(); });
    running_ = false;
    if (edits != edits_) return;  // edited meanwhile: the wait runs again
    std::vector<LineMessage> marks;
    marks.reserve(errors.size());
    for (const LineError& error : errors) {
        marks.push_back({error.line, QString::fromStdString(error.message)});
    }
    editor_.SetCheckMarks(marks);
    // The marks of the last full compilation stay only on the lines the check still finds wrong.
    const std::vector<int> marked = editor_.ErrorLines();
    std::vector<int> still;
    for (int line : marked) {
        for (const LineError& error : errors) {
            if (error.line == line) {
                still.push_back(line);
                break;
            }
        }
    }
    if (still.size() != marked.size()) editor_.SetErrorLines(still);
    ++checksShown;
}

}  // namespace quillet
