// The execution report: the step-by-step account of what every instruction read,
// computed and where it jumped. A list of text lines, only ever cleared or appended to.
//
// Instruction lines are kept as records and turned into text only when someone reads
// them, so that a run pays for a text only when it is shown. With a sink attached,
// every line goes to the sink at once and nothing is kept (a report streamed to a file).
//
// A kept report holds at most MaxKeptInstructions instructions: a run that is never cleared (an
// endless loop with clearing off) would otherwise fill the memory within seconds. Past that the
// older half is dropped, and the report starts with a line saying how many lines went.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/decode.h"
#include "simulator/machine/texts.h"

namespace machine {

// What the report needs of one executed instruction to write its lines.
struct ReportRecord {
    int64_t Pc = 0;
    int64_t NextPc = 0;
    int64_t Operand1 = 0;
    int64_t Operand2 = 0;
    int64_t Result = 0;
    uint32_t Word = 0;       // the instruction word (a compressed one in the low half);
                             // decoded again when rendered
    bool Decodable = false;  // false: the word was not a 32-bit instruction, nor a compressed
                             // one run as its expansion (text "???")
    bool Jump = false;
    uint8_t DecodeMode = 32;  // BitMode when the word was decoded
    uint8_t CellSize = 4;     // bytes shown in the hexadecimal fields
    char Separator = '=';     // '=' after the last reported core, '-' otherwise
};

class ExecutionReport {
  public:
    static constexpr size_t MaxKeptInstructions = 1000000;

    using Sink = std::function<void(std::string_view line)>;

    [[gnu::always_inline]] void Clear() {
        if (!lines_.empty() || !pending_.empty()) ClearKept();
    }
    void AppendLine(std::string line);
    // The lines of one instruction followed by its separator.
    void AppendInstruction(const ReportRecord& record);

    // Every line, rendering what is still kept as records.
    const std::vector<std::string>& Lines();
    size_t LineCount();

    // The number of lines and line i alone, without rendering the other records: a view
    // shows the few lines on screen of a report of millions this way.
    size_t Size();
    std::string LineAt(size_t i);

    // How many times lines were dropped (a clear, the older half): Truncate restores an
    // earlier length only while this stays the same.
    uint64_t Drops() const { return drops_; }
    // Cuts the report back to its first `size` lines (Size() counts them).
    void Truncate(size_t size);

    // Sends every line to `sink` from now on (the lines kept so far first); nothing is kept.
    // An empty sink returns to keeping lines.
    void SetSink(Sink sink);
    bool HasSink() const { return static_cast<bool>(sink_); }

    // The language of the lines rendered from now on (Russian until set).
    void SetTexts(const MachineTexts& texts) { texts_ = &texts; }
    const MachineTexts& Texts() const { return *texts_; }

  private:
    void ClearKept();
    void DropOlderHalf();
    void Emit(std::string line);
    void Render(const ReportRecord& record);
    void Flush();

    // Words decoded for their text, remembered: a loop reports the same few words again and again.
    struct DecodedText {
        uint32_t word = 0;
        uint8_t mode = 0;  // 0: empty
        DecodedInstruction decoded;
    };
    const DecodedInstruction& Decoded(uint32_t word, uint8_t mode);

    // Lines of the records not rendered yet: first line of each, counted as far as needed.
    void IndexPending();
    std::vector<std::string> RecordLines(const ReportRecord& record);

    std::vector<std::string> lines_;
    std::vector<ReportRecord> pending_;
    std::vector<size_t> pendingEnd_;  // lines of pending_[0..i] together, for i < size()
    Sink sink_;
    uint64_t drops_ = 0;
    size_t dropped_ = 0;                     // lines dropped from the start since the last clear
    std::vector<DecodedText> decodedTexts_;  // 64 entries once a text is first needed
    const MachineTexts* texts_ = &TextsFor(Language::Russian);
};

// The lines ReportInstruction writes for one record (without the separator), given the
// decoding of its word (any record for a word that is not decodable), in the language of
// `texts`.
std::vector<std::string> InstructionLines(const ReportRecord& record,
                                          const DecodedInstruction& decoded,
                                          const MachineTexts& texts = TextsFor(Language::Russian));

}  // namespace machine
