/*
 * Turns executed instructions into report lines, putting off the text until it is read. Without a
 * sink, an instruction waits as a compact record in pending_, which follows the finished lines in
 * lines_. pendingEnd_ holds running line totals of those records, so lines can be counted and
 * found without rendering them all. A plain line first flushes the records, which keeps the report
 * in order. With a sink set, lines go straight to it and none are kept.
 */
#include "simulator/machine/report.h"

#include <algorithm>

#include "common/textfile.h"
#include "simulator/machine/compressed.h"
#include "simulator/machine/decode.h"
#include "simulator/machine/hex.h"

namespace machine {

// Gives 1 line for an undecodable instruction, 3 for format U and 4 for the others. IndexPending
// counts by the same rule without building the texts, so the two must change together.
std::vector<std::string> InstructionLines(const ReportRecord& r, const DecodedInstruction& d,
                                          const MachineTexts& t) {
    std::vector<std::string> lines;
    const std::string& text = r.Decodable ? d.Text : "???";
    std::string first = "PC=" + HexMin(r.Pc, 4) + ", ";
    first += t.instruction;
    lines.push_back(first + " " + text);
    if (text == "???") return lines;
    const int w = r.CellSize;
    if (d.Format != "U") {
        std::string line = std::string(t.operand1) + ": " + HexBytes(w, r.Operand1) + " = " +
                           std::to_string(r.Operand1);
        if (d.Format == "J") line += " (PC)";
        lines.push_back(std::move(line));
    }
    lines.push_back(std::string(t.operand2) + ": " + HexBytes(w, r.Operand2) + " = " +
                    std::to_string(r.Operand2));
    if (!r.Jump) {
        lines.push_back(std::string(t.result) + "=" + HexBytes(w, r.Result) + " = " +
                        std::to_string(r.Result));
    } else if (r.Result == 0 && r.NextPc != r.Pc) {
        // Result 0 is the offset of a branch not taken; a taken branch with the offset 0
        // stays at its own address and reads as a jump there.
        lines.emplace_back(t.noJump);
    } else {
        std::string line = std::string(t.jumpTo) + " " + HexMin(r.NextPc, 4);
        if (d.Format == "B") line += " (PC+" + HexBytes(w, r.Result) + ")";
        lines.push_back(std::move(line));
    }
    return lines;
}

void ExecutionReport::ClearKept() {
    // dropped_ goes back to 0 along with lines_, because DropOlderHalf takes a nonzero dropped_ to
    // mean that a notice is among the lines.
    ++drops_;
    dropped_ = 0;
    lines_.clear();
    pending_.clear();
    pendingEnd_.clear();
}

void ExecutionReport::Emit(std::string line) {
    if (sink_) {
        sink_(line);
    } else {
        lines_.push_back(std::move(line));
    }
}

// A cache of 64 entries, one candidate per word: word 1 lands in entry 39. A colliding word or
// another mode overwrites the entry, so the reference returned holds only until the next call.
const DecodedInstruction& ExecutionReport::Decoded(uint32_t word, uint8_t mode) {
    // Fibonacci hashing: the top six bits of the word times 2^32 / golden ratio.
    if (decodedTexts_.empty()) decodedTexts_.resize(64);
    DecodedText& entry = decodedTexts_[static_cast<uint32_t>(word * 2654435761u) >> 26];
    if (entry.mode != mode || entry.word != word) {
        entry.word = word;
        entry.mode = mode;
        entry.decoded = IsCompressedWord(word)
                            ? DecodeCompressedInstruction(static_cast<uint16_t>(word), mode)
                            : DecodeWord(word, mode, true);
    }
    return entry.decoded;
}

std::vector<std::string> ExecutionReport::RecordLines(const ReportRecord& record) {
    static const DecodedInstruction kNone;
    const DecodedInstruction& decoded =
        record.Decodable ? Decoded(record.Word, record.DecodeMode) : kNone;
    std::vector<std::string> lines = InstructionLines(record, decoded, *texts_);
    // The separator is as long as the last line in characters, not bytes, since the texts may be
    // Cyrillic.
    lines.emplace_back(common::CharCount(lines.back()), record.Separator);
    return lines;
}

void ExecutionReport::Render(const ReportRecord& record) {
    for (auto& line : RecordLines(record)) Emit(std::move(line));
}

void ExecutionReport::Flush() {
    for (const auto& record : pending_) Render(record);
    pending_.clear();
    pendingEnd_.clear();
}

// Continues after the records already indexed. Records of 4, 3 and 1 lines, each with its
// separator, give the totals 5, 9 and 11.
void ExecutionReport::IndexPending() {
    static const DecodedInstruction kNone;
    pendingEnd_.reserve(pending_.size());
    size_t end = pendingEnd_.empty() ? 0 : pendingEnd_.back();
    for (size_t i = pendingEnd_.size(); i < pending_.size(); ++i) {
        const ReportRecord& record = pending_[i];
        const DecodedInstruction& decoded =
            record.Decodable ? Decoded(record.Word, record.DecodeMode) : kNone;
        // InstructionLines without building the texts, and the separator.
        size_t count = 1;
        if (record.Decodable && decoded.Text != "???") count = decoded.Format == "U" ? 3 : 4;
        end += count + 1;
        pendingEnd_.push_back(end);
    }
}

size_t ExecutionReport::Size() {
    if (sink_) return 0;
    IndexPending();
    return lines_.size() + (pendingEnd_.empty() ? 0 : pendingEnd_.back());
}

std::string ExecutionReport::LineAt(size_t i) {
    // Size also brings pendingEnd_ up to date, which the search below relies on.
    if (i >= Size()) return {};
    if (i < lines_.size()) return lines_[i];
    const size_t k = i - lines_.size();
    const auto it = std::upper_bound(pendingEnd_.begin(), pendingEnd_.end(), k);
    const auto record = static_cast<size_t>(it - pendingEnd_.begin());
    const size_t first = record == 0 ? 0 : pendingEnd_[record - 1];
    return RecordLines(pending_[record])[k - first];
}

void ExecutionReport::AppendLine(std::string line) {
    Flush();
    Emit(std::move(line));
}

void ExecutionReport::AppendInstruction(const ReportRecord& record) {
    if (sink_) {
        Render(record);
    } else {
        if (pending_.size() >= MaxKeptInstructions) DropOlderHalf();
        pending_.push_back(record);
    }
}

// Needs at least two pending records, since the total at records - 1 is read.
void ExecutionReport::DropOlderHalf() {
    IndexPending();
    ++drops_;
    const size_t records = pending_.size() / 2;
    const size_t notice = dropped_ > 0 ? 1 : 0;  // the line saying what went before
    // The old notice is not counted as a dropped line. With one line and four records of 5 lines,
    // the first drop gives 1 + 10 = 11; a later one with just the notice before four such records
    // gives 21.
    dropped_ += lines_.size() - notice + pendingEnd_[records - 1];
    lines_.assign(1, Fill(texts_->reportDropped, {std::to_string(dropped_)}));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(records));
    // The totals counted from the erased records; the next IndexPending builds them afresh.
    pendingEnd_.clear();
}

