// Reads the rich-text (RTF) subset of the register help into paragraphs of formatted runs:
// paragraphs and line breaks, bold, italic, underline, colour, font size, \'hh bytes in
// the Windows Cyrillic code page and \u characters. Everything else is skipped: tables
// of fonts and styles, pictures, "\*" destinations, unknown control words. Any input,
// malformed or not, gives some text and never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

struct RtfRun {
    std::string text;  // UTF-8
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int64_t colour = -1;  // 0xRRGGBB, or -1 for the default text colour
    int halfPoints = 0;   // font size in half points, 0 for the default
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
};

struct RtfText {
    bool isRtf = false;  // the input began with "{\rtf"
    std::vector<RtfParagraph> paragraphs;

    // The plain text, paragraphs joined by "\n".
    std::string Plain() const;
};

RtfText ReadRtf(std::string_view bytes);

}  // namespace windows
