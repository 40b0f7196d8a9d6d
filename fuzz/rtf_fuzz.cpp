// Any bytes as the register help's rich text: read into paragraphs, joined as plain text.
// Every run's text is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/textfile.h"
#include "simulator/windows/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const windows::RtfText text =
        windows::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& paragraph : text.paragraphs)
        for (const auto& run : paragraph.runs)
            if (!common::IsValidUtf8(run.text)) std::abort();
    (void)text.Plain();
    return 0;
}
