/*
 * Turns RTF bytes into paragraphs of runs in a single forward pass. Reader::Read handles braces
 * and plain bytes and passes each backslash to ControlSymbol, which hands words to ControlWord;
 * what is to be shown ends in Text or Paragraph. The current Format is saved at an opening brace
 * and restored at the closing one, so formatting, hidden destinations and the colour table end
 * with their group. Text consults that Format to drop hidden text or to choose the run it joins.
 */
#include "simulator/windows/rtf.h"

#include <algorithm>
#include <cctype>

#include "common/textfile.h"

namespace windows {
namespace {

// Bounds the memory that nested braces can take; deeper groups are only counted, in overflow_.
constexpr int kMaxDepth = 256;
constexpr int kMaxHalfPoints = 400;

// The state that belongs to a group. A nested group starts with a copy, so everything inside a
// hidden destination is hidden too.
struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colourIndex = 0;
    int halfPoints = 0;
    int skipAfterUnicode = 1;  // \ucN
    bool skip = false;         // inside a destination whose text is not shown
    bool colourTable = false;
    bool operator==(const Format&) const = default;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Compares whole words, and ControlWord asks only about the first word after an opening brace.
bool IsDestination(std::string_view word) {
    static constexpr std::string_view kSkipped[] = {
        "fonttbl",      "stylesheet", "info",
        "pict",         "header",     "footer",
        "headerl",      "headerr",    "footerl",
        "footerr",      "footnote",   "object",
        "filetbl",      "listtable",  "listoverridetable",
        "revtbl",       "rsidtbl",    "generator",
        "xmlnstbl",     "themedata",  "colorschememapping",
        "latentstyles", "datastore",  "fldinst",
        "bkmkstart",    "bkmkend"};
    for (std::string_view s : kSkipped) {
        if (word == s) return true;
    }
    return false;
}

class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}