void ExecutionReport::Truncate(size_t size) {
    if (size >= Size()) return;
    if (size <= lines_.size()) {
        lines_.resize(size);
        pending_.clear();
        pendingEnd_.clear();
        return;
    }
    // Records whose lines end exactly at `size` stay records; otherwise render and cut.
    const size_t rest = size - lines_.size();
    const auto it = std::lower_bound(pendingEnd_.begin(), pendingEnd_.end(), rest);
    // With totals 5, 9, 11, a rest of 9 keeps two records unrendered, while 7 falls inside the
    // second and needs the text.
    if (it != pendingEnd_.end() && *it == rest) {
        const auto keep = static_cast<size_t>(it - pendingEnd_.begin()) + 1;
        pending_.resize(keep);
        pendingEnd_.resize(keep);
        return;
    }
    Flush();
    lines_.resize(size);
}

const std::vector<std::string>& ExecutionReport::Lines() {
    Flush();
    return lines_;
}

size_t ExecutionReport::LineCount() {
    return Lines().size();
}

void ExecutionReport::SetSink(Sink sink) {
    // Flushed before the sink changes, so pending records join lines_ behind the older lines and
    // the new sink gets everything in order.
    Flush();
    sink_ = std::move(sink);
    if (sink_) {
        for (const auto& line : lines_) sink_(line);
        lines_.clear();
    }
}

}  // namespace machine
