// Any bytes as a code file: decoded as the simulator reads files, loaded, and run for a
// bounded number of cycles in both widths. Nothing may crash, hang or touch memory outside RAM.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/textfile.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto prog = common::SplitLines(common::DecodeText(bytes));
    for (int width : {32, 64}) {
        machine::Machine m;
        machine::SetUpMachine(m);
        machine::SetBitMode(m, width);
        m.ClearFlag = false;
        machine::ClearProgram(m);
        machine::LoadCode(m, prog);
        machine::ResetPC(m);
        for (int cycle = 0; cycle < 2000 && machine::AnyCoreActive(m); ++cycle) machine::StepAll(m);
        (void)m.report.Lines();
    }
    return 0;
}