    RtfText Read() {
        // Only recorded: input without this start is read in the same way.
        text_.isRtf = in_.substr(0, 5) == "{\\rtf";
        // There is at least one paragraph from here on, which Text relies on when it takes back().
        text_.paragraphs.emplace_back();
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                if (stack_.size() < kMaxDepth) {
                    stack_.push_back(fmt_);
                } else {
                    ++overflow_;
                }
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                ++pos_;
                // Groups that were not saved close first, which keeps the remaining braces paired
                // with the formats on the stack. A closing brace with nothing open is ignored.
                if (overflow_ > 0) {
                    --overflow_;
                } else if (!stack_.empty()) {
                    fmt_ = stack_.back();
                    stack_.pop_back();
                }
                groupStart_ = false;
                continue;
            }
            if (c == '\\') {
                ControlSymbol();
                groupStart_ = false;
                continue;
            }
            ++pos_;
            groupStart_ = false;
            if (c == '\r' || c == '\n' || c == '\0') continue;
            if (fmt_.colourTable) {
                // In "{\colortbl;\red255\green0\blue0;}" the first semicolon stores -1, the
                // default, and the second 0xFF0000, so \cf1 is red.
                if (c == ';') EndColour();
                continue;
            }
            Byte(static_cast<unsigned char>(c));
        }
        // Drop a trailing empty paragraph left by the last \par.
        if (text_.paragraphs.size() > 1 && text_.paragraphs.back().runs.empty())
            text_.paragraphs.pop_back();
        return std::move(text_);
    }

  private:
    void ControlSymbol() {
        ++pos_;  // the backslash
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ControlWord();
            return;
        }
        ++pos_;
        switch (c) {
            case '\'': {
                // For \'cf the digits are 12 and 15, giving 12 * 16 + 15 = 207, the letter "П" in
                // the Cyrillic code page.
                const int hi = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
                const int lo = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
                if (hi < 0 || lo < 0) return;  // a broken escape shows nothing
                pos_ += 2;
                if (pendingSkip_ > 0) {
                    --pendingSkip_;
                    return;
                }
                if (!fmt_.colourTable) Byte(static_cast<unsigned char>(hi * 16 + lo));
                return;
            }
            case '*':
                fmt_.skip = true;  // an optional destination: not shown
                return;
            case '~':
                Text("\u00A0");
                return;
            case '_':
                Text("-");
                return;
            case '-':
                return;
            case '\\':
            case '{':
            case '}':
                Text(std::string(1, c));
                return;
            // A backslash before a line end means the same as \par. With "\r\n" the '\r' makes the
            // paragraph and Read then ignores the '\n'.
            case '\r':
            case '\n':
                Paragraph();
                return;
            default:
                return;
        }
    }

    // Reads letters, an optional signed number and one delimiting space, which is part of the word
    // and not text: "\b0 x" turns bold off and shows "x". A word without a number turns its
    // property on.
    void ControlWord() {
        const size_t start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) &&
               pos_ - start < 32)
            ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        bool negative = false;
        int64_t param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParam = true;
            // Stops adding digits once the value has nine, so a long number cannot overflow:
            // 12345678901 becomes 123456789. The other digits are still consumed and do not appear
            // as text.
            if (param < 100000000) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative) param = -param;
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        const bool on = !hasParam || param != 0;
        // Read clears groupStart_ only after this returns, so it still tells whether the word
        // directly follows the brace.
        const bool atGroupStart = groupStart_;

        if (word == "colortbl") {
            fmt_.colourTable = true;
            colours_.clear();
            red_ = green_ = blue_ = 0;
            haveColour_ = false;
            return;
        }
        // Inside the table only the three colour parts matter; no other word may change the
        // formatting or add text.
        if (fmt_.colourTable) {
            if (word == "red") red_ = static_cast<int>(param & 0xFF), haveColour_ = true;
            if (word == "green") green_ = static_cast<int>(param & 0xFF), haveColour_ = true;
            if (word == "blue") blue_ = static_cast<int>(param & 0xFF), haveColour_ = true;
            return;
        }
        if (atGroupStart && IsDestination(word)) {
            fmt_.skip = true;
            return;
        }
        if (word == "par" || word == "sect" || word == "page") {
            Paragraph();
        } else if (word == "line") {
            Text("\n");
        } else if (word == "tab") {
            Text("\t");
        } else if (word == "b") {
            fmt_.bold = on;
        } else if (word == "i") {
            fmt_.italic = on;
        } else if (word == "ul") {
            fmt_.underline = on;
        } else if (word == "ulnone") {
            fmt_.underline = false;
        } else if (word == "cf") {
            fmt_.colourIndex = static_cast<int>(std::max<int64_t>(0, param));
        } else if (word == "fs") {
            // Half points: \fs24 is 12 points, and the limit of 400 is 200 points.
            fmt_.halfPoints = static_cast<int>(std::clamp<int64_t>(param, 0, kMaxHalfPoints));
        } else if (word == "plain") {
            const Format keep = fmt_;
            fmt_ = Format{};
            fmt_.skip = keep.skip;
            fmt_.skipAfterUnicode = keep.skipAfterUnicode;
        } else if (word == "uc") {
            fmt_.skipAfterUnicode = static_cast<int>(std::clamp<int64_t>(param, 0, 8));
        } else if (word == "u") {
            int64_t code = param;
            if (code < 0) code += 65536;  // written as a signed 16-bit number
            pendingSkip_ = 0;
            if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                std::string s;
                common::AppendUtf8(s, static_cast<char32_t>(code));
                Text(s);
            }
            pendingSkip_ = fmt_.skipAfterUnicode;
        } else if (word == "emdash") {
            Text("\u2014");
        } else if (word == "endash") {
            Text("\u2013");
        } else if (word == "bullet") {
            Text("\u2022");
        } else if (word == "lquote") {
            Text("\u2018");
        } else if (word == "rquote") {
            Text("\u2019");
        } else if (word == "ldblquote") {
            Text("\u201C");
        } else if (word == "rdblquote") {
            Text("\u201D");
        } else if (word == "bin") {
            // Binary data of `param` bytes: skip it whole.
            pos_ = std::min(in_.size(), pos_ + static_cast<size_t>(std::max<int64_t>(0, param)));
        }
        // Every other control word changes nothing we show.
    }

    void EndColour() {
        // Packs 255, 128, 0 into 0xFF8000. haveColour_ tells an entry of explicit black, 0, from
        // an empty one, -1.
        colours_.push_back(haveColour_ ? (int64_t{red_} << 16) | (green_ << 8) | blue_ : -1);
        red_ = green_ = blue_ = 0;
        haveColour_ = false;
    }

    // A byte of text in the Windows Cyrillic code page (ASCII included).
    void Byte(unsigned char b) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        const char c = static_cast<char>(b);
        // One byte is one character in this code page, so each can be converted by itself.
        Text(b < 0x80 ? std::string(1, c) : common::Cp1251ToUtf8(std::string_view(&c, 1)));
    }

    // Joins the text to the last run when the formatting is equal, so bytes arriving one at a time
    // still make one run. A new run begins only when something visible changes.
    void Text(const std::string& s) {
        if (fmt_.skip || fmt_.colourTable || s.empty()) return;
        RtfRun run;
        run.bold = fmt_.bold;
        run.italic = fmt_.italic;
        run.underline = fmt_.underline;
        run.halfPoints = fmt_.halfPoints;
        // Index 0, or one beyond the table, leaves the run at -1, the default colour.
        if (fmt_.colourIndex > 0 && static_cast<size_t>(fmt_.colourIndex) < colours_.size())
            run.colour = colours_[static_cast<size_t>(fmt_.colourIndex)];
        auto& runs = text_.paragraphs.back().runs;
        if (!runs.empty()) {
            RtfRun& last = runs.back();
            if (last.bold == run.bold && last.italic == run.italic &&
                last.underline == run.underline && last.colour == run.colour &&
                last.halfPoints == run.halfPoints) {
                last.text += s;
                return;
            }
        }
        run.text = s;
        runs.push_back(std::move(run));
    }

    // A \par in a hidden group breaks nothing. The formatting carries on into the new paragraph.
    void Paragraph() {
        if (fmt_.skip || fmt_.colourTable) return;
        text_.paragraphs.emplace_back();
    }

    std::string_view in_;
    size_t pos_ = 0;
    Format fmt_;
    std::vector<Format> stack_;
    int overflow_ = 0;
    bool groupStart_ = false;
    int pendingSkip_ = 0;
    std::vector<int64_t> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool haveColour_ = false;
    RtfText text_;
};

}  // namespace

// Empty paragraphs keep their line: "a", an empty one and "b" give "a\n\nb".
std::string RtfText::Plain() const {
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RtfRun& run : paragraphs[i].runs) out += run.text;
    }
    return out;
}

// The bytes need to live only for this call, as the result owns its strings.
RtfText ReadRtf(std::string_view bytes) {
    return Reader(bytes).Read();
}

}  // namespace windows
